/*
 * Builds each strip in one pass: RenderGlyphStrip sizes a StripSink with GlyphCellBytes, the
 * shared drawing code gives it the cells one by one, and Take hands the finished buffer to the
 * caller. The named strip functions differ only in the cell list they pass on. Cells lie end to
 * end at equal spacing, so the size from GlyphCellBytes and the rows the sink encodes must
 * describe the same layout.
 */
#include "generator/glyph_strips.h"

#include "generator/encode.h"

namespace tivrel {

namespace {

// Encodes each cell as it is drawn into its place in the strip.
class StripSink : public common::PageSink {
 public:
  StripSink(size_t cellBytes, bool virtualPixel) : cellBytes_(cellBytes), virtualPixel_(virtualPixel) {}
  // Moves the buffer out, so it comes after the last cell.
  std::vector<uint8_t> Take() { return std::move(strip_); }

  void Begin(int pageCount) override { strip_.assign(cellBytes_ * static_cast<size_t>(pageCount), 0xFF); }
  void Page(const QImage& picture, const common::PageTiming& timing) override {
    uint8_t* at = strip_.data() + cellBytes_ * next_++;
    // next_ has already moved on, so a cell without a picture stays unlit and later cells keep
    // their places.
    if (picture.isNull() || cellBytes_ == 0) return;
    const PixelRows rows{picture.constBits(), picture.bytesPerLine()};
    // Each picture column covers two screen pixels, so a row takes width / 4 bytes: 8 columns fill
    // 2 bytes.
    if (virtualPixel_)
      EncodeBitPlanesHalf(rows, timing.width, timing.height, at, static_cast<size_t>(timing.width / 4), 0);
    else
      EncodeBitPlanes(rows, timing.width, timing.height, at, cellBytes_, 0, 1);
  }
  void RepeatPage(const common::PageTiming&) override { ++next_; }

 private:
  size_t cellBytes_;
  bool virtualPixel_;
  size_t next_ = 0;
  std::vector<uint8_t> strip_;
};

}  // namespace

// A 10 x 16 cell rounds up to 16 bits a row and takes 32 bytes; in virtual-pixel mode a 16 x 32
// cell is halved to 8 x 16 and takes 16 * 8 / 2 = 64.
size_t GlyphCellBytes(int w, int h, bool virtualPixel) {
  if (virtualPixel) {
    w /= 2;
    h /= 2;
  }
  // Keeps a negative height out of the unsigned product below.
  if (h <= 0) return 0;
  const size_t rowBits = static_cast<size_t>(RoundUpTo8(w));
  return virtualPixel ? static_cast<size_t>(h) * rowBits / 2 : static_cast<size_t>(h) * rowBits / 8;
}

std::vector<uint8_t> RenderGlyphStrip(const GlyphDc& dc, const std::vector<common::GlyphCell>& cells, int w, int h,
                                      bool virtualPixel) {
  StripSink sink(GlyphCellBytes(w, h, virtualPixel), virtualPixel);
  common::DrawGlyphCells(dc, cells, w, h, virtualPixel, sink);
  return sink.Take();
}

std::vector<uint8_t> RenderDigitStrip(int h, const GlyphDc& dc, int w, bool virtualPixel) {
  return RenderGlyphStrip(dc, common::DigitCells(), w, h, virtualPixel);
}

std::vector<uint8_t> RenderSensorDigitStrip(int h, const GlyphDc& dc, int w, bool virtualPixel) {
  return RenderGlyphStrip(dc, common::SensorDigitCells(), w, h, virtualPixel);
}

std::vector<uint8_t> RenderGlyphTable(int h, const GlyphDc& dc, int w, bool virtualPixel) {
  return RenderGlyphStrip(dc, common::GlyphTableCells(), w, h, virtualPixel);
}

std::vector<uint8_t> RenderWeekdayStrip(int h, const GlyphDc& dc, int weekFormat, int w, bool virtualPixel) {
  return RenderGlyphStrip(dc, common::WeekdayCells(weekFormat), w, h, virtualPixel);
}

std::vector<uint8_t> RenderAmPmGlyphs(const GlyphDc& dc, bool english, int w, int h, bool virtualPixel) {
  return RenderGlyphStrip(dc, common::AmPmCells(english), w, h, virtualPixel);
}

std::vector<uint8_t> RenderTextStrip(int h, const GlyphDc& dc, const QString& text, int w, bool virtualPixel) {
  return RenderGlyphStrip(dc, common::TextCells(text), w, h, virtualPixel);
}

}  // namespace tivrel
