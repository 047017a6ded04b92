// Worksheet import: the .xls fixture (made by tests/data/worksheet's script)
// and .xlsx archives made here, what their cells become, and the files that
// are refused with the grid left as it was.
#include <zip.h>

#include <QFile>
#include <functional>
#include <map>

#include "home_fixture.h"
#include "render/table_file.h"
#include "render/worksheet_import.h"

namespace orvane_test {
namespace {

using namespace orvane;

// The test data folder comes from the environment the tests run in.
QString DataFile(const char* name) {
  return QString::fromLocal8Bit(qgetenv("ORVANE_TEST_DATA")) + QStringLiteral("/worksheet/") + name;
}

struct Entry {
  std::string data;
  uint64_t declaredSize = 0;  // when set, written raw with this unpacked size
};

// A ZIP archive of the entries, written with minizip.
void WriteZip(const QString& path, const std::map<std::string, Entry>& entries) {
  zipFile zf = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
  ASSERT_NE(zf, nullptr);
  for (const auto& [name, e] : entries) {
    zip_fileinfo info{};
    if (e.declaredSize) {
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

const char* kWorkbook =
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Table" sheetId="1" r:id="rId7"/><sheet name="Other" sheetId="2" r:id="rId1"/></sheets></workbook>)";
const char* kRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/><Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/./sheet1.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)";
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
  QString Xlsx(const std::string& sheet, std::map<std::string, Entry> extra = {}) {
    std::map<std::string, Entry> e = {{"xl/workbook.xml", {kWorkbook}},
                                      {"xl/_rels/workbook.xml.rels", {kRels}},
                                      {"xl/sharedStrings.xml", {kShared}},
                                      {"xl/styles.xml", {kStyles}},
                                      {"xl/worksheets/sheet1.xml", {sheet}},
                                      {"xl/worksheets/sheet2.xml", {Sheet("")}}};
    for (auto& [k, v] : extra) e[k] = v;
    const QString path = Home() + "book.xlsx";
    QFile::remove(path);
    WriteZip(path, e);
    return path;
  }
};

TEST_F(TableImportTest, UsedRangeB3D5ImportsFromTheFirstRowAndColumn) {
  struct Case {
    const char* name;
    QString path;
    std::vector<std::vector<const char*>> rows;  // rows 3 to 5, columns B to D
  };
  const Case cases[] = {
      // libfreexl reports an .xls boolean as the integer it stores.
      {"xls", DataFile("used_b3_d5.xls"), {{"2.5", "7", "0"}, {"", "text", "1"}, {"last", "", "-1.25"}}},
      {"xlsx", Xlsx(kB3D5), {{"2.5", "7", "0"}, {"", "two runs", ""}, {"inline", "cached", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Worksheet sheet;
    ASSERT_EQ(ReadWorksheet(c.path, &sheet).error, WorksheetError::None);
    ASSERT_EQ(sheet.rows, 5);
    ASSERT_EQ(sheet.cols, 4);
    for (int r = 0; r < 5; ++r)
      for (int col = 0; col < 4; ++col) {
        const QString expected = r >= 2 && col >= 1 ? QString::fromUtf8(c.rows[r - 2][col - 1]) : QString();
        EXPECT_EQ(sheet.At(r, col), expected) << r << "," << col;
      }
    TableModel grid;
    ImportWorksheetToGrid(grid, sheet);
    ASSERT_EQ(grid.rowCount(), 6);
    ASSERT_EQ(grid.columnCount(), 5);
    EXPECT_EQ(grid.Cell(3, 2).text, QStringLiteral("2.5"));
    EXPECT_EQ(grid.Cell(5, 0).text, QStringLiteral("5"));
    EXPECT_EQ(grid.Cell(1, 1).textColor, 255u);
    EXPECT_EQ(grid.Cell(1, 1).format, 5u);
  }
}

TEST_F(TableImportTest, NumbersAndFormatsReadAsTheTableShowsThem) {
  const std::pair<double, const char*> numbers[] = {
      {2.5, "2.5"}, {7, "7"}, {0, "0"}, {3.0, "3"}, {100, "100"}, {-1.25, "-1.25"}, {1e-7, "0"}, {0.1, "0.1"}};
  for (const auto& [value, text] : numbers) EXPECT_EQ(FormatWorksheetNumber(value), QString::fromUtf8(text)) << value;
  const std::pair<const char*, bool> codes[] = {
      {"yyyy-mm-dd", true}, {"[h]:mm", true}, {"0.00", false}, {"[Red]0", false}, {"\"h\"0", false},
      {"0\\h", false},      {"General", false}, {"[$-409]#,##0", false}, {"d/m", true}};
  for (const auto& [code, date] : codes) EXPECT_EQ(IsDateFormatCode(QString::fromUtf8(code)), date) << code;
  EXPECT_TRUE(IsBuiltInDateFormat(14));
  EXPECT_TRUE(IsBuiltInDateFormat(58));
  EXPECT_FALSE(IsBuiltInDateFormat(23));
  EXPECT_FALSE(IsBuiltInDateFormat(49));
  int r = 0, c = 0;
  EXPECT_TRUE(ParseCellReference(u"XFD1048576", &r, &c));
  EXPECT_EQ(c, 16384);
  for (const char16_t* bad : {u"A0", u"XFE1", u"A1048577", u"a1", u"1A", u"A", u"A01", u"AAAA1", u"B3x"})
    EXPECT_FALSE(ParseCellReference(bad, &r, &c)) << QString::fromUtf16(bad).toStdString();
}

TEST_F(TableImportTest, FilesThatAreRefused) {
  const std::string bigCell = Sheet(R"(<row r="1048576"><c r="XFD1048576"><v>1</v></c></row>)");
  struct Case {
    const char* name;
    std::function<QString()> make;
    WorksheetError error;
  };
  const Case cases[] = {
      {"text", [&] { WriteFile("a.csv", "1,2\n3,4\n"); return Home() + "a.csv"; }, WorksheetError::UnknownFormat},
      {"missing", [&] { return Home() + "none.xlsx"; }, WorksheetError::CannotOpen},
      {"zip without a workbook",
       [&] {
         WriteZip(Home() + "o.ods", {{"content.xml", {"<office:document-content/>"}}});
         return Home() + "o.ods";
       },
       WorksheetError::NoWorksheet},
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
    sheet.rows = 1;
    sheet.cols = 1;
    sheet.cells = {QStringLiteral("kept")};
    const WorksheetResult result = ReadWorksheet(c.make(), &sheet);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(sheet.cells, std::vector<QString>{QStringLiteral("kept")});
    if (c.error == WorksheetError::TooLarge) {
      EXPECT_EQ(result.usedRows, 1048576);
      EXPECT_EQ(result.usedCols, 16384);
    }
  }
}

// The .xls reader helper's answer, worked out by hand.
std::string Answer(std::initializer_list<int> bytes) {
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
  ASSERT_EQ(ParseXlsReaderAnswer(QByteArray::fromStdString(whole), &sheet).error, WorksheetError::None);
  EXPECT_EQ(sheet.rows, 1);
  EXPECT_EQ(sheet.cells, (std::vector<QString>{"", "-2", "2.5", "ab"}));

  struct Case {
    const char* name;
    std::string answer;
    WorksheetError error;
  };
  const Case cases[] = {
      {"protected", Answer({2}), WorksheetError::Protected},
      {"old format", Answer({3}), WorksheetError::OldFormat},
      {"no worksheet", Answer({4}), WorksheetError::NoWorksheet},
      {"damaged", Answer({1}), WorksheetError::Damaged},
      {"too large", Answer({5, 0, 0, 0x10, 0, 1, 0, 0, 0}), WorksheetError::TooLarge},
      {"too large that is not", Answer({5, 1, 0, 0, 0, 1, 0, 0, 0}), WorksheetError::Damaged},
      {"empty", "", WorksheetError::Damaged},
      {"wrong magic", "OXR2" + whole.substr(4), WorksheetError::Damaged},
      {"unknown status", Answer({9}), WorksheetError::Damaged},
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
    if (c.error == WorksheetError::TooLarge) {
      EXPECT_EQ(result.usedRows, 1048576);
    }
  }
}

// Whatever the reader process does, the program gets a result and the
// sheet it was given stays as it was.
TEST_F(TableImportTest, AReaderThatFailsLeavesAMessageAndTheSheet) {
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
  const Case cases[] = {
      {"crashes", script("crash", "kill -SEGV $$"), 10000, WorksheetError::ReaderStopped},
      {"runs out of time", script("slow", "exec sleep 30"), 200, WorksheetError::ReaderStopped},
      {"fails", script("fail", "exit 3"), 10000, WorksheetError::ReaderStopped},
      {"talks nonsense", script("nonsense", "echo OXR1 and more"), 10000, WorksheetError::Damaged},
      {"is missing", Home() + "none", 10000, WorksheetError::ReaderMissing},
      {"is not a path (never looked up in PATH)", QStringLiteral("sh"), 10000, WorksheetError::ReaderMissing},
  };
  Worksheet kept;
  kept.rows = kept.cols = 1;
  kept.cells = {QStringLiteral("kept")};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XlsReaderLimits limits;
    limits.helper = c.helper;
    limits.timeoutMs = c.timeoutMs;
    EXPECT_EQ(ReadXlsWorksheet(DataFile("used_b3_d5.xls"), &kept, limits).error, c.error);
    EXPECT_EQ(kept.cells, std::vector<QString>{QStringLiteral("kept")});
  }

  // A window thread keeps dispatching while it waits, and may stop the
  // reader: the sheet stays as it was.
  XlsReaderLimits polled;
  polled.helper = script("slower", "exec sleep 30");
  int polls = 0;
  polled.keepWaiting = [&polls] { return ++polls < 3; };
  EXPECT_EQ(ReadXlsWorksheet(DataFile("used_b3_d5.xls"), &kept, polled).error, WorksheetError::Cancelled);
  EXPECT_EQ(polls, 3);
  EXPECT_EQ(kept.cells, std::vector<QString>{QStringLiteral("kept")});

#if !defined(__SANITIZE_ADDRESS__)  // such builds run the reader without a memory limit
  XlsReaderLimits small;
  small.memoryBytes = 4 << 20;
  EXPECT_EQ(ReadXlsWorksheet(DataFile("used_b3_d5.xls"), &kept, small).error, WorksheetError::ReaderStopped);
#endif

  // The workbook that overran a stack buffer in libfreexl: the reader ends
  // with an answer or dies, and the program only hears of it.
  kept = {};
  const WorksheetError error = ReadWorksheet(DataFile("regression_freexl_stack_underflow.xls"), &kept).error;
  EXPECT_TRUE(error == WorksheetError::Damaged || error == WorksheetError::ReaderStopped) << static_cast<int>(error);
  EXPECT_EQ(kept.rows, 0);
  EXPECT_EQ(XlsReaderPath(), Q(fs::read_symlink("/proc/self/exe").parent_path()) + "/orvane_xlsreader");
}

}  // namespace
}  // namespace orvane_test
