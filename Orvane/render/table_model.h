// TableModel: the grid that the table editor shows and the table file stores,
// without widgets. Row 0 and column 0 are the fixed header row and column;
// the table's cells are rows 1.. and columns 1... Every cell exists as an
// object with its own text, font, format and colours; merged blocks are kept
// as ranges whose first (top-left) cell is drawn and whose other cells are
// covered.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace orvane {

using ColorRef = uint32_t;  // 0x00BBGGRR

// A font as GDI's LOGFONTW describes it (92 bytes in a table file).
struct LogFont {
  int32_t height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
  uint8_t italic = 0, underline = 0, strikeOut = 0, charSet = 0;
  uint8_t outPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0;
  char16_t faceName[32] = {};
  bool operator==(const LogFont&) const = default;
};
inline constexpr int kMaxFaceName = 31;
QString FaceName(const LogFont& font);
void SetFaceName(LogFont& font, const QString& face);  // cut to 31 units
// The system's default GUI font at a cell height of 12 pixels.
LogFont DefaultCellFont();

// Text-layout flags of a cell's format.
inline constexpr uint32_t DT_CENTER = 1;
inline constexpr uint32_t DT_RIGHT = 2;
inline constexpr uint32_t DT_VCENTER = 4;
inline constexpr uint32_t kCentredFormat = DT_CENTER | DT_VCENTER;

inline constexpr ColorRef kHeaderBackColor = 0xF4DCB4;
inline constexpr ColorRef kNewTableTextColor = 255;         // red, on black
inline constexpr ColorRef kInsertedCellTextColor = 0x8241E2;
inline constexpr int kHeaderSize = 24;   // the header row's height and header column's width
inline constexpr int kNewRowHeight = 24;
inline constexpr int kNewColumnWidth = 64;
// A cell holds 511 UTF-16 units and a terminator in the file.
inline constexpr int kMaxCellText = 511;
// The largest table that a table file or an import may bring: each side a
// 16-bit count, and no more cells than the largest new table (999 x 999).
inline constexpr int kMaxTableSide = 65535;
inline constexpr int64_t kMaxTableCells = 999 * 999;

// Cut to kMaxCellText units, never between the halves of a surrogate pair.
QString CutCellText(const QString& text);

struct GridCell {
  QString text;
  LogFont font = DefaultCellFont();
  uint32_t format = kCentredFormat;
  ColorRef textColor = kNewTableTextColor;
  ColorRef backColor = 0;
  bool operator==(const GridCell&) const = default;
};

// A rectangle of cells, both ends included; invalid when minRow < 0.
struct CellRange {
  int minRow = -1, minCol = -1, maxRow = -1, maxCol = -1;
  bool IsValid() const { return minRow >= 0 && minCol >= 0 && maxRow >= minRow && maxCol >= minCol; }
  bool Contains(int r, int c) const { return r >= minRow && r <= maxRow && c >= minCol && c <= maxCol; }
  bool Intersects(const CellRange& o) const {
    return minRow <= o.maxRow && o.minRow <= maxRow && minCol <= o.maxCol && o.minCol <= maxCol;
  }
  int64_t Count() const { return IsValid() ? int64_t{maxRow - minRow + 1} * (maxCol - minCol + 1) : 0; }
  bool operator==(const CellRange&) const = default;
};

class TableModel {
 public:
  int rowCount() const { return static_cast<int>(heights_.size()); }
  int columnCount() const { return static_cast<int>(widths_.size()); }
  int fixedRowCount() const { return fixedRows_; }
  int fixedColumnCount() const { return fixedCols_; }

  // Removes every row, column and merge (the fixed counts become 0).
  void DeleteAllCells();
  void SetFixedRowCount(int n) { fixedRows_ = n; }
  void SetFixedColumnCount(int n) { fixedCols_ = n; }
  // New rows and columns take the default cell of their place; merges that
  // no longer fit are dropped.
  void SetRowCount(int n);
  void SetColumnCount(int n);

  // -1 for an index the grid does not hold.
  int RowHeight(int row) const;
  int ColumnWidth(int col) const;
  void SetRowHeight(int row, int height);
  void SetColumnWidth(int col, int width);

  bool IsValid(int row, int col) const { return row >= 0 && col >= 0 && row < rowCount() && col < columnCount(); }
  const GridCell& Cell(int row, int col) const { return cells_[row][col]; }
  GridCell& Cell(int row, int col) { return cells_[row][col]; }
  void SetText(int row, int col, const QString& text) { cells_[row][col].text = CutCellText(text); }

  // The default cell of a place: plain, fixed row, fixed column or corner.
  GridCell& DefaultCell(bool fixedRow, bool fixedCol) { return defaults_[fixedRow][fixedCol]; }
  const GridCell& DefaultCell(bool fixedRow, bool fixedCol) const { return defaults_[fixedRow][fixedCol]; }
  // The three fixed default cells get colour as background.
  void SetFixedBackColor(ColorRef colour);

  // Inserts a row before row (or a column before col); the new cells take
  // the default cell of their place. Blocks that span the place grow.
  void InsertRow(int row);
  void InsertColumn(int col);
  // Deletes a row or column. Blocks that span it shrink; a block whose first
  // row (column) it is comes apart.
  void DeleteRow(int row);
  void DeleteColumn(int col);

  // The block that holds the cell, or the cell alone.
  CellRange MergedBlock(int row, int col) const;
  bool IsMergeOrigin(int row, int col) const;
  bool IsCovered(int row, int col) const;  // inside a block but not its first cell
  // Unmerges every cell of the range, then merges it into its first cell,
  // which keeps its text while the others are emptied. Nothing for a range
  // of fewer than 2 cells or outside the grid.
  void Merge(const CellRange& range);
  // Takes apart the block that holds the cell.
  void Unmerge(int row, int col);
  const std::vector<CellRange>& Blocks() const { return blocks_; }

 private:
  GridCell NewCell(int row, int col) const;
  void DropBlocksOutside();

  int fixedRows_ = 0, fixedCols_ = 0;
  std::vector<int> heights_, widths_;
  std::vector<std::vector<GridCell>> cells_;
  std::vector<CellRange> blocks_;
  GridCell defaults_[2][2];
};

// Writes "1", "2", ... into the header column (or row), format 5.
void NumberHeaderColumn(TableModel& grid);
void NumberHeaderRow(TableModel& grid);
// Clears the grid and gives it one fixed row and column of kHeaderSize, the
// fixed defaults' background, and rows x cols table cells (plus the headers).
void ResetGrid(TableModel& grid, int rows, int cols);

}  // namespace orvane
