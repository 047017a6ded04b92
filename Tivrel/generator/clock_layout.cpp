#include "generator/clock_layout.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "generator/bytes.h"
#include "generator/qt_host.h"

namespace tivrel {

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

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const int64_t n = static_cast<int64_t>(a) * b;
  const int64_t d = c;
  const int64_t q = (std::llabs(n) + std::llabs(d) / 2) / std::llabs(d);
  const int64_t r = (n < 0) != (d < 0) ? -q : q;
  if (r > std::numeric_limits<int>::max() || r < std::numeric_limits<int>::min()) return -1;
  return static_cast<int>(r);
}

int TruncToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

common::GlyphFont AreaFont(const QString& face, int points, int bold, int italic, int underline, int charset) {
  common::GlyphFont f;
  f.face = face;
  f.charset = charset;
  f.height = -MulDiv(points, common::kLogPixelsY, 72);
  f.weight = bold ? 700 : 400;
  f.italic = italic != 0;
  f.underline = underline != 0;
  return f;
}

ClockMetrics MeasureClockMetrics(const GlyphDc& dc, bool virtualPixel) {
  const QSize cjk = dc.engine.Measure(dc.font, QStringLiteral(u"胡"));
  const int k = virtualPixel ? 2 : 1;
  return ClockMetrics{k * cjk.height(), k * cjk.width(), k * dc.Width(QStringLiteral("8"))};
}

int CheckMetrics(const ClockMetrics& m) {
  auto fits = [](int v) { return v >= 0 && v <= 0xFFFF; };
  return fits(m.H) && fits(m.C) && fits(m.D) ? 0 : KX_ERR_OUT_OF_RANGE;
}

int PrepareClockFont(const GlyphDc& dc, bool virtualPixel, ClockMetrics& m) {
  if (!EnsureGuiApplication()) return KX_ERR_DRAWING;
  m = MeasureClockMetrics(dc, virtualPixel);
  return CheckMetrics(m);
}

uint16_t TimeOffsetField(int lagType, int hours, int minutes) {
  const int64_t offset = static_cast<int64_t>(hours) * 60 + minutes;
  return static_cast<uint16_t>((offset & 0xFFFF) | (lagType == 0 ? 0x8000 : 0));
}

namespace {

enum DateField { kYear, kMonth, kDay };

// The digit segment of a date field; the year has four digits except in
// format 1.
ClockSegment DateDigits(DateField field, int format, const ClockMetrics& m) {
  ClockSegment s;
  switch (field) {
    case kYear:
      s.kind = format == 1 ? SEG_YEAR_2 : SEG_YEAR_4;
      s.width = (format == 1 ? 2 : 4) * m.D;
      break;
    case kMonth:
      s.kind = SEG_MONTH;
      s.width = 2 * m.D;
      break;
    case kDay:
      s.kind = SEG_DAY;
      s.width = 2 * m.D;
      break;
  }
  s.height = m.H;
  return s;
}

ClockSegment Literal(const QString& text, int width, int height) {
  ClockSegment s;
  s.kind = SEG_TEXT;
  s.literal = text;
  s.width = width;
  s.height = height;
  return s;
}

}  // namespace

std::vector<ClockSegment> BuildDateLine(int format, bool year, bool month, bool day, const GlyphDc& dc,
                                        const ClockMetrics& m, bool virtualPixel) {
  std::vector<ClockSegment> line;
  if (format < 0 || format > 7) return line;
  const bool shown[3] = {year, month, day};
  if (format <= 1) {
    // Each field followed by its character.
    static const char16_t* const kMarks[3] = {u"年", u"月", u"日"};
    for (DateField f : {kYear, kMonth, kDay}) {
      if (!shown[f]) continue;
      line.push_back(DateDigits(f, format, m));
      line.push_back(Literal(QString::fromUtf16(kMarks[f]), m.C, m.H));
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
      if (!line.empty()) line.push_back(Literal(separator, separatorWidth, m.H));
      line.push_back(DateDigits(field, format, m));
    }
  }
  int x = 0;
  for (ClockSegment& s : line) {
    s.x = x;
    x += s.width;
  }
  return line;
}

int LineWidth(const std::vector<ClockSegment>& line) { return line.empty() ? 0 : line.back().x + line.back().width; }

void AddStrip(ClockSegment& seg, std::vector<uint8_t> strip, GlyphArea& area) {
  seg.dataOffset = static_cast<int>(std::min<size_t>(area.size, std::numeric_limits<int>::max()));
  area.size += strip.size();
  seg.strip = std::move(strip);
}

void RenderLineStrips(std::vector<ClockSegment>& line, const GlyphDc& dc, const ClockMetrics& m, bool virtualPixel,
                      GlyphArea& area) {
  for (ClockSegment& s : line) {
    if (IsDigitKind(s.kind)) {
      if (!area.hasDigits) area.SetDigits(RenderDigitStrip(m.H, dc, m.D, virtualPixel));
      s.dataOffset = static_cast<int>(std::min<size_t>(area.digitsOffset, std::numeric_limits<int>::max()));
    } else if (s.kind == SEG_TEXT) {
      AddStrip(s, RenderTextStrip(s.height, dc, s.literal, s.width, virtualPixel), area);
    }
  }
}

int CheckDescriptors(const std::vector<ClockSegment>& segs, int digitWidth) {
  for (const ClockSegment& s : segs) {
    const int width = IsDigitKind(s.kind) ? digitWidth : s.width;
    if (s.dataOffset < 0 || s.dataOffset > 0xFFFF || width < 0 || width > 0xFFFF || s.height < 0 ||
        s.height > 0xFFFF)
      return KX_ERR_OUT_OF_RANGE;
  }
  return 0;
}

void WriteSegments(uint8_t* at, uint8_t* glyphs, std::vector<ClockSegment>& segs, GlyphArea& area, int digitWidth,
                   bool virtualPixel) {
  auto even = [virtualPixel](int v) { return virtualPixel ? v / 2 * 2 : v; };
  if (area.hasDigits) {
    std::copy(area.digits.begin(), area.digits.end(), glyphs + area.digitsOffset);
    std::vector<uint8_t>().swap(area.digits);
  }
  for (ClockSegment& s : segs) {
    PutLE16(at, s.follows ? kFollowsX : even(s.x));
    PutLE16(at + 2, even(s.y));
    at[4] = static_cast<uint8_t>(s.kind);
    PutLE16(at + 5, s.dataOffset);
    PutLE16(at + 7, IsDigitKind(s.kind) ? digitWidth : s.width);
    PutLE16(at + 9, s.height);
    at[11] = static_cast<uint8_t>(s.colour);
    at[12] = static_cast<uint8_t>(s.colour >> 8);
    at[13] = static_cast<uint8_t>(s.colour >> 16);
    at += kDescriptorBytes;
    if (!s.strip.empty()) std::copy(s.strip.begin(), s.strip.end(), glyphs + s.dataOffset);
    std::vector<uint8_t>().swap(s.strip);
  }
}

}  // namespace tivrel
