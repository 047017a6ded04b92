// Timer areas: the days, hours, minutes and seconds to a target date and
// time, each value followed by its unit label, with an optional fixed text,
// laid out by the shared clock layout.
#include <variant>

#include "generator/bytes.h"
#include "generator/clock_areas.h"
#include "generator/clock_layout.h"

namespace tivrel {

namespace {

constexpr int kBlockType = 7;
constexpr size_t kHeadBytes = 26;

}  // namespace

int RenderTimerArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block,
                    const common::GlyphEngine& engine) {
  const auto* p = std::get_if<TimerAreaParams>(&area.params);
  if (!p) return KX_ERR_INVALID_ARGUMENT;
  const bool vp = ctx.virtualPixel;
  const GlyphDc dc{engine,
                   AreaFont(p->ShowStrFont_FontName, p->ShowStrFont_FontSize, p->ShowStrFont_FontBold,
                            p->ShowStrFont_FontItalic, p->ShowStrFont_FontUnderLine, kGuiFontCharset)};
  ClockMetrics m;
  if (int rc = PrepareClockFont(dc, vp, m)) return rc;

  common::TimerFormat f;
  f.labels = p->ShowType;
  f.days = p->IsShowDay != 0;
  f.hours = p->IsShowHour != 0;
  f.minutes = p->IsShowMinute != 0;
  f.seconds = p->IsShowSecond != 0;
  f.text = FieldText(p->ShowStr);
  f.multiLine = p->IsMutleLineShow != 0;
  std::vector<ClockSegment> segs =
      Coloured(common::LayOutTimer(f, dc, m, vp, area.rect.height()), [&](ClockPart part) {
        return SegmentColour(part == ClockPart::kText ? p->ShowStrFont_FontColor : p->TimeStrColor, ctx.colorType);
      });
  // The digit strip comes first, whether or not a value is shown.
  GlyphArea glyphs;
  glyphs.SetDigits(RenderDigitStrip(m.H, dc, m.D, vp));
  RenderSegmentStrips(segs, dc, m, vp, glyphs);
  if (int rc = CheckDescriptors(segs, m.D)) return rc;

  const size_t n = segs.size();
  uint8_t* b = StartSegmentBlock(block, kHeadBytes, segs, glyphs, kBlockType, area.rect);
  PutLE16(b + 17, p->nYear);
  b[19] = static_cast<uint8_t>(p->nMonth);
  b[20] = static_cast<uint8_t>(p->nDay);
  b[21] = static_cast<uint8_t>(p->nHour);
  b[22] = static_cast<uint8_t>(p->nMinute);
  b[23] = static_cast<uint8_t>(p->nSecond);
  PutLE16(b + 24, static_cast<int64_t>(n));
  WriteSegments(b + kHeadBytes, b + kHeadBytes + kDescriptorBytes * n, segs, glyphs, m.D, vp);
  return 0;
}

int RenderTimerArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block) {
  return RenderTimerArea(area, ctx, block, common::QtGlyphEngine());
}

}  // namespace tivrel
