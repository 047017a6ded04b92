// What the operator sees in the main window is what the controller gets: the
// preview after a size typed into the position pane and with a video on a
// single-colour screen, the status bar's link mark and the information pane
// after the screen page changes the link, hover that ends when the pointer
// leaves or a page changes, a controller lock whose time has passed, and a
// word-art item that is recorded once. Screenshots under
// build/screenshots/i47/.
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimeEdit>
#include <set>

#include "app/frame_dialog.h"
#include "app/orvane_dlg.h"
#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "core/settings_file.h"
#include "editors/area_position_pane.h"
#include "editors/main_dialog.h"
#include "mainwin_support.h"
#include "model/current_screen.h"
#include "model/project.h"
#include "preview/preview_dialog.h"
#include "project_fixture.h"
#include "render/area_player.h"
#include "render/flash_host.h"
#include "render/swf_dialog.h"
#include "render/tick_clock.h"
#include "send/flash_record_wait.h"
#include "send/kx_calls.h"
#include "settings/comm_page.h"
#include "settings/led_info_pane.h"
#include "settings/screen_edits.h"
#include "settings/screen_param_dialog.h"
#include "settings/settings_hooks.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"
#include "tcp_simulator.h"
#include "tivrel/media_fixtures.h"
#include "widgets/pictures.h"
#include "widgets/style_message_box.h"
#include "widgets/toolbar.h"

namespace orvane_test {
namespace {

using namespace orvane;

QRgb Rgb(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

// The part of a picture an area covers.
QImage Part(const QImage& canvas, const AreaRecord& a) {
  return canvas.copy(
      QRect(QPoint(a.AreaRect_Left, a.AreaRect_Top), QPoint(a.AreaRect_Right - 1, a.AreaRect_Bottom - 1)));
}

std::set<QRgb> Colours(const QImage& img) {
  std::set<QRgb> colours;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) colours.insert(Rgb(img, x, y));
  return colours;
}

void Shot(QWidget* w, const char* name) {
  QDir().mkpath(QCoreApplication::applicationDirPath() + "/../screenshots/i47");
  SaveShot(w, QStringLiteral("i47/") + QString::fromLatin1(name));
}

// The preview's canvas, each screen pixel 3 x 3.
void CanvasShot(const CPreviewDialog& preview, const char* name) {
  QDir().mkpath(QCoreApplication::applicationDirPath() + "/../screenshots/i47");
  const QImage& canvas = preview.canvas();
  SaveShot(canvas.scaled(canvas.size() * 3), QStringLiteral("i47/") + QString::fromLatin1(name));
}

class OperatorDayTest : public MainWindowHomeTest {
 protected:
  void SetUp() override {
    MainWindowHomeTest::SetUp();
    clock = std::make_unique<ManualTickClock>();
    w = std::make_unique<COrvaneDlg>(nullptr, project.get());
    w->messageBox = [this](const QString& text, unsigned type) {
      asked.push_back({text, type});
      return answer;
    };
    w->OnInitDialog(false);
    w->show();
    preview = g_frameWnd->preview();
  }
  void TearDown() override {
    w.reset();
    ResetKx();
    ResetSettingsSeams();
    FlashWait() = {};
    clock.reset();
    MainWindowHomeTest::TearDown();
  }

  ScreenRecord& Screen() { return g_screenList().front(); }
  ProjectItem* ProgramItem() { return project->screenItemAt(0)->child(0); }
  // The first area of the kind in the first program.
  ProjectItem* AreaItem(int32_t type) {
    for (int i = 0; i < ProgramItem()->childCount(); ++i)
      if (ProgramItem()->child(i)->data.area()->AreaType == type) return ProgramItem()->child(i);
    return nullptr;
  }
  // A new area of the kind at (left, 0, right, 32), selected as the operator
  // selects it in the tree.
  AreaRecord& AddArea(int32_t type, int left, int right) {
    project->Select(ProgramItem());
    w->editor()->tree()->AddArea(type);
    AreaRecord& a = *project->selected()->data.area();
    a.AreaRect_Left = left, a.AreaRect_Top = 0, a.AreaRect_Right = right, a.AreaRect_Bottom = 32;
    project->Select(ProgramItem());
    project->Select(a.TreeItem);
    return a;
  }
  // Ticks of the preview until pred holds (the video is decoded on a thread
  // of its own), at most a bounded number of them.
  bool TickUntil(const std::function<bool()>& pred) {
    for (int i = 0; i < 400; ++i) {
      preview->Tick();
      if (pred()) return true;
      QTest::qWait(5);
    }
    return false;
  }

  std::unique_ptr<ManualTickClock> clock;
  std::unique_ptr<COrvaneDlg> w;
  CPreviewDialog* preview = nullptr;
  std::vector<std::pair<QString, unsigned>> asked;
  int answer = IDOK;
};

// A width typed into the position pane: until the pane's refresh the old
// frames are shown as they are (never squeezed into the new width); after
// it, the preview's frames are those of a player made for the new width.
TEST_F(OperatorDayTest, AWidthTypedIntoThePositionPaneGivesFramesOfTheNewWidth) {
  ProjectItem* item = AreaItem(AREA_TYPE_SINGLE_LINE);
  ASSERT_TRUE(item);
  AreaRecord& area = *item->data.area();
  area.AreaRect_Left = 0, area.AreaRect_Right = 512;
  // A line that fits 512 pixels but not 256, shown at once.
  auto& text = std::get<SingleLineRecord>(area.Payload);
  text.InStyle = 0;
  ASSERT_TRUE(WriteNamedRtf(GuidFilePath(AppDir::UserData, TextOf(text.guid), u".rtf"),
                            QStringLiteral("Prices today: apples 3, pears 5, plums 7, figs 9"),
                            QStringLiteral("Arial")));
  QFile::remove(GuidFilePath(AppDir::Temp, TextOf(text.guid), u".pak"));
  project->Select(ProgramItem());
  project->Select(item);
  preview->SetZoom(2.0f);  // the layout frames go onto the zoomed picture, not the canvas
  preview->Tick();
  const QImage before = Part(preview->canvas(), area);
  ASSERT_GT(Colours(before).size(), 1u) << "the text shows";
  Shot(g_frameWnd, "preview_before_resize");
  CanvasShot(*preview, "canvas_before_resize");

  QLineEdit* width = w->editor()->areaSetPane()->findChild<QLineEdit*>(QStringLiteral("c1141"));
  ASSERT_TRUE(width);
  width->setFocus();
  width->selectAll();
  QTest::keyClicks(width, QStringLiteral("256"));
  ASSERT_EQ(area.AreaRect_Right, 256);
  preview->Tick();
  EXPECT_EQ(Part(preview->canvas(), area), before.copy(0, 0, 256, 32)) << "shown as it was, not squeezed";
  CanvasShot(*preview, "canvas_resized_before_refresh");

  CAreaSetDialog* pane = w->editor()->areaSetPane();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !pane->refreshTimer()->isActive(); }, 5000));
  preview->Tick();
  const QImage after = Part(preview->canvas(), area);
  // A fresh player of the area as it is now, on a canvas of its own.
  QImage fresh(512, 32, QImage::Format_RGB32);
  fresh.fill(Qt::black);
  AreaPlayer player(&area, preview->areaList()->startIndex, &fresh, false);
  player.SetTransparent(false);
  player.Step();
  EXPECT_EQ(after, Part(fresh, area));
  EXPECT_NE(after, before.copy(0, 0, 256, 32)) << "the text is laid out for the new width";
  Shot(g_frameWnd, "preview_after_resize");
  CanvasShot(*preview, "canvas_after_resize");
}

// A video whose frame holds orange and a green, played in a file area:
// on a single-colour screen the preview shows only red and black, as the
// controller will; on a full-colour screen the colours stay.
TEST_F(OperatorDayTest, AVideoOnASingleColourScreenShowsOnlyThatScreensColours) {
  test_support::TempFolder folder{"orvane-i47-video"};
  const std::string clip = (folder.path() / "two.avi").string();
  ASSERT_TRUE(media_test::WriteVideo(
      clip, 32, 16, 10, 20,
      [](int, int x, int) {
        return x < 16 ? 0xC86420u : 0x20E080u;  // (200, 100, 32) and (32, 224, 128)
      },
      "ffv1", 0));
  AreaRecord& area = AddArea(AREA_TYPE_FILE, 128, 192);
  FileItem item;
  item.FileType = MEDIA_VIDEO;
  SetText(item.FilePath, QString::fromStdString(clip));
  area.Payload = std::list<FileItem>{item};
  preview->SetZoom(2.0f);
  for (int colour : {0, 3}) {
    SCOPED_TRACE(colour);
    Screen().LedColor = colour;
    project->Select(ProgramItem());
    project->Select(area.TreeItem);
    ASSERT_TRUE(TickUntil([&] { return Rgb(preview->canvas(), 136, 16) != 0; }));
    const std::set<QRgb> shown = Colours(Part(preview->canvas(), area));
    if (colour == 0) {
      EXPECT_EQ(shown, (std::set<QRgb>{0xFF0000, 0x000000}));
      EXPECT_EQ(Rgb(preview->canvas(), 136, 16), 0xFF0000u);  // orange: red lit, green not
      EXPECT_EQ(Rgb(preview->canvas(), 184, 16), 0x000000u);  // green: no red LED lights
      QWidget* frame = g_frameWnd;
      frame->repaint();
      Shot(frame, "video_single_colour");
      CanvasShot(*preview, "canvas_video_single_colour");
    } else {
      EXPECT_GT(shown.size(), 2u);
      Shot(g_frameWnd, "video_full_colour");
      CanvasShot(*preview, "canvas_video_full_colour");
    }
  }
}

// The screen page changes the link of the current screen: the status bar's
// mark (a picture per link kind, its description as the tooltip) and the
// information pane follow at once, without selecting the node again.
TEST_F(OperatorDayTest, ALinkChangedOnTheScreenPageShowsInTheStatusBarAndTheInfoPaneAtOnce) {
  project->Select(project->screenItemAt(0));
  QPlainTextEdit* link = w->editor()->ledInfo()->findChild<QPlainTextEdit*>(QStringLiteral("c1082"));
  ASSERT_TRUE(link);
  EXPECT_EQ(Screen().SendType, SEND_USB_DISK);
  EXPECT_EQ(w->linkPicture(), 192);
  EXPECT_EQ(w->statusPart(0)->toolTip(), "USB");
  EXPECT_EQ(link->toPlainText(), "USB");
  Shot(w->statusBar(), "status_link_usb");

  w->OpenScreenParams();
  auto* screens = static_cast<CScreenParamDialog*>(w->pageWidget(PAGE_SCREEN_PARAMS));
  auto* kind = screens->commPage()->findChild<QComboBox*>(QStringLiteral("c1066"));
  ASSERT_TRUE(kind) << "the link kind list";
  kind->setCurrentIndex(SEND_NETWORK);
  emit kind->activated(SEND_NETWORK);
  EXPECT_EQ(Screen().SendType, SEND_NETWORK);
  EXPECT_EQ(w->linkPicture(), 191);
  const QString network = LangText(u"IDD_COMMUNICATIONSET_DIALOG", u"1011");
  EXPECT_TRUE(w->statusPart(0)->toolTip().startsWith(network)) << w->statusPart(0)->toolTip().toStdString();
  EXPECT_TRUE(link->toPlainText().startsWith(network)) << link->toPlainText().toStdString();
  EXPECT_FALSE(w->statusPart(0)->pixmap().isNull());
  EXPECT_EQ(w->statusPart(0)->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            ResourcePicture(191));
  Shot(w->statusBar(), "status_link_network");

  // The size and the colour type follow as well.
  Screen().LedWidth = 256;
  Screen().LedColor = 3;
  emit project->screenSettingsChanged();
  EXPECT_EQ(w->statusPart(1)->text(), "256*32 " + LangText(u"IDD_BASICSET_DIALOG", u"1020"));
  EXPECT_EQ(w->editor()->ledInfo()->findChild<QLineEdit*>(QStringLiteral("c1081"))->text(), "256 * 32");
  w->OnShowPage(PAGE_SCREEN_PARAMS, 0);
}

// The name label of an area goes when the pointer leaves the preview, and
// after the boot-logo page; a lit toolbar button goes dark when its page
// opens.
TEST_F(OperatorDayTest, HoverEndsWhenThePointerLeavesOrAPageChanges) {
  project->Select(ProgramItem());
  preview->SetHoverIndex(1);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(preview, &leave);
  EXPECT_EQ(preview->HoverIndex(), 0);

  preview->OnPreviewCmd(PCMD_PLAY, kEnterLogo);
  EXPECT_EQ(preview->HoverIndex(), 1);
  preview->OnPreviewCmd(PCMD_STOP_PLAY, 0);
  EXPECT_EQ(preview->HoverIndex(), 0);

  QWidget* send = w->toolBar()->widgetForAction(w->commandAction(COrvaneDlg::ID_TB_SEARCH));
  ASSERT_TRUE(send);
  send->setAttribute(Qt::WA_UnderMouse, true);  // the pointer rests on it as it is clicked
  preview->SetHoverIndex(1);
  w->OnCommand(COrvaneDlg::ID_TB_SEARCH);
  EXPECT_FALSE(send->testAttribute(Qt::WA_UnderMouse));
  EXPECT_EQ(preview->HoverIndex(), 0);
  w->OnShowPage(PAGE_SEARCH, 0);
}

// A lock whose time has passed would lock the screen at once: the operator
// is asked first, and only Yes sends it.
TEST_F(OperatorDayTest, ALockWhoseTimeHasPassedIsSentOnlyAfterYes) {
  std::vector<QString> questions;
  int reply = IDNO;
  SettingsSeams().messageBox = [&](const QString& text, unsigned type) {
    EXPECT_EQ(type, MB_YESNO | MB_ICONQUESTION);
    questions.push_back(text);
    return reply;
  };
  int sent = 0;
  SettingsSeams().timeLocker = [&](const CommTarget&, int, int, int, int, int) {
    ++sent;
    return 0;
  };
  Screen().SendType = SEND_NETWORK;
  w->OnShowPage(PAGE_LOCK, 2);
  QWidget* page = w->pageWidget(PAGE_LED_LOCKER);
  auto* date = page->findChild<QDateEdit*>(QStringLiteral("c1117"));
  auto* set = page->findChild<QPushButton*>(QStringLiteral("c1399"));
  ASSERT_TRUE(date && set);
  const QString question = LangText(u"IDD_LEDLOCKER_DIALOG", u"1004");
  const struct {
    int days, reply;
    size_t questions;
    int sent;
  } cases[] = {{-2, IDNO, 1, 0}, {-2, IDYES, 2, 1}, {30, IDNO, 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.days);
    date->setDate(QDate::currentDate().addDays(c.days));
    reply = c.reply;
    set->click();
    EXPECT_EQ(questions.size(), c.questions);
    EXPECT_EQ(sent, c.sent);
  }
  EXPECT_EQ(questions.front(), question);
  w->OnShowPage(PAGE_LED_LOCKER, 0);
}

// Changed word art is recorded by the first send; a second send (the screen
// modified again by another edit) records nothing more.
TEST_F(OperatorDayTest, ASecondSendAfterAWordArtRecordingRecordsNothing) {
  sim::TcpSimulator sim;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(sim, &why)) << why;
  ToSimulator(sim);
  FlashScript script;
  script.callTicks = {2};
  auto log = std::make_shared<FlashHostLog>();
  ScopedFlashHostFactory scripted(ScriptedFlashHostFactory(script, log));
  WriteFile(fs::path("data") / "flashword" / "1", "movie");
  FlashWait().pump = [this] { clock->Advance(CSwfDialog::kTickMs); };

  // The word art is the program's only area.
  while (ProgramItem()->childCount() > 0) project->DeleteItem(ProgramItem()->child(0));
  AreaRecord& area = AddArea(AREA_TYPE_FLASH_WORD, 0, 64);
  FlashWordItem word;
  word.FileName = word.ShowStr = QStringLiteral("Hello");
  word.IsChanged = 1;
  SetText(word.guid, TestGuid(7));
  area.Payload = std::list<FlashWordItem>{word};
  ProgramItem()->data.program()->ProgramCheck = 1;
  const FlashWordItem& item = std::get<std::list<FlashWordItem>>(area.Payload).front();

  Screen().IsModified = 1;
  w->OnCommand(COrvaneDlg::ID_TB_SEND_NOW);
  EXPECT_TRUE(asked.empty()) << asked.front().first.toStdString();
  EXPECT_EQ(log->opened.size(), 1);
  EXPECT_EQ(item.IsChanged, 0);
  const size_t transfers = sim.controller().Transfers().size();
  EXPECT_EQ(transfers, 1u);

  Screen().IsModified = 1;  // another edit of the screen
  w->OnCommand(COrvaneDlg::ID_TB_SEND_NOW);
  EXPECT_EQ(log->opened.size(), 1) << "recorded again";
  EXPECT_EQ(sim.controller().Transfers().size(), transfers + 1);
}

}  // namespace
}  // namespace orvane_test
