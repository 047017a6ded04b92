/*
 * Resolves file names against the program folder, reads settings from the INI files and orders
 * version texts. Both INI readers take their path from AppIniPath, so the separate place of
 * "update.cfg" in an installed program holds for texts and numbers alike. SelectLanguage is the
 * one function here that changes shared state, the language choice kept in orvane.
 */
#include "core/update_files.h"

#include <QList>
#include <algorithm>

#include "platform/ini.h"
#include "core/app_paths.h"
#include "core/lang.h"

namespace update {
namespace {

std::u16string_view Wide(QStringView s) { return {s.utf16(), static_cast<size_t>(s.size())}; }
std::string LocalPath(const QString& path) { return path.toUtf8().toStdString(); }

// Compares two runs of decimal digits as numbers of any length.
int CompareDigits(QStringView a, QStringView b) {
  while (a.startsWith(u'0')) a = a.mid(1);
  while (b.startsWith(u'0')) b = b.mid(1);
  // Without leading zeros the longer run is the larger number, so nothing is converted and nothing
  // can overflow: 10 beats 9 by length 2 against 1. A run of zeros becomes empty and equals any
  // other such run.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

qsizetype DigitRun(QStringView s) {
  qsizetype n = 0;
  while (n < s.size() && s[n] >= u'0' && s[n] <= u'9') ++n;
  return n;
}

}  // namespace

QString AppPath(QStringView relative) { return orvane::GetAppFolder() + relative.toString(); }

QString AppIniPath(QStringView fileName) {
  if (fileName == kUpdateCfg && orvane::IsInstalledProgram())
    return orvane::InstalledResourceFolder() + fileName.toString();
  return AppPath(fileName);
}

QString ReadAppIniString(QStringView section, QStringView key, QStringView fileName) {
  // One character more than allowed is enough to tell a value that is too long.
  const std::u16string value = plat::ReadProfileString(LocalPath(AppIniPath(fileName)), Wide(section), Wide(key), u"",
                                                       kMaxValueChars + 2);
  if (value.size() > static_cast<size_t>(kMaxValueChars)) return {};
  return QString::fromStdU16String(value);
}

int ReadAppIniInt(QStringView section, QStringView key, QStringView fileName) {
  return plat::ReadProfileInt(LocalPath(AppIniPath(fileName)), Wide(section), Wide(key), 0);
}

void SelectLanguage() {
  const int index = ReadAppIniInt(u"CONFIG", u"Language", kSettingsFile);
  // Orvane knows three languages more than the updater; their indexes leave
  // the file as it was.
  if (index >= 0 && index <= 8)
    orvane::SelectLanguage(index);
  else
    orvane::g_langIndex = index;
}

int CompareVersions(QStringView a, QStringView b) {
  const QList<QStringView> pa = a.split(u'.');
  const QList<QStringView> pb = b.split(u'.');
  // Running to the longer list makes 1.2 equal to 1.2.0 but lower than 1.2.1.
  const qsizetype n = std::max(pa.size(), pb.size());
  for (qsizetype i = 0; i < n; ++i) {
    QStringView x = i < pa.size() ? pa[i] : QStringView(u"0");
    QStringView y = i < pb.size() ? pb[i] : QStringView(u"0");
    const qsizetype dx = DigitRun(x), dy = DigitRun(y);
    if (int c = CompareDigits(x.left(dx), y.left(dy))) return c;
    // Reached only when the numbers tie: for 1.0b against 1.0 the rest "b" is compared with an
    // empty text, so 1.0b counts as newer.
    if (int c = x.mid(dx).compare(y.mid(dy))) return c < 0 ? -1 : 1;
  }
  return 0;
}

}  // namespace update
