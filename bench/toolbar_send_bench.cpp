// The toolbar's Send as the operator waits for it: a 512 x 64 full-colour
// screen with ten areas (rich-text pages, scrolling single lines, pictures
// and a digital clock) sent to a controller simulator on loopback. Times the
// click to the first program block at the simulator (goal <= 300 ms) and to
// the result, for the first send (frame files rendered, program data made)
// and for a resend of the unchanged screen; median, fastest and slowest of
// the iterations.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "../tests/orvane/preview_scene.h"
#include "core/lang.h"
#include "link/protocol.h"
#include "window_on_simulator.h"

namespace {

using namespace orvane;
using Clock = std::chrono::steady_clock;

// Ten areas in a 5 x 2 grid of the screen's first program.
void FillTenAreas(Project& project, int width, int height) {
  using preview_scene::Place;
  QDir().mkpath(AppDirPath(AppDir::UserData));
  QDir().mkpath(AppDirPath(AppDir::Temp));
  const int kinds[10] = {AREA_TYPE_IMAGE_WORD, AREA_TYPE_SINGLE_LINE, AREA_TYPE_FILE, AREA_TYPE_FILE,
                         AREA_TYPE_DIGITAL_CLOCK, AREA_TYPE_IMAGE_WORD, AREA_TYPE_SINGLE_LINE, AREA_TYPE_FILE,
                         AREA_TYPE_FILE, AREA_TYPE_IMAGE_WORD};
  const int cw = width / 5, ch = height / 2;
  const QColor colours[] = {Qt::red, Qt::green, Qt::yellow, Qt::cyan};
  ProjectItem* program = project.screenItemAt(0)->child(0);
  while (program->childCount() > 0) project.DeleteItem(program->child(0));
  for (int i = 0; i < 10; ++i) {
    project.Select(program);
    project.AddArea(kinds[i]);
    AreaRecord& area = *program->child(i)->data.area();
    Place(area, QRect((i % 5) * cw, (i / 5) * ch, i % 5 == 4 ? width - 4 * cw : cw, ch));
    if (auto* line = std::get_if<SingleLineRecord>(&area.Payload)) {
      line->InStyle = 6;  // scrolling left
      line->InSpeed = 2;
      preview_scene::WriteRtf(GuidFilePath(AppDir::UserData, TextOf(line->guid), u".rtf"),
                              QStringLiteral("Scrolling single-line text %1 on the LED screen").arg(i + 1),
                              colours[i % 4], ch * 2 / 3);
    } else if (auto* pages = std::get_if<std::list<ImageWordItem>>(&area.Payload)) {
      pages->clear();
      for (int k = 0; k < 2; ++k)  // move left
        pages->push_back(preview_scene::RichTextPage(QStringLiteral("Opening hours, page %1").arg(k + 1),
                                                     colours[(i + k) % 4], ch / 3, 2));
    } else if (auto* files = std::get_if<std::list<FileItem>>(&area.Payload)) {
      files->clear();
      FileItem item;
      item.FileType = MEDIA_PICTURE;
      SetText(item.FilePath, preview_scene::WritePicture(QStringLiteral("picture%1.png").arg(i), cw, ch, 40 * i));
      item.InStyle = 15;  // cross curtain
      item.InSpeed = 2;
      item.DelayTime = 2;
      files->push_back(item);
    }
  }
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Argument 1: every send is a first send (the frame files removed, the
// screen modified); 0: a resend of the unchanged screen.
void BM_ToolbarSendTenAreas(benchmark::State& state) {
  WindowOnSimulator bench("toolbar_send_bench");
  std::string why;
  if (!bench.Start(512, 64, &why)) return state.SkipWithError(why.c_str());
  sim::TcpSimulator& sim = bench.sim();
  std::atomic<int64_t> firstBlockNs{0};
  sim.controller().SetOnPacket([&](const sim::Packet& p) {
    if (p.command != tivrel::CMD_SEND_PROGRAM) return;
    int64_t none = 0;
    firstBlockNs.compare_exchange_strong(none, Clock::now().time_since_epoch().count());
  });
  Project& project = bench.project();
  COrvaneDlg& window = bench.window();
  ScreenRecord& screen = bench.screen();
  FillTenAreas(project, 512, 64);
  QAction* send = window.commandAction(COrvaneDlg::ID_TB_SEND_NOW);
  if (!send) return state.SkipWithError("no Send on the toolbar");
  const QString sent = LangText(u"IDD_ORVANE_DIALOG", u"1009");

  const auto sendOnce = [&](bool first, double* toFirstBlock, double* toResult) {
    if (first) {
      for (const QString& pak : QDir(AppDirPath(AppDir::Temp)).entryList({QStringLiteral("*.pak")}, QDir::Files))
        QFile::remove(AppDirPath(AppDir::Temp) + pak);
      screen.IsModified = 1;
    }
    firstBlockNs = 0;
    const auto start = Clock::now();
    send->trigger();
    const auto end = Clock::now();
    *toResult = std::chrono::duration<double>(end - start).count();
    const int64_t at = firstBlockNs.load();
    *toFirstBlock = at ? std::chrono::duration<double>(Clock::duration(at) - start.time_since_epoch()).count() : -1;
    return window.statusPart(2)->text() == sent && at != 0;
  };
  double block = 0, result = 0;
  if (!sendOnce(true, &block, &result))  // the first of all: fonts and media opened
    return state.SkipWithError(("the first send failed: " + window.statusPart(2)->text().toStdString()).c_str());
  std::vector<double> blocks, results;
  for (auto _ : state) {
    if (!sendOnce(state.range(0) != 0, &block, &result)) return state.SkipWithError("a send failed");
    blocks.push_back(block);
    results.push_back(result);
  }
  state.counters["first_block_ms"] = Median(blocks) * 1e3;
  state.counters["first_block_min_ms"] = *std::min_element(blocks.begin(), blocks.end()) * 1e3;
  state.counters["first_block_max_ms"] = *std::max_element(blocks.begin(), blocks.end()) * 1e3;
  state.counters["result_ms"] = Median(results) * 1e3;
  const auto payload = sim.controller().Payload(tivrel::CMD_SEND_PROGRAM);
  state.counters["blocks"] = payload ? double(tivrel::BlockCount(payload->size())) : 0;
}
BENCHMARK(BM_ToolbarSendTenAreas)
    ->ArgName("first")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
