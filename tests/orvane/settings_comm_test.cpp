// The controller communication parameters dialog, the link test, and the
// search for controllers: against recorders, a TCP simulator on loopback,
// and UDP simulators inside network namespaces that the test makes.
#include <QListWidget>
#include <QTreeWidget>
#include <chrono>
#include <future>

#include "core/gui_routines.h"
#include "model/current_screen.h"
#include "netns.h"
#include "settings/comm_page.h"
#include "settings/comm_params_dialog.h"
#include "settings/screen_edits.h"
#include "settings_decoder.h"
#include "settings_support.h"
#include "tcp_simulator.h"
#include "udp_simulator.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Copies a fixed-size text field up to its first zero. When the field is full and has no zero,
// std::find returns the end and the whole array is taken, so nothing past it is read.
template <size_t N>
std::u16string Text(const kxchar (&f)[N]) {
  return std::u16string(reinterpret_cast<const char16_t*>(f), std::find(f, f + N, kxchar(0)) - f);
}

// Puts a recorder in place of the call that sends parameters, so a test can look at each record
// the dialog builds and choose the outcome the dialog sees.
class CommParamsTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    SettingsSeams().setCommunication = [this](const CommTarget& t, const LedSettingInfo& r) {
      // The record is copied here, during the call. That is why the password can still be checked
      // in sent after the dialog has cleared its own record.
      sent.push_back(r);
      targets.push_back(t);
      return result;
    };
  }
  template <typename T = QWidget>
  T* In(CLedCommunicationParamSetDialog& d, int id) {
    // Controls are found by object name, so 1330 becomes "c1330". A wrong id or widget type gives
    // null, which the callers dereference without a check.
    return d.findChild<T*>(QStringLiteral("c%1").arg(id));
  }
  std::vector<LedSettingInfo> sent;
  std::vector<CommTarget> targets;
  // What the recorder returns to the dialog: 0 leads to status 10, and -102 to status 11 carrying
  // that value.
  int result = 0;
};

TEST_F(CommParamsTest, SetSendsTheSectionsOfItsMode) {
  CLedCommunicationParamSetDialog d;
  std::vector<std::pair<int, int>> status;
  QObject::connect(&d, &CLedCommunicationParamSetDialog::statusEvent,
                   [&](int code, int l) { status.emplace_back(code, l); });

  // Addresses are numbers with the first part in the highest byte: 0x0A090002 is 10.9.0.2. The 4
  // and 2 are not sent as they stand; they arrive below as card address 5 and baud rate 115200.
  d.SetCurrentParams(0x0A090002, int32_t(0xFFFFFF00), 0x0A0900FE, QStringLiteral("00-11-22-33-44-55"), 4, 2,
                     CLedCommunicationParamSetDialog::MODE_SERIAL);
  In<QAbstractButton>(d, 1330)->click();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].sectionMask, 0x08);
  EXPECT_EQ(sent[0].cardAddress, 5);
  EXPECT_EQ(sent[0].baudRate, 115200);
  // Status 9 comes before the outcome and 10 after a send that returned 0, so the order of the
  // pairs matters too.
  EXPECT_EQ(status, (std::vector<std::pair<int, int>>{{9, 0}, {10, 0}}));

  d.SetCurrentParams(0x0A090002, int32_t(0xFFFFFF00), 0x0A0900FE, QStringLiteral("00-11-22-33-44-55"), 0, 0,
                     CLedCommunicationParamSetDialog::MODE_WIFI);
  In<QLineEdit>(d, 1325)->setText(QStringLiteral("10.9.0.7"));
  In<QAbstractButton>(d, 1330)->click();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].sectionMask, 0x01) << "both boxes unchecked: the addresses only";
  EXPECT_EQ(Text(sent[1].newIpAddress), u"10.9.0.7");
  EXPECT_EQ(d.newIp(), 0x0A090007);

  // The access point checked with an empty SSID: the box, nothing sent.
  In<QAbstractButton>(d, 1096)->click();
  In<QLineEdit>(d, 1673)->setText(QStringLiteral("shop"));
  In<QLineEdit>(d, 1080)->setText(QStringLiteral("secret-1"));
  In<QAbstractButton>(d, 1097)->click();
  In<QAbstractButton>(d, 1330)->click();
  // Still the two sends from before: the refused click must not reach the recorder.
  EXPECT_EQ(sent.size(), 2u);
  ASSERT_EQ(boxes.size(), 1u);

  In<QLineEdit>(d, 1081)->setText(QStringLiteral("ap"));
  In<QLineEdit>(d, 1082)->setText(QStringLiteral("secret-2"));
  // The send now fails, which shows that the passwords are wiped from the dialog after a failure
  // as well. The earlier status pairs are cleared so that only this click's remain.
  result = -102;
  status.clear();
  In<QAbstractButton>(d, 1330)->click();
  ASSERT_EQ(sent.size(), 3u);
  // The addresses are sent in every network send here; each of the two checked boxes adds one more
  // bit, 0x61 in all.
  EXPECT_EQ(sent[2].sectionMask, 0x01 | 0x20 | 0x40);
  EXPECT_EQ(Text(sent[2].wifiSsid), u"shop");
  EXPECT_EQ(Text(sent[2].wifiPassword), u"secret-1") << "the library got the password";
  EXPECT_EQ(Text(d.record().wifiPassword), u"") << "and the dialog keeps none after the call";
  EXPECT_EQ(Text(d.record().apPassword), u"");
  EXPECT_EQ(status, (std::vector<std::pair<int, int>>{{9, 0}, {11, -102}}));
  // 17 characters is exactly a MAC as typed here: six pairs and five dashes.
  EXPECT_EQ(In<QLineEdit>(d, 1328)->maxLength(), 17);
  EXPECT_EQ(In<QLineEdit>(d, 1673)->maxLength(), 31);
  EXPECT_EQ(In<QLineEdit>(d, 1081)->maxLength(), 15);
}

// The network command reaches a simulator on loopback, which decodes it; a
// five-part MAC is refused by the library before anything is sent.
TEST_F(CommParamsTest, NetworkCommandToASimulator) {
  // SetUp's recorder has to go, or the command would never reach the library. The message box is
  // replaced after the reset, since a reset that came later would undo it.
  ResetSettingsSeams();
  SettingsSeams().messageBox = [this](const QString& t, unsigned) { return boxes.push_back(t.toStdString()), 1; };
  sim::TcpSimulator sim;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(sim, &why)) << why;
  ScreenRecord screen = DefaultScreenRecord();
  screen.SendType = SEND_NETWORK;
  ASSERT_TRUE(ParseIp(QString::fromStdString(sim.address()), &screen.LedIp));

  CLedCommunicationParamSetDialog d;
  FillCommTarget(screen, d.target());
  std::vector<std::pair<int, int>> status;
  QObject::connect(&d, &CLedCommunicationParamSetDialog::statusEvent,
                   [&](int code, int l) { status.emplace_back(code, l); });
  d.SetCurrentParams(screen.LedIp, int32_t(0xFFFFFF00), 0x7F0000FE, QStringLiteral("0A-1B-2C-3D-4E-5F"), 0, 0,
                     CLedCommunicationParamSetDialog::MODE_NETWORK);
  In<QLineEdit>(d, 1328)->setText(QStringLiteral("0A-1B-2C-3D-4E"));
  In<QAbstractButton>(d, 1330)->click();
  // The library's refusal, -8, comes back through the same status 11 as a failed send.
  EXPECT_EQ(status, (std::vector<std::pair<int, int>>{{9, 0}, {11, -8}}));
  EXPECT_EQ(sim.controller().PacketCount(), 0u);

  In<QLineEdit>(d, 1325)->setText(QStringLiteral("10.0.0.5"));
  In<QLineEdit>(d, 1328)->setText(QStringLiteral("0A-1B-2C-3D-4E-60"));
  In<QAbstractButton>(d, 1330)->click();
  const auto payload = sim.controller().Payload(0xCA00);
  ASSERT_TRUE(payload);
  sim::Sections sections;
  ASSERT_TRUE(sim::DecodeNetwork(*payload, &sections, &why)) << why;
  EXPECT_EQ(sections.mask, 0x01u);
  const auto& b = sections.at(0x01);
  ASSERT_EQ(b.size(), 36u);
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 18, b.end()),
            (std::vector<uint8_t>{10, 0, 0, 5, 127, 0, 0, 254, 255, 255, 255, 0, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x60}));
  EXPECT_EQ(d.newIpText(), QStringLiteral("10.0.0.5"));
  EXPECT_EQ(d.result(), QDialog::Accepted);
}

// The search inside network namespaces of the test's own: the PC's with one
// adapter, two controllers behind it.
TEST_F(SettingsTest, SearchListsControllersAndAddsTheCheckedOnes) {
  // Declared before the simulators, so the namespaces are destroyed after them.
  sim::NetNamespace pc, controllers;
  if (!pc.ok() || !controllers.ok()) {
    const std::string why = !pc.ok() ? pc.error() : controllers.error();
    // On a CI machine a missing namespace is a failure, so the test cannot drop out there
    // unnoticed; elsewhere it is skipped.
    if (std::getenv("CI")) FAIL() << why;
    GTEST_SKIP() << "no network namespace to broadcast in: " << why;
  }
  std::string out;
  ASSERT_TRUE(pc.WireTo(controllers, "a0", "10.9.0.1", "b0", {"10.9.0.2", "10.9.0.3"}, &out)) << out;

  sim::ControllerSettings a;
  a.name = "KX-M3";
  a.width = 128, a.height = 32, a.colorType = 1, a.cardAddress = 1, a.moduleWidth = 32, a.moduleHeight = 16;
  a.routeValue = 8;
  const uint8_t ipA[4] = {10, 9, 0, 2}, ipB[4] = {10, 9, 0, 3};
  std::copy_n(ipA, 4, a.ip);
  a.mac[5] = 1;
  // Copied once a is filled in, so the two controllers differ only in name, colour type and the
  // last byte of IP and MAC.
  sim::ControllerSettings b = a;
  b.name = "wKX-M5";
  b.colorType = 2;
  std::copy_n(ipB, 4, b.ip);
  b.mac[5] = 2;
  sim::UdpSimulator first, second;
  sim::AnswerQueries(first.controller(), a);
  sim::AnswerQueries(second.controller(), b);
  // The sockets must be opened inside the controllers' namespace. An ASSERT in this lambda leaves
  // only the lambda; if a simulator fails to start, the row count further down stops the test.
  controllers.Run([&] {
    std::string why;
    ASSERT_TRUE(first.Start(sim::UdpOptions{"0.0.0.0", sim::kBroadcastPort, {}, "10.9.0.2"}, &why)) << why;
    ASSERT_TRUE(second.Start(sim::UdpOptions{"0.0.0.0", sim::kBroadcastPort, {}, "10.9.0.3"}, &why)) << why;
  });

  // The search runs on the PC's namespace while this thread keeps the page's
  // timer and events going; the search itself ends within its time-out.
  SettingsSeams().search = [&](LedSettingList* list) {
    // The lambda returns only once the future is ready, so list and the captured references
    // outlive the worker thread.
    auto done = std::async(std::launch::async, [&] { pc.Run([&] { KX_SearchLedToList(list); }); });
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) QApplication::processEvents();
    return 0;
  };
  Screen(1);
  Window();
  window->show();
  Control<QAbstractButton>(1170)->click();
  auto* rows = Control<QTreeWidget>(1067);
  ASSERT_EQ(rows->topLevelItemCount(), 2);
  std::vector<std::string> models;
  for (int i = 0; i < 2; ++i) models.push_back(rows->topLevelItem(i)->text(1).toStdString());
  // The answers may arrive in either order, so the names are sorted before comparing. The column
  // shows the part before the dash: "KX-M3" is listed as "KX".
  std::sort(models.begin(), models.end());
  EXPECT_EQ(models, (std::vector<std::string>{"KX", "wKX"}));
  SaveShot(window.get(), QStringLiteral("screen_params_search"));

  for (int i = 0; i < 2; ++i) rows->topLevelItem(i)->setCheckState(0, Qt::Checked);
  Control<QAbstractButton>(1172)->click();
  Control<QAbstractButton>(1172)->click();
  // One screen at the start plus two controllers added twice: 1 + 2 + 2 = 5.
  EXPECT_EQ(project->screens().size(), 5u) << "Add twice adds the checked controllers twice";
  EXPECT_EQ(project->screenCount(), 5);

  // A model starting with "w" opens the dialog in its Wi-Fi layout.
  for (int i = 0; i < 2; ++i)
    if (rows->topLevelItem(i)->text(1).startsWith(u'w')) rows->setCurrentItem(rows->topLevelItem(i));
  bool wifi = false;
  // Set up before the click on 1171, because the dialog is inspected and closed while that click
  // is being handled. If no dialog opens, wifi stays false and the test fails.
  OnWindow<CLedCommunicationParamSetDialog>([&](CLedCommunicationParamSetDialog* d) {
    wifi = d->findChild<QWidget*>(QStringLiteral("c1672"))->isVisible();
    d->reject();
  });
  Control<QAbstractButton>(1171)->click();
  EXPECT_TRUE(wifi);

  // The saved project holds the added screens.
  const QString path = QString::fromStdString((root_ / "project" / "found.kxprj").string());
  ASSERT_TRUE(CreateFolderPath(QString::fromStdString((root_ / "project").string())));
  ASSERT_TRUE(project->Save(path));
  Project loaded;
  ASSERT_TRUE(loaded.Load(path));
  ASSERT_EQ(loaded.screens().size(), 5u);
  // The last added screen is the fifth, and its name carries that number through saving and
  // loading.
  EXPECT_EQ(TextOf(loaded.screens().back().LedName), QStringLiteral("LED5"));
  first.Stop();
  second.Stop();
}

}  // namespace
}  // namespace orvane_test
