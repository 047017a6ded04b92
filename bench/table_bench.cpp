// The table editor's costs:
//  - a row inserted into a 100 x 100 table as the editor does it (insert,
//    save, reload, show in the grid view) against the floor of writing and
//    reading the same 11.4 MB;
//  - the import of a 1000 x 50 worksheet, .xls (through the reader helper,
//    the workbook with formulas written at start by the fixture script with
//    python3-xlwt; and the least memory limit the helper reads it under)
//    and .xlsx (written at start with minizip), read and put into the grid;
//  - the start of the reader helper;
//  - three small .xlsx workbooks made to swell or stall a reader (250 MB of
//    empty cell elements, 200 MB of shared strings, one cell of 100 MB
//    text): the time to the result, the program's and the helper's peaks.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTableWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "core/app_paths.h"
#include "editors/editor_hooks.h"
#include "editors/grid_edit_dialog.h"
#include "model/area_payloads.h"
#include "render/table_file.h"
#include "render/worksheet_import.h"
#include "widgets/style_message_box.h"

namespace {

using namespace orvane;

constexpr int kSheetRows = 1000, kSheetCols = 50;
const char16_t kGuid[] = u"6B29FC40-CA47-1067-B31D-00DD010662DA";

const BenchFolder& Folder() {
  static BenchFolder folder("table-bench");
  return folder;
}

QString Path(const char* name) { return QString::fromStdString((Folder().path() / name).string()); }

void EnsureApp() {
  if (QApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char arg0[] = "table_bench";
  static char* argv[] = {arg0, nullptr};
  new QApplication(argc, argv);  // kept for the whole run
}

TableModel Table100() {
  TableModel g;
  ResetGrid(g, 100, 100);
  for (int r = 1; r <= 100; ++r)
    for (int c = 1; c <= 100; ++c) g.SetText(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
  return g;
}

void BM_InsertRowInTheEditor(benchmark::State& state) {
  Folder();  // first: it names the runtime folder the application takes
  EnsureApp();
  qputenv("ORVANE_HOME", Folder().path().c_str());
  QDir().mkpath(AppDirPath(AppDir::UserData));
  const QString table = GuidFilePath(AppDir::UserData, kGuid, u".kxg");
  if (!SaveTableFile(Table100(), table)) return state.SkipWithError("the table file cannot be written");
  int failures = 0;
  Hooks().messageBox = [&failures](const QString&, unsigned) {
    ++failures;
    return IDOK;
  };
  ImageWordItem item;
  std::copy(std::begin(kGuid), std::end(kGuid), item.guid);
  CGridEditDialog editor(&item, 512, 256, [] {});
  QTableWidget* view = editor.View();
  for (auto _ : state) {
    view->setCurrentCell(49, 0);
    editor.OnCommand(32998);  // insert a row: save, reload, show
    state.PauseTiming();
    view->clearSelection();
    view->setRangeSelected(QTableWidgetSelectionRange(49, 0, 49, 0), true);
    editor.OnCommand(33000);  // and delete it again, not measured
    state.ResumeTiming();
  }
  if (failures || editor.Grid().rowCount() != 101) state.SkipWithError("the editor failed");
  Hooks() = DefaultEditorHooks();
}
BENCHMARK(BM_InsertRowInTheEditor)->Unit(benchmark::kMillisecond);

void BM_WriteReadFloor(benchmark::State& state) {
  const QByteArray bytes = EncodeTableFile(TableFileFromGrid(Table100()));
  const QString path = Path("floor.kxg");
  for (auto _ : state) {
    QSaveFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    out.commit();
    QFile in(path);
    in.open(QIODevice::ReadOnly);
    benchmark::DoNotOptimize(in.readAll());
  }
  state.counters["MB"] = bytes.size() / 1e6;
}
BENCHMARK(BM_WriteReadFloor)->Unit(benchmark::kMillisecond);

// Numbers in even columns, texts in odd ones, as the fixture script writes.
std::string SheetXml() {
  std::string xml =
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
  for (int r = 0; r < kSheetRows; ++r) {
    xml += "<row r=\"" + std::to_string(r + 1) + "\">";
    for (int c = 0; c < kSheetCols; ++c) {
      const std::string ref = std::string(1, char('A' + c / 26 - (c < 26 ? 0 : 1))).substr(c < 26 ? 1 : 0) +
                              char('A' + c % 26) + std::to_string(r + 1);
      if (c % 2 == 0)
        xml += "<c r=\"" + ref + "\"><v>" + std::to_string(r * kSheetCols + c) + ".5</v></c>";
      else
        xml += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(r * (kSheetCols / 2) + c / 2) + "</v></c>";
    }
    xml += "</row>";
  }
  return xml + "</sheetData></worksheet>";
}

std::string SharedStrings() {
  std::string xml = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
  for (int r = 0; r < kSheetRows; ++r)
    for (int c = 1; c < kSheetCols; c += 2) xml += "<si><t>r" + std::to_string(r) + "c" + std::to_string(c) + "</t></si>";
  return xml + "</sst>";
}

bool WriteXlsx(const QString& path) {
  const std::pair<const char*, std::string> entries[] = {
      {"xl/workbook.xml",
       R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Table" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
      {"xl/_rels/workbook.xml.rels",
       R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)"},
      {"xl/sharedStrings.xml", SharedStrings()},
      {"xl/worksheets/sheet1.xml", SheetXml()},
  };
  zipFile zf = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
  if (!zf) return false;
  bool ok = true;
  for (const auto& [name, data] : entries) {
    zip_fileinfo info{};
    ok = ok && zipOpenNewFileInZip64(zf, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0) == ZIP_OK &&
         zipWriteInFileInZip(zf, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK &&
         zipCloseFileInZip(zf) == ZIP_OK;
  }
  return zipClose(zf, nullptr) == ZIP_OK && ok;
}

bool WriteXls(const QString& path) {
  QProcess python;
  python.setProgram(QStringLiteral("/usr/bin/python3"));
  python.setArguments({QStringLiteral(ORVANE_SOURCE_DIR "/tests/data/worksheet/make_xls_fixture.py"),
                       QString::number(kSheetRows), QString::number(kSheetCols), path});
  python.start();
  return python.waitForFinished(120000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

void Import(benchmark::State& state, const QString& path, bool (*write)(const QString&)) {
  Folder();
  EnsureApp();
  if (!QFile::exists(path) && !write(path)) return state.SkipWithError("the workbook cannot be written");
  for (auto _ : state) {
    Worksheet sheet;
    const WorksheetResult result = ReadWorksheet(path, &sheet);
    if (result.error != WorksheetError::None || sheet.rows != kSheetRows || sheet.cols != kSheetCols)
      return state.SkipWithError("the workbook was not read");
    TableModel grid;
    ImportWorksheetToGrid(grid, sheet);
    benchmark::DoNotOptimize(grid.Cell(kSheetRows, kSheetCols).text);
  }
  state.counters["KB"] = QFileInfo(path).size() / 1e3;
}

// The least address space, in MB, that the reader helper needs for the
// workbook (found by halving between 1 MB and its usual limit): its peak
// memory, as the limit it runs under counts it.
double HelperPeakMegabytes(const QString& path) {
  int64_t fails = int64_t{1} << 20, works = XlsReaderLimits{}.memoryBytes;
  while (works - fails > (int64_t{1} << 19)) {
    XlsReaderLimits limits;
    limits.memoryBytes = fails + (works - fails) / 2;
    Worksheet sheet;
    // A refusal is a result too: only a helper stopped by its limit failed.
    (RunWorksheetReader(path, &sheet, limits).error != WorksheetError::ReaderStopped ? works : fails) =
        limits.memoryBytes;
  }
  return works / double(1 << 20);
}

void BM_ImportXls1000x50(benchmark::State& state) {
  const QString path = Path("sheet.xls");
  Import(state, path, WriteXls);
  state.counters["helper_peak_MB"] = HelperPeakMegabytes(path);
}
BENCHMARK(BM_ImportXls1000x50)->Unit(benchmark::kMillisecond);

void BM_ImportXlsx1000x50(benchmark::State& state) {
  const QString path = Path("sheet.xlsx");
  Import(state, path, WriteXlsx);
  state.counters["helper_peak_MB"] = HelperPeakMegabytes(path);
}
BENCHMARK(BM_ImportXlsx1000x50)->Unit(benchmark::kMillisecond);

// The start of the reader helper alone: a file that it refuses by its first
// bytes at once.
void BM_ReaderHelperStart(benchmark::State& state) {
  const QString path = Path("not-a-workbook.xlsx");
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write("PK\x03\x04") != 4) return state.SkipWithError("cannot write");
  f.close();
  for (auto _ : state) {
    Worksheet sheet;
    benchmark::DoNotOptimize(RunWorksheetReader(path, &sheet).error);
  }
}
BENCHMARK(BM_ReaderHelperStart)->Unit(benchmark::kMillisecond);

// ---- Workbooks made to swell or stall a reader: a part of a head, a unit
// repeated and a tail, deflated as written.

struct Part {
  const char* name;
  std::string head, unit;
  int64_t count;
  std::string tail;
};

bool WriteRepeated(const QString& path, const std::vector<Part>& parts) {
  zipFile zf = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
  if (!zf) return false;
  bool ok = true;
  for (const Part& p : parts) {
    zip_fileinfo info{};
    ok = ok && zipOpenNewFileInZip64(zf, p.name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 1) == ZIP_OK;
    std::string block;
    const int64_t perBlock = std::max<int64_t>(1, (1 << 20) / std::max<int64_t>(1, p.unit.size()));
    for (int64_t i = 0; i < perBlock; ++i) block += p.unit;
    ok = ok && zipWriteInFileInZip(zf, p.head.data(), static_cast<unsigned>(p.head.size())) == ZIP_OK;
    for (int64_t left = p.count; ok && left > 0; left -= perBlock)
      ok = zipWriteInFileInZip(zf, block.data(), static_cast<unsigned>(std::min(left, perBlock) * p.unit.size())) ==
           ZIP_OK;
    ok = ok && zipWriteInFileInZip(zf, p.tail.data(), static_cast<unsigned>(p.tail.size())) == ZIP_OK &&
         zipCloseFileInZip(zf) == ZIP_OK;
  }
  return zipClose(zf, nullptr) == ZIP_OK && ok;
}

bool WriteHostile(const QString& path, int which) {
  const std::string workbook =
      R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Table" sheetId="1" r:id="rId1"/></sheets></workbook>)";
  const std::string rels =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";
  const std::string head = R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
  const std::string tail = "</sheetData></worksheet>";
  const std::string sst = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
  std::vector<Part> parts = {{"xl/workbook.xml", workbook, "", 0, ""}, {"xl/_rels/workbook.xml.rels", rels, "", 0, ""}};
  switch (which) {
    case 0: {  // 250 MB of empty cell elements, in rows of 1000
      std::string row = "<row>";
      for (int i = 0; i < 1000; ++i) row += "<c/>";
      row += "</row>";
      parts.push_back({"xl/worksheets/sheet1.xml", head, row, 250'000'000 / static_cast<int64_t>(row.size()), tail});
      break;
    }
    case 1:  // 200 MB of shared strings, the first named by a cell
      parts.push_back({"xl/worksheets/sheet1.xml", head + R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)", "", 0, tail});
      parts.push_back({"xl/sharedStrings.xml", sst, "<si><t>x</t></si>", 200'000'000 / 17, "</sst>"});
      break;
    default:  // one cell of 100 MB text
      parts.push_back({"xl/worksheets/sheet1.xml", head + R"(<row r="1"><c r="A1" t="inlineStr"><is><t>)", "a",
                       100'000'000, "</t></is></c></row>" + tail});
  }
  return WriteRepeated(path, parts);
}

// This process's resident peak since the last reset, in MB.
double PeakResidentMegabytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ')[0].toLongLong() / 1024.0;
  return -1;
}

// The time to the reader's result; the program's peak resident memory
// while it reads (this process, its peak reset before each read), and the
// helper's peak address space.
void BM_ImportHostileXlsx(benchmark::State& state) {
  static const char* const names[] = {"empty-cells.xlsx", "shared-strings.xlsx", "long-cell.xlsx"};
  const int which = static_cast<int>(state.range(0));
  const QString path = Path(names[which]);
  Folder();
  EnsureApp();
  if (!QFile::exists(path) && !WriteHostile(path, which)) return state.SkipWithError("the workbook cannot be written");
  double peak = 0;
  WorksheetResult result;
  for (auto _ : state) {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
    clear.close();
    Worksheet sheet;
    result = ReadWorksheet(path, &sheet);
    peak = std::max(peak, PeakResidentMegabytes());
  }
  if (result.error == WorksheetError::ReaderStopped) state.SkipWithError("the reader was stopped by its limits");
  state.SetLabel(std::to_string(static_cast<int>(result.error)));
  state.counters["KB"] = QFileInfo(path).size() / 1e3;
  state.counters["orvane_peak_MB"] = peak;
  state.counters["helper_peak_MB"] = HelperPeakMegabytes(path);
}
BENCHMARK(BM_ImportHostileXlsx)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
