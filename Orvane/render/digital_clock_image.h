// CDigitalClockImage: the preview's picture of a digital clock area. It
// turns the local time, moved by the area's time lag, into a date line, a
// weekday line and a time line in the formats and languages the area's
// record names, and draws them with the area's custom text once per second.
// The weekday names and the weekday measure are the controller's own
// (Common/clock), so the preview shows what the screen shows.
//
// The time comes from LocalNow (a test sets it), the cycle from
// GetTickCount, the text through a GlyphEngine at 96 dpi.
// User-interface thread only.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>

#include "Common/clock/glyph_cells.h"
#include "Common/draw/glyph_engine.h"
#include "model/area_payloads.h"

namespace orvane {

struct PersianDate {
  int32_t Year = 0;
  int32_t Month = 0;  // 1 to 12
  int32_t Day = 0;    // 1 to 31
};

bool IsLeapYear(int year);
// The solar Hijri date of a Gregorian date, its year starting on day 80 of
// the Gregorian year (21 March, 20 March in a leap year).
PersianDate ToPersianDate(int year, int month, int day);

// Formats the wcsftime patterns the clock uses: %Y, %y (the last two
// characters of %Y), %m, %d, %H, %I, %M, %S and %%; every other character
// stands as it is. An invalid time gives an empty text.
QString FormatClockPattern(const QString& pattern, const QDateTime& time);

// The width of the widest weekday name of a language (language 0: of
// "星期日"); 0 for a language outside 0..9.
int MeasureWeekdayWidth(int weekFormat, const common::GlyphDc& dc);

class CDigitalClockImage {
 public:
  explicit CDigitalClockImage(const common::GlyphEngine& engine = common::QtGlyphEngine());
  virtual ~CDigitalClockImage();
  CDigitalClockImage(const CDigitalClockImage&) = delete;
  CDigitalClockImage& operator=(const CDigitalClockImage&) = delete;

  // params must outlive the image. Draws nothing; returns 1.
  int Init(int width, int height, const DigitalClockRecord* params);
  void ApplyTimeLag();
  // 1 when the shown second changed and the three texts were rebuilt.
  int FormatLines();
  // Redraws the whole picture when the shown second changed; returns 1.
  int Draw(QImage& picture);
  // The smallest size that holds the clock's date, weekday and time (not
  // its custom text), estimated from character cells.
  QSize CalcSize();

  const QString& DateText() const { return dateText_; }
  const QString& WeekText() const { return weekText_; }
  const QString& TimeText() const { return timeText_; }
  uint32_t TimeBase = 0;

 private:
  common::GlyphFont Font() const;
  void DrawOneLine(QImage& picture, const common::GlyphDc& dc);
  void DrawLines(QImage& picture, const common::GlyphDc& dc);

  const common::GlyphEngine& engine_;
  int width_ = 0;
  int height_ = 0;
  const DigitalClockRecord* params_ = nullptr;
  QDateTime shownTime_;
  int lastSecond_ = -1;
  QString dateText_, weekText_, timeText_;
};

// The size a digital clock area needs for its texts (CalcSize of a
// temporary image): the editors grow an area that is smaller.
QSize CalcDigitalClockSize(const DigitalClockRecord& params,
                           const common::GlyphEngine& engine = common::QtGlyphEngine());

// The shown time of a clock: now moved by its time lag (type 1 ahead, any
// other value behind) of hours and minutes.
QDateTime ShiftedByTimeLag(const QDateTime& now, int lagType, int hours, int minutes);

}  // namespace orvane
