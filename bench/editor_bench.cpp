// One typed character to the finished frame file, as the operator types:
// - the single-line text pane over a 300-character line in a 512 x 32 area
//   (the pane saves the text and renders the moving strip at once);
// - the rich-text editor over a text item of ten pages at 512 x 32 (the
//   editor saves the text and the picture-and-text pane renders the item;
//   twenty lines of 12 points, two to a 32-pixel page).
// The floor writes the same frames through FrameFileWriter alone (blank
// frames, no layout or drawing). Reports frames and bytes of the file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextEdit>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Common/framefile.h"
#include "bench_folder.h"
#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "editors/main_dialog.h"
#include "editors/rtf_edit_dialog.h"
#include "editors/single_line_pane.h"
#include "model/project.h"
#include "model/text_field.h"
#include "render/frame_refresh.h"
#include "render/text_frames.h"

namespace {

using namespace orvane;

constexpr int kWidth = 512, kHeight = 32;

void EnsureApp() {
  if (QApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "editor_bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // kept for the whole run
}

struct FileFigures {
  int frames = 0;
  qint64 bytes = 0;
};

FileFigures Figures(const QString& pak) {
  common::FrameFileReader reader;
  FileFigures f;
  if (reader.Open(pak, common::FrameFileUse::Strip) == common::FrameFileStatus::Ok)
    f.frames = reader.header().frameCount;
  f.bytes = QFileInfo(pak).size();
  return f;
}

void Report(benchmark::State& state, const QString& pak) {
  const FileFigures f = Figures(pak);
  state.counters["frames"] = f.frames;
  state.counters["bytes"] = static_cast<double>(f.bytes);
}

// The figures of the last typing benchmarks, for the floors.
FileFigures g_singleLine, g_richText;

struct Home {
  BenchFolder folder{"orvane-editor-bench"};
  Home() {
    setenv("ORVANE_HOME", folder.path().c_str(), 1);
    EnsureApp();
  }
};

void BM_SingleLinePaneKeystroke(benchmark::State& state) {
  Home home;
  Project project;
  Project::SetCurrent(&project);
  CMainDialog page(nullptr, &project);
  ScreenRecord s = DefaultScreenRecord();
  s.LedWidth = kWidth;
  s.LedHeight = kHeight;
  project.screens().push_back(s);
  project.InsertScreen(project.screens().back());
  ProjectItem* areaItem = project.screenItemAt(0)->child(0)->child(0);
  AreaRecord* area = areaItem->data.area();
  area->AreaRect_Left = 0;
  area->AreaRect_Right = kWidth;
  area->AreaRect_Top = 0;
  area->AreaRect_Bottom = kHeight;
  project.Select(areaItem);
  auto* pane = static_cast<CSingleLineDialog*>(page.kindPane(AREA_TYPE_SINGLE_LINE));
  pane->LoadPane();
  QTextEdit* edit = pane->editor();
  edit->setPlainText(QString(300, u'W'));
  QTextCursor cursor = edit->textCursor();
  for (auto _ : state) {
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("x"));  // saved and rendered at once
    state.PauseTiming();
    cursor.deletePreviousChar();
    state.ResumeTiming();
  }
  const QString pak = GuidFilePath(AppDir::Temp, TextOf(std::get<SingleLineRecord>(area->Payload).guid), u".pak");
  g_singleLine = Figures(pak);
  Report(state, pak);
  Project::SetCurrent(nullptr);
}
BENCHMARK(BM_SingleLinePaneKeystroke)->Unit(benchmark::kMillisecond);

void BM_RichTextEditorKeystroke(benchmark::State& state) {
  Home home;
  ImageWordItem item;
  item.AddType = ADD_TYPE_RICH_TEXT;
  item.DelayTime = 3;
  SetText(item.guid, CreateGuidString());
  const QString rtf = GuidFilePath(AppDir::UserData, TextOf(item.guid), u".rtf");
  const QString pak = GuidFilePath(AppDir::Temp, TextOf(item.guid), u".pak");
  CreateFolderPath(AppDirPath(AppDir::UserData));
  QTextDocument doc;
  QStringList lines;
  for (int i = 0; i < 20; ++i) lines << QStringLiteral("Line %1 of the text item").arg(i + 1);
  doc.setPlainText(lines.join(u'\n'));
  SaveRichEditRtf(doc, rtf);
  CRtfEditDialog editor(nullptr, rtf, item, kWidth, kHeight,
                        [&] { RenderItemFrames(item, QSize(kWidth, kHeight), false); }, 2);
  QTextCursor cursor = editor.editor()->textCursor();
  for (auto _ : state) {
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("x"));
    state.PauseTiming();
    cursor.deletePreviousChar();
    state.ResumeTiming();
  }
  g_richText = Figures(pak);
  Report(state, pak);
}
BENCHMARK(BM_RichTextEditorKeystroke)->Unit(benchmark::kMillisecond);

// The same number of frames of the same size written with FrameFileWriter.
void Floor(benchmark::State& state, const FileFigures& figures) {
  Home home;
  const QString pak = QString::fromStdString((home.folder.path() / "floor.pak").string());
  const int frames = std::max(1, figures.frames);
  std::vector<uint8_t> blank(static_cast<size_t>(common::FrameBytes(kWidth, kHeight)), 0);
  for (auto _ : state) {
    common::FrameFileWriter writer;
    writer.Create(pak, kWidth, kHeight, 0);
    for (int i = 0; i < frames; ++i) writer.AppendFrame(blank.data());
    writer.Finish(kWidth);
  }
  Report(state, pak);
}
void BM_FloorSingleLine(benchmark::State& state) { Floor(state, g_singleLine); }
void BM_FloorRichText(benchmark::State& state) { Floor(state, g_richText); }
BENCHMARK(BM_FloorSingleLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorRichText)->Unit(benchmark::kMillisecond);

}  // namespace
