// Timer areas: the days, hours, minutes and seconds to a target date and
// time, each value followed by its unit label, with an optional fixed text.
// Values are one digit cell wide; the controller widens them to the digits
// it needs, so every segment after the first follows its predecessor.
#include <variant>

#include "generator/bytes.h"
#include "generator/clock_areas.h"
#include "generator/clock_layout.h"

namespace tivrel {

namespace {

constexpr int kBlockType = 7;
constexpr size_t kHeadBytes = 26;
constexpr int kColonLabels = 4;

// Unit labels of days, hours, minutes and seconds.
const char16_t* Label(int showType, int field) {
  static const char16_t* const kLabels[5][4] = {
      {u"天", u"时", u"分", u"秒"},     {u"天", u"時", u"分", u"秒"}, {u"Day", u"Hour", u"Min", u"Sec"},
      {u"d", u"h", u"m", u"s"},         {u":", u":", u":", u":"},
  };
  return showType >= 0 && showType <= 4 ? kLabels[showType][field] : u"";
}

}  // namespace

int RenderTimerArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block,
                    const common::GlyphEngine& engine) {
  const auto* p = std::get_if<TimerAreaParams>(&area.params);
  if (!p) return KX_ERR_INVALID_ARGUMENT;
  const bool vp = ctx.virtualPixel;
  const int areaH = area.rect.height();
  const GlyphDc dc{engine,
                   AreaFont(p->ShowStrFont_FontName, p->ShowStrFont_FontSize, p->ShowStrFont_FontBold,
                            p->ShowStrFont_FontItalic, p->ShowStrFont_FontUnderLine, kGuiFontCharset)};
  ClockMetrics m;
  if (int rc = PrepareClockFont(dc, vp, m)) return rc;

  GlyphArea glyphs;
  glyphs.SetDigits(RenderDigitStrip(m.H, dc, m.D, vp));
  const int digitsOffset = static_cast<int>(glyphs.digitsOffset);

  // The count: each value shown, then its label.
  const struct {
    int shown;
    int kind;
  } fields[4] = {{p->IsShowDay, SEG_DAY}, {p->IsShowHour, SEG_HOUR_AMPM}, {p->IsShowMinute, SEG_MINUTE},
                 {p->IsShowSecond, SEG_SECOND}};
  std::vector<ClockSegment> segs;
  for (int f = 0; f < 4; ++f) {
    if (!fields[f].shown) continue;
    ClockSegment value;
    value.kind = fields[f].kind;
    value.width = m.D;
    value.height = m.H;
    value.dataOffset = digitsOffset;
    value.follows = fields[f].kind != SEG_DAY;
    segs.push_back(std::move(value));
    ClockSegment label;
    label.literal = QString::fromUtf16(Label(p->ShowType, f));
    label.width = ScreenWidth(dc, label.literal, vp);
    label.height = m.H;
    label.follows = true;
    AddStrip(label, RenderTextStrip(m.H, dc, label.literal, label.width, vp), glyphs);
    segs.push_back(std::move(label));
  }
  if (p->ShowType == kColonLabels && !segs.empty()) {
    // No colon after the last value.
    glyphs.size -= segs.back().strip.size();
    segs.pop_back();
  }
  for (ClockSegment& s : segs) s.colour = SegmentColour(p->TimeStrColor, ctx.colorType);
  const size_t counted = segs.size();

  const QString showStr = FieldText(p->ShowStr);
  if (!showStr.isEmpty()) {
    ClockSegment text;
    text.literal = showStr;
    text.width = ScreenWidth(dc, showStr, vp);
    text.height = m.H;
    text.colour = SegmentColour(p->ShowStrFont_FontColor, ctx.colorType);
    AddStrip(text, RenderTextStrip(m.H, dc, showStr, text.width, vp), glyphs);
    segs.push_back(std::move(text));
  }

  // Placement: the count starts at the left edge (or after the text on one
  // line); everything after its first segment follows.
  const bool hasCount = counted > 0, hasText = segs.size() > counted;
  ClockSegment* text = hasText ? &segs.back() : nullptr;
  auto placeCount = [&](int x, int y) {
    segs[0].follows = false;
    segs[0].x = x;
    for (size_t i = 0; i < counted; ++i) segs[i].y = y;
  };
  const int centred = std::max((areaH - m.H) / 2, 0);
  if (hasText && hasCount) {
    if (p->IsMutleLineShow) {
      text->y = std::max((areaH - 2 * m.H) / 2, 0);
      placeCount(0, text->y + m.H);
    } else {
      text->y = centred;
      placeCount(text->width, centred);
    }
  } else if (hasCount) {
    placeCount(0, centred);
  } else if (hasText) {
    text->y = p->IsMutleLineShow ? centred : 0;
  }
  if (int rc = CheckDescriptors(segs, m.D)) return rc;

  const size_t n = segs.size();
  const size_t size = kHeadBytes + kDescriptorBytes * n + glyphs.size;
  block.assign(size, 0);
  uint8_t* b = block.data();
  WriteAreaPrefix(b, 1, static_cast<uint32_t>(size), kBlockType, area.rect);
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
