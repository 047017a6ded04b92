/*
 * Checks how the interface language is chosen, how texts are looked up and how they reach the
 * controls. SelectLanguage sets g_langIndex and g_langFile, and LangText then reads from that
 * file, so a selection comes before any lookup. Where exact texts matter, a test writes a small
 * language file of its own; otherwise it copies those of the source tree.
 */
#include "core/lang.h"
#include "widgets/control_texts.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <vector>

#include "core/settings_file.h"
#include "fixture.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Chinese is split by territory, with 3 for Taiwan and Hong Kong and 1 for the others. Russian and
// Turkish go by language alone, and everything else falls back to 2, English.
TEST(LanguageIndex, BySystemLocale) {
  struct Case {
    const char* locale;
    int want;
  } cases[] = {
      {"zh_CN", 1}, {"zh_SG", 1}, {"zh_MO", 1}, {"zh_TW", 3}, {"zh_HK", 3}, {"ru_RU", 4}, {"ru_UA", 4},
      {"tr_TR", 5}, {"en_US", 2}, {"en_GB", 2}, {"fr_FR", 2}, {"de_DE", 2}, {"C", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageIndexForLocale(QLocale(c.locale)), c.want) << c.locale;
}

class LangTest : public OrvaneTest {};

TEST_F(LangTest, AutomaticResolvesTheSystemLanguageButStoresNothing) {
  CopyLanguageFiles();
  WriteLanguageSetting(0);
  // The default locale plays the system language, which the stored 0 tells SelectLanguage to
  // follow.
  QLocale::setDefault(QLocale("zh_TW"));
  SelectLanguage(ReadLanguageSetting());
  EXPECT_EQ(g_langIndex, 3);
  EXPECT_EQ(g_langFile, Home() + "language/chinese(fanti).ini");
  EXPECT_EQ(LangText(u"PUBLIC", u"4040"), "已取消");
  EXPECT_EQ(ReadLanguageSetting(), 0);
}

TEST_F(LangTest, EveryIndexNamesItsFile) {
  // Index 0 means automatic and has no file of its own, hence the null entry and the loop from 1.
  const char* files[] = {nullptr,       "chinese.ini", "english.ini", "chinese(fanti).ini",
                         "Russian.ini", "Turkish.ini", "Persia.ini",  "Vietnamese.ini",
                         "Greek.ini",   "Arab.ini",    "French.ini",  "Indonesian.ini"};
  for (int i = 1; i <= 11; ++i) {
    SelectLanguage(i);
    EXPECT_EQ(g_langIndex, i);
    EXPECT_EQ(g_langFile, Home() + "language/" + files[i]) << i;
  }
}

TEST_F(LangTest, AnIndexOutOfRangeLeavesTheFile) {
  CopyLanguageFiles();
  SelectLanguage(12);  // as at a start with a bad stored index
  EXPECT_EQ(g_langIndex, 12);
  EXPECT_TRUE(g_langFile.isEmpty());
  EXPECT_EQ(LangText(u"PUBLIC", u"4040"), "");
  SelectLanguage(2);
  // The bad index is stored, but the file of the selection before it stays in use.
  SelectLanguage(-1);
  EXPECT_EQ(g_langIndex, -1);
  EXPECT_EQ(g_langFile, Home() + "language/english.ini");
}

TEST_F(LangTest, LookupRules) {
  WriteFile("language/english.ini", "[S]\nlong=" + std::string(300, 'x') + "\nshort=first\n");
  SelectLanguage(2);
  // A value is cut at 259 characters: 300 are written and 259 come back.
  EXPECT_EQ(LangText(u"S", u"long").size(), 259);
  EXPECT_EQ(LangText(u"s", u"SHORT"), "first");
  EXPECT_EQ(LangText(u"S", u"missing"), "");
  EXPECT_EQ(LangText(u"Missing", u"short"), "");
  // Read anew at every lookup.
  WriteFile("language/english.ini", "[S]\nshort=second\n");
  EXPECT_EQ(LangText(u"S", u"short"), "second");
  fs::remove(root_ / "language/english.ini");
  EXPECT_EQ(LangText(u"S", u"short"), "");
}

TEST_F(LangTest, LanguageMenuTexts) {
  CopyLanguageFiles();
  SelectLanguage(2);
  struct Case {
    int index;
    QString want;
  } cases[] = {{0, "Automatic"}, {1, "中文"},       {2, "English"},    {3, "繁體中文"}, {4, "русский "},
               {5, "Türk"},      {6, "ایران"},      {7, "Tiếng Việt"}, {8, "Ελλάδα"},   {9, "عربي"},
               {10, "français"}, {11, "Indonesia"}, {12, ""}};
  for (const auto& c : cases) EXPECT_EQ(LanguageMenuText(c.index), c.want) << c.index;
  // Entry i of kLanguages must carry index i, since the table is also read by position.
  const int ids[] = {32984, 32985, 32986, 32987, 33006, 33011, 33013, 33015, 33018, 33030, 33047, 33048};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(kLanguages[i].index, i);
    EXPECT_EQ(kLanguages[i].menuItemId, ids[i]);
  }
}

TEST_F(LangTest, SetDlgItemLangTextSetsEachKindOfControl) {
  WriteFile("language/english.ini", "[IDD_X]\n1=label\n2=button\n3=group\n4=menu\n5=action\n6=window\n");
  SelectLanguage(2);
  QLabel label;
  QPushButton button;
  QGroupBox group;
  QMenu menu;
  QAction action(nullptr);
  // A plain widget has no text of its own, so the text becomes its window title.
  QWidget window;
  SetDlgItemLangText(&label, u"IDD_X", u"1");
  SetDlgItemLangText(&button, u"IDD_X", u"2");
  SetDlgItemLangText(&group, u"IDD_X", u"3");
  SetDlgItemLangText(&menu, u"IDD_X", u"4");
  SetDlgItemLangText(&action, u"IDD_X", u"5");
  SetDlgItemLangText(&window, u"IDD_X", u"6");
  EXPECT_EQ(label.text(), "label");
  EXPECT_EQ(button.text(), "button");
  EXPECT_EQ(group.title(), "group");
  EXPECT_EQ(menu.title(), "menu");
  EXPECT_EQ(action.text(), "action");
  EXPECT_EQ(window.windowTitle(), "window");
  SetDlgItemLangText(&label, u"IDD_X", u"99");  // a missing key empties the text
  EXPECT_EQ(label.text(), "");
}

// Writes its id to the shared log when told to reload, so the log shows the order of the calls.
struct Recorder : LangTextsUser {
  Recorder(LangTextsOrder order, std::vector<int>& log, int id) : LangTextsUser(order), log_(log), id_(id) {}
  void LoadLangTexts() override { log_.push_back(id_); }
  std::vector<int>& log_;
  int id_;
};

TEST(ReloadAllTexts, RunsEveryWindowInTheFixedOrder) {
  std::vector<int> log;
  Recorder send(LangTextsOrder::SendDialog, log, 1);
  Recorder main(LangTextsOrder::MainWindow, log, 2);
  Recorder logo(LangTextsOrder::LogoSetDialog, log, 3);
  Recorder editor(LangTextsOrder::MainDialog, log, 4);
  Recorder secondSend(LangTextsOrder::SendDialog, log, 5);
  { Recorder gone(LangTextsOrder::FrameDialog, log, 6); }
  ReloadAllTexts();
  // Main window (2), main dialog (4), the two send dialogs in the order they were made (1, 5),
  // then the logo page (3). Number 6 is missing because it was destroyed before the reload.
  EXPECT_EQ(log, (std::vector<int>{2, 4, 1, 5, 3}));
}

}  // namespace
}  // namespace orvane_test
