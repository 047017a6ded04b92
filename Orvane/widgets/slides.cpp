#include "widgets/slides.h"

#include <QThread>
#include <QWidget>
#include <algorithm>

namespace orvane {
namespace {

// Moves the window and repaints it at once, without dispatching events.
void Place(QWidget* w, int x, int y, int width, int height) {
  w->setGeometry(x, y, width, height);
  w->repaint();
}

// Moves the window without repainting it (it is hidden).
void PlaceQuietly(QWidget* w, const QRect& r) {
  const bool wasUpdating = w->updatesEnabled();
  w->setUpdatesEnabled(false);
  w->setGeometry(r);
  w->setUpdatesEnabled(wasUpdating);
}

// Shows a window in the place where its slide ends, before the slide puts
// it at its first step. A window reacts to being shown: a page fits its
// controls to the room it has then, and a page shown as a one-pixel strip
// would lay its columns out for that strip and keep them so. No event is
// dispatched before the first step, so nothing is painted at this place.
void ShowInPlace(QWidget* w, const QRect& end) {
  PlaceQuietly(w, end);
  w->show();
}

void Sleep(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

int Bottom(const QRect& r) { return r.y() + r.height(); }
int Right(const QRect& r) { return r.x() + r.width(); }

// Grows w upward from the bottom edge of r to r's top, steps of +increment.
void GrowUp(QWidget* w, const QRect r, int increment, int sleepMs) {
  ShowInPlace(w, r);
  Place(w, r.x(), Bottom(r), r.width(), 1);
  int top = Bottom(r), step = 0;
  while (top != r.y()) {
    step += increment;
    top = std::max(top - step, r.y());
    Place(w, r.x(), top, r.width(), Bottom(r) - top);
    Sleep(sleepMs);
  }
}

}  // namespace

void SlidePageUp(QWidget* incoming, QWidget* outgoing) {
  const QRect o = outgoing->geometry();
  outgoing->hide();
  GrowUp(incoming, o, 30, 30);
}

void SlidePageDown(QWidget* incoming, QWidget* outgoing) {
  const QRect o = outgoing->geometry();
  outgoing->hide();
  ShowInPlace(incoming, o);
  Place(incoming, o.x(), o.y() - o.height(), o.width(), o.height());
  int top = o.y() - o.height(), step = 0;
  while (top != o.y()) {
    step += 30;
    top = std::min(top + step, o.y());
    Place(incoming, o.x(), top, o.width(), o.height());
    Sleep(20);
  }
}

void SlidePageLeft(QWidget* incoming, QWidget* outgoing) {
  const QRect in = incoming->geometry();
  const QRect s = outgoing->geometry();
  ShowInPlace(incoming, in);
  Place(incoming, Right(in), in.y(), 1, in.height());
  int x = Right(in), step = 0;
  while (x != in.x()) {
    step += 20;
    x = std::max(x - step, in.x());
    Place(outgoing, x - s.width(), s.y(), s.width(), s.height());
    Place(incoming, x, in.y(), Right(in) - x, in.height());
    Sleep(20);
  }
  outgoing->hide();
  PlaceQuietly(outgoing, QRect(in.x(), s.y(), s.width(), s.height()));
}

void SlidePageRight(QWidget* incoming, QWidget* outgoing) {
  const QRect o = outgoing->geometry();
  ShowInPlace(incoming, o);
  Place(incoming, o.x() - o.width(), o.y(), o.width(), o.height());
  int x = o.x() - o.width(), step = 0;
  while (x != o.x()) {
    step += 20;
    x = std::min(x + step, o.x());
    Place(outgoing, x + o.width(), o.y(), o.width(), o.height());
    Place(incoming, x, o.y(), o.width(), o.height());
    Sleep(20);
  }
  outgoing->hide();
  PlaceQuietly(outgoing, o);
}

void SlideSwapPages(QWidget* incoming, QWidget* outgoing) {
  const QRect o = outgoing->geometry();
  int top = o.y(), step = 0;
  while (top != Bottom(o)) {
    step += 20;
    top = std::min(top + step, Bottom(o));
    Place(outgoing, o.x(), top, o.width(), Bottom(o) - top);
    Sleep(15);
  }
  outgoing->hide();
  PlaceQuietly(outgoing, o);
  const QRect in = incoming->geometry();
  GrowUp(incoming, in, 20, 15);
}

}  // namespace orvane
