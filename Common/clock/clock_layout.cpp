/*
 * Turns the format settings of clocks, timers and sensor readings into lists of segments with
 * sizes and positions. The date and time builders lay a line out from x 0 with Chain. For digital
 * clocks and dial lines, that line is then measured with LineWidth and moved into place with
 * Shift, so measuring has to come before moving. Text widths come from the font passed in, while
 * line heights and digit cells come from a ClockMetrics the caller has already scaled. Nothing is
 * kept between calls.
 */
#include "Common/clock/clock_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace common {

// Lists the kinds whose value is a date or time number. The sensor kinds (temperature, humidity,
// noise) give false here, as do texts, weekdays and AM/PM.
bool IsDigitKind(int kind) {
  switch (kind) {
    case SEG_YEAR_4:
    case SEG_YEAR_2:
    case SEG_MONTH:
    case SEG_DAY:
    case SEG_HOUR:
    case SEG_HOUR_AMPM:
    case SEG_MINUTE:
    case SEG_SECOND:
      return true;
    default:
      return false;
  }
}

std::vector<GlyphCell> CellsOf(const ClockSegment& s) {
  switch (s.kind) {
    // A blank shares the kind SEG_TEXT with real texts, so only its part tells them apart. Without
    // this test it would get one cell holding an empty string.
    case SEG_TEXT: return s.part == ClockPart::kBlank ? std::vector<GlyphCell>() : TextCells(s.literal);
    case SEG_WEEKDAY: return WeekdayCells(s.glyphSet);
    case SEG_AMPM: return AmPmCells(s.glyphSet != 0);
    default: return {};
  }
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const int64_t n = static_cast<int64_t>(a) * b;
  const int64_t d = c;
  // Works on magnitudes and puts the sign back afterwards, so halves round the same way on both
  // sides: 5 * 1 / 2 gives (5 + 1) / 2 = 3, and -5 * 1 / 2 gives -3. The product is taken in 64
  // bits, where two ints cannot overflow. As -1 can also be a true result, it does not prove a
  // failure.
  const int64_t q = (std::llabs(n) + std::llabs(d) / 2) / std::llabs(d);
  const int64_t r = (n < 0) != (d < 0) ? -q : q;
  if (r > std::numeric_limits<int>::max() || r < std::numeric_limits<int>::min()) return -1;
  return static_cast<int>(r);
}

int TruncToInt(double v) {
  // Only NaN differs from itself. The range tests must come before the cast, because converting a
  // double outside the range of int is undefined in C++.
  if (!(v == v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

GlyphFont AreaFont(const QString& face, int points, int bold, int italic, int underline, int charset) {
  GlyphFont f;
  f.face = face;
  f.charset = charset;
  // 72 points make an inch, so this scales the point size to pixels at kLogPixelsY; the height is
  // stored negative.
  f.height = -MulDiv(points, kLogPixelsY, 72);
  f.weight = bold ? 700 : 400;
  f.italic = italic != 0;
  f.underline = underline != 0;
  return f;
}

// The results are already doubled in virtual-pixel mode, while widths taken straight from dc are
// not. The builders therefore need the same virtualPixel flag that produced their metrics, or
// digits and texts on one line would differ in scale.
ClockMetrics MeasureClockMetrics(const GlyphDc& dc, bool virtualPixel) {
  const QSize cjk = dc.engine.Measure(dc.font, QStringLiteral(u"胡"));
  const int k = virtualPixel ? 2 : 1;
  return ClockMetrics{k * cjk.height(), k * cjk.width(), k * dc.Width(QStringLiteral("8"))};
}

namespace {

// The values index shown and kMarks in BuildDateLine, so their order has to match both arrays.
enum DateField { kYear, kMonth, kDay };

ClockSegment Segment(int kind, ClockPart part, int width, int height) {
  ClockSegment s;
  s.kind = kind;
  s.part = part;
  s.width = width;
  s.height = height;
  return s;
}

ClockSegment Literal(ClockPart part, const QString& text, int width, int height) {
  ClockSegment s = Segment(SEG_TEXT, part, width, height);
  s.literal = text;
  return s;
}

// The digit segment of a date field; the year has four digits except in
// format 1.
ClockSegment DateDigits(DateField field, int format, const ClockMetrics& m) {
  switch (field) {
    // A field is as wide as its digit count times the cell of "8": with D = 10 the year takes 20
    // in format 1 and 40 in the others.
    case kYear: return Segment(format == 1 ? SEG_YEAR_2 : SEG_YEAR_4, ClockPart::kDate, (format == 1 ? 2 : 4) * m.D, m.H);
    case kMonth: return Segment(SEG_MONTH, ClockPart::kDate, 2 * m.D, m.H);
    default: return Segment(SEG_DAY, ClockPart::kDate, 2 * m.D, m.H);
  }
}

// Places a line's segments one after the other from x 0.
void Chain(std::vector<ClockSegment>& line) {
  // Overwrites any x set earlier, so it runs once when the line is complete, before any Shift.
  int x = 0;
  for (ClockSegment& s : line) {
    s.x = x;
    x += s.width;
  }
}

// Adds to x but replaces y. Without a y the segments keep the one they have, which lets
// PlaceStacked set the tops first and centre the lines later.
void Shift(std::vector<ClockSegment>& line, int dx, std::optional<int> y = std::nullopt) {
  for (ClockSegment& s : line) {
    s.x += dx;
    if (y) s.y = *y;
  }
}

int WidthOf(const std::optional<ClockSegment>& s) { return s ? s->width : 0; }

}  // namespace

std::vector<ClockSegment> BuildDateLine(int format, bool year, bool month, bool day, const GlyphDc& dc,
                                        const ClockMetrics& m, bool virtualPixel) {
  std::vector<ClockSegment> line;
  // Also guards the table below: formats 2 to 7 become the indices 0 to 5 of kFormats.
  if (format < 0 || format > 7) return line;
  const bool shown[3] = {year, month, day};
  if (format <= 1) {
    // Each field followed by its character.
    static const char16_t* const kMarks[3] = {u"年", u"月", u"日"};
    for (DateField f : {kYear, kMonth, kDay}) {
      if (!shown[f]) continue;
      line.push_back(DateDigits(f, format, m));
      line.push_back(Literal(ClockPart::kDate, QString::fromUtf16(kMarks[f]), m.C, m.H));
    }
  } else {
    // The fields in the format's order, joined by its separator.
    static const struct {
      DateField order[3];
      const char16_t* separator;
    } kFormats[6] = {
        {{kMonth, kDay, kYear}, u"/"}, {{kYear, kMonth, kDay}, u"/"}, {{kYear, kMonth, kDay}, u"-"},
        {{kYear, kMonth, kDay}, u"."}, {{kMonth, kDay, kYear}, u"."}, {{kDay, kMonth, kYear}, u"."},
    };
    const auto& f = kFormats[format - 2];
    const QString separator = QString::fromUtf16(f.separator);
    const int separatorWidth = ScreenWidth(dc, separator, virtualPixel);
    for (DateField field : f.order) {
      if (!shown[field]) continue;
      // The separator goes before a field, and only when something already stands on the line, so
      // hidden fields leave no stray separator. Format 2 without the day gives month, "/", year;
      // with D = 10 and a separator 5 wide that is 20 + 5 + 40 = 65.
      if (!line.empty()) line.push_back(Literal(ClockPart::kDate, separator, separatorWidth, m.H));
      line.push_back(DateDigits(field, format, m));
    }
  }
  Chain(line);
  return line;
}

std::vector<ClockSegment> BuildTimeLine(int format, bool hour, bool minute, bool second, const GlyphDc& dc,
                                        const ClockMetrics& m, bool virtualPixel) {
  std::vector<ClockSegment> line;
  if (format < 0 || format > 6) return line;
  // The format picks the hour's kind and joining style: 0 and 1 put a character after each field
  // and differ only in the one for the hour, 2 joins plain hours with colons, and 3 to 6 join
  // AM/PM hours with colons.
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
  for (const auto& f : fields) {
    if (!f.shown) continue;
    // As in the date line, the colon precedes every shown field but the first, so hiding the hour
    // leaves no leading colon.
    if (format >= 2 && !line.empty()) line.push_back(Literal(ClockPart::kTime, colon, colonWidth, m.H));
    line.push_back(Segment(f.kind, ClockPart::kTime, 2 * m.D, m.H));
    if (format <= 1) line.push_back(Literal(ClockPart::kTime, QString::fromUtf16(f.mark), m.C, m.H));
  }
  Chain(line);
  return line;
}

// Equals the line's width only while it still starts at x 0; after a Shift the offset would be
// counted in. Callers read it before they move the line.
int LineWidth(const std::vector<ClockSegment>& line) { return line.empty() ? 0 : line.back().x + line.back().width; }

namespace {

// What stands in the fixed text's place when nothing else is shown.
constexpr int kBlankWidth = 8;

// The parts of a digital clock before they are placed.
struct DigitalParts {
  std::vector<ClockSegment> date, time;
  std::optional<ClockSegment> weekday, ampm, text;
  bool ampmFirst = false;
};

// Sizes every part but leaves its place open: the date and time lines start at x 0, the single
// segments stand at their default position. The two placing functions rely on that start when they
// add offsets.
DigitalParts BuildDigitalParts(const DigitalClockFormat& f, const GlyphDc& dc, const ClockMetrics& m, bool vp) {
  DigitalParts d;
  d.date = BuildDateLine(f.dateFormat, f.year, f.month, f.day, dc, m, vp);
  d.time = BuildTimeLine(f.timeFormat, f.hour, f.minute, f.second, dc, m, vp);
  if (f.weekday) {
    d.weekday = Segment(SEG_WEEKDAY, ClockPart::kWeekday, MeasureWeekdayWidth(f.weekFormat, dc, vp), m.H);
    d.weekday->glyphSet = f.weekFormat;
  }
  const int format = f.timeFormat;
  d.ampmFirst = format == 3 || format == 4;
  // Depends on the time format alone, so AM/PM appears even when hour, minute and second are all
  // hidden. Both placing functions handle that case.
  if (format >= 3 && format <= 6) {
    const bool english = format == 4 || format == 6;
    // The Chinese words have two characters, hence two CJK cells. The English ones are measured,
    // with room for the wider of AM and PM.
    d.ampm = Segment(SEG_AMPM, ClockPart::kAmPm, english ? MeasureAmPmWidth(dc, vp) : 2 * m.C, m.H);
    d.ampm->glyphSet = english ? 1 : 0;
  }
  if (!f.text.isEmpty()) {
    d.text = Literal(ClockPart::kText, f.text, ScreenWidth(dc, f.text, vp), m.H);
  } else if (d.date.empty() && d.time.empty() && !d.weekday && !d.ampm) {
    // Nothing to show: a blank segment keeps the block well formed.
    d.text = Segment(SEG_TEXT, ClockPart::kBlank, kBlankWidth, m.H);
  }
  return d;
}

// Stacked lines, each centred: fixed text, date, weekday, time.
void PlaceStacked(DigitalParts& d, const ClockMetrics& m, int areaW, int areaH) {
  // All widths are read before anything moves, since LineWidth is valid only for lines still at x
  // 0.
  const int textW = WidthOf(d.text), weekW = WidthOf(d.weekday), ampmW = WidthOf(d.ampm);
  const int dateW = LineWidth(d.date), timeW = LineWidth(d.time);
  // Time and AM/PM share one line. A part of zero width takes no line, so it leaves no hole in the
  // stack.
  const int lines = (textW > 0) + (dateW > 0) + (weekW > 0) + (timeW + ampmW > 0);
  if (lines > 0) {
    // Spare height is split into equal gaps above and below each line. For an area 100 high with
    // two lines of 20, the gap is (100 - 40) / 4 = 15 and the step 20 + 30 = 50, so the tops are
    // 15 and 65.
    const float gap = static_cast<float>(static_cast<double>(areaH) - static_cast<double>(lines) * m.H) /
                      static_cast<float>(2 * lines);
    int y = TruncToInt(gap);
    const int step = TruncToInt(static_cast<double>(m.H) + TruncToInt(2.0 * gap));
    auto nextTop = [&] {
      // Only the returned top is held at 0; y itself runs on from its true value. With 30 high and
      // two lines of 20, the gap is -2.5, y starts at -2 and the step is 15, so the tops are 0 and
      // 13 and the lines overlap.
      const int top = std::max(y, 0);
      y += step;
      return top;
    };
    if (textW > 0) d.text->y = nextTop();
    if (dateW > 0) Shift(d.date, 0, nextTop());
    if (weekW > 0) d.weekday->y = nextTop();
    if (timeW + ampmW > 0) {
      const int top = nextTop();
      Shift(d.time, 0, top);
      if (d.ampm) d.ampm->y = top;
    }
  }
  // Tops are settled; from here on only x changes, each line being centred by its own width.
  if (d.text) d.text->x = (areaW - textW) / 2;
  Shift(d.date, (areaW - dateW) / 2);
  if (d.weekday) d.weekday->x = (areaW - weekW) / 2;
  if (!d.ampm) {
    Shift(d.time, (areaW - timeW) / 2);
  } else if (timeW > 0) {
    // Time and AM/PM are centred as one unit with a digit cell between them. In an area 200 wide
    // with D = 10, AM/PM 30 and time 100, x0 is 30: with AM/PM first the time starts at 70,
    // otherwise AM/PM starts at 140.
    const int x0 = (areaW - m.D - ampmW - timeW) / 2;
    if (d.ampmFirst) {
      d.ampm->x = x0;
      Shift(d.time, x0 + m.D + ampmW);
    } else {
      Shift(d.time, x0);
      d.ampm->x = x0 + m.D + timeW;
    }
  } else {
    // No time field is shown, so AM/PM has the line to itself and needs no digit cell beside it.
    d.ampm->x = (areaW - ampmW) / 2;
  }
}

// One line: the items side by side, one digit cell apart, centred.
void PlaceOnOneLine(DigitalParts& d, const ClockMetrics& m, int areaW, int areaH) {
  const int textW = WidthOf(d.text), weekW = WidthOf(d.weekday), ampmW = WidthOf(d.ampm);
  const int dateW = LineWidth(d.date), timeW = LineWidth(d.time);
  int total = 0, items = 0;
  // Counts only items with a width, so that the gaps added below number one less than the items
  // really seen.
  for (int w : {textW, dateW, weekW, timeW, ampmW}) {
    if (w <= 0) continue;
    total += w;
    ++items;
  }
  if (items > 1) total += (items - 1) * m.D;
  // Can go negative when the items are wider than the area, so the line then overhangs on both
  // sides. The top, by contrast, is held at 0.
  const int x0 = (areaW - total) / 2;
  const int y = std::max((areaH - m.H) / 2, 0);
  // Offset of the next item from x0. Each visible item moves it on by its width plus one digit
  // cell, in the same order as the sum above. With text 40, date 100, D = 10 and an area of 300,
  // the total is 150 and x0 75, so the date starts at 125.
  int c = 0;
  if (d.text) {
    d.text->x = x0 + c;
    d.text->y = y;
    if (textW > 0) c += textW + m.D;
  }
  Shift(d.date, x0 + c, y);
  if (dateW > 0) c += dateW + m.D;
  if (d.weekday) {
    d.weekday->x = x0 + c;
    d.weekday->y = y;
    if (weekW > 0) c += weekW + m.D;
  }
  if (!d.ampm) {
    Shift(d.time, x0 + c, y);
    return;
  }
  d.ampm->y = y;
  if (d.ampmFirst) {
    d.ampm->x = x0 + c;
    c += ampmW + m.D;
    Shift(d.time, x0 + c, y);
  } else {
    Shift(d.time, x0 + c, y);
    // With no time field the offset stays put, and AM/PM takes the place the time would have had.
    if (timeW > 0) c += timeW + m.D;
    d.ampm->x = x0 + c;
  }
}

}  // namespace

std::vector<ClockSegment> LayOutDigitalClock(const DigitalClockFormat& f, const GlyphDc& dc, const ClockMetrics& m,
                                             bool virtualPixel, QSize area) {
  DigitalParts d = BuildDigitalParts(f, dc, m, virtualPixel);
  if (f.multiLine)
    PlaceStacked(d, m, area.width(), area.height());
  else
    PlaceOnOneLine(d, m, area.width(), area.height());
  // Positions are final here, so this order decides only the sequence of the list. It differs from
  // the order on screen, where the fixed text comes first.
  std::vector<ClockSegment> segs = std::move(d.date);
  for (ClockSegment& s : d.time) segs.push_back(std::move(s));
  for (std::optional<ClockSegment>* s : {&d.weekday, &d.ampm, &d.text})
    if (*s) segs.push_back(std::move(**s));
  return segs;
}

namespace {

// The index of the row of colons in kLabels; LayOutTimer compares the label set with it, so the
// two must stay in step.
constexpr int kColonLabels = 4;

// Unit labels of days, hours, minutes and seconds.
const char16_t* TimerLabel(int labels, int field) {
  static const char16_t* const kLabels[5][4] = {
      {u"天", u"时", u"分", u"秒"},     {u"天", u"時", u"分", u"秒"}, {u"Day", u"Hour", u"Min", u"Sec"},
      {u"d", u"h", u"m", u"s"},         {u":", u":", u":", u":"},
  };
  // An unknown label set gives empty labels instead of an error. The field is not checked and has
  // to be 0 to 3.
  return labels >= 0 && labels <= 4 ? kLabels[labels][field] : u"";
}

}  // namespace

std::vector<ClockSegment> LayOutTimer(const TimerFormat& f, const GlyphDc& dc, const ClockMetrics& m,
                                      bool virtualPixel, int areaHeight) {
  // The count: each value shown, then its label.
  const struct {
    bool shown;
    int kind;
  } fields[4] = {{f.days, SEG_DAY}, {f.hours, SEG_HOUR_AMPM}, {f.minutes, SEG_MINUTE}, {f.seconds, SEG_SECOND}};
  std::vector<ClockSegment> segs;
  for (int i = 0; i < 4; ++i) {
    if (!fields[i].shown) continue;
    ClockSegment value = Segment(fields[i].kind, ClockPart::kCount, m.D, m.H);
    // Days come first in the table, so they never have a segment to follow. Whichever value turns
    // out to be first has its flag cleared in placeCount.
    value.follows = fields[i].kind != SEG_DAY;
    segs.push_back(std::move(value));
    const QString label = QString::fromUtf16(TimerLabel(f.labels, i));
    segs.push_back(Literal(ClockPart::kCount, label, ScreenWidth(dc, label, virtualPixel), m.H));
    segs.back().follows = true;
  }
  // No colon after the last value.
  if (f.labels == kColonLabels && !segs.empty()) segs.pop_back();
  // Marks the border between the count and the text; the placement below tells by it which of the
  // two exist.
  const size_t counted = segs.size();
  if (!f.text.isEmpty()) segs.push_back(Literal(ClockPart::kText, f.text, ScreenWidth(dc, f.text, virtualPixel), m.H));

  // Placement: the count starts at the left edge (or after the text on one
  // line); everything after its first segment follows.
  const bool hasCount = counted > 0, hasText = segs.size() > counted;
  // Points into the vector, so nothing may be added to segs from here on.
  ClockSegment* text = hasText ? &segs.back() : nullptr;
  // Needs at least one counted segment. Only the first gets an x; the others keep x 0 because they
  // follow their predecessor, but each needs its own y.
  auto placeCount = [&](int x, int y) {
    segs[0].follows = false;
    segs[0].x = x;
    for (size_t i = 0; i < counted; ++i) segs[i].y = y;
  };
  const int centred = std::max((areaHeight - m.H) / 2, 0);
  if (hasText && hasCount) {
    if (f.multiLine) {
      // Centres the two lines as one block without a gap: 100 high with H = 20 puts the text at 30
      // and the count at 50.
      text->y = std::max((areaHeight - 2 * m.H) / 2, 0);
      placeCount(0, text->y + m.H);
    } else {
      text->y = centred;
      placeCount(text->width, centred);
    }
  } else if (hasCount) {
    placeCount(0, centred);
  } else if (hasText) {
    text->y = f.multiLine ? centred : 0;
  }
  return segs;
}

int SensorValueKind(int type, int unitChoice) {
  switch (type) {
    // Unit choices 1 and 3 select Fahrenheit. SensorUnit pairs with this: 2 and 3 give the same
    // readings as 0 and 1 but without the sign, so the two functions have to be changed together.
    case 0: return unitChoice == 1 || unitChoice == 3 ? SEG_FAHRENHEIT : SEG_CELSIUS;
    case 1: return SEG_HUMIDITY;
    default: return SEG_NOISE;
  }
}

const char16_t* SensorUnit(int type, int unitChoice) {
  // A type other than 0 or 1 is treated as noise, as in SensorValueKind. Having no unit is an
  // empty string, never null, and LayOutSensor then adds no unit segment.
  switch (type) {
    case 0: return unitChoice == 1 ? u"℉" : unitChoice == 2 || unitChoice == 3 ? u"" : u"℃";
    case 1: return unitChoice == 0 ? u"%" : u"";
    default: return unitChoice == 0 ? u"dB" : unitChoice == 1 ? u"分贝" : u"";
  }
}

std::vector<ClockSegment> LayOutSensor(const SensorFormat& f, const GlyphDc& dc, const ClockMetrics& m,
                                       bool virtualPixel, QSize area) {
  const int areaW = area.width(), areaH = area.height();
  std::vector<ClockSegment> segs;
  const bool hasTitle = !f.title.isEmpty();
  if (hasTitle) segs.push_back(Literal(ClockPart::kTitle, f.title, ScreenWidth(dc, f.title, virtualPixel), m.H));
  segs.push_back(Segment(SensorValueKind(f.type, f.unitChoice), ClockPart::kValue, m.D, m.H));
  const QString unit = QString::fromUtf16(SensorUnit(f.type, f.unitChoice));
  const int unitW = unit.isEmpty() ? 0 : ScreenWidth(dc, unit, virtualPixel);
  if (!unit.isEmpty()) {
    segs.push_back(Literal(ClockPart::kUnit, unit, unitW, m.H));
    // The unit gets no x of its own, as the value's final width is not known here. Only its y is
    // set, at the end, to match the value.
    segs.back().follows = true;
  }

  // The value is one digit cell wide here; centred, it keeps room for three
  // digits (precision 0) or five.
  ClockSegment& v = segs[hasTitle ? 1 : 0];
  const int digits = f.precision == 0 ? 3 : 5;
  // For an area 200 wide, D = 10, a unit of 20 and precision 0, the value starts at (200 - 30 -
  // 20) / 2 = 75.
  const int centredValueX = (areaW - digits * m.D - unitW) / 2;
  if (f.multiLine && hasTitle) {
    // A quarter of the spare height goes above the title, two quarters between the lines and one
    // below. With 100 high and H = 20 the gap is 15, the title stands at 15 and the value at 20 +
    // 45 = 65, ending at 85.
    const int gap = (areaH - 2 * m.H) / 4;
    segs[0].x = (areaW - segs[0].width) / 2;
    segs[0].y = gap;
    v.x = centredValueX;
    v.y = m.H + 3 * gap;
  } else if (f.multiLine) {
    v.x = centredValueX;
    v.y = (areaH - m.H) / 2;
  } else if (hasTitle) {
    segs[0].x = 0;
    segs[0].y = (areaH - m.H) / 2;
    v.x = segs[0].width + m.D;
    v.y = segs[0].y;
  } else {
    v.x = 0;
    v.y = (areaH - m.H) / 2;
  }
  if (!unit.isEmpty()) segs.back().y = v.y;
  return segs;
}

DialLines LayOutDialLines(std::optional<int> dateFormat, const GlyphDc& dateDc, std::optional<int> weekFormat,
                          const GlyphDc& weekDc, bool virtualPixel, QSize place, int margin) {
  DialLines d;
  d.date = MeasureClockMetrics(dateDc, virtualPixel);
  const ClockMetrics& dm = d.date;
  std::vector<ClockSegment>& segs = d.segments;
  if (dateFormat) segs = BuildDateLine(*dateFormat, true, true, true, dateDc, dm, virtualPixel);
  // This and the date's width must be read before the weekday joins the list, or the weekday would
  // count as part of the date line. A date format outside 0 to 7 gives an empty line and so counts
  // as no date.
  const bool hasDate = !segs.empty();
  const int dateW = LineWidth(segs);
  const int placeW = place.width(), placeH = place.height();
  int dateY = 0;
  if (weekFormat) {
    // The weekday has its own font, so its height is measured and doubled here instead of coming
    // from the date's metrics.
    ClockSegment week = Segment(SEG_WEEKDAY, ClockPart::kWeekday, MeasureWeekdayWidth(*weekFormat, weekDc, virtualPixel),
                                (virtualPixel ? 2 : 1) * weekDc.Height(QStringLiteral(u"胡")));
    week.glyphSet = *weekFormat;
    week.x = (placeW - week.width) / 2;
    if (hasDate) {
      dateY = placeH / 2 + (placeH / 2 - week.height - dm.H - margin) / 2;
      week.y = dateY + dm.H;
    } else {
      week.y = placeH / 2 + (placeH / 2 - week.height - margin) / 2;
    }
    segs.push_back(std::move(week));
  } else if (hasDate) {
    dateY = placeH / 2 + (placeH / 2 - dm.H - margin) / 2;
  }
  for (ClockSegment& s : segs) {
    // The weekday already has its final position; the date segments move together by one offset so
    // that their spacing stays.
    if (s.kind == SEG_WEEKDAY) continue;
    s.x += (placeW - dateW) / 2;
    s.y = dateY;
  }
  return d;
}

}  // namespace common
