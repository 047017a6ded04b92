// A digital clock drawn through the shared clock code (its layout and glyph
// cells, into pictures) against the block the generator writes for the same
// record, in real fonts: each descriptor stands where the layout put its
// segment, and each strip cell is the picture of that cell, pixel for pixel.
#include <gtest/gtest.h>

#include "Common/clock/clock_layout.h"
#include "glyph_support.h"

using namespace glyph_test;

namespace {

// Keeps every cell drawn.
class KeptCells : public common::PageSink {
 public:
  std::vector<QImage> cells;
  void Begin(int) override { cells.clear(); }
  void Page(const QImage& picture, const common::PageTiming&) override { cells.push_back(picture.copy()); }
  void RepeatPage(const common::PageTiming&) override { cells.push_back(cells.back()); }
};

// The cells of a strip of w x h cells as the controller reads them: rows of
// W8 / 8 bytes, pixel x in bit x % 8, a lit pixel a 0 bit. Gives the lit
// pixels seen.
int ExpectStripShows(const std::vector<uint8_t>& block, size_t at, const std::vector<QImage>& cells, int w, int h) {
  const int w8 = (w + 7) / 8 * 8;
  const size_t cellBytes = static_cast<size_t>(h) * w8 / 8;
  int litPixels = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i].size(), QSize(w8, h));
    if (cells[i].size() != QSize(w8, h)) return litPixels;
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w8; ++x) {
        const size_t byte = at + i * cellBytes + static_cast<size_t>(y) * w8 / 8 + x / 8;
        if (byte >= block.size()) {
          ADD_FAILURE() << "strip past the block's end";
          return litPixels;
        }
        const bool lit = ((block[byte] >> (x % 8)) & 1) == 0;
        wrong += lit != (cells[i].pixel(x, y) != qRgb(0, 0, 0));
        litPixels += lit;
      }
    EXPECT_EQ(wrong, 0) << "cell " << i;
  }
  return litPixels;
}

TEST(ClockSharedDrawing, DigitalClockPicturesAreTheGeneratorsBlock) {
  struct Case {
    const char* name;
    bool multiLine;
    int dateFormat, timeFormat, weekFormat;
    const char16_t* text;
  };
  const Case cases[] = {
      {"stacked, AM/PM first, Chinese date", true, 0, 3, 0, u"北京时间"},
      {"one line, English AM/PM last, weekday", false, 4, 6, 1, u"Now"},
  };
  ReadyGui();
  const common::GlyphEngine& engine = common::QtGlyphEngine();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DigitalClockParams p{};
    SetField(p.ShowStr, c.text);
    SetField(p.ShowStrFont_FontName, u"宋体");
    p.ShowStrFont_FontSize = 10;
    p.DateFormat = c.dateFormat;
    p.TimeFormat = c.timeFormat;
    p.WeekFormat = c.weekFormat;
    p.IsShowYear = p.IsShowMonth = p.IsShowDay = p.IsShowWeek = 1;
    p.IsShowHour = p.IsShowMinite = p.IsShowSecond = 1;
    p.IsMutleLineShow = c.multiLine;
    const QSize area(320, 96);
    tivrel::AreaEntry entry;
    entry.rect = tivrel::InclusiveRect{0, 0, area.width() - 1, area.height() - 1};
    entry.params = p;
    std::vector<uint8_t> block;
    ASSERT_EQ(tivrel::RenderDigitalClockArea(entry, tivrel::GenContext{320, 96, 1, false}, block, engine), 0);

    common::DigitalClockFormat f;
    f.text = QString::fromUtf16(c.text);
    f.dateFormat = c.dateFormat;
    f.timeFormat = c.timeFormat;
    f.weekFormat = c.weekFormat;
    f.year = f.month = f.day = f.weekday = f.hour = f.minute = f.second = true;
    f.multiLine = c.multiLine;
    const common::GlyphDc dc{engine, common::AreaFont(QStringLiteral(u"宋体"), 10, 0, 0, 0, common::kDefaultCharset)};
    const common::ClockMetrics m = common::MeasureClockMetrics(dc, false);
    const std::vector<common::ClockSegment> segs = common::LayOutDigitalClock(f, dc, m, false, area);

    const size_t n = static_cast<size_t>(U16(block, 16)) / 14;
    ASSERT_EQ(n, segs.size());
    const std::vector<Descriptor> written = Descriptors(block, 18, n);
    const size_t glyphs = 18 + 14 * n;
    int litPixels = 0;
    for (size_t i = 0; i < n; ++i) {
      const common::ClockSegment& s = segs[i];
      const bool digits = common::IsDigitKind(s.kind);
      EXPECT_EQ(written[i].x, s.x) << i;
      EXPECT_EQ(written[i].y, s.y) << i;
      EXPECT_EQ(written[i].kind, s.kind) << i;
      EXPECT_EQ(written[i].width, digits ? m.D : s.width) << i;
      EXPECT_EQ(written[i].height, s.height) << i;
      KeptCells kept;
      const int w = digits ? m.D : s.width, h = digits ? m.H : s.height;
      common::DrawGlyphCells(dc, digits ? common::DigitCells() : common::CellsOf(s), w, h, false, kept);
      ASSERT_FALSE(kept.cells.empty()) << i;
      litPixels += ExpectStripShows(block, glyphs + static_cast<size_t>(written[i].offset), kept.cells, w, h);
    }
    EXPECT_GT(litPixels, 1000);
  }
}

}  // namespace
