// The program pane: play count and duration with their arrows and checks,
// the schedule switches, the weekday mask, the schedule slide, times and
// dates that cannot be shown, and every edit through a save and a load.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QGroupBox>
#include <QRadioButton>
#include <QTimeEdit>

#include "pane_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Changes the program record through the pane's controls, or writes the record directly and loads
// it again, and checks that controls and record agree. Controls are found by id inside the program
// pane, and SelectProgram makes a program current and hands out its record. After writing a field
// directly, a test calls LoadPane, or selects another node and comes back, to have the pane take
// it up. Reported errors are read from messages and types, and screen->IsModified tells whether an
// edit was marked.
class ProgramPaneTest : public PaneTest {
 protected:
  CProgramDialog* pane() const { return page->programPane(); }
  template <typename T>
  T* C(int id) const {
    return In<T>(pane(), id);
  }
};

TEST_F(ProgramPaneTest, WeekdayBoxesMakeTheMask) {
  // Sunday, box 1064, is bit 0, and boxes 1058 to 1063 are bits 1 to 6. Monday and Saturday
  // therefore give 2 + 64 = 66, and the seven days together 127.
  const struct {
    const char* name;
    std::vector<int> boxes;
    int mask;
  } cases[] = {{"Sunday", {1064}, 1},
               {"Monday and Saturday", {1058, 1063}, 66},
               {"all", {1058, 1059, 1060, 1061, 1062, 1063, 1064}, 127}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRecord* p = SelectProgram();
    p->WeekVaule = 0;
    p->IsWeek = 0;
    pane()->LoadPane();
    EXPECT_FALSE(C<QCheckBox>(1058)->isEnabled());
    // The week switch comes before the day boxes: they are disabled while it is off, and click()
    // does nothing on a disabled button.
    C<QCheckBox>(1031)->click();
    EXPECT_EQ(p->IsWeek, 1);
    for (int id : c.boxes) C<QCheckBox>(id)->click();
    EXPECT_EQ(p->WeekVaule, c.mask);
  }
  // Clearing a box takes its bit away.
  C<QCheckBox>(1064)->click();
  // The last case left 127, and Sunday's bit is 1, so 126 remains.
  EXPECT_EQ(SelectProgram()->WeekVaule, 126);
}

TEST_F(ProgramPaneTest, ArrowsStopAtTheirLimitsAndTypedZeroIsKept) {
  ProgramRecord* p = SelectProgram();
  C<QRadioButton>(1078)->click();  // by duration
  EXPECT_EQ(p->StopType, 1);
  EXPECT_TRUE(C<QLineEdit>(1030)->isEnabled());
  EXPECT_FALSE(C<QLineEdit>(1032)->isEnabled());
  // An arrow at a limit leaves the value there, and the down arrow on 0 gives 1, the lowest value
  // the arrows produce. The duration's upper limit is 65535 and the count's is 255.
  const struct {
    int lineEdit, arrows, start;
    bool up;
    int expect;
  } cases[] = {{1030, 1052, 65535, true, 65535}, {1030, 1052, 1, false, 1},   {1030, 1052, 0, false, 1},
               {1030, 1052, 100, true, 101},     {1032, 1053, 255, true, 255}, {1032, 1053, 0, false, 1}};
  for (const auto& c : cases) {
    // The trace number joins both values: field 1030 with start 100 reads 103000100.
    SCOPED_TRACE(c.lineEdit * 100000 + c.start);
    // Each field is enabled under its own stop type, so the type is set and loaded before the
    // field is typed into.
    p->StopType = c.lineEdit == 1030 ? 1 : 0;
    pane()->LoadPane();
    Type(C<QLineEdit>(c.lineEdit), QString::number(c.start));
    const int32_t typed = c.lineEdit == 1030 ? p->PlayTime : p->LoopCount;
    EXPECT_EQ(typed, c.start);  // a typed 0 is accepted
    Arrow(C<QWidget>(c.arrows), c.up);
    EXPECT_EQ(c.lineEdit == 1030 ? p->PlayTime : p->LoopCount, c.expect);
    EXPECT_EQ(C<QLineEdit>(c.lineEdit)->text(), QString::number(c.expect));
  }
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ProgramPaneTest, CountOutOfRangeIsReportedAndNotWritten) {
  ProgramRecord* p = SelectProgram();
  ASSERT_EQ(p->LoopCount, 1);
  Type(C<QLineEdit>(1032), "300");
  EXPECT_EQ(p->LoopCount, 30);  // the keystrokes before the last were fine
  ASSERT_EQ(messages, QStringList{"Enter an integer from 0 to 255."});
  EXPECT_EQ(types.front(), MB_OK | MB_ICONEXCLAMATION);
  // An empty field is reported too and leaves the value.
  messages.clear();
  Type(C<QLineEdit>(1032), "");
  EXPECT_EQ(messages, QStringList{"Enter an integer."});
  EXPECT_EQ(p->LoopCount, 30);
}

TEST_F(ProgramPaneTest, NameRenamesTheNodeAndLoadingMarksNothing) {
  ProgramRecord* p = SelectProgram();
  screen->IsModified = 0;
  Type(C<QLineEdit>(1029), "Morning");
  EXPECT_EQ(TextOf(p->ProgramName), "Morning");
  EXPECT_EQ(Name(ProgramItem()), "Morning");
  EXPECT_EQ(screen->IsModified, 0);
  // Loading runs the switches' enable rules but writes and marks nothing.
  p->IsTime = 1;
  p->IsDate = 0;
  const ProgramRecord before = *p;
  // Leaving for an area and coming back makes the pane load the record again.
  tree()->setCurrentItem(ProgramItem()->child(0));
  SelectProgram();
  EXPECT_EQ(*p, before);
  EXPECT_EQ(screen->IsModified, 0);
  EXPECT_TRUE(C<QTimeEdit>(1054)->isEnabled());
  EXPECT_FALSE(C<QDateEdit>(1056)->isEnabled());
  // A switch clicked to the value it already has marks nothing.
  C<QCheckBox>(1028)->click();
  EXPECT_EQ(screen->IsModified, 1);
  screen->IsModified = 0;
  // Both clicks change the value, 0 to 1 and back to 0, so the flag is cleared in between to see
  // that each one marks the screen.
  C<QCheckBox>(1028)->click();
  EXPECT_EQ(p->IsDate, 0);
  EXPECT_EQ(screen->IsModified, 1);
}

TEST_F(ProgramPaneTest, ScheduleGroupSlidesOnlyWhenTheStateChanges) {
  int moves = 0;
  // Counts the position changes of the widget it watches. Returning false lets the event go on to
  // the widget.
  struct MoveCounter : QObject {
    int* n;
    explicit MoveCounter(int* count) : n(count) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Move) ++*n;
      return false;
    }
  } counter(&moves);
  ProgramRecord* first = Program(ProgramItem(0));
  first->IsProgramTiming = 1;
  // Another node is selected in between, so that selecting the program again loads the changed
  // switch.
  tree()->setCurrentItem(tree()->topLevelItem(0));
  SelectProgram(0);
  ASSERT_TRUE(pane()->scheduleExpanded());
  const int expandedY = C<QCheckBox>(1073)->y();
  // The filter goes in after the first load, so the count covers the slides below and not the
  // setting up.
  C<QCheckBox>(1073)->installEventFilter(&counter);

  first->IsProgramTiming = 0;
  tree()->setCurrentItem(tree()->topLevelItem(0));
  SelectProgram(0);  // schedule off: the group slides away
  EXPECT_FALSE(pane()->scheduleExpanded());
  // The slide covers its 180 pixels in five moves.
  EXPECT_EQ(moves, 5);
  EXPECT_EQ(C<QCheckBox>(1073)->y(), expandedY + 180);
  EXPECT_GE(C<QGroupBox>(1074)->x(), pane()->width());
  EXPECT_GE(C<QTimeEdit>(1054)->y(), pane()->height());
  tree()->AddProgram();  // the second such program moves nothing
  EXPECT_EQ(moves, 5);
  first->IsProgramTiming = 1;
  SelectProgram(0);
  EXPECT_TRUE(pane()->scheduleExpanded());
  EXPECT_EQ(moves, 10);
  EXPECT_EQ(C<QCheckBox>(1073)->y(), expandedY);
  EXPECT_EQ(C<QTimeEdit>(1054)->y(), 162);
  // The switch slides it too, and is stored.
  screen->IsModified = 0;
  C<QCheckBox>(1073)->click();
  EXPECT_EQ(Program(ProgramItem(0))->IsProgramTiming, 0);
  EXPECT_FALSE(pane()->scheduleExpanded());
  EXPECT_EQ(screen->IsModified, 1);
}

TEST_F(ProgramPaneTest, TimeChangeKeepsTheStoredSeconds) {
  ProgramRecord* p = SelectProgram();
  p->StartSecond = 45;
  p->IsTime = 1;
  pane()->LoadPane();
  EXPECT_EQ(C<QTimeEdit>(1054)->displayFormat(), "HH:mm");
  EXPECT_EQ(C<QTimeEdit>(1054)->time(), QTime(6, 0, 45));
  screen->IsModified = 0;
  C<QTimeEdit>(1054)->setTime(QTime(7, 30));
  // The new time carries second 0, yet the stored 45 stays: the hour and minute are taken from the
  // edit and the second is not.
  EXPECT_EQ((std::vector<int>{p->StartHour, p->StartMinute, p->StartSecond}), (std::vector<int>{7, 30, 45}));
  EXPECT_EQ(screen->IsModified, 1);
  C<QDateEdit>(1057)->setDate(QDate(2030, 2, 3));
  EXPECT_EQ((std::vector<int>{p->EndYear, p->EndMonth, p->EndDay}), (std::vector<int>{2030, 2, 3}));
}

TEST_F(ProgramPaneTest, UnshowableTimesAndDatesAreReportedAndNotCarriedOver) {
  tree()->AddProgram();
  const struct {
    const char* name;
    void (*spoil)(ProgramRecord&);
  } cases[] = {{"hour 25", [](ProgramRecord& p) { p.StartHour = 25; }},
               {"minute marker -1", [](ProgramRecord& p) { p.EndMinute = -1; }},
               {"year 1800", [](ProgramRecord& p) { p.StartYear = 1800; }},
               {"month marker 0", [](ProgramRecord& p) { p.EndMonth = 0; }}};
  // Hour 8 marks the first program, so a picker still showing it after the second is loaded would
  // be a leftover.
  Program(ProgramItem(0))->StartHour = 8;
  ProgramRecord* bad = Program(ProgramItem(1));
  SetText(bad->ProgramName, u"Spoilt");
  bad->WeekVaule = 66;
  const ProgramRecord base = *bad;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    *bad = base;
    c.spoil(*bad);
    // The first program is loaded before each bad one to fill the pickers with its values. The
    // messages are cleared after that, so the one counted below comes from the bad record.
    SelectProgram(0);
    messages.clear();
    const ProgramRecord stored = *bad;
    SelectProgram(1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.front(), LangText(u"IDD_PROGRAM_DIALOG", u"1022"));
    // The rest loads; the first program's values are not shown.
    EXPECT_EQ(C<QLineEdit>(1029)->text(), "Spoilt");
    EXPECT_TRUE(C<QCheckBox>(1058)->isChecked());
    EXPECT_NE(C<QTimeEdit>(1054)->time().hour(), 8);
    // Other edits leave the unshowable values as they are.
    C<QCheckBox>(1064)->click();
    // This writes the end time, which is why EndMinute is not among the fields compared below.
    C<QTimeEdit>(1055)->setTime(QTime(22, 0));
    EXPECT_EQ(bad->StartHour, stored.StartHour);
    EXPECT_EQ(bad->StartYear, stored.StartYear);
    EXPECT_EQ(bad->EndMonth, stored.EndMonth);
  }
  // Changing the picker itself writes a good value.
  C<QDateEdit>(1057)->setDate(QDate(2031, 5, 6));
  // The last case had left EndMonth at 0.
  EXPECT_EQ(bad->EndMonth, 5);
}

TEST_F(ProgramPaneTest, EditsSurviveSaveAndLoad) {
  ProgramRecord* p = SelectProgram();
  Type(C<QLineEdit>(1029), "Evening");
  C<QCheckBox>(1073)->click();
  C<QRadioButton>(1078)->click();
  Type(C<QLineEdit>(1030), "90");
  C<QCheckBox>(1027)->click();
  C<QCheckBox>(1031)->click();
  C<QCheckBox>(1060)->click();
  C<QTimeEdit>(1055)->setTime(QTime(23, 15));
  C<QDateEdit>(1056)->setDate(QDate(2027, 1, 2));
  const ProgramRecord edited = *p;
  const QString path = Home() + "panes.kxp";
  ASSERT_NE(project->Save(path), 0);
  Project loaded;
  ASSERT_NE(loaded.Load(path), 0);
  const ProgramRecord& back = *loaded.screenItemAt(0)->child(0)->data.program();
  EXPECT_EQ(TextOf(back.ProgramName), "Evening");
  EXPECT_EQ(back.IsProgramTiming, 1);
  EXPECT_EQ(back.StopType, 1);
  EXPECT_EQ(back.PlayTime, 90);
  EXPECT_EQ(back.IsTime, 1);
  EXPECT_EQ(back.IsWeek, 1);
  // Box 1060 is bit 3, so the mask is 8.
  EXPECT_EQ(back.WeekVaule, 8);
  // The end second is not set by this test, so the loaded time is compared with the copy taken
  // before saving.
  EXPECT_EQ((std::vector<int>{back.EndHour, back.EndMinute, back.EndSecond}),
            (std::vector<int>{edited.EndHour, edited.EndMinute, edited.EndSecond}));
  EXPECT_EQ((std::vector<int>{back.StartYear, back.StartMonth, back.StartDay}), (std::vector<int>{2027, 1, 2}));
  Shot(QStringLiteral("program_page"));
}

}  // namespace
}  // namespace orvane_test
