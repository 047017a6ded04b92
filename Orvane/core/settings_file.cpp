/*
 * Reads and writes settings in INI files, turning each file name into a path through
 * AppRelativePath at every access. The string and integer functions form the base, and the single
 * settings add their section and key. The brightness and on/off groups each have one template that
 * pairs key names with fields, so reading and writing visit the same keys. Reading a group also
 * repairs values out of range, while writing stores the fields as they are.
 */
#include "core/settings_file.h"

#include <QDateTime>
#include <QFile>
#include <vector>

#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "platform/ini.h"

namespace orvane {
namespace {

// The INI layer's buffer of 260 wide characters: at most 259 of text.
constexpr size_t kIniBufferChars = 260;

std::string IniPath(QStringView fileName) {
  const QString path = AppRelativePath(fileName);
  // An empty result means that the name gave no path; the callers then skip the write, or return
  // an empty text or 0.
  return path.isEmpty() ? std::string() : QFile::encodeName(path).toStdString();
}

std::u16string_view Wide(QStringView s) { return {s.utf16(), static_cast<size_t>(s.size())}; }

// Calls f(key, field) for every key of the section, in the file's order.
template <typename S, typename F>
void ForEachBrightnessKey(S& s, F f) {
  // S may be const or not, so this one list serves both writing and reading.
  // ReadBrightnessSettings matches defaults to keys by their position in this sequence, which must
  // therefore be the same on every call.
  f(QStringLiteral("RadioTime"), s.RadioTime);
  f(QStringLiteral("ManullyBrightnessData"), s.ManullyBrightnessData);
  for (int n = 0; n < 3; ++n) f(QStringLiteral("CheckTime%1").arg(n + 1), s.CheckTime[n]);
  for (int n = 0; n < 3; ++n) f(QStringLiteral("BrightnessData%1").arg(n + 1), s.BrightnessData[n]);
  for (int n = 0; n < 3; ++n) {
    f(QStringLiteral("StartTime%1Hour").arg(n + 1), s.StartTimeHour[n]);
    f(QStringLiteral("StartTime%1Minute").arg(n + 1), s.StartTimeMinute[n]);
  }
  for (int n = 0; n < 3; ++n) {
    f(QStringLiteral("EndTime%1Hour").arg(n + 1), s.EndTimeHour[n]);
    f(QStringLiteral("EndTime%1Minute").arg(n + 1), s.EndTimeMinute[n]);
  }
}

// Works like ForEachBrightnessKey. The CheckTime1 to CheckTime3 keys occur in both groups, so the
// callers pass different section constants.
template <typename S, typename F>
void ForEachOnOffKey(S& s, F f) {
  f(QStringLiteral("TimeRadio"), s.TimeRadio);
  for (int n = 0; n < 3; ++n) f(QStringLiteral("CheckTime%1").arg(n + 1), s.CheckTime[n]);
  for (int n = 0; n < 3; ++n) {
    f(QStringLiteral("ONTime%1Hour").arg(n + 1), s.ONTimeHour[n]);
    f(QStringLiteral("ONTime%1Minute").arg(n + 1), s.ONTimeMinute[n]);
  }
  for (int n = 0; n < 3; ++n) {
    f(QStringLiteral("OFFTime%1Hour").arg(n + 1), s.OFFTimeHour[n]);
    f(QStringLiteral("OFFTime%1Minute").arg(n + 1), s.OFFTimeMinute[n]);
  }
}

}  // namespace

void WriteIniString(QStringView section, QStringView key, QStringView value, QStringView fileName) {
  const std::string path = IniPath(fileName);
  // Without a path the value is dropped, and the caller gets no sign of it.
  if (!path.empty()) plat::WriteProfileString(path, Wide(section), Wide(key), Wide(value));
}

QString ReadIniString(QStringView section, QStringView key, QStringView fileName) {
  const std::string path = IniPath(fileName);
  if (path.empty()) return {};
  return QString::fromStdU16String(plat::ReadProfileString(path, Wide(section), Wide(key), u"", kIniBufferChars));
}

void WriteIniInt(QStringView section, QStringView key, int value, QStringView fileName) {
  WriteIniString(section, key, QString::number(value), fileName);
}

int ReadIniInt(QStringView section, QStringView key, QStringView fileName) {
  const std::string path = IniPath(fileName);
  // A missing key gives 0, just like a stored 0; ReadIniIntOr is for settings that must tell the
  // two apart.
  return path.empty() ? 0 : plat::ReadProfileInt(path, Wide(section), Wide(key), 0);
}

// Reads leading blanks, one optional sign and then digits up to the first other character: "
// -12abc" gives -12, while "abc", "--5" and an empty text give 0.
int DecimalValue(QStringView text) {
  qsizetype i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i].unicode() - u'0');
    // Values beyond int stop at its limits: 99999999999 gives 2147483647, and with a minus sign
    // -2147483648. The 64-bit value cannot overflow, since it is checked after each digit. Adding
    // negative allows for the one extra step that int has below zero.
    if (value > INT32_MAX) {
      value = INT32_MAX + int64_t(negative);
      break;
    }
  }
  return static_cast<int>(negative ? -value : value);
}

int ReadLanguageSetting() { return ReadIniInt(kSectionConfig, kKeyLanguage, kSettingsFile); }
void WriteLanguageSetting(int index) { WriteIniInt(kSectionConfig, kKeyLanguage, index, kSettingsFile); }
// Goes through text and DecimalValue rather than the profile integer lookup; a missing key gives
// an empty text and so 0.
int ReadSkinSetting() { return DecimalValue(ReadIniString(kSectionConfig, kKeySkin, kSettingsFile)); }
void WriteSkinSetting(int skin) { WriteIniInt(kSectionConfig, kKeySkin, skin, kSettingsFile); }
int ReadMsgBoxType() { return ReadIniInt(kSectionConfig, kKeyMsgBoxType, kSettingsFile); }
void WriteMsgBoxType(int type) { WriteIniInt(kSectionConfig, kKeyMsgBoxType, type, kSettingsFile); }

QString GetProgramSavePath() {
  const QString stored = ReadIniString(kSectionConfig, kKeyProgramSavePath, kSettingsFile);
  // A stored path that exists as it stands wins, even if it begins with '@'.
  if (!stored.isEmpty() && FileExists(stored)) return stored;
  // The '@' marks a path that AppRelativePath has to resolve. The result is returned without
  // checking that the file exists, so a newly generated name stays in use before anything is saved
  // under it.
  if (stored.startsWith(u'@')) {
    const QString path = AppRelativePath(QStringView(stored).mid(1));
    if (!path.isEmpty()) return path;
  }
  const QString name =
      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".kxprj");
  // This getter can write to the settings file: the new name is stored in its '@' form, so the
  // next call finds it instead of making another. The caller gets the full path.
  SetProgramSavePath(u'@' + AppDirName(AppDir::Project) + u'\\' + name);
  return AppFilePath(AppDir::Project, {name});
}

void SetProgramSavePath(const QString& path) {
  WriteIniString(kSectionConfig, kKeyProgramSavePath, path, kSettingsFile);
}

// A value read as the profile integer lookup gives it, or the default when
// the key is missing.
int ReadIniIntOr(QStringView section, const QString& key, int fallback) {
  // A key with an empty value also takes the fallback, but a text without digits such as "abc"
  // gives 0.
  const QString text = ReadIniString(section, key, kSettingsFile);
  return text.isEmpty() ? fallback : DecimalValue(text);
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

BrightnessSettings ReadBrightnessSettings() {
  // Built once. The three periods start at hours 6, 12 and 17 and end at 11, 16 and 21, all with
  // brightness 15; fields not set here keep the values that BrightnessSettings starts with.
  static const BrightnessSettings kDefaults = [] {
    BrightnessSettings d;
    d.ManullyBrightnessData = 15;
    constexpr int kStart[3] = {6, 12, 17}, kEnd[3] = {11, 16, 21};
    for (int n = 0; n < 3; ++n) {
      d.BrightnessData[n] = 15;
      d.StartTimeHour[n] = kStart[n];
      d.EndTimeHour[n] = kEnd[n];
    }
    return d;
  }();
  // Flattens the defaults in key order: defaults[1] is the 15 of ManullyBrightnessData, and
  // defaults[8] is the 6 of StartTime1Hour.
  std::vector<int> defaults;
  ForEachBrightnessKey(kDefaults, [&](const QString&, const int& v) { defaults.push_back(v); });
  BrightnessSettings s;
  size_t at = 0;
  ForEachBrightnessKey(s, [&](const QString& key, int& field) {
    // The index advances whether or not the key is in the file, which keeps the defaults in step
    // with the keys.
    field = ReadIniIntOr(kSectionBrightness, key, defaults[at++]);
  });
  s.RadioTime = s.RadioTime != 0 ? 1 : 0;
  // Values out of range are replaced, not clamped: both 20 and -3 become 15.
  if (!InRange(s.ManullyBrightnessData, 0, 15)) s.ManullyBrightnessData = kDefaults.ManullyBrightnessData;
  for (int n = 0; n < 3; ++n) {
    s.CheckTime[n] = s.CheckTime[n] != 0 ? 1 : 0;
    if (!InRange(s.BrightnessData[n], 0, 15)) s.BrightnessData[n] = kDefaults.BrightnessData[n];
    // A time that no picker can show takes its key's default, hour and minute together.
    if (!InRange(s.StartTimeHour[n], 0, 23) || !InRange(s.StartTimeMinute[n], 0, 59)) {
      // With hour 9 and minute 75 in the first period, the valid 9 is dropped too and the hour
      // returns to 6.
      s.StartTimeHour[n] = kDefaults.StartTimeHour[n];
      s.StartTimeMinute[n] = kDefaults.StartTimeMinute[n];
    }
    // Start and end are checked separately and not compared, so an end earlier than its start is
    // kept.
    if (!InRange(s.EndTimeHour[n], 0, 23) || !InRange(s.EndTimeMinute[n], 0, 59)) {
      s.EndTimeHour[n] = kDefaults.EndTimeHour[n];
      s.EndTimeMinute[n] = kDefaults.EndTimeMinute[n];
    }
  }
  return s;
}

// Fields are not range-checked here; values out of range are replaced when ReadBrightnessSettings
// next runs.
void WriteBrightnessSettings(const BrightnessSettings& s) {
  ForEachBrightnessKey(
      s, [&](const QString& key, const int& field) { WriteIniInt(kSectionBrightness, key, field, kSettingsFile); });
}

OnOffTimeSettings ReadOnOffTimeSettings() {
  OnOffTimeSettings s;
  // No table of defaults is needed here, because a missing key reads as 0.
  ForEachOnOffKey(
      s, [&](const QString& key, int& field) { field = ReadIniInt(kSectionOnOffTimeInfo, key, kSettingsFile); });
  s.TimeRadio = s.TimeRadio != 0 ? 1 : 0;
  for (int n = 0; n < 3; ++n) {
    s.CheckTime[n] = s.CheckTime[n] != 0 ? 1 : 0;
    // An invalid pair falls back to midnight as a whole: 24:30 becomes 0:00, not 0:30.
    if (!InRange(s.ONTimeHour[n], 0, 23) || !InRange(s.ONTimeMinute[n], 0, 59)) s.ONTimeHour[n] = s.ONTimeMinute[n] = 0;
    if (!InRange(s.OFFTimeHour[n], 0, 23) || !InRange(s.OFFTimeMinute[n], 0, 59))
      s.OFFTimeHour[n] = s.OFFTimeMinute[n] = 0;
  }
  return s;
}

void WriteOnOffTimeSettings(const OnOffTimeSettings& s) {
  ForEachOnOffKey(
      s, [&](const QString& key, const int& field) { WriteIniInt(kSectionOnOffTimeInfo, key, field, kSettingsFile); });
}

}  // namespace orvane
