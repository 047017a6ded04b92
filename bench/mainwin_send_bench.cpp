// The main window's toolbar Send of one screen (a full-colour picture of
// about 256 KiB of program data) to one controller simulator on loopback,
// from the click to the result in the status bar. The program data are made
// by a first send; with argument 0 the timed sends reuse them (the screen is
// unchanged), so the figure is the command's own cost over the transfer;
// with 1 the screen is modified and every send generates them anew. Reported against
// the floor of the transfer (one block in flight and a 10 ms pause before
// each: blocks x 10 ms), with the longest gap between two ticks of a 5 ms
// timer on the window's thread: how long the window went unserved.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/gui_routines.h"
#include "link/protocol.h"
#include "model/screen_record.h"
#include "window_on_simulator.h"

namespace {

using namespace orvane;
namespace fs = std::filesystem;

void BM_ToolbarSend(benchmark::State& state) {
  // A full-colour screen of 3 bytes a pixel: 512 x 170 is about 256 KiB.
  WindowOnSimulator bench("mainwin_send_bench");
  std::string why;
  if (!bench.Start(512, 170, &why)) return state.SkipWithError(why.c_str());
  sim::TcpSimulator& sim = bench.sim();
  Project& project = bench.project();
  COrvaneDlg& window = bench.window();
  ScreenRecord& screen = bench.screen();
  const fs::path home = bench.home();
  AreaRecord& area = *project.screenItemAt(0)->child(0)->child(0)->data.area();
  area.AreaRect_Left = 0;
  area.AreaRect_Top = 0;
  area.AreaRect_Right = 512;
  area.AreaRect_Bottom = 170;
  QImage picture(512, 170, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 3, y * 5, (x ^ y) & 0xFF));
  const QString path = QString::fromStdString((home / "UserData" / "picture.png").string());
  picture.save(path);
  FileItem item;
  item.FileType = MEDIA_PICTURE;
  const std::u16string p = path.toStdU16String();
  std::copy(p.begin(), p.end(), item.FilePath);
  area.AreaType = AREA_TYPE_FILE;
  area.Payload = std::list<FileItem>{item};
  screen.IsModified = 1;
  window.OnCommand(COrvaneDlg::ID_TB_SEND_NOW);  // makes the program data
  if (window.statusPart(2)->text() != LangText(u"IDD_ORVANE_DIALOG", u"1009"))
    return state.SkipWithError(("the first send failed: " + window.statusPart(2)->text().toStdString()).c_str());
  const auto payload = sim.controller().Payload(0xDA00);
  const size_t bytes = payload ? payload->size() : 0;

  QElapsedTimer sinceTick;
  qint64 longestGap = 0;
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    longestGap = std::max(longestGap, sinceTick.restart());
  });
  for (auto _ : state) {
    longestGap = 0;
    ticks.start(5);
    screen.IsModified = static_cast<int32_t>(state.range(0));
    sinceTick.start();
    const auto start = std::chrono::steady_clock::now();
    window.OnCommand(COrvaneDlg::ID_TB_SEND_NOW);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    longestGap = std::max(longestGap, sinceTick.elapsed());
    ticks.stop();
    if (window.statusPart(2)->text() != LangText(u"IDD_ORVANE_DIALOG", u"1009"))
      return state.SkipWithError("a send failed");
    const double floor = double(tivrel::BlockCount(bytes)) * 0.010;
    state.counters["bytes"] = double(bytes);
    state.counters["blocks"] = double(tivrel::BlockCount(bytes));
    state.counters["wall_s"] = wall;
    state.counters["floor_s"] = floor;
    state.counters["wall_per_floor"] = wall / floor;
    state.counters["longest_gap_ms"] = double(longestGap);
  }
}
BENCHMARK(BM_ToolbarSend)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
