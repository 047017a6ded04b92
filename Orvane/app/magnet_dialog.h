// CMagnetDialog: the docking of Orvane's top-level windows. One window (the
// main window) keeps a list of docked children; a child dragged to within 9
// pixels of one of its outer edges snaps flush to that edge, remembers the
// side and its offset along it, and from then on moves with the main
// window. A press on a free point of a docking window's client area drags
// the window. The docking is an object attached to its window (a Qt main
// window cannot also be a dialog class); it watches the window's moves and
// presses.
//
// Positions of top-level windows exist under X11 (and in the offscreen
// platform of the tests). Under Wayland a program can neither read nor set
// them: there the children stay floating and never dock.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

namespace orvane {

enum MagnetSide : int { SIDE_NONE = 0, SIDE_LEFT = 1, SIDE_RIGHT = 2, SIDE_ABOVE = 3, SIDE_BELOW = 4 };

// A rectangle with exclusive right and bottom edges, in screen pixels.
struct Edges {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Edges&) const = default;
};
Edges EdgesOf(const QRect& r);

// The position a window is about to take (x, y, width, height).
struct WindowPos {
  int x = 0, y = 0, cx = 0, cy = 0;
  bool operator==(const WindowPos&) const = default;
};

struct Docking {
  int docked = 0;
  int offset = 0;  // along the edge from main's left (sides 3, 4) or top (1, 2)
  int side = SIDE_NONE;
};

// The snap of a child about to take p while it is at now, beside main: p
// adjusted (moved flush, or for a size change, resized flush) and the new
// docking; the docking kept for a change of z-order only (p all 0).
Docking SnapToMain(WindowPos& p, const Edges& now, const Edges& main, const Docking& before);

// Where a docked child of that size sits beside main; its own position for
// other sides.
QPoint PlaceBySide(const QSize& child, const QPoint& at, const Docking& docking, const Edges& main);

// Top-level positions cannot be read or set (Wayland).
bool TopLevelPositionsUnknown();

class CMagnetDialog : public QObject {
  Q_OBJECT
 public:
  // The docking of window, which owns it.
  explicit CMagnetDialog(QWidget* window);
  ~CMagnetDialog() override;

  QWidget* window() const { return window_; }
  // The window's left and top edges stay at 0 or more when it is moved.
  bool keepOnDesktop = false;
  CMagnetDialog* mainWindow() const { return main_; }
  const Docking& docking() const { return docking_; }
  const QList<QPointer<CMagnetDialog>>& children() const { return children_; }

  // Docks this window as a child of main (docking to an edge happens only
  // when it is dragged near one); 0 and nothing changes for none, the main
  // window it already has, or itself.
  int AttachTo(CMagnetDialog* main);
  // On the main window: the list of docked children, each at most once.
  void AddMagnetChild(CMagnetDialog* child);
  void RemoveMagnetChild(CMagnetDialog* child);
  // On the main window: every docked child placed beside it again.
  void MoveMagnetChildren();
  void PlaceBySide(CMagnetDialog* child, const Edges& main);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Snap();

  QWidget* window_;
  QPointer<CMagnetDialog> main_;
  QList<QPointer<CMagnetDialog>> children_;
  Docking docking_;
  QRect last_;           // the outer rectangle before the latest move
  bool placed_ = false;  // the main window is placing this one: no snap
};

}  // namespace orvane
