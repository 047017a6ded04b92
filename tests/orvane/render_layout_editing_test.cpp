// Layout editing without the window: hit tests, drags with stick and pull,
// the border limits, keys, alignment and the release corrections.
#include <gtest/gtest.h>

#include <list>

#include "render/layout_editing.h"
#include "support/box_font.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Calls the layout editing functions directly on area records and compares the edges they leave
// behind. Records are built from compact rectangles, edited in place and read back, so each case
// starts with fresh ones. Right minus left is the width: {10, 0, 40, 16} is 30 wide. A drag also
// carries a state holding the last pointer point; sticking, pulling and limits decide where that
// point ends up, and the next step is measured from it.
struct Rect {
  int l, t, r, b;
  bool operator==(const Rect&) const = default;
};

// The border given here is the area's own and sets its minimum size; the program border that
// limits positions belongs to the view.
AreaRecord AreaAt(Rect r, int areaBorder = 0) {
  AreaRecord a;
  a.AreaRect_Left = r.l;
  a.AreaRect_Top = r.t;
  a.AreaRect_Right = r.r;
  a.AreaRect_Bottom = r.b;
  a.BorderWidth = areaBorder;
  return a;
}

Rect RectOf(const AreaRecord& a) { return {a.AreaRect_Left, a.AreaRect_Top, a.AreaRect_Right, a.AreaRect_Bottom}; }

// Pointer positions are in zoomed pixels, while the edges of an area are not.
LayoutView View(int border = 0, float zoom = 1.0f, int width = 64, int height = 32) {
  LayoutView v;
  v.zoom = zoom;
  v.width = width;
  v.height = height;
  v.border = border;
  return v;
}

// A drag of the area's hit code from (x0, y0) through the pointer points.
void Drag(AreaRecord& a, const std::list<AreaRecord*>& areas, int code, QPoint from, std::initializer_list<QPoint> to,
          const LayoutView& view, DragState* out = nullptr) {
  DragState s;
  s.lastX = from.x();
  s.lastY = from.y();
  // One state serves all the points. A fresh one for each point would lose the distance built up
  // while an edge is stuck.
  for (QPoint p : to) DragArea(a, areas, code, p.x(), p.y(), view, s);
  if (out) *out = s;
}

TEST(LayoutHitTest, HandlesBeforeInsidesTopmostAreaFirst) {
  AreaRecord a = AreaAt({10, 5, 30, 20}), b = AreaAt({20, 5, 50, 20});
  std::list<AreaRecord*> areas{&a, &b};
  struct Case {
    float zoom;
    int x, y;
    LayoutHit hit;
  };
  // The index is the place in the list counted from 1, with 0 for a miss, and the later area lies
  // on top. So (30, 12), on the right edge of area 1 at half height, still counts as the inside of
  // area 2. A corner handle reaches further inward than outward: for the corner at 10, x = 8 hits
  // and 7 misses.
  const Case cases[] = {
      {1, 8, 3, {1, HIT_TOP_LEFT}},   {1, 13, 8, {1, HIT_TOP_LEFT}},  {1, 7, 3, {0, HIT_NONE}},
      {1, 17, 3, {1, HIT_TOP}},       {1, 30, 12, {2, HIT_MOVE}},     {1, 15, 16, {1, HIT_MOVE}},
      {1, 35, 8, {2, HIT_TOP}},       {1, 52, 22, {2, HIT_BOTTOM_RIGHT}}, {1, 47, 12, {2, HIT_RIGHT}},
      {1, 18, 10, {2, HIT_LEFT}},     {1, 8, 21, {1, HIT_BOTTOM_LEFT}},   {2, 20, 10, {1, HIT_TOP_LEFT}},
      {2, 40, 24, {2, HIT_LEFT}},     {2, 60, 3, {0, HIT_NONE}},
  };
  for (const Case& c : cases) {
    const LayoutHit hit = HitTestAreas(areas, c.zoom, c.x, c.y);
    EXPECT_EQ(hit.index, c.hit.index) << c.zoom << " " << c.x << "," << c.y;
    EXPECT_EQ(hit.code, c.hit.code) << c.zoom << " " << c.x << "," << c.y;
  }
}

TEST(LayoutDrag, AnEdgeBesideAnotherSticksUpToSixPixels) {
  for (int k : {1, 2, 6, -1, -6}) {
    AreaRecord b = AreaAt({0, 0, 20, 16}), a = AreaAt({20, 0, 40, 16});
    std::list<AreaRecord*> areas{&b, &a};
    Drag(a, areas, HIT_LEFT, {20, 5}, {{20 + k, 5}}, View());
    EXPECT_EQ(a.AreaRect_Left, 20) << k;
  }
  // Step by step the stuck point stays where it stuck: at 7 the edge jumps
  // the whole distance.
  for (int sign : {1, -1}) {
    AreaRecord b = AreaAt({0, 0, 20, 16}), a = AreaAt({20, 0, 40, 16});
    std::list<AreaRecord*> areas{&b, &a};
    // If the last point followed the pointer while stuck, the steps of 1, 2, 3 and 1 would each be
    // short enough to stick, and a slow drag could never free the edge.
    Drag(a, areas, HIT_LEFT, {20, 5}, {{20 + sign, 5}, {20 + 3 * sign, 5}, {20 + 6 * sign, 5}, {20 + 7 * sign, 5}},
         View());
    EXPECT_EQ(a.AreaRect_Left, 20 + 7 * sign);
  }
}

TEST(LayoutDrag, FacingEdgesStickOnlyBesideEachOtherEqualEdgesAlways) {
  // The left edge of a faces the right edge of b at x = 20, but rows 0 to 10 and 20 to 30 do not
  // meet, so nothing holds it.
  AreaRecord a = AreaAt({20, 0, 40, 10}), b = AreaAt({0, 20, 20, 30});
  std::list<AreaRecord*> apart{&b, &a};
  Drag(a, apart, HIT_LEFT, {20, 5}, {{23, 5}}, View());
  EXPECT_EQ(a.AreaRect_Left, 23);

  // Here both are left edges at x = 20, which hold each other even though the rows are apart.
  AreaRecord c = AreaAt({20, 0, 40, 10}), d = AreaAt({20, 20, 50, 30});
  std::list<AreaRecord*> aligned{&d, &c};
  Drag(c, aligned, HIT_LEFT, {20, 5}, {{23, 5}}, View());
  EXPECT_EQ(c.AreaRect_Left, 20);
}

TEST(LayoutDrag, AnEdgeNearAnotherIsPulledOntoItWithThePointer) {
  for (float zoom : {1.0f, 2.0f}) {
    AreaRecord b = AreaAt({0, 0, 16, 16}), a = AreaAt({20, 0, 40, 16});
    std::list<AreaRecord*> areas{&b, &a};
    DragState s;
    const int z = static_cast<int>(zoom);
    // The pointer asks for 17, one pixel from the neighbour's edge at 16. At zoom 2 it goes from
    // 40 to 34, and the last point becomes 32, so it stays on the pulled edge.
    Drag(a, areas, HIT_LEFT, {20 * z, 5}, {{17 * z, 5}}, View(0, zoom), &s);
    EXPECT_EQ(a.AreaRect_Left, 16) << zoom;
    EXPECT_EQ(s.lastX, 16 * z) << zoom;
  }
}

TEST(LayoutDrag, EdgesStayInsideTheBorderAndKeepAMinimumSize) {
  {  // past the program border at zoom 1: the edge and the point at bw
    AreaRecord a = AreaAt({10, 5, 30, 20});
    std::list<AreaRecord*> areas{&a};
    DragState s;
    Drag(a, areas, HIT_LEFT, {10, 8}, {{0, 8}}, View(2), &s);
    EXPECT_EQ(a.AreaRect_Left, 2);
    EXPECT_EQ(s.lastX, 2);
  }
  // An area border of 2: never narrower or lower than 5, whichever edge.
  struct Case {
    int code;
    QPoint from, to;
    Rect expected;
  };
  // The minimum of 5 leaves one pixel between two borders of 2. The dragged edge stops there and
  // the opposite one stays put: dragging the left edge to 60 ends at 30 - 5 = 25.
  const Case cases[] = {
      {HIT_RIGHT, {30, 12}, {0, 12}, {10, 5, 15, 20}},
      {HIT_LEFT, {10, 12}, {60, 12}, {25, 5, 30, 20}},
      {HIT_BOTTOM, {20, 20}, {20, 0}, {10, 5, 30, 10}},
      {HIT_TOP_LEFT, {10, 5}, {63, 31}, {25, 15, 30, 20}},
  };
  for (const Case& c : cases) {
    AreaRecord a = AreaAt({10, 5, 30, 20}, 2);
    std::list<AreaRecord*> areas{&a};
    Drag(a, areas, c.code, c.from, {c.to}, View());
    EXPECT_EQ(RectOf(a), c.expected) << c.code;
  }
}

// The pull toward a neighbour's edge may not carry an edge past its limits.
TEST(LayoutDrag, ThePullKeepsTheLimits) {
  {  // the minimum size of an area with a border of 2
    AreaRecord b = AreaAt({0, 0, 13, 16}), a = AreaAt({10, 0, 30, 16}, 2);
    std::list<AreaRecord*> areas{&b, &a};
    DragState s;
    // The pointer asks for 17 and the neighbour's right edge at 13 would pull further, leaving a
    // width of 3. The minimum wins at 10 + 5 = 15, and the last point follows the edge.
    Drag(a, areas, HIT_RIGHT, {30, 5}, {{17, 5}}, View(), &s);
    EXPECT_EQ(RectOf(a), (Rect{10, 0, 15, 16}));
    EXPECT_EQ(s.lastX, 15);
  }
  {  // never past the opposite edge
    AreaRecord b = AreaAt({0, 0, 5, 16}), a = AreaAt({10, 0, 12, 16});
    std::list<AreaRecord*> areas{&b, &a};
    // A pull onto the edge at 5 would turn the area inside out, since its left edge is at 10.
    Drag(a, areas, HIT_RIGHT, {12, 5}, {{11, 5}}, View());
    EXPECT_EQ(RectOf(a), (Rect{10, 0, 11, 16}));
  }
  {  // never into the program border
    AreaRecord b = AreaAt({0, 0, 1, 16}), a = AreaAt({5, 0, 20, 16});
    std::list<AreaRecord*> areas{&b, &a};
    Drag(a, areas, HIT_LEFT, {5, 5}, {{4, 5}}, View(3));
    EXPECT_EQ(a.AreaRect_Left, 3);
    AreaRecord c = AreaAt({0, 20, 1, 30}), d = AreaAt({5, 0, 20, 16});
    std::list<AreaRecord*> moved{&c, &d};
    // The left edge stops at the border, 3, and the width of 15 is kept. The top began outside the
    // border and is brought to 3 while the bottom stays at 16, so the height shrinks.
    Drag(d, moved, HIT_MOVE, {10, 5}, {{9, 5}}, View(3));
    EXPECT_EQ(RectOf(d), (Rect{3, 3, 18, 16}));
  }
}

TEST(LayoutDrag, AMoveKeepsTheSizeAndStaysInsideTheBorder) {
  AreaRecord a = AreaAt({40, 5, 60, 20});
  std::list<AreaRecord*> areas{&a};
  DragState s;
  // A move of 10 would put the right edge at 70. The limit is 64 - 2 = 62, so the area moves by 2
  // and the last point goes from 50 to 52 only.
  Drag(a, areas, HIT_MOVE, {50, 10}, {{60, 10}}, View(2), &s);
  EXPECT_EQ(RectOf(a), (Rect{42, 5, 62, 20}));
  EXPECT_EQ(s.lastX, 52);

  AreaRecord b = AreaAt({10, 5, 30, 20});
  std::list<AreaRecord*> one{&b};
  // The first step stops at the left border after 8 of its 10 pixels and goes down by 4. The
  // second can go no further left, and the bottom stops at 32 - 2 = 30.
  Drag(b, one, HIT_MOVE, {15, 10}, {{5, 14}, {-20, 40}}, View(2));
  EXPECT_EQ(RectOf(b), (Rect{2, 15, 22, 30}));
}

TEST(LayoutDrag, OddRecordsArePulledInsideByTheFirstEdit) {
  // In turn: left and right swapped, wholly negative, wholly past the 64 x 32 screen, and empty.
  const Rect odd[] = {{50, 0, 10, 20}, {-30, -10, -5, -2}, {70, 40, 90, 60}, {10, 10, 10, 10}};
  for (const Rect& r : odd) {
    // The loop needs the hit codes to be consecutive from the top left handle to the move. Both
    // axes must come out valid even for a code that drags a single edge.
    for (int code = HIT_TOP_LEFT; code <= HIT_MOVE; ++code) {
      AreaRecord a = AreaAt(r), b = AreaAt({60, 30, 20, 2});
      std::list<AreaRecord*> areas{&b, &a};
      // The result does not matter here; the hit test only has to cope with such records,
      // including the inverted neighbour.
      HitTestAreas(areas, 2.0f, 30, 10);
      Drag(a, areas, code, {0, 0}, {{3, 3}}, View(2));
      EXPECT_GE(a.AreaRect_Left, 2) << code;
      EXPECT_GE(a.AreaRect_Top, 2) << code;
      EXPECT_LT(a.AreaRect_Left, a.AreaRect_Right) << code;
      EXPECT_LT(a.AreaRect_Top, a.AreaRect_Bottom) << code;
      EXPECT_LE(a.AreaRect_Right, 62) << code;
      EXPECT_LE(a.AreaRect_Bottom, 30) << code;
    }
  }
}

TEST(LayoutRelease, InternalCodeAreasStartOnAMultipleOfEight) {
  AreaRecord a = AreaAt({13, 0, 45, 16});
  // The left edge rounds down, 13 to 8, and the right edge moves by the same 5, so the width stays
  // 32. The return value tells whether anything moved.
  EXPECT_TRUE(SnapInternalCodeLeft(a));
  EXPECT_EQ(RectOf(a), (Rect{8, 0, 40, 16}));
  AreaRecord b = AreaAt({16, 0, 48, 16});
  EXPECT_FALSE(SnapInternalCodeLeft(b));
  EXPECT_EQ(RectOf(b), (Rect{16, 0, 48, 16}));
}

TEST(LayoutRelease, AClockGrowsToItsText) {
  struct Case {
    Rect area;
    QSize need;
    Rect expected;
    bool changed;
  };
  const Case cases[] = {
      {{10, 0, 20, 16}, {30, 16}, {10, 0, 40, 16}, true},
      {{40, 0, 60, 16}, {30, 16}, {32, 0, 62, 16}, true},   // pushed left at the border
      {{40, 0, 60, 16}, {80, 40}, {2, 2, 82, 42}, true},    // cannot fit: from the border
      {{10, 0, 40, 16}, {30, 16}, {10, 0, 40, 16}, false},
  };
  for (const Case& c : cases) {
    AreaRecord a = AreaAt(c.area);
    // An axis that is already large enough is left alone: the first two rows keep their top at 0
    // although the border is 2.
    EXPECT_EQ(GrowToClockText(a, c.need, 64, 32, 2), c.changed);
    EXPECT_EQ(RectOf(a), c.expected);
  }
}

TEST(LayoutRelease, AClockMeasuresItsTextWithItsFont) {
  AreaRecord clock = AreaAt({0, 0, 10, 10});
  DigitalClockRecord r{};
  const char16_t face[] = u"Arial";
  // The range includes the terminating zero of the literal.
  std::copy(std::begin(face), std::end(face), r.ShowStrFont_FontName);
  r.ShowStrFont_FontSize = 12;
  r.IsShowHour = r.IsShowMinite = r.IsShowSecond = 1;
  clock.Payload = r;
  const test_support::BoxFont font = test_support::BoxFont::Clock();
  const QSize small = DigitalClockTextSize(clock, font);
  EXPECT_GT(small.width(), 0);
  EXPECT_GT(small.height(), 0);
  // The payload holds its own copy of the record, so the new size has to be set there and not in
  // r.
  std::get<DigitalClockRecord>(clock.Payload).ShowStrFont_FontSize = 24;
  EXPECT_GT(DigitalClockTextSize(clock, font).width(), small.width());
  // An area without a clock payload yields a default QSize, which is invalid rather than 0 x 0.
  EXPECT_EQ(DigitalClockTextSize(AreaAt({0, 0, 10, 10}), font), QSize());
}

TEST(LayoutKeys, ArrowsMoveOnePixelAndStopAtTheBorder) {
  struct Case {
    Rect area;
    int key;
    Rect expected;
    bool changed;
  };
  // An area already at the border does not move and reports no change. One that starts outside is
  // trimmed, not shifted: {0, 5, 20, 10} becomes {2, 5, 20, 10} and loses two pixels of width.
  const Case cases[] = {
      {{2, 5, 20, 10}, Qt::Key_Left, {2, 5, 20, 10}, false},
      {{44, 5, 62, 10}, Qt::Key_Right, {44, 5, 62, 10}, false},
      {{2, 2, 20, 10}, Qt::Key_Up, {2, 2, 20, 10}, false},
      {{2, 5, 20, 30}, Qt::Key_Down, {2, 5, 20, 30}, false},
      {{10, 5, 20, 10}, Qt::Key_Left, {9, 5, 19, 10}, true},
      {{10, 5, 20, 10}, Qt::Key_Down, {10, 6, 20, 11}, true},
      {{0, 5, 20, 10}, Qt::Key_Left, {2, 5, 20, 10}, true},
      {{50, 5, 70, 10}, Qt::Key_Right, {50, 5, 62, 10}, true},
      {{10, 0, 20, 10}, Qt::Key_Up, {10, 2, 20, 10}, true},
  };
  for (const Case& c : cases) {
    AreaRecord a = AreaAt(c.area);
    EXPECT_EQ(MoveAreaByKey(a, c.key, 64, 32, 2), c.changed) << c.key;
    EXPECT_EQ(RectOf(a), c.expected) << c.key;
  }
}

TEST(LayoutAlign, TheSevenCodes) {
  struct Case {
    int code;
    Rect expected;
  };
  // Aligning to a side keeps the size, so right gives 62 - 20 = 42 for the left edge. The fill and
  // full codes stretch between the borders, and code 6 leaves the area as it was.
  const Case cases[] = {
      {ALIGN_TOP, {10, 2, 30, 17}},    {ALIGN_BOTTOM, {10, 15, 30, 30}},     {ALIGN_LEFT, {2, 5, 22, 20}},
      {ALIGN_RIGHT, {42, 5, 62, 20}},  {ALIGN_FILL, {2, 2, 62, 30}},         {ALIGN_FULL_WIDTH, {2, 5, 62, 20}},
      {ALIGN_FULL_HEIGHT, {10, 2, 30, 30}}, {6, {10, 5, 30, 20}},
  };
  for (const Case& c : cases) {
    AreaRecord a = AreaAt({10, 5, 30, 20});
    AlignArea(a, c.code, 64, 32, 2);
    EXPECT_EQ(RectOf(a), c.expected) << c.code;
  }
  EXPECT_TRUE(AlignCodeChangesSize(ALIGN_FILL));
  EXPECT_FALSE(AlignCodeChangesSize(ALIGN_LEFT));
}

}  // namespace
}  // namespace orvane_test
