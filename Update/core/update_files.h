// Update's files and texts: its settings in the program folder, the update
// description and package that it downloads, the language file it reads its
// texts from, and how two version texts compare.
//
// The description and the package live in the sub-folder "updates": the
// updater's own executable is the file "update" of the program folder, so a
// folder of that name cannot sit beside it.
#pragma once

#include <QString>
#include <QStringView>

namespace update {

inline constexpr QStringView kUpdateCfg = u"update.cfg";
inline constexpr QStringView kUpdateFolder = u"updates";
inline constexpr QStringView kUpdateIni = u"updates/update.ini";
inline constexpr QStringView kUpdateZip = u"updates/update.zip";
inline constexpr QStringView kStagingFolder = u"updates/staging";
inline constexpr QStringView kSettingsFile = u"setting.cfg";

// The longest value that a setting may have. A longer one is refused as a
// whole (read as missing), never cut: a cut address or digest would name
// something else.
inline constexpr int kMaxValueChars = 259;

// Program folder (its trailing '/' included) + a relative path.
QString AppPath(QStringView relative);

// Where the INI file of that name is read: the program folder, except that
// an installed program (orvane::IsInstalledProgram) reads "update.cfg", which
// belongs to the installation and names its version, from the installed
// resources.
QString AppIniPath(QStringView fileName);

// The value from the INI file of that name (AppIniPath); empty
// when the file or key is missing or the value is longer than kMaxValueChars.
QString ReadAppIniString(QStringView section, QStringView key, QStringView fileName);
// The value as an integer; 0 when missing.
int ReadAppIniInt(QStringView section, QStringView key, QStringView fileName);

// Reads "Language" of "CONFIG" in "setting.cfg" into orvane::g_langIndex and
// picks the language file: 1..8 that file, 0 the system's language, any other
// index keeps the file chosen before (none before the first choice).
void SelectLanguage();

// Compares two version texts part by part between dots: each part's leading
// digits as a number (so 6.0.10 > 6.0.9), then the rest of the part as text;
// a missing part counts as "0". Negative, 0 or positive as a < b, a == b,
// a > b.
int CompareVersions(QStringView a, QStringView b);

}  // namespace update
