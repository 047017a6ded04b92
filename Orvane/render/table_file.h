// Table files (".kxg"): a table item's grid, read and written field by field
// in little-endian order.
//
// Layout: magic 0xAC13F59D, data rows, data columns (int32 each); the row
// heights and column widths (int32 each); then rows x cols cells of 1140
// bytes, row by row: the text (512 UTF-16 units, zero-terminated), the font
// (LOGFONTW, 92 bytes), format, text colour, background colour, the block's
// further rows and columns for the first cell of a merged block, and whether
// the cell is drawn (0 for the cells a block covers).
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "render/table_model.h"

namespace orvane {

inline constexpr uint32_t kTableMagic = 0xAC13F59D;
inline constexpr int kTableHeaderBytes = 12;
inline constexpr int kTableCellBytes = 1140;

struct TableCell {
  QString text;
  LogFont font = DefaultCellFont();
  uint32_t format = kCentredFormat;
  ColorRef textColor = kNewTableTextColor;
  ColorRef backColor = 0;
  int32_t mergeDown = 0, mergeRight = 0;
  int32_t isDrawn = 1;
  bool operator==(const TableCell&) const = default;
};

struct TableFile {
  int32_t rows = 0, cols = 0;
  std::vector<int32_t> heights, widths;
  std::vector<TableCell> cells;  // rows * cols, row-major
  const TableCell& At(int r, int c) const { return cells[static_cast<size_t>(r) * cols + c]; }
};

enum class TableFileStatus {
  Ok,
  NotTableFile,  // shorter than the header or another magic
  NoCells,       // the right magic, no rows and no columns
  Refused,       // negative counts, too large, or fewer bytes than the counts need
};

// Checks the 12-byte header against the bytes the file has (fileSize) in
// 64-bit arithmetic; sets rows and cols when Ok.
TableFileStatus CheckTableHeader(const uint8_t* header, size_t available, int64_t fileSize, TableFile* out);
// The whole file from memory. Merges are clamped into the table, texts and
// face names cut at 511 and 31 units when they are not terminated.
TableFileStatus DecodeTableFile(const uint8_t* data, size_t size, TableFile* out);
QByteArray EncodeTableFile(const TableFile& table);
// Reads a table file; NotTableFile also when it cannot be opened.
TableFileStatus ReadTableFile(const QString& path, TableFile* out);

// The table's data cells as the file stores them (merged blocks clamped to
// the table; covered cells not drawn).
TableFile TableFileFromGrid(const TableModel& grid);
// The default 4 x 4 table of a missing or foreign file.
void BuildDefaultTable(TableModel& grid);

// 1 written (atomically), 0 when the file could not be written (the old
// file stays).
int SaveTableFile(const TableModel& grid, const QString& path);
// 1 loaded; 1 and the default table when the file is missing or not a table
// file; 1 and no change for a table file without rows and columns; 0 and no
// change for a file that is refused.
int LoadTableFile(TableModel& grid, const QString& path);
// The 2 x 2 table of a new table item, for a picture of width x height.
int WriteDefaultTableFile(int height, const QString& path, int width);

}  // namespace orvane
