// Clock layout: where each part of a digital clock, dial clock, timer or
// sensor reading stands in its area, as segments on lines. Pure: it measures
// with the area's font but draws nothing, so the editor's preview and page
// editor place the parts exactly where the controller shows them. Segments
// come in the order the library writes them (and draws their strips).
#pragma once

#include <QSize>
#include <QString>
#include <optional>
#include <vector>

#include "Common/clock/glyph_cells.h"
#include "Common/draw/glyph_engine.h"

namespace common {

// What a segment shows; the values are the controller's. Digit kinds draw
// from the area's digit strip.
enum SegmentKind : int {
  SEG_DAY = 6,
  SEG_HOUR = 7,
  SEG_HOUR_AMPM = 8,
  SEG_AMPM = 9,
  SEG_MONTH = 10,
  SEG_MINUTE = 11,
  SEG_SECOND = 13,
  SEG_CELSIUS = 14,
  SEG_HUMIDITY = 17,
  SEG_NOISE = 18,
  SEG_YEAR_2 = 19,
  SEG_YEAR_4 = 20,
  SEG_FAHRENHEIT = 30,
  SEG_WEEKDAY = 127,
  SEG_TEXT = 255,
};

bool IsDigitKind(int kind);

// Which part of the area's record a segment belongs to: it takes that part's
// colour. A blank stands in for the fixed text of a clock that shows nothing.
enum class ClockPart { kText, kBlank, kDate, kTime, kWeekday, kAmPm, kCount, kTitle, kValue, kUnit };

struct ClockSegment {
  int kind = SEG_TEXT;
  ClockPart part = ClockPart::kText;
  int width = 0;  // the room it takes on its line (a digit field: all its digits)
  int height = 0;
  int x = 0;  // relative to the area's top-left corner once placed
  int y = 0;
  bool follows = false;  // placed by the controller right after the segment before it
  QString literal;       // what a text segment shows
  int glyphSet = 0;      // a weekday segment: its name set; AM/PM: 1 for English
};

// The cells of a segment's own strip: a text, the weekday names or AM/PM.
// Empty for digit kinds and blanks, which have no strip of their own.
std::vector<GlyphCell> CellsOf(const ClockSegment& s);

// The character set of the default GUI font, and the one that asks for any.
inline constexpr int kGuiFontCharset = 0;
inline constexpr int kDefaultCharset = 1;

// a * b / c rounded to the nearest integer (halves away from zero); -1 when
// c is 0 or the result does not fit.
int MulDiv(int a, int b, int c);

// v truncated toward zero, held to the range of int (NaN gives 0).
int TruncToInt(double v);

// An area's font: the default GUI font with this face, size in points and
// style.
GlyphFont AreaFont(const QString& face, int points, int bold, int italic, int underline, int charset);

// The font's line height H (of "胡"), CJK width C (of "胡") and digit cell
// width D (of "8"); all doubled in virtual-pixel mode.
struct ClockMetrics {
  int H = 0;
  int C = 0;
  int D = 0;
};
ClockMetrics MeasureClockMetrics(const GlyphDc& dc, bool virtualPixel);

// A measured width, doubled in virtual-pixel mode.
inline int ScreenWidth(const GlyphDc& dc, const QString& text, bool virtualPixel) {
  const int w = dc.Width(text);
  return virtualPixel ? 2 * w : w;
}

// The date line of a format 0..7 with the fields shown, segments placed one
// after the other from x 0. Empty for other formats or no field.
std::vector<ClockSegment> BuildDateLine(int format, bool year, bool month, bool day, const GlyphDc& dc,
                                        const ClockMetrics& m, bool virtualPixel);
// The time line of a format 0..6: the hour, minute and second fields shown,
// each followed by its character (formats 0 and 1) or joined by ":".
std::vector<ClockSegment> BuildTimeLine(int format, bool hour, bool minute, bool second, const GlyphDc& dc,
                                        const ClockMetrics& m, bool virtualPixel);

// x + width of a line's last segment; 0 for an empty line.
int LineWidth(const std::vector<ClockSegment>& line);

// A digital clock: a fixed text, the date, the weekday and the time in one
// font.
struct DigitalClockFormat {
  QString text;
  int dateFormat = 0;
  bool year = false, month = false, day = false;
  bool weekday = false;
  int weekFormat = 0;
  int timeFormat = 0;  // 3..6 add AM/PM: before the time (3, 4) or after; in English (4, 6)
  bool hour = false, minute = false, second = false;
  bool multiLine = false;
};
// The format of a clock record: any record with the library's digital clock
// fields (the library's own and the editor's, which extends it).
template <typename Params>
DigitalClockFormat DigitalClockFormatOf(const Params& p) {
  DigitalClockFormat f;
  const auto* text = reinterpret_cast<const char16_t*>(p.ShowStr);
  qsizetype n = 0;
  while (n < qsizetype(sizeof p.ShowStr / sizeof p.ShowStr[0]) && text[n]) ++n;
  f.text = QString::fromUtf16(text, n);
  f.dateFormat = p.DateFormat;
  f.year = p.IsShowYear != 0;
  f.month = p.IsShowMonth != 0;
  f.day = p.IsShowDay != 0;
  f.weekday = p.IsShowWeek != 0;
  f.weekFormat = p.WeekFormat;
  f.timeFormat = p.TimeFormat;
  f.hour = p.IsShowHour != 0;
  f.minute = p.IsShowMinite != 0;
  f.second = p.IsShowSecond != 0;
  f.multiLine = p.IsMutleLineShow != 0;
  return f;
}
// Its segments over an area of the given screen size: date line, time line,
// weekday, AM/PM, text (or the blank).
std::vector<ClockSegment> LayOutDigitalClock(const DigitalClockFormat& f, const GlyphDc& dc, const ClockMetrics& m,
                                             bool virtualPixel, QSize area);

// A timer: the days, hours, minutes and seconds to a target, each value
// followed by its unit label (labels of set 0..4), and a fixed text.
struct TimerFormat {
  int labels = 0;
  bool days = false, hours = false, minutes = false, seconds = false;
  QString text;
  bool multiLine = false;
};
// Its segments: the count, then the text. Values are one digit cell wide;
// the controller widens them to the digits it needs, so every segment of the
// count after its first follows the one before it.
std::vector<ClockSegment> LayOutTimer(const TimerFormat& f, const GlyphDc& dc, const ClockMetrics& m,
                                      bool virtualPixel, int areaHeight);

// A sensor reading: temperature (0), humidity (1) or noise (2), with the unit
// choice of its kind, a title and the precision (0: whole numbers).
struct SensorFormat {
  int type = 0;
  int unitChoice = 0;
  QString title;  // empty: none shown
  int precision = 0;
  bool multiLine = false;
};
// The value kind of a reading and its unit text.
int SensorValueKind(int type, int unitChoice);
const char16_t* SensorUnit(int type, int unitChoice);
// Its segments: the title, the value, the unit.
std::vector<ClockSegment> LayOutSensor(const SensorFormat& f, const GlyphDc& dc, const ClockMetrics& m,
                                       bool virtualPixel, QSize area);

// The lines below a dial's centre: the date line of a format (all fields)
// and the weekday in a font of its own. place is the area in screen pixels,
// margin the dial's (doubled in virtual-pixel mode).
struct DialLines {
  std::vector<ClockSegment> segments;  // the date line, then the weekday
  ClockMetrics date;                   // of the date font
};
DialLines LayOutDialLines(std::optional<int> dateFormat, const GlyphDc& dateDc, std::optional<int> weekFormat,
                          const GlyphDc& weekDc, bool virtualPixel, QSize place, int margin);

}  // namespace common
