// The main window: its start with the default screen, the status bar, the
// page protocol, closing with its question and save, the skins.
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include "app/orvane_dlg.h"
#include "core/settings_file.h"
#include "editors/main_dialog.h"
#include "model/project_file.h"
#include "send/search_dialog.h"
#include "send/send_dialog.h"
#include "settings/access_code.h"
#include "tree_support.h"
#include "widgets/color_picker.h"
#include "widgets/skin_draw.h"
#include "widgets/style_message_box.h"
#include "widgets/toolbar.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Drives a COrvaneDlg through commands, clicks, key presses and close events, and reads the result
// from its widgets, the global screen list and page number, and the files in the test's home.
// SetUp writes the settings, and Start() then builds a project and a window that reads them, so
// settings must be written before Start(). Questions from the window do not open a box: they go to
// a hook that records them in asked and replies with answer. A test therefore sets answer before
// the action that asks.
class MainWindowTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    QDir().mkpath(Home() + "project");  // made at the program's start
    WriteSettings("");
  }
  // The skin is passed as text, so an empty string leaves the Skin entry without a value. The path
  // is written with a single backslash; the doubled ones are C++ escapes.
  void WriteSettings(const std::string& skin) {
    WriteFile("setting.cfg", "[CONFIG]\nLanguage=2\nSkin=" + skin + "\nProgramSavePath=@project\\p.kxprj\n");
  }
  // Each start opens its own project, as the program does.
  std::unique_ptr<COrvaneDlg> Start() {
    // This replaces the project of an earlier Start(), so the current project must be set again
    // before the new window is built. Tests that start more than once let the earlier window go
    // out of scope first.
    project = std::make_unique<Project>();
    Project::SetCurrent(project.get());
    auto w = std::make_unique<COrvaneDlg>();
    // The hook is set before OnInitDialog so that a question raised while starting is recorded
    // too. It captures the fixture, so the window must not outlive the test.
    w->messageBox = [this](const QString& text, unsigned type) {
      asked.push_back({text, type});
      return answer;
    };
    w->OnInitDialog(false);
    w->show();
    return w;
  }
  // sendEvent delivers at once, so the answer can be read straight after it. A QCloseEvent begins
  // as accepted; false therefore means that the window refused to close.
  static bool Close(COrvaneDlg& w) {
    QCloseEvent e;
    QApplication::sendEvent(&w, &e);
    return e.isAccepted();
  }
  // Entries pile up over the whole test, also across several starts, so the tests count them or
  // look at the last one.
  std::vector<std::pair<QString, unsigned>> asked;
  int answer = IDOK;
};

TEST_F(MainWindowTest, StartsWithTheDefaultScreenAndAClock) {
  auto w = Start();
  ASSERT_EQ(g_screenList().size(), 1u);
  ProjectTree* tree = w->editor()->tree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "LED1");
  EXPECT_EQ(g_pageWnd[PAGE_EDITOR], w->editor());
  EXPECT_EQ(g_currentPage, 0);
  EXPECT_EQ(g_paletteStyle, 1);  // set by the selection of the default screen's area (colour 0)
  // The time itself changes from run to run, so just its form is checked, date and seconds
  // included.
  EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$)").match(w->statusPart(4)->text()).hasMatch());
  EXPECT_EQ(w->statusPart(1)->text(), "512*32 Single colour");
  EXPECT_EQ(w->progress()->maximum(), 100);
  EXPECT_FALSE(w->toolBar()->CommandAction(COrvaneDlg::ID_TB_HOME)->isEnabled());
  EXPECT_TRUE(w->commandAction(COrvaneDlg::ID_SKIN_0)->isChecked());
}

TEST_F(MainWindowTest, StartsWithTheSavedProjectAndKeepsAnUnreadableOne) {
  {
    auto w = Start();
    w->editor()->tree()->AddProgram();
    // The default answer is OK, so this close saves the project that the next start reads.
    ASSERT_TRUE(Close(*w));
  }
  {
    auto w = Start();
    ASSERT_EQ(w->editor()->tree()->topLevelItemCount(), 1);
    // Two programs: the one that the default screen comes with and the one added before the close.
    EXPECT_EQ(w->editor()->tree()->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(w->editor()->tree()->currentItem(), w->editor()->tree()->topLevelItem(0));
  }
  WriteFile("project/p.kxprj", "not a project");
  auto w = Start();
  EXPECT_EQ(w->editor()->tree()->topLevelItemCount(), 1);  // the default screen
  ASSERT_TRUE(Close(*w));
  // The close succeeded but left the unreadable file as it was. The next line shows where the
  // project went: the save path now names a proper project file, so it is no longer this one.
  EXPECT_EQ(ReadFile("project/p.kxprj"), "not a project");
  EXPECT_EQ(IsProjectFile(GetProgramSavePath()), 1);
}

TEST_F(MainWindowTest, LanguageCommandSetsEveryTextAgain) {
  auto w = Start();
  // The window stays open during the change, so the texts checked below, from the editor, the menu
  // and the status bar, must be replaced in widgets that already exist.
  w->commandAction(kLanguages[1].menuItemId)->trigger();
  EXPECT_EQ(g_langIndex, 1);
  EXPECT_EQ(ReadLanguageSetting(), 1);
  EXPECT_TRUE(w->commandAction(kLanguages[1].menuItemId)->isChecked());
  EXPECT_EQ(w->editor()->addAreaButton(1089)->text(), QStringLiteral(u"字幕"));
  EXPECT_EQ(w->commandAction(COrvaneDlg::ID_FILE_NEW)->text(), QStringLiteral(u"新建(&N)"));
  EXPECT_EQ(w->statusPart(1)->text(), QStringLiteral(u"512*32 单色"));
}

TEST_F(MainWindowTest, PagesSlideInAndLeavingSlidesTheEditorBack) {
  auto w = Start();
  const int pages[] = {PAGE_SEND, PAGE_SEARCH, PAGE_USB_SEND, PAGE_USB_IMPORT};
  const int commands[] = {COrvaneDlg::ID_TB_SEND, COrvaneDlg::ID_TB_SEARCH, COrvaneDlg::ID_TB_USB,
                          COrvaneDlg::ID_USB_IMPORT};
  // The two arrays are paired by index. Each round ends on the editor, page 0, so the next command
  // starts from there.
  for (int i = 0; i < 4; ++i) {
    w->OnCommand(commands[i]);
    EXPECT_EQ(g_currentPage, pages[i]);
    EXPECT_TRUE(w->pageWidget(pages[i])->isVisible());  // the guide page stands in
    EXPECT_FALSE(w->editor()->isVisible());
    EXPECT_FALSE(w->toolBar()->isVisible());
    EXPECT_FALSE(w->menuBar()->actions().front()->isVisible());  // only the blank item
    // Showing a page with 0 leaves it and brings back the editor, the toolbar and the menus.
    w->OnShowPage(pages[i], 0);
    EXPECT_EQ(g_currentPage, 0);
    EXPECT_TRUE(w->editor()->isVisible());
    EXPECT_TRUE(w->toolBar()->isVisible());
    EXPECT_TRUE(w->menuBar()->actions().front()->isVisible());
  }
}

TEST_F(MainWindowTest, TheToolbarSearchOpensTheSearchPageWhoseBackButtonLeavesIt) {
  auto w = Start();
  w->OnCommand(COrvaneDlg::ID_TB_SEARCH);
  ASSERT_EQ(g_currentPage, PAGE_SEARCH);
  auto* page = qobject_cast<CSearchDialog*>(w->pageWidget(PAGE_SEARCH));
  // The cast gives null when the page is of another class, so the test stops here before using it.
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->isVisible());
  page->backButton()->click();
  EXPECT_EQ(g_currentPage, 0);
  EXPECT_TRUE(w->editor()->isVisible());
}

// The screen parameters and the controller lock open only through the
// access gate; its first use chooses the code.
TEST_F(MainWindowTest, TheAccessGateStandsInFrontOfTheAdministratorsPages) {
  auto w = Start();
  AccessVerifier::Instance().Reset();
  const struct {
    int command, page;
  } cases[] = {{COrvaneDlg::ID_SET_SCREEN, PAGE_SCREEN_PARAMS}, {COrvaneDlg::ID_SET_ADMIN, PAGE_LED_LOCKER}};
  // The gate must appear in both rounds: passing it for one page does not open the other.
  for (const auto& c : cases) {
    w->OnCommand(c.command);
    ASSERT_EQ(g_currentPage, PAGE_LOCK);
    QWidget* gate = w->pageWidget(PAGE_LOCK);
    auto* code = gate->findChild<QLineEdit*>(QStringLiteral("c1273"));
    auto* again = gate->findChild<QLineEdit*>(QStringLiteral("c1275"));
    QTest::keyClicks(code, QStringLiteral("2468"));
    // While a code is being chosen the gate shows a second field, and the code is typed twice.
    // Otherwise one entry is enough, and Return goes to the first field.
    if (again->isVisible()) QTest::keyClicks(again, QStringLiteral("2468"));
    QTest::keyClick(again->isVisible() ? again : code, Qt::Key_Return);
    EXPECT_EQ(g_currentPage, c.page);
    EXPECT_TRUE(w->pageWidget(c.page)->isVisible());
    w->OnShowPage(c.page, 0);
    EXPECT_EQ(g_currentPage, 0);
  }
  EXPECT_EQ(StoredAccessState(), AccessState::Stored);
}

// The send command shows the send page with the project's screens and
// groups as they are now; its back button leaves it.
TEST_F(MainWindowTest, TheSendCommandShowsTheSendPageFilledAnew) {
  auto w = Start();
  CSendDialog* page = w->sendPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(w->pageWidget(PAGE_SEND), page);
  // The group is added after the window was built, so it can appear in the list below just when
  // the command fills the page again.
  g_screenGroups().push_back({QStringLiteral("g"), {}});
  w->OnCommand(COrvaneDlg::ID_TB_SEND);
  EXPECT_TRUE(page->isVisible());
  EXPECT_EQ(page->groupList()->count(), 2);
  EXPECT_EQ(page->screenList()->topLevelItemCount(), int(g_screenList().size()));
  page->backButton()->click();
  EXPECT_EQ(g_currentPage, 0);
  EXPECT_TRUE(w->editor()->isVisible());
}

TEST_F(MainWindowTest, CloseOnAPageOnlyReturnsToTheEditor) {
  auto w = Start();
  w->OnCommand(COrvaneDlg::ID_TB_SEND);
  // The first close on a page counts as leaving the page: it is refused and no question is asked.
  EXPECT_FALSE(Close(*w));
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(g_currentPage, 0);
  EXPECT_TRUE(w->editor()->isVisible());
}

TEST_F(MainWindowTest, CloseWithCancelChangesNothingAndWithOkSaves) {
  auto w = Start();
  const QString path = Home() + "project/p.kxprj";
  answer = IDCANCEL;
  EXPECT_FALSE(Close(*w));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first, "Save the project and exit?");
  // The low four bits of the type hold the set of buttons; the mask drops the icon and other
  // flags.
  EXPECT_EQ(asked[0].second & 0xF, MB_OKCANCEL);
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(g_screenList().size(), 1u);

  answer = IDOK;
  EXPECT_TRUE(Close(*w));
  ASSERT_EQ(IsProjectFile(path), 1);
}

TEST_F(MainWindowTest, CloseStaysOpenWhenTheSaveFails) {
  auto w = Start();
  // The project path names a folder: it cannot be written.
  QDir().mkpath(Home() + "project/p.kxprj/x");
  // The path is changed after the start, so the window opens normally and the save at closing is
  // what fails.
  SetProgramSavePath(Home() + "project/p.kxprj");
  EXPECT_FALSE(Close(*w));
  // The first entry is the question, answered with OK; the second reports the failed save.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].first, LangText(u"IDD_ORVANE_DIALOG", u"1069"));
  EXPECT_EQ(asked[1].second, MB_ICONHAND);
}

// By default a Qt dialog is rejected by Escape, and Return clicks its default button. Here neither
// key may hide the window or raise the closing question.
TEST_F(MainWindowTest, EnterAndEscapeNeverEndTheProgram) {
  auto w = Start();
  for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &press);
  }
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(asked.empty());
}

TEST_F(MainWindowTest, NewProjectAsksThenStartsWithTheDefaultScreen) {
  auto w = Start();
  w->editor()->tree()->AddProgram();
  answer = IDCANCEL;
  w->OnCommand(COrvaneDlg::ID_FILE_NEW);
  // Cancel keeps both programs; after OK below, just the default screen's single program is left.
  EXPECT_EQ(w->editor()->tree()->topLevelItem(0)->childCount(), 2);
  answer = IDOK;
  w->OnCommand(COrvaneDlg::ID_FILE_NEW);
  ASSERT_EQ(w->editor()->tree()->topLevelItemCount(), 1);
  EXPECT_EQ(w->editor()->tree()->topLevelItem(0)->childCount(), 1);
  EXPECT_TRUE(ReadIniString(kSectionConfig, kKeyProgramSavePath, kSettingsFile).startsWith("@project\\"));

  // Open refuses a file that is no project and keeps the open one.
  WriteFile("other.kxprj", "<x/>");
  // The hook stands in for the file dialog and returns the path at once.
  w->openFileDialog = [this] { return Home() + "other.kxprj"; };
  w->OnCommand(COrvaneDlg::ID_FILE_OPEN);
  EXPECT_EQ(asked.back().first, "The file is not a project file.");
  EXPECT_EQ(g_screenList().size(), 1u);
}

TEST_F(MainWindowTest, ScreenshotsUnderEachSkin) {
  for (int skin = 0; skin < 3; ++skin) {
    WriteSettings(std::to_string(skin));
    auto w = Start();
    EXPECT_EQ(g_skinIndex, skin);
    ScreenRecord second = DefaultScreenRecord();
    second.LedNo = 2;
    SetText(second.LedName, u"LED2");
    second.LedWidth = 256;
    second.LedHeight = 64;
    second.SendType = SEND_NETWORK;
    g_screenList().push_back(second);
    // The node gets the address of the record in the list, not of the local copy, which ends with
    // this round.
    w->editor()->tree()->OnScreenNode(0, &g_screenList().back(), 0);
    w->editor()->tree()->topLevelItem(0)->setExpanded(false);
    w->editor()->tree()->AddArea(AREA_TYPE_CLOCK);
    // Lets pending layout and paint events run before the window is grabbed.
    QApplication::processEvents();
    const QImage shot = w->grab().toImage();
    SaveShot(shot, QStringLiteral("mainwin_skin%1").arg(skin));
    EXPECT_GE(shot.width(), 800);
    // Switches to a skin other than the running one, 0 and 1 to 2 and 2 to 0, so the stored
    // setting has to change.
    w->OnCommand(skin == 2 ? COrvaneDlg::ID_SKIN_0 : COrvaneDlg::ID_SKIN_2);
    EXPECT_EQ(ReadSkinSetting(), skin == 2 ? 0 : 2);
    w->messageBox = [](const QString&, unsigned) { return IDCANCEL; };
  }
}

}  // namespace
}  // namespace orvane_test
