#include "generator/glyph_strips.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <new>

#include "generator/encode.h"

namespace tivrel {

namespace {

// The sets as the controller's users know them; the names are shown as they
// stand, spelling included.
const char16_t* const kWeekdayNames[kWeekdaySets][7] = {
    {u"星期日", u"星期一", u"星期二", u"星期三", u"星期四", u"星期五", u"星期六"},
    {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"},
    {u"Sun.", u"Mon.", u"Tues.", u"Wed.", u"Thur.", u"Fri.", u"Sat."},
    {u"Chủ nhật", u"Thứ Hai", u"Thứ Ba", u"Thứ Tư", u"Thứ Năm", u"Thứ Sáu", u"Thứ Bảy"},
    {u"воскрсенье", u"Понедельник", u"вторник", u"среда", u"четвёрг", u"пятница", u"суббота"},
    {u"Pazar", u"Pazartesi", u"Sali", u"Çar,samba", u"Per,sembe", u"Cuma", u"Cumartesi"},
    {u"Kiriaki'", u"Defte'ra", u"Tri'ti", u"Teta'rti", u"Pe'mpti", u"Paraskebi'", u"Sa'bato"},
    {u"جمعه", u"شنبه", u"یکشنبه", u"دوشنبه", u"سه شنبه", u"چهارشنبه", u"پنجشنبه"},
    {u"يوم الأحد", u"يوم الإثنين", u"يوم الثلاثاء", u"يوم الأربعاء", u"يوم الخميس", u"يوم الجمعة", u"يوم السبت"},
    {u"minggu", u"Senin", u"Selasa", u"Rabu", u"Kamis", u"Jumat", u"Sabtu"},
};

// The Persian set is kept beginning with Friday, two days before Sunday.
constexpr int kPersianSet = 7;
constexpr int kPersianSundayIndex = 2;

constexpr QRgb kGlyphRed = 0xFFFF0000u;

enum class Place { kLeft, kCentre, kRight };

struct Cell {
  QString text;
  Place place;
};

// Draws cells glyph by glyph into one reused picture and encodes each into
// its place in the strip; cell(i) gives the glyph of cell i.
template <typename CellOf>
std::vector<uint8_t> RenderStrip(const GlyphDc& dc, int cells, int w, int h, bool virtualPixel, CellOf cell) {
  const size_t cellBytes = GlyphCellBytes(w, h, virtualPixel);
  std::vector<uint8_t> strip(cellBytes * static_cast<size_t>(cells), 0xFF);
  if (cellBytes == 0) return strip;
  if (virtualPixel) {
    w /= 2;
    h /= 2;
  }
  const int w8 = RoundUpTo8(w);
  QImage picture(w8, h, QImage::Format_BGR888);
  if (picture.isNull()) throw std::bad_alloc();
  QPainter painter(&picture);
  const PixelRows rows{picture.constBits(), picture.bytesPerLine()};
  for (int i = 0; i < cells; ++i) {
    painter.fillRect(0, 0, w8, h, Qt::black);
    const Cell c = cell(i);
    int x = 0;
    if (c.place != Place::kLeft) {
      const int glyphWidth = dc.Width(c.text);
      x = c.place == Place::kRight ? w - glyphWidth : (w - glyphWidth) / 2;
    }
    dc.engine.Draw(painter, dc.font, x, 0, c.text, common::GlyphStyle::kText, kGlyphRed, kGlyphRed);
    uint8_t* at = strip.data() + cellBytes * static_cast<size_t>(i);
    if (virtualPixel)
      EncodeBitPlanesHalf(rows, w8, h, at, static_cast<size_t>(w8 / 4), 0);
    else
      EncodeBitPlanes(rows, w8, h, at, cellBytes, 0, 1);
  }
  return strip;
}

// Twelve cells from a row of signs; the sign at index 10 is centred.
std::vector<uint8_t> RenderSignStrip(const char16_t* signs, int h, const GlyphDc& dc, int w, bool virtualPixel) {
  return RenderStrip(dc, 12, w, h, virtualPixel, [signs](int i) {
    return Cell{QString(QChar(signs[i])), i == 10 ? Place::kCentre : Place::kRight};
  });
}

}  // namespace

size_t GlyphCellBytes(int w, int h, bool virtualPixel) {
  if (virtualPixel) {
    w /= 2;
    h /= 2;
  }
  if (h <= 0) return 0;
  const size_t rowBits = static_cast<size_t>(RoundUpTo8(w));
  return virtualPixel ? static_cast<size_t>(h) * rowBits / 2 : static_cast<size_t>(h) * rowBits / 8;
}

const char16_t* WeekdayListName(int weekFormat, int index) {
  if (weekFormat < 0 || weekFormat >= kWeekdaySets || index < 0 || index > 6) return u"";
  return kWeekdayNames[weekFormat][index];
}

const char16_t* WeekdayCellName(int weekFormat, int cell) {
  if (weekFormat == kPersianSet && cell >= 0 && cell <= 6)
    return WeekdayListName(weekFormat, (cell + kPersianSundayIndex) % 7);
  return WeekdayListName(weekFormat, cell);
}

std::vector<uint8_t> RenderDigitStrip(int h, const GlyphDc& dc, int w, bool virtualPixel) {
  return RenderSignStrip(u"0123456789: ", h, dc, w, virtualPixel);
}

std::vector<uint8_t> RenderSensorDigitStrip(int h, const GlyphDc& dc, int w, bool virtualPixel) {
  return RenderSignStrip(u"0123456789-.", h, dc, w, virtualPixel);
}

std::vector<uint8_t> RenderGlyphTable(int h, const GlyphDc& dc, int w, bool virtualPixel) {
  return RenderStrip(dc, 128, w, h, virtualPixel,
                     [](int i) { return Cell{QString(QChar(static_cast<char16_t>(i))), Place::kRight}; });
}

std::vector<uint8_t> RenderWeekdayStrip(int h, const GlyphDc& dc, int weekFormat, int w, bool virtualPixel) {
  return RenderStrip(dc, 7, w, h, virtualPixel, [weekFormat](int i) {
    return Cell{QString::fromUtf16(WeekdayCellName(weekFormat, i)), Place::kCentre};
  });
}

std::vector<uint8_t> RenderAmPmGlyphs(const GlyphDc& dc, bool english, int w, int h, bool virtualPixel) {
  static const char16_t* const kEnglish[2] = {u"AM", u"PM"};
  static const char16_t* const kChinese[2] = {u"上午", u"下午"};
  const char16_t* const* names = english ? kEnglish : kChinese;
  return RenderStrip(dc, 2, w, h, virtualPixel,
                     [names](int i) { return Cell{QString::fromUtf16(names[i]), Place::kLeft}; });
}

std::vector<uint8_t> RenderTextStrip(int h, const GlyphDc& dc, const QString& text, int w, bool virtualPixel) {
  return RenderStrip(dc, 1, w, h, virtualPixel, [&text](int) { return Cell{text, Place::kLeft}; });
}

int MeasureAmPmWidth(const GlyphDc& dc, bool virtualPixel) {
  const int w = std::max(dc.Width(QStringLiteral("AM")), dc.Width(QStringLiteral("PM")));
  return virtualPixel ? 2 * w : w;
}

int MeasureWeekdayWidth(int weekFormat, const GlyphDc& dc, bool virtualPixel) {
  if (weekFormat < 0 || weekFormat >= kWeekdaySets) return 0;
  int w = 0;
  // The seven Chinese names are three characters each: the first stands for all.
  const int names = weekFormat == 0 ? 1 : 7;
  for (int i = 0; i < names; ++i) w = std::max(w, dc.Width(QString::fromUtf16(WeekdayListName(weekFormat, i))));
  return virtualPixel ? 2 * w : w;
}

}  // namespace tivrel
