/*
 * Moves a table between the editing grid and its file, with TableFile as the form in between.
 * Saving runs from TableFileFromGrid through EncodeTableFile to a temporary file that is renamed
 * over the old one. Loading checks the header before the body is read, decodes into a local table,
 * and only then lets LoadTableFile change the grid. Row 0 and column 0 of the grid are headers and
 * are not stored, so indexes shift by one on each crossing between the grid and a TableFile.
 */
#include "render/table_file.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

#include "platform/bytes.h"

namespace orvane {

namespace {

constexpr int kTextUnits = 512;
constexpr int kFontBytes = 92;

// The arithmetic is 64-bit so that counts from a file cannot wrap before they are compared with
// its size. A 2 x 3 table takes 12 + 8 + 12 + 6 x 1140 = 6872 bytes.
int64_t TableBytes(int64_t rows, int64_t cols) {
  return kTableHeaderBytes + 4 * rows + 4 * cols + int64_t{kTableCellBytes} * rows * cols;
}

// The fields fill 92 bytes without gaps: five integers at 0, eight single bytes at 20 and 32 name
// units at 28. GetFont reads the same offsets, so the two must change together.
void PutFont(uint8_t* p, const LogFont& f) {
  const int32_t ints[5] = {f.height, f.width, f.escapement, f.orientation, f.weight};
  for (int i = 0; i < 5; ++i) plat::PutLE32(p + 4 * i, ints[i]);
  const uint8_t bytes[8] = {f.italic,       f.underline,     f.strikeOut, f.charSet,
                            f.outPrecision, f.clipPrecision, f.quality,   f.pitchAndFamily};
  std::copy(bytes, bytes + 8, p + 20);
  for (int i = 0; i < 32; ++i) plat::PutLE16(p + 28 + 2 * i, f.faceName[i]);
}

LogFont GetFont(const uint8_t* p) {
  LogFont f;
  int32_t* ints[5] = {&f.height, &f.width, &f.escapement, &f.orientation, &f.weight};
  for (int i = 0; i < 5; ++i) *ints[i] = static_cast<int32_t>(plat::GetLE32(p + 4 * i));
  uint8_t* bytes[8] = {&f.italic,       &f.underline,     &f.strikeOut, &f.charSet,
                       &f.outPrecision, &f.clipPrecision, &f.quality,   &f.pitchAndFamily};
  for (int i = 0; i < 8; ++i) *bytes[i] = p[20 + i];
  // An unterminated name is cut so that the last unit stays the terminator.
  for (int i = 0; i < kMaxFaceName; ++i) {
    f.faceName[i] = plat::GetLE16(p + 28 + 2 * i);
    if (f.faceName[i] == 0) break;
  }
  return f;
}

// Writes only the units the text has. The terminator and the padding up to byte 1024 are the zeros
// with which EncodeTableFile fills its buffer, so p must point into zeroed memory.
void PutCell(uint8_t* p, const TableCell& cell) {
  const QString text = CutCellText(cell.text);
  for (qsizetype i = 0; i < text.size(); ++i) plat::PutLE16(p + 2 * i, text[i].unicode());
  PutFont(p + 1024, cell.font);
  // 64-bit elements hold both the unsigned format and colours and the signed counts without a
  // narrowing conversion; 32 bits of each are stored.
  const int64_t tail[6] = {cell.format, cell.textColor, cell.backColor, cell.mergeDown, cell.mergeRight, cell.isDrawn};
  for (int i = 0; i < 6; ++i) plat::PutLE32(p + 1116 + 4 * i, tail[i]);
}

// Needs kTableCellBytes readable bytes at p and checks nothing itself; DecodeTableFile has
// established that by way of the header check.
TableCell GetCell(const uint8_t* p) {
  TableCell cell;
  std::u16string text;
  for (int i = 0; i < kMaxCellText; ++i) {
    const char16_t u = plat::GetLE16(p + 2 * i);
    if (u == 0) break;
    text.push_back(u);
  }
  cell.text = CutCellText(QString::fromStdU16String(text));
  cell.font = GetFont(p + 1024);
  cell.format = plat::GetLE32(p + 1116);
  cell.textColor = plat::GetLE32(p + 1120);
  cell.backColor = plat::GetLE32(p + 1124);
  cell.mergeDown = static_cast<int32_t>(plat::GetLE32(p + 1128));
  cell.mergeRight = static_cast<int32_t>(plat::GetLE32(p + 1132));
  cell.isDrawn = static_cast<int32_t>(plat::GetLE32(p + 1136));
  return cell;
}

// A foreign file's blocks are clamped into the table; a negative count
// means no block.
void ClampMerges(TableFile& t) {
  for (int r = 0; r < t.rows; ++r)
    for (int c = 0; c < t.cols; ++c) {
      TableCell& cell = t.cells[static_cast<size_t>(r) * t.cols + c];
      // In a table of 5 rows, a cell in row 3 that claims 4 further rows keeps 5 - 1 - 3 = 1.
      // Later code can then index every row and column of a block without a check of its own.
      cell.mergeDown = std::clamp(cell.mergeDown, 0, t.rows - 1 - r);
      cell.mergeRight = std::clamp(cell.mergeRight, 0, t.cols - 1 - c);
    }
}

// The whole file under a temporary name, renamed into place only when
// complete, so that a failed save leaves the old file.
bool WriteAtomically(const QString& path, const QByteArray& bytes) {
  QSaveFile f(path);
  // Returning before commit leaves the target as it was, because QSaveFile discards its temporary
  // file when it is destroyed uncommitted.
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return false;
  return f.commit();
}

}  // namespace

TableFileStatus CheckTableHeader(const uint8_t* header, size_t available, int64_t fileSize, TableFile* out) {
  if (available < kTableHeaderBytes || plat::GetLE32(header) != kTableMagic) return TableFileStatus::NotTableFile;
  // Read as signed, so that a count with the top bit set shows up as negative and is refused below
  // instead of passing as a huge size.
  const int64_t rows = static_cast<int32_t>(plat::GetLE32(header + 4));
  const int64_t cols = static_cast<int32_t>(plat::GetLE32(header + 8));
  if (rows == 0 && cols == 0) return TableFileStatus::NoCells;
  // Only too few bytes are refused; extra bytes after the last cell are accepted. A table with
  // rows but no columns, or the reverse, also passes, so callers must cope with an Ok table that
  // has no cells.
  if (rows < 0 || cols < 0 || rows > kMaxTableSide || cols > kMaxTableSide || rows * cols > kMaxTableCells ||
      TableBytes(rows, cols) > fileSize)
    return TableFileStatus::Refused;
  out->rows = static_cast<int32_t>(rows);
  out->cols = static_cast<int32_t>(cols);
  return TableFileStatus::Ok;
}

// Decodes into a local table and moves it out at the end, so out is unchanged unless the result is
// Ok. The header check covers the full size the counts need, which is why the loops below advance
// p without testing for the end.
TableFileStatus DecodeTableFile(const uint8_t* data, size_t size, TableFile* out) {
  TableFile t;
  const TableFileStatus status = CheckTableHeader(data, size, static_cast<int64_t>(size), &t);
  if (status != TableFileStatus::Ok) return status;
  const uint8_t* p = data + kTableHeaderBytes;
  t.heights.resize(t.rows);
  for (auto& h : t.heights) h = static_cast<int32_t>(plat::GetLE32(p)), p += 4;
  t.widths.resize(t.cols);
  for (auto& w : t.widths) w = static_cast<int32_t>(plat::GetLE32(p)), p += 4;
  t.cells.reserve(static_cast<size_t>(t.rows) * t.cols);
  for (int64_t i = 0; i < int64_t{t.rows} * t.cols; ++i, p += kTableCellBytes) t.cells.push_back(GetCell(p));
  ClampMerges(t);
  *out = std::move(t);
  return TableFileStatus::Ok;
}

// The buffer is sized from rows and cols but filled from the vectors, so heights, widths and cells
// must hold exactly rows, cols and rows x cols entries.
QByteArray EncodeTableFile(const TableFile& t) {
  QByteArray bytes(TableBytes(t.rows, t.cols), '\0');
  auto* p = reinterpret_cast<uint8_t*>(bytes.data());
  plat::PutLE32(p, kTableMagic);
  plat::PutLE32(p + 4, t.rows);
  plat::PutLE32(p + 8, t.cols);
  p += kTableHeaderBytes;
  for (int32_t h : t.heights) plat::PutLE32(p, h), p += 4;
  for (int32_t w : t.widths) plat::PutLE32(p, w), p += 4;
  for (const TableCell& cell : t.cells) PutCell(p, cell), p += kTableCellBytes;
  return bytes;
}

TableFileStatus ReadTableFile(const QString& path, TableFile* out) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return TableFileStatus::NotTableFile;
  const QByteArray header = f.read(kTableHeaderBytes);
  TableFile t;
  const auto* h = reinterpret_cast<const uint8_t*>(header.constData());
  const TableFileStatus status = CheckTableHeader(h, header.size(), f.size(), &t);
  if (status != TableFileStatus::Ok) return status;
  // The header was checked against the file's size, so this is bounded.
  f.seek(0);
  const QByteArray bytes = f.read(TableBytes(t.rows, t.cols));
  // The header is checked a second time here, now against the bytes that were really read, so a
  // read that comes up short is rejected and not decoded past its end.
  return DecodeTableFile(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size(), out);
}

TableFile TableFileFromGrid(const TableModel& grid) {
  TableFile t;
  // The grid's counts include the header row and column; a grid without even those gives 0 and not
  // -1.
  t.rows = std::max(0, grid.rowCount() - 1);
  t.cols = std::max(0, grid.columnCount() - 1);
  for (int r = 1; r <= t.rows; ++r) t.heights.push_back(grid.RowHeight(r));
  for (int c = 1; c <= t.cols; ++c) t.widths.push_back(grid.ColumnWidth(c));
  t.cells.resize(static_cast<size_t>(t.rows) * t.cols);
  for (int r = 0; r < t.rows; ++r)
    for (int c = 0; c < t.cols; ++c) {
      const GridCell& g = grid.Cell(r + 1, c + 1);
      TableCell& cell = t.cells[static_cast<size_t>(r) * t.cols + c];
      cell.text = g.text;
      cell.font = g.font;
      cell.format = g.format;
      cell.textColor = g.textColor;
      cell.backColor = g.backColor;
    }
  for (const CellRange& b : grid.Blocks()) {
    // Blocks of data cells only: the header row and column are not stored.
    if (b.minRow < 1 || b.minCol < 1 || b.Count() < 2) continue;
    // Block limits are inclusive, so these are the further rows and columns beyond the first cell.
    // A block over grid rows 2 to 3 and columns 1 to 2 gives down = 1 and right = 1 on file cell
    // (1, 0), and marks (1, 1), (2, 0) and (2, 1) as not drawn.
    const int down = std::min(t.rows, b.maxRow) - b.minRow;
    const int right = std::min(t.cols, b.maxCol) - b.minCol;
    const int r0 = b.minRow - 1, c0 = b.minCol - 1;
    t.cells[static_cast<size_t>(r0) * t.cols + c0].mergeDown = down;
    t.cells[static_cast<size_t>(r0) * t.cols + c0].mergeRight = right;
    for (int i = 0; i <= down; ++i)
      for (int j = 0; j <= right; ++j)
        if (i || j) t.cells[static_cast<size_t>(r0 + i) * t.cols + c0 + j].isDrawn = 0;
  }
  return t;
}

// Sets the look of the data cells only; the header cells keep what ResetGrid gave them.
void BuildDefaultTable(TableModel& grid) {
  ResetGrid(grid, 4, 4);
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 4; ++c) {
      GridCell& cell = grid.Cell(r, c);
      cell.backColor = 0;
      cell.textColor = kInsertedCellTextColor;
      cell.format = kCentredFormat;
    }
}

int SaveTableFile(const TableModel& grid, const QString& path) {
  return WriteAtomically(path, EncodeTableFile(TableFileFromGrid(grid))) ? 1 : 0;
}

// The grid is first touched after the status is known, which is what keeps it unchanged for
// NoCells and Refused.
int LoadTableFile(TableModel& grid, const QString& path) {
  TableFile t;
  switch (ReadTableFile(path, &t)) {
    case TableFileStatus::NotTableFile: BuildDefaultTable(grid); return 1;
    case TableFileStatus::NoCells: return 1;
    case TableFileStatus::Refused: return 0;
    case TableFileStatus::Ok: break;
  }
  ResetGrid(grid, t.rows, t.cols);
  // A negative height or width in the file is ignored, and that row or column keeps the size it
  // has after ResetGrid.
  for (int r = 0; r < t.rows; ++r)
    if (t.heights[r] >= 0) grid.SetRowHeight(r + 1, t.heights[r]);
  for (int c = 0; c < t.cols; ++c)
    if (t.widths[c] >= 0) grid.SetColumnWidth(c + 1, t.widths[c]);
  for (int r = 0; r < t.rows; ++r)
    for (int c = 0; c < t.cols; ++c) {
      const TableCell& cell = t.At(r, c);
      GridCell& g = grid.Cell(r + 1, c + 1);
      g.text = cell.text;
      g.font = cell.font;
      g.format = cell.format;
      g.backColor = cell.backColor;
      g.textColor = cell.textColor;
      // Blocks are rebuilt from the counts of their first cell alone; isDrawn is not consulted.
      // File cell (1, 0) with one further row and column becomes the inclusive grid range 2, 1 to
      // 3, 2.
      if (cell.mergeDown || cell.mergeRight)
        grid.Merge({r + 1, c + 1, r + 1 + cell.mergeDown, c + 1 + cell.mergeRight});
    }
  return 1;
}

int WriteDefaultTableFile(int height, const QString& path, int width) {
  TableFile t;
  t.rows = t.cols = 2;
  // The second row and column take the remainder, so odd sizes still add up: a height of 101 is
  // split into 50 and 51.
  t.heights = {height / 2, height - height / 2};
  t.widths = {width / 2, width - width / 2};
  t.cells.resize(4);
  WriteAtomically(path, EncodeTableFile(t));
  return 1;
}

}  // namespace orvane
