// The main window's firmware page (33005) and font libraries (33032), end to
// end: what reaches a controller simulator on a loopback address or a
// pseudo-terminal, and what the status bar shows. Choosers, dialogs and
// message boxes are answered by the tests.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/orvane_dlg.h"
#include "mainwin_support.h"
#include "model/current_screen.h"
#include "model/project.h"
#include "send/firmware_file.h"
#include "send/kx_calls.h"
#include "send/update_dialog.h"
#include "send/update_font_dialog.h"
#include "serial_simulator.h"
#include "settings/screen_edits.h"
#include "support/scoped_env.h"
#include "tcp_simulator.h"
#include "widgets/style_message_box.h"

namespace orvane_test {
namespace {

using namespace orvane;

// The simulated controller is asked for what it received by command code: Payload(0xD500) gives
// the firmware image and Payload(0xD000), below, the font library.
constexpr uint16_t kUpdateCpu = 0xD500;
constexpr uint16_t kSendFont = 0xD000;

// The window under test, for the recorders that stand in for the library.
COrvaneDlg* g_window = nullptr;

// Drives a real main window with every chooser and message box replaced, so that a click runs to
// its end without waiting for a person. The window's own messages collect in asked, those of the
// firmware seam in boxes.
class MainFirmwareTest : public MainWindowHomeTest {
 protected:
  void SetUp() override {
    MainWindowHomeTest::SetUp();
    ResetFirmwareSeams();
    FirmwareSeams().messageBox = [this](const QString& text, unsigned) {
      boxes.push_back(text);
      return IDOK;
    };
    // Reads chosen at the moment of the call, so a test must set it before it clicks the button
    // that opens the chooser.
    FirmwareSeams().openFileName = [this](QWidget*, const QString&) { return chosen; };
    w = std::make_unique<COrvaneDlg>();
    w->messageBox = [this](const QString& text, unsigned) {
      asked.push_back(text);
      return IDOK;
    };
    w->OnInitDialog(false);
    w->show();
    // The functions put into Kx() capture nothing, so they can reach the window only through this
    // global.
    g_window = w.get();
  }
  // The window goes while its replacements are still in place. Only then are the library calls and
  // the seams reset, because the seams hold lambdas that capture this fixture.
  void TearDown() override {
    g_window = nullptr;
    w.reset();
    ResetKx();
    ResetFirmwareSeams();
    MainWindowHomeTest::TearDown();
  }

  // A reference to the live first record of the global list, which must not be empty. What a test
  // writes here is what the next command works with.
  ScreenRecord& Screen() { return g_screenList().front(); }
  // The font dialog of 33032 as the command runs it: action acts on it.
  int RunFontCommand(const std::function<void(CUpdateFontDialog&)>& action) {
    int runs = 0;
    // Replaces the modal loop: action runs inside OnCommand, and the dialog counts as rejected
    // whatever action did. A result of 0 therefore means that the command opened no dialog at all.
    w->runDialog = [&](QDialog& d) {
      ++runs;
      auto* fonts = qobject_cast<CUpdateFontDialog*>(&d);
      EXPECT_TRUE(fonts);
      if (fonts) action(*fonts);
      return int(QDialog::Rejected);
    };
    w->OnCommand(COrvaneDlg::ID_FONT_LIBRARY);
    return runs;
  }

  std::unique_ptr<COrvaneDlg> w;
  std::vector<QString> boxes, asked;
  QString chosen;
};

TEST_F(MainFirmwareTest, TheFirmwarePageUpgradesTheCurrentScreenAndTheStatusBarSaysHow) {
  sim::TcpSimulator sim;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(sim, &why)) << why;
  ToSimulator(sim);
  w->OnCommand(COrvaneDlg::ID_FIRMWARE);
  ASSERT_EQ(g_currentPage, PAGE_UPDATE);
  CUpdateDialog* page = w->updatePage();
  ASSERT_EQ(w->pageWidget(PAGE_UPDATE), page);
  // "M27" and five spaces make 8 bytes, and 4000 more make 4008. The size checked below thus shows
  // that the file goes out whole, its first 8 bytes included.
  WriteFile("fw.cpu", std::string("M27     ") + std::string(4000, 'x'));
  chosen = Home() + "fw.cpu";
  page->button(1406)->click();
  // The send is over when click() returns, which is why the payload and the status bar can be read
  // straight away.
  page->button(1412)->click();
  const auto payload = sim.controller().Payload(kUpdateCpu);
  ASSERT_TRUE(payload);
  EXPECT_EQ(payload->size(), 4008u);
  EXPECT_EQ(w->statusPart(2)->text(), "Sent successfully");
  EXPECT_TRUE(page->button(1412)->isEnabled());
  SaveShot(w.get(), QStringLiteral("firmware/main_window_page"));
  page->backButton()->click();
  EXPECT_EQ(g_currentPage, PAGE_EDITOR);
}

// While an upgrade runs, neither the page's back button nor closing the main
// window leaves it.
TEST_F(MainFirmwareTest, BackAndCloseAreRefusedWhileAnUpgradeRuns) {
  Screen().SendType = SEND_SERIAL;
  w->OnCommand(COrvaneDlg::ID_FIRMWARE);
  WriteFile("fw.cpu", "M27");
  chosen = Home() + "fw.cpu";
  w->updatePage()->button(1406)->click();
  // Static, so that the lambda below can count without a capture. It is set to 0 separately
  // because a static keeps its value if the test is repeated in the same process.
  static int calls;
  calls = 0;
  // Called from within the click on 1412, so the checks in it see the page in the middle of an
  // upgrade.
  Kx().MultiUpdateCPU = [](const CommTarget* targets, const kxchar*, int* results, int count, int group) {
    ++calls;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(group, 0);
    EXPECT_EQ(targets[0].linkType, LINK_SERIAL);
    COrvaneDlg& window = *g_window;
    EXPECT_TRUE(window.updatePage()->busy());
    EXPECT_FALSE(window.updatePage()->button(1412)->isEnabled());
    window.updatePage()->backButton()->click();
    EXPECT_EQ(g_currentPage, PAGE_UPDATE);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(g_currentPage, PAGE_UPDATE);
    results[0] = 0;
    return 0;
  };
  w->updatePage()->button(1412)->click();
  EXPECT_EQ(calls, 1);
  // Exactly one message came from the two attempts to leave, the back button and the close.
  EXPECT_EQ(asked, std::vector<QString>{LangText(u"IDD_ORVANE_DIALOG", u"1072")});
  EXPECT_FALSE(w->updatePage()->busy());
  w->updatePage()->backButton()->click();
  EXPECT_EQ(g_currentPage, PAGE_EDITOR);
}

TEST_F(MainFirmwareTest, AFontLibraryGoesOverTheSerialLineFromTheProgramFolder) {
  sim::SerialSimulator line;
  std::string why;
  ASSERT_TRUE(line.Start(&why)) << why;
  // Maps port number 3 to the simulator's pseudo-terminal. The number must be the same as Commport
  // below, or the send would not reach the simulator.
  test_support::ScopedEnv map("ORVANE_SERIAL_MAP", "3=" + line.devicePath());
  Screen().SendType = SEND_SERIAL, Screen().Commport = 3, Screen().Bps = 115200;
  Screen().LedNumber = 2;
  std::string library;
  // Each byte is the low eight bits of i * 31 + 7: 7, 38, 69 and so on. As 31 is odd, all 256
  // values occur in every 256 bytes, with the first zero at i = 231. A transfer that stopped at a
  // zero or changed a control byte would fail the comparison.
  for (int i = 0; i < 3000; ++i) library += char(i * 31 + 7);
  WriteFile("Fonts/CN24.font", library);
  // A second library with other contents, so that sending the wrong file would show.
  WriteFile("Fonts/EN16.font", "other");
  // Whatever folder the program runs in.
  test_support::TempFolder elsewhere("elsewhere");
  const QString was = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(elsewhere.path().string()));
  const int runs = RunFontCommand([&](CUpdateFontDialog& d) {
    EXPECT_EQ(d.windowTitle(), LangText(u"IDD_SEND_DIALOG", u"1012"));
    EXPECT_EQ(d.target().linkType, LINK_SERIAL);
    EXPECT_EQ(d.target().serialPort, 3);
    EXPECT_EQ(d.target().baudRate, 115200);
    EXPECT_EQ(d.target().cardAddress, 2);
    d.show();
    SaveShot(&d, QStringLiteral("firmware/fonts"));
    d.button(1647)->click();
  });
  // Put back before the assertions that can leave the test early, and before the temporary folder
  // goes out of scope.
  QDir::setCurrent(was);
  EXPECT_EQ(runs, 1);
  const auto payload = line.controller().Payload(kSendFont);
  ASSERT_TRUE(payload);
  EXPECT_EQ(std::string(payload->begin(), payload->end()), library);
  EXPECT_EQ(w->statusPart(2)->text(), "Sent successfully");
}

// The six buttons name their libraries; each sends its own, the buttons off
// (and the dialog not to be closed) while it goes.
TEST_F(MainFirmwareTest, EachButtonSendsItsLibrary) {
  static QStringList sent;
  static CUpdateFontDialog* shown;
  sent.clear();
  Screen().SendType = SEND_SERIAL;
  Kx().MultiSendFont = [](const CommTarget* target, const kxchar* path, int* results, int count, int group) {
    EXPECT_EQ(count, 1);
    EXPECT_EQ(group, 0);
    EXPECT_EQ(target->resultMessage, unsigned(WM_SEND_RESULT));
    EXPECT_EQ(target->notifyWindow, g_window->notifyTarget());
    sent.push_back(QString::fromStdU16String(path));
    EXPECT_TRUE(shown->busy());
    // Button 1642 is checked during each of the six sends, so it must be off even when another
    // button started the send.
    EXPECT_FALSE(shown->button(1642)->isEnabled());
    // QDialog calls reject() for the Escape key too, so this also covers leaving by keyboard.
    shown->reject();
    EXPECT_TRUE(shown->isVisible());
    results[0] = 0;
    return 0;
  };
  const struct {
    int button;
    const char* file;
    const char16_t* key;
  } cases[] = {{1642, "EN16", u"1000"}, {1643, "CN16", u"1001"}, {1644, "EN32", u"1002"},
               {1645, "CN32", u"1003"}, {1646, "EN24", u"1004"}, {1647, "CN24", u"1005"}};
  // All six files must exist before the first click, since a missing one gives a message and no
  // send.
  for (const auto& c : cases) WriteFile(std::string("Fonts/") + c.file + ".font", c.file);
  RunFontCommand([&](CUpdateFontDialog& d) {
    shown = &d;
    d.show();
    for (const auto& c : cases) {
      EXPECT_EQ(d.button(c.button)->text(), LangText(u"IDD_UPDATEFONT_DIALOG", c.key));
      d.button(c.button)->click();
      // click() does nothing on a disabled button, so the buttons must be on again before the next
      // turn of the loop.
      EXPECT_TRUE(d.button(c.button)->isEnabled());
    }
  });
  QStringList expected;
  for (const auto& c : cases) expected.push_back(Home() + "Fonts/" + c.file + ".font");
  // Comparing whole lists checks the full paths, the order and that each click sent once.
  EXPECT_EQ(sent, expected);
}

// The libraries come with the controller: a missing one is named with the
// folder it belongs in, and nothing is sent. Close leaves the dialog.
TEST_F(MainFirmwareTest, AMissingFontLibraryIsNamedWithItsFolderAndNothingIsSent) {
  static int sends;
  sends = 0;
  Screen().SendType = SEND_SERIAL;
  // The comma expression counts the call and returns 0. No file was written under Fonts, so it
  // should never run.
  Kx().MultiSendFont = [](const CommTarget*, const kxchar*, int*, int, int) { return ++sends, 0; };
  RunFontCommand([&](CUpdateFontDialog& d) {
    d.show();
    d.button(1647)->click();
    // A failed ASSERT here returns from the lambda only; the checks after RunFontCommand still
    // run.
    ASSERT_TRUE(d.findChild<QPushButton*>("c2"));
    EXPECT_EQ(d.findChild<QPushButton*>("c2")->text(), "Close");
    d.findChild<QPushButton*>("c2")->click();
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(sends, 0);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], QStringLiteral("The font library CN24.font is missing. It comes with the controller and is not "
                                     "shipped with this program: copy it into the folder %1, then send it again.")
                          .arg(QDir::toNativeSeparators(Home() + "Fonts")));
}

TEST_F(MainFirmwareTest, TheFontDialogFollowsTheScreensLink) {
  Screen().SendType = SEND_NETWORK, Screen().NetworkType = 1;
  RunFontCommand([](CUpdateFontDialog& d) {
    EXPECT_EQ(d.target().linkType, LINK_UDP);
    EXPECT_EQ(d.target().ipAddress[0], 0) << "a broadcast names no address";
  });
  // The highest byte comes first in the address: 0x7F, 0, 0 and 5 read as 127.0.0.5. SendType is
  // still SEND_NETWORK from above, so NetworkType alone turns the link from UDP to TCP.
  Screen().NetworkType = 0, Screen().LedIp = 0x7F000005;
  RunFontCommand([](CUpdateFontDialog& d) {
    EXPECT_EQ(d.target().linkType, LINK_TCP);
    EXPECT_EQ(QString::fromUtf16(d.target().ipAddress), "127.0.0.5");
  });
  Screen().SendType = SEND_USB_DISK;
  // With a USB disk as the screen's link the command opens no dialog, hence 0 runs.
  EXPECT_EQ(RunFontCommand([](CUpdateFontDialog&) {}), 0);
  EXPECT_EQ(w->commandAction(COrvaneDlg::ID_FONT_LIBRARY)->text(),
            LangText(u"IDD_SEND_DIALOG", u"1012") + QStringLiteral("(&F)"));
}

}  // namespace
}  // namespace orvane_test
