// The area position pane: typed and stepped positions and sizes kept inside
// the screen and the program border, internal-code areas on multiples of 8,
// digital clocks no smaller than their texts, one preview refresh after a
// burst of typing, and every edit through a save and a load.
#include <gtest/gtest.h>

#include <QTimer>
#include <variant>

#include "pane_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

class AreaPositionPaneTest : public PaneTest {
 protected:
  CAreaSetDialog* pane() const { return page->areaSetPane(); }
  QLineEdit* Edit(int id) const { return In<QLineEdit>(pane(), id); }
  // The area of the given kind at (x, y) of w x h, in a program of border b,
  // loaded into the pane.
  AreaRecord* Place(int kind, int x, int y, int w, int h, int border) {
    tree()->AddArea(kind);
    AreaRecord* a = tree()->selectedNode()->data.area();
    a->OwnerProgram->BorderWidth = border;
    a->AreaRect_Left = x;
    a->AreaRect_Top = y;
    a->AreaRect_Right = x + w;
    a->AreaRect_Bottom = y + h;
    pane()->LoadPane();
    screen->IsModified = 0;
    preview.clear();
    return a;
  }
};

TEST_F(AreaPositionPaneTest, TypedValuesStayInsideScreenAndBorder) {
  const struct {
    const char* name;
    int x, w;
    int edit;
    const char* typed;
    std::vector<int> rect;  // left, top, right, bottom
    const char* shownX;
    const char* shownW;
  } cases[] = {
      {"X 500", 100, 100, 1140, "500", {410, 2, 510, 22}, "410", "100"},
      {"X 1", 100, 100, 1140, "1", {2, 2, 102, 22}, "1", "100"},  // shown when the edit is left
      {"X 400", 100, 100, 1140, "400", {400, 2, 500, 22}, "400", "100"},
      {"width 3", 10, 100, 1141, "3", {10, 2, 15, 22}, "10", "5"},
      {"width 600 at X 10", 10, 100, 1141, "600", {2, 2, 510, 22}, "2", "508"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AreaRecord* a = Place(AREA_TYPE_SINGLE_LINE, c.x, 2, c.w, 20, 2);
    Type(Edit(c.edit), QString::fromLatin1(c.typed));
    EXPECT_EQ(Rect(a), c.rect);
    EXPECT_EQ(Edit(1140)->text(), c.shownX);
    EXPECT_EQ(Edit(1141)->text(), c.shownW);
    EXPECT_EQ(screen->IsModified, 1);
    Edit(1139)->setFocus();  // leaving the edit shows every correction
    EXPECT_EQ(Edit(1140)->text(), QString::number(a->AreaRect_Left));
  }
}

TEST_F(AreaPositionPaneTest, InternalCodeAreasStayOnMultiplesOfEight) {
  AreaRecord* a = Place(AREA_TYPE_NEIMA, 0, 0, 64, 8, 0);
  Type(Edit(1140), "13");
  EXPECT_EQ(a->AreaRect_Left, 8);
  EXPECT_EQ(a->AreaRect_Right, 72);
  Type(Edit(1081), "17");
  EXPECT_EQ(a->AreaRect_Top, 16);
  EXPECT_EQ(a->AreaRect_Bottom, 24);
  // The arrows step from one multiple of 8 to the next.
  pane()->LoadPane();
  Arrow(In<QWidget>(pane(), 1085), true);
  EXPECT_EQ(a->AreaRect_Left, 16);
  Arrow(In<QWidget>(pane(), 1086), false);
  EXPECT_EQ(a->AreaRect_Top, 8);
  EXPECT_EQ(a->AreaRect_Bottom, 16);
  a->AreaRect_Left = 13;  // stored off the grid: the next step lands on it
  a->AreaRect_Right = 77;
  pane()->LoadPane();
  Arrow(In<QWidget>(pane(), 1085), true);
  EXPECT_EQ(a->AreaRect_Left, 16);
  Arrow(In<QWidget>(pane(), 1085), false);
  Arrow(In<QWidget>(pane(), 1085), false);
  EXPECT_EQ(a->AreaRect_Left, 0);
  EXPECT_EQ(Edit(1140)->text(), "0");
}

TEST_F(AreaPositionPaneTest, ArrowsKeepTheRules) {
  AreaRecord* a = Place(AREA_TYPE_SINGLE_LINE, 410, 2, 100, 20, 2);
  Arrow(In<QWidget>(pane(), 1085), true);  // would pass the border
  EXPECT_EQ(a->AreaRect_Left, 410);
  EXPECT_EQ(Edit(1140)->selectedText(), "410");
  EXPECT_EQ(screen->IsModified, 1);
  Arrow(In<QWidget>(pane(), 1085), false);
  EXPECT_EQ(Rect(a), (std::vector<int>{409, 2, 509, 22}));
  EXPECT_TRUE(preview.isEmpty());  // position arrows do not refresh
  a = Place(AREA_TYPE_SINGLE_LINE, 10, 2, 5, 20, 2);
  Arrow(In<QWidget>(pane(), 1087), false);
  EXPECT_EQ(a->AreaRect_Right, 15);  // at least 2 x border + 1
  Arrow(In<QWidget>(pane(), 1088), true);
  EXPECT_EQ(a->AreaRect_Bottom, 23);
  EXPECT_TRUE(pane()->refreshTimer()->isActive());
  EXPECT_EQ(pane()->refreshTimer()->interval(), 2000);
}

TEST_F(AreaPositionPaneTest, ClockGrowsToItsTextsAndRefreshesAtOnce) {
  CAreaSetDialog::clockMeasure = [](const DigitalClockRecord&) { return QSize(60, 16); };
  AreaRecord* a = Place(AREA_TYPE_DIGITAL_CLOCK, 480, 0, 32, 16, 0);
  Type(Edit(1141), "40");
  EXPECT_EQ(a->AreaRect_Left, 452);
  EXPECT_EQ(a->AreaRect_Right, 512);
  EXPECT_GE(preview.count("refresh"), 1);  // before the timer
  Edit(1139)->setFocus();
  EXPECT_EQ(Edit(1140)->text(), "452");
  EXPECT_EQ(Edit(1141)->text(), "60");
  // The arrows stop at the clock's size.
  Arrow(In<QWidget>(pane(), 1087), false);
  EXPECT_EQ(a->AreaRect_Right - a->AreaRect_Left, 60);
  Arrow(In<QWidget>(pane(), 1088), false);
  EXPECT_EQ(a->AreaRect_Bottom - a->AreaRect_Top, 16);
}

TEST_F(AreaPositionPaneTest, TheClockMeasureFollowsTheShownFields) {
  tree()->AddArea(AREA_TYPE_DIGITAL_CLOCK);
  DigitalClockRecord clock = std::get<DigitalClockRecord>(tree()->selectedNode()->data.area()->Payload);
  const QSize all = ClockTextSize(clock);
  EXPECT_GT(all.width(), 0);
  EXPECT_GT(all.height(), 0);
  clock.IsShowSecond = 0;
  EXPECT_LT(ClockTextSize(clock).width(), all.width());
  clock.IsMutleLineShow = 1;
  EXPECT_GE(ClockTextSize(clock).height(), all.height());
}

TEST_F(AreaPositionPaneTest, ABurstOfTypingRefreshesOnceAfterTheLast) {
  Place(AREA_TYPE_SINGLE_LINE, 10, 2, 100, 20, 0);
  Type(Edit(1141), "4");
  QTest::keyClicks(Edit(1141), "5");
  EXPECT_TRUE(preview.isEmpty());
  EXPECT_TRUE(pane()->refreshTimer()->isActive());
  EXPECT_EQ(pane()->refreshTimer()->interval(), 1000);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !preview.isEmpty(); }, 5000));
  EXPECT_EQ(preview, QStringList{"refresh"});
  EXPECT_FALSE(pane()->refreshTimer()->isActive());
}

TEST_F(AreaPositionPaneTest, NamesMarkNothingNumbersAlways) {
  AreaRecord* a = Place(AREA_TYPE_SINGLE_LINE, 10, 2, 100, 20, 2);
  Type(Edit(1139), "Prices");
  EXPECT_EQ(TextOf(a->AreaName), "Prices");
  EXPECT_EQ(Name(tree()->currentItem()), "Prices");
  EXPECT_EQ(screen->IsModified, 0);
  Type(Edit(1140), "10");  // the value it had
  EXPECT_EQ(screen->IsModified, 1);
  // An emptied field is reported; the rectangle stays and is marked.
  screen->IsModified = 0;
  Type(Edit(1081), "");
  EXPECT_EQ(messages, QStringList{"Enter an integer."});
  EXPECT_EQ(Rect(a), (std::vector<int>{10, 2, 110, 22}));
  EXPECT_EQ(screen->IsModified, 1);
}

TEST_F(AreaPositionPaneTest, LoadShowsARuleBreakingRectangleAsStored) {
  AreaRecord* a = Place(AREA_TYPE_SINGLE_LINE, 0, 0, 600, 40, 2);
  EXPECT_EQ(Edit(1140)->text(), "0");
  EXPECT_EQ(Edit(1141)->text(), "600");
  EXPECT_EQ(Edit(1083)->text(), "40");
  EXPECT_EQ(Rect(a), (std::vector<int>{0, 0, 600, 40}));
  EXPECT_EQ(screen->IsModified, 0);
}

TEST_F(AreaPositionPaneTest, EditsSurviveSaveAndLoad) {
  AreaRecord* a = Place(AREA_TYPE_SINGLE_LINE, 10, 2, 100, 20, 0);
  Type(Edit(1139), "Board");
  Type(Edit(1140), "120");
  Type(Edit(1083), "12");
  const std::vector<int> rect = Rect(a);
  const QString path = Home() + "positions.kxp";
  ASSERT_NE(project->Save(path), 0);
  Project loaded;
  ASSERT_NE(loaded.Load(path), 0);
  ProjectItem* program = loaded.screenItemAt(0)->child(0);
  const AreaRecord& back = *program->child(program->childCount() - 1)->data.area();
  EXPECT_EQ(TextOf(back.AreaName), "Board");
  EXPECT_EQ(Rect(&back), rect);
  EXPECT_EQ(rect, (std::vector<int>{120, 2, 220, 14}));
  Shot(QStringLiteral("area_page"));
}

}  // namespace
}  // namespace orvane_test
