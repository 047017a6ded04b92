// The page slides: every step of each slide, in the parent's coordinates.
#include <QEvent>
#include <QWidget>
#include <vector>

#include "widgets/slides.h"
#include "widgets_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Records each new geometry of the widgets it watches, the incoming one's
// from the moment it is shown, and where it was shown.
class GeometryLog : public QObject {
 public:
  std::vector<QRect> in, out;
  QRect shownAt;
  bool shown = false;
  QWidget* incoming = nullptr;
  QWidget* outgoing = nullptr;

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == incoming && e->type() == QEvent::Show) {
      shown = true;
      shownAt = incoming->geometry();
    }
    if (watched == incoming && !shown) return false;
    if (e->type() == QEvent::Move || e->type() == QEvent::Resize) {
      auto* w = static_cast<QWidget*>(watched);
      std::vector<QRect>& log = w == incoming ? in : out;
      if (log.empty() || log.back() != w->geometry()) log.push_back(w->geometry());
    }
    return false;
  }
};

struct Pages {
  QWidget parent;
  QWidget* incoming;
  QWidget* outgoing;
  GeometryLog log;

  explicit Pages(const QRect& page = QRect(0, 0, 400, 300)) {
    parent.resize(600, 500);
    incoming = new QWidget(&parent);
    outgoing = new QWidget(&parent);
    incoming->setGeometry(page);
    outgoing->setGeometry(page);
    incoming->hide();
    parent.show();
    log.incoming = incoming;
    log.outgoing = outgoing;
    incoming->installEventFilter(&log);
    outgoing->installEventFilter(&log);
  }
};

std::vector<int> Tops(const std::vector<QRect>& log) {
  std::vector<int> v;
  for (const QRect& r : log) v.push_back(r.y());
  return v;
}
std::vector<int> Lefts(const std::vector<QRect>& log) {
  std::vector<int> v;
  for (const QRect& r : log) v.push_back(r.x());
  return v;
}

TEST(Slides, SwapPagesTakesFiveStepsEachWayFor300Pixels) {
  EnsureApp();
  Pages pages;
  SlideSwapPages(pages.incoming, pages.outgoing);
  // Outgoing shrinks to its bottom edge: 20 + 40 + 60 + 80 + 100 = 300, then
  // is put back.
  EXPECT_EQ(Tops(pages.log.out), (std::vector<int>{20, 60, 120, 200, 300}));
  EXPECT_EQ(pages.log.out[3].height(), 100);
  EXPECT_FALSE(pages.outgoing->isVisible());
  EXPECT_EQ(pages.outgoing->geometry(), QRect(0, 0, 400, 300));
  // Incoming is shown in its place (where a page fits itself to its room),
  // then starts one pixel high at the bottom and grows in five steps.
  EXPECT_EQ(pages.log.shownAt, QRect(0, 0, 400, 300));
  EXPECT_EQ(Tops(pages.log.in), (std::vector<int>{300, 280, 240, 180, 100, 0}));
  EXPECT_EQ(pages.log.in.front().height(), 1);
  EXPECT_EQ(pages.log.in[2].height(), 60);
  EXPECT_TRUE(pages.incoming->isVisible());
  EXPECT_EQ(pages.incoming->geometry(), QRect(0, 0, 400, 300));
}

TEST(Slides, UpAndDownMoveInStepsOf30) {
  EnsureApp();
  {
    Pages pages(QRect(10, 20, 400, 300));
    SlidePageUp(pages.incoming, pages.outgoing);
    EXPECT_FALSE(pages.outgoing->isVisible());
    EXPECT_EQ(pages.log.shownAt, QRect(10, 20, 400, 300));
    EXPECT_EQ(Tops(pages.log.in), (std::vector<int>{320, 290, 230, 140, 20}));  // 30, 60, 90, 120
    EXPECT_EQ(pages.log.in[2].height(), 90);
    EXPECT_EQ(pages.incoming->geometry(), QRect(10, 20, 400, 300));
  }
  {
    Pages pages(QRect(10, 20, 400, 300));
    SlidePageDown(pages.incoming, pages.outgoing);
    EXPECT_EQ(pages.log.shownAt, QRect(10, 20, 400, 300));
    EXPECT_EQ(Tops(pages.log.in), (std::vector<int>{-280, -250, -190, -100, 20}));
    for (const QRect& r : pages.log.in) EXPECT_EQ(r.size(), QSize(400, 300));
  }
  {
    // An outgoing page of no height: the incoming page is placed and no more.
    Pages pages(QRect(0, 50, 400, 0));
    SlidePageUp(pages.incoming, pages.outgoing);
    EXPECT_EQ(pages.log.shownAt, QRect(0, 50, 400, 0));
    EXPECT_EQ(pages.log.in.size(), 1u);
    EXPECT_EQ(pages.incoming->geometry(), QRect(0, 50, 400, 1));
  }
}

TEST(Slides, LeftAndRightPushTheOutgoingPageOut) {
  EnsureApp();
  {
    Pages pages;
    SlidePageLeft(pages.incoming, pages.outgoing);
    EXPECT_EQ(pages.log.shownAt, QRect(0, 0, 400, 300));
    EXPECT_EQ(Lefts(pages.log.in), (std::vector<int>{400, 380, 340, 280, 200, 100, 0}));  // 20, 40, ... 120
    EXPECT_EQ(pages.log.in[3].width(), 120);
    // Outgoing's right edge follows incoming's left edge, then it is hidden
    // and put (without a repaint) at incoming's left edge.
    EXPECT_EQ(Lefts(pages.log.out), (std::vector<int>{-20, -60, -120, -200, -300, -400}));
    EXPECT_FALSE(pages.outgoing->isVisible());
    EXPECT_EQ(pages.outgoing->geometry(), QRect(0, 0, 400, 300));
  }
  {
    Pages pages;
    SlidePageRight(pages.incoming, pages.outgoing);
    EXPECT_EQ(pages.log.shownAt, QRect(0, 0, 400, 300));
    EXPECT_EQ(Lefts(pages.log.in), (std::vector<int>{-400, -380, -340, -280, -200, -100, 0}));
    EXPECT_EQ(Lefts(pages.log.out), (std::vector<int>{20, 60, 120, 200, 300, 400}));
    EXPECT_FALSE(pages.outgoing->isVisible());
    EXPECT_EQ(pages.outgoing->geometry(), QRect(0, 0, 400, 300));
    EXPECT_EQ(pages.incoming->geometry(), QRect(0, 0, 400, 300));
  }
}

}  // namespace
}  // namespace orvane_test
