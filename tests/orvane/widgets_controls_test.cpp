// The colour list, the coloured edit box and the value pop-up.
#include <QPainter>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include "widgets/color_combo.h"
#include "widgets/edit_ex.h"
#include "widgets/value_popup.h"
#include "widgets_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Drives three small controls and checks what they store, draw and report. List items are painted
// one by one into an off-screen picture, the edit box is grabbed after it is shown, and the pop-up
// is fed slider moves and changes of the active window. Colours go in as numbers with red in the
// lowest byte, so 0x0000FF comes out as qRgb(255, 0, 0). The pop-up test depends on its order: the
// report is awaited while the pop-up is still open, because losing activation deletes it.
class ControlsTest : public WidgetsTest {};

// The magenta ground shows which pixels DrawItem leaves alone. The default width of 70 divides
// evenly by seven stripes.
QImage DrawnItem(const CColorComboEx& combo, int index, int width = 70, int height = 16) {
  QImage img(width, height, QImage::Format_RGB32);
  img.fill(Qt::magenta);
  QPainter p(&img);
  combo.DrawItem(p, index, img.rect());
  return img;
}

TEST_F(ControlsTest, ColourListByColourType) {
  struct Case {
    int type;
    // Types 1 and 2 end with a stripe code in place of a colour. Types 0 and 3 both give the
    // single red entry.
    QVector<int32_t> values;
  } cases[] = {
      {1, {0x0000FF, 0x00FF00, 0x00FFFF, STRIPE_TRICOLOR}},
      {2, {0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF, STRIPE_SEVENCOLOR}},
      {0, {0x0000FF}},
      {3, {0x0000FF}},
  };
  for (const Case& c : cases) {
    // A new list for each case, because FillColors adds to what is already there.
    CColorComboEx combo;
    combo.FillColors(c.type);
    EXPECT_EQ(combo.m_colors, c.values) << c.type;
    EXPECT_EQ(combo.count(), c.values.size());
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.SelectedValue(), 0x0000FF);
    for (int i = 0; i < combo.count(); ++i) EXPECT_TRUE(combo.itemText(i).isEmpty());
  }
  // A second fill adds to the array and adds an entry for every value.
  CColorComboEx twice;
  twice.FillColors(1);
  twice.FillColors(0);
  EXPECT_EQ(twice.m_colors.size(), 5);
  // The first fill leaves 4 entries. The second makes the array 5 long and then adds 5 entries, so
  // entries and values no longer match in number.
  EXPECT_EQ(twice.count(), 4 + 5);
  twice.setCurrentIndex(3);
  EXPECT_EQ(twice.SelectedValue(), STRIPE_TRICOLOR);
}

TEST_F(ControlsTest, ColourListItemsAreSwatchesAndStripes) {
  CColorComboEx combo;
  combo.FillColors(2);
  // Type 2 gives eight values, so this one lands at index 8. The list gets no entry for it:
  // DrawItem works from m_colors.
  combo.m_colors.append(-7);  // not a colour: only the frame
  const QImage green = DrawnItem(combo, 1);
  EXPECT_EQ(Pixel(green, 30, 8), qRgb(0, 255, 0));
  EXPECT_EQ(Pixel(green, 0, 8), qRgb(0, 0, 0));  // the frame
  EXPECT_EQ(Pixel(green, 69, 15), qRgb(0, 0, 0));

  // Seven stripes over 70 pixels: 10 each.
  const QImage seven = DrawnItem(combo, 7);
  const QRgb stripes[7] = {qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),  qRgb(0, 0, 255),
                           qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
  // The sample points 5, 15 and so on to 65 lie in the middle of each stripe, clear of the frame.
  for (int k = 0; k < 7; ++k) EXPECT_EQ(Pixel(seven, k * 10 + 5, 8), stripes[k]) << k;

  CColorComboEx tri;
  tri.FillColors(1);
  const QImage three = DrawnItem(tri, 3, 61);  // 61 / 3 = 20: red to 20, green to 40, yellow to 61
  EXPECT_EQ(Pixel(three, 19, 8), qRgb(255, 0, 0));
  EXPECT_EQ(Pixel(three, 20, 8), qRgb(0, 255, 0));
  EXPECT_EQ(Pixel(three, 40, 8), qRgb(255, 255, 0));
  // x = 59 is the last column of the yellow stripe; x = 60 belongs to the frame.
  EXPECT_EQ(Pixel(three, 59, 8), qRgb(255, 255, 0));

  const QImage none = DrawnItem(combo, 8);
  EXPECT_EQ(Pixel(none, 30, 8), qRgb(255, 0, 255));
  EXPECT_EQ(Pixel(none, 0, 8), qRgb(0, 0, 0));
  // With nine values in the array, index 20 is past the end, and not even the frame is drawn.
  const QImage outside = DrawnItem(combo, 20);
  EXPECT_EQ(Pixel(outside, 0, 8), qRgb(255, 0, 255));  // nothing at all

  combo.setCurrentIndex(7);
  combo.resize(90, 24);
  combo.show();
  SaveShot(&combo, QStringLiteral("color_list"));
}

TEST_F(ControlsTest, EditBoxColoursAndPointSize) {
  CEditEx edit;
  edit.SetFontSize(12);
  EXPECT_EQ(edit.logicalDpiY(), 96);
  // 12 points at 96 dots per inch are 12 x 96 / 72 = 16 pixels.
  EXPECT_EQ(edit.font().pixelSize(), 16);
  edit.m_crText = 0x0000FF;
  edit.m_crBack = 0x00FFFF;
  edit.m_brBack = QBrush(QColor(255, 255, 0));
  edit.setText(QStringLiteral("Welcome"));
  edit.resize(160, 28);
  edit.show();
  const QImage shot = edit.grab().toImage();
  // The addresses are compared: CtlColor hands out the member brush itself, not a copy.
  EXPECT_EQ(&edit.CtlColor(), &edit.m_brBack);
  EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(255, 0, 0));
  // Near the right end of the 160-pixel box, beyond the short text, so this is plain background.
  EXPECT_EQ(Pixel(shot, 150, 14), qRgb(255, 255, 0));
  // Smoothed letter edges mix red with yellow, so one pure red pixel is enough to prove the text
  // colour.
  bool red = false;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < 80; ++x) red |= Pixel(shot, x, y) == qRgb(255, 0, 0);
  EXPECT_TRUE(red);
}

TEST_F(ControlsTest, ValuePopUpReportsOnceAfterTheSliderRests) {
  QWidget owner;
  owner.show();
  // The pop-up deletes itself, so it is held by a QPointer, which turns null when that happens.
  QPointer<CValueDialog> popup = new CValueDialog;
  QSignalSpy values(popup.data(), &CValueDialog::valueChanged);
  popup->ShowPopup(&owner, 1, 150, 40, 60);
  // A start value of 150 is not cut to 99 but replaced by 0.
  EXPECT_EQ(popup->Slider()->value(), 0);  // outside 0..99
  EXPECT_EQ(popup->Slider()->maximum(), 99);
  EXPECT_EQ(popup->pos(), QPoint(40, 60));
  EXPECT_TRUE(popup->isVisible());
  // The pop-up does not take activation when it opens, so the test must activate it before it can
  // lose it.
  EXPECT_TRUE(popup->testAttribute(Qt::WA_ShowWithoutActivating));
  SaveShot(popup.data(), QStringLiteral("value_popup"));

  // Three moves at once: one report, with the last value, 200 ms later.
  QTest::keyClick(popup->Slider(), Qt::Key_Right);
  QTest::keyClick(popup->Slider(), Qt::Key_PageUp);
  popup->Slider()->setValue(42);
  EXPECT_EQ(values.count(), 0);
  ASSERT_TRUE(values.wait(2000));
  // Longer than the 200 ms delay, so a second report would have arrived by now.
  QTest::qWait(300);
  ASSERT_EQ(values.count(), 1);
  EXPECT_EQ(values.at(0).at(0).toInt(), 42);
  // The second argument is the 1 that was given to ShowPopup.
  EXPECT_EQ(values.at(0).at(1).toInt(), 1);

  // Activated by a click, then left: it closes and deletes itself.
  popup->activateWindow();
  // Activation comes through the event loop, so it is polled for up to 100 x 10 ms.
  for (int i = 0; i < 100 && QApplication::activeWindow() != popup.data(); ++i) QTest::qWait(10);
  ASSERT_EQ(QApplication::activeWindow(), popup.data());
  EXPECT_FALSE(popup->Closing());
  owner.activateWindow();
  for (int i = 0; i < 100 && QApplication::activeWindow() != &owner; ++i) QTest::qWait(10);
  EXPECT_TRUE(popup->Closing());
  // Closing is already set, but the deletion follows later; the loop stops once the pointer is
  // null.
  for (int i = 0; i < 100 && popup; ++i) QTest::qWait(10);
  EXPECT_TRUE(popup.isNull());
}

}  // namespace
}  // namespace orvane_test
