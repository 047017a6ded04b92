// Dial clock areas: the face (hour and minute marks and a fixed text) is sent
// as a picture, the hands as colours and widths that the controller draws
// with, and the date and weekday below the centre as segments with glyph
// strips, as the digital clock sends them.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <variant>

#include "Common/draw/raster.h"
#include "generator/bytes.h"
#include "generator/clock_areas.h"
#include "generator/clock_layout.h"
#include "generator/qt_host.h"

namespace tivrel {

namespace {

constexpr int kBlockType = 10;
constexpr float kPi = 3.1415926525f;

enum MarkShape { kCircle = 0, kSquare = 1, kDiamond = 2 };

// The face picture, in blue-green-red rows.
class Face {
 public:
  Face(int w, int h) : img_(w, h, QImage::Format_BGR888) {
    if (w > 0 && h > 0 && img_.isNull()) throw std::bad_alloc();
    img_.fill(Qt::black);
  }
  QImage& image() { return img_; }

  // A filled mark of size s centred at (x, y), its outline included: the
  // circle or the square in the box of side s whose corner is (x - s/2,
  // y - s/2), or the diamond through the points s/2 from (x, y).
  void Mark(float x, float y, int shape, int s, int colorref) {
    if (s <= 0 || shape < kCircle || shape > kDiamond) return;
    const int64_t left = TruncToInt(x - s * 0.5f), top = TruncToInt(y - s * 0.5f);
    const int64_t cx = TruncToInt(x), cy = TruncToInt(y), half = s / 2;
    int64_t x0 = left, y0 = top, x1 = left + s, y1 = top + s;  // end-exclusive
    if (shape == kDiamond) {
      x0 = cx - half;
      y0 = cy - half;
      x1 = cx + half + 1;
      y1 = cy + half + 1;
    }
    x0 = std::max<int64_t>(x0, 0);
    y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, img_.width());
    y1 = std::min<int64_t>(y1, img_.height());
    const double radius = s * 0.5, ecx = static_cast<double>(left) + radius, ecy = static_cast<double>(top) + radius;
    const uint8_t bgr[3] = {static_cast<uint8_t>(colorref >> 16), static_cast<uint8_t>(colorref >> 8),
                            static_cast<uint8_t>(colorref)};
    for (int64_t py = y0; py < y1; ++py) {
      uint8_t* row = img_.scanLine(static_cast<int>(py));
      for (int64_t px = x0; px < x1; ++px) {
        bool inside = true;
        if (shape == kCircle) {
          const double dx = (static_cast<double>(px) + 0.5 - ecx) / radius;
          const double dy = (static_cast<double>(py) + 0.5 - ecy) / radius;
          inside = dx * dx + dy * dy <= 1.0;
        } else if (shape == kDiamond) {
          inside = std::llabs(px - cx) + std::llabs(py - cy) <= half;
        }
        if (inside) std::copy_n(bgr, 3, row + 3 * px);
      }
    }
  }

 private:
  QImage img_;
};

struct MarkStyle {
  int colour, shape, size;
};

void DrawMarks(Face& face, const ClockAreaParams& p, int w, int h, int margin) {
  const MarkStyle hour{p.HourMarkColor, p.HourMarkType, p.HourMarkWidth};
  const MarkStyle minute{p.MiniteMarkColor, p.MiniteMarkType, p.MiniteMarkWidth};
  const float cx = w * 0.5f, cy = h * 0.5f;
  auto mark = [&face](float x, float y, const MarkStyle& s) { face.Mark(x, y, s.shape, s.size, s.colour); };
  if (p.ClockType == 0) {
    const float r = std::min(w, h) * 0.5f - static_cast<float>(margin);
    for (int i = 0; i < 60; ++i) {
      const float a = static_cast<float>(i) * 2 * kPi / 60;
      mark(cx + r * std::sin(a), cy - r * std::cos(a), i % 5 == 0 ? hour : minute);
    }
  } else if (p.ClockType == 1) {
    const int64_t side = std::max<int64_t>(static_cast<int64_t>(std::min(w, h)) - 2 * static_cast<int64_t>(margin), 2);
    const float half = static_cast<float>(side) * 0.5f;
    for (int i = 0; i <= 14; ++i) {
      const float t = std::tan(static_cast<float>(i) * 2 * kPi / 60);
      const MarkStyle& s = i % 5 == 0 ? hour : minute;
      if (t <= 1) {
        mark(cx + t * half, cy - half, s);
        mark(cx + t * half, cy + half, s);
        mark(cx - t * half, cy + half, s);
        mark(cx - t * half, cy - half, s);
      } else {
        mark(cx + half, cy - half / t, s);
        mark(cx + half, cy + half / t, s);
        mark(cx - half, cy + half / t, s);
        mark(cx - half, cy - half / t, s);
      }
    }
    mark(cx + half, cy, hour);
    mark(cx - half, cy, hour);
  }
}

}  // namespace

int RenderAnalogClockArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block,
                          const common::GlyphEngine& engine) {
  const auto* p = std::get_if<ClockAreaParams>(&area.params);
  if (!p) return KX_ERR_INVALID_ARGUMENT;
  if (!EnsureGuiApplication()) return KX_ERR_DRAWING;
  const bool vp = ctx.virtualPixel;
  const InclusiveRect& rect = area.rect;
  const int fullW = rect.width(), fullH = rect.height();
  const int w = vp ? fullW / 2 : fullW, h = vp ? fullH / 2 : fullH;
  const int margin = static_cast<int>(std::max<int64_t>(p->MiniteMarkWidth, p->HourMarkWidth) / 2 + 1);

  // The face: marks and the fixed text, encoded like a page.
  Face face(w, h);
  DrawMarks(face, *p, w, h, margin);
  const QString showStr = FieldText(p->ShowStr);
  if (!showStr.isEmpty() && w > 0 && h > 0) {
    const common::GlyphFont font =
        AreaFont(p->ShowStrFont_FontName, p->ShowStrFont_FontSize, p->ShowStrFont_FontBold,
                 p->ShowStrFont_FontItalic, p->ShowStrFont_FontUnderLine, kDefaultCharset);
    const QSize size = engine.Measure(font, showStr);
    QPainter painter(&face.image());
    const QRgb ink = common::RgbFromColorRef(static_cast<common::ColorRef>(p->ShowStrFont_FontColor));
    engine.Draw(painter, font, (w - size.width()) / 2, h / 4 - size.height() / 2, showStr, common::GlyphStyle::kText,
                ink, ink);
  }
  size_t planeBytes = 0;
  const size_t faceBytes = FrameDataSize(rect, ctx.colorType, 1, &planeBytes) - 8;
  std::vector<uint8_t> facePage(faceBytes, 0xFF);
  if (w > 0 && h > 0) {
    const QImage& img = face.image();
    const PixelRows rows{img.constBits(), img.bytesPerLine()};
    if (vp)
      EncodeBitPlanesHalf(rows, w, h, facePage.data(), planeBytes / static_cast<size_t>(fullH), BitOffset(rect));
    else
      EncodeBitPlanes(rows, w, h, facePage.data(), planeBytes, BitOffset(rect), ctx.colorType);
  }

  // The date and the weekday below the centre.
  const GlyphDc dateDc{engine, AreaFont(p->DateFont_FontName, p->DateFont_FontSize, p->DateFont_FontBold,
                                        p->DateFont_FontItalic, p->DateFont_FontUnderLine, kDefaultCharset)};
  const ClockMetrics dm = MeasureClockMetrics(dateDc, vp);
  GlyphArea glyphs;
  std::vector<ClockSegment> segs;
  if (p->IsShowDate) {
    if (int rc = CheckMetrics(dm)) return rc;
    segs = BuildDateLine(p->DateFormat, true, true, true, dateDc, dm, vp);
    for (ClockSegment& s : segs) s.colour = SegmentColour(p->DateFont_FontColor, ctx.colorType);
    RenderLineStrips(segs, dateDc, dm, vp, glyphs);
  }
  const bool hasDate = !segs.empty();
  const int dateW = LineWidth(segs);
  // On virtual-pixel screens the lines are placed in screen pixels against
  // the whole area, as the face's marks stand there.
  const int placeW = vp ? fullW : w, placeH = vp ? fullH : h;
  const int placeMargin = vp ? 2 * margin : margin;
  int dateY = 0;
  if (p->IsShowWeek) {
    const GlyphDc weekDc{engine, AreaFont(p->WeekFont_FontName, p->WeekFont_FontSize, p->WeekFont_FontBold,
                                          p->WeekFont_FontItalic, p->WeekFont_FontUnderLine, kDefaultCharset)};
    ClockSegment week;
    week.kind = SEG_WEEKDAY;
    week.height = (vp ? 2 : 1) * weekDc.Height(QStringLiteral(u"胡"));
    week.width = MeasureWeekdayWidth(p->WeekFormat, weekDc, vp);
    week.colour = SegmentColour(p->WeekFont_FontColor, ctx.colorType);
    if (int rc = CheckMetrics(ClockMetrics{week.height, 0, week.width})) return rc;
    AddStrip(week, RenderWeekdayStrip(week.height, weekDc, p->WeekFormat, week.width, vp), glyphs);
    week.x = (placeW - week.width) / 2;
    if (hasDate) {
      dateY = placeH / 2 + (placeH / 2 - week.height - dm.H - placeMargin) / 2;
      week.y = dateY + dm.H;
    } else {
      week.y = placeH / 2 + (placeH / 2 - week.height - placeMargin) / 2;
    }
    segs.push_back(std::move(week));
  } else if (hasDate) {
    dateY = placeH / 2 + (placeH / 2 - dm.H - placeMargin) / 2;
  }
  for (ClockSegment& s : segs) {
    if (s.kind == SEG_WEEKDAY) continue;
    s.x += (placeW - dateW) / 2;
    s.y = dateY;
  }
  if (int rc = CheckDescriptors(segs, dm.D)) return rc;

  const size_t n = segs.size();
  const size_t size = 30 + faceBytes + kDescriptorBytes * n + glyphs.size;
  block.assign(size, 0);
  uint8_t* b = block.data();
  WriteAreaPrefix(b, 1, static_cast<uint32_t>(size), kBlockType, rect);
  PutLE16(b + 14, TimeOffsetField(p->TimeLagType, p->HourNum, p->MiniteNum));
  PutColour3(b + 16, p->HourPointerColor, ctx.colorType);
  PutColour3(b + 19, p->MinitePointerColor, ctx.colorType);
  PutColour3(b + 22, p->SecondPointerColor, ctx.colorType);
  b[25] = static_cast<uint8_t>(p->HourPointerWidth);
  b[26] = static_cast<uint8_t>(p->MinutePointerWidth);
  b[27] = static_cast<uint8_t>(p->SecondPointerWidth);
  std::copy(facePage.begin(), facePage.end(), b + 28);
  PutLE16(b + 28 + faceBytes, static_cast<int64_t>(n));
  uint8_t* descriptors = b + 30 + faceBytes;
  WriteSegments(descriptors, descriptors + kDescriptorBytes * n, segs, glyphs, dm.D, vp);
  return 0;
}

int RenderAnalogClockArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block) {
  return RenderAnalogClockArea(area, ctx, block, common::QtGlyphEngine());
}

}  // namespace tivrel
