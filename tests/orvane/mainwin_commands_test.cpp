// The main window's commands that reach a controller and the messages that
// report on them: the message part of the status bar, the device commands
// and the screen dialogs of the Common commands menu, and the toolbar's send
// to the current screen, end to end against the controller simulator.
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <optional>

#include "Common/framefile.h"
#include "app/orvane_dlg.h"
#include "app/status_messages.h"
#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "core/result_texts.h"
#include "core/settings_file.h"
#include "editors/area_pane.h"
#include "editors/main_dialog.h"
#include "flash_movies.h"
#include "mainwin_support.h"
#include "model/current_screen.h"
#include "model/project.h"
#include "model/text_field.h"
#include "program_decoder.h"
#include "render/flash_host.h"
#include "render/tick_clock.h"
#include "send/flash_record_wait.h"
#include "send/kx_calls.h"
#include "send/send_dialog.h"
#include "settings/screen_edits.h"
#include "settings/settings_hooks.h"
#include "support/scoped_env.h"
#include "tcp_simulator.h"
#include "widgets/loading_overlay.h"
#include "widgets/style_message_box.h"
#include "widgets/toolbar.h"

namespace orvane_test {
namespace {

using namespace orvane;

constexpr uint16_t kSendProgram = 0xDA00;
const QString kFlashGuid = QStringLiteral("00000000-0000-4000-8000-0000000000F4");

QString Text(const char16_t* key) { return LangText(u"IDD_ORVANE_DIALOG", key); }

class MainCommandsTest : public MainWindowHomeTest {
 protected:
  void SetUp() override {
    MainWindowHomeTest::SetUp();
    g_lastProgress = -1;
    g_isPlaying = 0;
    project = std::make_unique<Project>();
    Project::SetCurrent(project.get());
    w = std::make_unique<COrvaneDlg>();
    w->messageBox = [this](const QString& text, unsigned type) {
      asked.push_back({text, type});
      return answer;
    };
    w->openUsbExport = [this] { ++usbExports; };
    QObject::connect(w.get(), &COrvaneDlg::statusChanged,
                     [this](const QString& text, int icon) { shown.push_back({text, icon}); });
    w->OnInitDialog(false);
    w->show();
  }
  void TearDown() override {
    w.reset();
    ResetKx();
    ResetSettingsSeams();
    MainWindowHomeTest::TearDown();
  }

  ScreenRecord& Screen() { return g_screenList().front(); }
  static void SetRect(AreaRecord& a, int left, int right) {
    a.AreaRect_Left = left;
    a.AreaRect_Right = right;
    a.AreaRect_Top = 0;
    a.AreaRect_Bottom = 32;
  }
  // The first area of the first program of that kind.
  AreaRecord& AreaOfType(int32_t type) {
    ProjectItem* program = project->screenItemAt(0)->child(0);
    for (int i = 0; i < program->childCount(); ++i)
      if (program->child(i)->data.area()->AreaType == type) return *program->child(i)->data.area();
    ADD_FAILURE() << "no area of type " << type;
    return *program->child(0)->data.area();
  }

  // The first area shows a picture of the area's size.
  void ShowPicture() {
    AreaRecord& a = AreaOfType(AREA_TYPE_SINGLE_LINE);
    QImage picture(a.AreaRect_Right - a.AreaRect_Left, a.AreaRect_Bottom - a.AreaRect_Top, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, (x * 7 + y * 13) % 5 ? 0xFF0000 : 0x00FF00);
    const QString path = Home() + "UserData/picture.png";
    QDir().mkpath(Home() + "UserData");
    ASSERT_TRUE(picture.save(path));
    FileItem item;
    item.FileType = MEDIA_PICTURE;
    const std::u16string p = path.toStdU16String();
    std::copy(p.begin(), p.end(), item.FilePath);
    a.AreaType = AREA_TYPE_FILE;
    a.Payload = std::list<FileItem>{item};
  }
  // The first area as a file area holding the generator's moving square
  // (Home()/movies/moving.swf), played for delayTime + 1 seconds, on a
  // full-colour screen.
  AreaRecord& FlashFileArea(int delayTime) {
    AreaRecord& a = AreaOfType(AREA_TYPE_SINGLE_LINE);
    ProjectItem* program = project->screenItemAt(0)->child(0);
    for (int i = 0; i < program->childCount(); ++i)
      if (program->child(i)->data.area() == &a) flashAreaRow_ = i;
    FileItem flash;
    flash.FileType = MEDIA_FLASH;
    flash.DelayTime = delayTime;
    SetText(flash.FilePath, Home() + "movies/moving.swf");
    SetText(flash.Guid, kFlashGuid);
    a.AreaType = AREA_TYPE_FILE;
    a.Payload = std::list<FileItem>{flash};
    Screen().LedColor = 3;
    Screen().IsModified = 1;
    return a;
  }
  // The pages that the controller got for the Flash file area, checked
  // against the frame file recorded for it: frames of them, their count and
  // the play time in each page's head.
  std::vector<sim::Page> SentFlashPages(sim::TcpSimulator& sim, const AreaRecord& a, int frames, int delay) {
    const auto payload = sim.controller().Payload(kSendProgram);
    if (!payload) {
      ADD_FAILURE() << "nothing sent";
      return {};
    }
    sim::ProgramData data;
    std::string why;
    if (!sim::DecodeProgramData(payload->data(), payload->size(), data, &why) || data.programs.size() != 1) {
      ADD_FAILURE() << why;
      return {};
    }
    const sim::AreaBlock* block = nullptr;
    for (const sim::AreaBlock& b : data.programs[0].areas)
      if (b.left == a.AreaRect_Left && b.top == a.AreaRect_Top) block = &b;
    if (!block) {
      ADD_FAILURE() << "no block for the area";
      return {};
    }
    const int w = a.AreaRect_Right - a.AreaRect_Left, h = a.AreaRect_Bottom - a.AreaRect_Top;
    common::FrameFileReader reader;
    EXPECT_EQ(reader.Open(GuidFilePath(AppDir::Temp, kFlashGuid, u".pak")), common::FrameFileStatus::Ok);
    EXPECT_EQ(reader.header().frameCount, frames);
    EXPECT_EQ(block->pages.size(), static_cast<size_t>(frames));
    for (size_t k = 0; k < block->pages.size(); ++k) {
      const sim::Page& page = block->pages[k];
      EXPECT_EQ(page.delay, delay) << "page " << k;
      EXPECT_EQ(page.picture.width, w) << "page " << k;
      EXPECT_EQ(page.picture.height, h) << "page " << k;
      const QImage frame = reader.ReadNextFrame() ? reader.FrameImage() : QImage();
      if (frame.size() != QSize(w, h)) {
        ADD_FAILURE() << "frame " << k << " of the recording";
        continue;
      }
      int differ = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) differ += page.picture.at(x, y) != (frame.pixel(x, y) & 0xFFFFFFu);
      EXPECT_EQ(differ, 0) << "page " << k << " is not frame " << k << " of the recording";
    }
    return block->pages;
  }

  // The pixels of the message part's icon as shown: how many are red (the
  // error icon) and how many green (the success tick).
  struct IconColours {
    int red = 0, green = 0;
  };
  IconColours StatusIconColours() const {
    const QImage shown = w->statusBar()->findChild<QLabel*>(QStringLiteral("statusIcon"))->grab().toImage();
    IconColours n;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        const QColor c = shown.pixelColor(x, y);
        n.red += c.red() > 150 && c.green() < 100 && c.blue() < 100;
        n.green += c.green() > 120 && c.red() < 100 && c.blue() < 100;
      }
    return n;
  }
  QString ProgramDataFile() const {
    return QString::fromStdString((root_ / "tivrel").string()) + u'/' +
           QString::fromUtf16(g_screenList().front().guid) + QStringLiteral(".kxtmp");
  }
  std::vector<QString> ShownTexts() const {
    std::vector<QString> texts;
    for (const auto& s : shown) texts.push_back(s.first);
    return texts;
  }

  std::unique_ptr<COrvaneDlg> w;
  std::vector<std::pair<QString, unsigned>> asked;
  std::vector<std::pair<QString, int>> shown;
  int answer = IDOK;
  int usbExports = 0;
  int flashAreaRow_ = 0;
};

TEST_F(MainCommandsTest, StatusEventsShowTheirTextAndIcon) {
  const QString failed = Text(u"1027");
  const struct {
    int code;
    intptr_t lParam;
    QString text;
    int icon;
  } cases[] = {
      {7, 512, Text(u"1018") + "    [512KB]", StatusIconOk},
      {7, -12, Text(u"1018") + "    [-12KB]", StatusIconOk},
      {77, 0, QString(), StatusIconOk},
      {77, 5, QString(), StatusIconError},
      {-250, 0, QString(), StatusIconOk},
      {15, 0, "Adjusting the controller's clock...", StatusIconOk},
      {17, -100, failed + "(Network connection failed)", StatusIconError},
      {2, 0xC140, Text(u"1012") + "(The logo does not fit the screen size)", StatusIconOk},
      {2, -38, Text(u"1013") + GetResultText(-38), StatusIconError},
      {6, 0, Text(u"1017"), StatusIconOk},
      {8, -17, Text(u"1059") + GetResultText(-17), StatusIconError},
      {33, 0, "Imported as a new screen", StatusIconOk},
      {48, -302, Text(u"1058") + GetResultText(-302), StatusIconError},
      {-1, -100, "Send failed(Network connection failed)", StatusIconError},
      {-2, 0, "Sent successfully", StatusIconOk},
      {-3, 0, Text(u"1007"), StatusIconOk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    w->OnStatusEvent(c.code, c.lParam);
    EXPECT_EQ(w->statusPart(2)->text(), c.text);
    EXPECT_EQ(w->statusIcon(), c.icon);
  }
  EXPECT_FALSE(failed.isEmpty());
}

TEST_F(MainCommandsTest, ProgressAndResultsOfASend) {
  w->OnSendProgress(40);
  EXPECT_EQ(w->statusPart(2)->text(), "Sending(40%)");
  EXPECT_EQ(w->progress()->value(), 40);
  w->OnSendResult(SEND_STATUS_GENERATING);
  EXPECT_EQ(w->statusPart(2)->text(), "Generating the program data");
  w->OnSendProgress(40);  // the percentage shown last is not shown again
  EXPECT_EQ(w->statusPart(2)->text(), "Generating the program data");
  w->OnSendResult(SEND_STATUS_SENDING);
  EXPECT_EQ(w->statusPart(2)->text(), "Sending");
  EXPECT_EQ(w->statusIcon(), StatusIconOk);
  w->OnSendResult(0);
  EXPECT_EQ(w->statusPart(2)->text(), "Sent successfully");
  EXPECT_EQ(w->progress()->value(), 0);
  w->OnSendProgress(50);
  w->OnSendResult(55971);
  EXPECT_EQ(w->statusPart(2)->text(), "Send failed(The controller is busy)");
  EXPECT_EQ(w->statusIcon(), StatusIconError);
  EXPECT_EQ(w->progress()->value(), 50);
}

// The clock, screen on and screen off reach the current screen's controller
// and report start and end; a USB-disk screen and no screen get nothing.
TEST_F(MainCommandsTest, DeviceCommandsReachTheControllerAndReport) {
  sim::TcpSimulator sim;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(sim, &why)) << why;
  ToSimulator(sim);
  const struct {
    int command;
    QString start, done;
  } cases[] = {
      {COrvaneDlg::ID_ADJUST_TIME, Text(u"1025"), Text(u"1026")},
      {COrvaneDlg::ID_SCREEN_ON, Text(u"1028"), Text(u"1029")},
      {COrvaneDlg::ID_SCREEN_OFF, Text(u"1031"), Text(u"1032")},
  };
  size_t packets = 0;
  for (const auto& c : cases) {
    shown.clear();
    w->commandAction(c.command)->trigger();
    EXPECT_EQ(ShownTexts(), (std::vector<QString>{c.start, c.done}));
    EXPECT_EQ(w->statusIcon(), StatusIconOk);
    EXPECT_GT(sim.controller().PacketCount(), packets);
    packets = sim.controller().PacketCount();
  }
  const std::vector<uint8_t> on = sim.controller().Transfers()[1].payload;
  const std::vector<uint8_t> off = sim.controller().Transfers()[2].payload;
  EXPECT_NE(on, off);

  // A controller that refuses: the failure text with the result.
  sim.controller().SetStatus(0xDAA3);
  packets = sim.controller().PacketCount();
  w->OnCommand(COrvaneDlg::ID_SCREEN_OFF);
  EXPECT_EQ(w->statusPart(2)->text(), Text(u"1033") + "(The controller is busy)");
  EXPECT_EQ(w->statusIcon(), StatusIconError);

  shown.clear();
  Screen().SendType = SEND_USB_DISK;
  w->OnCommand(COrvaneDlg::ID_ADJUST_TIME);
  Screen().SendType = SEND_NETWORK;
  g_currentScreenNo() = 99;
  w->OnCommand(COrvaneDlg::ID_SCREEN_ON);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(sim.controller().PacketCount(), packets + 1);
}

// Brightness, timed power and the screen test open their dialogs for the
// current screen; what they report reaches the status bar; the timed power
// is copied back however the dialog closed.
TEST_F(MainCommandsTest, CommonCommandsOpenTheScreenDialogs) {
  std::vector<std::string> ran;
  int powerSends = 0;
  SettingsSeams().timePower = [&](const CommTarget&, const PowerSchedule&) {
    ++powerSends;
    return 0;
  };
  w->runDialog = [&](QDialog& dialog) {
    ran.push_back(dialog.metaObject()->className());
    if (std::string(dialog.metaObject()->className()) == "orvane::CTimeOnOffDialog") {
      dialog.findChild<QRadioButton*>(QStringLiteral("c1335"))->click();
      dialog.findChild<QPushButton*>(QStringLiteral("c1346"))->click();
    }
    return 0;  // closed with Cancel
  };
  Screen().SendType = SEND_NETWORK;
  Screen().OnOffTime.IsTimeOnOff = 0;
  w->commandAction(COrvaneDlg::ID_BRIGHTNESS)->trigger();
  w->commandAction(COrvaneDlg::ID_TIMED_POWER)->trigger();
  w->commandAction(COrvaneDlg::ID_SCREEN_TEST)->trigger();
  EXPECT_EQ(ran, (std::vector<std::string>{"orvane::CTimeBrightnessSetDialog", "orvane::CTimeOnOffDialog",
                                           "orvane::CTestDialog"}));
  EXPECT_EQ(Screen().OnOffTime.IsTimeOnOff, 1);
  EXPECT_EQ(powerSends, 1);
  EXPECT_EQ(w->statusPart(2)->text(), Text(u"1035"));

  // The test dialog is not for a USB-disk screen; none is for no screen.
  ran.clear();
  Screen().SendType = SEND_USB_DISK;
  w->OnCommand(COrvaneDlg::ID_SCREEN_TEST);
  EXPECT_TRUE(ran.empty());
  g_currentScreenNo() = 99;
  for (int id : {COrvaneDlg::ID_BRIGHTNESS, COrvaneDlg::ID_TIMED_POWER, COrvaneDlg::ID_SCREEN_TEST}) w->OnCommand(id);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(w->commandAction(COrvaneDlg::ID_TIMED_POWER)->text(), "Timed power on and off");
}

// Without a window manager no title bar offers a close: every dialog of the
// Common commands shows a Close button that ends it.
TEST_F(MainCommandsTest, EveryCommonCommandsDialogShowsAWayOut) {
  std::vector<std::string> closed;
  w->runDialog = [&](QDialog& dialog) {
    dialog.show();
    auto* close = dialog.findChild<QPushButton*>(QStringLiteral("c2"));
    EXPECT_TRUE(close && close->isVisible()) << dialog.metaObject()->className();
    if (!close) return 0;
    EXPECT_EQ(close->text(), "Close");
    close->click();
    if (!dialog.isVisible()) closed.push_back(dialog.metaObject()->className());
    return dialog.result();
  };
  Screen().SendType = SEND_NETWORK;
  for (int id : {COrvaneDlg::ID_BRIGHTNESS, COrvaneDlg::ID_TIMED_POWER, COrvaneDlg::ID_SCREEN_TEST,
                 COrvaneDlg::ID_FONT_LIBRARY})
    w->commandAction(id)->trigger();
  EXPECT_EQ(closed, (std::vector<std::string>{"orvane::CTimeBrightnessSetDialog", "orvane::CTimeOnOffDialog",
                                              "orvane::CTestDialog", "orvane::CUpdateFontDialog"}));
}

TEST_F(MainCommandsTest, SendOnAUsbDiskScreenOpensTheExportPage) {
  ASSERT_EQ(Screen().SendType, SEND_USB_DISK);
  int sends = 0;
  static int* s_sends;
  s_sends = &sends;
  Kx().Send = [](const CommTarget*, ProgramSet*) { return ++*s_sends, 0; };
  w->OnCommand(COrvaneDlg::ID_TB_SEND_NOW);
  EXPECT_EQ(usbExports, 1);
  EXPECT_EQ(sends, 0);
}

TEST_F(MainCommandsTest, AFailedCheckShowsItsTextAndKeepsTheModifiedFlag) {
  Screen().SendType = SEND_NETWORK;
  static int s_creates;
  s_creates = 0;
  Kx().CreateProgramEx = [](int, int, int, int, const kxchar*, int, int) -> ProgramSet* {
    ++s_creates;
    return nullptr;
  };
  // Two areas on top of each other.
  w->editor()->tree()->AddArea(AREA_TYPE_CLOCK);
  SetRect(AreaOfType(AREA_TYPE_SINGLE_LINE), 0, 64);
  SetRect(AreaOfType(AREA_TYPE_CLOCK), 32, 96);
  project->screenItemAt(0)->child(0)->data.program()->ProgramCheck = 1;  // as its check box shows
  for (int modified : {0, 1}) {
    asked.clear();
    Screen().IsModified = modified;
    w->OnCommand(COrvaneDlg::ID_TB_SEND_NOW);
    ASSERT_EQ(asked.size(), 1u);
    // The message names the program and both areas.
    EXPECT_EQ(asked[0].first, Text(u"1082").arg(QStringLiteral("1"), TextOf(AreaOfType(AREA_TYPE_SINGLE_LINE).AreaName),
                                                TextOf(AreaOfType(AREA_TYPE_CLOCK).AreaName)));
    EXPECT_EQ(asked[0].second, MB_ICONHAND);
    EXPECT_EQ(Screen().IsModified, modified);
  }
  // No program checked.
  project->SetChecked(project->screenItemAt(0)->child(0), false);
  w->OnCommand(COrvaneDlg::ID_TB_SEND_NOW);
  EXPECT_EQ(asked.back().first, "No program is checked");
  EXPECT_EQ(s_creates, 0);
}

TEST_F(MainCommandsTest, OpenAsksFirstAndCloseAndSendWaitForTheSend) {
  int chosen = 0;
  w->openFileDialog = [&] {
    ++chosen;
    return QString();
  };
  answer = IDCANCEL;
  w->OnCommand(COrvaneDlg::ID_FILE_OPEN);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first, Text(u"1060"));
  EXPECT_EQ(chosen, 0);
  answer = IDOK;
  w->OnCommand(COrvaneDlg::ID_FILE_OPEN);
  EXPECT_EQ(chosen, 1);

  // A close while the send runs is refused; the send ends normally.
  Screen().SendType = SEND_NETWORK;
  ShowPicture();
  static COrvaneDlg* s_window;
  static bool s_closed;
  s_window = w.get();
  s_closed = true;
  static int s_sends;
  s_sends = 0;
  Kx().Send = [](const CommTarget*, ProgramSet*) {
    ++s_sends;
    QCloseEvent e;
    QApplication::sendEvent(s_window, &e);
    s_closed = e.isAccepted();
    s_window->OnCommand(COrvaneDlg::ID_TB_SEND_NOW);  // no second send inside the first
    return 0;
  };
  asked.clear();
  w->OnCommand(COrvaneDlg::ID_TB_SEND_NOW);
  EXPECT_FALSE(s_closed);
  EXPECT_EQ(s_sends, 1);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first, Text(u"1072"));
  EXPECT_TRUE(w->isEnabled());
  EXPECT_FALSE(w->sending());

  // So is a close while the send page's Send runs.
  s_closed = true;
  Kx().MultiSend = [](const CommTarget*, ProgramSet* const*, int* results, int count) {
    QCloseEvent e;
    QApplication::sendEvent(s_window, &e);
    s_closed = e.isAccepted();
    for (int i = 0; i < count; ++i) results[i] = 0;
    return 0;
  };
  w->OnCommand(COrvaneDlg::ID_TB_SEND);
  asked.clear();
  w->sendPage()->button(1101)->click();
  EXPECT_FALSE(s_closed);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first, Text(u"1072"));
  EXPECT_FALSE(w->sendPage()->busy());
}

// The toolbar's send to a controller on loopback: the messages of the send
// in order, the controller gets the program data file, the screen is no
// longer modified, and a second send reuses the file as it is.
TEST_F(MainCommandsTest, ToolbarSendReachesTheControllerEndToEnd) {
  sim::TcpSimulator sim;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(sim, &why)) << why;
  ToSimulator(sim);
  ShowPicture();
  Screen().IsModified = 1;
  bool overlayCancelUsable = false;
  QObject::connect(w->progress(), &QProgressBar::valueChanged, [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* overlay = qobject_cast<CLoadingDialog*>(top); overlay && overlay->isVisible())
        overlayCancelUsable = overlay->CancelButton()->isVisible() && overlay->CancelButton()->isEnabled();
  });
  QTest::mouseClick(w->toolBar()->widgetForAction(w->commandAction(COrvaneDlg::ID_TB_SEND_NOW)), Qt::LeftButton);

  const std::vector<QString> texts = ShownTexts();
  ASSERT_GE(texts.size(), 5u);
  EXPECT_EQ(texts[0], QString());  // cleared first
  EXPECT_EQ(texts[1], "Generating the program data");
  EXPECT_EQ(texts[2], "Sending");
  for (size_t i = 3; i + 1 < texts.size(); ++i) EXPECT_TRUE(texts[i].startsWith("Sending(")) << texts[i].toStdString();
  EXPECT_EQ(texts[texts.size() - 2], "Sending(100%)");
  EXPECT_EQ(texts.back(), "Sent successfully");
  EXPECT_EQ(w->statusPart(2)->text(), "Sent successfully");
  EXPECT_EQ(w->statusIcon(), StatusIconOk);
  EXPECT_TRUE(overlayCancelUsable);
  EXPECT_TRUE(w->isEnabled());
  EXPECT_EQ(Screen().IsModified, 0);

  QFile file(ProgramDataFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << ProgramDataFile().toStdString();
  const QByteArray bytes = file.readAll();
  file.close();
  const auto transfers = sim.controller().Transfers();
  ASSERT_EQ(transfers.size(), 1u);
  EXPECT_EQ(transfers[0].command, kSendProgram);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(transfers[0].payload.data()), qsizetype(transfers[0].payload.size())),
            bytes);
  QDir().mkpath(QCoreApplication::applicationDirPath() + "/../screenshots/send");
  SaveShot(w.get(), QStringLiteral("send/toolbar_send_done"));

  // Unmodified: the same file is sent again, not made anew.
  const QDateTime written = QFileInfo(ProgramDataFile()).lastModified();
  w->OnCommand(COrvaneDlg::ID_TB_SEND_NOW);
  EXPECT_EQ(w->statusPart(2)->text(), "Sent successfully");
  EXPECT_EQ(QFileInfo(ProgramDataFile()).lastModified(), written);
  QFile again(ProgramDataFile());
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), bytes);
  ASSERT_EQ(sim.controller().Transfers().size(), 2u);
  EXPECT_EQ(sim.controller().Transfers()[1].payload, transfers[0].payload);
}

// What could not be handed to the library is sent around, never shown as
// plain success: here the single-line area whose text file and frames are
// gone (its pane rendered them when the page showed it).
TEST_F(MainCommandsTest, APartialSendIsNeverShownAsPlainSuccess) {
  sim::TcpSimulator sim;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(sim, &why)) << why;
  ToSimulator(sim);
  w->editor()->tree()->AddArea(AREA_TYPE_CLOCK);
  const QString guid = TextOf(std::get<SingleLineRecord>(AreaOfType(AREA_TYPE_SINGLE_LINE).Payload).guid);
  QFile::remove(GuidFilePath(AppDir::UserData, guid, u".rtf"));
  QFile::remove(GuidFilePath(AppDir::Temp, guid, u".pak"));
  SetRect(AreaOfType(AREA_TYPE_SINGLE_LINE), 0, 64);
  SetRect(AreaOfType(AREA_TYPE_CLOCK), 64, 128);
  Screen().IsModified = 1;
  w->OnCommand(COrvaneDlg::ID_TB_SEND_NOW);
  EXPECT_TRUE(w->statusPart(2)->text().startsWith("Sent successfully 1 item(s) did not reach the controller. First: ("))
      << w->statusPart(2)->text().toStdString();
  EXPECT_EQ(w->statusIcon(), StatusIconError);
  EXPECT_TRUE(sim.controller().Payload(kSendProgram));
  QDir().mkpath(QCoreApplication::applicationDirPath() + "/../screenshots/send");
  SaveShot(w->statusBar()->grab().toImage(), QStringLiteral("send/toolbar_send_partial"));

  // A send without refusals afterwards is plain success again.
  ShowPicture();
  w->OnCommand(COrvaneDlg::ID_TB_SEND_NOW);
  EXPECT_EQ(w->statusPart(2)->text(), "Sent successfully");
  EXPECT_EQ(w->statusIcon(), StatusIconOk);
}

// A failed send is told in a message box too, with the screen and the
// address it went to, not only in the status bar.
TEST_F(MainCommandsTest, AFailedSendSaysWhereItWent) {
  Screen().SendType = SEND_NETWORK;
  Screen().NetworkType = 0;
  Screen().LedIp = 0x7F000009;
  ShowPicture();
  static COrvaneDlg* s_window;
  s_window = w.get();
  Kx().Send = [](const CommTarget*, ProgramSet*) {
    s_window->OnSendResult(-100);  // as the library reports a lost connection
    return 0;
  };
  asked.clear();
  w->OnCommand(COrvaneDlg::ID_TB_SEND_NOW);
  EXPECT_EQ(w->statusPart(2)->text(), "Send failed(Network connection failed)");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first, "Sending to the screen LED1 at 127.0.0.9:10000 failed (Network connection failed)");
  EXPECT_EQ(asked[0].second, MB_ICONHAND);
}

// No Flash runtime: a program with a Flash file beside a picture is refused
// before anything is built, naming the Flash file; the controller hears
// nothing.
TEST_F(MainCommandsTest, AProgramWithAFlashFileIsRefusedNamingIt) {
  sim::TcpSimulator sim;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(sim, &why)) << why;
  ToSimulator(sim);
  ShowPicture();
  AreaRecord& a = AreaOfType(AREA_TYPE_FILE);
  FileItem flash;
  flash.FileType = MEDIA_FLASH;
  SetText(flash.FilePath, u"/nonexistent/intro.swf");
  SetText(flash.Guid, u"00000000-0000-4000-8000-0000000000F1");
  std::get<std::list<FileItem>>(a.Payload).push_back(flash);
  Screen().IsModified = 1;
  w->OnCommand(COrvaneDlg::ID_TB_SEND_NOW);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first, Text(u"1080").arg(TextOf(a.OwnerProgram->ProgramName) + u'/' + TextOf(a.AreaName) +
                                              QStringLiteral("/intro.swf")));
  EXPECT_EQ(asked[0].second, MB_ICONHAND);
  // The message part says it too, beside the red error icon, not the
  // green tick of the part cleared at the start.
  EXPECT_EQ(w->statusPart(2)->text(), asked[0].first);
  const IconColours icon = StatusIconColours();
  EXPECT_GT(icon.red, 40);
  EXPECT_EQ(icon.green, 0);
  EXPECT_TRUE(w->isEnabled());
  EXPECT_EQ(Screen().IsModified, 1);
  EXPECT_TRUE(sim.controller().Transfers().empty());
  EXPECT_FALSE(QFile::exists(ProgramDataFile()));
  QDir().mkpath(QCoreApplication::applicationDirPath() + "/../screenshots/flash");
  CStyleMessageDialog box(asked[0].first, MB_ICONHAND);
  box.show();
  SaveShot(&box, QStringLiteral("flash/send_refused_message"));
  SaveShot(w->statusBar(), QStringLiteral("flash/send_refused_status_bar"));
}

// With the Flash runtime: a file area holding a Flash movie (made by the
// project's generator) is recorded by the toolbar's Send and reaches the
// controller; what the controller got is decoded: a page per recorded
// frame, each the area's size, holding the frame's pixels, and the movie's
// red square moving from page to page.
TEST_F(MainCommandsTest, AFlashFileAreaIsRecordedAndSent) {
  if (const QString missing = FlashRuntimeMissing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
  ScopedFlashHostFactory ruffle(RuffleFlashHostFactory());
  ASSERT_TRUE(MakeTestMovies(Home() + "movies"));
  sim::TcpSimulator sim;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(sim, &why)) << why;
  ToSimulator(sim);
  const AreaRecord& a = FlashFileArea(1);
  QTest::mouseClick(w->toolBar()->widgetForAction(w->commandAction(COrvaneDlg::ID_TB_SEND_NOW)), Qt::LeftButton);

  EXPECT_TRUE(asked.empty()) << (asked.empty() ? "" : asked[0].first.toStdString());
  EXPECT_EQ(w->statusPart(2)->text(), "Sent successfully");
  ASSERT_EQ(sim.controller().Transfers().size(), 1u);
  EXPECT_EQ(sim.controller().Transfers()[0].command, kSendProgram);
  // (1 + 1) s of 90-ms ticks is 22 ticks, less the first, which the show
  // probe takes.
  const std::vector<sim::Page> pages = SentFlashPages(sim, a, 21, 1);
  ASSERT_EQ(pages.size(), 21u);
  // The dark blue ground, the green bar at the bottom and the red square
  // crossing: its left edge moves to the right.
  const int w = a.AreaRect_Right - a.AreaRect_Left, h = a.AreaRect_Bottom - a.AreaRect_Top;
  auto squareLeft = [&](const sim::Page& page) {
    for (int x = 0; x < w; ++x)
      for (int y = 0; y < h * 3 / 4; ++y)
        if (page.picture.at(x, y) == 0xFF0000u) return x;
    return -1;
  };
  EXPECT_EQ(pages[0].picture.at(w - 1, 0), 0x000040u) << "the ground";
  EXPECT_EQ(pages[0].picture.at(w / 2, h - 1), 0x00A000u) << "the bar";
  int moves = 0;
  for (size_t k = 1; k < pages.size(); ++k) {
    EXPECT_GE(squareLeft(pages[k - 1]), 0) << "page " << k - 1;
    moves += squareLeft(pages[k]) > squareLeft(pages[k - 1]);
  }
  EXPECT_GE(moves, 10) << "the square moves across the pages";
}

// A Flash file's play time changed in the files pane and Send pressed at
// once: the controller gets a recording made for the new time, page for
// page. When that recording cannot be made (here its host fails at its
// fifth capture), the item keeps the frame file of its earlier recording,
// and that is never sent under the new time: the send stops, says so in
// the message and the status bar, and the controller gets nothing.
TEST_F(MainCommandsTest, AChangedPlayTimeIsSentOnlyWithARecordingForIt) {
  ManualTickClock clock;
  FlashWait().pump = [&clock] { clock.Advance(30); };
  const auto unhook = qScopeGuard([] { FlashWait() = {}; });
  std::optional<ScopedFlashHostFactory> flash(std::in_place, ScriptedFlashHostFactory(FlashScript{}));
  sim::TcpSimulator sim;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(sim, &why)) << why;
  ToSimulator(sim);
  const AreaRecord& a = FlashFileArea(1);
  auto send = [&] {
    asked.clear();
    sim.controller().Reset();
    QTest::mouseClick(w->toolBar()->widgetForAction(w->commandAction(COrvaneDlg::ID_TB_SEND_NOW)), Qt::LeftButton);
  };
  send();
  ASSERT_EQ(w->statusPart(2)->text(), "Sent successfully");
  // (1 + 1) s of 90-ms ticks is 22 ticks, less the first, which the show
  // probe takes.
  EXPECT_EQ(SentFlashPages(sim, a, 21, 1).size(), 21u);

  // The operator selects the area and picks 4 s (line 4) as its play time.
  QTreeWidget* tree = w->editor()->tree();
  tree->setCurrentItem(tree->topLevelItem(0)->child(0));
  tree->setCurrentItem(tree->topLevelItem(0)->child(0)->child(flashAreaRow_));
  auto* playTimes = w->editor()->kindPane(AREA_TYPE_FILE)->findChild<QComboBox*>(QStringLiteral("c1652"));
  ASSERT_TRUE(playTimes && !playTimes->isHidden());
  EXPECT_EQ(playTimes->currentIndex(), 1);
  playTimes->setCurrentIndex(3);
  emit playTimes->activated(3);
  EXPECT_EQ(Screen().IsModified, 1);

  FlashScript failing;
  failing.failCaptureAt = 5;
  flash.emplace(ScriptedFlashHostFactory(failing));
  send();
  EXPECT_TRUE(sim.controller().Transfers().empty()) << "the recording of 1 s was sent for 4 s";
  const QString refused = Text(u"1080").arg(TextOf(a.OwnerProgram->ProgramName) + u'/' + TextOf(a.AreaName) +
                                            QStringLiteral("/moving.swf"));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first, refused);
  EXPECT_EQ(w->statusPart(2)->text(), refused);
  EXPECT_GT(StatusIconColours().red, 40);
  EXPECT_EQ(Screen().IsModified, 1);

  // With a host that records, the next Send carries 4 s: 44 ticks, less the
  // probe's.
  flash.emplace(ScriptedFlashHostFactory(FlashScript{}));
  send();
  EXPECT_TRUE(asked.empty()) << (asked.empty() ? "" : asked[0].first.toStdString());
  EXPECT_EQ(w->statusPart(2)->text(), "Sent successfully");
  EXPECT_EQ(SentFlashPages(sim, a, 43, 3).size(), 43u);
}

TEST_F(MainCommandsTest, ToolbarSendWithoutAListenerReportsTheNetworkFailure) {
  // The port stays bound (so no simulator of a test running beside this one
  // can take the address) but nothing listens: the connection is refused.
  sim::RefusingPort refusing;
  std::string why;
  ASSERT_TRUE(sim::ReserveRefusingPort(refusing, &why)) << why;
  Screen().SendType = SEND_NETWORK;
  Screen().NetworkType = 0;
  ASSERT_TRUE(ParseIp(QString::fromStdString(refusing.address), &Screen().LedIp));
  Screen().LedNumber = 1;
  ShowPicture();
  Screen().IsModified = 1;
  w->OnCommand(COrvaneDlg::ID_TB_SEND_NOW);
  EXPECT_EQ(w->statusPart(2)->text(), "Send failed" + GetResultText(-100));
  EXPECT_EQ(w->statusIcon(), StatusIconError);
}

// Cancel on the overlay ends the transfer after the block in progress.
TEST_F(MainCommandsTest, CancelOnTheOverlayStopsTheSend) {
  sim::TcpSimulator sim;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(sim, &why)) << why;
  for (uint64_t i = 0; i < 400; ++i) sim.controller().AddFault({i, sim::FaultKind::Slow, 200});
  ToSimulator(sim);
  Screen().LedColor = 3;
  ShowPicture();
  Screen().IsModified = 1;
  bool clicked = false;
  QObject::connect(w->progress(), &QProgressBar::valueChanged, [&](int value) {
    if (value == 0 || clicked) return;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* overlay = qobject_cast<CLoadingDialog*>(top); overlay && overlay->isVisible()) {
        clicked = true;
        QTest::mouseClick(overlay->CancelButton(), Qt::LeftButton);
      }
  });
  w->OnCommand(COrvaneDlg::ID_TB_SEND_NOW);
  EXPECT_TRUE(clicked);
  EXPECT_EQ(w->statusPart(2)->text(), "Send failed" + GetResultText(-38));
  const auto packets = sim.controller().Packets();
  ASSERT_FALSE(packets.empty());
  EXPECT_LT(packets.front().totalLength, 512u * 40u) << "the picture is small enough for a short test";
  EXPECT_LT(packets.size(), (packets.front().totalLength + 511) / 512) << "stopped before the last block";
  for (size_t i = 0; i < packets.size(); ++i) EXPECT_EQ(packets[i].blockIndex, i);
  EXPECT_EQ(Screen().IsModified, 0) << "the data were generated";

  // The next send is not concerned.
  sim.controller().Reset();
  w->OnCommand(COrvaneDlg::ID_TB_SEND_NOW);
  EXPECT_EQ(w->statusPart(2)->text(), "Sent successfully");
}

TEST_F(MainCommandsTest, TogglePlayHidesTheWindowAndTellsTheFrameAndThePreview) {
  std::vector<std::string> log;
  QObject::connect(w.get(), &COrvaneDlg::framePlay, [&](int p) { log.push_back("frame " + std::to_string(p)); });
  QObject::connect(project.get(), &Project::previewCommand, [&](int cmd, int l) {
    if (cmd == PCMD_PLAY_LIST) log.push_back("preview " + std::to_string(l));
  });
  emit w->editor()->togglePlay(1);
  EXPECT_EQ(g_isPlaying, 1);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(project->previewPlaylist().size(), 1u);
  w->OnTogglePlay(0);
  EXPECT_EQ(g_isPlaying, 0);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(log, (std::vector<std::string>{"frame 0", "preview 0", "frame 1", "preview 1"}));
}

}  // namespace
}  // namespace orvane_test
