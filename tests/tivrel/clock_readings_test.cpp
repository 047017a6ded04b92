// Timer, sensor and dynamic blocks with the box font (16 pixels: H 16, D 8):
// golden blocks, segment lists and layouts, virtual pixels, refusals.
#include <gtest/gtest.h>

#include "generator/glyph_strips.h"
#include "glyph_support.h"

using namespace glyph_test;

namespace {

// Renders one timer, sensor or dynamic area at a time and compares the block's bytes with values
// worked out by hand. Parameter builders give each test a small valid record, the test changes the
// fields it is about, and a render helper turns the record into a block. A timer or sensor block
// is a fixed header ending in a segment count, then 14-byte descriptors, then the glyph strips
// those descriptors point into by offset. Tests therefore read the count first and use it to find
// the descriptors. A dynamic block has no descriptors: its header is followed by 128 character
// cells.
TimerAreaParams Timer() {
  TimerAreaParams p{};
  p.ShowStrFont_FontSize = 12;
  p.TimeStrColor = 0x00FF00;
  p.ShowStrFont_FontColor = 0x0000FF;
  return p;
}

// Places the area at the origin, 80 wide, on a screen of colour type 1. With the default height of
// 16, one line of the box font fills the area, so y is 0 unless a test asks for more height.
std::vector<uint8_t> RenderTimer(const TimerAreaParams& p, int height = 16, bool vp = false) {
  return RenderBox(tivrel::RenderTimerArea, p, 0, 0, 80, height, 1, vp);
}

// Counting down to 2024-12-31 23:59:58 in hours and minutes with English
// labels, under the fixed text "Go" in an area 20 high: the text at y 0, the
// count at y 16.
TEST(Timer, GoldenBlock) {
  // The two colours differ so that the descriptors show which one was used: the count comes out as
  // code 2 and the fixed text as code 1.
  TimerAreaParams p = Timer();
  p.ShowType = 2;
  p.nYear = 2024;
  p.nMonth = 12;
  p.nDay = 31;
  p.nHour = 23;
  p.nMinute = 59;
  p.nSecond = 58;
  p.IsShowHour = p.IsShowMinute = 1;
  p.IsMutleLineShow = 1;
  SetField(p.ShowStr, u"Go");
  // The size field 0x01B0 is 432: 26 header bytes, 5 descriptors of 14 (70), 192 bytes of digit
  // cells and 144 of label and text strips. The year is little-endian, E8 07 for 2024, and the
  // last two bytes are the segment count.
  std::vector<uint8_t> expected = {1, 0xB0, 0x01, 0, 0, 7, 0, 0, 0, 0, 79, 0, 19, 0,
                                   0, 0,    0,    0xE8, 0x07, 12, 31, 23, 59, 58, 5, 0};
  // Offsets count from the start of the glyph data. Both digit segments share the strip at 0.
  // "Hour" starts after it at 192 and takes 32 / 8 * 16 = 64 bytes, so "Min" starts at 256 and, 48
  // bytes on, "Go" at 304.
  Append(expected, DescriptorBytes(0, 16, 8, 0, 8, 16, 2));
  Append(expected, DescriptorBytes(0xFFFF, 16, 255, 192, 32, 16, 2));
  Append(expected, DescriptorBytes(0xFFFF, 16, 11, 0, 8, 16, 2));
  Append(expected, DescriptorBytes(0xFFFF, 16, 255, 256, 24, 16, 2));
  // The fixed text is described last although it stands above the count, so its strip also ends
  // the block.
  Append(expected, DescriptorBytes(0, 0, 255, 304, 16, 16, 1));
  Append(expected, BoxDigitStrip16());
  Append(expected, std::vector<uint8_t>(64 + 48 + 32, 0x00));  // "Hour", "Min", "Go": solid boxes
  ASSERT_EQ(expected.size(), 432u);
  EXPECT_EQ(RenderTimer(p, 20), expected);
}

// Show type 4 puts a colon only between two shown units, so seconds alone give a single segment.
// Show type 7 still writes a label descriptor, of width 0, which takes no strip bytes.
TEST(Timer, SegmentsByShowType) {
  struct Case {
    int showType;
    int day, hour, minute, second;
    std::vector<std::pair<int, int>> segs;  // kind, width
  } cases[] = {
      {2, 0, 1, 1, 0, {{8, 8}, {255, 32}, {11, 8}, {255, 24}}},
      {4, 1, 1, 1, 1, {{6, 8}, {255, 4}, {8, 8}, {255, 4}, {11, 8}, {255, 4}, {13, 8}}},
      {4, 0, 0, 0, 1, {{13, 8}}},
      {0, 1, 0, 0, 0, {{6, 8}, {255, 16}}},
      {1, 0, 1, 0, 0, {{8, 8}, {255, 16}}},
      {3, 0, 0, 1, 0, {{11, 8}, {255, 8}}},
      {7, 0, 0, 0, 1, {{13, 8}, {255, 0}}},
      {2, 0, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.showType);
    TimerAreaParams p = Timer();
    p.ShowType = c.showType;
    p.IsShowDay = c.day;
    p.IsShowHour = c.hour;
    p.IsShowMinute = c.minute;
    p.IsShowSecond = c.second;
    const auto b = RenderTimer(p);
    ASSERT_EQ(U16(b, 24), static_cast<int>(c.segs.size()));
    const auto s = Descriptors(b, 26, c.segs.size());
    // The digit strip is there even when no segment is: 12 cells of 8 x 16 pixels at 16 bytes each
    // make 192, so the empty case is 26 + 192 bytes long.
    size_t glyphs = 192;
    for (size_t i = 0; i < c.segs.size(); ++i) {
      EXPECT_EQ(s[i].kind, c.segs[i].first) << i;
      EXPECT_EQ(s[i].width, c.segs[i].second) << i;
      EXPECT_EQ(s[i].x, i == 0 ? 0 : 0xFFFF) << i;
      EXPECT_EQ(s[i].y, 0);
      // Strip rows are whole bytes, so a colon 4 wide takes 8 pixels a row, or 16 bytes. Each
      // label adds its own strip, even when the same colon occurs three times.
      if (s[i].kind == 255) glyphs += static_cast<size_t>(tivrel::RoundUpTo8(s[i].width) / 8 * 16);
    }
    EXPECT_EQ(b.size(), 26 + 14 * c.segs.size() + glyphs) << "no strip for a dropped colon";
  }
}

TEST(Timer, TextPlacement) {
  struct Case {
    int multi, count;
    int textX, textY, countX, countY;
  } cases[] = {
      {1, 1, 0, 4, 0, 20},   // (40 - 32) / 2 = 4, count one line below
      {1, 0, 0, 12, -1, -1}, // alone on its line: centred
      {0, 1, 0, 12, 16, 12}, // one line: the count after the text
      {0, 0, 0, 0, -1, -1},  // alone on one line: at the top
  };
  for (const Case& c : cases) {
    TimerAreaParams p = Timer();
    p.IsMutleLineShow = c.multi;
    p.IsShowSecond = c.count;
    SetField(p.ShowStr, u"Go");
    const auto b = RenderTimer(p, 40);
    const size_t n = static_cast<size_t>(U16(b, 24));
    const auto s = Descriptors(b, 26, n);
    // Show type 0 puts a label after the seconds, which gives digits, label and text. The text is
    // last, so back() finds it with or without a count.
    ASSERT_EQ(n, c.count ? 3u : 1u);
    EXPECT_EQ(s.back().x, c.textX);
    EXPECT_EQ(s.back().y, c.textY);
    if (c.count) {
      EXPECT_EQ(s[0].x, c.countX);
      EXPECT_EQ(s[0].y, c.countY);
      EXPECT_EQ(s[1].x, 0xFFFF);
    }
  }
}

// Virtual pixels: positions rounded down to even, but the follow marker
// stays 65535 so that the controller still sees it.
TEST(Timer, VirtualPixelKeepsTheFollowMarker) {
  // Virtual pixels double the cell to 16 x 32. The text is 48 wide and on the same line, so the
  // count starts at x 48.
  TimerAreaParams p = Timer();
  p.ShowType = 3;
  p.IsShowHour = p.IsShowMinute = 1;
  SetField(p.ShowStr, u"abc");  // 2 * 24 = 48 wide
  const auto b = RenderTimer(p, 35, true);
  // Five descriptors: hour digits, "h", minute digits, the minute label and the text.
  const auto s = Descriptors(b, 26, 5);
  EXPECT_EQ(s[0].x, 48);
  EXPECT_EQ(s[0].y, 0) << "(35 - 32) / 2 = 1, rounded down";
  for (int i : {1, 2, 3}) EXPECT_EQ(s[i].x, 0xFFFF) << i;
  EXPECT_EQ(s[0].width, 16);
  EXPECT_EQ(s[0].height, 32);
  EXPECT_EQ(s[1].width, 16) << "\"h\" measured 8, doubled";
  // The first label follows 12 digit cells of 16 x 32 pixels, 64 bytes each.
  EXPECT_EQ(s[1].offset, 12 * 64);
}

// Value, unit and title get different colours, codes 1, 3 and 7 in the golden block, so a swapped
// colour shows. The title stays hidden until a test sets IsShowStr.
SensorAreaParams Sensor() {
  SensorAreaParams p{};
  p.ShowFont_FontSize = 12;
  p.ShowFont_FontColor = 0x0000FF;
  p.UnitColor = 0x00FFFF;
  p.ShowStrColor = 0xFFFFFF;
  p.WarningColor = 0x00FF00;
  return p;
}

std::vector<uint8_t> RenderSensor(const SensorAreaParams& p, int width = 64, int height = 16, int colorType = 3,
                                  bool vp = false, int* rc = nullptr) {
  return RenderBox(tivrel::RenderSensorArea, p, 0, 0, width, height, colorType, vp, rc);
}

// A temperature in degrees Celsius corrected by -12.5, titled "T", on one
// line of a three-colour screen.
TEST(Sensor, GoldenBlock) {
  SensorAreaParams p = Sensor();
  p.PrecisionLevel = 1;
  p.WarningType = 3;
  p.WarningValue = 300;
  p.AlterValue = -12.5f;
  p.IsShowStr = 1;
  SetField(p.ShowStr, u"T");
  // The size 0x0126 is 294: 28 header bytes, 3 descriptors (42), 192 of digit cells and two strips
  // of 16. The correction is two signed bytes, F4 for -12 and FB for -5 tenths.
  std::vector<uint8_t> expected = {1, 0x26, 0x01, 0, 0, 12, 0, 0, 0, 0, 63, 0, 15, 0, 0, 0,
                                   1, 2,    0x2C, 0, 0, 0xF4, 0xFB, 2, 0, 0, 3, 0};
  // Here the title comes first, unlike the timer's text. The value starts at 16, after the 8-wide
  // title and one empty digit cell.
  Append(expected, DescriptorBytes(0, 0, 255, 192, 8, 16, 7));
  Append(expected, DescriptorBytes(16, 0, 14, 0, 8, 16, 1));
  Append(expected, DescriptorBytes(0xFFFF, 0, 255, 208, 8, 16, 3));
  // Each byte is one cell's row, repeated 16 times, with a set bit dark: 0x0F lights only the
  // right four pixels, 0x81 the middle six.
  Append(expected, UniformCells(16, {0x00, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x81, 0x1F}));
  Append(expected, std::vector<uint8_t>(32, 0x00));  // "T", "℃"
  ASSERT_EQ(expected.size(), 294u);
  EXPECT_EQ(RenderSensor(p), expected);
}

// The block type is 12 + 16 * nType. For type 0, choices 1 and 3 change the value kind, 2 and 3
// drop the unit, and an unknown choice such as 9 acts as 0. For type 2 an unknown choice drops the
// unit instead.
TEST(Sensor, KindsAndUnits) {
  struct Case {
    int type, unitChoice;
    int blockType, valueKind, unitWidth;  // 0: no unit segment
  } cases[] = {
      {0, 0, 12, 14, 8},  {0, 1, 12, 30, 8},  {0, 2, 12, 14, 0},  {0, 3, 12, 30, 0},  {0, 9, 12, 14, 8},
      {1, 0, 28, 17, 8},  {1, 1, 28, 17, 0},  {2, 0, 44, 18, 16}, {2, 1, 44, 18, 32}, {2, 5, 44, 18, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << "/" << c.unitChoice);
    SensorAreaParams p = Sensor();
    p.nType = c.type;
    p.TemperatureType = c.unitChoice;
    const auto b = RenderSensor(p);
    EXPECT_EQ(b[5], c.blockType);
    const size_t n = c.unitWidth ? 2 : 1;
    ASSERT_EQ(U16(b, 26), static_cast<int>(n));
    const auto s = Descriptors(b, 28, n);
    EXPECT_EQ(s[0].kind, c.valueKind);
    if (c.unitWidth) {
      EXPECT_EQ(s[1].width, c.unitWidth);
      EXPECT_EQ(s[1].x, 0xFFFF);
      EXPECT_EQ(s[1].offset, 192);
    }
  }
}

TEST(Sensor, KindsOutsideTheThreeAreRefused) {
  for (int type : {3, 5, -1}) {
    SensorAreaParams p = Sensor();
    p.nType = type;
    int rc = 0;
    EXPECT_TRUE(RenderSensor(p, 64, 16, 3, false, &rc).empty());
    EXPECT_EQ(rc, KX_ERR_INVALID_ARGUMENT) << type;
  }
}

// Both parts are cut toward zero and both carry the sign: -1.5 gives -1 and -5, and 2.25 gives 2
// and 2. The nearest float to 25.9 lies just below it, so cutting its fraction naively would give
// 8 tenths, not 9.
TEST(Sensor, CorrectionInTenths) {
  struct Case {
    float value;
    uint8_t whole, rest;
  } cases[] = {{-1.5f, 0xFF, 0xFB}, {2.25f, 2, 2}, {-12.5f, 0xF4, 0xFB}, {0.0f, 0, 0}, {25.9f, 25, 9}};
  for (const Case& c : cases) {
    SensorAreaParams p = Sensor();
    p.AlterValue = c.value;
    const auto b = RenderSensor(p);
    EXPECT_EQ(b[21], c.whole) << c.value;
    EXPECT_EQ(b[22], c.rest) << c.value;
  }
}

// With a title on its own line, the spare height is shared out as V: the title at y V = 2, the
// value at 2 + 16 + 2 * 2 = 22. The title is centred at (64 - 8) / 2 = 28.
TEST(Sensor, Layouts) {
  struct Case {
    int multi, title, precision;
    int titleX, titleY, valueX, valueY;
  } cases[] = {
      {1, 1, 1, 28, 2, 8, 22},    // V = (40 - 32) / 4 = 2; value (64 - 5 * 8 - 8) / 2
      {1, 1, 0, 28, 2, 16, 22},   // three digit cells
      {1, 0, 1, -1, -1, 8, 12},
      {0, 1, 1, 0, 12, 16, 12},   // one digit cell after the title
      {0, 0, 1, -1, -1, 0, 12},
  };
  for (const Case& c : cases) {
    SensorAreaParams p = Sensor();
    p.IsMutleLineShow = c.multi;
    p.IsShowStr = c.title;
    p.PrecisionLevel = c.precision;
    SetField(p.ShowStr, u"T");
    const auto b = RenderSensor(p, 64, 40);
    const size_t n = c.title ? 3 : 2;
    ASSERT_EQ(U16(b, 26), static_cast<int>(n));
    const auto s = Descriptors(b, 28, n);
    const Descriptor& value = s[c.title ? 1 : 0];
    if (c.title) {
      EXPECT_EQ(s[0].x, c.titleX);
      EXPECT_EQ(s[0].y, c.titleY);
    }
    EXPECT_EQ(value.x, c.valueX);
    EXPECT_EQ(value.y, c.valueY);
    EXPECT_EQ(s.back().y, c.valueY) << "the unit on the value's line";
  }
  // A title that IsShowStr hides is not sent.
  SensorAreaParams p = Sensor();
  SetField(p.ShowStr, u"T");
  EXPECT_EQ(U16(RenderSensor(p), 26), 2);
}

// The unit keeps the follow marker while title and value get real positions; its measured width of
// 8 is doubled to 16.
TEST(Sensor, VirtualPixelKeepsTheFollowMarker) {
  SensorAreaParams p = Sensor();
  p.IsShowStr = 1;
  SetField(p.ShowStr, u"abc");
  const auto b = RenderSensor(p, 64, 37, 1, true);
  const auto s = Descriptors(b, 28, 3);
  EXPECT_EQ(s[0].y, 2) << "(37 - 32) / 2 = 2";
  EXPECT_EQ(s[1].x, 64) << "48 + 16";
  EXPECT_EQ(s[2].x, 0xFFFF);
  EXPECT_EQ(s[2].width, 16);
}

// Area 3 in the dynamic set, centred, green: byte 21 is the digit "3"; the
// colour is a code even on a full-colour screen.
TEST(Dynamic, GoldenBlock) {
  DynamicAreaParams p{};
  p.FontProp_FontSize = 12;
  p.FontProp_FontColor = 0x00FF00;
  p.Id = 3;
  p.nAlign = 1;
  const auto b = RenderBox(tivrel::RenderDynamicArea, p, 5, 2, 20, 10, 4);
  // 0x081D is 2077: a 29-byte header and 128 cells of 16 bytes. The area is only 10 high, but the
  // cells keep the font's full height of 16.
  std::vector<uint8_t> expected = {1, 0x1D, 0x08, 0, 0, 11, 5, 0, 2, 0, 24, 0, 11, 0,
                                   3, 1,    8,    0, 16, 0, 2, 0x33, 0, 0, 0, 0, 0, 0, 0};
  // Character codes 0 to 127 right-aligned in 8 x 16 cells: solid except the
  // narrow signs and the blank.
  for (int code = 0; code < 128; ++code) {
    uint8_t row = 0x00;
    switch (code) {
      case ' ': row = 0xFF; break;
      case '1':
      case ':': row = 0x0F; break;
      case '/': row = 0x07; break;
      case '-': row = 0x03; break;
      case '.': row = 0x1F; break;
    }
    Append(expected, std::vector<uint8_t>(16, row));
  }
  ASSERT_EQ(expected.size(), 2077u);
  EXPECT_EQ(b, expected);
}

// Cells double to 16 x 32, so each takes 64 bytes, while the header stays 29 bytes long.
TEST(Dynamic, VirtualPixelCells) {
  DynamicAreaParams p{};
  p.FontProp_FontSize = 12;
  p.Id = 7;
  const auto b = RenderBox(tivrel::RenderDynamicArea, p, 0, 0, 64, 32, 1, true);
  EXPECT_EQ(U16(b, 16), 16);
  EXPECT_EQ(U16(b, 18), 32);
  EXPECT_EQ(b.size(), 29u + 128 * 64);
  EXPECT_EQ(b[21], '7');
}

}  // namespace
