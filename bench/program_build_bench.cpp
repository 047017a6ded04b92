// Program building and the frame-file refresh before it, as a send runs
// them for one screen:
//  - BM_BuildProgramData: a screen of 100 programs x 8 areas (clock, digital
//    clock, timer, sensor, dynamic, single-line text, picture-and-text and
//    internal-code text) built into a program set with the library itself
//    and freed again; no pixel data is made, so the figure is the calls
//    and the file checks of the items;
//  - BM_RefreshFreshItems: 500 text items whose frame files are current
//    (50 picture-and-text areas of 10 items); the refresh reads each frame
//    file's header and renders nothing.
#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

#include "Common/framefile.h"
#include "bench_folder.h"
#include "generator/qt_host.h"
#include "model/program_records.h"
#include "model/text_field.h"
#include "render/frame_refresh.h"
#include "send/program_building.h"

namespace {

using namespace orvane;

// A program folder of its own (ORVANE_HOME) with "UserData" and "Temp".
class BenchHome {
 public:
  BenchHome() : folder_("program-build-bench") {
    setenv("ORVANE_HOME", folder_.path().c_str(), 1);
    std::filesystem::create_directories(folder_.path() / "UserData");
    std::filesystem::create_directories(folder_.path() / "Temp");
  }
  QString Path(const QString& relative) const {
    return QString::fromStdString(folder_.path().string()) + u'/' + relative;
  }

 private:
  BenchFolder folder_;
};

QString Guid(int n) { return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 16, QLatin1Char('0')).toUpper(); }

// A one-frame file of the size, current for the refresh and the library.
void WriteFrames(const QString& path, int width, int height) {
  common::FrameFileWriter writer;
  std::vector<uint8_t> frame(static_cast<size_t>(common::FrameBytes(width, height)), 0x20);
  if (!writer.Create(path, width, height, 0) || !writer.AppendFrame(frame.data()) || !writer.Finish(width))
    std::abort();
}

// The records of one screen, owned here.
struct Screen {
  ScreenRecord record;
  std::vector<std::unique_ptr<ProgramRecord>> programs;
  std::vector<std::unique_ptr<AreaRecord>> areas;
  ScreenPrograms gathered;

  Screen(int width, int height) {
    record.LedWidth = width;
    record.LedHeight = height;
    record.LedColor = 2;
    record.IsModified = 1;
    SetText(record.guid, u"5A0F5C3E-1B2C-4D5E-8F90-A1B2C3D4E5F6");
    gathered.screen = &record;
  }
  ProgramRecord& AddProgram() {
    programs.push_back(std::make_unique<ProgramRecord>());
    programs.back()->ProgramCheck = 1;
    programs.back()->LoopCount = 1;
    gathered.programs.push_back({programs.back().get(), {}});
    return *programs.back();
  }
  AreaRecord& AddArea(int32_t type, int left, int top, int width, int height) {
    areas.push_back(std::make_unique<AreaRecord>());
    AreaRecord& a = *areas.back();
    a.AreaType = type;
    a.AreaRect_Left = left, a.AreaRect_Top = top, a.AreaRect_Right = left + width, a.AreaRect_Bottom = top + height;
    a.Payload = ZeroPayload(type);
    gathered.programs.back().areas.push_back(&a);
    return a;
  }
};

void BM_BuildProgramData(benchmark::State& state) {
  tivrel::EnsureGuiApplication();
  BenchHome home;
  BenchFolder runtime("program-build-bench-run");
  const int programs = static_cast<int>(state.range(0));
  Screen screen(512, 64);
  // The text items of every program share their files: the build only names them.
  const QString pak = Guid(1), txt = Guid(2);
  WriteFrames(home.Path("Temp/" + pak + ".pak"), 64, 32);
  QFile t(home.Path("UserData/" + txt + ".txt"));
  if (!t.open(QIODevice::WriteOnly) || t.write(QByteArray("\xFF\xFE"
                                                          "A\0B\0",
                                                          6)) != 6)
    std::abort();
  t.close();
  for (int p = 0; p < programs; ++p) {
    screen.AddProgram();
    const int32_t kinds[] = {AREA_TYPE_CLOCK,   AREA_TYPE_DIGITAL_CLOCK, AREA_TYPE_TIME,       AREA_TYPE_TEMPERATURE,
                             AREA_TYPE_DYNAMIC, AREA_TYPE_SINGLE_LINE,   AREA_TYPE_IMAGE_WORD, AREA_TYPE_NEIMA};
    for (int k = 0; k < 8; ++k) {
      AreaRecord& a = screen.AddArea(kinds[k], (k % 4) * 128, (k / 4) * 32, 64, 32);
      if (auto* r = std::get_if<SingleLineRecord>(&a.Payload)) SetText(r->guid, pak);
      if (auto* r = std::get_if<NeiMaRecord>(&a.Payload)) SetText(r->guid, txt);
      if (auto* items = std::get_if<std::list<ImageWordItem>>(&a.Payload)) {
        items->resize(3);
        for (ImageWordItem& item : *items) item.AddType = ADD_TYPE_RICH_TEXT, SetText(item.guid, pak);
      }
    }
  }
  size_t refused = 0;
  for (auto _ : state) {
    BuildRefusals refusals;
    ProgramSet* set = BuildProgramData(screen.gathered, 0, &refusals);
    if (!set) {
      state.SkipWithError("no program set");
      break;
    }
    refused += refusals.size();
    KX_DeleteProgram(set);
  }
  if (refused) state.SkipWithError("the library refused calls");
  state.counters["areas"] = programs * 8;
  state.counters["areas_per_s"] = benchmark::Counter(programs * 8.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BuildProgramData)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_RefreshFreshItems(benchmark::State& state) {
  tivrel::EnsureGuiApplication();
  BenchHome home;
  const int items = static_cast<int>(state.range(0));
  Screen screen(640, 320);
  screen.AddProgram();
  int n = 0;
  for (int a = 0; n < items; ++a) {
    AreaRecord& area = screen.AddArea(AREA_TYPE_IMAGE_WORD, (a % 10) * 64, (a / 10) * 32, 64, 32);
    auto& list = std::get<std::list<ImageWordItem>>(area.Payload);
    for (int i = 0; i < 10 && n < items; ++i, ++n) {
      list.emplace_back();
      list.back().AddType = ADD_TYPE_RICH_TEXT;
      SetText(list.back().guid, Guid(100 + n));
      WriteFrames(home.Path("Temp/" + Guid(100 + n) + ".pak"), 64, 32);
    }
  }
  int rendered = 0;
  const FrameRefreshHooks hooks;
  for (auto _ : state) {
    UpdateScreenFrameFiles(screen.gathered, hooks);
    for (const AreaRecord* a : screen.gathered.programs.front().areas)
      for (const ImageWordItem& item : std::get<std::list<ImageWordItem>>(a->Payload)) rendered += item.PageCount;
  }
  if (rendered) state.SkipWithError("a fresh item was rendered again");
  state.counters["items"] = items;
}
BENCHMARK(BM_RefreshFreshItems)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
