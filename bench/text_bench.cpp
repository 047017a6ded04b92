// Text pages of long texts with real fonts: multi-line pages, a continuous
// tall strip and a continuous wide strip, the multi-line pages drawn without
// encoding, plus one drawn background; beside them Orvane's frame-file
// writers for the same texts and sizes (pages and a moving strip), with
// their wall time over the SDK's generation of the same text beside them
// (vs_sdk) and over a plain durable write of the file's bytes (vs_write:
// open, one write, fsync, rename: what the disk alone asks). Reports the
// time, the pages made and the process's peak resident memory (run one
// benchmark per process, with --benchmark_filter, to read a case's own
// peak).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <QFile>
#include <QTextCursor>
#include <QTextDocument>

#include "Common/text/text_pages.h"
#include "bench_folder.h"
#include "generator/effect_item.h"
#include "generator/qt_host.h"
#include "generator/text_pages.h"
#include "plain_write.h"
#include "render/text_frames.h"

namespace {

std::u16string LongText(int chars, bool lineBreaks) {
  static const std::u16string words[] = {u"display ", u"screen ", u"LED ", u"program ", u"text ", u"中文 "};
  std::u16string s;
  for (int i = 0; static_cast<int>(s.size()) < chars; ++i) {
    s += words[i % 6];
    if (lineBreaks && i % 9 == 8) s += u'\n';
  }
  s.resize(static_cast<size_t>(chars));
  return s;
}

double PeakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void RenderText(benchmark::State& state, int contentKind, int effect) {
  tivrel::EnsureGuiApplication();
  const int chars = static_cast<int>(state.range(0));
  const int width = state.range(1) > 0 ? static_cast<int>(state.range(1)) : 128;
  const tivrel::InclusiveRect rect{0, 0, width - 1, width / 4 - 1};
  tivrel::ImageTextItem item;
  item.contentKind = contentKind;
  item.isText = 1;
  item.text = LongText(chars, contentKind == 0);
  item.fontFace = u"DejaVu Sans";
  item.fontSize = 12;
  item.fontColor = 0x0000FF;
  item.headToTail = 1;
  item.playParams = ItemPlayParams{effect, 0, 1, 0};
  for (auto _ : state) {
    if (tivrel::RenderTextItem(item, rect, tivrel::GenContext{256, 64, 1, false}) != 0) {
      state.SkipWithError("render failed");
      break;
    }
    benchmark::DoNotOptimize(item.pageData.data());
  }
  state.counters["pages"] = item.pageCount;
  state.counters["chars/s"] =
      benchmark::Counter(static_cast<double>(chars), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_MB"] = PeakMegabytes();
}

void BM_PagedText(benchmark::State& state) { RenderText(state, 0, 1); }
void BM_ContinuousUpText(benchmark::State& state) { RenderText(state, 0, 94); }
void BM_StripText(benchmark::State& state) { RenderText(state, 1, 97); }

BENCHMARK(BM_PagedText)->Args({20000, 128})->Args({20000, 1024})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContinuousUpText)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripText)->Args({20000, 128})->Args({20000, 1024})->Args({200000, 128})->Unit(benchmark::kMillisecond);

// Orvane's writers: the same text as RTF, rendered into a frame file of
// width x width / 4 (pages, or a strip moving left).
void WriteFrames(benchmark::State& state, bool strip) {
  tivrel::EnsureGuiApplication();
  BenchFolder folder("text-bench");
  const int chars = static_cast<int>(state.range(0));
  const int width = static_cast<int>(state.range(1));
  const QString rtf = QString::fromStdString((folder.path() / "t.rtf").string());
  const QString pak = QString::fromStdString((folder.path() / "t.pak").string());
  {
    QTextDocument doc;
    QTextCharFormat f;
    f.setFontFamilies(QStringList{QStringLiteral("DejaVu Sans")});
    f.setFontPointSize(12);
    f.setForeground(QColor(255, 0, 0));
    QTextCursor(&doc).insertText(
        QString::fromStdU16String(LongText(chars, !strip)).replace(u'\n', QChar::ParagraphSeparator), f);
    if (!orvane::SaveRichEditRtf(doc, rtf)) state.SkipWithError("cannot write the source");
  }
  orvane::TextFrameStyle style;
  // The SDK's generation of the same text into the same size (pages, or a
  // strip moving left), run beside each write so that both see the same
  // load: vs_sdk is the writer's wall time over the SDK's.
  const tivrel::InclusiveRect rect{0, 0, width - 1, width / 4 - 1};
  tivrel::ImageTextItem item;
  item.contentKind = strip ? 1 : 0;
  item.isText = 1;
  item.text = LongText(chars, !strip);
  item.fontFace = u"DejaVu Sans";
  item.fontSize = 12;
  item.fontColor = 0x0000FF;
  item.headToTail = 1;
  item.playParams = ItemPlayParams{strip ? 97 : 1, 0, 1, 0};
  using Clock = std::chrono::steady_clock;
  double writerS = 0, sdkS = 0;
  int frames = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    frames = strip ? orvane::RenderSingleLineFrames(rtf, pak, width, width / 4, 1, true, style)
                   : orvane::RenderTextFrames(rtf, pak, width, width / 4, style, false);
    writerS += std::chrono::duration<double>(Clock::now() - start).count();
    if (frames <= 0) {
      state.SkipWithError("render failed");
      break;
    }
    state.PauseTiming();
    const auto sdkStart = Clock::now();
    if (tivrel::RenderTextItem(item, rect, tivrel::GenContext{256, 64, 1, false}) != 0) {
      state.SkipWithError("the SDK's render failed");
      break;
    }
    sdkS += std::chrono::duration<double>(Clock::now() - sdkStart).count();
    state.ResumeTiming();
  }
  // The plain writes after the loop: between the writers they would change
  // what the disk has to do for the next one.
  std::vector<char> bytes;
  {
    QFile f(pak);
    if (f.open(QIODevice::ReadOnly)) {
      const QByteArray b = f.readAll();
      bytes.assign(b.begin(), b.end());
    }
  }
  double plainS = 0;
  const int plainWrites = static_cast<int>(std::max<benchmark::IterationCount>(state.iterations(), 3));
  for (int i = 0; i < plainWrites && !bytes.empty(); ++i) {
    // The last one's blocks are freed outside the time, as the writer frees
    // those of the file it replaces on a thread of its own.
    std::error_code ignored;
    std::filesystem::remove(folder.path() / "plain.pak", ignored);
    const auto plainStart = Clock::now();
    if (!AtomicPlainWrite(folder.path() / "plain.pak", bytes)) {
      state.SkipWithError("the plain write failed");
      return;
    }
    plainS += std::chrono::duration<double>(Clock::now() - plainStart).count();
  }
  state.counters["vs_sdk"] = sdkS > 0 ? writerS / sdkS : 0;
  const double perWriter = writerS / static_cast<double>(state.iterations());
  state.counters["vs_write"] = plainS > 0 ? perWriter / (plainS / plainWrites) : 0;
  state.counters["frames"] = strip ? static_cast<double>(frames) / width : frames;
  state.counters["MB/s"] =
      benchmark::Counter(static_cast<double>(bytes.size()) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_MB"] = PeakMegabytes();
}
void BM_WritePageFrames(benchmark::State& state) { WriteFrames(state, false); }
void BM_WriteStripFrames(benchmark::State& state) { WriteFrames(state, true); }
BENCHMARK(BM_WritePageFrames)->Args({20000, 128})->Args({20000, 1024})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteStripFrames)
    ->Args({20000, 128})
    ->Args({20000, 1024})
    ->Args({200000, 128})
    ->Unit(benchmark::kMillisecond);

// The drawing alone, into a sink that drops the pages (what a preview pays
// before it shows them); the difference to BM_PagedText is the encoding.
class DroppingSink final : public common::PageSink {
 public:
  void Begin(int) override {}
  void Page(const QImage& picture, const common::PageTiming&) override {
    benchmark::DoNotOptimize(picture.constBits());
  }
  void RepeatPage(const common::PageTiming&) override {}
};

void BM_DrawPagedTextOnly(benchmark::State& state) {
  tivrel::EnsureGuiApplication();
  const std::u16string text = LongText(static_cast<int>(state.range(0)), true);
  common::PlainTextFormat format;
  format.face = QStringLiteral("DejaVu Sans");
  format.pointSize = 12;
  format.colour = 0x0000FF;
  format.paragraph = true;
  common::TextPageStyle style;
  style.timing = common::PageTiming{1, 0, 1, 32, 128};
  DroppingSink sink;
  for (auto _ : state) {
    common::TextLayoutHost host;
    host.Create(128, 32);
    host.SetPlainText(text, format);
    if (common::DrawTextPages(host, style, 128, 32, common::QtGlyphEngine(), sink) != common::TextPagesResult::kOk) {
      state.SkipWithError("draw failed");
      break;
    }
  }
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_DrawPagedTextOnly)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_SimpleBackground(benchmark::State& state) {
  tivrel::EnsureGuiApplication();
  const tivrel::InclusiveRect rect{0, 0, 255, 63};
  tivrel::ImageTextItem item;
  item.contentKind = 3;
  item.playParams = ItemPlayParams{93, 0, 1, 0};
  item.fontEffect = static_cast<int>(state.range(0));
  item.outlineColor = 6;  // stars
  item.colorfulMode = -2;
  item.repeat = 1;
  for (auto _ : state) {
    tivrel::RenderEffectItem(item, rect, tivrel::GenContext{256, 64, 3, false});
    benchmark::DoNotOptimize(item.pageData.data());
  }
  state.counters["pages"] = item.pageCount;
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_SimpleBackground)->Arg(1)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace
