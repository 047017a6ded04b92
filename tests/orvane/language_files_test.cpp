// Every language file has a text for every (section, key) that the programs
// look up. The keys are collected from the sources: each lookup writes its
// section and key as two string literals side by side.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <map>

#include "core/lang.h"
#include "fixture.h"

namespace orvane_test {
namespace {

using namespace orvane;

struct Use {
  QString section, key, where;
};

// Comments are not lookups: block comments, and line comments that begin at
// a blank (so "http://" in a literal stays), become blanks; lines stay.
QString WithoutComments(QString text) {
  static const QRegularExpression kComments(
      QStringLiteral(R"re(/\*.*?\*/|(?<=^|\s)//[^\n]*)re"),
      QRegularExpression::DotMatchesEverythingOption | QRegularExpression::MultilineOption);
  for (auto m = kComments.globalMatch(text); m.hasNext();) {
    const auto match = m.next();
    for (qsizetype i = match.capturedStart(); i < match.capturedEnd(); ++i)
      if (text[i] != u'\n') text[i] = u' ';
  }
  return text;
}

std::vector<Use> CollectUsedKeys() {
  static const QRegularExpression kLookup(QStringLiteral(
      R"re("([A-Za-z][A-Za-z0-9_]*)"\)?\s*,\s*(?:u8|u|L|QStringLiteral\(|QLatin1String\()?"([0-9]+)")re"));
  std::vector<Use> uses;
  const QString root = QStringLiteral(ORVANE_SOURCE_DIR);
  for (const char* program : {"Orvane", "Update"}) {
    QDirIterator it(root + u'/' + program, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile f(path);
      if (!f.open(QIODevice::ReadOnly)) continue;
      const QString text = WithoutComments(QString::fromUtf8(f.readAll()));
      for (auto m = kLookup.globalMatch(text); m.hasNext();) {
        const auto match = m.next();
        const int line = static_cast<int>(text.left(match.capturedStart()).count(u'\n')) + 1;
        uses.push_back({match.captured(1), match.captured(2), path.mid(root.size() + 1) + ":" + QString::number(line)});
      }
    }
  }
  return uses;
}

TEST(LanguageFiles, TheElevenFilesAreThere) {
  QSet<QString> expected;
  for (int i = 1; i <= 11; ++i) expected.insert(QString::fromUtf16(kLanguages[i].file));
  QSet<QString> present;
  for (const auto& e : fs::directory_iterator(SourceLanguageFolder()))
    present.insert(QString::fromStdString(e.path().filename().string()));
  EXPECT_EQ(present, expected);
}

TEST(LanguageFiles, EveryFileHasEveryKeyTheProgramsUse) {
  const std::vector<Use> uses = CollectUsedKeys();
  // The collection itself works: a few lookups that the shell makes.
  auto found = [&](const char* s, const char* k) {
    return std::any_of(uses.begin(), uses.end(), [&](const Use& u) { return u.section == s && u.key == k; });
  };
  ASSERT_TRUE(found("PUBLIC", "4040"));
  ASSERT_TRUE(found("IDR_MENU_MAIN", "5001"));
  ASSERT_TRUE(found("IDD_SCANSET_DIALOG", "6000"));
  ASSERT_TRUE(found("NEW", "1021"));

  for (int i = 1; i <= 11; ++i) {
    const QString file = QString::fromStdString((SourceLanguageFolder() / std::u16string(kLanguages[i].file)).string());
    for (const Use& u : uses)
      EXPECT_FALSE(GetLangText(file, u.section, u.key).isEmpty())
          << QString::fromUtf16(kLanguages[i].file).toStdString() << " lacks [" << u.section.toStdString() << "] "
          << u.key.toStdString() << " (used at " << u.where.toStdString() << ")";
  }
}

TEST(LanguageFiles, Utf8WithoutRepeatedKeys) {
  for (int i = 1; i <= 11; ++i) {
    const std::string name = QString::fromUtf16(kLanguages[i].file).toStdString();
    QFile f(QString::fromStdString((SourceLanguageFolder() / name).string()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    const QByteArray bytes = f.readAll();
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(bytes);
    EXPECT_FALSE(decode.hasError()) << name;
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << name;
    // A key given twice in a section would be read only the first time.
    std::map<QString, int> seen;
    QString section;
    for (const QString& raw : text.split(u'\n')) {
      const QString line = raw.trimmed();
      if (line.startsWith(u'[')) {
        section = line.toUpper();
      } else if (line.contains(u'=') && !line.startsWith(u';')) {
        EXPECT_EQ(++seen[section + u'/' + line.section(u'=', 0, 0).trimmed()], 1) << name << ": " << line.toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace orvane_test
