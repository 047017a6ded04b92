// Digital clock areas: a fixed text, the date, the weekday and the time in
// one font, laid out as segments on stacked lines or on one line. The
// controller keeps the time and fills the digit fields from the digit strip.
#include <optional>
#include <variant>

#include "generator/bytes.h"
#include "generator/clock_areas.h"
#include "generator/clock_layout.h"

namespace tivrel {

namespace {

constexpr int kBlockType = 5;
constexpr size_t kHeadBytes = 18;
// What stands in the fixed text's place when nothing else is shown.
constexpr int kPlaceholderWidth = 8;

// The time line of a format 0..6: the hour, minute and second fields shown,
// each followed by its character (formats 0 and 1) or joined by ":".
std::vector<ClockSegment> BuildTimeLine(int format, bool hour, bool minute, bool second, const GlyphDc& dc,
                                        const ClockMetrics& m, bool virtualPixel) {
  std::vector<ClockSegment> line;
  if (format < 0 || format > 6) return line;
  const struct {
    bool shown;
    int kind;
    const char16_t* mark;
  } fields[3] = {
      {hour, format <= 2 ? SEG_HOUR : SEG_HOUR_AMPM, format == 1 ? u"時" : u"时"},
      {minute, SEG_MINUTE, u"分"},
      {second, SEG_SECOND, u"秒"},
  };
  const QString colon = QStringLiteral(":");
  const int colonWidth = format >= 2 ? ScreenWidth(dc, colon, virtualPixel) : 0;
  auto literal = [&](const QString& text, int width) {
    ClockSegment s;
    s.literal = text;
    s.width = width;
    s.height = m.H;
    line.push_back(std::move(s));
  };
  for (const auto& f : fields) {
    if (!f.shown) continue;
    if (format >= 2 && !line.empty()) literal(colon, colonWidth);
    ClockSegment digits;
    digits.kind = f.kind;
    digits.width = 2 * m.D;
    digits.height = m.H;
    line.push_back(std::move(digits));
    if (format <= 1) literal(QString::fromUtf16(f.mark), m.C);
  }
  int x = 0;
  for (ClockSegment& s : line) {
    s.x = x;
    x += s.width;
  }
  return line;
}

void Shift(std::vector<ClockSegment>& line, int dx, std::optional<int> y = std::nullopt) {
  for (ClockSegment& s : line) {
    s.x += dx;
    if (y) s.y = *y;
  }
}

int WidthOf(const std::optional<ClockSegment>& s) { return s ? s->width : 0; }

}  // namespace

int RenderDigitalClockArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block,
                           const common::GlyphEngine& engine) {
  const auto* p = std::get_if<DigitalClockParams>(&area.params);
  if (!p) return KX_ERR_INVALID_ARGUMENT;
  const bool vp = ctx.virtualPixel;
  const int areaW = area.rect.width();
  const int areaH = area.rect.height();
  const GlyphDc dc{engine,
                   AreaFont(p->ShowStrFont_FontName, p->ShowStrFont_FontSize, p->ShowStrFont_FontBold,
                            p->ShowStrFont_FontItalic, p->ShowStrFont_FontUnderLine, kDefaultCharset)};
  ClockMetrics m;
  if (int rc = PrepareClockFont(dc, vp, m)) return rc;
  auto colour = [&](int colorref) { return SegmentColour(colorref, ctx.colorType); };

  std::vector<ClockSegment> date =
      BuildDateLine(p->DateFormat, p->IsShowYear != 0, p->IsShowMonth != 0, p->IsShowDay != 0, dc, m, vp);
  std::vector<ClockSegment> time =
      BuildTimeLine(p->TimeFormat, p->IsShowHour != 0, p->IsShowMinite != 0, p->IsShowSecond != 0, dc, m, vp);
  for (ClockSegment& s : date) s.colour = colour(p->DateColor);
  for (ClockSegment& s : time) s.colour = colour(p->TimeColor);

  std::optional<ClockSegment> weekday, ampm, text;
  if (p->IsShowWeek) {
    weekday.emplace();
    weekday->kind = SEG_WEEKDAY;
    weekday->width = MeasureWeekdayWidth(p->WeekFormat, dc, vp);
    weekday->height = m.H;
    weekday->colour = colour(p->WeekColor);
  }
  const int format = p->TimeFormat;
  const bool ampmFirst = format == 3 || format == 4;
  const bool ampmLast = format == 5 || format == 6;
  const bool english = format == 4 || format == 6;
  if (ampmFirst || ampmLast) {
    ampm.emplace();
    ampm->kind = SEG_AMPM;
    ampm->width = english ? MeasureAmPmWidth(dc, vp) : 2 * m.C;
    ampm->height = m.H;
    ampm->colour = colour(p->TimeColor);
  }
  const QString showStr = FieldText(p->ShowStr);
  bool placeholder = false;
  if (!showStr.isEmpty()) {
    text.emplace();
    text->literal = showStr;
    text->width = ScreenWidth(dc, showStr, vp);
    text->height = m.H;
    text->colour = colour(p->ShowStrFont_FontColor);
  } else if (date.empty() && time.empty() && !weekday && !ampm) {
    // Nothing to show: a blank segment keeps the block well formed.
    placeholder = true;
    text.emplace();
    text->width = kPlaceholderWidth;
    text->height = m.H;
    text->colour = 1;
  }

  // Strips, in the order the block holds them.
  GlyphArea glyphs;
  RenderLineStrips(date, dc, m, vp, glyphs);
  RenderLineStrips(time, dc, m, vp, glyphs);
  if (weekday) AddStrip(*weekday, RenderWeekdayStrip(m.H, dc, p->WeekFormat, weekday->width, vp), glyphs);
  if (ampm) AddStrip(*ampm, RenderAmPmGlyphs(dc, english, ampm->width, m.H, vp), glyphs);
  if (text) {
    AddStrip(*text,
             placeholder ? std::vector<uint8_t>(kPlaceholderWidth, 0xFF)
                         : RenderTextStrip(m.H, dc, text->literal, text->width, vp),
             glyphs);
  }

  const int textW = WidthOf(text), weekW = WidthOf(weekday), ampmW = WidthOf(ampm);
  const int dateW = LineWidth(date), timeW = LineWidth(time);
  if (p->IsMutleLineShow) {
    // Stacked lines, each centred: fixed text, date, weekday, time.
    const int lines = (textW > 0) + (dateW > 0) + (weekW > 0) + (timeW + ampmW > 0);
    if (lines > 0) {
      const float gap = static_cast<float>(static_cast<double>(areaH) - static_cast<double>(lines) * m.H) /
                        static_cast<float>(2 * lines);
      int y = TruncToInt(gap);
      const int step = TruncToInt(static_cast<double>(m.H) + TruncToInt(2.0 * gap));
      auto nextTop = [&] {
        const int top = std::max(y, 0);
        y += step;
        return top;
      };
      if (textW > 0) text->y = nextTop();
      if (dateW > 0) Shift(date, 0, nextTop());
      if (weekW > 0) weekday->y = nextTop();
      if (timeW + ampmW > 0) {
        const int top = nextTop();
        Shift(time, 0, top);
        if (ampm) ampm->y = top;
      }
    }
    if (text) text->x = (areaW - textW) / 2;
    Shift(date, (areaW - dateW) / 2);
    if (weekday) weekday->x = (areaW - weekW) / 2;
    if (ampm) {
      if (timeW > 0) {
        const int x0 = (areaW - m.D - ampmW - timeW) / 2;
        if (ampmFirst) {
          ampm->x = x0;
          Shift(time, x0 + m.D + ampmW);
        } else {
          Shift(time, x0);
          ampm->x = x0 + m.D + timeW;
        }
      } else {
        ampm->x = (areaW - ampmW) / 2;
      }
    } else {
      Shift(time, (areaW - timeW) / 2);
    }
  } else {
    // One line: the items side by side, one digit cell apart, centred.
    int total = 0, items = 0;
    auto add = [&](int w) {
      if (w <= 0) return;
      total += w;
      ++items;
    };
    add(textW);
    add(dateW);
    add(weekW);
    add(timeW);
    add(ampmW);
    if (items > 1) total += (items - 1) * m.D;
    const int x0 = (areaW - total) / 2;
    const int y = std::max((areaH - m.H) / 2, 0);
    int c = 0;
    if (text) {
      text->x = x0 + c;
      text->y = y;
      if (textW > 0) c += textW + m.D;
    }
    Shift(date, x0 + c, y);
    if (dateW > 0) c += dateW + m.D;
    if (weekday) {
      weekday->x = x0 + c;
      weekday->y = y;
      if (weekW > 0) c += weekW + m.D;
    }
    if (ampm) ampm->y = y;
    if (ampmFirst) {
      ampm->x = x0 + c;
      c += ampmW + m.D;
      Shift(time, x0 + c, y);
    } else if (ampmLast) {
      Shift(time, x0 + c, y);
      if (timeW > 0) c += timeW + m.D;
      ampm->x = x0 + c;
    } else {
      Shift(time, x0 + c, y);
    }
  }

  std::vector<ClockSegment> segs = std::move(date);
  for (ClockSegment& s : time) segs.push_back(std::move(s));
  for (std::optional<ClockSegment>* s : {&weekday, &ampm, &text})
    if (*s) segs.push_back(std::move(**s));
  if (int rc = CheckDescriptors(segs, m.D)) return rc;

  const size_t n = segs.size();
  const size_t size = kHeadBytes + kDescriptorBytes * n + glyphs.size;
  block.assign(size, 0);
  uint8_t* b = block.data();
  WriteAreaPrefix(b, 1, static_cast<uint32_t>(size), kBlockType, area.rect);
  PutLE16(b + 14, TimeOffsetField(p->TimeLagType, p->HourNum, p->MiniteNum));
  PutLE16(b + 16, static_cast<int64_t>(kDescriptorBytes * n));
  WriteSegments(b + kHeadBytes, b + kHeadBytes + kDescriptorBytes * n, segs, glyphs, m.D, vp);
  return 0;
}

int RenderDigitalClockArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block) {
  return RenderDigitalClockArea(area, ctx, block, common::QtGlyphEngine());
}

}  // namespace tivrel
