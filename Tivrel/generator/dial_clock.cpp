// Dial clock areas: the face (hour and minute marks and a fixed text, drawn
// by the shared dial face) is sent as a picture, the hands as colours and
// widths that the controller draws with, and the date and weekday below the
// centre as segments with glyph strips, as the digital clock sends them.
#include <QImage>
#include <optional>
#include <variant>

#include "Common/clock/dial_face.h"
#include "generator/bytes.h"
#include "generator/clock_areas.h"
#include "generator/clock_layout.h"
#include "generator/qt_host.h"

namespace tivrel {

namespace {

constexpr int kBlockType = 10;

common::DialFaceFormat FaceOf(const ClockAreaParams& p) {
  common::DialFaceFormat f;
  f.type = p.ClockType;
  f.hour = {static_cast<common::ColorRef>(p.HourMarkColor), p.HourMarkType, p.HourMarkWidth};
  f.minute = {static_cast<common::ColorRef>(p.MiniteMarkColor), p.MiniteMarkType, p.MiniteMarkWidth};
  f.text = FieldText(p.ShowStr);
  f.font = AreaFont(p.ShowStrFont_FontName, p.ShowStrFont_FontSize, p.ShowStrFont_FontBold, p.ShowStrFont_FontItalic,
                    p.ShowStrFont_FontUnderLine, kDefaultCharset);
  f.textColour = static_cast<common::ColorRef>(p.ShowStrFont_FontColor);
  return f;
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

  // The face, encoded like a page.
  const common::DialFaceFormat faceFormat = FaceOf(*p);
  size_t planeBytes = 0;
  const size_t faceBytes = FrameDataSize(rect, ctx.colorType, 1, &planeBytes) - 8;
  std::vector<uint8_t> facePage(faceBytes, 0xFF);
  if (w > 0 && h > 0) {
    const QImage img = common::DrawDialFace(faceFormat, engine, w, h);
    const PixelRows rows{img.constBits(), img.bytesPerLine()};
    if (vp)
      EncodeBitPlanesHalf(rows, w, h, facePage.data(), planeBytes / static_cast<size_t>(fullH), BitOffset(rect));
    else
      EncodeBitPlanes(rows, w, h, facePage.data(), planeBytes, BitOffset(rect), ctx.colorType);
  }

  // The date and the weekday below the centre. On virtual-pixel screens the
  // lines are placed in screen pixels against the whole area, as the face's
  // marks stand there.
  const GlyphDc dateDc{engine, AreaFont(p->DateFont_FontName, p->DateFont_FontSize, p->DateFont_FontBold,
                                        p->DateFont_FontItalic, p->DateFont_FontUnderLine, kDefaultCharset)};
  const GlyphDc weekDc{engine, AreaFont(p->WeekFont_FontName, p->WeekFont_FontSize, p->WeekFont_FontBold,
                                        p->WeekFont_FontItalic, p->WeekFont_FontUnderLine, kDefaultCharset)};
  const int margin = common::DialMargin(faceFormat);
  common::DialLines lines = common::LayOutDialLines(
      p->IsShowDate ? std::optional<int>(p->DateFormat) : std::nullopt, dateDc,
      p->IsShowWeek ? std::optional<int>(p->WeekFormat) : std::nullopt, weekDc, vp,
      vp ? QSize(fullW, fullH) : QSize(w, h), vp ? 2 * margin : margin);
  const ClockMetrics& dm = lines.date;
  if (p->IsShowDate)
    if (int rc = CheckMetrics(dm)) return rc;
  std::vector<ClockSegment> segs = Coloured(std::move(lines.segments), [&](ClockPart part) {
    return SegmentColour(part == ClockPart::kWeekday ? p->WeekFont_FontColor : p->DateFont_FontColor, ctx.colorType);
  });
  std::vector<ClockSegment> week;
  if (p->IsShowWeek) {
    week.push_back(std::move(segs.back()));
    segs.pop_back();
    if (int rc = CheckMetrics(ClockMetrics{week[0].height, 0, week[0].width})) return rc;
  }
  GlyphArea glyphs;
  RenderSegmentStrips(segs, dateDc, dm, vp, glyphs);
  RenderSegmentStrips(week, weekDc, dm, vp, glyphs);
  for (ClockSegment& s : week) segs.push_back(std::move(s));
  if (int rc = CheckDescriptors(segs, dm.D)) return rc;

  const size_t n = segs.size();
  uint8_t* b = StartSegmentBlock(block, 30 + faceBytes, segs, glyphs, kBlockType, rect);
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
