// The colour button and its palette: sizes by style, cell colours, the hot
// cell, picking by click and by dragging, the eyedropper, the system colour
// dialog, and where the pop-up opens.
#include <QColorDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "widgets/color_picker.h"
#include "widgets_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

// The picker sits in a real window so that the pop-up has a screen position to open at. Tests
// drive the pop-up either by mouse events or by MoveTo, PressAt and ReleaseAt, which take screen
// points and so can also reach outside it.
class ColorPickerTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    // With -1 the button opens the 19-column grid. The style is a global, so it is put back
    // afterwards as well, or a test that sets a row style would change the next one.
    g_paletteStyle = -1;
    window_ = std::make_unique<QWidget>();  // after the application exists
    window_->resize(300, 200);
    window_->move(100, 100);
    picker_ = new CColorPicker(window_.get());
    picker_->setObjectName(QStringLiteral("c1104"));
    picker_->setGeometry(20, 20, 48, 22);
    window_->show();
  }
  void TearDown() override {
    // The window owns the picker as its Qt child, so `picker_` dangles from here on.
    window_.reset();
    g_paletteStyle = -1;
    // Takes out a reader that a test put in, so that the next test sees the platform's own screen
    // access.
    SetScreenPixelReader(nullptr);
    WidgetsTest::TearDown();
  }

  // Presses the colour button as the operator does; the pop-up opens and
  // the press is handed to it.
  ColorPalette* Open() {
    // This click has a press and a release. The release doesn't close the pop-up as long as the
    // pointer hasn't moved over it.
    QTest::mouseClick(picker_, Qt::LeftButton, {}, QPoint(10, 10));
    QApplication::processEvents();
    return picker_->Palette();
  }
  // The screen point of (x, y) in the pop-up's client area (inside its
  // one-pixel border).
  static QPoint At(ColorPalette* p, int x, int y) { return p->mapToGlobal(QPoint(x + 1, y + 1)); }
  // A click on the pop-up at (x, y), after moving there.
  static void ClickAt(ColorPalette* p, int x, int y) {
    // The move comes first because it sets the hot cell that the release picks. MoveTo takes a
    // screen point, while the mouse events take a point in the widget, so the border's one pixel
    // is added by hand there.
    p->MoveTo(At(p, x, y));
    QTest::mousePress(p, Qt::LeftButton, {}, QPoint(x + 1, y + 1));
    QTest::mouseRelease(p, Qt::LeftButton, {}, QPoint(x + 1, y + 1));
    QApplication::processEvents();
    QApplication::processEvents();
  }

  std::unique_ptr<QWidget> window_;
  CColorPicker* picker_ = nullptr;
};

TEST(PaletteLayout, SizesByStyle) {
  struct Case {
    int style;
    bool noBlack;
    QSize size;
  } cases[] = {
      {0, false, {191, 150}}, {0, true, {191, 150}}, {1, false, {51, 26}}, {1, true, {26, 26}}, {2, false, {101, 26}},
      {2, true, {76, 26}},    {3, false, {201, 26}}, {3, true, {176, 26}}, {4, false, {}},      {-1, false, {}},
  };
  // A row is 25 pixels per cell plus one: two cells make 51, eight make 201, and leaving out black
  // takes one cell away. The grid is 19 * 10 + 1 = 191 wide and ignores the flag. Unknown styles
  // give an invalid size.
  for (const Case& c : cases) EXPECT_EQ(PaletteSize(c.style, c.noBlack), c.size) << c.style << c.noBlack;
}

TEST(PaletteLayout, CellColours) {
  struct Case {
    int style, hot;
    ColorRef colour;
  } cases[] = {
      {0, 0, 0xFFFFFF},        // greys down column 0
      {0, 19, 0xE8E8E8},       // 232
      {0, 19 * 10, 0x171717},  // 23
      {0, 19 * 11, 0x000000},
      {0, 1, 0x000000},             // k = 0
      {0, 1 + 19, 0x330000},        // k = 1: blue 51
      {0, 2, 0x003300},             // k = 6: green 51
      {0, 7, 0x000033},             // k = 36: red 51
      {0, 18 + 19 * 5, 0xFFFF66},   // k = 107: blue 255, green 255, red 102
      {0, 1 + 19 * 6, 0x000099},    // k = 108: red 153
      {0, 18 + 19 * 11, 0xFFFFFF},  // k = 215
      {1, 0, 0x0000FF},
      {1, 1, 0x000000},
      {2, 2, 0x00FFFF},
      {3, 2, 0xFF0000},
      {3, 4, 0xFFFF00},
      {3, 5, 0xFF00FF},
      {3, 9, 0x00FF00},  // modulo the cells
  };
  // A grid index is column + 19 * row, and colours have blue in the high byte and red in the low
  // one. Right of the greys, k = (column - 1) * 6 + row % 6, plus 108 in the lower six rows; its
  // base-6 digits are red, green and blue in steps of 51. So column 18, row 5 gives k = 107 = 2 *
  // 36 + 5 * 6 + 5, that is red 102, green 255 and blue 255.
  for (const Case& c : cases) EXPECT_EQ(PaletteCellColor(c.style, c.hot), c.colour) << c.style << " " << c.hot;
}

TEST(PaletteLayout, EyedropperCursorFromTheMasks) {
  EnsureApp();
  const QCursor cursor = EyedropperCursor();
  EXPECT_EQ(cursor.hotSpot(), QPoint(0, 15));
  const QImage bitmap = cursor.bitmap().toImage(), mask = cursor.mask().toImage();
  // The highest bit of a row is x = 0. In Qt a point set in both images is black, one set in the
  // mask alone is white, and one set in neither is clear, so the AND mask arrives here inverted.
  auto set = [](const QImage& img, int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) == 0; };  // color1
  // Row 1: AND 0xFFE0, XOR 0x000C: x = 11 black, x = 12 white, x = 0 clear.
  EXPECT_TRUE(set(mask, 11, 1));
  EXPECT_TRUE(set(bitmap, 11, 1));
  EXPECT_TRUE(set(mask, 12, 1));
  EXPECT_FALSE(set(bitmap, 12, 1));
  EXPECT_FALSE(set(mask, 0, 1));
}

TEST_F(ColorPickerTest, GridPaletteOpensBelowTheButtonWithItsColours) {
  picker_->SetColor(0x0000FF, true);
  ColorPalette* palette = Open();
  ASSERT_NE(palette, nullptr);
  EXPECT_TRUE(picker_->IsPaletteOpen());
  EXPECT_TRUE(palette->isVisible());
  EXPECT_EQ(palette->objectName(), "ColorPalette");
  EXPECT_EQ(palette->size(), QSize(191, 150));
  // The pop-up starts on the button's last pixel row, overlapping it by one, so that no gap shows
  // between them.
  EXPECT_EQ(palette->pos(), picker_->mapToGlobal(QPoint(0, picker_->height() - 1)));
  EXPECT_EQ(palette->CurrentColor(), qRgb(255, 0, 0));
  // Releasing the opening press without moving leaves it open.
  EXPECT_FALSE(palette->Moved());

  palette->MoveTo(At(palette, 5 * 10 + 4, 3 * 10 + 4));
  EXPECT_EQ(palette->HotIndex(), 5 + 19 * 3);
  // Without the border, shot positions equal the client positions that At() takes. Cells are 10
  // pixels wide, so + 4 lands well inside one.
  const QImage shot = palette->grab().toImage().copy(1, 1, 189, 148);  // the client area
  for (int hot : {0, 19 * 11, 7, 18 + 19 * 5, 1 + 19 * 6}) {
    const int x = (hot % 19) * 10 + 4, y = (hot / 19) * 10 + 4;
    EXPECT_EQ(Pixel(shot, x, y), common::RgbFromColorRef(PaletteCellColor(0, hot)) | 0xFF000000u) << hot;
  }
  EXPECT_EQ(Pixel(shot, 9, 44), qRgb(0x56, 0xB8, 0xE1));  // a grid line
  EXPECT_EQ(Pixel(shot, 44, 119), qRgb(0x56, 0xB8, 0xE1));
  EXPECT_EQ(Pixel(shot, 20, 134), common::RgbFromColorRef(PaletteCellColor(0, 62)) | 0xFF000000u);  // the swatch
  SaveShot(palette->grab().toImage(), QStringLiteral("color_picker_grid"));
}

TEST_F(ColorPickerTest, ClickOnACellPicksItAndTellsTheParent) {
  QLineEdit buddy(window_.get());
  picker_->m_hBuddy = &buddy;
  QSignalSpy commands(picker_, &CColorPicker::colorCommand);
  ColorPalette* palette = Open();
  ASSERT_NE(palette, nullptr);
  // Column 7, row 2 gives k = 6 * 6 + 2 = 38. The stored 0x660033 has blue first, while the text
  // in the buddy is written red first, as #330066.
  ClickAt(palette, 7 * 10 + 4, 2 * 10 + 4);  // k = 36 + 2: red 51, blue 102
  EXPECT_FALSE(picker_->IsPaletteOpen());
  EXPECT_EQ(picker_->m_crColor, 0x660033u);
  EXPECT_EQ(picker_->FormatColorHex(), "#330066");
  EXPECT_EQ(buddy.text(), "#330066");
  EXPECT_EQ(commands.count(), 1);
  EXPECT_EQ(picker_->HotIndex(), 7 + 19 * 2);

  // The same colour again: the button only repaints.
  palette = Open();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->HotIndex(), 7 + 19 * 2);  // the last hot cell comes back
  ClickAt(palette, 7 * 10 + 4, 2 * 10 + 4);
  EXPECT_FALSE(picker_->IsPaletteOpen());
  // The count stays at one: picking the colour already set closes the pop-up but doesn't send the
  // command again.
  EXPECT_EQ(commands.count(), 1);
}

TEST_F(ColorPickerTest, HotCellIsNoneOnGridLines) {
  ColorPalette* palette = Open();
  ASSERT_NE(palette, nullptr);
  struct Case {
    int x, y, hot;
  } cases[] = {
      {15, 15, 1 + 19}, {10, 15, -1}, {15, 10, -1}, {0, 5, -1}, {185, 115, 18 + 19 * 11}, {185, 5, 18},
  };
  for (const Case& c : cases) {
    palette->MoveTo(At(palette, c.x, c.y));
    // A position is on a line when x or y is a multiple of 10, the left and top edges included.
    // Otherwise the cell is x / 10 + 19 * (y / 10): 185, 115 gives 18 + 19 * 11. The twelve rows
    // end at y = 120, so y = 135 further down is below the grid.
    EXPECT_EQ(palette->HotIndex(), c.hot) << c.x << "," << c.y;
  }
  // A line keeps the colour of the last cell; below the grid the starting
  // colour comes back.
  palette->MoveTo(At(palette, 44, 44));
  palette->MoveTo(At(palette, 40, 44));
  EXPECT_EQ(palette->CurrentColor(), common::RgbFromColorRef(PaletteCellColor(0, 4 + 19 * 4)) | 0xFF000000u);
  palette->MoveTo(At(palette, 60, 135));
  EXPECT_EQ(palette->HotIndex(), -1);
  EXPECT_EQ(palette->CurrentColor(), common::RgbFromColorRef(picker_->m_crColor) | 0xFF000000u);
}

TEST_F(ColorPickerTest, RowPalettesByStyleAndNarrowForm) {
  struct Case {
    int style, noBlack;
    QSize size;
    int lastCell;
  } cases[] = {
      {1, 1, {26, 26}, 0}, {1, 0, {51, 26}, 1}, {2, 0, {101, 26}, 3}, {3, 1, {176, 26}, 6}, {3, 0, {201, 26}, 7}};
  for (const Case& c : cases) {
    g_paletteStyle = c.style;
    picker_->m_bNoBlack = c.noBlack;
    ColorPalette* palette = Open();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->size(), c.size) << c.style;
    const QImage shot = palette->grab().toImage().copy(1, 1, c.size.width() - 2, c.size.height() - 2);
    EXPECT_EQ(Pixel(shot, 10, 10), qRgb(255, 0, 0)) << c.style;  // red first
    EXPECT_EQ(Pixel(shot, c.lastCell * 25 + 10, 10),
              common::RgbFromColorRef(PaletteCellColor(c.style, c.lastCell)) | 0xFF000000u);
    // Hot cells are x / 25, none on the lines; outside the pop-up the hot
    // cell stays.
    palette->MoveTo(At(palette, 10, 5));
    EXPECT_EQ(palette->HotIndex(), 0);
    const int client = c.size.width() - 2;
    palette->MoveTo(At(palette, 30, 5));
    // With one cell the client area is 24 wide, so 30 and 25 are both outside and cell 0 stays
    // hot. In the wider forms 30 is in cell 1, and 25 is the line between the two.
    EXPECT_EQ(palette->HotIndex(), client > 30 ? 1 : 0) << c.style;
    palette->MoveTo(At(palette, 25, 5));
    EXPECT_EQ(palette->HotIndex(), client > 25 ? -1 : 0) << c.style;
    if (c.style == 3 && !c.noBlack) SaveShot(palette->grab().toImage(), QStringLiteral("color_picker_row"));
    // The pick also closes the pop-up, so the next round opens a new one with its own style.
    ClickAt(palette, 10, 5);  // red
    EXPECT_EQ(picker_->m_crColor, 0x0000FFu);
  }
}

TEST_F(ColorPickerTest, DraggingFromTheButtonPicksInOneStroke) {
  g_paletteStyle = 2;
  QSignalSpy commands(picker_, &CColorPicker::colorCommand);
  ColorPalette* palette = Open();
  ASSERT_NE(palette, nullptr);
  palette->MoveTo(At(palette, 40, 10));  // green, with the button still held
  // There is no press on the pop-up in this test. A release after a move is enough to pick, which
  // makes press, drag and release one stroke; 40 / 25 gives cell 1.
  palette->ReleaseAt(At(palette, 40, 10));
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(picker_->m_crColor, 0x00FF00u);
  EXPECT_EQ(commands.count(), 1);
}

TEST_F(ColorPickerTest, EyedropperPicksTheScreenColourOutsideThePalette) {
  // A fixed colour from the reader makes the result independent of what is on the screen. It comes
  // back as 0x38220C, since 56, 34 and 12 are 0x38, 0x22 and 0x0C with blue on top.
  SetScreenPixelReader([](const QPoint&) { return std::optional<QRgb>(qRgb(12, 34, 56)); });
  EXPECT_TRUE(EyedropperAvailable());
  QLineEdit buddy(window_.get());
  picker_->m_hBuddy = &buddy;
  QSignalSpy commands(picker_, &CColorPicker::colorCommand);
  ColorPalette* palette = Open();
  ASSERT_NE(palette, nullptr);
  EXPECT_TRUE(palette->toolTip().isEmpty());
  // 400, 300 is well outside the 191 x 150 pop-up, which is what switches from cells to the
  // eyedropper.
  palette->MoveTo(At(palette, 400, 300));
  EXPECT_EQ(palette->CurrentColor(), qRgb(12, 34, 56));
  EXPECT_EQ(palette->cursor().shape(), Qt::BitmapCursor);
  const QImage shot = palette->grab().toImage();
  EXPECT_EQ(Pixel(shot, 21, 135), qRgb(12, 34, 56));  // the swatch
  SaveShot(shot, QStringLiteral("color_picker_eyedropper"));
  palette->PressAt(At(palette, 400, 300));
  palette->ReleaseAt(At(palette, 400, 300));
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(picker_->m_crColor, 0x38220Cu);
  EXPECT_EQ(buddy.text(), "#0C2238");
  EXPECT_EQ(commands.count(), 1);
}

TEST_F(ColorPickerTest, WithoutScreenAccessTheEyedropperIsOffAndSaysSo) {
  // The test is about a platform where the screen can't be read, so it first makes sure that it
  // isn't running on X11.
  ASSERT_NE(QGuiApplication::platformName(), "xcb");
  EXPECT_FALSE(EyedropperAvailable());
  EXPECT_FALSE(ReadScreenPixel(QPoint(1, 1)).has_value());
  picker_->SetColor(0x123456, true);
  QSignalSpy commands(picker_, &CColorPicker::colorCommand);
  ColorPalette* palette = Open();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->toolTip(), LangText(u"COLOR_PALETTE", u"1000"));
  EXPECT_FALSE(palette->toolTip().isEmpty());
  palette->MoveTo(At(palette, 15, 15));
  // The move over a cell first changes the shown colour; going outside must bring back the
  // picker's own one. The press out there then closes the pop-up without a pick or a command.
  palette->MoveTo(At(palette, 400, 300));  // outside: the colour goes back
  EXPECT_EQ(palette->CurrentColor(), common::RgbFromColorRef(0x123456) | 0xFF000000u);
  EXPECT_EQ(palette->cursor().shape(), Qt::ArrowCursor);
  palette->PressAt(At(palette, 400, 300));
  palette->ReleaseAt(At(palette, 400, 300));
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_FALSE(picker_->IsPaletteOpen());
  EXPECT_EQ(picker_->m_crColor, 0x123456u);
  EXPECT_EQ(commands.count(), 0);
}

TEST_F(ColorPickerTest, MoreColoursOpensTheSystemColourDialog) {
  QSignalSpy commands(picker_, &CColorPicker::colorCommand);
  ColorPalette* palette = Open();
  ASSERT_NE(palette, nullptr);
  QColor startedWith;
  // Set up before the click, because the click is what opens the dialog and something has to
  // answer it.
  OnWindow<QColorDialog>([&](QColorDialog* dialog) {
    startedWith = dialog->currentColor();
    dialog->setCurrentColor(QColor(1, 2, 3));
    dialog->accept();
  });
  QTest::mouseClick(palette->MoreButton(), Qt::LeftButton);
  // The command arrives some time after the click, so the loop waits for it in steps of 10 ms,
  // about five seconds at most.
  for (int i = 0; i < 500 && commands.count() == 0; ++i) QTest::qWait(10);
  EXPECT_EQ(commands.count(), 1);
  EXPECT_EQ(startedWith, QColor(Qt::black));
  EXPECT_FALSE(picker_->IsPaletteOpen());
  EXPECT_EQ(picker_->m_crColor, 0x030201u);
}

TEST_F(ColorPickerTest, PopUpStaysOnTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // At the right edge: shifted left so that it is whole.
  window_->move(screen.right() - 70, 100);
  QApplication::processEvents();
  ColorPalette* palette = Open();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->geometry().right(), screen.right());
  EXPECT_EQ(palette->y(), picker_->mapToGlobal(QPoint(0, picker_->height() - 1)).y());
  // Closes the first pop-up, so that Open() makes a new one at the window's next place.
  picker_->OnLButtonUp(qRgb(0, 0, 0));
  // Near the bottom: its own height higher.
  window_->move(100, screen.bottom() - 60);
  QApplication::processEvents();
  palette = Open();
  ASSERT_NE(palette, nullptr);
  // 150 is the grid's height: the pop-up moves up by just that from where it would have opened,
  // and its left edge stays in line with the button.
  EXPECT_EQ(palette->y(), picker_->mapToGlobal(QPoint(0, picker_->height() - 1)).y() - 150);
  EXPECT_EQ(palette->x(), picker_->mapToGlobal(QPoint(0, 0)).x());
}

TEST_F(ColorPickerTest, ButtonShowsItsColourInASunkenWell) {
  picker_->SetColor(0x00A5FF, true);  // orange
  picker_->resize(48, 22);
  const QImage shot = picker_->grab().toImage();
  // 0x00A5FF has red in the low byte, so it reads as red 255, green 165 and blue 0.
  EXPECT_EQ(Pixel(shot, 20, 10), qRgb(255, 165, 0));
  EXPECT_EQ(Pixel(shot, 0, 5), qRgb(255, 255, 255));                       // the raised frame's light edge
  EXPECT_EQ(Pixel(shot, 48 - 3 - 5, 22 - 3 - 2), qRgb(0x56, 0xB8, 0xE1));  // the notch's arrow
  SaveShot(shot.scaled(shot.size() * 4), QStringLiteral("color_picker_button"));
}

}  // namespace
}  // namespace orvane_test
