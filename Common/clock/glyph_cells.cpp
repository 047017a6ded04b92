/*
 * Supplies the lists of glyph cells for digits, sensor values, weekdays, AM/PM and texts, and
 * draws such a list as a series of equal pages. The fixed lists are built on first use and then
 * shared by reference, while TextCells builds a new one per call. DrawGlyphCells takes any list,
 * announces its length to the sink and hands over one page per cell in list order. The two
 * measuring functions give the width that fits the widest name of a set.
 */
#include "Common/clock/glyph_cells.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <new>

namespace common {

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
// Cell 0 is Sunday in every set, so the Persian names are read from this index on.
constexpr int kPersianSundayIndex = 2;

// Any lit colour will do: the library keeps one bit per pixel of a cell.
constexpr QRgb kGlyphRed = 0xFFFF0000u;

// Twelve cells from a row of signs; the sign at index 10 is centred.
std::vector<GlyphCell> SignCells(const char16_t* signs) {
  // Reads exactly twelve signs, so the string must have at least that many. Index 10 is the colon
  // in the clock's strip and the minus in the sensor's.
  std::vector<GlyphCell> cells;
  for (int i = 0; i < 12; ++i)
    cells.push_back({QString(QChar(signs[i])), i == 10 ? CellPlace::kCentre : CellPlace::kRight});
  return cells;
}

}  // namespace

const char16_t* WeekdayListName(int weekFormat, int index) {
  // Out of range gives an empty string, never null, so callers can convert the result without a
  // check.
  if (weekFormat < 0 || weekFormat >= kWeekdaySets || index < 0 || index > 6) return u"";
  return kWeekdayNames[weekFormat][index];
}

const char16_t* WeekdayCellName(int weekFormat, int cell) {
  // Turns a cell number into a list index for the one set that does not begin with Sunday: cell 0
  // reads index 2, and cell 5 wraps round to (5 + 2) % 7 = 0, Friday.
  if (weekFormat == kPersianSet && cell >= 0 && cell <= 6)
    return WeekdayListName(weekFormat, (cell + kPersianSundayIndex) % 7);
  return WeekdayListName(weekFormat, cell);
}

const std::vector<GlyphCell>& DigitCells() {
  static const std::vector<GlyphCell> cells = SignCells(u"0123456789: ");
  return cells;
}

const std::vector<GlyphCell>& SensorDigitCells() {
  static const std::vector<GlyphCell> cells = SignCells(u"0123456789-.");
  return cells;
}

const std::vector<GlyphCell>& GlyphTableCells() {
  static const std::vector<GlyphCell> cells = [] {
    std::vector<GlyphCell> table;
    // The index of a cell is its character code, so control characters, code 0 included, keep
    // their cells.
    for (int i = 0; i < 128; ++i) table.push_back({QString(QChar(static_cast<char16_t>(i))), CellPlace::kRight});
    return table;
  }();
  return cells;
}

const std::vector<GlyphCell>& WeekdayCells(int weekFormat) {
  // Set kWeekdaySets stands for every set outside 0..9: seven empty names.
  static const auto sets = [] {
    // The extra slot lets WeekdayCells return a reference for an unknown set too, with seven cells
    // like the others.
    std::array<std::vector<GlyphCell>, kWeekdaySets + 1> all;
    for (int set = 0; set <= kWeekdaySets; ++set)
      for (int i = 0; i < 7; ++i) all[set].push_back({QString::fromUtf16(WeekdayCellName(set, i)), CellPlace::kCentre});
    return all;
  }();
  return sets[weekFormat >= 0 && weekFormat < kWeekdaySets ? weekFormat : kWeekdaySets];
}

const std::vector<GlyphCell>& AmPmCells(bool english) {
  static const std::vector<GlyphCell> kEnglish = {{QStringLiteral("AM"), CellPlace::kLeft},
                                                  {QStringLiteral("PM"), CellPlace::kLeft}};
  static const std::vector<GlyphCell> kChinese = {{QStringLiteral(u"上午"), CellPlace::kLeft},
                                                  {QStringLiteral(u"下午"), CellPlace::kLeft}};
  return english ? kEnglish : kChinese;
}

std::vector<GlyphCell> TextCells(const QString& text) { return {{text, CellPlace::kLeft}}; }

void DrawGlyphCells(const GlyphDc& dc, const std::vector<GlyphCell>& cells, int w, int h, bool virtualPixel,
                    PageSink& sink) {
  // The size arrives in doubled screen pixels while glyphs are drawn at their plain size, so it is
  // halved first.
  if (virtualPixel) {
    w /= 2;
    h /= 2;
  }
  // The page is widened to a multiple of 8, but glyphs are aligned within the original w, so the
  // padding stays at the right.
  const int w8 = RoundUpTo8(w);
  sink.Begin(static_cast<int>(cells.size()));
  const PageTiming timing{0, 0, 0, h, w8};
  if (w8 <= 0 || h <= 0) {
    // Begin has already announced the count, so empty pages are still delivered, one per cell.
    for (size_t i = 0; i < cells.size(); ++i) sink.Page(QImage(), timing);
    return;
  }
  QImage picture(w8, h, QImage::Format_BGR888);
  if (picture.isNull()) throw std::bad_alloc();
  QPainter painter(&picture);
  for (const GlyphCell& c : cells) {
    // One picture serves all cells; without clearing, the previous glyph would show through.
    painter.fillRect(0, 0, w8, h, Qt::black);
    int x = 0;
    if (c.place != CellPlace::kLeft) {
      const int glyphWidth = dc.Width(c.text);
      // With w = 20 and a glyph 8 wide, x is 12 at the right and 6 in the centre. A glyph wider
      // than w gives a negative x and loses its left part.
      x = c.place == CellPlace::kRight ? w - glyphWidth : (w - glyphWidth) / 2;
    }
    dc.engine.Draw(painter, dc.font, x, 0, c.text, GlyphStyle::kText, kGlyphRed, kGlyphRed);
    sink.Page(picture, timing);
  }
}

int MeasureAmPmWidth(const GlyphDc& dc, bool virtualPixel) {
  // Both words share one cell size, so the wider one decides.
  const int w = std::max(dc.Width(QStringLiteral("AM")), dc.Width(QStringLiteral("PM")));
  return virtualPixel ? 2 * w : w;
}

int MeasureWeekdayWidth(int weekFormat, const GlyphDc& dc, bool virtualPixel) {
  // A weekday of an unknown set has no width, and the clock layout gives such a part no room.
  if (weekFormat < 0 || weekFormat >= kWeekdaySets) return 0;
  int w = 0;
  // The seven Chinese names are three characters each: the first stands for all.
  const int names = weekFormat == 0 ? 1 : 7;
  // Uses the list order, not the cell order; for a maximum over all seven names the order makes no
  // difference.
  for (int i = 0; i < names; ++i) w = std::max(w, dc.Width(QString::fromUtf16(WeekdayListName(weekFormat, i))));
  return virtualPixel ? 2 * w : w;
}

}  // namespace common
