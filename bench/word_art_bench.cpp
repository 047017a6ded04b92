// Word art: laying an item's text out into lines and building its addText
// request with real fonts, for short and long texts at a narrow and a wide
// area. The layout measures the text of each line again at every character,
// so its cost grows with the characters times the line length.
#include <benchmark/benchmark.h>

#include "Common/draw/glyph_engine.h"
#include "generator/qt_host.h"
#include "model/text_field.h"
#include "render/swf_dialog.h"

namespace {

QString Text(int chars) {
  static const QString words[] = {QStringLiteral("Welcome "), QStringLiteral(u"欢迎光临 "), QStringLiteral("LED ")};
  QString s;
  for (int i = 0; s.size() < chars; ++i) s += words[i % 3];
  s.truncate(chars);
  return s;
}

void BM_WordArtRequest(benchmark::State& state) {
  tivrel::EnsureGuiApplication();
  common::InstallFontSubstitutions();
  orvane::FlashWordItem item;
  item.ShowStr = Text(static_cast<int>(state.range(0)));
  orvane::SetText(item.FontProp_FontName, u"宋体");
  item.FontProp_FontSize = 12;
  const int width = static_cast<int>(state.range(1));
  int lines = 0;
  for (auto _ : state) {
    orvane::CSwfDialog dialog;
    benchmark::DoNotOptimize(dialog.BuildAddTextRequest(item, width, 64, 3));
    lines = dialog.lineCount();
  }
  state.counters["lines"] = lines;
}
BENCHMARK(BM_WordArtRequest)
    ->Args({20, 128})
    ->Args({20, 1000})
    ->Args({200, 128})
    ->Args({200, 1000})
    ->Args({2000, 1000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
