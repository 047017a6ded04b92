// Text drawn with whatever fonts the machine has (this suite also runs
// without the tests' own font configuration): only what any font gives is
// checked.
#include <gtest/gtest.h>

#include "fixture.h"
#include "program_decoder.h"
#include "text_support.h"

using namespace text_test;

namespace {

class SystemFonts : public tivrel_test::TivrelTest {
 protected:
  void SetUp() override {
    TivrelTest::SetUp();
    ASSERT_TRUE(EnsureQtRunning());
  }
};

// Latin and Chinese text in a named face and in none: some pixels are lit,
// and a longer text in a single-line strip gives at least as many pages.
TEST_F(SystemFonts, TextLightsPixelsAndLongerStripsTakeMorePages) {
  const InclusiveRect rect{0, 0, 63, 15};
  const tivrel::GenContext ctx{64, 16, 1, false};
  for (const char16_t* face : {u"Arial", u"宋体", u""}) {
    size_t shortPages = 0;
    for (const std::u16string& text : {std::u16string(u"Ab 中"), std::u16string(u"Ab 中文 Ab 中文 Ab 中文 Ab 中文")}) {
      ImageTextItem item = PlainItem(text, 1);
      item.fontFace = face;
      ASSERT_EQ(tivrel::RenderTextItem(item, rect, ctx), 0);
      const std::vector<sim::Page> pages = DecodeItem(item, rect, 1);
      ASSERT_FALSE(pages.empty());
      int lit = 0;
      for (const sim::Page& page : pages)
        for (int y = 0; y < page.picture.height; ++y)
          for (int x = 0; x < page.picture.width; ++x) lit += page.picture.lit(x, y) ? 1 : 0;
      EXPECT_GT(lit, 0) << "face " << (face[0] ? int(face[0]) : 0);
      if (shortPages == 0)
        shortPages = pages.size();
      else
        EXPECT_GE(pages.size(), shortPages);
    }
  }
}

}  // namespace
