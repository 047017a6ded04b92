/*
 * Draws the preview pictures of timer, sensor and dynamic areas into an image the caller owns.
 * Each renderer reads the area's record through its state, clears the area, measures the text with
 * the glyph engine and places it by those measures. TimerCounterText and SensorSample work out the
 * text apart from the drawing. The return value reports whether the one-second cycle counted from
 * TimeBase is still going; the caller starts a new cycle by setting TimeBase.
 */
#include "render/area_pictures.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "Common/clock/clock_layout.h"
#include "Common/draw/raster.h"
#include "model/model_clock.h"
#include "model/text_field.h"
#include "render/tick_clock.h"

namespace orvane {
namespace {

constexpr int64_t kMsPerDay = 86400000;

// Exactly 1000 ms still counts as going. The unsigned subtraction gives the right age across a
// wrap of the tick count.
bool CycleGoing(uint32_t timeBase) { return static_cast<uint32_t>(GetTickCount() - timeBase) <= 1000; }

QRgb Ink(int colour) { return common::RgbFromColorRef(static_cast<common::ColorRef>(colour)); }

void DrawText(QPainter& p, const common::GlyphEngine& engine, const common::GlyphFont& font, int x, int y,
              const QString& text, int colour) {
  if (text.isEmpty()) return;
  engine.Draw(p, font, x, y, text, common::GlyphStyle::kText, Ink(colour), Ink(colour));
}

// Local wall-clock milliseconds on one scale for both times, as the OLE
// automation date counts them: a daylight-saving change is not a gap.
int64_t CivilMs(const QDate& date, const QTime& time) {
  return date.toJulianDay() * kMsPerDay + time.msecsSinceStartOfDay();
}

// Two digits at least, not at most: 7 gives "07" and 123 stays "123".
QString Padded(int64_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

}  // namespace

QString TimerCounterText(const ::TimerAreaParams& p, const QDateTime& now) {
  const QDate targetDate(p.nYear, p.nMonth, p.nDay);
  const QTime targetTime(p.nHour, p.nMinute, p.nSecond);
  // A date is one the automation date can hold (years 100 to 9999); any
  // other target, as a damaged file may give, has no counter.
  if (p.nYear < 100 || p.nYear > 9999 || !targetDate.isValid() || !targetTime.isValid() || !now.isValid()) return {};
  // Positive before the target and negative after it; the absolute value below makes the counter
  // run down to the target and then up again.
  const int64_t spanMs = CivilMs(targetDate, targetTime) - CivilMs(now.date(), now.time());
  // Whole seconds, a half second away from zero; the counter has no sign.
  const int64_t total = (std::llabs(spanMs) + 500) / 1000;
  // A total of 93785 seconds splits into d = 1, h = 2, m = 3, s = 5.
  const int64_t d = total / 86400, h = total / 3600 % 24, m = total / 60 % 60, s = total % 60;

  // Rows are chosen by ShowType, columns by unit from days to seconds.
  static const char16_t* const kLabels[5][4] = {
      {u"天", u"时", u"分", u"秒"}, {u"天", u"時", u"分", u"秒"}, {u"Day", u"Hour", u"Min", u"Sec"},
      {u"d", u"h", u"m", u"s"},     {u":", u":", u":", u""},
  };
  auto label = [&](int unit) {
    // A ShowType outside the table leaves the numbers without labels.
    return p.ShowType >= 0 && p.ShowType < 5 ? QString::fromUtf16(kLabels[p.ShowType][unit]) : QString();
  };
  QString text;
  if (p.IsShowDay) text += QString::number(d) + label(0);
  // With days switched off, the example's 1 day 2 hours shows as 26 hours.
  if (p.IsShowHour) text += Padded(p.IsShowDay ? h : h + d * 24) + label(1);
  if (p.IsShowMinute) {
    // The nearest larger unit shown decides how much is absorbed: the example gives 3 after hours,
    // 123 after days alone and 1563 with neither. Smaller units that are switched off are simply
    // dropped.
    const int64_t v = p.IsShowHour ? m : p.IsShowDay ? m + h * 60 : m + (h + d * 24) * 60;
    text += Padded(v) + label(2);
  }
  if (p.IsShowSecond) {
    // The same rule one unit further down: 5 after minutes, 185 after hours, 7385 after days alone
    // and 93785 when seconds stand alone.
    const int64_t v = p.IsShowMinute ? s
                      : p.IsShowHour ? s + m * 60
                      : p.IsShowDay  ? s + (m + h * 60) * 60
                                     : s + (m + (h + d * 24) * 60) * 60;
    text += Padded(v) + label(3);
  }
  // The colon set leaves a separator at the end when seconds are off: "26:03:" becomes "26:03".
  if (text.endsWith(u':')) text.chop(1);
  return text;
}

// Without a record it reports a cycle that never ends. Otherwise the end is noticed only on a
// redraw: with TimeBase at 300 ms into a second, the redraw after 700 ms returns 1 and the one
// after 1700 ms returns 0.
int DrawTimerArea(QImage& picture, TimerAreaState& state, const common::GlyphEngine& engine) {
  if (!state.Params) return 1;
  const ::TimerAreaParams& p = *state.Params;
  const QDateTime now = LocalNow();
  const int second = now.isValid() ? now.time().second() : -1;
  // LastSecond starts at -1, so the first call with a valid time draws. An invalid time also maps
  // to -1 and leaves a fresh picture untouched.
  if (second == state.LastSecond) return 1;
  state.LastSecond = second;

  const QString counter = TimerCounterText(p, now);
  common::raster::Fill(picture, QRect(0, 0, state.Width, state.Height), Ink(static_cast<int>(state.BackColor)));
  const common::GlyphFont font =
      common::AreaFont(TextOf(p.ShowStrFont_FontName), p.ShowStrFont_FontSize, p.ShowStrFont_FontBold,
                       p.ShowStrFont_FontItalic, p.ShowStrFont_FontUnderLine, common::kGuiFontCharset);
  const QString custom = TextOf(p.ShowStr);
  const int cw = custom.isEmpty() ? 0 : engine.Measure(font, custom).width();
  // The counter's height serves for both lines, as they share one font.
  const int th = engine.Measure(font, counter).height();
  const int h = state.Height;
  QPainter painter(&picture);
  if (custom.isEmpty()) {
    DrawText(painter, engine, font, 0, (h - th) / 2, counter, p.TimeStrColor);
  } else if (p.IsMutleLineShow) {
    // The free height is split into a quarter above, a half between and a quarter below. For h =
    // 64 and th = 16 the lines start at 8 and 40.
    DrawText(painter, engine, font, 0, (h - 2 * th) / 4, custom, p.ShowStrFont_FontColor);
    DrawText(painter, engine, font, 0, th + 3 * (h - 2 * th) / 4, counter, p.TimeStrColor);
  } else {
    DrawText(painter, engine, font, 0, (h - th) / 2, custom, p.ShowStrFont_FontColor);
    DrawText(painter, engine, font, cw, (h - th) / 2, counter, p.TimeStrColor);
  }
  return CycleGoing(state.TimeBase) ? 1 : 0;
}

// The two temperature samples are the same temperature, 25 °C being 77 °F. Any precision other
// than 0 adds one decimal.
SensorReading SensorSample(const ::SensorAreaParams& p) {
  // The value kind and the unit are the controller's (Common/clock), so the
  // preview names the unit the screen shows.
  const int kind = common::SensorValueKind(p.nType, p.TemperatureType);
  QString value = kind == common::SEG_CELSIUS      ? QStringLiteral("25")
                  : kind == common::SEG_FAHRENHEIT ? QStringLiteral("77")
                                                   : QStringLiteral("88");
  if (p.PrecisionLevel != 0) value += QStringLiteral(".0");
  return {value, QString::fromUtf16(common::SensorUnit(p.nType, p.TemperatureType))};
}

int DrawSensorArea(const SensorAreaState& state, QImage& picture, const common::GlyphEngine& engine) {
  // With no record the picture is left as it is, but the cycle still runs out.
  if (!state.Params) return CycleGoing(state.TimeBase) ? 1 : 0;
  const ::SensorAreaParams& p = *state.Params;
  const SensorReading reading = SensorSample(p);
  common::raster::Fill(picture, QRect(0, 0, state.Width, state.Height), qRgb(0, 0, 0));
  const common::GlyphFont font =
      common::AreaFont(TextOf(p.ShowFont_FontName), p.ShowFont_FontSize, p.ShowFont_FontBold, p.ShowFont_FontItalic,
                       p.ShowFont_FontUnderLine, common::kDefaultCharset);
  const QString custom = p.IsShowStr ? TextOf(p.ShowStr) : QString();
  // The value and its unit are drawn separately because their colours differ; this width is where
  // the unit starts.
  const int valueW = engine.Measure(font, reading.value).width();
  QPainter painter(&picture);
  if (!p.IsMutleLineShow) {
    int x = 0, y = 0;
    if (!custom.isEmpty()) {
      // The space is measured with the title and so becomes the gap before the value.
      const QString title = custom + u' ';
      const QSize size = engine.Measure(font, title);
      y = (state.Height - size.height()) / 2;
      DrawText(painter, engine, font, 0, y, title, p.ShowStrColor);
      x = size.width();
    } else {
      y = (state.Height - engine.Measure(font, reading.value).height()) / 2;
    }
    DrawText(painter, engine, font, x, y, reading.value, p.ShowFont_FontColor);
    DrawText(painter, engine, font, x + valueW, y, reading.unit, p.UnitColor);
  } else {
    // The trailing space counts in the width, so the visible text sits half a space left of the
    // centre.
    const QSize r = engine.Measure(font, reading.value + reading.unit + u' ');
    const int x = (state.Width - r.width()) / 2;
    int y = (state.Height - r.height()) / 2;
    if (!custom.isEmpty()) {
      const QSize c = engine.Measure(font, custom);
      // A quarter of the height left by two title lines. With a height of 64 and lines of 16, y1
      // is 8 and the reading starts at 16 + 24 = 40.
      const int y1 = (state.Height - 2 * c.height()) / 4;
      DrawText(painter, engine, font, (state.Width - c.width()) / 2, y1, custom, p.ShowStrColor);
      y = r.height() + 3 * y1;
    }
    DrawText(painter, engine, font, x, y, reading.value, p.ShowFont_FontColor);
    DrawText(painter, engine, font, x + valueW, y, reading.unit, p.UnitColor);
  }
  return CycleGoing(state.TimeBase) ? 1 : 0;
}

int DrawDynamicArea(const DynamicAreaState& state, QImage& picture, const common::GlyphEngine& engine) {
  if (!state.Params) return CycleGoing(state.TimeBase) ? 1 : 0;
  const ::DynamicAreaParams& p = *state.Params;
  const common::GlyphFont font =
      common::AreaFont(TextOf(p.FontProp_FontName), p.FontProp_FontSize, p.FontProp_FontBold, p.FontProp_FontItalic,
                       p.FontProp_FontUnderLine, common::kDefaultCharset);
  // One digit stands for all, as the row is made of nines only.
  const QSize nine = engine.Measure(font, QStringLiteral("9"));
  const int cw = nine.width();
  // A font that measures no width still shows one digit.
  const int n = cw > 0 ? std::clamp(state.Width / cw, 1, 8) : 1;
  // An area 64 wide with 10-pixel digits holds 6 of them, 60 pixels, so x is 2 when centred and 4
  // at the right. An area narrower than one digit still gets one, and x may then be negative.
  const int textW = n * cw;
  // Alignments the editor does not make start at the left, as 0 does.
  const int x = p.nAlign == 1 ? (state.Width - textW) / 2 : p.nAlign == 2 ? state.Width - textW : 0;
  common::raster::Fill(picture, QRect(0, 0, state.Width, state.Height), qRgb(0, 0, 0));
  QPainter painter(&picture);
  DrawText(painter, engine, font, x, (state.Height - nine.height()) / 2, QString(n, u'9'), p.FontProp_FontColor);
  return CycleGoing(state.TimeBase) ? 1 : 0;
}

}  // namespace orvane
