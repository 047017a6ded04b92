// The send page's Send of one program to 1, 4 and 16 controller simulators
// on loopback, as the operator starts it: the time from the click to the
// last row's result against the protocol's floor (blocks x 10 ms, the pause
// before each block), the first send (program data generated) and seven more
// (the data reused: their median, fastest and slowest), and the longest gap
// between ticks of a 5 ms timer on the user-interface thread while the send
// runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <memory>
#include <random>

#include "bench_folder.h"
#include "model/project.h"
#include "model/text_field.h"
#include "send/send_dialog.h"
#include "tcp_simulator.h"

namespace {

using namespace orvane;

// Measures how long the thread that runs the event loop goes without dispatching. A tick is
// delivered only when that loop turns, so a blocked stretch shows up as the distance between two
// ticks: ticks at 5, 10 and 60 ms give 50. An idle loop still reads about 5, the interval itself.
struct Gaps {
  QTimer timer;
  QElapsedTimer clock;
  qint64 last = 0, longest = 0;
  Gaps() {
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      const qint64 now = clock.elapsed();
      longest = std::max(longest, now - last);
      last = now;
    });
  }
  void Start() {
    clock.start();
    last = 0, longest = 0;
    timer.start();
  }
  // The stretch since the last tick counts too, so a thread that never dispatched yields the whole
  // run and not 0.
  qint64 Stop() {
    timer.stop();
    return std::max(longest, clock.elapsed() - last);
  }
};

void BM_SendPageSend(benchmark::State& state) {
  // Qt picks its platform when the application object is constructed, so this has to be set before
  // that.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("ORVANE_HOME", home.path().toUtf8());
  BenchFolder run("send-page-bench");
  // This function runs once per Arg, but a process holds one QApplication, which keeps referring
  // to argc and argv; hence the statics.
  static int argc = 1;
  static char name[] = "send_page_bench";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);

  // A full-colour picture of noise fills the screen, so the program data is
  // about 256 KiB.
  const int width = 256, height = 340;
  QImage noise(width, height, QImage::Format_RGB32);
  // The fixed seed gives each run the same picture, so sizes and times stay comparable.
  std::mt19937 random(7);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) noise.setPixel(x, y, random() | 0xFF000000u);
  const QString png = home.path() + QStringLiteral("/noise.png");
  noise.save(png);

  const int count = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<sim::TcpSimulator>> sims;
  Project project;
  Project::SetCurrent(&project);
  for (int i = 0; i < count; ++i) {
    sims.push_back(std::make_unique<sim::TcpSimulator>());
    std::string why;
    if (!sim::StartOnFreeLoopback(*sims.back(), &why)) return state.SkipWithError(why.c_str());
    ScreenRecord r = DefaultScreenRecord();
    r.LedNo = i + 1;
    // The guid differs per screen, and the first one, bench-0, names the data file measured after
    // the loop.
    SetText(r.guid, QStringLiteral("bench-%1").arg(i));
    r.LedWidth = width, r.LedHeight = height, r.LedColor = 3, r.SendType = 0, r.NetworkType = 0, r.LedNumber = 1;
    uint32_t ip = 0;
    for (const QString& part : QString::fromStdString(sims.back()->address()).split(u'.')) ip = ip << 8 | part.toUInt();
    r.LedIp = static_cast<int32_t>(ip);
    project.screens().push_back(r);
    ScreenRecord& s = project.screens().back();
    project.InsertScreen(s);
    ProjectItem* program = s.TreeItem->child(0);
    while (program->childCount() > 0) project.DeleteItem(program->child(0));
    // AddArea is told only the type, so the program has to be selected first; as it was just
    // emptied, its child 0 is then the new area.
    project.Select(program);
    project.AddArea(AREA_TYPE_FILE);
    AreaRecord& area = *program->child(0)->data.area();
    area.AreaRect_Left = 0, area.AreaRect_Top = 0, area.AreaRect_Right = width, area.AreaRect_Bottom = height;
    // std::get throws if the payload holds another type, so this depends on the area being a file
    // area.
    auto& items = std::get<std::list<FileItem>>(area.Payload);
    items.resize(1);
    items.front().FileType = 4;  // a picture
    SetText(items.front().FilePath, png);
  }
  CSendDialog page;
  page.show();
  page.FillGroupList();
  Gaps gaps;
  // The clock stops when click() returns, so the figure is the whole send only as long as the
  // click handler stays inside until the last row has its result.
  auto send = [&](double* seconds, qint64* gap) {
    gaps.Start();
    const auto start = std::chrono::steady_clock::now();
    page.button(1101)->click();
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    *gap = gaps.Stop();
  };
  double cold = 0, warm = 0;
  qint64 coldGap = 0, warmGap = 0, longestWarmGap = 0;
  // Sent outside the benchmark loop, so the generating send stays out of the reported iteration
  // time.
  send(&cold, &coldGap);
  std::vector<double> warms;
  for (auto _ : state) {
    send(&warm, &warmGap);
    warms.push_back(warm);
    longestWarmGap = std::max(longestWarmGap, warmGap);
  }
  for (int row = 0; row < count; ++row)
    if (page.rowStatus(row) != RowStatus{RowStatus::Code, 0}) return state.SkipWithError("a row failed");
  const qint64 bytes = QFileInfo(QString::fromStdString(run.path().string()) + QStringLiteral("/tivrel/bench-0.kxtmp")).size();
  // A started block counts whole: 262,145 bytes make 513 blocks, a floor of 5.13 s.
  const double blocks = double((bytes + 511) / 512);
  state.counters["kib"] = double(bytes) / 1024;
  state.counters["blocks"] = blocks;
  // The median, minimum and maximum below all rely on this order; with seven sends the median is
  // the element at index 3.
  std::sort(warms.begin(), warms.end());
  const double median = warms.empty()      ? 0
                        : warms.size() % 2 ? warms[warms.size() / 2]
                                           : (warms[warms.size() / 2 - 1] + warms[warms.size() / 2]) / 2;
  state.counters["cold_s"] = cold;
  state.counters["warm_median_s"] = median;
  state.counters["warm_min_s"] = warms.empty() ? 0 : warms.front();
  state.counters["warm_max_s"] = warms.empty() ? 0 : warms.back();
  state.counters["warm_per_floor"] = median / (blocks * 0.010);
  state.counters["ui_gap_ms"] = double(std::max(coldGap, longestWarmGap));
  for (auto& s : sims) s->Stop();
  Project::SetCurrent(nullptr);
}
// Wall time is used because a send is mostly waiting, which CPU time would not show.
BENCHMARK(BM_SendPageSend)->Arg(1)->Arg(4)->Arg(16)->Iterations(7)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
