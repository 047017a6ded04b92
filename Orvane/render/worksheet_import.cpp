#include "render/worksheet_import.h"

#include <QFile>
#include <cstdio>

#include "render/number_format.h"
#include "render/table_model.h"

namespace orvane {

namespace {

WorksheetResult Fail(WorksheetError e) { return {e, 0, 0}; }

}  // namespace

QString FormatWorksheetNumber(double value) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%f", value);
  QString text = QString::fromLatin1(buffer);
  while (text.endsWith(u'0')) text.chop(1);
  while (text.endsWith(u'.')) text.chop(1);
  return text;
}

bool IsDateFormatCode(QStringView code) {
  return IsDateFormatCodeUnits(code.utf16(), static_cast<size_t>(code.size()));
}

bool ParseCellReference(QStringView ref, int* row, int* col) {
  qsizetype i = 0;
  int64_t c = 0, r = 0;
  for (; i < ref.size() && i < 3; ++i) {
    const char16_t l = ref[i].unicode();
    if (l >= u'A' && l <= u'Z')
      c = c * 26 + (l - u'A' + 1);
    else if (l >= u'a' && l <= u'z')
      c = c * 26 + (l - u'a' + 1);
    else
      break;
  }
  if (i == 0) return false;
  const qsizetype digits = i;
  while (i < ref.size() && ref[i] >= u'0' && ref[i] <= u'9' && i - digits < 8) r = r * 10 + (ref[i++].unicode() - u'0');
  if (i == digits || i != ref.size() || ref[digits] == u'0') return false;
  if (c > 16384 || r < 1 || r > 1048576) return false;
  *row = static_cast<int>(r);
  *col = static_cast<int>(c);
  return true;
}

bool WorksheetTooLarge(int64_t rows, int64_t cols) {
  return rows > kMaxTableSide || cols > kMaxTableSide || rows * cols > kMaxTableCells;
}

WorksheetResult ReadWorksheet(const QString& path, Worksheet* out, const XlsReaderLimits& xlsLimits) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return Fail(WorksheetError::CannotOpen);
  const QByteArray magic = f.read(8);
  f.close();
  if (magic == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) return ReadXlsWorksheet(path, out, xlsLimits);
  if (magic.startsWith(QByteArray("PK\x03\x04", 4))) return ReadXlsxWorksheet(path, out);
  return Fail(WorksheetError::UnknownFormat);
}

void ImportWorksheetToGrid(TableModel& grid, const Worksheet& sheet) {
  const int rows = std::max(1, sheet.rows), cols = std::max(1, sheet.cols);
  ResetGrid(grid, rows, cols);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) {
      GridCell& cell = grid.Cell(r, c);
      cell.backColor = 0;
      cell.textColor = kNewTableTextColor;
      cell.format = kCentredFormat;
      if (r <= sheet.rows && c <= sheet.cols) cell.text = CutCellText(sheet.At(r - 1, c - 1));
    }
}

}  // namespace orvane
