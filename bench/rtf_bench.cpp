// Reading and writing a rich text of about 100 KB (bytes_processed = RTF bytes).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include "Common/rtf/rtf.h"

namespace {

void EnsureApp() {
  // Each bench calls this, and Qt allows one application object per process, so later calls return
  // here.
  if (QGuiApplication::instance()) return;
  // A platform already set in the environment wins; otherwise no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QGuiApplication keeps references to argc and argv, so they are static to outlive this call.
  static int argc = 1;
  static char name[] = "rtf_bench";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
}

// Paragraphs of mixed Latin and Chinese text in a few formats, as the text
// editor saves them.
void BuildDocument(QTextDocument& doc) {
  QTextCursor c(&doc);
  const QColor colors[] = {Qt::red, Qt::green, Qt::yellow, Qt::white};
  int k = 0;
  // A pass adds 36 Latin and 19 Chinese characters and every third pass a block, 166 per three
  // passes, so the loop ends after 470 passes at 26007.
  while (doc.characterCount() < 26000) {
    QTextCharFormat latin;
    latin.setFontFamilies({QStringLiteral("Arial")});
    // Size and colour repeat every 4 passes and the weight every 3, which gives 12 different Latin
    // formats.
    latin.setFontPointSize(12 + k % 4);
    latin.setForeground(colors[k % 4]);
    latin.setFontWeight(k % 3 == 0 ? QFont::Bold : QFont::Normal);
    c.insertText(QStringLiteral("Opening hours today: 9:00 to 17:30.\t"), latin);
    QTextCharFormat han = latin;
    han.setFontFamilies({QString::fromUtf8("宋体")});
    // The same charset number as \fcharset134 in CodePageRtf.
    han.setProperty(common::kRtfCharsetProperty, 134);
    c.insertText(QString::fromUtf8("欢迎光临，今日营业时间九点至十七点半。"), han);
    if (++k % 3 == 0) c.insertBlock();
  }
}

// The same text as the Windows rich-edit control writes it: code-page bytes.
QByteArray CodePageRtf() {
  QByteArray rtf =
      "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
      "{\\f1\\fswiss\\fcharset0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}\\viewkind4\\uc1\\pard\\cf1\\f0\\fs24 ";
  // Each line returns to \f0 before \par, so the next line's escaped bytes fall under the charset
  // 134 font again.
  while (rtf.size() < 100000)
    rtf += "\\'bb\\'b6\\'d3\\'ad\\'b9\\'e2\\'c1\\'d9\\f1 Opening hours 9:00\\f0\\par\n";
  // Closes the group that {\rtf1 opened.
  return rtf + "}";
}

void Read(benchmark::State& state, const QByteArray& rtf) {
  for (auto _ : state) {
    // A new document for each iteration keeps texts from piling up; its construction and
    // destruction are timed too.
    QTextDocument doc;
    benchmark::DoNotOptimize(common::ReadRtf(rtf, doc));
  }
  state.SetBytesProcessed(state.iterations() * rtf.size());
  state.counters["rtf_kb"] = rtf.size() / 1024.0;
}

void BM_ReadWriterOutput(benchmark::State& state) {
  EnsureApp();
  QTextDocument source;
  BuildDocument(source);
  // The RTF is written once, before the timed loop in Read starts.
  Read(state, common::WriteRtf(source));
}
BENCHMARK(BM_ReadWriterOutput)->Unit(benchmark::kMillisecond);

void BM_ReadCodePageBytes(benchmark::State& state) {
  EnsureApp();
  Read(state, CodePageRtf());
}
BENCHMARK(BM_ReadCodePageBytes)->Unit(benchmark::kMillisecond);

void BM_Write(benchmark::State& state) {
  EnsureApp();
  QTextDocument doc;
  BuildDocument(doc);
  qsizetype size = 0;
  for (auto _ : state) {
    const QByteArray rtf = common::WriteRtf(doc);
    size = rtf.size();
    benchmark::DoNotOptimize(rtf.constData());
  }
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["rtf_kb"] = size / 1024.0;
}
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond);

}  // namespace
