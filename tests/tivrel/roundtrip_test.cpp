// Pictures go through the encoders and the program data and come back out of
// the simulator's decoder as the LEDs a controller would light.
#include <gtest/gtest.h>

#include "fixture.h"
#include "generator/renderers.h"
#include "program_decoder.h"

using namespace tivrel_test;

namespace {

// A deterministic picture: colour channels on and off in a pattern.
uint32_t Colour(int x, int y) {
  // Each channel switches between a value above and one below the threshold of 64 in `Shown`.
  // Blue's lower value 0x3F is 63, just under it, so an encoder that is off by one is caught. The
  // pixel at (0, 0) is FFC03F.
  const uint32_t r = ((x + y) % 3 == 0) ? 0xFF : 0x20;
  const uint32_t g = (x % 2 == 0) ? 0xC0 : 0x00;
  const uint32_t b = (y % 4 == 1) ? 0x80 : 0x3F;
  return (r << 16) | (g << 8) | b;
}

// What a controller of a colour type shows for a source colour.
uint32_t Shown(uint32_t c, int colorType) {
  // Type 4 keeps the full colour. The others reduce each channel to on or off at 64 and drop those
  // the type lacks: FFC03F shows as FF0000 for type 1 and as FFFF00 for types 2 and 3.
  if (colorType == 4) return c;
  uint32_t out = 0;
  if (((c >> 16) & 0xFF) >= 64) out |= 0xFF0000;
  if (colorType >= 2 && ((c >> 8) & 0xFF) >= 64) out |= 0x00FF00;
  if (colorType >= 3 && (c & 0xFF) >= 64) out |= 0x0000FF;
  return out;
}

// Takes the place of the effect renderer: it draws the pattern into a 24-bit bitmap and encodes it
// as the single page of the item.
int DrawPattern(tivrel::ImageTextItem& item, const tivrel::InclusiveRect& rect, const tivrel::GenContext& ctx) {
  const int w = rect.width(), h = rect.height();
  const int stride = tivrel::DibStride(w);
  std::vector<uint8_t> dib(size_t(stride) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Bitmap rows are stored bottom-up and pixels as blue, green, red. For a height of 11, row 0
      // of the picture goes to row 10 of the buffer.
      uint8_t* p = dib.data() + size_t(h - 1 - y) * stride + x * 3;
      const uint32_t c = Colour(x, y);
      p[0] = uint8_t(c);
      p[1] = uint8_t(c >> 8);
      p[2] = uint8_t(c >> 16);
    }
  size_t plane = 0;
  item.pageCount = 1;
  // `FrameDataSize` also fills in `plane`, which the encoder needs below, so this call has to come
  // first.
  item.pageData.assign(tivrel::FrameDataSize(rect, ctx.colorType, 1, &plane), 0xFF);
  tivrel::WritePageHeader(item.pageData.data(), 1, 2, 3, h, w);
  // The pixel data starts after the 8-byte page header.
  tivrel::EncodeAreaBitmap(plane, tivrel::BitOffset(rect), w, h, dib.data(), item.pageData.data() + 8, stride,
                           ctx.colorType, false);
  return 0;
}

class RoundTripTest : public TivrelTest {};

TEST_F(RoundTripTest, EveryColourTypeAtAnOddLeftEdge) {
  tivrel::ScopedRenderer<tivrel::ItemRenderer> r{tivrel::Renderers().effect, &DrawPattern};
  for (int colorType : {1, 2, 3, 4}) {
    ProgramSet* set = KX_CreateProgram(96, 32, colorType, 0, nullptr, 1);
    ASSERT_EQ(KX_AddProgram(set, 1, 5, 1), 0);
    // Left edge 13 is not a multiple of 8, so rows do not begin on a byte boundary of one-bit
    // planes. The bottom edge is inclusive: 3 + 11 - 1 = 13.
    AreaRect rect{13, 3, 37, 11};
    ASSERT_EQ(KX_AddImageTextArea(set, 1, 1, &rect, 1), 0);
    ASSERT_EQ(KX_AddSimpleBackToImageTextArea(set, 1, 1, 0, 0, 0, 1, 1), 0);
    ASSERT_EQ(KX_GenerateProgramData(set), 0);

    sim::ProgramData decoded;
    std::string error;
    ASSERT_TRUE(sim::DecodeProgramData(set->data(), set->dataSize(), decoded, &error)) << error;
    ASSERT_EQ(decoded.programs.size(), 1u);
    ASSERT_EQ(decoded.programs[0].areas.size(), 1u);
    const auto& area = decoded.programs[0].areas[0];
    EXPECT_EQ(area.left, 13);
    EXPECT_EQ(area.bottom, 13);
    ASSERT_EQ(area.pages.size(), 1u);
    const sim::Page& page = area.pages[0];
    EXPECT_EQ(page.width, 37);
    EXPECT_EQ(page.height, 11);
    // The assertion ends the test at the first wrong pixel, so a shifted picture gives one message
    // instead of hundreds.
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 37; ++x)
        ASSERT_EQ(page.picture.at(x, y), Shown(Colour(x, y), colorType))
            << "colour type " << colorType << " at " << x << "," << y;
    KX_DeleteProgram(set);
  }
}

// Byte 31 holds 25, exactly the number of bytes after the first 30, and the data is accepted.
// Raising it to 26 claims one byte more than there is. The last call passes 29 bytes, which is
// less than the leading 30.
TEST(Decoder, RefusesImagesWhoseSizesDoNotAddUp) {
  std::vector<uint8_t> data(30 + 25, 0);
  data[21] = 1;
  data[31] = 25;
  sim::ProgramData out;
  EXPECT_TRUE(sim::DecodeProgramData(data.data(), data.size(), out));
  data[31] = 26;
  EXPECT_FALSE(sim::DecodeProgramData(data.data(), data.size(), out));
  EXPECT_FALSE(sim::DecodeProgramData(data.data(), 29, out));
}

}  // namespace
