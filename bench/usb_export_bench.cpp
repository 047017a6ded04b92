// The USB-disk export of a 10-program screen (a picture and a video in each)
// into a temporary folder standing for the disk. The program data is
// generated before the timed export (the export then reuses it), and the
// document's making (its pieces dropped) is timed on its own and taken off,
// so that what remains is the writing: settings, program data and document,
// through the guarded disk writes. It is set against one plain write
// of the same files' bytes (open, write, fsync, close per file; the export's
// atomic writes must fsync too) in the same run.
//   write_per_plain: the export's writing / the plain write (goal <= 1.5)
//   write_per_atomic_plain: the same against plain writes that also go
//     through a temporary name and a rename
//   write_per_stored_plain: the same against atomic plain writes whose
//     folder is synced after the rename, as the export's are (a disk is
//     taken away as soon as the export is done)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "bench_folder.h"
#include "core/gui_routines.h"
#include "model/project.h"
#include "model/screen_document.h"
#include "model/text_field.h"
#include "plain_write.h"
#include "render/frame_refresh.h"
#include "send/kx_calls.h"
#include "send/program_building.h"
#include "send/usb_send_dialog.h"

namespace {

using namespace orvane;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void BM_UsbExport(benchmark::State& state) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("ORVANE_HOME", home.path().toUtf8());
  BenchFolder run("usb-export-bench");
  static int argc = 1;
  static char name[] = "usb_export_bench";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);

  const int width = 128, height = 64;
  QImage noise(width / 2, height, QImage::Format_RGB32);
  std::mt19937 random(3);
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, random() | 0xFF000000u);
  const QString png = home.path() + QStringLiteral("/noise.png");
  noise.save(png);
  const QString video = QStringLiteral(ORVANE_SOURCE_DIR "/tests/data/media/four.mkv");

  Project project;
  Project::SetCurrent(&project);
  ScreenRecord r = DefaultScreenRecord();
  r.LedNo = 1;
  SetText(r.guid, QStringLiteral("usb-bench"));
  r.LedWidth = width, r.LedHeight = height, r.LedColor = 3, r.LedType = 1, r.SendType = SEND_USB_DISK;
  project.screens().push_back(r);
  ScreenRecord& s = project.screens().back();
  project.InsertScreen(s);
  for (int p = 0; p < 10; ++p) {
    if (p > 0) {
      project.Select(s.TreeItem);
      project.AddProgram();
    }
    ProjectItem* program = s.TreeItem->child(p);
    while (program->childCount() > 0) project.DeleteItem(program->child(0));
    for (int half = 0; half < 2; ++half) {
      project.Select(program);
      project.AddArea(AREA_TYPE_FILE);
      AreaRecord& area = *program->child(half)->data.area();
      area.AreaRect_Left = half * width / 2, area.AreaRect_Right = (half + 1) * width / 2;
      area.AreaRect_Top = 0, area.AreaRect_Bottom = height;
      auto& items = std::get<std::list<FileItem>>(area.Payload);
      items.resize(1);
      items.front().FileType = half == 0 ? MEDIA_PICTURE : MEDIA_VIDEO;
      SetText(items.front().FilePath, half == 0 ? png : video);
    }
  }

  QTemporaryDir diskFolder, plainFolder;
  UsbExportOptions options;
  options.mountPath = diskFolder.path();
  options.clock = QDateTime::currentDateTime();
  // Routes for the full-colour family's table.
  QDir().mkpath(home.path() + QStringLiteral("/routes"));
  {
    QFile route(home.path() + QStringLiteral("/routes/") + QString::number(s.RouteValue) + QStringLiteral(".zx"));
    route.open(QIODevice::WriteOnly);
    QByteArray bytes(4104, '\0');
    bytes[0] = char(0xED), bytes[1] = char(0xEC), bytes[2] = char(0xEB), bytes[3] = char(0xEA);
    route.write(bytes);
  }

  auto exportOnce = [&](double* seconds) {
    ScreenPrograms programs;
    CollectCheckedPrograms(s, programs, 0);
    UpdateScreenFrameFiles(programs);
    ProgramSet* set = BuildProgramData(programs, 0);
    if (const int rc = Kx().GenerateProgramData(set)) {
      fprintf(stderr, "generation: %d\n", rc);
      return false;
    }
    const auto start = Clock::now();
    const UsbExportResult result = WriteScreenToDisk(programs, set, options);
    *seconds = Since(start);
    if (result.status != 7) fprintf(stderr, "export: %d %d\n", result.status, int(result.value));
    return result.status == 7;
  };
  double cold = 0;
  if (!exportOnce(&cold)) return state.SkipWithError("the export failed");

  // Sums over the iterations: single fsync-bound runs vary a lot.
  double exportS = 0, documentS = 0, plainS = 0, atomicS = 0, storedS = 0, oneExport = 0;
  int64_t bytes = 0;
  for (auto _ : state) {
    if (!exportOnce(&oneExport)) return state.SkipWithError("the export failed");
    exportS += oneExport;
    // The document's making alone (the export writes it straight onto the
    // disk), its pieces dropped.
    ScreenPrograms programs;
    CollectCheckedPrograms(s, programs, 0);
    auto start = Clock::now();
    WriteScreenDocument(programs, [](std::string_view) { return true; });
    documentS += Since(start);

    // The same files written plainly.
    std::vector<std::pair<fs::path, std::vector<char>>> files;
    for (const auto& e : fs::recursive_directory_iterator(diskFolder.path().toStdString())) {
      if (!e.is_regular_file()) continue;
      QFile f(QString::fromStdString(e.path().string()));
      f.open(QIODevice::ReadOnly);
      const QByteArray b = f.readAll();
      files.push_back({fs::path(plainFolder.path().toStdString()) / e.path().filename(), {b.begin(), b.end()}});
    }
    bytes = 0;
    start = Clock::now();
    for (const auto& [path, content] : files) {
      PlainWrite(path, content);
      bytes += int64_t(content.size());
    }
    plainS += Since(start);
    start = Clock::now();
    for (const auto& [path, content] : files) AtomicPlainWrite(path, content);
    atomicS += Since(start);
    start = Clock::now();
    for (const auto& [path, content] : files) StoredAtomicPlainWrite(path, content);
    storedS += Since(start);
  }
  // One library command to the disk (the 1536-byte gamma file), for the
  // share of the writing that is the library's own round trip per command.
  CommTarget target{};
  target.linkType = LINK_USB_DISK;
  target.usbFamily = USB_FAMILY_N;
  const QString mount = diskFolder.path();
  for (qsizetype i = 0; i < mount.size() && i + 1 < qsizetype(std::size(target.usbRoot)); ++i)
    target.usbRoot[i] = kxchar(mount[i].unicode());
  const auto gammaStart = Clock::now();
  for (int i = 0; i < 10; ++i) Kx().SetGamma(&target, 7, 2.8f, 2.8f, 2.8f);
  state.counters["gamma_command_s"] = Since(gammaStart) / 10;
  const double writeS = std::max(exportS - documentS, 0.0);
  state.counters["kib"] = double(bytes) / 1024;
  state.counters["cold_export_s"] = cold;
  const double n = double(state.iterations());
  state.counters["export_s"] = exportS / n;
  state.counters["document_s"] = documentS / n;
  state.counters["write_s"] = writeS / n;
  state.counters["plain_s"] = plainS / n;
  state.counters["atomic_plain_s"] = atomicS / n;
  state.counters["write_per_plain"] = plainS > 0 ? writeS / plainS : 0;
  state.counters["write_per_atomic_plain"] = atomicS > 0 ? writeS / atomicS : 0;
  state.counters["stored_plain_s"] = storedS / n;
  state.counters["write_per_stored_plain"] = storedS > 0 ? writeS / storedS : 0;
  Project::SetCurrent(nullptr);
}
BENCHMARK(BM_UsbExport)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
