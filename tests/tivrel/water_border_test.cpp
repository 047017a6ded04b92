// Water borders: the pattern and its three turned copies, and the block head.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include "fixture.h"
#include "generator/qt_host.h"
#include "program_decoder.h"

using namespace tivrel_test;

namespace {

// Borders are generated through the exported calls, decoded as program data, and compared byte by
// byte or pixel by pixel with the pattern image they come from. A border block is a 30-byte head
// followed by the top, right, bottom and left pieces. Block does the whole round from program set
// to block bytes, and Pattern loads the built-in image that serves as the reference. The last test
// uses the same round for voice and internal code areas, whose blocks are compared in full.
class WaterBorderTest : public TivrelTest {
 protected:
  // Generates one water border over (0, 0, 128, 32) and returns its block.
  std::vector<uint8_t> Block(int colorType, const WaterBorderParams& p, int* rc = nullptr) {
    ProgramSet* set = KX_CreateProgram(128, 32, colorType, 0, nullptr, 1);
    EXPECT_EQ(KX_AddProgram(set, 1, 0, 1), 0);
    AreaRect r{0, 0, 128, 32};
    EXPECT_EQ(KX_AddWaterBorder(set, 1, 1, &r, &p), 0);
    const int result = KX_GenerateProgramData(set);
    // A refused border shows up only here, when the data is generated; adding it succeeds even
    // with a bad pattern. The caller then gets the code in rc and an empty block.
    if (rc) *rc = result;
    std::vector<uint8_t> block;
    if (result == 0) {
      sim::ProgramData d;
      EXPECT_TRUE(sim::DecodeProgramData(set->data(), set->dataSize(), d));
      block = d.programs.at(0).areas.at(0).bytes;
    }
    KX_DeleteProgram(set);
    return block;
  }
  static WaterBorderParams Builtin(int type, int value, int colour = 255) {
    WaterBorderParams p{};
    p.source = 0;
    p.BorderType = type;
    p.BorderValue = value;
    p.BorderColor = colour;
    p.BorderStyle = 258;
    p.speed = 300;
    return p;
  }
  static QImage Pattern(int resource) {
    tivrel::EnsureGuiApplication();
    // Converting to one format lets the tests read any pattern's pixels the same way, whatever
    // depth its file has.
    return QImage(QStringLiteral(":/waterborder/wb%1.bmp").arg(resource)).convertToFormat(QImage::Format_RGB32);
  }
};

// Lit state of pixel (x, y) of a one-plane piece with the given row length.
bool LitBit(const uint8_t* piece, int rowBytes, int x, int y) {
  // A clear bit is a lit pixel, and the lowest bit of a byte is its leftmost pixel: x = 9 is bit 1
  // of the row's second byte.
  return (piece[y * rowBytes + x / 8] & (1 << (x % 8))) == 0;
}

TEST_F(WaterBorderTest, HeadAndSizes) {
  const auto b = Block(1, Builtin(0, 16, 0x00FF00));
  ASSERT_EQ(b.size(), 150u);  // 30 + 2 * (28 + 32)
  // Bytes 10 and 12 are the last column and row, 127 and 31. Byte 14 is the pattern's height. The
  // final four pairs are the piece sizes: 4 bytes * 7 rows = 28 for the top and bottom, and 1 byte
  // * 32 rows = 32 for the sides.
  const uint8_t head[30] = {1, 150, 0, 0, 0, 15, 0, 0, 0, 0, 0x7F, 0, 0x1F, 0, 7, 1, 2, 0, 44, 0, 0, 0,
                            28, 0, 32, 0, 28, 0, 32, 0};
  EXPECT_TRUE(std::equal(head, head + 30, b.begin()));

  const auto full = Block(4, Builtin(0, 6));
  // Full colour takes 3 bytes a pixel, so a piece is 32 * 3 * 3 = 288 bytes, and 30 + 4 * 288 =
  // 1182. The side pieces are not padded to 8 columns here, unlike those made of bit planes.
  ASSERT_EQ(full.size(), 1182u);  // 3 rows: pieces of 288 bytes
  EXPECT_EQ(full[14], 3);
  EXPECT_EQ(full[22] | (full[23] << 8), 288);
  EXPECT_EQ(full[24] | (full[25] << 8), 288);
}

TEST_F(WaterBorderTest, EveryBuiltinPatternHasItsGroupHeight) {
  struct Group {
    int type, base, count;
    // A pair covers the indexes after the previous pair's up to its own: in the first group {5, 2}
    // means patterns 3 to 5 are 2 rows high. The pairs must be in ascending order, because h only
    // moves forward.
    std::vector<std::pair<int, int>> heights;  // (last index, height)
  } groups[] = {
      {0, 1000, 40, {{2, 1}, {5, 2}, {11, 3}, {15, 4}, {33, 7}, {39, 8}}},
      {1, 1050, 35, {{0, 1}, {4, 2}, {11, 3}, {17, 4}, {33, 7}, {34, 8}}},
      {2, 1100, 99, {{9, 1}, {20, 2}, {29, 3}, {50, 4}, {65, 5}, {78, 6}, {88, 7}, {98, 8}}},
  };
  for (const auto& g : groups) {
    size_t h = 0;
    for (int i = 0; i < g.count; ++i) {
      while (i > g.heights[h].first) ++h;
      const QImage img = Pattern(g.base + i);
      ASSERT_FALSE(img.isNull()) << g.base + i;
      EXPECT_EQ(img.width(), 32);
      EXPECT_EQ(img.height(), g.heights[h].second) << g.base + i;
    }
    int rc = 0;
    EXPECT_TRUE(Block(1, Builtin(g.type, g.count), &rc).empty()) << "index past the group";
    EXPECT_EQ(rc, -16);
  }
  int rc = 0;
  Block(1, Builtin(3, 0), &rc);
  EXPECT_EQ(rc, -16);
}

// The four pieces are the pattern as it runs along the top, right, bottom and
// left edges, the outer edge always outside.
TEST_F(WaterBorderTest, PiecesAreThePatternTurned) {
  const QImage pattern = Pattern(1000 + 16);  // single colour, 7 rows
  const int h = pattern.height();
  const auto b = Block(1, Builtin(0, 16));
  ASSERT_EQ(b.size(), 150u);
  const uint8_t* top = b.data() + 30;
  const uint8_t* right = top + 28;
  const uint8_t* bottom = right + 32;
  const uint8_t* left = bottom + 28;
  int lit = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 32; ++x) {
      // A mark counts as lit from a red value of 64 upwards.
      const bool on = qRed(pattern.pixel(x, y)) >= 64;
      lit += on;
      EXPECT_EQ(LitBit(top, 4, x, y), on) << "top " << x << "," << y;
      // Pattern pixel (3, 0) traced through a 7-row pattern: the bottom piece has it at (28, 6),
      // the left piece at (0, 28) and the right piece at (7, 3). The bottom is a half turn, the
      // sides are quarter turns.
      EXPECT_EQ(LitBit(bottom, 4, 31 - x, h - 1 - y), on) << "bottom";
      EXPECT_EQ(LitBit(left, 1, y, 31 - x), on) << "left";
      EXPECT_EQ(LitBit(right, 1, 7 - y, x), on) << "right";
    }
  // A pattern without lit pixels would match blank pieces and prove little about the turning.
  EXPECT_GT(lit, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 8 - h; ++x) EXPECT_FALSE(LitBit(right, 1, x, y)) << "right piece pads on its inner side";
}

TEST_F(WaterBorderTest, SingleColourPatternsTakeTheBorderColour) {
  const QImage pattern = Pattern(1000 + 16);
  // Green on a two-colour screen: the red plane stays dark, the green plane
  // shows the marks.
  const auto b = Block(2, Builtin(0, 16, 0x00FF00));
  // Two planes double each piece: 56 bytes for the top and bottom, 64 for the sides.
  ASSERT_EQ(b.size(), 30u + 2 * (56 + 64));
  const uint8_t* top = b.data() + 30;
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 32; ++x) {
      EXPECT_FALSE(LitBit(top, 4, x, y));
      // Within a piece the whole red plane comes first, so the green plane of the top starts 4 * 7
      // = 28 bytes in.
      EXPECT_EQ(LitBit(top + 28, 4, x, y), qRed(pattern.pixel(x, y)) >= 64);
    }
  // Two-colour patterns keep their own colours whatever the border colour.
  EXPECT_EQ(Block(2, Builtin(1, 20, 0x00FF00)), Block(2, Builtin(1, 20, 255)));
}

TEST_F(WaterBorderTest, PatternFromAFile) {
  tivrel::EnsureGuiApplication();
  QImage img(16, 3, QImage::Format_RGB888);
  img.fill(Qt::black);
  img.setPixel(0, 0, qRgb(255, 0, 0));  // stretched to 2 pixels at 32 wide
  const auto path = root_ / "pattern.bmp";
  ASSERT_TRUE(img.save(QString::fromStdString(path.string())));
  WaterBorderParams p{};
  p.source = 1;
  p.BorderColor = 255;
  const std::u16string wide = Wide(path.string());
  // No terminator is copied. The path ends properly because p{} zeroed the field, and it must be
  // shorter than that field.
  std::copy(wide.begin(), wide.end(), p.filePath);
  const auto b = Block(1, p);
  ASSERT_EQ(b.size(), 30u + 2 * (12 + 32));
  // The stretched red pixel clears bits 0 and 1, which turns 0xFF into 0xFC. The height stays at 3
  // rows, so a top piece is 12 bytes.
  EXPECT_EQ(b[30], 0xFC);
  EXPECT_EQ(b[31], 0xFF);

  // Nine rows is one more than the highest built-in pattern, and is refused with the same code as
  // a missing file.
  QImage tall(32, 9, QImage::Format_RGB888);
  tall.fill(Qt::red);
  ASSERT_TRUE(tall.save(QString::fromStdString((root_ / "tall.bmp").string())));
  const struct {
    std::string file;
    int code;
  } refused[] = {{"missing.bmp", -16}, {"tall.bmp", -16}};
  for (const auto& c : refused) {
    WaterBorderParams q{};
    q.source = 1;
    const std::u16string w = Wide((root_ / c.file).string());
    std::copy(w.begin(), w.end(), q.filePath);
    int rc = 0;
    EXPECT_TRUE(Block(1, q, &rc).empty());
    EXPECT_EQ(rc, c.code) << c.file;
  }
}

TEST_F(WaterBorderTest, UnterminatedPathIsReadToItsFieldSize) {
  WaterBorderParams p{};
  p.source = 1;
  // With no zero in the field, the reader has to stop at the array's end. The resulting name
  // matches no file, hence -16.
  std::fill(std::begin(p.filePath), std::end(p.filePath), u'a');
  int rc = 0;
  EXPECT_TRUE(Block(1, p, &rc).empty());
  EXPECT_EQ(rc, -16);
}

class SpokenTextTest : public TivrelTest {};

TEST_F(SpokenTextTest, VoiceAndInternalCodeBlocks) {
  for (int colorType : {1, 4}) {
    ProgramSet* set = KX_CreateProgram(128, 32, colorType, 0, nullptr, 1);
    ASSERT_EQ(KX_AddProgram(set, 1, 0, 1), 0);
    VoiceAreaParams empty{u"", 5, 2};
    VoiceAreaParams hello{u"你好", 300, 1};
    ASSERT_EQ(KX_AddVoiceArea(set, 1, 1, &empty), 0);
    // Both voice areas use number 1 and both are kept, as separate blocks in the order they were
    // added.
    ASSERT_EQ(KX_AddVoiceArea(set, 1, 1, &hello), 0);
    AreaRect r{0, 0, 64, 16};
    NeiMaParams np{7, 0, 3, 0x1234};
    ASSERT_EQ(KX_AddNeiMaArea(set, 1, 2, &r, u"0123456789", 24, 0x00C0FF, &np), 0);
    ASSERT_EQ(KX_GenerateProgramData(set), 0);
    sim::ProgramData d;
    ASSERT_TRUE(sim::DecodeProgramData(set->data(), set->dataSize(), d));
    const auto& areas = d.programs[0].areas;
    ASSERT_EQ(areas.size(), 3u);

    std::vector<uint8_t> voice0(20, 0);
    voice0[0] = 1;
    voice0[1] = 20;
    voice0[5] = 177;
    voice0[14] = 5;
    voice0[15] = 2;
    EXPECT_EQ(areas[0].bytes, voice0);
    // The text is stored in GBK, two bytes for each of the two characters, so the length is 20 + 4
    // = 24. Byte 14 holds 44, the low byte of 300.
    const std::vector<uint8_t> voice1 = {1, 24, 0, 0, 0, 177, 0, 0, 0, 0, 0, 0, 0, 0, 44, 1, 0, 0, 0, 0,
                                         0xC4, 0xE3, 0xBA, 0xC3};
    EXPECT_EQ(areas[1].bytes, voice1);

    const auto& nm = areas[2].bytes;
    ASSERT_EQ(nm.size(), 36u);
    // The length is 26 + 10 characters = 36. The edges are inclusive, 63 and 15, and 0x1234 is
    // stored low byte first.
    const uint8_t head[26] = {1, 36, 0, 0, 0, 14, 0, 0, 0, 0, 63, 0, 15, 0, 0, 0, 0, 7, 3, 0x34, 0x12, 24, 10, 0, 0, 0};
    std::vector<uint8_t> expected(head, head + 26);
    if (colorType == 4) {
      // The colour has red in its lowest byte, so 0x00C0FF is written as red 0xFF, green 0xC0,
      // blue 0.
      expected[14] = 0xFF;
      expected[15] = 0xC0;
      expected[16] = 0x00;
    } else {
      expected[14] = 3;  // red and green above 128
    }
    expected.insert(expected.end(), {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'});
    EXPECT_EQ(nm, expected) << "colour type " << colorType;
    KX_DeleteProgram(set);
  }
}

}  // namespace
