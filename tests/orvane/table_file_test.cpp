// Table files: the bytes of the default table worked out by hand, round trips
// through the grid, and files that are foreign, short or hostile.
#include <QFile>
#include <QFontDatabase>
#include <random>

#include "home_fixture.h"
#include "platform/bytes.h"
#include "render/table_file.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Checks the binary table format from both ends: bytes are compared at fixed offsets, and grids
// are saved, loaded and compared. A grid becomes a TableFile and then bytes; loading goes the
// other way. The grid has a header row and column at index 0 that the file leaves out, so file
// cell (0, 1) is grid cell (1, 2). A file is a 12-byte header, 4 bytes for each height and width,
// then 1140 bytes for each cell, row by row. Test files live in the fixture's home folder.
class TableFileTest : public OrvaneGuiTest {
 protected:
  QString Path(const char* name) const { return Home() + name; }
  static uint32_t U32(const std::string& b, size_t at) { return plat::GetLE32(reinterpret_cast<const uint8_t*>(b.data()) + at); }
  static std::string Header(int32_t magic, int32_t rows, int32_t cols) {
    std::string b(12, '\0');
    auto* p = reinterpret_cast<uint8_t*>(b.data());
    plat::PutLE32(p, static_cast<uint32_t>(magic));
    plat::PutLE32(p + 4, rows);
    plat::PutLE32(p + 8, cols);
    return b;
  }
};

// A grid with texts, styles, sizes and a merged block.
TableModel SampleGrid() {
  TableModel g;
  ResetGrid(g, 3, 4);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 4; ++c) g.SetText(r, c, QStringLiteral("r%1c%2 ä").arg(r).arg(c));
  g.SetRowHeight(2, 31);
  g.SetColumnWidth(3, 7);
  g.Cell(1, 2).font.weight = 700;
  SetFaceName(g.Cell(1, 2).font, QStringLiteral("Arial"));
  g.Cell(2, 1).format = DT_RIGHT;
  g.Cell(2, 1).textColor = 0x00FF00;
  g.Cell(3, 4).backColor = 0x123456;
  // The range is top, left, bottom, right: rows 1 to 2 and columns 2 to 3. The bold cell (1, 2) is
  // the block's first cell, while the coloured cells (2, 1) and (3, 4) stay outside it.
  g.Merge({1, 2, 2, 3});
  return g;
}

TEST_F(TableFileTest, DefaultTableFileBytesAreWorkedOutByHand) {
  // Each total is halved and the odd unit goes to the second part: 33 gives 16 and 17, 51 gives 25
  // and 26.
  ASSERT_EQ(WriteDefaultTableFile(33, Path("d.kxg"), 51), 1);
  const std::string b = ReadFile("d.kxg");
  // 12 bytes of header, four sizes of 4 bytes and four cells of 1140: 12 + 16 + 4560 = 4588.
  ASSERT_EQ(b.size(), 4588u);
  EXPECT_EQ(U32(b, 0), 0xAC13F59Du);
  EXPECT_EQ(U32(b, 4), 2u);
  EXPECT_EQ(U32(b, 8), 2u);
  EXPECT_EQ(U32(b, 12), 16u);
  EXPECT_EQ(U32(b, 16), 17u);
  EXPECT_EQ(U32(b, 20), 25u);
  EXPECT_EQ(U32(b, 24), 26u);
  // The face of new cells is one that exists here (the one the dialog font
  // resolves to), written as UTF-16 little-endian.
  const QString face = FaceName(DefaultCellFont());
  EXPECT_TRUE(QFontDatabase::families().contains(face)) << face.toStdString();
  std::string faceBytes;
  for (QChar c : face) faceBytes += {char(c.unicode() & 0xFF), char(c.unicode() >> 8)};
  // A cell is 1024 bytes of text (512 UTF-16 units), 92 bytes of font and six 32-bit fields from
  // offset 1116, so cells start at 28, 1168, 2308 and 3448.
  for (size_t cell = 28; cell < b.size(); cell += 1140) {
    EXPECT_EQ(b.substr(cell, 1024), std::string(1024, '\0'));
    // -12 in little-endian two's complement, the font height.
    EXPECT_EQ(b.substr(cell + 1024, 4), std::string("\xF4\xFF\xFF\xFF"));
    EXPECT_EQ(U32(b, cell + 1024 + 16), 400u);           // weight
    EXPECT_EQ(b.substr(cell + 1024 + 20, 8), std::string(8, '\0'));  // flags, charset 0
    EXPECT_EQ(b.substr(cell + 1024 + 28, faceBytes.size()), faceBytes);
    // 5 is DT_CENTER | DT_VCENTER. The fields after it are red text (red is the low byte), a black
    // background, two merge counts of 0 and the drawn flag.
    EXPECT_EQ(U32(b, cell + 1116), 5u);
    EXPECT_EQ(U32(b, cell + 1120), 255u);
    EXPECT_EQ(U32(b, cell + 1124), 0u);
    EXPECT_EQ(U32(b, cell + 1128), 0u);
    EXPECT_EQ(U32(b, cell + 1132), 0u);
    EXPECT_EQ(U32(b, cell + 1136), 1u);
  }
}

TEST_F(TableFileTest, SavedGridLoadsEqualWithNumberedHeaders) {
  const TableModel a = SampleGrid();
  ASSERT_EQ(SaveTableFile(a, Path("t.kxg")), 1);
  const std::string b = ReadFile("t.kxg");
  EXPECT_EQ(b.size(), 12u + 4 * 3 + 4 * 4 + 1140u * 12);
  // The block's first cell (row 0, column 1) and one cell it covers.
  const size_t cells = 12 + 12 + 16;
  EXPECT_EQ(U32(b, cells + 1 * 1140 + 1128), 1u);
  EXPECT_EQ(U32(b, cells + 1 * 1140 + 1132), 1u);
  // Cell 6 is row 1, column 2 of a table four wide, the block's last cell; its drawn flag is 0.
  EXPECT_EQ(U32(b, cells + 6 * 1140 + 1136), 0u);

  TableModel loaded;
  ASSERT_EQ(LoadTableFile(loaded, Path("t.kxg")), 1);
  // Both grids go through the same conversion, so what the file can hold is compared field by
  // field.
  const TableFile x = TableFileFromGrid(a), y = TableFileFromGrid(loaded);
  EXPECT_EQ(x.heights, y.heights);
  EXPECT_EQ(x.widths, y.widths);
  EXPECT_EQ(x.cells, y.cells);
  EXPECT_EQ(loaded.MergedBlock(2, 3), (CellRange{1, 2, 2, 3}));
  // The file has no place for headers, so their numbers and the size 24 must be made again on
  // loading.
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(loaded.Cell(r, 0).text, QString::number(r));
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(loaded.Cell(0, c).text, QString::number(c));
  EXPECT_EQ(loaded.RowHeight(0), 24);
  EXPECT_EQ(loaded.ColumnWidth(0), 24);
}

TEST_F(TableFileTest, FilesThatAreNotTablesOrAreRefused) {
  const std::string cell(1140, '\0');
  struct Case {
    const char* name;
    std::string bytes;
    int result;
    bool unchanged;  // else the default 4 x 4 table
  };
  // A foreign or very short file counts as success and gives the default table; a file with the
  // right magic but bad counts or data gives 0 and leaves the grid alone. The short cell lacks one
  // byte of 1140. 1000 x 999 is 999,000 cells, over the 998,001 allowed. 65535 x 65535 would wrap
  // to -131071 in a signed 32-bit product and slip under a plain upper limit.
  const Case cases[] = {
      {"no rows and no columns", Header(0xAC13F59D, 0, 0), 1, true},
      {"wrong magic", Header(0x12345678, 1, 1) + std::string(1148, '\0'), 1, false},
      {"shorter than a header", std::string("\x9D\xF5\x13", 3), 1, false},
      {"short cells", Header(0xAC13F59D, 1, 1) + std::string(8, '\0') + cell.substr(1), 0, true},
      {"negative rows", Header(0xAC13F59D, -1, 2) + std::string(8, '\0'), 0, true},
      {"negative columns", Header(0xAC13F59D, 0, -5), 0, true},
      {"a side over 65535", Header(0xAC13F59D, 65536, 1) + std::string(1 << 16, '\0'), 0, true},
      {"more cells than 999 x 999", Header(0xAC13F59D, 1000, 999), 0, true},
      {"counts that overflow 32 bits", Header(0xAC13F59D, 65535, 65535), 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("x.kxg", c.bytes);
    TableModel g = SampleGrid();
    const TableFile before = TableFileFromGrid(g);
    EXPECT_EQ(LoadTableFile(g, Path("x.kxg")), c.result);
    if (c.unchanged) {
      EXPECT_EQ(TableFileFromGrid(g).cells, before.cells);
    } else {
      // Four rows and the header row; the sample grid had a row count of 4, so 5 shows that it was
      // replaced.
      ASSERT_EQ(g.rowCount(), 5);
      ASSERT_EQ(g.columnCount(), 5);
      EXPECT_EQ(g.Cell(4, 4).textColor, 0x8241E2u);
      EXPECT_EQ(g.Cell(0, 4).text, QStringLiteral("4"));
    }
  }
  TableModel g;
  EXPECT_EQ(LoadTableFile(g, Path("missing.kxg")), 1);
  EXPECT_EQ(g.rowCount(), 5);
}

TEST_F(TableFileTest, ForeignCellsAreCutAndTheirBlocksClamped) {
  TableFile t;
  t.rows = 2;
  t.cols = 2;
  t.heights = {10, -3};
  t.widths = {10, 10};
  t.cells.resize(4);
  // Cell 1 is at row 0, column 1 of a 2 x 2 table: one row lies below it and no column to its
  // right, so 40 and 9 come back as 1 and 0.
  t.cells[1].mergeDown = 40;
  t.cells[1].mergeRight = 9;
  t.cells[2].mergeDown = -7;
  QByteArray bytes = EncodeTableFile(t);
  auto* cell0 = reinterpret_cast<uint8_t*>(bytes.data()) + 12 + 16;
  // The bytes are patched after encoding because saving cuts long texts itself and would not leave
  // all 512 units filled.
  for (int i = 0; i < 512; ++i) plat::PutLE16(cell0 + 2 * i, u'x');       // no terminator
  for (int i = 0; i < 32; ++i) plat::PutLE16(cell0 + 1024 + 28 + 2 * i, u'f');
  TableFile read;
  ASSERT_EQ(DecodeTableFile(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size(), &read),
            TableFileStatus::Ok);
  EXPECT_EQ(read.cells[0].text.size(), 511);
  EXPECT_EQ(FaceName(read.cells[0].font).size(), 31);
  EXPECT_EQ(read.cells[1].mergeDown, 1);
  EXPECT_EQ(read.cells[1].mergeRight, 0);
  EXPECT_EQ(read.cells[2].mergeDown, 0);

  WriteFile("f.kxg", bytes.toStdString());
  TableModel g;
  ASSERT_EQ(LoadTableFile(g, Path("f.kxg")), 1);
  EXPECT_EQ(g.RowHeight(2), kNewRowHeight);  // a negative height leaves the grid's
  EXPECT_EQ(g.MergedBlock(2, 2), (CellRange{1, 2, 2, 2}));
}

TEST_F(TableFileTest, LongTextsAreCutTo511UnitsWhenSaved) {
  TableModel g;
  ResetGrid(g, 1, 2);
  g.Cell(1, 1).text = QString(600, u'a');
  // 510 units and a surrogate pair make 512. A cut at 511 would keep half of the pair, so the text
  // ends at 510.
  g.Cell(1, 2).text = QString(510, u'b') + QString::fromUtf16(u"\U0001F600");  // a pair across the limit
  ASSERT_EQ(SaveTableFile(g, Path("l.kxg")), 1);
  TableModel back;
  ASSERT_EQ(LoadTableFile(back, Path("l.kxg")), 1);
  EXPECT_EQ(back.Cell(1, 1).text, QString(511, u'a'));
  EXPECT_EQ(back.Cell(1, 2).text, QString(510, u'b'));
}

TEST_F(TableFileTest, AFailedSaveKeepsTheOldFile) {
  WriteDefaultTableFile(10, Path("keep.kxg"), 10);
  const std::string before = ReadFile("keep.kxg");
  // The folder loses write permission, not the file. Writing the old file in place would still
  // work, so a result of 0 shows that saving needs to create or replace an entry in the folder.
  fs::permissions(root_, fs::perms::owner_read | fs::perms::owner_exec);
  const int result = SaveTableFile(SampleGrid(), Path("keep.kxg"));
  fs::permissions(root_, fs::perms::owner_all);
  // Root ignores permission bits, so the first save succeeds there and replaces the file.
  if (geteuid() != 0) {
    EXPECT_EQ(result, 0);
  }
  EXPECT_EQ(SaveTableFile(SampleGrid(), Path("no/such/folder.kxg")), 0);
  if (geteuid() != 0) {
    EXPECT_EQ(ReadFile("keep.kxg"), before);
  }
}

// The file's rules after every step of a seeded run of edits: blocks hold
// their first cell drawn and cover only cells inside the table, covered cells
// carry no counts, and the file loads back to the same table.
TEST_F(TableFileTest, RandomEditsKeepTheFileRules) {
  std::mt19937 rng(21);
  TableModel g;
  ResetGrid(g, 5, 5);
  // n must be at least 1, or the remainder divides by zero; the limits below keep one row and one
  // column beside the headers.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int step = 0; step < 150; ++step) {
    SCOPED_TRACE(step);
    const int rows = g.rowCount(), cols = g.columnCount();
    switch (pick(6)) {
      case 0: g.InsertRow(1 + pick(rows)); break;
      case 1: g.InsertColumn(1 + pick(cols)); break;
      case 2: if (rows > 2) g.DeleteRow(1 + pick(rows - 1)); break;
      case 3: if (cols > 2) g.DeleteColumn(1 + pick(cols - 1)); break;
      case 4: {
        const int r0 = 1 + pick(rows - 1), c0 = 1 + pick(cols - 1);
        // With 6 rows and r0 = 4, pick(2) gives a bottom of 4 or 5, so the block ends inside the
        // table. It may be a single cell.
        g.Merge({r0, c0, r0 + pick(rows - r0), c0 + pick(cols - c0)});
        break;
      }
      default: g.Unmerge(1 + pick(rows - 1), 1 + pick(cols - 1)); break;
    }
    // The counts are read again because the edit may have changed them.
    g.SetText(1 + pick(g.rowCount() - 1), 1 + pick(g.columnCount() - 1), QString::number(step));
    const TableFile t = TableFileFromGrid(g);
    int drawnOrigins = 0;
    for (int r = 0; r < t.rows; ++r)
      for (int c = 0; c < t.cols; ++c) {
        const TableCell& cell = t.At(r, c);
        if (cell.mergeDown || cell.mergeRight) {
          ++drawnOrigins;
          ASSERT_EQ(cell.isDrawn, 1);
          ASSERT_LT(r + cell.mergeDown, t.rows);
          ASSERT_LT(c + cell.mergeRight, t.cols);
          for (int i = 0; i <= cell.mergeDown; ++i)
            for (int j = 0; j <= cell.mergeRight; ++j)
              if (i || j) {
                ASSERT_EQ(t.At(r + i, c + j).isDrawn, 0);
                ASSERT_EQ(t.At(r + i, c + j).mergeDown | t.At(r + i, c + j).mergeRight, 0);
              }
        }
      }
    ASSERT_EQ(drawnOrigins, static_cast<int>(g.Blocks().size()));
    ASSERT_EQ(SaveTableFile(g, Path("r.kxg")), 1);
    TableModel back;
    ASSERT_EQ(LoadTableFile(back, Path("r.kxg")), 1);
    ASSERT_EQ(TableFileFromGrid(back).cells, t.cells);
    // The next edit starts from the loaded grid, so a loss in the file would carry on through
    // later steps.
    g = back;
  }
}

}  // namespace
}  // namespace orvane_test
