/*
 * Keeps a grid as row heights, column widths, rows of cells and a separate list of merged
 * rectangles. The row and column counts are the sizes of the height and width lists, so whatever
 * changes one of these must change the cell rows to match. New cells are copies of one of four
 * default cells, picked by the fixed counts in force at that moment. Structural changes then shift
 * or trim the merged rectangles, which must stay inside the grid, span at least two cells and not
 * overlap. The free functions at the end build on this to set up and number a grid with headers.
 */
#include "render/table_model.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <algorithm>

#include "Common/draw/glyph_engine.h"

namespace orvane {

QString FaceName(const LogFont& font) {
  // The bound of 32 also ends the scan for a name that fills the array without a terminator.
  int n = 0;
  while (n < 32 && font.faceName[n] != 0) ++n;
  return QString::fromUtf16(font.faceName, n);
}

void SetFaceName(LogFont& font, const QString& face) {
  // Clearing the whole array ends the name with a zero and leaves no units of a longer old name
  // behind, which LogFont's memberwise comparison would see.
  std::fill(std::begin(font.faceName), std::end(font.faceName), 0);
  const int n = static_cast<int>(std::min<qsizetype>(face.size(), kMaxFaceName));
  for (int i = 0; i < n; ++i) font.faceName[i] = face[i].unicode();
}

// The face is resolved once, on the first call, and kept for the life of the process. GridCell's
// font initialiser calls this too, so a cell made before the Gui application exists settles it on
// the unresolved dialog name.
LogFont DefaultCellFont() {
  // The face that the dialog font resolves to here, which the editor's font
  // list shows and which draws the same: "MS Shell Dlg" itself exists only
  // on Windows. Without a Gui application there is nothing to resolve.
  static const QString face = [] {
    const QString dialogFace = QString::fromUtf16(common::kDefaultGuiFontFace);
    if (!QGuiApplication::instance()) return dialogFace;
    const QString resolved = QFontInfo(QFont(dialogFace)).family();
    return resolved.isEmpty() ? dialogFace : resolved;
  }();
  LogFont f;
  f.height = common::kDefaultCellFontHeight;
  f.weight = 400;
  SetFaceName(f, face);
  return f;
}

QString CutCellText(const QString& text) {
  if (text.size() <= kMaxCellText) return text;
  int n = kMaxCellText;
  // When unit 510 is the first half of a pair whose second half would be cut off, 510 units are
  // kept instead of 511.
  if (text[n - 1].isHighSurrogate()) --n;
  return text.left(n);
}

void TableModel::DeleteAllCells() {
  heights_.clear();
  widths_.clear();
  cells_.clear();
  blocks_.clear();
  fixedRows_ = fixedCols_ = 0;
}

GridCell TableModel::NewCell(int row, int col) const {
  return defaults_[row < fixedRows_][col < fixedCols_];
}

void TableModel::SetRowCount(int n) {
  n = std::max(0, n);
  // Taken before the resize, because rowCount() follows heights_ and would already give n
  // afterwards.
  const int old = rowCount();
  heights_.resize(n, kNewRowHeight);
  cells_.resize(n);
  for (int r = old; r < n; ++r) {
    cells_[r].reserve(widths_.size());
    for (int c = 0; c < columnCount(); ++c) cells_[r].push_back(NewCell(r, c));
  }
  DropBlocksOutside();
}

void TableModel::SetColumnCount(int n) {
  n = std::max(0, n);
  const int old = columnCount();
  widths_.resize(n, kNewColumnWidth);
  for (int r = 0; r < rowCount(); ++r) {
    // Shrinking cuts each row to n cells; growing leaves the old cells as they are and the loop
    // below appends the rest.
    cells_[r].resize(std::min(old, n));
    for (int c = old; c < n; ++c) cells_[r].push_back(NewCell(r, c));
  }
  DropBlocksOutside();
}

// Only the far ends are clamped. With 3 rows left, a block over rows 1..4 becomes 1..2, while one
// over 3..4 becomes 3..2, which counts as 0 cells and is removed along with blocks reduced to a
// single cell.
void TableModel::DropBlocksOutside() {
  const int rows = rowCount(), cols = columnCount();
  for (auto& b : blocks_) {
    b.maxRow = std::min(b.maxRow, rows - 1);
    b.maxCol = std::min(b.maxCol, cols - 1);
  }
  std::erase_if(blocks_, [](const CellRange& b) { return b.Count() < 2; });
}

int TableModel::RowHeight(int row) const { return row >= 0 && row < rowCount() ? heights_[row] : -1; }
int TableModel::ColumnWidth(int col) const { return col >= 0 && col < columnCount() ? widths_[col] : -1; }
void TableModel::SetRowHeight(int row, int height) {
  if (row >= 0 && row < rowCount()) heights_[row] = height;
}
void TableModel::SetColumnWidth(int col, int width) {
  if (col >= 0 && col < columnCount()) widths_[col] = width;
}

// Cells that already exist keep their colour, since they hold copies of the defaults.
void TableModel::SetFixedBackColor(ColorRef colour) {
  defaults_[1][0].backColor = defaults_[0][1].backColor = defaults_[1][1].backColor = colour;
}

void TableModel::InsertRow(int row) {
  if (row < 0 || row > rowCount()) return;
  heights_.insert(heights_.begin() + row, kNewRowHeight);
  std::vector<GridCell> cells;
  for (int c = 0; c < columnCount(); ++c) cells.push_back(NewCell(row, c));
  cells_.insert(cells_.begin() + row, std::move(cells));
  for (auto& b : blocks_) {
    // Inserting at row 3 grows a block over rows 2..4 to 2..5; inserting at row 2, its first row,
    // moves it whole to 3..5.
    if (b.minRow >= row) ++b.minRow;
    if (b.maxRow >= row) ++b.maxRow;
  }
}

void TableModel::InsertColumn(int col) {
  if (col < 0 || col > columnCount()) return;
  widths_.insert(widths_.begin() + col, kNewColumnWidth);
  for (int r = 0; r < rowCount(); ++r) cells_[r].insert(cells_[r].begin() + col, NewCell(r, col));
  for (auto& b : blocks_) {
    if (b.minCol >= col) ++b.minCol;
    if (b.maxCol >= col) ++b.maxCol;
  }
}

void TableModel::DeleteRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  // Must come before the shifting below, which could bring another block's first row to this
  // index.
  std::erase_if(blocks_, [row](const CellRange& b) { return b.minRow == row; });
  heights_.erase(heights_.begin() + row);
  cells_.erase(cells_.begin() + row);
  for (auto& b : blocks_) {
    // Deleting row 3 turns a block over rows 2..4 into 2..3 and one over 5..6 into 4..5. A block
    // left with one cell is dropped at the end.
    if (b.minRow > row) --b.minRow;
    if (b.maxRow >= row) --b.maxRow;
  }
  DropBlocksOutside();
}

void TableModel::DeleteColumn(int col) {
  if (col < 0 || col >= columnCount()) return;
  std::erase_if(blocks_, [col](const CellRange& b) { return b.minCol == col; });
  widths_.erase(widths_.begin() + col);
  for (auto& cells : cells_) cells.erase(cells.begin() + col);
  for (auto& b : blocks_) {
    if (b.minCol > col) --b.minCol;
    if (b.maxCol >= col) --b.maxCol;
  }
  DropBlocksOutside();
}

CellRange TableModel::MergedBlock(int row, int col) const {
  for (const auto& b : blocks_)
    if (b.Contains(row, col)) return b;
  // A free cell comes back as its own 1 x 1 range, so IsCovered finds it equal to its origin and
  // answers false.
  return CellRange{row, col, row, col};
}

bool TableModel::IsMergeOrigin(int row, int col) const {
  return std::any_of(blocks_.begin(), blocks_.end(),
                     [&](const CellRange& b) { return b.minRow == row && b.minCol == col; });
}

bool TableModel::IsCovered(int row, int col) const {
  const CellRange b = MergedBlock(row, col);
  return b.minRow != row || b.minCol != col;
}

void TableModel::Merge(const CellRange& range) {
  if (range.Count() < 2 || !IsValid(range.minRow, range.minCol) || !IsValid(range.maxRow, range.maxCol)) return;
  // Removing every block that touches the range keeps blocks from overlapping, so the first match
  // in MergedBlock is the only one.
  std::erase_if(blocks_, [&](const CellRange& b) { return b.Intersects(range); });
  for (int r = range.minRow; r <= range.maxRow; ++r)
    for (int c = range.minCol; c <= range.maxCol; ++c)
      if (r != range.minRow || c != range.minCol) cells_[r][c].text.clear();
  blocks_.push_back(range);
}

void TableModel::Unmerge(int row, int col) {
  std::erase_if(blocks_, [&](const CellRange& b) { return b.Contains(row, col); });
}

void NumberHeaderColumn(TableModel& grid) {
  for (int r = 1; r < grid.rowCount(); ++r) {
    if (grid.columnCount() < 1) break;
    grid.Cell(r, 0).text = QString::number(r);
    grid.Cell(r, 0).format = kCentredFormat;
  }
}

void NumberHeaderRow(TableModel& grid) {
  for (int c = 1; c < grid.columnCount(); ++c) {
    if (grid.rowCount() < 1) break;
    grid.Cell(0, c).text = QString::number(c);
    grid.Cell(0, c).format = kCentredFormat;
  }
}

// The fixed counts and the header colour are set before any cell exists, because cells copy their
// defaults on creation. SetRowCount then makes rows without cells, and SetColumnCount fills them:
// 3 x 2 table cells give a grid of 4 x 3.
void ResetGrid(TableModel& grid, int rows, int cols) {
  grid.DeleteAllCells();
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  grid.SetFixedBackColor(kHeaderBackColor);
  grid.SetRowCount(rows + 1);
  grid.SetColumnCount(cols + 1);
  grid.SetRowHeight(0, kHeaderSize);
  grid.SetColumnWidth(0, kHeaderSize);
  NumberHeaderColumn(grid);
  NumberHeaderRow(grid);
}

}  // namespace orvane
