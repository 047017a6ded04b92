/*
 * Formats a date, a weekday and a time from a clock record and paints them with the custom text,
 * on one line or stacked. Draw calls FormatLines, which takes the shifted time and rebuilds the
 * texts when the second has changed; only then is the picture cleared and painted. CalcSize uses
 * the same texts but measures them by character cells. Both mark the second as handled, so a Draw
 * that follows CalcSize on the same object within one second paints nothing.
 */
#include "render/digital_clock_image.h"

#include <QPainter>
#include <algorithm>
#include <array>

#include "Common/clock/clock_layout.h"
#include "Common/draw/raster.h"
#include "model/model_clock.h"
#include "model/text_field.h"
#include "render/tick_clock.h"

namespace orvane {
namespace {

// FormatLines accepts formats from 0 up to these limits. kDateOrders needs an entry for each date
// format from 2 to kLastDateFormat.
constexpr int kLastDateFormat = 8;
constexpr int kPersianDateFormat = 8;
constexpr int kLastTimeFormat = 6;
constexpr int kLastWeekFormat = 9;

// The values index the shown and kSuffix arrays of DateLine, whose loop runs from kYear to kDay,
// so their order matters.
enum DateField { kYear, kMonth, kDay };

struct DateOrder {
  std::array<DateField, 3> fields;
  const char16_t* separator;
};

// Formats 2 to 8 join the fields shown in the format's order.
constexpr DateOrder kDateOrders[] = {
    {{kMonth, kDay, kYear}, u"/"}, {{kYear, kMonth, kDay}, u"/"}, {{kYear, kMonth, kDay}, u"-"},
    {{kYear, kMonth, kDay}, u"."}, {{kMonth, kDay, kYear}, u"."}, {{kDay, kMonth, kYear}, u"."},
    {{kYear, kMonth, kDay}, u"/"},
};

QString TwoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Formats 0 and 1 put a suffix after each shown field, the others join the fields with a
// separator: 6 May 2024 gives 24年05月06日 in format 1 and 05/06/2024 in format 2. With no field
// shown the line is empty. The caller must have checked the range of format, because it indexes
// the table.
QString DateLine(int format, bool year, bool month, bool day, const QDateTime& t) {
  const bool shown[3] = {year, month, day};
  if (!t.isValid()) return {};
  if (format <= 1) {
    static const char16_t* const kSuffix[3] = {u"年", u"月", u"日"};
    const QString yearPattern = format == 0 ? QStringLiteral("%Y") : QStringLiteral("%y");
    QString pattern;
    for (int f = kYear; f <= kDay; ++f)
      if (shown[f])
        pattern += (f == kYear    ? yearPattern
                    : f == kMonth ? QStringLiteral("%m")
                                  : QStringLiteral("%d")) +
                   QString::fromUtf16(kSuffix[f]);
    return FormatClockPattern(pattern, t);
  }
  const DateOrder& order = kDateOrders[format - 2];
  PersianDate persian;
  if (format == kPersianDateFormat) persian = ToPersianDate(t.date().year(), t.date().month(), t.date().day());
  QStringList parts;
  for (DateField f : order.fields) {
    if (!shown[f]) continue;
    if (format != kPersianDateFormat)
      parts << FormatClockPattern(f == kYear    ? QStringLiteral("%Y")
                                  : f == kMonth ? QStringLiteral("%m")
                                                : QStringLiteral("%d"),
                                  t);
    else if (f == kYear)
      parts << QStringLiteral("%1").arg(persian.Year, 4);
    else
      parts << TwoDigits(f == kMonth ? persian.Month : persian.Day);
  }
  return parts.join(QString::fromUtf16(order.separator));
}

// For 15:04:05, format 2 gives 15:04:05, format 4 PM 03:04:05 and format 6 03:04:05 PM; formats 3
// and 5 place a Chinese marker in the same two ways.
QString TimeLine(int format, bool hour, bool minute, bool second, const QDateTime& t) {
  const bool afternoon = t.isValid() && t.time().hour() >= 12;
  if (format <= 1) {
    QString pattern;
    if (hour) pattern += format == 0 ? QStringLiteral(u"%H时") : QStringLiteral(u"%H時");
    if (minute) pattern += QStringLiteral(u"%M分");
    if (second) pattern += QStringLiteral(u"%S秒");
    return FormatClockPattern(pattern, t);
  }
  QStringList fields;
  if (hour) fields << (format == 2 ? QStringLiteral("%H") : QStringLiteral("%I"));
  if (minute) fields << QStringLiteral("%M");
  if (second) fields << QStringLiteral("%S");
  const QString body = FormatClockPattern(fields.join(u':'), t);
  if (format == 2) return body;
  const bool english = format == 4 || format == 6;
  const QString marker = english ? (afternoon ? QStringLiteral("PM") : QStringLiteral("AM"))
                                 : (afternoon ? QStringLiteral(u"下午") : QStringLiteral(u"上午"));
  // With hour, minute and second all hidden, formats 3 to 6 still show the marker, without a stray
  // space.
  if (body.isEmpty()) return marker;
  return format <= 4 ? marker + u' ' + body : body + u' ' + marker;
}

// Characters below 128 take a digit cell, every other one a CJK cell.
int CellWidth(const QString& text, const common::ClockMetrics& m) {
  int w = 0;
  for (QChar c : text) w += c.unicode() < 128 ? m.D : m.C;
  return w;
}

void DrawText(QPainter& p, const common::GlyphDc& dc, int x, int y, const QString& text, int colour) {
  const QRgb ink = common::RgbFromColorRef(static_cast<common::ColorRef>(colour));
  dc.engine.Draw(p, dc.font, x, y, text, common::GlyphStyle::kText, ink, ink);
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Finds the day of the year, then splits it by fixed month lengths, with day 80 as the first day
// of the Persian year. 20 March 2024 is day 31 + 29 + 20 = 80, so r is 1 and the result is
// 1403/1/1.
PersianDate ToPersianDate(int year, int month, int day) {
  // December needs no entry, because only the months before the given one are added up.
  static constexpr int kMonthDays[11] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30};
  int doy = day;
  for (int m = 1; m < month && m <= 11; ++m) doy += m == 2 && IsLeapYear(year) ? 29 : kMonthDays[m - 1];
  PersianDate p;
  if (doy > 79) {
    p.Year = year - 621;
    int r = doy - 79;
    int m = 1;
    for (; m < 12; ++m) {
      const int length = m <= 6 ? 31 : 30;
      if (r <= length) break;
      r -= length;
    }
    p.Month = m;
    p.Day = r;
  } else {
    p.Year = year - 622;
    // Days 1 to 79 fall in the last three months of the Persian year begun the March before: day 1
    // gives month 10 day 11, day 21 gives month 11 day 1, and day 51 gives month 12 day 1.
    if (doy <= 20) {
      p.Month = 10;
      p.Day = doy + 10;
    } else {
      p.Month = 11 + (doy - 21) / 30;
      p.Day = (doy - 21) % 30 + 1;
    }
  }
  return p;
}

// Characters outside a % code, such as the date suffixes, pass through unchanged, as do an unknown
// code and a single % at the end. An invalid time gives an empty text.
QString FormatClockPattern(const QString& pattern, const QDateTime& time) {
  if (!time.isValid()) return {};
  const QDate d = time.date();
  const QTime t = time.time();
  QString out;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c != u'%' || i + 1 == pattern.size()) {
      out += c;
      continue;
    }
    switch (pattern[++i].unicode()) {
      case u'Y': out += QString::number(d.year()); break;
      case u'y': out += QString::number(d.year()).right(2); break;
      case u'm': out += TwoDigits(d.month()); break;
      case u'd': out += TwoDigits(d.day()); break;
      case u'H': out += TwoDigits(t.hour()); break;
      // Hours 0 and 12 both read 12, and 13 reads 01.
      case u'I': out += TwoDigits(t.hour() % 12 == 0 ? 12 : t.hour() % 12); break;
      case u'M': out += TwoDigits(t.minute()); break;
      case u'S': out += TwoDigits(t.second()); break;
      case u'%': out += u'%'; break;
      default:
        out += c;
        out += pattern[i];
        break;
    }
  }
  return out;
}

// The width depends on the format and the font but not on the day, so the weekday's slot stays the
// same as the days change.
int MeasureWeekdayWidth(int weekFormat, const common::GlyphDc& dc) {
  return common::MeasureWeekdayWidth(weekFormat, dc, false);
}

// A lagType of 1 moves the time forward, any other value back: 10:00 with 1 hour 30 minutes
// becomes 11:30 or 08:30. The hours are widened to 64 bits before multiplying so that the product
// cannot overflow an int.
QDateTime ShiftedByTimeLag(const QDateTime& now, int lagType, int hours, int minutes) {
  const int64_t offset = (int64_t{hours} * 60 + minutes) * 60;
  return now.addSecs(lagType == 1 ? offset : -offset);
}

CDigitalClockImage::CDigitalClockImage(const common::GlyphEngine& engine) : engine_(engine) {}
CDigitalClockImage::~CDigitalClockImage() = default;

int CDigitalClockImage::Init(int width, int height, const DigitalClockRecord* params) {
  width_ = width;
  height_ = height;
  params_ = params;
  TimeBase = GetTickCount();
  return 1;
}

void CDigitalClockImage::ApplyTimeLag() {
  shownTime_ = ShiftedByTimeLag(LocalNow(), params_->TimeLagType, params_->HourNum, params_->MiniteNum);
}

// Returns 1 only when the texts were rebuilt, and 0 without a record or within the same second. A
// format out of range leaves its text as it was.
int CDigitalClockImage::FormatLines() {
  if (!params_) return 0;
  ApplyTimeLag();
  const int second = shownTime_.isValid() ? shownTime_.time().second() : -1;
  if (second == lastSecond_) return 0;
  lastSecond_ = second;
  const DigitalClockRecord& p = *params_;
  if (p.DateFormat >= 0 && p.DateFormat <= kLastDateFormat)
    dateText_ = DateLine(p.DateFormat, p.IsShowYear, p.IsShowMonth, p.IsShowDay, shownTime_);
  // Hidden date fields make DateLine return an empty text by themselves; the weekday has to be
  // cleared here.
  if (!p.IsShowWeek) {
    weekText_.clear();
  } else if (p.WeekFormat >= 0 && p.WeekFormat <= kLastWeekFormat && shownTime_.isValid()) {
    // The controller's weekday strip is indexed from Sunday.
    weekText_ = QString::fromUtf16(common::WeekdayCellName(p.WeekFormat, shownTime_.date().dayOfWeek() % 7));
  }
  if (p.TimeFormat >= 0 && p.TimeFormat <= kLastTimeFormat)
    timeText_ = TimeLine(p.TimeFormat, p.IsShowHour, p.IsShowMinite, p.IsShowSecond, shownTime_);
  return 1;
}

common::GlyphFont CDigitalClockImage::Font() const {
  return common::AreaFont(TextOf(params_->ShowStrFont_FontName), params_->ShowStrFont_FontSize,
                          params_->ShowStrFont_FontBold, params_->ShowStrFont_FontItalic,
                          params_->ShowStrFont_FontUnderLine, common::kDefaultCharset);
}

QSize CDigitalClockImage::CalcSize() {
  if (!params_) return QSize(0, 0);
  FormatLines();
  const common::GlyphDc dc{engine_, Font()};
  const common::ClockMetrics m = common::MeasureClockMetrics(dc, false);
  const int weekW = weekText_.isEmpty() ? 0 : MeasureWeekdayWidth(params_->WeekFormat, dc);
  // The custom text is not measured: it may be cut, the clock may not.
  if (!params_->IsMutleLineShow) {
    // A gap of one digit cell goes before a part only when something stands to its left. With D =
    // 8, a date of 80, a weekday slot of 48 and a time of 64 make 80 + 56 + 72 = 208.
    int w = CellWidth(dateText_, m);
    if (!weekText_.isEmpty()) w += (w > 0 ? m.D : 0) + weekW;
    if (!timeText_.isEmpty()) w += (w > 0 ? m.D : 0) + CellWidth(timeText_, m);
    return QSize(w, m.H);
  }
  int w = 0, lines = 0;
  if (!dateText_.isEmpty()) w = std::max(w, CellWidth(dateText_, m)), ++lines;
  if (!weekText_.isEmpty()) w = std::max(w, weekW), ++lines;
  if (!timeText_.isEmpty()) w = std::max(w, CellWidth(timeText_, m)), ++lines;
  return QSize(w, m.H * lines);
}

int CDigitalClockImage::Draw(QImage& picture) {
  // Within the same second the picture is left alone, so it must still hold the last painting. A
  // null record also ends here, before params_ is used below.
  if (FormatLines() != 1) return 1;
  // The new texts may cover fewer pixels than the old ones, so the whole picture is cleared first.
  common::raster::Fill(picture, QRect(0, 0, width_, height_), qRgb(0, 0, 0));
  const common::GlyphDc dc{engine_, Font()};
  if (!params_->IsMutleLineShow)
    DrawOneLine(picture, dc);
  else
    DrawLines(picture, dc);
  return 1;
}

// Sets custom text, date, weekday slot and time from left to right and centres the whole. With
// widths of 30, 80, 5 + 40 and 45 in a picture 240 wide, x0 is (240 - 170 - 30) / 2 = 20; the date
// starts at 50, the weekday at 135 and the time at 175. A row wider than the picture makes x0
// negative and is cut at both ends.
void CDigitalClockImage::DrawOneLine(QImage& picture, const common::GlyphDc& dc) {
  const DigitalClockRecord& p = *params_;
  QString custom = TextOf(p.ShowStr);
  QSize customSize(0, 0);
  if (!custom.isEmpty()) {
    custom += u' ';
    customSize = engine_.Measure(dc.font, custom);
  }
  const int dateW = dateText_.isEmpty() ? 0 : dc.Width(dateText_);
  int weekW = 0, spaceW = 0;
  if (!weekText_.isEmpty()) {
    weekW = MeasureWeekdayWidth(p.WeekFormat, dc);
    if (!dateText_.isEmpty()) spaceW = dc.Width(QStringLiteral(" "));
  }
  const int slot = weekText_.isEmpty() ? 0 : weekW + spaceW;
  QString time = timeText_;
  // The space belongs to the time's own text, so timeW already includes it.
  if (!time.isEmpty() && (!dateText_.isEmpty() || !weekText_.isEmpty())) time.prepend(u' ');
  const int timeW = time.isEmpty() ? 0 : dc.Width(time);
  const int total = dateW + slot + timeW;
  const int x0 = (width_ - total - customSize.width()) / 2;
  // A picture lower than the text keeps the date and the time at its top.
  auto limitedY = [&](const QString& text) { return (height_ - std::min(dc.Height(text), height_)) / 2; };

  QPainter painter(&picture);
  if (!custom.isEmpty())
    DrawText(painter, dc, x0, (height_ - customSize.height()) / 2, custom, p.ShowStrFont_FontColor);
  if (!dateText_.isEmpty()) DrawText(painter, dc, x0 + customSize.width(), limitedY(dateText_), dateText_, p.DateColor);
  if (!weekText_.isEmpty()) {
    const QSize week = engine_.Measure(dc.font, weekText_);
    // The day's name is centred within the slot, which may be wider than the name.
    DrawText(painter, dc, x0 + customSize.width() + dateW + spaceW + (weekW - week.width()) / 2,
             (height_ - week.height()) / 2, weekText_, p.WeekColor);
  }
  if (!time.isEmpty()) DrawText(painter, dc, x0 + customSize.width() + dateW + slot, limitedY(time), time, p.TimeColor);
}

// Shares the spare height evenly, with one gap above and one below each line. In a picture 100
// high, three lines of 20 without custom text give a gap of 40 / 6 = 6.67, and the lines start at
// 6, 39 and 72.
void CDigitalClockImage::DrawLines(QImage& picture, const common::GlyphDc& dc) {
  const DigitalClockRecord& p = *params_;
  const QString custom = TextOf(p.ShowStr);
  const int customH = custom.isEmpty() ? 0 : dc.Height(custom + u' ');
  const int lineHeight = dc.Height(QStringLiteral("1"));
  const QString* const texts[3] = {&dateText_, &weekText_, &timeText_};
  const int colours[3] = {p.DateColor, p.WeekColor, p.TimeColor};
  int shown = 0;
  for (const QString* t : texts) shown += t->isEmpty() ? 0 : 1;
  const int n = shown + (custom.isEmpty() ? 0 : 1);
  // This also keeps n from being zero in the division below.
  if (n == 0) return;
  const int used = customH + lineHeight * shown;
  // Lines that need more than the picture's height get no gap and stack from the top, so the
  // lowest are cut.
  const double gap = std::max(0.0, static_cast<double>(height_ - used) / (2.0 * n));
  // The custom line comes first, so three gaps precede the first clock line: those above and below
  // the custom text and the clock line's own.
  double y = custom.isEmpty() ? common::TruncToInt(gap) : common::TruncToInt(3 * gap + customH);
  QPainter painter(&picture);
  for (int i = 0; i < 3; ++i) {
    if (texts[i]->isEmpty()) continue;
    const QSize size = engine_.Measure(dc.font, *texts[i]);
    DrawText(painter, dc, (width_ - size.width()) / 2, static_cast<int>(y), *texts[i], colours[i]);
    y = common::TruncToInt(y + size.height() + 2 * gap);
  }
  if (!custom.isEmpty())
    DrawText(painter, dc, (width_ - dc.Width(custom)) / 2, common::TruncToInt(gap), custom, p.ShowStrFont_FontColor);
}

// Measures on an image of its own, so the second is not used up for one that is being drawn. A
// size of 0 x 0 will do, because CalcSize reads neither width_ nor height_.
QSize CalcDigitalClockSize(const DigitalClockRecord& params, const common::GlyphEngine& engine) {
  CDigitalClockImage image(engine);
  image.Init(0, 0, &params);
  return image.CalcSize();
}

}  // namespace orvane
