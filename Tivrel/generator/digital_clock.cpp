// Digital clock areas: a fixed text, the date, the weekday and the time in
// one font, laid out by the shared clock layout. The controller keeps the
// time and fills the digit fields from the digit strip.
#include <variant>

#include "generator/bytes.h"
#include "generator/clock_areas.h"
#include "generator/clock_layout.h"

namespace tivrel {

namespace {

constexpr int kBlockType = 5;
constexpr size_t kHeadBytes = 18;
// The blank's colour code, whatever the screen.
constexpr int kBlankColour = 1;

}  // namespace

int RenderDigitalClockArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block,
                           const common::GlyphEngine& engine) {
  const auto* p = std::get_if<DigitalClockParams>(&area.params);
  if (!p) return KX_ERR_INVALID_ARGUMENT;
  const bool vp = ctx.virtualPixel;
  const GlyphDc dc{engine,
                   AreaFont(p->ShowStrFont_FontName, p->ShowStrFont_FontSize, p->ShowStrFont_FontBold,
                            p->ShowStrFont_FontItalic, p->ShowStrFont_FontUnderLine, kDefaultCharset)};
  ClockMetrics m;
  if (int rc = PrepareClockFont(dc, vp, m)) return rc;

  const QSize size(area.rect.width(), area.rect.height());
  std::vector<ClockSegment> segs =
      Coloured(common::LayOutDigitalClock(common::DigitalClockFormatOf(*p), dc, m, vp, size), [&](ClockPart part) {
        switch (part) {
          case ClockPart::kDate: return SegmentColour(p->DateColor, ctx.colorType);
          case ClockPart::kWeekday: return SegmentColour(p->WeekColor, ctx.colorType);
          case ClockPart::kTime:
          case ClockPart::kAmPm: return SegmentColour(p->TimeColor, ctx.colorType);
          case ClockPart::kBlank: return kBlankColour;
          default: return SegmentColour(p->ShowStrFont_FontColor, ctx.colorType);
        }
      });
  GlyphArea glyphs;
  RenderSegmentStrips(segs, dc, m, vp, glyphs);
  if (int rc = CheckDescriptors(segs, m.D)) return rc;

  const size_t n = segs.size();
  uint8_t* b = StartSegmentBlock(block, kHeadBytes, segs, glyphs, kBlockType, area.rect);
  PutLE16(b + 14, TimeOffsetField(p->TimeLagType, p->HourNum, p->MiniteNum));
  PutLE16(b + 16, static_cast<int64_t>(kDescriptorBytes * n));
  WriteSegments(b + kHeadBytes, b + kHeadBytes + kDescriptorBytes * n, segs, glyphs, m.D, vp);
  return 0;
}

int RenderDigitalClockArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block) {
  return RenderDigitalClockArea(area, ctx, block, common::QtGlyphEngine());
}

}  // namespace tivrel
