/*
 * Keeps child windows docked to the edges of a main window. An event filter on each window reacts
 * to its moves and resizes: a moved child goes through SnapToMain, which yields an adjusted
 * rectangle and a Docking of side and offset, while a moved or resized main window puts its docked
 * children back from that Docking through PlaceBySide. Rectangles here are outer frames. The last
 * one seen tells a move from a size change, and placed_ keeps the main window's own placing from
 * being snapped again.
 */
#include "app/magnet_dialog.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

namespace orvane {

namespace {

constexpr int kSnapReach = 10;  // differences below this snap

bool Near(int a, int b) { return std::abs(a - b) < kSnapReach; }

}  // namespace

// Adds the width instead of using QRect::right(), which is one pixel less: left 100 and width 50
// give 150, not 149.
Edges EdgesOf(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

Docking SnapToMain(WindowPos& p, const Edges& now, const Edges& W, const Docking& before) {
  const bool nowEmpty = now.right <= now.left || now.bottom <= now.top;
  if (p.x == 0 && p.y == 0 && p.cx == 0 && p.cy == 0 && !nowEmpty) return before;
  const int nl = p.x, nr = p.x + p.cx, nt = p.y, nb = p.y + p.cy;
  // With a changed size the snaps below stretch or shrink the window to the main edge; with the
  // same size they shift it whole.
  const bool sizing = p.cx != now.right - now.left || p.cy != now.bottom - now.top;
  Docking d;

  if (nb > W.top && nt < W.bottom) {
    if (Near(nr, W.left)) {
      d.side = SIDE_LEFT;
      // With W.left at 100, a child 300 wide at x -205 ends at 95 and moves to -200; when sizing
      // it keeps x -205 and becomes 305 wide.
      if (sizing)
        p.cx = W.left - p.x;
      else
        p.x = nl - nr + W.left;
      d.docked = 1;
    } else if (Near(nl, W.right)) {
      d.side = SIDE_RIGHT;
      p.x = W.right;
      if (sizing) p.cx = nr - W.right;
      d.docked = 1;
    }
    if (d.docked) {
      if (Near(nt, W.top)) {
        p.y = W.top;
        if (sizing) p.cy = nb - W.top;
      }
      if (Near(nb, W.bottom)) {
        // p.y may already be snapped to W.top, so a resize can match both edges; in a move the
        // bottom edge wins over the top.
        if (sizing)
          p.cy = W.bottom - p.y;
        else
          p.y = nt - nb + W.bottom;
      }
      d.offset = p.y - W.top;
    }
  }

  // Tests the edges as requested, not as adjusted above; at a corner this result replaces a left
  // or right docking.
  if (nr > W.left && nl < W.right) {
    if (Near(nb, W.top)) {
      d.side = SIDE_ABOVE;
      if (sizing)
        p.cy = W.top - p.y;
      else
        p.y = nt - nb + W.top;
    } else if (Near(nt, W.bottom)) {
      d.side = SIDE_BELOW;
      p.y = W.bottom;
      if (sizing) p.cy = nb - W.bottom;
    } else {
      return d;
    }
    d.docked = 1;
    if (Near(nl, W.left)) {
      p.x = W.left;
      if (sizing) p.cx = nr - W.left;
    }
    if (Near(nr, W.right)) {
      if (sizing)
        p.cx = W.right - p.x;
      else
        p.x = nl - nr + W.right;
    }
    d.offset = p.x - W.left;
  }
  return d;
}

QPoint PlaceBySide(const QSize& child, const QPoint& at, const Docking& d, const Edges& W) {
  if (!d.docked) return at;
  switch (d.side) {
    case SIDE_LEFT: return {W.left - child.width(), W.top + d.offset};
    case SIDE_RIGHT: return {W.right, W.top + d.offset};
    case SIDE_ABOVE: return {W.left + d.offset, W.top - child.height()};
    case SIDE_BELOW: return {W.left + d.offset, W.bottom};
    default: return at;
  }
}

bool TopLevelPositionsUnknown() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

CMagnetDialog::CMagnetDialog(QWidget* window) : QObject(window), window_(window) {
  window_->installEventFilter(this);
  last_ = window_->frameGeometry();
}

CMagnetDialog::~CMagnetDialog() {
  // The QPointers to this object are cleared only later, by QObject's destructor, so the list
  // entry can still be matched.
  if (main_) main_->RemoveMagnetChild(this);
}

int CMagnetDialog::AttachTo(CMagnetDialog* main) {
  if (!main || main == main_ || main == this) return 0;
  if (main_) main_->RemoveMagnetChild(this);
  main->AddMagnetChild(this);
  main_ = main;
  return 1;
}

void CMagnetDialog::AddMagnetChild(CMagnetDialog* child) {
  if (child && !children_.contains(child)) children_.append(child);
}

void CMagnetDialog::RemoveMagnetChild(CMagnetDialog* child) { children_.removeAll(child); }

void CMagnetDialog::MoveMagnetChildren() {
  if (TopLevelPositionsUnknown()) return;
  const Edges main = EdgesOf(window_->frameGeometry());
  for (const auto& child : children_)
    if (child) PlaceBySide(child, main);
}

void CMagnetDialog::PlaceBySide(CMagnetDialog* child, const Edges& main) {
  QWidget* w = child->window();
  const QPoint to = orvane::PlaceBySide(w->frameGeometry().size(), w->frameGeometry().topLeft(), child->docking_, main);
  if (to == w->frameGeometry().topLeft()) return;
  // The main window's own moves take a docked child along without a snap.
  child->placed_ = true;
  w->move(to);
  child->placed_ = false;
}

void CMagnetDialog::Snap() {
  const QRect r = window_->frameGeometry();
  const QRect before = last_;
  // Stored before the early return, so the next move is compared with this rectangle even when no
  // snap is made.
  last_ = r;
  if (placed_ || !main_ || main_->window()->isMinimized() || TopLevelPositionsUnknown()) return;
  WindowPos p{r.x(), r.y(), r.width(), r.height()};
  docking_ = SnapToMain(p, EdgesOf(before), EdgesOf(main_->window()->frameGeometry()), docking_);
  if (keepOnDesktop) {
    p.x = std::max(p.x, 0);
    p.y = std::max(p.y, 0);
  }
  if (p.x != r.x() || p.y != r.y()) window_->move(p.x, p.y);
  // p holds outer sizes but resize() takes the client size, so only the difference is added.
  if (p.cx != r.width() || p.cy != r.height()) window_->resize(window_->size() + QSize(p.cx - r.width(), p.cy - r.height()));
}

bool CMagnetDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
      // A resize counts too: children on the right or bottom edge must follow that edge.
      if (!children_.isEmpty()) MoveMagnetChildren();
      if (event->type() == QEvent::Move) {
        Snap();
      } else {
        // Without this, the next plain move would still look like a size change to Snap.
        last_ = window_->frameGeometry();
        // A docked child that changes its size stays flush on its edge.
        if (main_ && docking_.docked && !TopLevelPositionsUnknown())
          main_->PlaceBySide(this, EdgesOf(main_->window()->frameGeometry()));
      }
      break;
    case QEvent::MouseButtonPress:
      // A press on a free point of the client area drags the window.
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && window_->windowHandle()) {
        if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
        window_->windowHandle()->startSystemMove();
      }
      break;
    default:
      break;
  }
  // The base filter returns false, so the window still handles the event itself.
  return QObject::eventFilter(watched, event);
}

}  // namespace orvane
