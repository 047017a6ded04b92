// The frame window: docking beside the main window, the zoom steps, its
// size that follows the canvas, scroll bars, the toolbar's commands and the
// keys it hands to the preview; and the running program that shows it.
#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include "app/frame_dialog.h"
#include "app/magnet_dialog.h"
#include "app/orvane_dlg.h"
#include "editors/flash_word_pane.h"
#include "editors/image_word_pane.h"
#include "editors/main_dialog.h"
#include "preview/preview_dialog.h"
#include "tree_support.h"
#include "widgets/toolbar.h"

namespace orvane_test {
namespace {

using namespace orvane;

// ---------------------------------------------------------------- docking

TEST(MagnetSnap, ARightEdgeNinePixelsShortSnapsTenDoesNot) {
  // The edges are left, top, right and bottom, so the main window's left side is at x = 300, where
  // the child's right edge should land.
  const Edges main{300, 100, 700, 400};
  for (int gap : {9, 1, -9, 10, -10}) {
    // The child is 200 wide, so its right edge starts at 300 - gap. Gap 9 gives x = 91 and a right
    // edge of 291; gap -9 gives x = 109 and a right edge of 309, which overlaps the main window.
    WindowPos p{300 - gap - 200, 150, 200, 100};
    // The current size equals the size asked for, which makes this a move and not a resize.
    const Edges now{0, 0, 200, 100};
    const Docking d = SnapToMain(p, now, main, {});
    if (std::abs(gap) < 10) {
      EXPECT_EQ(d.docked, 1) << gap;
      EXPECT_EQ(d.side, SIDE_LEFT) << gap;
      // The snapped place is the same from both directions: 300 - 200 = 100. The y of 150 is too
      // far from either corner to be aligned.
      EXPECT_EQ(p, (WindowPos{100, 150, 200, 100})) << gap;
      // The offset runs along the shared side from the main window's top: 150 - 100 = 50.
      EXPECT_EQ(d.offset, 50) << gap;
    } else {
      EXPECT_EQ(d.docked, 0) << gap;
      EXPECT_EQ(p.x, 300 - gap - 200) << gap;
    }
  }
}

TEST(MagnetSnap, SidesAlignTheirOtherEdgesAndSizeChangesResize) {
  const Edges main{300, 100, 700, 400}, now{0, 0, 200, 100};
  struct Case {
    WindowPos p;
    Edges now;
    WindowPos expected;
    Docking docking;
  };
  // In the second case x = 695 snaps to the main right edge at 700, and the bottom, 305 + 100 =
  // 405, is pulled to 400, so y is 300 and the offset 300 - 100 = 200. In the last case the width
  // asked for, 215, differs from the current 200: the right edge at 295 goes to 300 by widening to
  // 220, while x stays 80. The fifth case is 20 below the main window, beyond reach.
  const Case cases[] = {
      {{705, 96, 200, 100}, now, {700, 100, 200, 100}, {1, 0, SIDE_RIGHT}},
      {{695, 305, 200, 100}, now, {700, 300, 200, 100}, {1, 200, SIDE_RIGHT}},
      {{305, 395, 200, 100}, now, {300, 400, 200, 100}, {1, 0, SIDE_BELOW}},
      {{496, 3, 200, 100}, now, {500, 0, 200, 100}, {1, 200, SIDE_ABOVE}},
      {{400, 420, 200, 100}, now, {400, 420, 200, 100}, {0, 0, SIDE_NONE}},
      // a size change pulls the edge instead of moving the window
      {{80, 150, 215, 100}, now, {80, 150, 220, 100}, {1, 50, SIDE_LEFT}},
  };
  for (const Case& c : cases) {
    WindowPos p = c.p;
    const Docking d = SnapToMain(p, c.now, main, {});
    EXPECT_EQ(p, c.expected) << c.p.x << "," << c.p.y;
    EXPECT_EQ(d.docked, c.docking.docked) << c.p.x << "," << c.p.y;
    EXPECT_EQ(d.offset, c.docking.offset) << c.p.x << "," << c.p.y;
    EXPECT_EQ(d.side, c.docking.side) << c.p.x << "," << c.p.y;
  }
  // With an all-zero position the offset of the docking passed in, 7, comes back unchanged.
  WindowPos zOrder{};
  EXPECT_EQ(SnapToMain(zOrder, now, main, {1, 7, SIDE_BELOW}).offset, 7);
}

TEST(MagnetSnap, PlaceBySideKeepsTheOffset) {
  const Edges main{300, 100, 700, 400};
  const QSize child(200, 100);
  // The child goes outside the chosen side and 30 along it: x = 300 - 200 = 100 and y = 100 + 30 =
  // 130. For the sides above and below, the offset counts from the main window's left edge
  // instead.
  EXPECT_EQ(PlaceBySide(child, {5, 5}, {1, 30, SIDE_LEFT}, main), QPoint(100, 130));
  EXPECT_EQ(PlaceBySide(child, {5, 5}, {1, 30, SIDE_RIGHT}, main), QPoint(700, 130));
  EXPECT_EQ(PlaceBySide(child, {5, 5}, {1, 30, SIDE_ABOVE}, main), QPoint(330, 0));
  EXPECT_EQ(PlaceBySide(child, {5, 5}, {1, 30, SIDE_BELOW}, main), QPoint(330, 400));
  // With docked at 0 the side and offset are ignored and the position passed in is returned.
  EXPECT_EQ(PlaceBySide(child, {5, 5}, {0, 30, SIDE_BELOW}, main), QPoint(5, 5));
}

class MagnetWindowsTest : public WidgetsTest {};

// Top-level windows with positions: the offscreen platform keeps them, and
// so does X11 (the same test runs under Xvfb below).
TEST_F(MagnetWindowsTest, ADockedChildFollowsTheMainWindowAnUndockedOneStays) {
  QWidget main, child;
  main.setGeometry(300, 200, 400, 300);
  child.resize(200, 100);
  main.show();
  child.show();
  auto* mainMagnet = new CMagnetDialog(&main);
  auto* childMagnet = new CMagnetDialog(&child);
  // AttachTo gives 1 for a new link. Attaching again to the same window or to null gives 0 and
  // adds no second entry to the children.
  EXPECT_EQ(childMagnet->AttachTo(mainMagnet), 1);
  EXPECT_EQ(childMagnet->AttachTo(mainMagnet), 0);
  EXPECT_EQ(childMagnet->AttachTo(nullptr), 0);
  EXPECT_EQ(mainMagnet->children().size(), 1);

  const QRect m = main.frameGeometry();
  // Left plus width is the first pixel past the frame, since QRect::right() is one less. The 6
  // pixel gap is within snapping reach, so the child should close it and keep its 20 pixels down
  // from the top.
  child.move(m.left() + m.width() + 6, m.top() + 20);
  QApplication::processEvents();
  ASSERT_EQ(childMagnet->docking().docked, 1);
  EXPECT_EQ(child.frameGeometry().left(), m.left() + m.width());
  EXPECT_EQ(child.frameGeometry().top(), m.top() + 20);

  // m still holds the geometry from before this move, which is why the next check reads the main
  // frame's geometry afresh.
  main.move(m.topLeft() + QPoint(40, 30));
  QApplication::processEvents();
  EXPECT_EQ(child.frameGeometry().topLeft(), main.frameGeometry().topLeft() + QPoint(main.frameGeometry().width(), 20));
  EXPECT_EQ(childMagnet->docking().docked, 1);

  // Far from every side, so the docking is dropped. Moving the main window back afterwards proves
  // that the child no longer follows.
  child.move(50, 600);
  QApplication::processEvents();
  EXPECT_EQ(childMagnet->docking().docked, 0);
  main.move(m.topLeft());
  QApplication::processEvents();
  EXPECT_EQ(child.frameGeometry().topLeft(), QPoint(50, 600));

  delete childMagnet;
  // Either outcome is accepted after the child's magnet is deleted: the entry is gone, or it is
  // still there but null.
  EXPECT_TRUE(mainMagnet->children().isEmpty() || !mainMagnet->children().front());
}

// The docking with real top-level windows: this binary again under Xvfb.
TEST_F(MagnetWindowsTest, DockedChildrenFollowOnARealDisplay) {
  // The inner run sets this variable, so this test cannot start a further server and process from
  // inside it.
  if (qEnvironmentVariableIsSet("ORVANE_DOCKING_DISPLAY")) GTEST_SKIP() << "inside the Xvfb run";
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  if (xvfb.isEmpty()) GTEST_SKIP() << "no Xvfb";
  // The process id picks a display from :300 to :799, so that test processes running side by side
  // seldom collide. Process 12345 gets 300 + 345, display :645.
  const QString display = QStringLiteral(":%1").arg(300 + QCoreApplication::applicationPid() % 500);
  QProcess server;
  server.start(xvfb, {display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                      QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  ASSERT_TRUE(server.waitForStarted(5000));
  // Declared after the server and before the inner process, so on every later way out, a failed
  // ASSERT included, the inner process object goes first and then the server is stopped.
  const auto stop = qScopeGuard([&server] {
    server.terminate();
    server.waitForFinished(5000);
  });
  QProcess run;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display);
  // Replaces the offscreen platform for the inner run, so that real X11 windows are moved.
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("ORVANE_DOCKING_DISPLAY"), display);
  run.setProcessEnvironment(env);
  // Qt reports a failed connection on standard error; merging the channels lets the retry check
  // below find that message in the output.
  run.setProcessChannelMode(QProcess::MergedChannels);
  // The server needs a moment before it takes clients: a few bounded tries.
  bool passed = false;
  QByteArray output;
  for (int attempt = 0; attempt < 5 && !passed; ++attempt) {
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=MagnetWindowsTest.ADocked*:FrameWindowTest.TheFrameSitsBesideTheMainWindow")});
    ASSERT_TRUE(run.waitForFinished(60000));
    output = run.readAll();
    // The exit code alone is not enough, because a filter that matches nothing also exits with 0.
    // The count must change together with the filter if either named test is renamed or another is
    // added.
    passed = run.exitCode() == 0 && output.contains("[  PASSED  ] 2 tests");
    // Only a server that is not ready yet is worth another try; a real test failure ends the loop
    // at once and its output is reported.
    if (!passed && !output.contains("could not connect to display")) break;
    QThread::msleep(300);
  }
  EXPECT_TRUE(passed) << output.toStdString();
}

// ---------------------------------------------------------------- the frame

TEST(FrameZoom, StepsInAndOut) {
  std::vector<float> in, out;
  // A step that returns its own input marks the end of the range and ends the loop, so the lists
  // hold the steps after the start value.
  for (float z = 1.0f, next; (next = ZoomIn(z)) != z; z = next) in.push_back(next);
  for (float z = 8.0f, next; (next = ZoomOut(z)) != z; z = next) out.push_back(next);
  EXPECT_EQ(in, (std::vector<float>{2, 4, 6, 8}));
  EXPECT_EQ(out, (std::vector<float>{6, 4, 2, 1, 0.5f}));
  // A zoom that is not one of the steps, such as 3, is left as it is in both directions.
  EXPECT_EQ(ZoomIn(3.0f), 3.0f);
  EXPECT_EQ(ZoomOut(3.0f), 3.0f);
}

TEST(FrameSize, FollowsTheCanvasWithinTheDesktop) {
  const QSize desktop(1280, 1024);
  // The window adds 35 to the zoomed width and 85 to the zoomed height, with a least size of 600
  // by 100. Here 512 + 35 = 547 is raised to 600, and 32 + 85 = 117 stands.
  EXPECT_EQ(FrameOuterSize(512, 32, 1.0f, desktop), QSize(600, 117));
  EXPECT_EQ(FrameOuterSize(512, 32, 2.0f, desktop), QSize(1059, 149));
  // 4000 + 35 is cut to the desktop's width of 1280, and 2000 + 85 to its height less 40, 984.
  EXPECT_EQ(FrameOuterSize(2000, 1000, 2.0f, desktop), QSize(1280, 984));
  EXPECT_EQ(FrameOuterSize(16, 8, 0.5f, desktop), QSize(600, 100));
}

class FrameWindowTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    main = std::make_unique<QWidget>();
    main->setGeometry(100, 100, 400, 300);
    frame = new CFrameDialog(new CMagnetDialog(main.get()), *project);
  }
  void TearDown() override {
    // The main window goes before the base fixture is torn down, the reverse of the order in
    // SetUp.
    main.reset();
    TreeTest::TearDown();
  }
  std::unique_ptr<QWidget> main;
  CFrameDialog* frame = nullptr;
};

TEST_F(FrameWindowTest, ZoomAndScreenSizeSetTheWindowAndTheScrollBars) {
  EXPECT_EQ(g_frameWnd, frame);
  EXPECT_EQ(frame->size(), QSize(600, 117));
  EXPECT_EQ(frame->preview()->canvas().size(), QSize(512, 32));
  // The preview widget is 4 pixels larger than its canvas in both directions.
  EXPECT_EQ(frame->preview()->size(), QSize(516, 36));
  EXPECT_FALSE(frame->horizontalBar()->isVisibleTo(frame));

  std::vector<float> zooms;
  // Six steps are two more than the range has, to show that the zoom stays at 8.
  for (int i = 0; i < 6; ++i) {
    frame->OnCommand(CFrameDialog::ID_ZOOM_IN);
    zooms.push_back(frame->Zoom());
  }
  EXPECT_EQ(zooms, (std::vector<float>{2, 4, 6, 8, 8, 8}));
  EXPECT_EQ(frame->preview()->Zoom(), 8.0f);

  frame->SetZoom(1.0f);
  frame->SetScreenSize(2000, 1000);
  // The limits come from the screen in use, so the expected size holds on the offscreen platform
  // whatever its dimensions.
  const QSize desktop = frame->screen()->geometry().size();
  frame->SetZoom(2.0f);
  EXPECT_EQ(frame->size(), QSize(std::min(4035, desktop.width()), std::min(2085, desktop.height() - 40)));
  EXPECT_TRUE(frame->horizontalBar()->isVisibleTo(frame));
  EXPECT_TRUE(frame->verticalBar()->isVisibleTo(frame));

  frame->SetZoom(1.0f);
  frame->horizontalBar()->setValue(100);
  EXPECT_EQ(frame->preview()->ScrollX, 100);
  // The scroll position scales with the zoom, so the same part of the canvas stays in view: 100 at
  // zoom 1 becomes 200 at zoom 2.
  frame->SetZoom(2.0f);
  EXPECT_EQ(frame->ScrollX(), 200);
  EXPECT_EQ(frame->preview()->ScrollX, 200);

  // The stored size again changes nothing (the scroll position stays).
  frame->OnScreenResized(2000, 1000);
  EXPECT_EQ(frame->ScrollX(), 200);
  frame->OnScreenResized(64, 32);
  EXPECT_EQ(frame->ScrollX(), 0);
  EXPECT_EQ(frame->preview()->canvas().size(), QSize(64, 32));
  EXPECT_FALSE(frame->horizontalBar()->isVisibleTo(frame));
}

TEST_F(FrameWindowTest, CaptionsOnlyInTwoLanguagesAndThePlayButtonFollowsPlaying) {
  QAction* zoomIn = frame->toolBar()->CommandAction(CFrameDialog::ID_ZOOM_IN);
  QAction* play = frame->toolBar()->CommandAction(CFrameDialog::ID_PLAY);
  ASSERT_TRUE(zoomIn && play);
  EXPECT_TRUE(zoomIn->text().isEmpty());
  for (int lang : {1, 3}) {
    SelectLanguage(lang);
    ReloadAllTexts();
    EXPECT_EQ(zoomIn->text(), LangText(u"IDD_FRAME_DIALOG", u"1000")) << lang;
    // The argument is the state before the toggle: 0 means it was stopped, so playing becomes 1
    // and the caption changes.
    frame->OnTogglePlay(0);
    EXPECT_EQ(play->text(), LangText(u"IDD_FRAME_DIALOG", u"1010"));
    EXPECT_EQ(frame->toolBarHost()->m_bPlaying, 1);
    frame->OnTogglePlay(1);
    EXPECT_EQ(play->text(), LangText(u"IDD_FRAME_DIALOG", u"1009"));
    EXPECT_EQ(frame->toolBarHost()->m_bPlaying, 0);
  }
  SelectLanguage(2);
  frame->LoadLangTexts();
  EXPECT_TRUE(zoomIn->text().isEmpty());
  QSignalSpy toggles(frame, &CFrameDialog::togglePlay);
  play->trigger();
  ASSERT_EQ(toggles.count(), 1);
  // The loop left playing at 0, and the button sends that current state, the same meaning as
  // OnTogglePlay's argument.
  EXPECT_EQ(toggles[0][0].toInt(), 0);
}

TEST_F(FrameWindowTest, LayoutButtonsAndKeysEditTheSelectedArea) {
  ScreenRecord s = DefaultScreenRecord();
  s.LedWidth = 64;
  s.LedHeight = 32;
  project->screens().push_back(std::move(s));
  // The record was moved into the list, so the stored one is passed here; s no longer holds its
  // contents.
  project->InsertScreen(project->screens().back());
  frame->OnScreenResized(64, 32);
  QObject::connect(project.get(), &Project::previewCommand, frame->preview(), &CPreviewDialog::OnPreviewCmd);
  project->SelectScreen(0);
  project->Select(project->screenItemAt(0)->child(0)->child(0));
  frame->preview()->Tick();
  AreaRecord* a = project->selected()->data.area();
  ASSERT_EQ(frame->preview()->SelectedIndex(), 1);

  // The checks below show that right and bottom are stored one past the last pixel: 64 and 32 for
  // a full 64 by 32 screen.
  frame->OnCommand(CFrameDialog::ID_FILL);
  EXPECT_EQ(QRect(QPoint(a->AreaRect_Left, a->AreaRect_Top), QPoint(a->AreaRect_Right, a->AreaRect_Bottom)),
            QRect(QPoint(0, 0), QPoint(64, 32)));
  a->AreaRect_Right = 20;
  frame->OnCommand(CFrameDialog::ID_ALIGN_RIGHT);
  // The area keeps its width of 20, so its left edge becomes 64 - 20 = 44.
  EXPECT_EQ(a->AreaRect_Left, 44);

  // A key pressed anywhere in the frame reaches the preview.
  frame->show();
  QWidget* button = frame->toolBar()->widgetForAction(frame->toolBar()->CommandAction(CFrameDialog::ID_ZOOM_IN));
  // Focus is put on a toolbar button, away from the preview, so the key has to be handed on by the
  // frame.
  button->setFocus();
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  // There may be no focus widget if the window was not activated; the key then goes to the frame
  // itself.
  QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : frame, &left);
  EXPECT_EQ(a->AreaRect_Left, 43);
}

TEST_F(FrameWindowTest, ThePanesItemEditorsRunWithTheFrameDisabled) {
  CMainDialog editor(nullptr, project.get());
  frame->ConnectEditor(editor);
  // The two hooks are static and outlive this test. Clearing them keeps later tests from calling
  // into a frame that is gone.
  const auto restore = qScopeGuard([] {
    CImageWordDialog::enableFrameWindow = nullptr;
    CFlashWordDialog::enableFrameWindow = nullptr;
  });
  for (const auto& enable : {CImageWordDialog::enableFrameWindow, CFlashWordDialog::enableFrameWindow}) {
    ASSERT_TRUE(enable);
    enable(false);
    EXPECT_FALSE(frame->isEnabled());
    enable(true);
    EXPECT_TRUE(frame->isEnabled());
  }
}

TEST_F(FrameWindowTest, TheFrameSitsBesideTheMainWindow) {
  QDir().mkpath(Home() + "project");
  // The settings and the project folder they name must be in place before the dialog starts up and
  // reads them.
  WriteFile("setting.cfg", "[CONFIG]\nLanguage=2\nProgramSavePath=@project\\p.kxprj\n");
  COrvaneDlg w;
  w.OnInitDialog(false);
  w.show();
  QApplication::processEvents();
  // From here the global names the frame that the program made, not the one from the fixture's
  // SetUp.
  CFrameDialog* host = g_frameWnd;
  ASSERT_TRUE(host);
  EXPECT_TRUE(host->isVisible());
  EXPECT_EQ(host->size(), QSize(600, 117));
  EXPECT_EQ(host->magnet()->docking().docked, 1);
  EXPECT_EQ(host->frameGeometry().top(), w.frameGeometry().top() + w.frameGeometry().height());
  CPreviewDialog& preview = *host->preview();
  EXPECT_EQ(preview.canvas().size(), QSize(512, 32));
  EXPECT_EQ(preview.Zoom(), 1.0f);

  // It follows the main window.
  w.move(w.pos() + QPoint(10, 20));
  QApplication::processEvents();
  EXPECT_EQ(host->frameGeometry().top(), w.frameGeometry().top() + w.frameGeometry().height());

  ProjectTree& tree = *w.editor()->tree();
  ASSERT_EQ(preview.Mode(), PREVIEW_LAYOUT);
  preview.Tick();
  ASSERT_TRUE(preview.areaList());
  EXPECT_EQ(preview.areaList()->playerCount(), 1);
  tree.setCurrentItem(tree.topLevelItem(0));
  EXPECT_EQ(preview.Mode(), PREVIEW_BLANK);
  tree.setCurrentItem(tree.topLevelItem(0)->child(0));
  EXPECT_EQ(preview.Mode(), PREVIEW_LAYOUT);
  // Index 0 goes with the item one level above the areas; the first area itself has index 1, as in
  // the layout test.
  EXPECT_EQ(preview.SelectedIndex(), 0);
  // It works only while the editor page shows.
  EXPECT_TRUE(host->isEnabled());
  w.editor()->hide();
  EXPECT_FALSE(host->isEnabled());
  w.editor()->show();
  EXPECT_TRUE(host->isEnabled());

  // Its play button asks the main window, as the tree's play command does;
  // the main window hides to play, the frame stays usable.
  QSignalSpy plays(w.editor(), &CMainDialog::togglePlay);
  host->toolBar()->CommandAction(CFrameDialog::ID_PLAY)->trigger();
  ASSERT_EQ(plays.count(), 1);
  EXPECT_EQ(plays[0][0].toInt(), 0);
  EXPECT_TRUE(host->isEnabled());
  EXPECT_TRUE(host->isVisible());
}

}  // namespace
}  // namespace orvane_test
