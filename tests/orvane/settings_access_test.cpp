// The access gate, the controller lock page, the brightness and timed-power
// dialogs and the screen test, driven as an operator drives them; what
// reaches a controller is decoded by a simulator on loopback.
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QDateEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTimeEdit>

#include "core/settings_file.h"
#include "model/current_screen.h"
#include "settings/access_code.h"
#include "settings/brightness_dialogs.h"
#include "settings/gate_page.h"
#include "settings/locker_page.h"
#include "settings/power_dialogs.h"
#include "settings/test_dialog.h"
#include "settings_decoder.h"
#include "settings_support.h"
#include "tcp_simulator.h"

namespace orvane_test {
namespace {

using namespace orvane;
using Events = std::vector<std::pair<int, int>>;

// Types and clicks in the dialogs by control number, then compares what comes out: message texts
// gathered in boxes, page and status signals, and the values left in records or in setting.cfg.
// Where bytes sent matter, SimScreen has to run first, because it starts the simulator and points
// screen 1 at it; Received then decodes what arrived. The access verifier is one instance shared
// by the whole process and counts failures across calls, so it is reset before and after each
// test. Without that, one test's wrong codes would add waits to the next.
class AccessTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    AccessVerifier::Instance().Reset();
    // Recording the pause instead of sleeping lets a 30000 ms wait cost nothing and makes its
    // exact length comparable.
    SettingsSeams().wait = [this](int ms) { waits.push_back(ms); };
  }
  void TearDown() override {
    AccessVerifier::Instance().Reset();
    SettingsTest::TearDown();
  }
  // Looks a child up by object name, the letter c plus the control number: 1273 finds "c1273". The
  // result is null when no child has both that name and type T, and callers use it unchecked, so
  // number and type must both match.
  template <typename T = QWidget>
  static T* In(QWidget* w, int id) {
    return w->findChild<T*>(QStringLiteral("c%1").arg(id));
  }
  // Sends real key events, so the field's validator and key handlers run as they would for an
  // operator; setText would bypass them. Selecting first makes the new text replace the old. With
  // enter false the text is left unsubmitted, which the forms with several fields need.
  static void TypeInto(QWidget* w, int id, const QString& text, bool enter = true) {
    auto* e = In<QLineEdit>(w, id);
    e->selectAll();
    QTest::keyClicks(e, text);
    if (enter) QTest::keyClick(e, Qt::Key_Return);
  }
  // A screen reached by TCP at the simulator, made the current one.
  ScreenRecord& SimScreen(const std::function<void(ScreenRecord&)>& edit = {}) {
    // The simulator must be listening before its address is read below. The network fields are
    // assigned after edit has been handed to Screen, so they win over values edit may set for
    // them.
    std::string why;
    EXPECT_TRUE(sim::StartOnFreeLoopback(sim, &why)) << why;
    ScreenRecord& s = Screen(1, edit);
    s.SendType = SEND_NETWORK;
    s.NetworkType = 0;
    uint32_t ip = 0;
    EXPECT_TRUE(plat::ParseIPv4(sim.address(), &ip));
    // LedIp is a signed 32-bit field; the cast keeps the bit pattern, so an address above
    // 0x7FFFFFFF is held as a negative number.
    s.LedIp = static_cast<int32_t>(ip);
    g_currentScreenNo() = 1;
    return s;
  }
  // The sections of every settings command the simulator received, in order.
  std::vector<sim::Sections> Received() {
    std::vector<sim::Sections> out;
    for (const sim::Transfer& t : sim.controller().Transfers()) {
      sim::Sections s;
      std::string why;
      // Other commands are passed over, so the sizes the tests compare count settings commands
      // alone.
      if (t.command != 0xC100) continue;
      // A payload that can't be decoded fails the test but is still appended, which keeps later
      // entries at their expected positions.
      EXPECT_TRUE(sim::DecodeSettings(t.payload, &s, &why)) << why;
      out.push_back(s);
    }
    return out;
  }
  std::vector<int> waits;
  sim::TcpSimulator sim;
};

// The first use takes a code twice and keeps only its salted digest.
TEST_F(AccessTest, FirstUseStoresADigestThatOpensTheGate) {
  CLockDialog gate;
  gate.resize(800, 540);
  Events pages;
  QObject::connect(&gate, &CLockDialog::showPage, [&](int w, int l) { pages.emplace_back(w, l); });
  gate.SetMode(0);
  gate.PrepareGate();
  ASSERT_EQ(StoredAccessState(), AccessState::None);
  SaveShot(&gate, QStringLiteral("gate_first_use"));

  // The accepted pair has to come last: it stores the code, after which the gate no longer asks
  // for two entries. "24" is one character under the minimum of 3, and "2469" differs from "2468"
  // only at its end.
  struct Case {
    const char *code, *again;
    std::string box;  // empty: accepted
  } cases[] = {{"24", "24", "An access code has 3 to 32 characters. [16]"},
               {"2468", "2469", "The two codes differ. [16]"},
               {"2468", "2468", ""}};
  for (const Case& c : cases) {
    boxes.clear();
    // No Enter here: it is pressed in the second field, once both hold their text.
    TypeInto(&gate, 1273, QString::fromLatin1(c.code), false);
    TypeInto(&gate, 1275, QString::fromLatin1(c.again));
    EXPECT_EQ(boxes, c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box}) << c.code;
    // The field is emptied after a refusal and after success alike, so no typed code stays in the
    // window.
    EXPECT_TRUE(In<QLineEdit>(&gate, 1273)->text().isEmpty());
  }
  // Three submissions give one event, so the two refused pairs opened nothing.
  EXPECT_EQ(pages, (Events{{6, 1}}));
  const std::string file = ReadFile("setting.cfg");
  EXPECT_EQ(file.find("2468"), std::string::npos);
  const QString salt = ReadIniString(u"ACCESS", u"Salt", u"setting.cfg");
  const QString digest = ReadIniString(u"ACCESS", u"Digest", u"setting.cfg");
  EXPECT_EQ(salt.size(), 32);
  EXPECT_EQ(digest.size(), 64);
  EXPECT_EQ(ReadIniString(u"ACCESS", u"Iterations", u"setting.cfg"), "200000");

  // The stored state has changed since the gate was prepared. Preparing it again makes it read
  // that state and ask for a single entry.
  gate.PrepareGate();
  EXPECT_FALSE(In<QLineEdit>(&gate, 1275)->isVisible());
  SaveShot(&gate, QStringLiteral("gate"));
  TypeInto(&gate, 1273, QStringLiteral("2468"));
  EXPECT_EQ(pages, (Events{{6, 1}, {6, 1}}));
  // A second salt makes a second digest of the same code.
  ASSERT_TRUE(StoreAccessCode(QStringLiteral("2468")));
  // The salt is new on each store, even for an unchanged code, so equal codes can't be recognized
  // by equal digests.
  EXPECT_NE(ReadIniString(u"ACCESS", u"Salt", u"setting.cfg"), salt);
}

// One code opens every mode; failures in a row make the next try wait.
TEST_F(AccessTest, WrongCodesAreRefusedAndSlowTheNextTry) {
  ASSERT_TRUE(StoreAccessCode(QStringLiteral("2468")));
  CLockDialog gate;
  Events pages;
  QObject::connect(&gate, &CLockDialog::showPage, [&](int w, int l) { pages.emplace_back(w, l); });
  // The rows share one verifier, so their order matters. The wait comes before a try and depends
  // on the failures in a row so far: none gives no wait, one gives 1000 ms, two give 2000 ms. The
  // correct third code still waits 2000 ms, then clears the count, so "461" starts again without a
  // wait. The trailing space in "2468 " must not be trimmed away.
  struct Case {
    int mode;
    const char* code;  // null: Esc
    Events page;
    std::vector<int> wait;
    bool refused;
  } cases[] = {
      {2, "2468 ", {}, {}, true},
      {2, "1357", {}, {1000}, true},
      {2, "2468", {{6, 3}}, {2000}, false},
      {1, "461", {}, {}, true},
      {1, "2468", {{6, 2}}, {1000}, false},
      {0, "2468", {{6, 1}}, {}, false},
      {0, nullptr, {{6, 0}}, {}, false},
  };
  for (const Case& c : cases) {
    pages.clear(), waits.clear(), boxes.clear();
    // The mode picks the page shown on success, numbered one higher: mode 2 gives {6, 3} and mode
    // 0 gives {6, 1}. Esc gives {6, 0} and never reaches the verifier.
    gate.SetMode(c.mode);
    gate.PrepareGate();
    if (c.code) {
      TypeInto(&gate, 1273, QString::fromLatin1(c.code));
    } else {
      QTest::keyClick(In<QLineEdit>(&gate, 1273), Qt::Key_Escape);
    }
    const std::string what = std::to_string(c.mode) + " " + (c.code ? c.code : "Esc");
    EXPECT_EQ(pages, c.page) << what;
    EXPECT_EQ(waits, c.wait) << what;
    EXPECT_EQ(boxes.size(), c.refused ? 1u : 0u) << what;
    if (c.refused) {
      EXPECT_TRUE(In<QLineEdit>(&gate, 1273)->text().isEmpty());
    }
  }
  // The pause grows to 30 s and stays there (no digest is worked out while
  // the entry is unusable, so this is quick).
  WriteIniString(u"ACCESS", u"Salt", u"", u"setting.cfg");
  // The count is zero here because the last code tried was right. Refusals caused by the unusable
  // entry count as failures too, so the ninth call meets eight of them.
  for (int i = 0; i < 8; ++i) AccessVerifier::Instance().Verify(QStringLiteral("x"));
  waits.clear();
  AccessVerifier::Instance().Verify(QStringLiteral("x"));
  EXPECT_EQ(waits, std::vector<int>{30000});
}

TEST_F(AccessTest, ADamagedEntryRefusesEveryCode) {
  ASSERT_TRUE(StoreAccessCode(QStringLiteral("2468")));
  // The digest stays intact and the right code is used, so the salt alone causes the refusal. "00"
  // has 2 characters where a stored salt has 32. Damaged must stay distinct from None, since None
  // makes the gate offer to set a new code.
  for (const char* salt : {"zz", "00", ""}) {
    WriteIniString(u"ACCESS", u"Salt", QString::fromLatin1(salt), u"setting.cfg");
    EXPECT_EQ(StoredAccessState(), AccessState::Damaged) << salt;
    EXPECT_FALSE(AccessVerifier::Instance().Verify(QStringLiteral("2468")));
  }
  CLockDialog gate;
  Events pages;
  QObject::connect(&gate, &CLockDialog::showPage, [&](int w, int l) { pages.emplace_back(w, l); });
  TypeInto(&gate, 1273, QStringLiteral("2468"));
  EXPECT_TRUE(pages.empty());
  ASSERT_EQ(boxes.size(), 1u);
  // The message names the section of setting.cfg, so the operator can tell which entry is
  // unusable.
  EXPECT_NE(boxes[0].find("[ACCESS]"), std::string::npos);
}

TEST_F(AccessTest, TheCodeIsChangedWithTheOldOne) {
  ASSERT_TRUE(StoreAccessCode(QStringLiteral("2468")));
  // One fault per row: a wrong old code, then two new codes that differ, then neither. The
  // successful row is last because it replaces the "2468" that the others depend on.
  struct Case {
    const char *old, *code, *again;
    bool changed;
  } cases[] = {{"1111", "abcd", "abcd", false}, {"2468", "abcd", "abce", false}, {"2468", "abcd", "abcd", true}};
  for (const Case& c : cases) {
    // A new dialog for each row keeps an earlier result from being read as this row's.
    CChangeCodeDialog d;
    TypeInto(&d, 1277, QString::fromLatin1(c.old), false);
    TypeInto(&d, 1278, QString::fromLatin1(c.code), false);
    TypeInto(&d, 1279, QString::fromLatin1(c.again), false);
    In<QPushButton>(&d, 1)->click();
    EXPECT_EQ(d.result() == QDialog::Accepted, c.changed) << c.old << " " << c.code;
  }
  // Drops whatever the dialogs left in the verifier, so the two checks below depend on the stored
  // digest alone.
  AccessVerifier::Instance().Reset();
  EXPECT_TRUE(AccessVerifier::Instance().Verify(QStringLiteral("abcd")));
  EXPECT_FALSE(AccessVerifier::Instance().Verify(QStringLiteral("2468")));
}

TEST_F(AccessTest, LockAndCancelReachTheController) {
  ScreenRecord& screen = SimScreen();
  CLedLockerDialog page;
  page.resize(800, 580);
  Events status;
  QObject::connect(&page, &CLedLockerDialog::statusEvent, [&](int c, int l) { status.emplace_back(c, l); });
  page.PreparePage();
  EXPECT_EQ(In<QTimeEdit>(&page, 1118)->time(), QTime(0, 0)) << "no lock time yet";
  In<QDateEdit>(&page, 1117)->setDate(QDate(2027, 3, 1));
  In<QTimeEdit>(&page, 1118)->setTime(QTime(18, 45));
  SaveShot(&page, QStringLiteral("lock_page"));
  In<QPushButton>(&page, 1399)->click();
  In<QPushButton>(&page, 1400)->click();
  // Each command reports a pair of codes: 34 then 35 for the lock, 37 then 38 for the cancel. A
  // refused lock ends in 36 instead, as checked further down.
  EXPECT_EQ(status, (Events{{34, 0}, {35, 0}, {37, 0}, {38, 0}}));
  const auto sent = Received();
  ASSERT_EQ(sent.size(), 2u);
  // Byte 0 of the section is 1 to lock and 0 to cancel, and the lock time starts at byte 8.
  const auto& lock = sent[0].at(SECTION_LOCK);
  EXPECT_EQ(lock[0], 1);
  EXPECT_EQ(sim::ReadTime(lock.data() + 8), (sim::Time{2027, 3, 1, 18, 45, 0}));
  EXPECT_EQ(sent[1].at(SECTION_LOCK)[0], 0);
  // Read after the cancel: LockState is still 1 and the date is kept, so cancelling leaves these
  // fields of the record as the lock set them.
  EXPECT_EQ(screen.LockState, 1);
  EXPECT_EQ(std::vector<int>({screen.Year, screen.Month, screen.Day, screen.Hour, screen.Minute}),
            std::vector<int>({2027, 3, 1, 18, 45}));

  // A refused lock changes nothing.
  sim.controller().SetStatus(7);
  // The controller now answers with status 7. The page shows 9:00, but the record must keep 18,
  // because the time is taken over only once the controller has accepted it.
  In<QTimeEdit>(&page, 1118)->setTime(QTime(9, 0));
  In<QPushButton>(&page, 1399)->click();
  EXPECT_EQ(status.back().first, 36);
  EXPECT_EQ(screen.Hour, 18);

  const QString path = QString::fromStdString((root_ / "lock.kxprj").string());
  ASSERT_NE(project->Save(path), 0);
  Project reloaded;
  ASSERT_NE(reloaded.Load(path), 0);
  const ScreenRecord& back = reloaded.screens().front();
  // The lock time survives saving and loading, while LockState comes back as 0 although it was 1
  // when saved.
  EXPECT_EQ(back.LockState, 0);
  EXPECT_EQ(std::vector<int>({back.Year, back.Month, back.Day, back.Hour, back.Minute}),
            std::vector<int>({2027, 3, 1, 18, 45}));
}

TEST_F(AccessTest, FourLevelScreenAndTheHiddenSwitch) {
  ASSERT_TRUE(StoreAccessCode(QStringLiteral("2468")));
  // Three of the four levels are set above 3, the highest this kind of screen offers, to see what
  // the dialog makes of them.
  ScreenRecord& s = Screen(1, [](ScreenRecord& r) {
    r.LedColor = 0, r.ModuleType = 0, r.ModuleValue = 8;
    r.BrightnessValue = 12;
    r.BrightnessTime.BrightnessValue1 = 10, r.BrightnessTime.BrightnessValue2 = 2;
    r.BrightnessTime.BrightnessValue3 = 15;
    r.BrightnessTime.IsTimeBrightness = 1;
  });
  CTimeBrightnessSetDialog d(&s);
  for (int id : {1422, 1428, 1432}) {
    auto* list = In<QComboBox>(&d, id);
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(list->itemText(0), "0(Dark)");
    EXPECT_EQ(list->itemText(3), "3(Bright)");
  }
  EXPECT_EQ(In<QComboBox>(&d, 1428)->currentIndex(), 2);
  EXPECT_EQ(In<QSlider>(&d, 1433)->maximum(), 3);
  // Opening the dialog changes the record itself, and it clamps instead of scaling: 10, 15 and 12
  // all become 3, while 2 stays 2. Scaling 10 from 0-15 down to 0-3 would have given 2.
  EXPECT_EQ(std::vector<int>({s.BrightnessTime.BrightnessValue1, s.BrightnessTime.BrightnessValue2,
                              s.BrightnessTime.BrightnessValue3, s.BrightnessValue}),
            std::vector<int>({3, 2, 3, 3}));
  SaveShot(&d, QStringLiteral("brightness_490"));

  // isVisible is true only inside a shown window, so the dialog must be on screen before the
  // hidden field is checked.
  d.show();
  QTest::mouseDClick(&d, Qt::RightButton, {}, QPoint(440, 20));
  ASSERT_TRUE(In<QLineEdit>(&d, 1684)->isVisible());
  TypeInto(&d, 1684, QStringLiteral("246"));
  EXPECT_EQ(boxes.size(), 1u) << "a prefix is refused on Enter";
  TypeInto(&d, 1684, QStringLiteral("2468"));
  EXPECT_FALSE(In<QLineEdit>(&d, 1684)->isVisible());
  EXPECT_EQ(In<QComboBox>(&d, 1422)->count(), 16);
  EXPECT_EQ(In<QSlider>(&d, 1433)->maximum(), 15);
  // The right code widens the lists to 16 levels but doesn't bring back the clamped value: 10
  // became 3 and stays 3.
  EXPECT_EQ(s.BrightnessTime.BrightnessValue1, 3);
}

TEST_F(AccessTest, TimedBrightnessChecksItsPeriodsAndSends) {
  ScreenRecord& s = SimScreen([](ScreenRecord& r) {
    r.LedColor = 1;
    r.BrightnessTime.IsTimeBrightness = 1;
    r.BrightnessTime.TimeFlag1 = 1;
    r.BrightnessTime.StartHour1 = 8, r.BrightnessTime.EndHour1 = 8;
    r.BrightnessTime.BrightnessValue1 = 9;
  });
  CTimeBrightnessSetDialog d(&s);
  Events status;
  QObject::connect(&d, &CTimeBrightnessSetDialog::statusEvent, [&](int c, int l) { status.emplace_back(c, l); });
  // The enabled period runs from 8:00 to 8:00. An equal start and end is refused, so one box
  // appears and nothing is sent.
  In<QPushButton>(&d, 1434)->click();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(Received().empty());
  In<QCheckBox>(&d, 1419)->click();  // the period off
  EXPECT_EQ(s.BrightnessTime.TimeFlag1, 0);
  In<QPushButton>(&d, 1434)->click();
  In<QRadioButton>(&d, 1415)->click();  // manual, level 5
  In<QSlider>(&d, 1433)->setValue(5);
  In<QPushButton>(&d, 1434)->click();
  // The refused first click adds no event. The timed send gives 43 and 44, the manual one 27 and
  // 28.
  EXPECT_EQ(status, (Events{{43, 0}, {44, 0}, {27, 0}, {28, 0}}));
  const auto sent = Received();
  ASSERT_EQ(sent.size(), 2u);
  // Byte 0 tells the two kinds apart: 0xAA announces a timed schedule, and in the manual command
  // below it is the level itself, 5.
  const auto& timed = sent[0].at(SECTION_BRIGHTNESS);
  EXPECT_EQ(timed[0], 0xAA);
  EXPECT_EQ(timed[2], 0) << "no period enabled";
  EXPECT_EQ(sent[1].at(SECTION_BRIGHTNESS)[0], 5);
  EXPECT_EQ(s.BrightnessValue, 5);
  EXPECT_EQ(s.BrightnessTime.IsTimeBrightness, 0);
}

TEST_F(AccessTest, SendPageBrightnessDefaultsAndManualChoice) {
  BrightnessSchedule schedule{};
  CSetBrightnessSendDlg d(&schedule);
  EXPECT_TRUE(In<QRadioButton>(&d, 1352)->isChecked());
  EXPECT_EQ(In<QSlider>(&d, 1269)->value(), 15);
  const int starts[3] = {6, 12, 17}, ends[3] = {11, 16, 21};
  // Each period's check box, start and end have consecutive numbers, so the numbers step by three
  // from one period to the next; the three level lists follow from 1366.
  const int checks[3] = {1357, 1360, 1363}, startIds[3] = {1358, 1361, 1364}, endIds[3] = {1359, 1362, 1365};
  for (int n = 0; n < 3; ++n) {
    EXPECT_FALSE(In<QCheckBox>(&d, checks[n])->isChecked());
    EXPECT_EQ(In<QTimeEdit>(&d, startIds[n])->time(), QTime(starts[n], 0));
    EXPECT_EQ(In<QTimeEdit>(&d, endIds[n])->time(), QTime(ends[n], 0));
    EXPECT_EQ(In<QComboBox>(&d, 1366 + n)->currentIndex(), 15);
  }
  SaveShot(&d, QStringLiteral("brightness_483"));
  // A refused timed Set keeps the dialog and its result, but the file
  // already holds what was shown.
  In<QCheckBox>(&d, 1357)->click();
  // Period 1 ends at 11:00 by default, so a start at 12:00 puts it out of order.
  In<QTimeEdit>(&d, 1358)->setTime(QTime(12, 0));
  In<QPushButton>(&d, 1354)->click();
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(d.resultCode(), 0);
  EXPECT_EQ(ReadIniInt(u"BRIGHTNESS", u"StartTime1Hour", u"setting.cfg"), 12);
  // The period is still checked and still out of order, yet Set now succeeds: the periods are
  // checked only while the timed choice is on.
  In<QRadioButton>(&d, 1353)->click();
  In<QSlider>(&d, 1269)->setValue(7);
  In<QPushButton>(&d, 1354)->click();
  EXPECT_EQ(d.resultCode(), 1);
  EXPECT_EQ(d.radio(), 1);
  EXPECT_EQ(d.level(), 7);
  // Reads the schedule as one run of ints, six arrays of three, which needs enabled to be the
  // first member and level the last. All 18 stay 0, so a manual choice doesn't fill the caller's
  // schedule.
  EXPECT_EQ(std::vector<int>(&schedule.enabled[0], &schedule.level[3]), std::vector<int>(18, 0));
  EXPECT_EQ(ReadIniInt(u"BRIGHTNESS", u"ManullyBrightnessData", u"setting.cfg"), 7);
  EXPECT_EQ(ReadIniInt(u"BRIGHTNESS", u"RadioTime", u"setting.cfg"), 1);
}

TEST_F(AccessTest, TimedPowerOfAScreen) {
  std::vector<PowerSchedule> sent;
  CTimeOnOffDialog d;
  // Takes the place of the real call. Returning 0 reports success, and the check inside it runs
  // while the dialog is still waiting for the answer.
  SettingsSeams().timePower = [&](const CommTarget&, const PowerSchedule& s) {
    EXPECT_FALSE(In<QPushButton>(&d, 1346)->isEnabled()) << "Set waits while the call runs";
    sent.push_back(s);
    return 0;
  };
  ScreenRecord screen = DefaultScreenRecord();
  screen.OnOffTime.IsTimeOnOff = 0;
  screen.OnOffTime.TimeFlag1 = 1, screen.OnOffTime.StartHour1 = 7, screen.OnOffTime.EndHour1 = 22;
  d.LoadScreen(screen, 0);
  Events status;
  QObject::connect(&d, &CTimeOnOffDialog::statusEvent, [&](int c, int l) { status.emplace_back(c, l); });
  In<QPushButton>(&d, 1346)->click();
  ASSERT_EQ(sent.size(), 1u);
  // Five arrays of three ints. Period 1 is checked for 7:00 to 22:00, but with IsTimeOnOff at 0
  // the schedule goes out as all zeros.
  EXPECT_EQ(std::vector<int>(&sent[0].enabled[0], &sent[0].endMinute[3]), std::vector<int>(15, 0));
  EXPECT_EQ(status, (Events{{24, 0}, {25, 0}}));

  // A checked period out of order is refused whichever radio is on.
  screen.OnOffTime.TimeFlag2 = 1, screen.OnOffTime.StartHour2 = 10, screen.OnOffTime.EndHour2 = 9;
  d.LoadScreen(screen, 0);
  In<QPushButton>(&d, 1346)->click();
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(boxes.size(), 1u);
  // StoreInto copies what the dialog shows even after a refusal, so the start at 10:00 is kept
  // although its end is 9:00.
  d.StoreInto(screen);
  EXPECT_EQ(screen.OnOffTime.IsTimeOnOff, 0);
  EXPECT_EQ(screen.OnOffTime.StartHour2, 10);

  // For the USB-disk export Set only checks and closes.
  screen.OnOffTime.TimeFlag2 = 0;
  // The second argument selects the export use: the button reads OK and closes the dialog, and the
  // count of sent schedules stays at 1.
  d.LoadScreen(screen, 1);
  EXPECT_EQ(In<QPushButton>(&d, 1346)->text(), "OK");
  In<QPushButton>(&d, 1346)->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(AccessTest, SendPagePowerScheduleIsKept) {
  PowerSchedule schedule{};
  CTimeOnOffLedSetDialog d(&schedule);
  EXPECT_TRUE(In<QRadioButton>(&d, 1373)->isChecked());
  EXPECT_EQ(In<QTimeEdit>(&d, 1117)->time(), QTime(0, 0));
  In<QCheckBox>(&d, 1096)->click();
  In<QTimeEdit>(&d, 1117)->setTime(QTime(7, 30));
  In<QTimeEdit>(&d, 1118)->setTime(QTime(23, 15));
  In<QTimeEdit>(&d, 1119)->setTime(QTime(5, 4));
  In<QPushButton>(&d, 1)->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(ReadIniInt(u"ONOFF_TIMEINFO", u"CheckTime1", u"setting.cfg"), 1);
  EXPECT_EQ(ReadIniInt(u"ONOFF_TIMEINFO", u"ONTime1Hour", u"setting.cfg"), 7);
  EXPECT_EQ(ReadIniInt(u"ONOFF_TIMEINFO", u"ONTime1Minute", u"setting.cfg"), 30);
  EXPECT_EQ(ReadIniInt(u"ONOFF_TIMEINFO", u"OFFTime1Hour", u"setting.cfg"), 23);
  EXPECT_EQ(ReadIniInt(u"ONOFF_TIMEINFO", u"OFFTime1Minute", u"setting.cfg"), 15);
  // Indexes run through arrays of three: enabled at 0, on hours at 3, on minutes at 6, off hours
  // at 9, off minutes at 12. The 7:30 on time lands at 3 and 6, and 23:15 at 9 and 12. Period 2 is
  // unchecked, so index 1 is 0, yet its 5:04 is still stored at 4 and 7.
  const int* v = &schedule.enabled[0];
  EXPECT_EQ(std::vector<int>({v[0], v[1], v[2], v[3], v[4], v[6], v[7], v[9], v[12]}),
            std::vector<int>({1, 0, 0, 7, 5, 30, 4, 23, 15}));
  SaveShot(&d, QStringLiteral("power_433"));
}

TEST_F(AccessTest, ScreenTestPatternsAndTheStopOnClose) {
  ScreenRecord& s = SimScreen();
  CTestDialog d;
  d.SetTargetScreen(s);
  // The capture copies the present function before the assignment replaces it. Looking it up
  // inside the body instead would make the wrapper call itself without end.
  SettingsSeams().ledTest = [&d, send = SettingsSeams().ledTest](const CommTarget& t, int pattern) {
    EXPECT_FALSE(In<QPushButton>(&d, 1333)->isEnabled()) << "the buttons wait while a call runs";
    return send(t, pattern);
  };
  Events status;
  QObject::connect(&d, &CTestDialog::statusEvent, [&](int c, int l) { status.emplace_back(c, l); });
  In<QPushButton>(&d, 1338)->click();  // grid
  // Closing while a pattern runs sends a stop first, which gives the second pair of events and the
  // code 0 after the grid's 3.
  d.reject();
  EXPECT_EQ(status, (Events{{12, 0}, {13, 0}, {12, 0}, {13, 0}}));
  std::vector<int> codes;
  for (const auto& sections : Received()) codes.push_back(sections.at(SECTION_TEST)[0]);
  EXPECT_EQ(codes, (std::vector<int>{3, 0}));
  // Stop while nothing runs still sends 0; closing then sends nothing more.
  In<QPushButton>(&d, 1340)->click();
  // The stop has already been sent, so closing adds nothing: three commands in total, not four.
  d.reject();
  EXPECT_EQ(Received().size(), 3u);
}

}  // namespace
}  // namespace orvane_test
