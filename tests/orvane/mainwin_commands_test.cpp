// The main window's commands that reach a controller and the messages that
// report on them: the message part of the status bar, the device commands
// and the screen dialogs of the Common commands menu, and the toolbar's send
// to the current screen, end to end against the controller simulator.
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStatusBar>
#include <QTest>

#include "app/orvane_dlg.h"
#include "app/status_messages.h"
#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "core/result_texts.h"
#include "core/settings_file.h"
#include "flash_movies.h"
#include "render/flash_host.h"
#include "editors/main_dialog.h"
#include "mainwin_support.h"
#include "model/current_screen.h"
#include "model/project.h"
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
  EXPECT_TRUE(w->isEnabled());
  EXPECT_EQ(Screen().IsModified, 1);
  EXPECT_TRUE(sim.controller().Transfers().empty());
  EXPECT_FALSE(QFile::exists(ProgramDataFile()));
  QDir().mkpath(QCoreApplication::applicationDirPath() + "/../screenshots/flash");
  CStyleMessageDialog box(asked[0].first, MB_ICONHAND);
  box.show();
  SaveShot(&box, QStringLiteral("flash/send_refused_message"));
}

// With the Flash runtime: a file area holding a Flash movie (made by the
// project's generator) is recorded by the toolbar's Send and reaches the
// controller; the frame file behind it shows the movie, not a blank.
TEST_F(MainCommandsTest, AFlashFileAreaIsRecordedAndSent) {
  if (const QString missing = FlashRuntimeMissing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
  ScopedFlashHostFactory ruffle(RuffleFlashHostFactory());
  ASSERT_TRUE(MakeTestMovies(Home() + "movies"));
  sim::TcpSimulator sim;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(sim, &why)) << why;
  ToSimulator(sim);
  AreaRecord& a = AreaOfType(AREA_TYPE_SINGLE_LINE);
  FileItem flash;
  flash.FileType = MEDIA_FLASH;
  flash.DelayTime = 1;
  SetText(flash.FilePath, Home() + "movies/moving.swf");
  SetText(flash.Guid, u"00000000-0000-4000-8000-0000000000F4");
  a.AreaType = AREA_TYPE_FILE;
  a.Payload = std::list<FileItem>{flash};
  Screen().IsModified = 1;
  QTest::mouseClick(w->toolBar()->widgetForAction(w->commandAction(COrvaneDlg::ID_TB_SEND_NOW)), Qt::LeftButton);

  EXPECT_TRUE(asked.empty()) << (asked.empty() ? "" : asked[0].first.toStdString());
  EXPECT_EQ(w->statusPart(2)->text(), "Sent successfully");
  ASSERT_EQ(sim.controller().Transfers().size(), 1u);
  EXPECT_EQ(sim.controller().Transfers()[0].command, kSendProgram);
  QFile pak(GuidFilePath(AppDir::Temp, u"00000000-0000-4000-8000-0000000000F4", u".pak"));
  ASSERT_TRUE(pak.open(QIODevice::ReadOnly));
  const QByteArray frames = pak.readAll().mid(24);
  // The dark blue ground, the green bar and the red square: not one colour.
  EXPECT_GE(QSet<char>(frames.begin(), frames.end()).size(), 3);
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
