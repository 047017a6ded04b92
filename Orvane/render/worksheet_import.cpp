/*
 * Checks a file's first bytes before handing its path to the helper process, and copies a finished
 * sheet into a table grid; the number formatting and size test also serve the parser of the
 * helper's answer.
 */
#include "render/worksheet_import.h"

#include <QFile>
#include <cstdio>

#include "render/table_model.h"

namespace orvane {

namespace {

WorksheetResult Fail(WorksheetError e) { return {e, 0, 0}; }

}  // namespace

QString FormatWorksheetNumber(double value) {
  // The longest finite double takes 317 characters, sign and decimals included.
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%f", value);
  QString text = QString::fromLatin1(buffer);
  while (text.endsWith(u'0')) text.chop(1);
  while (text.endsWith(u'.')) text.chop(1);
  // 100 goes from "100.000000" to "100." to "100": the point stops the first loop, so zeros before
  // it stay.
  return text;
}

bool WorksheetTooLarge(int64_t rows, int64_t cols) {
  // The side tests come first, so two huge counts are never multiplied and cannot overflow.
  return rows > kMaxTableSide || cols > kMaxTableSide || rows * cols > kMaxTableCells;
}

WorksheetResult ReadWorksheet(const QString& path, Worksheet* out, const XlsReaderLimits& limits) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return Fail(WorksheetError::CannotOpen);
  const QByteArray magic = f.read(8);
  f.close();
  if (magic != QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) && !magic.startsWith(QByteArray("PK\x03\x04", 4)))
    return Fail(WorksheetError::UnknownFormat);
  return RunWorksheetReader(path, out, limits);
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
      // An empty sheet still has one grid cell, for which At would read past the texts.
      if (r <= sheet.rows && c <= sheet.cols) cell.text = CutCellText(sheet.At(r - 1, c - 1));
    }
}

}  // namespace orvane
