// The updater's settings and versions: values read whole or not at all,
// versions compared by number, the language chosen as the updater chooses it.
#include "core/update_files.h"
#include "update/support.h"

namespace update_test {
namespace {

using namespace update;

TEST(Versions, CompareByNumberPartByPart) {
  struct Case {
    const char16_t *a, *b;
    // The sign gives the order: 1 when a is later, -1 when b is, 0 when they are equal. An absent
    // part counts as 0, so 6.0 equals 6.0.0, and leading zeros don't count. Text after the digits
    // ranks above the digits alone, as in 6.0.9a over 6.0.9. The 20-digit pair exceeds 64 bits, so
    // parts can't simply be read into an integer.
    int expected;
  } cases[] = {
      {u"6.0.10", u"6.0.9", 1}, {u"6.1", u"6.0.7", 1},   {u"6.0.7", u"6.0.7", 0}, {u"6.0", u"6.0.0", 0},
      {u"6.0.9", u"6.0.10", -1}, {u"6.0.9a", u"6.0.9", 1}, {u"6.0.9a", u"6.0.9b", -1}, {u"10", u"9", 1},
      {u"007", u"7", 0},         {u"99999999999999999999", u"99999999999999999998", 1}, {u"6.x", u"6.0", 1},
  };
  for (const Case& c : cases) {
    const QString a = QString::fromUtf16(c.a), b = QString::fromUtf16(c.b);
    EXPECT_EQ(CompareVersions(a, b), c.expected) << a.toStdString() << " vs " << b.toStdString();
    // The swapped call must give the opposite sign, so no pair may depend on the order of its
    // arguments.
    EXPECT_EQ(CompareVersions(b, a), -c.expected) << b.toStdString() << " vs " << a.toStdString();
  }
}

class FilesTest : public UpdateTest {};

TEST_F(FilesTest, ValuesOverTheLimitAreRefusedNotCut) {
  const std::string fits(259, 'a'), over(260, 'b');
  WriteFile("update.cfg", "[UPDATE]\nURL=" + fits + "\nVersion=" + over + "\n");
  // 259 characters is the longest value returned. One more gives an empty string, the same answer
  // as for an absent key or file, so a caller can't tell these cases apart.
  EXPECT_EQ(ReadAppIniString(u"UPDATE", u"URL", kUpdateCfg).size(), 259);
  EXPECT_EQ(ReadAppIniString(u"UPDATE", u"Version", kUpdateCfg), QString());
  EXPECT_EQ(ReadAppIniString(u"UPDATE", u"Missing", kUpdateCfg), QString());
  EXPECT_EQ(ReadAppIniString(u"UPDATE", u"URL", u"nothing.cfg"), QString());
}

TEST_F(FilesTest, LanguagesOneToEightChooseAFileLaterOnesKeepIt) {
  struct Case {
    const char* setting;
    int index;
    const char* file;
  } cases[] = {
      {"2", 2, "english.ini"}, {"8", 8, "Greek.ini"}, {"9", 9, "Greek.ini"},
      {"11", 11, "Greek.ini"}, {"1", 1, "chinese.ini"}, {"10", 10, "chinese.ini"},
  };
  // The rows depend on their order, because g_langFile carries over from one to the next: 9 and 11
  // keep the Greek.ini that 8 chose, and 10 keeps the chinese.ini that 1 chose. g_langIndex
  // follows the setting each time.
  for (const Case& c : cases) {
    WriteFile("setting.cfg", std::string("[CONFIG]\nLanguage=") + c.setting + "\n");
    SelectLanguage();
    EXPECT_EQ(orvane::g_langIndex, c.index) << c.setting;
    EXPECT_TRUE(orvane::g_langFile.endsWith(QString::fromLatin1(c.file))) << c.setting << " " << orvane::g_langFile.toStdString();
  }
}

TEST_F(FilesTest, ALaterLanguageBeforeAnyChoiceLeavesTextsEmpty) {
  // g_langFile is global and may still hold an earlier test's choice, which language 9 would then
  // keep.
  orvane::g_langFile.clear();
  WriteFile("setting.cfg", "[CONFIG]\nLanguage=9\n");
  SelectLanguage();
  EXPECT_TRUE(orvane::g_langFile.isEmpty());
  EXPECT_TRUE(orvane::LangText(u"UPDATE", u"1000").isEmpty());
}

}  // namespace
}  // namespace update_test
