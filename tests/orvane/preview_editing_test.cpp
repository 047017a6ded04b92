// Layout editing on the preview as the operator does it: presses that
// select in the tree, drags, the release corrections, keys, alignment and
// the right-click menu.
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "preview_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Sends mouse and key input to the preview and checks what it does to the area records, the tree's
// selection and the screen's modified mark. Mouse positions are in the preview's own coordinates,
// and events are delivered synchronously, so results can be checked right after each call. Every
// test places its areas and ticks the preview once before the first input. Signal spies and
// replaced menu hooks record what the preview reports outwards.
class PreviewEditingTest : public PreviewTest {
 protected:
  // True when the preview took the event (it goes no further).
  bool Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), QPointF(preview->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(preview.get(), &e);
    return e.isAccepted();
  }
  bool Press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { return Mouse(QEvent::MouseButtonPress, p, b, b); }
  // A move names no button of its own; the held left button appears only in the button state,
  // which is how Qt reports a drag.
  void MoveHeld(QPoint p) { Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
  void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    Mouse(QEvent::MouseButtonRelease, p, b, Qt::NoButton);
  }
  void DragFromTo(QPoint from, QPoint to) {
    Press(from);
    MoveHeld(to);
    Release(to);
  }
  ScreenRecord& Screen() { return project->screens().back(); }
};

QRect RectOf(const AreaRecord* a) {
  // The record's right and bottom lie one past the area, while QRect's corner points are
  // inclusive. Left 10 and right 30 thus give a width of 20.
  return QRect(QPoint(a->AreaRect_Left, a->AreaRect_Top), QPoint(a->AreaRect_Right - 1, a->AreaRect_Bottom - 1));
}

TEST_F(PreviewEditingTest, APressSelectsInTheTree) {
  auto areas = ThreeAreas();
  preview->Tick();
  Press({25, 10});  // inside the second only
  EXPECT_EQ(project->selected(), areas[1]->TreeItem);
  EXPECT_EQ(Current().back(), areas[1]);
  // The pressed area becomes the last of the current list, so the second of three now has index 3.
  // Indexes start at 1, and 0 means no area.
  EXPECT_EQ(preview->SelectedIndex(), 3);
  EXPECT_EQ(preview->HitCode(), HIT_MOVE);
  EXPECT_TRUE(preview->Dragging);
  Release({25, 10});
  EXPECT_FALSE(preview->Dragging);

  // Taken by the preview: a press never drags the frame window.
  EXPECT_TRUE(Press({5, 27}));  // empty canvas
  EXPECT_EQ(project->selected()->data.kind, TREE_ITEM_PROGRAM);
  EXPECT_EQ(preview->SelectedIndex(), 0);
  EXPECT_FALSE(preview->Dragging);
  Release({5, 27});
}

TEST_F(PreviewEditingTest, ADragMovesTheGrabbedAreaAndMarksTheScreen) {
  AddScreen();
  AreaRecord* a = Place(QRect(10, 4, 20, 16));
  preview->Tick();
  Screen().IsModified = 0;
  QSignalSpy panes(preview.get(), &CPreviewDialog::loadAreaPane);
  Press({20, 10});
  MoveHeld({25, 12});
  // The pointer went from (20, 10) to (25, 12), so the corner moves by the same 5 and 2, from (10,
  // 4) to (15, 6), and the size stays.
  EXPECT_EQ(RectOf(a), QRect(15, 6, 20, 16));
  // The leave check, with the pointer outside, may not take the dragged area
  // away from the drag.
  preview->move(400, 400);
  QCursor::setPos(10, 10);
  // Without the pointer really outside the window, the leave check below would prove nothing.
  ASSERT_FALSE(preview->geometry().contains(QCursor::pos()));
  preview->OnTimer(CPreviewDialog::TIMER_LEAVE_CHECK);
  EXPECT_EQ(preview->HoverIndex(), 1);
  MoveHeld({28, 12});
  Release({28, 12});
  EXPECT_EQ(RectOf(a), QRect(18, 6, 20, 16));
  EXPECT_EQ(Screen().IsModified, 1);
  EXPECT_GE(panes.count(), 2);
}

TEST_F(PreviewEditingTest, AnAreaDeletedDuringADragEndsIt) {
  AddScreen();
  Place(QRect(10, 4, 20, 16));
  preview->Tick();
  Press({20, 10});
  ASSERT_TRUE(preview->Dragging);
  // The press selected the grabbed area, so this deletes the very record being dragged. The drag
  // must end here, before the release, and the later move must not start it again.
  project->DeleteItem(project->selected());
  EXPECT_FALSE(preview->Dragging);
  MoveHeld({30, 12});
  Release({30, 12});
  EXPECT_FALSE(preview->Dragging);
}

TEST_F(PreviewEditingTest, AnEdgeDragResizesTheArea) {
  AddScreen();
  AreaRecord* a = Place(QRect(10, 4, 20, 16));
  preview->Tick();
  // The area spans 10 to 30 across and 4 to 20 down, so (30, 12) is the middle of its right edge.
  // Only that edge follows the pointer.
  DragFromTo({30, 12}, {40, 12});  // the right edge's handle
  EXPECT_EQ(a->AreaRect_Left, 10);
  EXPECT_EQ(a->AreaRect_Right, 40);
}

TEST_F(PreviewEditingTest, ReleaseCorrectionsOnlyInTheLayout) {
  AddScreen();
  AreaRecord* code = AddArea(AREA_TYPE_NEIMA, QRect(13, 0, 32, 16));
  preview->Tick();
  Screen().IsModified = 0;

  // The logo mode edits the logo page's area: the tree's is left alone.
  preview->OnPreviewCmd(PCMD_PLAY, kEnterLogo);
  Press({20, 8});
  Release({21, 8});
  EXPECT_EQ(code->AreaRect_Left, 13);
  EXPECT_EQ(Screen().IsModified, 0);
  preview->OnPreviewCmd(PCMD_STOP_PLAY, 0);

  // Even a click without movement runs the correction: the left edge goes from 13 back to 8 and
  // the width of 32 is kept. A left edge of 16, set below, already fits and stays.
  Press({20, 8});
  Release({20, 8});
  EXPECT_EQ(RectOf(code), QRect(8, 0, 32, 16));
  code->AreaRect_Left = 16;
  code->AreaRect_Right = 48;
  DragFromTo({20, 8}, {20, 8});
  EXPECT_EQ(RectOf(code), QRect(16, 0, 32, 16));
}

TEST_F(PreviewEditingTest, AClockGrowsToItsTextAtTheRelease) {
  AddScreen(160, 32);
  AreaRecord* clock = AddArea(AREA_TYPE_DIGITAL_CLOCK, QRect(150, 0, 4, 16));
  preview->Tick();
  const QSize need = DigitalClockTextSize(*clock);
  // From 150, a text wider than 14 would run past the screen's edge at 160, so growing must also
  // shift the area left. The upper limit makes sure that the text fits on the screen.
  ASSERT_GT(need.width(), 14);
  ASSERT_LT(need.width(), 150);
  Press({152, 8});
  Release({152, 8});
  EXPECT_EQ(clock->AreaRect_Right, 160);
  EXPECT_EQ(clock->AreaRect_Right - clock->AreaRect_Left, need.width());
}

TEST_F(PreviewEditingTest, KeysAndAlignmentMarkTheScreenModified) {
  AddScreen();
  AreaRecord* a = Place(QRect(10, 4, 20, 16));
  preview->Tick();
  // Selects the area by its index without a press. The spy is created afterwards, so it counts
  // only the signals of the keys and the alignment.
  preview->OnPreviewCmd(PCMD_LOAD_AREAS, 1);
  ASSERT_EQ(preview->SelectedIndex(), 1);
  QSignalSpy panes(preview.get(), &CPreviewDialog::loadAreaPane);

  Screen().IsModified = 0;
  preview->OnPreviewKey(37);
  EXPECT_EQ(RectOf(a), QRect(9, 4, 20, 16));
  EXPECT_EQ(Screen().IsModified, 1);

  Screen().IsModified = 0;
  // The first key was handed straight to the handler; this one travels as a Qt event through the
  // window and must move the area by one pixel too, from 4 to 5.
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(preview.get(), &key);
  EXPECT_EQ(RectOf(a), QRect(9, 5, 20, 16));
  EXPECT_EQ(Screen().IsModified, 1);

  Screen().IsModified = 0;
  EXPECT_EQ(preview->OnLayoutAlign(ALIGN_FILL), 0);
  EXPECT_EQ(RectOf(a), QRect(0, 0, 64, 32));
  EXPECT_EQ(Screen().IsModified, 1);
  // One signal for each of the two keys and one for the alignment.
  EXPECT_EQ(panes.count(), 3);

  // Index 0 clears the selection, after which alignment and keys must neither change the area nor
  // report to the pane.
  preview->OnPreviewCmd(PCMD_LOAD_AREAS, 0);
  preview->OnLayoutAlign(ALIGN_LEFT);
  preview->OnPreviewKey(39);
  EXPECT_EQ(RectOf(a), QRect(0, 0, 64, 32));
  EXPECT_EQ(panes.count(), 3);
}

TEST_F(PreviewEditingTest, TabBringsTheAreasForwardInTurn) {
  auto areas = ThreeAreas();
  preview->Tick();
  // The fourth round expects the first area again, so the order wraps around. Each area brought
  // forward goes to the end of the list, hence index 3 every time.
  for (AreaRecord* expected : {areas[0], areas[1], areas[2], areas[0]}) {
    preview->OnPreviewKey(9);
    EXPECT_EQ(Current().back(), expected);
    EXPECT_EQ(project->selected(), expected->TreeItem);
    EXPECT_EQ(preview->SelectedIndex(), 3);
  }
}

TEST_F(PreviewEditingTest, TheRightClickMenuHandsTheTreeItsCommands) {
  auto areas = ThreeAreas();
  preview->Tick();
  bool clipboard = false;
  preview->QueryClipboard = [&clipboard] { return clipboard; };
  QList<bool> pasteEnabled;
  QString choose = QStringLiteral("c10002");
  // Stands in for the menu's blocking display: it notes whether c10002 is enabled and returns the
  // entry named by choose, enabled or not. The locals are captured by reference, so changing them
  // between presses changes the next menu.
  preview->ExecMenu = [&](QMenu& menu, const QPoint&) -> QAction* {
    pasteEnabled << menu.findChild<QAction*>(QStringLiteral("c10002"))->isEnabled();
    return menu.findChild<QAction*>(choose);
  };
  QSignalSpy commands(preview.get(), &CPreviewDialog::treeCommand);
  Press({25, 10}, Qt::RightButton);
  EXPECT_EQ(project->selected(), areas[1]->TreeItem);
  Release({25, 10}, Qt::RightButton);
  clipboard = true;
  choose = QStringLiteral("c10003");
  Press({25, 10}, Qt::RightButton);
  Release({25, 10}, Qt::RightButton);
  // The clipboard is asked anew for each menu: empty at the first, filled at the second.
  EXPECT_EQ(pasteEnabled, (QList<bool>{false, true}));
  ASSERT_EQ(commands.count(), 2);
  EXPECT_EQ(commands[0][0].toInt(), 32788);
  EXPECT_EQ(commands[1][0].toInt(), 32789);

  // No menu for a screen node, nor in the logo mode.
  preview->OnPreviewCmd(PCMD_PLAY, kEnterLogo);
  EXPECT_FALSE(preview->LayoutMenu());
  preview->OnPreviewCmd(PCMD_STOP_PLAY, 0);
  project->SelectScreen(0);
  EXPECT_FALSE(preview->LayoutMenu());
  Press({25, 10}, Qt::RightButton);
  Release({25, 10}, Qt::RightButton);
  // Still two entries, so the press with the screen selected opened no menu.
  EXPECT_EQ(pasteEnabled.size(), 2);
}

}  // namespace
}  // namespace orvane_test
