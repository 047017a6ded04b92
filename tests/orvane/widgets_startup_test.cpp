// The splash and its fade, the busy overlay with Cancel, the guide page, and
// the about box with its ripple.
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "tivrel.h"
#include "widgets/about_box.h"
#include "widgets/guide_page.h"
#include "widgets/loading_overlay.h"
#include "widgets/pictures.h"
#include "widgets/ripple.h"
#include "widgets/splash.h"
#include "widgets_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Drives the splash, the busy overlay, the guide page, the about box and the water ripple
// directly, and compares sizes, texts, pixels and wave heights with fixed values. The tests on
// StartupTest get the program folder, skins and English texts that WidgetsTest sets up, while the
// plain Ripple tests need no more than EnsureApp. Timer handlers are called by hand where a test
// can do without real waiting. The ripple tests follow one order: Init, then Drop, then Spread to
// move the waves on, then Render before Output is read.
class StartupTest : public WidgetsTest {};

// Records the splash's alpha at every paint.
class AlphaLog : public QObject {
 public:
  // The log installs itself as a filter, so paints from before it was made are not in it.
  explicit AlphaLog(CStartDialog* d) : dialog(d) { d->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    // A filter runs before the dialog handles the event, so this is the alpha that the coming
    // paint will use.
    if (e->type() == QEvent::Paint) alphas.push_back(dialog->Alpha());
    // False passes the event on; with true the dialog would never paint.
    return false;
  }
  CStartDialog* dialog;
  std::vector<int> alphas;
};

// Lists the alpha of each fade step: (252 - 4) / 4 + 1 = 63 values. Neither the opaque 255 nor 0
// is among them.
std::vector<int> FadeSteps() {
  std::vector<int> v;
  for (int a = 252; a >= 4; a -= 4) v.push_back(a);
  return v;
}

TEST_F(StartupTest, SplashShowsOpaqueThenFadesIn63StepsAndCloses) {
  CStartDialog splash;
  EXPECT_EQ(splash.Alpha(), 255);
  EXPECT_TRUE(splash.Timer().isActive());
  EXPECT_EQ(splash.Timer().interval(), 3000);
  EXPECT_EQ(splash.size(), QSize(620, 420));
  EXPECT_EQ(qAlpha(splash.Picture().pixel(310, 210)), 255);
  EXPECT_EQ(qAlpha(splash.Picture().pixel(1, 1)), 0);  // the corners are clear
  splash.show();
  SaveShot(splash.Picture(), QStringLiteral("splash"));

  // Made after show, so the list is to hold the fade alone. OnTimer runs the whole fade before it
  // returns, and each step has to paint at once: paints merged into one would leave fewer than 63
  // entries.
  AlphaLog log(&splash);
  splash.OnTimer();
  EXPECT_EQ(log.alphas, FadeSteps());
  EXPECT_EQ(log.alphas.size(), 63u);
  EXPECT_FALSE(splash.isVisible());
  EXPECT_EQ(splash.result(), QDialog::Rejected);
  EXPECT_FALSE(splash.Timer().isActive());
}

TEST_F(StartupTest, SplashRunsModallyUntilTheFadeHasEnded) {
  CStartDialog splash;
  // Made before exec shows the window, so here the first entry is the opaque 255. Only the two
  // ends are checked, because the number of paints during the three seconds depends on the window
  // system.
  AlphaLog log(&splash);
  splash.exec();  // about three seconds
  ASSERT_FALSE(log.alphas.empty());
  EXPECT_EQ(log.alphas.front(), 255);
  EXPECT_EQ(log.alphas.back(), 4);
  // The splash closes after the step at 4 and does not go on to 0.
  EXPECT_EQ(splash.Alpha(), 4);
}

TEST_F(StartupTest, SplashPictureDrawing) {
  // Comparing two QImages also compares their size and format, so the target needs those of the
  // resource picture.
  QImage target(620, 420, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels; the clear corners would keep them without this fill.
  target.fill(Qt::transparent);
  EXPECT_EQ(DrawSplashPicture(target), 1);
  EXPECT_EQ(target, ResourcePicture(495));
}

// A global counter and a plain function, because cancelSend is a function pointer and cannot hold
// a lambda with captures.
int g_cancels = 0;
void CountCancel() { ++g_cancels; }

TEST_F(StartupTest, OverlayWithCancelIsTallerAndCancelsTheTransfer) {
  // Checked before the test puts its own function in this static member.
  EXPECT_EQ(CLoadingDialog::cancelSend, &KX_CancelSend);
  QWidget page;
  page.resize(400, 300);
  page.move(100, 80);
  page.show();
  CLoadingDialog overlay;
  overlay.ShowLoading(QStringLiteral("Sending the program..."), true, &page);
  EXPECT_TRUE(overlay.isVisible());
  EXPECT_EQ(overlay.size(), QSize(200, 230));
  // The overlay is a window of its own, so its geometry is in screen coordinates and the page's
  // centre has to be mapped to them.
  EXPECT_EQ(overlay.geometry().center(), page.mapToGlobal(page.rect().center()));
  EXPECT_EQ(overlay.windowOpacity(), 230 / 255.0);
  QPushButton* cancel = overlay.findChild<QPushButton*>(QStringLiteral("c1599"));
  ASSERT_NE(cancel, nullptr);
  EXPECT_TRUE(cancel->isVisible());
  // Centred in the width, (200 - 80) / 2 = 60, and inside the 30 rows added below the usual 200:
  // it ends at 202 + 26 = 228 of 230.
  EXPECT_EQ(cancel->geometry(), QRect(60, 202, 80, 26));
  EXPECT_EQ(cancel->text(), "Cancel");

  const QImage first = overlay.grab().toImage();
  EXPECT_EQ(Pixel(first, 5, 215), qRgb(0x2D, 0x2D, 0x2D));  // the strip behind Cancel
  SaveShot(first, QStringLiteral("loading_overlay"));
  QTest::qWait(250);
  overlay.OnTimer();
  // Only the top 180 rows are compared, so a change in the Cancel button cannot pass for a moving
  // animation.
  EXPECT_NE(overlay.grab().toImage().copy(0, 0, 200, 180), first.copy(0, 0, 200, 180));  // it plays

  // The pointer is shared by all overlays. It is put back right after the click, before any check,
  // so the counter does not stay in place for later tests.
  auto* saved = CLoadingDialog::cancelSend;
  CLoadingDialog::cancelSend = &CountCancel;
  g_cancels = 0;
  QTest::mouseClick(cancel, Qt::LeftButton);
  CLoadingDialog::cancelSend = saved;
  EXPECT_EQ(g_cancels, 1);
  EXPECT_TRUE(overlay.isVisible());  // its creator ends it
  overlay.DestroyWindow();
  EXPECT_FALSE(overlay.isVisible());
}

TEST_F(StartupTest, OverlayInARectangleTakesItExactly) {
  QWidget page;
  page.show();
  struct Case {
    bool withCancel;
    const QRect* rect;
    QSize size;
  };
  const QRect r(300, 200, 320, 140);
  // A given rectangle wins over withCancel: the first case asks for Cancel and still gets 320 by
  // 140 with the button hidden. Without a rectangle and without Cancel the size is 200 by 200.
  const Case cases[] = {{true, &r, {320, 140}}, {false, &r, {320, 140}}, {false, nullptr, {200, 200}}};
  for (const Case& c : cases) {
    CLoadingDialog overlay;
    overlay.ShowLoading(QStringLiteral("Recording"), c.withCancel, &page, c.rect);
    EXPECT_EQ(overlay.size(), c.size);
    if (c.rect) {
      EXPECT_EQ(overlay.geometry(), r);
    }
    // isHidden asks about the button itself; isVisible would also be false if just its window were
    // not shown.
    EXPECT_TRUE(overlay.CancelButton()->isHidden());
    EXPECT_EQ(QSize(overlay.AnimationWidth(), overlay.AnimationHeight()), c.size);
  }
}

TEST_F(StartupTest, GuidePageHasItsFixedTextsAndPanel) {
  g_skinIndex = 0;
  CGuideDialog page;
  // The sample points below depend on this size: column 797 is the last of 798.
  page.resize(798, 461);
  page.show();
  auto* next = page.findChild<QPushButton*>(QStringLiteral("c1002"));
  auto* finish = page.findChild<QPushButton*>(QStringLiteral("c1004"));
  auto* back = page.findChild<QPushButton*>(QStringLiteral("c1001"));
  ASSERT_TRUE(next && finish && back);
  EXPECT_EQ(next->text(), "下一步");
  EXPECT_EQ(finish->text(), "完成");
  EXPECT_TRUE(back->isHidden());
  EXPECT_EQ(page.findChild<QRadioButton*>(QStringLiteral("c1049"))->text(), "我不知道怎么编辑节目");
  QTest::mouseClick(next, Qt::LeftButton);  // does nothing
  // Escape closes an ordinary QDialog, but the guide page has to stay.
  QTest::keyClick(&page, Qt::Key_Escape);
  EXPECT_TRUE(page.isVisible());
  const QImage shot = page.grab().toImage();
  EXPECT_EQ(Pixel(shot, 400, 0), qRgb(84, 165, 213));    // the panel's frame
  EXPECT_EQ(Pixel(shot, 400, 1), qRgb(124, 198, 243));   // its caption gradient
  EXPECT_EQ(Pixel(shot, 797, 420), qRgb(84, 165, 213));  // the right edge, above the bottom strip
  EXPECT_NE(Pixel(shot, 797, 440), qRgb(84, 165, 213));
  SaveShot(shot, QStringLiteral("guide_page"));
}

TEST(Ripple, SpreadOnA4By4Picture) {
  EnsureApp();
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::gray);
  CRipple ripple;
  ASSERT_TRUE(ripple.Init(nullptr, picture));
  EXPECT_EQ(ripple.RowLength(), 12);
  // Sets a square of three by three around (1, 1). Heights lie row by row, so (x, y) is at y * 4 +
  // x.
  ripple.Drop(1, 1, 100);
  EXPECT_EQ(ripple.CurrentHeights(),
            (std::vector<int32_t>{100, 100, 100, 0, 100, 100, 100, 0, 100, 100, 100, 0, 0, 0, 0, 0}));
  // Left and right are neighbours in the flat array, also across a row's end. Index 7, the end of
  // the second row, takes index 6 (100) and index 8 (100), the start of the third: 200 >> 1 = 100,
  // less 100 >> 5 = 3, gives 97.
  ripple.Spread();
  // ((up + down + left + right) >> 1) - previous, less a 32nd; first and
  // last rows untouched.
  EXPECT_EQ(ripple.CurrentHeights(),
            (std::vector<int32_t>{0, 0, 0, 0, 146, 194, 146, 97, 97, 146, 97, 49, 0, 0, 0, 0}));
  ripple.Spread();  // the drop's heights are now the previous ones
  // (0 + 146 + 146 + 146) >> 1 = 219, less the previous 100 = 119, less 119 >> 5.
  EXPECT_EQ(ripple.CurrentHeights()[5], 116);
}

TEST(Ripple, DropsTouchTheirNeighbourhoodInsideThePicture) {
  EnsureApp();
  QImage picture(7, 7, QImage::Format_RGB32);
  picture.fill(Qt::gray);
  // Turns the heights that are not zero into points, row by row, so the expected lists must be in
  // that order too.
  auto touched = [](const CRipple& r) {
    std::vector<QPoint> points;
    for (int i = 0; i < 49; ++i)
      if (r.CurrentHeights()[i]) points.emplace_back(i % 7, i / 7);
    return points;
  };
  CRipple corner;
  ASSERT_TRUE(corner.Init(nullptr, picture));
  corner.Drop(0, 0, 5);
  EXPECT_EQ(touched(corner), (std::vector<QPoint>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
  CRipple middle;
  ASSERT_TRUE(middle.Init(nullptr, picture));
  // Besides the square of three by three, a drop reaches one cell further up (3, 1) and left (1,
  // 3), but not right or down.
  middle.Drop(3, 3, 5);
  EXPECT_EQ(
      touched(middle),
      (std::vector<QPoint>{{3, 1}, {2, 2}, {3, 2}, {4, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}}));
  CRipple none;
  EXPECT_FALSE(none.Init(nullptr, QImage()));
}

TEST(Ripple, WithoutDropsThePictureStaysAndDropsBendIt) {
  EnsureApp();
  const QImage picture = ResourcePicture(533).convertToFormat(QImage::Format_RGB32);
  CRipple ripple;
  ASSERT_TRUE(ripple.Init(nullptr, picture));
  // Heights of zero stay zero through Spread, so Render has nothing to bend.
  for (int i = 0; i < 5; ++i) {
    ripple.Spread();
    ripple.Render();
  }
  EXPECT_EQ(ripple.Output().convertToFormat(QImage::Format_RGB32), picture);
  ripple.Drop(170, 90, 600);
  for (int i = 0; i < 5; ++i) {
    ripple.Spread();
    ripple.Render();
  }
  const QImage bent = ripple.Output().convertToFormat(QImage::Format_RGB32);
  EXPECT_NE(bent, picture);
  EXPECT_EQ(bent.copy(0, 0, 341, 1), picture.copy(0, 0, 341, 1));  // first and last rows keep the picture
  EXPECT_EQ(bent.copy(0, 224, 341, 1), picture.copy(0, 224, 341, 1));
}

TEST_F(StartupTest, AboutBoxTextsRippleAndOk) {
  CAboutDialog about;
  EXPECT_EQ(about.windowTitle(), "About Orvane");
  auto* ok = about.findChild<QPushButton*>(QStringLiteral("c1438"));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), "OK");
  auto* link = about.findChild<QLabel*>(QStringLiteral("c1572"));
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->text().contains(QLatin1String(kMakerWebAddress)));
  EXPECT_EQ(about.Ripple().Width(), 341);
  EXPECT_EQ(about.Ripple().Height(), 225);
  // The constructor has already made this drop, before the box is shown.
  EXPECT_EQ(about.Ripple().CurrentHeights()[90 * 341 + 170], 600);  // the first drop
  // Sent by hand with no button held: moving the pointer alone makes a drop, here at index 60 *
  // 341 + 50 = 20510.
  QMouseEvent move(QEvent::MouseMove, QPointF(50, 60), QPointF(50, 60), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&about, &move);
  EXPECT_EQ(about.Ripple().CurrentHeights()[60 * 341 + 50], 256);

  about.show();
  QTest::qWait(400);  // a dozen ripple steps
  SaveShot(&about, QStringLiteral("about_box"));
  // Queued before exec, which does not return until the click has ended the box.
  WhenModalRuns([&] { QTest::mouseClick(ok, Qt::LeftButton); });
  EXPECT_EQ(about.exec(), QDialog::Accepted);
}

}  // namespace
}  // namespace orvane_test
