// The send page's controller commands against the real library and
// controller simulators on loopback addresses: what reaches the controllers
// (read by the simulator's settings decoder) and what the rows show. The
// brightness and timed-power dialogs are answered by the test.
#include <QDateTime>
#include <QDir>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "core/lang.h"
#include "core/result_texts.h"
#include "model/project.h"
#include "model/text_field.h"
#include "project_fixture.h"
#include "send/kx_calls.h"
#include "send/send_commands.h"
#include "send/send_dialog.h"
#include "send_page_support.h"
#include "settings/brightness_dialogs.h"
#include "settings/power_dialogs.h"
#include "settings_decoder.h"
#include "tcp_simulator.h"
#include "widgets_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

// The key under which the simulated controller hands back the last settings payload it received.
constexpr uint16_t kSettings = 0xC100;

// Expected row texts are looked up in the language table, so the tests hold whatever the wording
// is.
QString SendText(const char16_t* key) { return LangText(u"IDD_SEND_DIALOG", key); }

// The library's calls, counted on their way through.
int g_calls = 0;
// Globals, because CountedSetAll is a free function with no fixture to write to. SetUp zeroes
// both.
int g_lastCount = 0;
// Stands in for the library entry and passes every argument on, so the packets really travel to
// the simulators while the call is counted.
int CountedSetAll(const CommTarget* targets, const AllSettingsRecord* record, int* results, int count, int group) {
  ++g_calls;
  g_lastCount = count;
  EXPECT_EQ(group, 1);
  return KX_SetLedAllSettingInfo(targets, record, results, count, group);
}

class SendCommandsTest : public WidgetsTest {
 protected:
  // Seams are reset first and then given answers that need no user: message boxes are recorded,
  // and both dialogs act as if closed. A test that wants a dialog's answer replaces the seam
  // before it clicks.
  void SetUp() override {
    WidgetsTest::SetUp();
    Project::SetCurrent(&project_);
    ResetSendSeams();
    ResetCommandSeams();
    SendSeams().messageBox = [this](const QString& text, unsigned) {
      boxes_.push_back(text);
      return 1;
    };
    CommandSeams().brightness = [](QWidget*, BrightnessSchedule&) { return BrightnessChoice{}; };
    CommandSeams().timedPower = [](QWidget*, PowerSchedule&, bool&) { return false; };
    g_calls = g_lastCount = 0;
    Kx().SetLedAllSettingInfo = CountedSetAll;
  }
  // The page goes first, while the project and the row texts it was opened with still exist. Left
  // to the destructor, texts_ would die before page_, as members are destroyed in reverse order.
  // The current project is cleared before project_ itself goes.
  void TearDown() override {
    page_.reset();
    ResetSendSeams();
    ResetCommandSeams();
    ResetKx();
    Project::SetCurrent(nullptr);
    WidgetsTest::TearDown();
  }

  // The number also gives the name and the GUID, so each screen of a test needs its own.
  // InsertScreen takes the stored record, not the local one, and the returned reference lets a
  // test alter it before opening the page.
  ScreenRecord& AddScreen(int no, const std::string& address = "127.0.0.1") {
    ScreenRecord r = DefaultScreenRecord();
    r.LedNo = no;
    SetText(r.LedName, QStringLiteral("LED%1").arg(no));
    SetText(r.guid, TestGuid(no));
    r.SendType = 0, r.NetworkType = 0, r.LedNumber = 1;
    r.LedIp = IpValue(address);
    project_.screens().push_back(r);
    project_.InsertScreen(project_.screens().back());
    return project_.screens().back();
  }
  // Every status text the rows take, in order, per row, from this call on.
  CSendDialog& Page() { return OpenSendPage(page_, texts_); }
  // Needs Page() to have been called, as page_ is null until then.
  QString Status(int row) const { return SendRowStatus(*page_, row); }
  // The settings the controller received, cut into sections.
  static sim::Sections Received(sim::TcpSimulator& s) {
    sim::Sections out;
    const auto payload = s.controller().Payload(kSettings);
    EXPECT_TRUE(payload);
    std::string why;
    if (payload) {
      EXPECT_TRUE(sim::DecodeSettings(*payload, &out, &why)) << why;
    }
    return out;
  }
  // One checked screen at a fresh simulator.
  sim::TcpSimulator& OneScreen() {
    // The simulator starts first because the screen takes its address from it. Tests call this
    // before Page(), so the row is there when the page opens.
    std::string why;
    EXPECT_TRUE(sim::StartOnFreeLoopback(sim_, &why)) << why;
    AddScreen(1, sim_.address());
    return sim_;
  }

  Project project_;
  std::unique_ptr<CSendDialog> page_;
  sim::TcpSimulator sim_;
  std::vector<QString> boxes_;
  std::map<int, QStringList> texts_;
};

// The two balloons are cut to their shape by a window mask (no compositing
// manager needed) and their pointer's tip touches the button that opened
// them.
TEST_F(SendCommandsTest, TheBalloonsPointAtTheirButtonsAndAreCutToTheirShape) {
  CSendDialog& page = Page();
  page.resize(800, 582);
  // Lets the resize take effect before button positions are read.
  QApplication::processEvents();
  QWidget* opened = nullptr;
  // The real dialog is shown without its own event loop, so the click returns. It lives only
  // inside this lambda, and everything about its geometry has to be checked here.
  CommandSeams().brightness = [&](QWidget* parent, BrightnessSchedule& schedule) {
    CSetBrightnessSendDlg dialog(&schedule, parent);
    opened = parent;
    dialog.show();
    const QPoint tip = parent->mapToGlobal(QPoint(0, parent->height() / 2));
    // QRect::right() is left + width - 1, so the dialog's last pixel column lies on the button's
    // left edge. In a dialog 300 wide the tip is at x = 299, and the mask is tested one pixel
    // further in, at 298.
    EXPECT_EQ(dialog.geometry().right(), tip.x());
    const QRegion shape = dialog.mask();
    EXPECT_FALSE(shape.isEmpty());
    EXPECT_FALSE(shape.contains(QPoint(0, 0))) << "the rounded corner is cut away";
    EXPECT_TRUE(shape.contains(QPoint(dialog.width() / 2, dialog.height() / 2)));
    EXPECT_TRUE(shape.contains(dialog.mapFromGlobal(tip) - QPoint(1, 0))) << "the pointer reaches the button";
    SaveShot(&dialog, QStringLiteral("send/brightness_balloon"));
    return BrightnessChoice{};
  };
  CommandSeams().timedPower = [&](QWidget* parent, PowerSchedule& schedule, bool&) {
    CTimeOnOffLedSetDialog dialog(&schedule, parent);
    opened = parent;
    dialog.show();
    const QPoint tip = parent->mapToGlobal(QPoint(0, parent->height() / 2));
    EXPECT_EQ(dialog.geometry().right(), tip.x());
    EXPECT_TRUE(dialog.mask().contains(dialog.mapFromGlobal(tip) - QPoint(1, 0)));
    EXPECT_FALSE(dialog.mask().contains(QPoint(dialog.width() - 1, 0)));
    return false;
  };
  // The project has no screens here, and the click opens the balloon all the same. A seam that was
  // not called would leave opened null, or at the second click still on button 1006.
  page.button(1006)->click();
  EXPECT_EQ(opened, page.button(1006));
  page.button(1010)->click();
  EXPECT_EQ(opened, page.button(1010));
}

TEST_F(SendCommandsTest, AdjustTimeSendsThePcsClockToEveryCheckedRowInOneCall) {
  sim::TcpSimulator a, b;
  std::string why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(a, &why)) << why;
  ASSERT_TRUE(sim::StartOnFreeLoopback(b, &why)) << why;
  AddScreen(1, a.address());
  AddScreen(2, b.address());
  CSendDialog& page = Page();
  // Sending is over when click() returns, so these two readings enclose the time sent. The time
  // travels in whole seconds: 10:00:05.7 arrives as 10:00:05, earlier than before, hence the two
  // seconds of slack.
  const QDateTime before = QDateTime::currentDateTime();
  page.button(1007)->click();
  const QDateTime after = QDateTime::currentDateTime();

  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(g_lastCount, 2);
  for (sim::TcpSimulator* s : {&a, &b}) {
    const sim::Sections got = Received(*s);
    // The mask names the sections present, so equality shows that the clock was sent and nothing
    // else was.
    EXPECT_EQ(got.mask, 0x10u);
    ASSERT_EQ(got.bytes.count(0x10), 1u);
    const sim::Time t = sim::ReadTime(got.at(0x10).data());
    const QDateTime sent(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
    EXPECT_GE(sent, before.addSecs(-2));
    EXPECT_LE(sent, after.addSecs(2));
  }
  for (int row : {0, 1}) {
    // Fatal, because front() and back() must not be called on an empty list. Only the first and
    // last texts are fixed; any between them are left open.
    ASSERT_FALSE(texts_[row].isEmpty());
    EXPECT_EQ(texts_[row].front(), SendText(u"1023"));
    EXPECT_EQ(texts_[row].back(), SendText(u"1021"));
  }
  EXPECT_TRUE(boxes_.empty());
  EXPECT_TRUE(page.button(1007)->isEnabled());
}

TEST_F(SendCommandsTest, SoftPowerSendsThePowerSectionAlone) {
  const struct {
    int button;
    uint8_t power;
  } cases[] = {{1261, 0}, {1009, 1}};
  sim::TcpSimulator& s = OneScreen();
  CSendDialog& page = Page();
  for (const auto& c : cases) {
    // Clears the last payload, so a click that sends nothing cannot pass on the bytes of the
    // previous case.
    s.controller().Reset();
    page.button(c.button)->click();
    const auto payload = s.controller().Payload(kSettings);
    ASSERT_TRUE(payload);
    // The whole payload is compared: 0x20 first, the power value at index 8 and zeros elsewhere.
    // An extra section or byte fails the test.
    EXPECT_EQ(*payload, std::vector<uint8_t>({0x20, 0, 0, 0, 0, 0, 0, 0, c.power, 0, 0})) << c.button;
    EXPECT_EQ(Status(0), SendText(u"1021"));
  }
}

TEST_F(SendCommandsTest, BrightnessSendsTheLevelTheScheduleOrItsEnd) {
  sim::TcpSimulator& s = OneScreen();
  CSendDialog& page = Page();
  // A fixed level is sent as its number in the first of 48 bytes. Ending the schedule puts 0xAA
  // there instead. RESULT_CANCEL is thus a command of its own, unlike closing the dialog, which
  // sends nothing.
  std::vector<uint8_t> level(48, 0);
  level[0] = 7;
  std::vector<uint8_t> ended(48, 0);
  ended[0] = 0xAA;
  const struct {
    BrightnessChoice choice;
    std::vector<uint8_t> section;
  } cases[] = {
      {{CSetBrightnessSendDlg::RESULT_SET, true, 7}, level},
      {{CSetBrightnessSendDlg::RESULT_CANCEL, false, 0}, ended},
  };
  for (const auto& c : cases) {
    s.controller().Reset();
    CommandSeams().brightness = [&](QWidget*, BrightnessSchedule& schedule) {
      EXPECT_EQ(schedule.enabled[0] | schedule.level[2], 0);  // handed over cleared
      return c.choice;
    };
    page.button(1006)->click();
    const sim::Sections got = Received(s);
    EXPECT_EQ(got.mask, 0x80u);
    ASSERT_EQ(got.bytes.count(0x80), 1u);
    EXPECT_EQ(got.at(0x80), c.section) << c.choice.result;
  }

  // A timed schedule travels as the dialog filled it.
  s.controller().Reset();
  // The seam writes into the page's schedule by reference, and the false in the choice makes that
  // schedule count instead of a fixed level. The checks below only tell it from the ending form
  // and do not fix its byte layout.
  CommandSeams().brightness = [](QWidget*, BrightnessSchedule& schedule) {
    schedule.enabled[1] = 1;
    schedule.startHour[1] = 8, schedule.endHour[1] = 18, schedule.level[1] = 9;
    return BrightnessChoice{CSetBrightnessSendDlg::RESULT_SET, false, 0};
  };
  page.button(1006)->click();
  const sim::Sections timed = Received(s);
  ASSERT_EQ(timed.bytes.count(0x80), 1u);
  EXPECT_NE(timed.at(0x80)[0], 0);
  EXPECT_NE(timed.at(0x80), ended);
}

TEST_F(SendCommandsTest, TimedPowerSendsTheScheduleOrAnEmptyOne) {
  sim::TcpSimulator& s = OneScreen();
  CSendDialog& page = Page();
  // The return value decides whether anything is sent, the flag what is sent. True with
  // cancelTimed set sends 43 zero bytes, while SetUp's false sends nothing.
  CommandSeams().timedPower = [](QWidget*, PowerSchedule&, bool& cancelTimed) {
    cancelTimed = true;
    return true;
  };
  page.button(1010)->click();
  const sim::Sections got = Received(s);
  EXPECT_EQ(got.mask, 0x40u);
  EXPECT_EQ(got.at(0x40), std::vector<uint8_t>(43, 0));

  s.controller().Reset();
  CommandSeams().timedPower = [](QWidget*, PowerSchedule& schedule, bool&) {
    schedule.enabled[0] = 1;
    schedule.startHour[0] = 7, schedule.endHour[0] = 22;
    return true;
  };
  page.button(1010)->click();
  const sim::Sections set = Received(s);
  ASSERT_EQ(set.bytes.count(0x40), 1u);
  EXPECT_EQ(set.at(0x40)[0], 1);  // period 0's enable bit
}

TEST_F(SendCommandsTest, NothingIsSentWithoutACheckedRowOrAfterADialogIsClosed) {
  OneScreen();
  CSendDialog& page = Page();
  // The row is still checked for these two clicks, so it is SetUp's closed dialogs alone that stop
  // the sending. The clicks after the row is unchecked test the other reason.
  page.button(1006)->click();  // brightness closed
  page.button(1010)->click();  // timed power cancelled
  EXPECT_EQ(g_calls, 0);
  page.screenList()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
  for (int id : {1007, 1261, 1009}) page.button(id)->click();
  EXPECT_EQ(g_calls, 0);
  EXPECT_FALSE(sim_.controller().Payload(kSettings));
  EXPECT_TRUE(boxes_.empty());
  EXPECT_TRUE(Status(0).isEmpty());
}

TEST_F(SendCommandsTest, AUsbDiskRowIsRefusedAndNothingIsWritten) {
  // The type is changed before the page opens.
  AddScreen(1).SendType = 2;
  const QStringList before = QDir(Home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  Page().button(1009)->click();
  // The one call shows that the refusal comes back from the library and not from a test made by
  // the page. The row then shows text 1024 followed by the library's own error text.
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(Status(0), SendText(u"1024") + GetResultText(KX_ERR_NO_GROUP_SEND));
  EXPECT_EQ(QDir(Home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

}  // namespace
}  // namespace orvane_test
