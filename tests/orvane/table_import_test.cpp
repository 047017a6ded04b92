// Worksheet import: the .xls fixture (made by tests/data/worksheet's script)
// and .xlsx archives made here, what their cells become, and the files that
// are refused with the grid left as it was.
#include <zip.h>

#include <QFile>
#include <cstring>
#include <functional>
#include <map>

#include "home_fixture.h"
#include "render/number_format.h"
#include "render/table_file.h"
#include "render/worksheet_import.h"
#include "xlsreader/xlsx_reader.h"

namespace orvane_test {
namespace {

using namespace orvane;

// The test data folder comes from the environment the tests run in.
QString DataFile(const char* name) {
  return QString::fromLocal8Bit(qgetenv("ORVANE_TEST_DATA")) + QStringLiteral("/worksheet/") + name;
}

// One part of a test archive. A declared size lets a few stored bytes claim to unpack to far more,
// so a size limit can be tested without writing that much data.
struct Entry {
  std::string data;
  uint64_t declaredSize = 0;  // when set, written raw with this unpacked size
};

using Entries = std::vector<std::pair<std::string, Entry>>;

// A ZIP archive of the entries in their order, written with minizip.
void WriteZip(const QString& path, const Entries& entries) {
  // The function returns void because the fatal assertions inside it need that. A caller therefore
  // carries on after a failure here and meets the problem again when it reads the archive.
  zipFile zf = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
  ASSERT_NE(zf, nullptr);
  for (const auto& [name, e] : entries) {
    zip_fileinfo info{};
    if (e.declaredSize) {
      // Method 0 and the raw flag make minizip store the bytes untouched and take the unpacked
      // size and the checksum from the caller when the entry is closed. The checksum given is 0,
      // so such an entry is meant to be refused before its content matters.
      ASSERT_EQ(zipOpenNewFileInZip2_64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 1, 1), ZIP_OK);
      zipWriteInFileInZip(zf, e.data.data(), static_cast<unsigned>(e.data.size()));
      zipCloseFileInZipRaw64(zf, e.declaredSize, 0);
    } else {
      ASSERT_EQ(zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0),
                ZIP_OK);
      zipWriteInFileInZip(zf, e.data.data(), static_cast<unsigned>(e.data.size()));
      zipCloseFileInZip(zf);
    }
  }
  zipClose(zf, nullptr);
}

// The first sheet has the id rId7 and the second rId1, so a reader that takes the lowest id or the
// first relationship gets the empty sheet2.xml.
const char* kWorkbook =
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Table" sheetId="1" r:id="rId7"/><sheet name="Other" sheetId="2" r:id="rId1"/></sheets></workbook>)";
// The target of rId7 starts at the package root and has a "." segment, while the others are
// relative to the workbook's folder. Both forms must resolve to the entry names in the archive.
const char* kRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/><Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/./sheet1.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)";
// The second string is split into two formatted runs that must be joined to "two runs". The
// phonetic text in rPh is a reading aid and must not become part of it.
const char* kShared =
    R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>plain</t></si><si><r><t>two </t></r><r><rPr><b/></rPr><t>runs</t></r><rPh sb="0" eb="1"><t>ルビ</t></rPh></si></sst>)";
// Style 1 a built-in date, 2 a custom date, 3 a custom number with a quoted h.
const char* kStyles =
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts><numFmt numFmtId="164" formatCode="yyyy\-mm\-dd"/><numFmt numFmtId="165" formatCode="&quot;h&quot;0.0[Red]"/></numFmts><cellXfs><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="165"/></cellXfs></styleSheet>)";

std::string Sheet(const std::string& rows) {
  return R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" + rows +
         "</sheetData></worksheet>";
}

// The used range B3:D5 with a value of every kind.
const std::string kB3D5 = Sheet(
    R"(<row r="3"><c r="B3"><v>2.5</v></c><c r="C3" s="3"><v>7</v></c><c r="D3"><v>0</v></c></row>)"
    R"(<row r="4"><c r="B4" s="1"><v>45429</v></c><c r="C4" t="s"><v>1</v></c><c r="D4" t="b"><v>1</v></c></row>)"
    R"(<row r="5"><c r="B5" t="inlineStr"><is><t>inline</t></is></c><c r="C5" t="str"><f>A1&amp;"x"</f><v>cached</v></c>)"
    R"(<c r="D5" s="2"><f>TODAY()</f><v>45000</v></c></row>)");

class TableImportTest : public OrvaneGuiTest {
 protected:
  // The usual package with the sheet, entries replaced by extra; entries
  // named "-" + name are left out.
  QString Xlsx(const std::string& sheet, std::map<std::string, Entry> extra = {}) {
    std::map<std::string, Entry> e = {{"xl/workbook.xml", {kWorkbook}},      {"xl/_rels/workbook.xml.rels", {kRels}},
                                      {"xl/sharedStrings.xml", {kShared}},   {"xl/styles.xml", {kStyles}},
                                      {"xl/worksheets/sheet1.xml", {sheet}}, {"xl/worksheets/sheet2.xml", {Sheet("")}}};
    for (auto& [k, v] : extra) {
      if (k.starts_with('-'))
        e.erase(k.substr(1));
      else
        e[k] = v;
    }
    return Zip("book.xlsx", Entries(e.begin(), e.end()));
  }
  QString Zip(const char* name, const Entries& entries) {
    const QString path = Home() + name;
    QFile::remove(path);
    WriteZip(path, entries);
    return path;
  }
  QString Bytes(const char* name, const std::string& bytes) {
    WriteFile(name, bytes);
    return Home() + name;
  }
};

TEST_F(TableImportTest, UsedRangeB3D5ImportsFromTheFirstRowAndColumn) {
  struct Case {
    const char* name;
    QString path;
    std::vector<std::vector<const char*>> rows;  // rows 3 to 5, columns B to D
  };
  // Dates and booleans come out as empty texts, so row 4 keeps just its string. C3 of the .xlsx
  // has a custom format with a quoted h, which is still a number format, and stays 7. A formula
  // gives its cached result, unless its format is a date, as in D5.
  const Case cases[] = {
      {"xls", DataFile("used_b3_d5.xls"), {{"2.5", "7", "0"}, {"", "text", ""}, {"last", "", "-1.25"}}},
      {"xlsx", Xlsx(kB3D5), {{"2.5", "7", "0"}, {"", "two runs", ""}, {"inline", "cached", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Worksheet sheet;
    ASSERT_EQ(ReadWorksheet(c.path, &sheet).error, WorksheetError::None);
    // The size counts from A1, not from the first used cell: B3:D5 gives 5 rows and 4 columns,
    // with two empty rows and one empty column in front.
    ASSERT_EQ(sheet.rows, 5);
    ASSERT_EQ(sheet.cols, 4);
    for (int r = 0; r < 5; ++r)
      for (int col = 0; col < 4; ++col) {
        const QString expected = r >= 2 && col >= 1 ? QString::fromUtf8(c.rows[r - 2][col - 1]) : QString();
        EXPECT_EQ(sheet.At(r, col), expected) << r << "," << col;
      }
    TableModel grid;
    ImportWorksheetToGrid(grid, sheet);
    // The grid adds its header row and column, so worksheet cell (2, 1), counted from 0, lands at
    // grid cell (3, 2).
    ASSERT_EQ(grid.rowCount(), 6);
    ASSERT_EQ(grid.columnCount(), 5);
    EXPECT_EQ(grid.Cell(3, 2).text, QStringLiteral("2.5"));
    EXPECT_EQ(grid.Cell(5, 0).text, QStringLiteral("5"));
    // Import fills in texts and leaves the style of new cells: red text, centred both ways.
    EXPECT_EQ(grid.Cell(1, 1).textColor, 255u);
    EXPECT_EQ(grid.Cell(1, 1).format, 5u);
  }
}

TEST_F(TableImportTest, NumbersAndFormatsReadAsTheTableShowsThem) {
  const std::pair<double, const char*> numbers[] = {
      {2.5, "2.5"}, {7, "7"}, {0, "0"}, {3.0, "3"}, {100, "100"}, {-1.25, "-1.25"}, {1e-7, "0"}, {0.1, "0.1"}};
  // Trailing zeros are dropped and a value too small to show becomes a plain 0, with no exponent.
  for (const auto& [value, text] : numbers) EXPECT_EQ(FormatWorksheetNumber(value), QString::fromUtf8(text)) << value;
  // Date letters count only where they would be shown. The d in [Red], a quoted h and an h after a
  // backslash do not make a date, while [h] is elapsed time and does.
  const std::pair<const char*, bool> codes[] = {
      {"yyyy-mm-dd", true}, {"[h]:mm", true}, {"0.00", false}, {"[Red]0", false}, {"\"h\"0", false},
      {"0\\h", false},      {"General", false}, {"[$-409]#,##0", false}, {"d/m", true}};
  for (const auto& [code, date] : codes) EXPECT_EQ(IsDateFormatCodeUnits(code, std::strlen(code)), date) << code;
  EXPECT_TRUE(IsBuiltInDateFormat(14));
  EXPECT_TRUE(IsBuiltInDateFormat(58));
  EXPECT_FALSE(IsBuiltInDateFormat(23));
  EXPECT_FALSE(IsBuiltInDateFormat(49));
  int r = 0, c = 0;
  // Letters are digits in base 26 without a zero: XFD is 24 x 676 + 6 x 26 + 4 = 16384, the last
  // column, and ab is 26 + 2 = 28.
  EXPECT_TRUE(ParseCellReference("XFD1048576", &r, &c));
  EXPECT_EQ(c, 16384);
  EXPECT_TRUE(ParseCellReference("ab12", &r, &c));
  EXPECT_EQ(c, 28);
  // These break one rule each: row 0, a column or row past the last, digits first, no row, a
  // leading zero, four letters, something after the row, and a sign.
  for (const char* bad : {"A0", "XFE1", "A1048577", "1A", "A", "A01", "AAAA1", "B3x", "A-1"})
    EXPECT_FALSE(ParseCellReference(bad, &r, &c)) << bad;
}

TEST_F(TableImportTest, FilesThatAreRefused) {
  const std::string bigCell = Sheet(R"(<row r="1048576"><c r="XFD1048576"><v>1</v></c></row>)");
  struct Case {
    const char* name;
    // Files are made when their case runs. The .xlsx cases share the name book.xlsx, so making
    // them up front would leave each case reading the last package.
    std::function<QString()> make;
    WorksheetError error;
  };
  // The shared-string case asks for index 2 of a table that holds two strings, 0 and 1. The part
  // over 256 MiB is one stored byte that declares 257 MiB, so it must be refused by its declared
  // size. The relationships without the first sheet do name sheet1.xml, but under rId1, and the id
  // decides.
  const Case cases[] = {
      {"text", [&] { WriteFile("a.csv", "1,2\n3,4\n"); return Home() + "a.csv"; }, WorksheetError::UnknownFormat},
      {"missing", [&] { return Home() + "none.xlsx"; }, WorksheetError::CannotOpen},
      {"zip without a workbook",
       [&] {
         WriteZip(Home() + "o.ods", {{"content.xml", {"<office:document-content/>"}}});
         return Home() + "o.ods";
       },
       WorksheetError::UnknownFormat},
      {"rels without the first sheet",
       [&] {
         return Xlsx(kB3D5, {{"xl/_rels/workbook.xml.rels",
                              {R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)"}}});
       },
       WorksheetError::NoWorksheet},
      {"shared string out of range",
       [&] { return Xlsx(Sheet(R"(<row r="1"><c r="A1" t="s"><v>2</v></c></row>)")); },
       WorksheetError::BadSharedString},
      {"bad reference", [&] { return Xlsx(Sheet(R"(<row r="1"><c r="A0"><v>1</v></c></row>)")); },
       WorksheetError::BadCellReference},
      {"used range over the bounds", [&] { return Xlsx(bigCell); }, WorksheetError::TooLarge},
      {"part over 256 MiB", [&] { return Xlsx(kB3D5, {{"xl/worksheets/sheet1.xml", {"x", (uint64_t{257} << 20)}}}); },
       WorksheetError::PartTooLarge},
      {"not XML", [&] { return Xlsx("<worksheet><sheetData>"); }, WorksheetError::Damaged},
      {"cut .xls",
       [&] {
         // 600 bytes keep the 512-byte header of the compound file and 88 bytes of the first
         // sector, so the signature is recognised and the tables it points to are cut off.
         QFile f(DataFile("used_b3_d5.xls"));
         f.open(QIODevice::ReadOnly);
         WriteFile("cut.xls", f.read(600).toStdString());
         return Home() + "cut.xls";
       },
       WorksheetError::Damaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Worksheet sheet;
    // The sheet starts with known content, so a refusal that has already cleared it or filled part
    // of it shows up below.
    sheet.rows = 1;
    sheet.cols = 1;
    sheet.cells = {QStringLiteral("kept")};
    const WorksheetResult result = ReadWorksheet(c.make(), &sheet);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(sheet.cells, std::vector<QString>{QStringLiteral("kept")});
    if (c.error == WorksheetError::TooLarge) {
      // A sheet that is too large still reports its used range. The single cell XFD1048576 is
      // enough to give the full 1048576 x 16384, as the range counts from A1.
      EXPECT_EQ(result.usedRows, 1048576);
      EXPECT_EQ(result.usedCols, 16384);
    }
  }
}

// ---- .xls workbooks made here, byte by byte.

std::string Le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }
// The bits are copied rather than cast, which keeps the exact double. The low half goes first, so
// 2.5 ends in the bytes 04 40.
std::string F64(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return Le32(static_cast<uint32_t>(bits)) + Le32(static_cast<uint32_t>(bits >> 32));
}
// A BIFF record is a 16-bit type, a 16-bit length and the data. The length is taken from the data,
// so records stay well formed as long as the data is under 65536 bytes.
std::string Rec(unsigned type, const std::string& data) { return Le16(type) + Le16(data.size()) + data; }
std::string Cell(unsigned row, unsigned col, unsigned xf = 0) { return Le16(row) + Le16(col) + Le16(xf); }
// A BIFF8 text: count, flag byte, Latin 1 bytes (or UTF-16 when wide).
std::string Str8(const std::string& latin1) { return Le16(latin1.size()) + '\0' + latin1; }
// The count is in UTF-16 units, not bytes, and flag 1 says that each unit takes two bytes.
std::string Wide8(const std::u16string& text) {
  std::string s = Le16(text.size()) + '\1';
  for (char16_t c : text) s += Le16(c);
  return s;
}
std::string Bof(unsigned version, unsigned kind) {
  return Rec(0x0809, Le16(version) + Le16(kind) + std::string(4, '\0'));
}
const std::string kEofRecord = Rec(0x000A, "");
// A formula cell (its expression left empty) whose cached result is the
// eight bytes given.
std::string Formula(unsigned row, unsigned col, const std::string& result, unsigned xf = 0) {
  // The cell header, eight bytes of result, two of flags, four that are reserved and an expression
  // length of 0 make 22 bytes.
  return Rec(0x0006, Cell(row, col, xf) + result + Le16(0) + Le32(0) + Le16(0));
}
// Two bytes of FF at the end mark a result that is not a number, since a double with these top
// bytes would be a NaN. The first byte then gives the kind: 0 a text held in the STRING record
// that follows, 1 a boolean, 3 an empty text.
std::string FormulaResult(int type) { return std::string{static_cast<char>(type)} + std::string(5, '\0') + "\xFF\xFF"; }

struct BiffSheet {
  int type;             // 0 a worksheet, 2 a chart
  std::string records;  // between its BOF and EOF
};

// A workbook stream: the globals, one BOUNDSHEET per sheet (named "S" and
// its number, in the code page's bytes for BIFF5), then the sheets.
std::string Workbook(unsigned version, const std::string& globals, const std::vector<BiffSheet>& sheets) {
  const bool biff8 = version == 0x0600;
  auto boundSheet = [&](uint32_t at, const BiffSheet& sheet, size_t i) {
    const std::string name = "S" + std::to_string(i);
    // The zero byte after the offset says that the sheet is visible. BIFF8 puts a flag byte
    // between the length of the name and its characters; BIFF5 has none.
    return Rec(0x0085, Le32(at) + '\0' + static_cast<char>(sheet.type) +
                           (biff8 ? std::string{static_cast<char>(name.size()), '\0'} + name
                                  : static_cast<char>(name.size()) + name));
  };
  std::string head = Bof(version, 0x0005) + globals;
  // A BOUNDSHEET holds the place of its sheet in the stream, and that lies after all of these
  // records. Their sizes do not depend on the offset, so they are measured first with 0. For one
  // sheet named S0 and no other globals, the BOF of 12 bytes, the record of 14 and the EOF of 4
  // put the sheet at 30.
  size_t at = head.size() + kEofRecord.size();
  for (size_t i = 0; i < sheets.size(); ++i) at += boundSheet(0, sheets[i], i).size();
  std::string body;
  for (size_t i = 0; i < sheets.size(); ++i) {
    // The offset is taken before the sheet is added to the body, so it points at the sheet's own
    // BOF.
    head += boundSheet(static_cast<uint32_t>(at + body.size()), sheets[i], i);
    body += Bof(version, sheets[i].type == 2 ? 0x0020 : 0x0010) + sheets[i].records + kEofRecord;
  }
  return head + kEofRecord + body;
}

// A compound file (512-byte sectors) holding one stream. Streams under
// 4096 bytes go to the mini stream, as the format says, unless padded.
std::string CompoundFile(const std::u16string& name, std::string stream, bool padToRegular = true) {
  // Table entries name the next sector of a chain; these values stand for the end of a chain, an
  // unused sector and a sector that holds the table itself.
  constexpr uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSector = 0xFFFFFFFD;
  // A stream of at least 4096 bytes is kept in ordinary sectors, so zeros are added up to that
  // size. They follow the workbook's last EOF record.
  if (padToRegular && stream.size() < 4096) stream.resize(4096, '\0');
  const bool mini = stream.size() < 4096;
  std::vector<uint32_t> fat = {kFatSector, kEnd};  // sector 0 the table, 1 the directory
  std::string sectors;
  // Appends a chain of neighbouring sectors. Each entry points at the next one and the last holds
  // the end mark: three sectors from 2 give 3, 4, end. first must equal the table's size at that
  // moment, or the links point at the wrong sectors.
  auto chain = [](std::vector<uint32_t>& table, size_t first, size_t count) {
    for (size_t i = 0; i < count; ++i) table.push_back(i + 1 < count ? static_cast<uint32_t>(first + i + 1) : kEnd);
  };
  uint32_t streamStart = 2, rootStart = kEnd, miniFatStart = kEnd, rootSize = 0;
  std::string data = stream;
  if (mini) {
    std::vector<uint32_t> minifat;
    // A small stream is cut into units of 64 bytes that have their own table. The units lie inside
    // the root entry's stream, so the root starts at sector 3, after the mini table in sector 2,
    // while the workbook's start is counted in units and is 0.
    const size_t miniSectors = (stream.size() + 63) / 64;
    chain(minifat, 0, miniSectors);
    minifat.resize(128, kFree);
    std::string minifatBytes;
    for (uint32_t v : minifat) minifatBytes += Le32(v);
    chain(fat, 2, 1);  // the mini table, sector 2
    miniFatStart = 2;
    streamStart = 0;
    rootStart = 3;
    rootSize = static_cast<uint32_t>(miniSectors * 64);
    data.resize(rootSize, '\0');
    sectors = minifatBytes;
  }
  const size_t dataSectors = (data.size() + 511) / 512;
  // The data takes the next free sectors: from 2 for a regular stream, from 3 behind a mini table.
  // There is one table sector of 128 entries, so at most 126 sectors, or 64,512 bytes, can be
  // held; the resize below would cut a longer chain.
  chain(fat, fat.size(), dataSectors);
  data.resize(dataSectors * 512, '\0');
  sectors += data;
  fat.resize(128, kFree);

  // The fields come in the format's order: version 3, the byte order mark, the powers of two for
  // 512 and 64-byte sectors, one table sector, the directory at sector 1 and the 4096-byte limit
  // of the mini stream. The last number is the first of 109 places for table sectors; the loop
  // after it fills the other 108 as unused, up to 512 bytes.
  std::string header = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(16, '\0') + Le16(0x3E) +
                       Le16(3) + Le16(0xFFFE) + Le16(9) + Le16(6) + std::string(6, '\0') + Le32(0) + Le32(1) + Le32(1) +
                       Le32(0) + Le32(4096) + Le32(miniFatStart) + Le32(mini ? 1 : 0) + Le32(kEnd) + Le32(0) + Le32(0);
  while (header.size() < 512) header += Le32(kFree);
  auto entry = [](const std::u16string& entryName, int type, uint32_t child, uint32_t start, uint32_t size) {
    std::string e;
    for (char16_t c : entryName) e += Le16(c);
    e.resize(64, '\0');
    // The name's length is in bytes and includes its terminator. The sibling links are unused
    // because the root has a single child, and the fields add up to the fixed 128 bytes of an
    // entry.
    e += Le16((entryName.size() + 1) * 2) + static_cast<char>(type) + '\1' + Le32(kFree) + Le32(kFree) + Le32(child) +
         std::string(36, '\0') + Le32(start) + Le32(size) + Le32(0);
    return e;
  };
  // Entry 0 is the root, whose child is entry 1, the stream. The stream's size is the one after
  // padding but before the fill to whole sectors, so a short mini stream keeps its exact end.
  std::string dir = entry(u"Root Entry", 5, 1, rootStart, rootSize) +
                    entry(name, 2, kFree, streamStart, static_cast<uint32_t>(stream.size()));
  dir.resize(512, '\0');
  std::string fatBytes;
  for (uint32_t v : fat) fatBytes += Le32(v);
  // The order must match the numbers used above: the table is sector 0, the directory 1, and the
  // mini table and the data follow.
  return header + fatBytes + dir + sectors;
}

// BIFF8 values of every kind in A1:D4, and cells that do not widen the
// range (formatted empty ones far away).
std::string Biff8Values() {
  // The three XF records give styles 0 to 2: General, the custom date 164 and the built-in format
  // 2. A cell refers to them by position, so their order matters.
  const std::string globals = Rec(0x0042, Le16(1200)) +                      // code page: UTF-16
                              Rec(0x041E, Le16(164) + Str8("yyyy-mm-dd")) +  // a date format
                              Rec(0x00E0, Le16(0) + Le16(0) + std::string(16, '\0')) +
                              Rec(0x00E0, Le16(0) + Le16(164) + std::string(16, '\0')) +
                              Rec(0x00E0, Le16(0) + Le16(2) + std::string(16, '\0')) +
                              Rec(0x00FC, Le32(1) + Le32(1) + Str8("shared"));
  // An RK value keeps two flag bits at the bottom: 2 marks an integer and 1 a value to divide by
  // 100. So 7 << 2 | 2 is 7, 125 << 2 | 3 is 1.25, and 0x3FF80000 with neither flag is the upper
  // half of the double 1.5. The chart at the end has its own BOF and EOF, and its NUMBER in row
  // 501 must not be taken for a cell of the sheet.
  const std::string cells =
      Rec(0x0203, Cell(0, 0) + F64(2.5)) +             // A1 NUMBER
      Rec(0x027E, Cell(0, 1) + Le32(7 << 2 | 2)) +     // B1 RK integer
      Rec(0x027E, Cell(0, 2) + Le32(125 << 2 | 3)) +   // C1 RK integer / 100
      Rec(0x027E, Cell(0, 3, 2) + Le32(0x3FF80000)) +  // D1 RK double 1.5, format "0.00"
      Formula(1, 0, F64(3.0)) +                        // A2 cached number
      Formula(1, 1, FormulaResult(0)) + Rec(0x04BC, "shared formula") +
      Rec(0x0207, Le16(3) + '\1' + Le16(u'Ω') + Le16('k') + Le16('!')) +                   // B2 cached text
      Formula(1, 2, FormulaResult(3)) +                                                    // C2 cached empty text
      Formula(1, 3, FormulaResult(1)) +                                                    // D2 cached boolean
      Rec(0x0205, Cell(2, 0) + "\1\0") +                                                   // A3 boolean
      Rec(0x0203, Cell(2, 1, 1) + F64(45000)) +                                            // B3 a date
      Rec(0x00FD, Cell(2, 2) + Le32(0)) +                                                  // C3 shared string
      Rec(0x0204, Cell(2, 3) + Wide8(u"ünï")) +                                            // D3 LABEL
      Rec(0x00BD, Cell(3, 0) + Le32(1 << 2 | 2) + Le16(0) + Le32(2 << 2 | 2) + Le16(1)) +  // A4:B4 MULRK
      Rec(0x00D6, Cell(3, 3) + Str8("rich") + Le16(0)) +                                   // D4 RSTRING
      Rec(0x0201, Cell(900, 200)) +                                                        // BLANK far away
      Rec(0x00BE, Cell(800, 10) + Le16(0) + Le16(11)) +                                    // MULBLANK
      Bof(0x0600, 0x0020) + Rec(0x0203, Cell(500, 50) + F64(9)) + kEofRecord;  // an embedded chart's own records
  return Workbook(0x0600, globals, {{0, cells}});
}

// A shared-string table over three CONTINUE records: a string whose
// characters run on (the new record starts with its flag byte, here
// switching to two bytes a character), one whose formatting runs and
// phonetic block run on (no flag byte), and an empty CONTINUE at the end.
std::string Biff8SplitStrings() {
  // The table announces four uses of three strings. The second has six characters, and the record
  // ends after "spl".
  const std::string sst = Rec(0x00FC, Le32(4) + Le32(3) + Str8("first") + Le16(6) + '\0' + "spl");
  // Flag 1 switches the last three characters, i, t and U+4E2D, to two bytes each. The third
  // string has flags 0x0C, formatting runs and a phonetic block: one run and 4 phonetic bytes are
  // announced. The record ends after the first half of the 4-byte run.
  const std::string c1 = Rec(0x003C, std::string("\1") + Le16('i') + Le16('t') + Le16(0x4E2D) + Le16(3) + '\x0C' +
                                         Le16(1) + Le32(4) + "abc" + Le16(0));
  // The second half of the run comes first, with no flag byte, then the 4 phonetic bytes. Reading
  // a flag here would shift what follows.
  const std::string c2 = Rec(0x003C, Le16(1) + "ruby");
  const std::string c3 = Rec(0x003C, "");
  const std::string cells =
      Rec(0x00FD, Cell(0, 0) + Le32(0)) + Rec(0x00FD, Cell(0, 1) + Le32(1)) + Rec(0x00FD, Cell(1, 0) + Le32(2));
  return Workbook(0x0600, sst + c1 + c2 + c3, {{0, cells}});
}

// BIFF5: texts in the code page's bytes (none given: Windows Latin 1).
std::string Biff5(const std::string& codePage, const std::string& text) {
  // The same text comes in through three kinds of record, LABEL, RSTRING and the STRING behind a
  // formula, so each must apply the code page. Lengths count bytes: two Chinese characters in code
  // page 936 have length 4.
  const std::string cells = Rec(0x0204, Cell(0, 0) + Le16(text.size()) + text) +
                            Rec(0x00D6, Cell(0, 1) + Le16(text.size()) + text + '\0') +
                            Formula(1, 0, FormulaResult(0)) + Rec(0x0207, Le16(text.size()) + text) +
                            Rec(0x027E, Cell(1, 1) + Le32(42 << 2 | 2));
  return Workbook(0x0500, codePage.empty() ? "" : Rec(0x0042, codePage), {{0, cells}});
}

// The FILEPASS record stands in the globals, while the sheet behind it is left readable. A reader
// that ignored the record would return the cell with 1, so the refusal must come from the record
// itself.
std::string Encrypted(unsigned version, const std::string& filePass) {
  return Workbook(version, Rec(0x002F, filePass), {{0, Rec(0x0203, Cell(0, 0) + F64(1))}});
}

// A complete workbook of just 64 bytes: 30 of globals and 34 of sheet. That is one unit of the
// mini stream. Cutting the last 6 bytes removes the final EOF and 2 bytes of the number, and that
// case goes unpadded because added zeros would fill the gap.
const std::string kOneCell = Workbook(0x0600, "", {{0, Rec(0x0203, Cell(0, 0) + F64(1))}});

// ---- .xlsx packages.

const char* kRootRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";

// A workbook whose sheets are a chart, then the worksheet rIdS.
std::string WorkbookXml(const char* firstSheet = "rIdS") {
  // The chart comes first, so the reader must go by the type of the relationship and not by the
  // position. Given rIdC, both sheets point at the chart and no worksheet is left.
  return std::string(
             R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Chart" sheetId="2" r:id="rIdC"/><sheet name="Data" sheetId="1" r:id=")") +
         firstSheet + R"("/></sheets></workbook>)";
}
std::string RelsXml(const std::string& sheetTarget, const std::string& strings) {
  return R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rIdC" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="chartsheets/sheet1.xml"/><Relationship Id="rIdS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target=")" +
         sheetTarget +
         R"("/><Relationship Id="rIdT" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target=")" +
         strings + R"("/></Relationships>)";
}
// The cell in the last row and column has a style but no value. It must not widen the used range,
// which would otherwise be far over the bounds instead of 2 x 2.
const std::string kSmallSheet = Sheet(
    R"(<row r="1"><c r="a1" t="s"><v>0</v></c><c r="b1"><v>4</v></c></row><row r="2"><c r="B2" t="s"><v>1</v></c></row>)"
    R"(<row r="1048576"><c r="XFD1048576" s="1"/></row>)");
// _x000D_ stands for a carriage return, and _x005F_ for the underscore itself. The second string
// therefore starts with the literal text _x000D_: what an escape yields must not be decoded again.
// The hex digits may be lower case, as in _x00e9_.
const std::string kSmallStrings =
    R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>a_x000D_b</t></si><si><t>_x005F_x000D_ &amp; _x00e9_</t></si></sst>)";
const std::vector<std::vector<const char*>> kSmallCells = {{"a\rb", "4"}, {"", "_x000D_ & é"}};

// A usual package, written with the given entry names (in that order).
Entries SmallPackage(const char* root, const char* bookRels, const char* sheet, const char* strings) {
  // The bodies and the targets stay the same while the entry names vary, so a name with
  // backslashes or in another case has to be matched against the usual target.
  return {{root, {kRootRels}},
          {"xl/workbook.xml", {WorkbookXml()}},
          {bookRels, {RelsXml("worksheets/sheet1.xml", "sharedStrings.xml")}},
          {sheet, {kSmallSheet}},
          {strings, {kSmallStrings}}};
}

// Workbooks as spreadsheet programs write them, and those that are refused:
// what each gives, and that a refusal leaves the sheet as it was.
TEST_F(TableImportTest, WorkbooksAsSpreadsheetProgramsWriteThem) {
  using Rows = std::vector<std::vector<const char*>>;
  struct Case {
    const char* name;
    std::function<QString()> make;
    WorksheetError error;
    Rows rows = {};  // from A1
  };
  // Stream names are matched without regard to case, as Workbook, WORKBOOK, Book and BOOK are all
  // read. Four ways of encryption must give the same answer, and so must an .xlsx with a password,
  // which is a compound file with an EncryptedPackage stream. A compound file with neither kind of
  // stream is an unknown format, not a damaged workbook.
  const Case cases[] = {
      {".xls BIFF8 values and cached formula results",
       [&] { return Bytes("values.xls", CompoundFile(u"Workbook", Biff8Values())); },
       WorksheetError::None,
       {{"2.5", "7", "1.25", "1.5"}, {"3", "Ωk!", "", ""}, {"", "", "shared", "ünï"}, {"1", "2", "", "rich"}}},
      {".xls shared strings across CONTINUE records",
       [&] { return Bytes("split.xls", CompoundFile(u"Workbook", Biff8SplitStrings())); },
       WorksheetError::None,
       {{"first", "split中"}, {"abc", ""}}},
      {".xls BIFF5 in a Book stream, code page 1251",
       [&] { return Bytes("biff5.xls", CompoundFile(u"Book", Biff5(Le16(1251), "\xCF\xF0\xE8"))); },
       WorksheetError::None,
       {{"При", "При"}, {"При", "42"}}},
      {".xls BIFF5 without a code page",
       [&] { return Bytes("biff5cp.xls", CompoundFile(u"BOOK", Biff5("", "caf\xE9"))); },
       WorksheetError::None,
       {{"café", "café"}, {"café", "42"}}},
      {".xls BIFF5 in a double-byte code page",
       [&] { return Bytes("biff5gbk.xls", CompoundFile(u"Book", Biff5(Le16(936), "\xD6\xD0\xCE\xC4"))); },
       WorksheetError::None,
       {{"中文", "中文"}, {"中文", "42"}}},
      {".xls stream named WORKBOOK",
       [&] { return Bytes("caps.xls", CompoundFile(u"WORKBOOK", kOneCell)); },
       WorksheetError::None,
       {{"1"}}},
      {".xls small workbook in the mini stream",
       [&] { return Bytes("mini.xls", CompoundFile(u"Workbook", kOneCell, false)); },
       WorksheetError::None,
       {{"1"}}},
      {".xls first worksheet after a chart sheet",
       [&] {
         // The chart has no cells and the two worksheets hold 8 and 9, so the result tells which
         // sheet was taken.
         return Bytes("chart.xls", CompoundFile(u"Workbook", Workbook(0x0600, "",
                                                                      {{2, ""},
                                                                       {0, Rec(0x0203, Cell(0, 0) + F64(8))},
                                                                       {0, Rec(0x0203, Cell(0, 0) + F64(9))}})));
       },
       WorksheetError::None,
       {{"8"}}},
      {".xls XOR obfuscation",
       [&] { return Bytes("xor.xls", CompoundFile(u"Workbook", Encrypted(0x0600, Le16(0) + Le16(1) + Le16(2)))); },
       WorksheetError::Protected},
      {".xls RC4",
       [&] {
         return Bytes("rc4.xls",
                      CompoundFile(u"Workbook", Encrypted(0x0600, Le16(1) + Le16(1) + Le16(1) + std::string(48, 'k'))));
       },
       WorksheetError::Protected},
      {".xls CryptoAPI RC4",
       [&] {
         return Bytes("capi.xls", CompoundFile(u"Workbook", Encrypted(0x0600, Le16(1) + Le16(4) + Le16(2) + Le32(4) +
                                                                                  std::string(64, 'c'))));
       },
       WorksheetError::Protected},
      {".xls BIFF5 XOR obfuscation",
       [&] { return Bytes("xor5.xls", CompoundFile(u"Book", Encrypted(0x0500, Le16(1) + Le16(2)))); },
       WorksheetError::Protected},
      {".xlsx encrypted with a password (a compound file)",
       [&] { return Bytes("enc.xlsx", CompoundFile(u"EncryptedPackage", std::string(100, 'e'))); },
       WorksheetError::Protected},
      {"a compound file that is no workbook",
       [&] { return Bytes("doc.xls", CompoundFile(u"WordDocument", std::string(100, 'w'))); },
       WorksheetError::UnknownFormat},
      {".xls BIFF4", [&] { return Bytes("biff4.xls", CompoundFile(u"Book", Rec(0x0409, Le16(0) + Le16(0x10)))); },
       WorksheetError::OldFormat},
      {".xls used range over a table's bounds",
       [&] {
         // Row index 65535 and column index 3 give a range of 65536 x 4. That is 262,144 cells,
         // under the 998,001 a table may have, so here it is the side over 65535 that is refused.
         return Bytes("big.xls",
                      CompoundFile(u"Workbook", Workbook(0x0600, "", {{0, Rec(0x0203, Cell(65535, 3) + F64(1))}})));
       },
       WorksheetError::TooLarge},
      {".xls record running past its stream",
       [&] { return Bytes("cutrec.xls", CompoundFile(u"Workbook", kOneCell.substr(0, kOneCell.size() - 6), false)); },
       WorksheetError::Damaged},

      {".xlsx lower-case references, escapes, a far-away formatted empty cell",
       [&] {
         return Zip("small.xlsx", SmallPackage("_rels/.rels", "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet1.xml",
                                               "xl/sharedStrings.xml"));
       },
       WorksheetError::None, kSmallCells},
      {".xlsx part names with backslashes",
       [&] {
         return Zip("back.xlsx", SmallPackage("_rels\\.rels", "xl\\_rels\\workbook.xml.rels",
                                              "xl\\worksheets\\sheet1.xml", "xl\\sharedStrings.xml"));
       },
       WorksheetError::None, kSmallCells},
      {".xlsx part names in another case",
       [&] {
         return Zip("case.xlsx", SmallPackage("_rels/.rels", "XL/_rels/Workbook.xml.rels", "xl/Worksheets/SHEET1.xml",
                                              "xl/sharedstrings.xml"));
       },
       WorksheetError::None, kSmallCells},
      {".xlsx parts at unusual paths",
       [&] {
         // The workbook's target has %20 where the entry name has a space, so targets must be
         // decoded before the lookup. The relationships of a part lie in _rels beside it. From
         // book/, "../text/strings.xml" leads to text/strings.xml, and "/data/one.xml" starts at
         // the package root.
         return Zip("paths.xlsx", {{"_rels/.rels",
                                    {std::string(kRootRels).replace(std::string(kRootRels).find("xl/workbook.xml"), 15,
                                                                    "book/main%20part.xml")}},
                                   {"book/main part.xml", {WorkbookXml()}},
                                   {"book/_rels/main part.xml.rels", {RelsXml("/data/one.xml", "../text/strings.xml")}},
                                   {"data/one.xml", {kSmallSheet}},
                                   {"text/strings.xml", {kSmallStrings}}});
       },
       WorksheetError::None, kSmallCells},
      {".xlsx two entries of one name",
       [&] {
         Entries e = SmallPackage("_rels/.rels", "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet1.xml",
                                  "xl/sharedStrings.xml");
         // This name differs from the sheet's only in case. As names are matched without regard to
         // case, it would be open which of the two is meant, so the package is refused.
         e.push_back({"XL/Worksheets/Sheet1.xml", {Sheet("")}});
         return Zip("dup.xlsx", e);
       },
       WorksheetError::Damaged},
      {".xlsx relationships that are not XML",
       [&] {
         return Xlsx(kB3D5, {{"xl/_rels/workbook.xml.rels", {"Relationships"}}});
       },
       WorksheetError::Damaged},
      {".xlsx package relationships that are not XML",
       [&] {
         // The usual package reads well without this part, but one that is present and cannot be
         // parsed is an error and not the same as a missing one.
         return Xlsx(kB3D5, {{"_rels/.rels", {"<Relationships"}}});
       },
       WorksheetError::Damaged},
      {".xlsx a document type with entities",
       [&] {
         // b expands to four times a, the pattern that grows without bound when it is nested
         // further. The file must be refused, not read with the entity expanded or dropped.
         return Xlsx(R"(<!DOCTYPE w [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]>)" +
                     Sheet(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>&b;</t></is></c></row>)"));
       },
       WorksheetError::Damaged},
      {".xlsx only a chart sheet",
       [&] {
         return Xlsx(kB3D5, {{"xl/workbook.xml", {WorkbookXml("rIdC")}},
                             {"xl/_rels/workbook.xml.rels", {RelsXml("worksheets/sheet1.xml", "s.xml")}}});
       },
       WorksheetError::NoWorksheet},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Worksheet sheet;
    sheet.rows = sheet.cols = 1;
    sheet.cells = {QStringLiteral("kept")};
    const WorksheetResult result = ReadWorksheet(c.make(), &sheet);
    // A wrong result ends the whole test, because the checks below depend on it: the expected rows
    // are empty for cases with an error, and c.rows[0] would not exist.
    ASSERT_EQ(result.error, c.error);
    if (c.error != WorksheetError::None) {
      EXPECT_EQ(sheet.cells, std::vector<QString>{QStringLiteral("kept")});
      continue;
    }
    ASSERT_EQ(sheet.rows, static_cast<int>(c.rows.size()));
    ASSERT_EQ(sheet.cols, static_cast<int>(c.rows[0].size()));
    for (int r = 0; r < sheet.rows; ++r)
      for (int col = 0; col < sheet.cols; ++col)
        EXPECT_EQ(sheet.At(r, col), QString::fromUtf8(c.rows[r][col])) << r << "," << col;
  }
}

// A part made of a head, a unit repeated and a tail, deflated as it is
// written, so that a workbook of hundreds of megabytes of XML is never
// whole in the test's memory.
struct RepeatedPart {
  std::string name, head, unit;
  int64_t count = 0;
  std::string tail;
};

// Like WriteZip, but the content is made block by block. The fastest compression level is used,
// and the last argument allows entries in the 64-bit format.
void WriteRepeatedZip(const QString& path, const std::vector<RepeatedPart>& parts) {
  zipFile zf = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
  ASSERT_NE(zf, nullptr);
  for (const RepeatedPart& p : parts) {
    zip_fileinfo info{};
    ASSERT_EQ(zipOpenNewFileInZip64(zf, p.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1, 1),
              ZIP_OK);
    zipWriteInFileInZip(zf, p.head.data(), static_cast<unsigned>(p.head.size()));
    // Whole units in blocks of about a megabyte.
    const int64_t perBlock = std::max<int64_t>(1, (1 << 20) / static_cast<int64_t>(std::max<size_t>(1, p.unit.size())));
    // For the 11-byte unit of the first case below, a block holds 95,325 units, just under a
    // megabyte. A unit longer than a megabyte would still give one for each block, and an empty
    // one is counted as one byte to avoid dividing by zero.
    std::string block;
    for (int64_t i = 0; i < perBlock; ++i) block += p.unit;
    for (int64_t left = p.count; left > 0; left -= perBlock) {
      // The last block may be partial: 4,000,000 units are 41 full blocks and one of 91,675.
      const int64_t n = std::min(left, perBlock);
      zipWriteInFileInZip(zf, block.data(), static_cast<unsigned>(n * p.unit.size()));
    }
    zipWriteInFileInZip(zf, p.tail.data(), static_cast<unsigned>(p.tail.size()));
    zipCloseFileInZip(zf);
  }
  zipClose(zf, nullptr);
}

// This process's resident peak since the last reset, in bytes.
int64_t PeakResidentBytes() {
  // VmHWM is the highest resident size that Linux has recorded for the process, in kB. It does not
  // include child processes, so the reader helper's memory stays out of it.
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ')[0].toLongLong() * 1024;
  return -1;
}
void ResetPeakResident() {
  // Writing 5 sets the recorded peak back to the present size, so memory used by earlier cases
  // does not hide growth in the next one.
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// Small workbooks made to swell or stall a reader: each ends in the reader
// helper within its limits (none is stopped by them) with a clear result,
// and the program's own process stays small while it is read.
TEST_F(TableImportTest, HostileWorkbooksEndInTheReaderWithTheProgramSmall) {
  const std::string sheetHead =
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
  const std::string sheetTail = "</sheetData></worksheet>";
  const std::string sstHead = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
  // The usual package around the sheet and shared strings given.
  auto book = [&](const char* name, RepeatedPart sheet, RepeatedPart strings = {}) {
    // The part names are filled in here, so the cases leave them empty.
    sheet.name = "xl/worksheets/sheet1.xml";
    std::vector<RepeatedPart> parts = {{"_rels/.rels", kRootRels, "", 0, ""},
                                       {"xl/workbook.xml", WorkbookXml(), "", 0, ""},
                                       {"xl/_rels/workbook.xml.rels", RelsXml("worksheets/sheet1.xml", "strings.xml"), "", 0, ""},
                                       sheet};
    // A book without shared strings still has the relationship to strings.xml. The cases that
    // leave the part out expect to be read, so a missing strings part must not be an error as long
    // as no cell needs it.
    if (!strings.head.empty()) {
      strings.name = "xl/strings.xml";
      parts.push_back(strings);
    }
    const QString path = Home() + name;
    QFile::remove(path);
    WriteRepeatedZip(path, parts);
    return path;
  };
  const std::string a1Shared = R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)";
  struct Case {
    const char* name;
    std::function<QString()> make;
    WorksheetError error;
    std::vector<QString> cells = {};  // with None, of a 1 x 1 sheet
    int64_t usedRows = 0;             // with TooLarge or TooMuchText
  };
  // Empty cells do not widen the range, so four million of them give a sheet of 0 rows. A text of
  // 100 MB is cut to kMaxCellText and not refused. The nested elements are never closed. The sheet
  // of <row/> elements unpacks to about 257 MiB, over the limit of 256 for a part, while its
  // archive is small.
  const Case cases[] = {
      {"44 MB of empty cell elements",
       [&] { return book("nodes.xlsx", {"", sheetHead + R"(<row r="1">)", R"(<c r="A1"/>)", 4'000'000, "</row>" + sheetTail}); },
       WorksheetError::None, {}},
      {"100 MB of shared strings",
       [&] {
         return book("strings.xlsx", {"", sheetHead + a1Shared, "", 0, sheetTail},
                     {"", sstHead + "<si><t>first</t></si>", "<si><t>x</t></si>", 6'000'000, "</sst>"});
       },
       WorksheetError::None, {QStringLiteral("first")}},
      {"one cell of 100 MB text",
       [&] {
         return book("long.xlsx", {"", sheetHead + R"(<row r="1"><c r="A1" t="inlineStr"><is><t>)", "a", 100'000'000,
                                   "</t></is></c></row>" + sheetTail});
       },
       WorksheetError::None, {QString(kMaxCellText, u'a')}},
      {"elements nested 10 million deep",
       [&] { return book("deep.xlsx", {"", sheetHead, "<a>", 10'000'000, sheetTail}); },
       WorksheetError::Damaged},
      {"a sheet past the limit of a part",
       [&] { return book("past.xlsx", {"", sheetHead, "<row/>", (int64_t{257} << 20) / 6, sheetTail}); },
       WorksheetError::PartTooLarge},
      {"200 x 200 cells that name one long shared string (61 MB of text)",
       [&] {
         // Neither the rows nor the cells have references, so their places come from their order.
         // The text is stored once, but each of the 40,000 cells would get its own copy, so the
         // limit must count what the cells hold and not the size of the parts.
         std::string row = "<row>", text;
         for (int i = 0; i < 200; ++i) row += R"(<c t="s"><v>0</v></c>)";
         for (int i = 0; i < 600; ++i) text += "\u4E2D";
         return book("repeated.xlsx", {"", sheetHead, row + "</row>", 200, sheetTail},
                     {"", sstHead + "<si><t>" + text + "</t></si>", "", 0, "</sst>"});
       },
       WorksheetError::TooMuchText, {}, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = c.make();
    Worksheet sheet;
    sheet.rows = sheet.cols = 1;
    sheet.cells = {QStringLiteral("kept")};
    // The reset comes after the file is made, so the memory used for compressing does not count.
    ResetPeakResident();
    const int64_t before = PeakResidentBytes();
    const WorksheetResult result = ReadWorksheet(path, &sheet);
    // The program may grow by less than 64 MiB while parts of up to 257 MiB are read, which leaves
    // no room for holding such a part whole.
    EXPECT_LT(PeakResidentBytes() - before, int64_t{64} << 20);
    ASSERT_EQ(result.error, c.error);
    if (c.error == WorksheetError::None) {
      EXPECT_EQ(sheet.cells, c.cells);
      // An expected list with no cells stands for the sheet in which nothing was used, and the
      // others have one cell.
      EXPECT_EQ(sheet.rows, c.cells.empty() ? 0 : 1);
    } else {
      EXPECT_EQ(sheet.cells, std::vector<QString>{QStringLiteral("kept")});
      EXPECT_EQ(result.usedRows, c.usedRows);
    }
    // Each file is removed after its case, so the archives do not pile up on the disk.
    QFile::remove(path);
  }
}

// The .xls reader helper's answer, worked out by hand.
std::string Answer(std::initializer_list<int> bytes) {
  // The answer starts with four bytes of magic, then a status byte. A status of 0 is followed by
  // rows and columns of 4 bytes each and the cells.
  std::string s = "OXR1";
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

TEST_F(TableImportTest, TheXlsReadersAnswerIsParsedStrictly) {
  // 1 x 4: empty, the integer -2, the double 2.5, the text "ab".
  const std::string whole = Answer({0, 1, 0, 0, 0, 4, 0, 0, 0,                          //
                                    0,                                                 //
                                    1, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  //
                                    2, 0, 0, 0, 0, 0, 0, 0x04, 0x40,                    //
                                    3, 2, 0, 0, 0, 'a', 'b'});
  Worksheet sheet;
  // Each cell starts with a kind: 0 has no data, 1 has a 64-bit integer, 2 has a double, and 3 has
  // a 32-bit length and the bytes of a text. Numbers are low byte first, so the double ends in 04
  // 40, which is 2.5.
  ASSERT_EQ(ParseXlsReaderAnswer(QByteArray::fromStdString(whole), &sheet).error, WorksheetError::None);
  EXPECT_EQ(sheet.rows, 1);
  EXPECT_EQ(sheet.cells, (std::vector<QString>{"", "-2", "2.5", "ab"}));

  struct Case {
    const char* name;
    std::string answer;
    WorksheetError error;
    int64_t usedRows = 0;  // with TooLarge or TooMuchText
  };
  // The status must agree with what follows. Too large with 1 x 1 contradicts itself, and so does
  // too much text with a range over the bounds; both count as damaged. 999 x 999 cells with one
  // byte left cannot be true, as a cell takes at least one byte, and this can be seen before
  // memory is taken for them. One byte too few or too many also spoils the answer.
  const Case cases[] = {
      {"protected", Answer({2}), WorksheetError::Protected},
      {"old format", Answer({3}), WorksheetError::OldFormat},
      {"no worksheet", Answer({4}), WorksheetError::NoWorksheet},
      {"damaged", Answer({1}), WorksheetError::Damaged},
      {"too large", Answer({5, 0, 0, 0x10, 0, 1, 0, 0, 0}), WorksheetError::TooLarge, 1048576},
      {"too large that is not", Answer({5, 1, 0, 0, 0, 1, 0, 0, 0}), WorksheetError::Damaged},
      {"empty", "", WorksheetError::Damaged},
      {"wrong magic", "OXR2" + whole.substr(4), WorksheetError::Damaged},
      {"part too large", Answer({8}), WorksheetError::PartTooLarge},
      {"bad shared string", Answer({9}), WorksheetError::BadSharedString},
      {"bad cell reference", Answer({10}), WorksheetError::BadCellReference},
      {"too much text in 2 x 3", Answer({7, 2, 0, 0, 0, 3, 0, 0, 0}), WorksheetError::TooMuchText, 2},
      {"too much text in a range over the bounds", Answer({7, 0, 0, 0x10, 0, 1, 0, 0, 0}), WorksheetError::Damaged},
      {"unknown status", Answer({11}), WorksheetError::Damaged},
      {"status with more", Answer({2, 0}), WorksheetError::Damaged},
      {"cut", whole.substr(0, whole.size() - 1), WorksheetError::Damaged},
      {"a byte after", whole + '\0', WorksheetError::Damaged},
      {"unknown kind", Answer({0, 1, 0, 0, 0, 1, 0, 0, 0, 4}), WorksheetError::Damaged},
      {"text past the end", Answer({0, 1, 0, 0, 0, 1, 0, 0, 0, 3, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}),
       WorksheetError::Damaged},
      {"more cells than bytes", Answer({0, 0xE7, 3, 0, 0, 0xE7, 3, 0, 0, 0}), WorksheetError::Damaged},
      {"a side over the bounds", Answer({0, 0, 0, 1, 0, 1, 0, 0, 0}), WorksheetError::Damaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Worksheet kept;
    kept.rows = kept.cols = 1;
    kept.cells = {QStringLiteral("kept")};
    const WorksheetResult result = ParseXlsReaderAnswer(QByteArray::fromStdString(c.answer), &kept);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(kept.cells, std::vector<QString>{QStringLiteral("kept")});
    if (c.error == WorksheetError::TooLarge || c.error == WorksheetError::TooMuchText) {
      EXPECT_EQ(result.usedRows, c.usedRows);
    }
  }
}

// Whatever the reader process does, the program gets a result and the
// sheet it was given stays as it was.
TEST_F(TableImportTest, AReaderThatFailsLeavesAMessageAndTheSheet) {
  // Each script stands in for the helper. It needs the permission to be executed, or starting it
  // would fail instead of testing what it does.
  auto script = [&](const char* name, const std::string& body) {
    WriteFile(name, "#!/bin/sh\n" + body + "\n");
    fs::permissions(root_ / name, fs::perms::owner_all);
    return Home() + name;
  };
  struct Case {
    const char* name;
    QString helper;
    int timeoutMs;
    WorksheetError error;
  };
  // exec replaces the shell by sleep, so stopping the helper stops the sleep too and leaves no
  // process behind. The nonsense begins with the right magic; the blank after it is read as status
  // 32, which is unknown, so the answer is damaged although the process ended well.
  const Case cases[] = {
      {"crashes", script("crash", "kill -SEGV $$"), 10000, WorksheetError::ReaderStopped},
      {"runs out of time", script("slow", "exec sleep 30"), 200, WorksheetError::ReaderStopped},
      {"fails", script("fail", "exit 3"), 10000, WorksheetError::ReaderStopped},
      {"talks nonsense", script("nonsense", "echo OXR1 and more"), 10000, WorksheetError::Damaged},
      {"is missing", Home() + "none", 10000, WorksheetError::ReaderMissing},
      {"is not a path (never looked up in PATH)", QStringLiteral("sh"), 10000, WorksheetError::ReaderMissing},
  };
  // One sheet goes through all these runs, so a failure that touches it shows in the case where it
  // happens.
  Worksheet kept;
  kept.rows = kept.cols = 1;
  kept.cells = {QStringLiteral("kept")};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XlsReaderLimits limits;
    limits.helper = c.helper;
    limits.timeoutMs = c.timeoutMs;
    EXPECT_EQ(RunWorksheetReader(DataFile("used_b3_d5.xls"), &kept, limits).error, c.error);
    EXPECT_EQ(kept.cells, std::vector<QString>{QStringLiteral("kept")});
  }

  // A window thread keeps dispatching while it waits, and may stop the
  // reader: the sheet stays as it was.
  XlsReaderLimits polled;
  polled.helper = script("slower", "exec sleep 30");
  int polls = 0;
  // Returns true twice and false on the third call, which cancels the run. The count of 3 checked
  // below shows that the reader is not asked again after that.
  polled.keepWaiting = [&polls] { return ++polls < 3; };
  EXPECT_EQ(RunWorksheetReader(DataFile("used_b3_d5.xls"), &kept, polled).error, WorksheetError::Cancelled);
  EXPECT_EQ(polls, 3);
  EXPECT_EQ(kept.cells, std::vector<QString>{QStringLiteral("kept")});

#if !defined(__SANITIZE_ADDRESS__)  // such builds run the reader without a memory limit
  XlsReaderLimits small;
  // 4 MiB is too little for the real helper to finish the fixture it reads without trouble
  // elsewhere. Running out of memory must look like any other stop.
  small.memoryBytes = 4 << 20;
  EXPECT_EQ(RunWorksheetReader(DataFile("used_b3_d5.xls"), &kept, small).error, WorksheetError::ReaderStopped);
#endif

  // The workbook that overran a stack buffer in the .xls library used
  // before: its directory names no workbook stream.
  kept = {};
  // This goes through ReadWorksheet with the default limits. The file must be told apart as no
  // workbook, and the empty sheet must stay empty.
  EXPECT_EQ(ReadWorksheet(DataFile("regression_freexl_stack_underflow.xls"), &kept).error,
            WorksheetError::UnknownFormat);
  EXPECT_EQ(kept.rows, 0);
  // The helper is expected beside the running program, found through the program's own link in
  // /proc and not through the current folder.
  EXPECT_EQ(XlsReaderPath(), Q(fs::read_symlink("/proc/self/exe").parent_path()) + "/orvane_xlsreader");
}

}  // namespace
}  // namespace orvane_test
