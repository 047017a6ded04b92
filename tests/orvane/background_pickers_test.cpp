// The background pickers driven as an operator would: the catalogue's lines
// and their numbers, the preview of a GIF line and of a Flash line, the tiles
// that tick and keep their colour, the simple picker's choice, and the bubble
// that the pickers share. Screenshots go to build/screenshots/pickers/.
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPushButton>

#include "background_support.h"
#include "editors/background_pickers.h"
#include "model/background_table.h"
#include "model/project.h"
#include "render/flash_host.h"
#include "widgets/color_combo.h"
#include "widgets/color_picker.h"

namespace orvane_test {
namespace {

using namespace orvane;

// The fixture adds nothing of its own: BackgroundTest::SetUp copies the gifback and backpick
// folders below root_, so a test may remove or add pictures there without touching the source
// tree.
class BackgroundPickers : public BackgroundTest {};

// findChild gives null when no child has this object name, and the callers use the result
// unchecked, so w has to be a dialog with a c1063 list.
QListWidget* List(QWidget* w) { return w->findChild<QListWidget*>(QStringLiteral("c1063")); }

// Sets the check mark without making the line current. The two are separate in the picker: the
// preview follows the current row, the result follows the ticks. Here line is the row counted from
// 0, one less than the number in the line's text.
void Tick(QListWidget* list, int line) { list->item(line)->setCheckState(Qt::Checked); }

// Sends a press and a release straight to w, with the position in w's own coordinates. Both are
// handled before the function returns, and neither the real pointer nor a visible window is
// needed.
void Click(QWidget* w, const QPoint& at) {
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  // The fifth argument holds the buttons that are still down after the event, so a release of the
  // left button names none.
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
}

TEST_F(BackgroundPickers, ShortCatalogueNamesItsLinesAndReturnsTheTickedNumbers) {
  CFullColorBackSelectDialog picker(nullptr, true);
  QListWidget* list = List(&picker);
  // An assertion that stops the test, because item() returns null for a row past the end and the
  // lines below dereference it.
  ASSERT_EQ(list->count(), 38);
  // Line 1 is full-catalogue number 10: the GIF named by key 2011.
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("1.  ") + LangText(u"PUBLIC", u"2011"));
  // The comparison above looks up the same key as the test does; the literal also pins which text
  // that key has to give.
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("1.  Rings 2"));
  // A Flash line of the short catalogue carries its own line number in its name. Row 20 reads 21
  // although it stands for number 149 of the full catalogue.
  EXPECT_EQ(list->item(20)->text(), QStringLiteral("21.  flash background-21"));
  EXPECT_EQ(list->item(37)->text(), QStringLiteral("38.  flash background-38"));
  // Ticked in reverse order, so the expected {0, 20} shows that the result follows the order of
  // the list. The values are rows of the short catalogue: row 0 comes back as 0, not as its full
  // number 10.
  Tick(list, 20);
  Tick(list, 0);
  picker.findChild<QPushButton*>(QStringLiteral("c1590"))->click();
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  EXPECT_EQ(picker.Result(), (std::vector<int>{0, 20}));
}

// The cases sit on the edges of the three naming ranges. Rows 0 to 48 are GIFs, rows 49 to 98 are
// Flash backgrounds counted from 1 again (row 98 is number 50), and from row 99 on the name
// repeats the line number.
TEST_F(BackgroundPickers, FullCatalogueNamesEveryRange) {
  CFullColorBackSelectDialog picker(nullptr, false);
  QListWidget* list = List(&picker);
  ASSERT_EQ(list->count(), kFullCatalogueSize);
  struct Case {
    int line;
    const char* text;
  } cases[] = {{0, "1.  Stars 1"}, {48, "49.  Plasma 7"}, {49, "50.  Flash background 1"},
               {98, "99.  Flash background 50"}, {99, "100.  flash background-100"},
               {178, "179.  flash background-179"}};
  for (const Case& c : cases) EXPECT_EQ(list->item(c.line)->text(), QString::fromUtf8(c.text)) << c.line;
}

TEST_F(BackgroundPickers, PreviewPlaysTheGifOrTheFlashPackageOfTheSelectedLine) {
  CFullColorBackSelectDialog picker(nullptr, false);
  QListWidget* list = List(&picker);
  // The first line is already previewed when the constructor returns; no row has been selected by
  // hand yet.
  EXPECT_EQ(picker.PreviewFile(), Home() + "data/gifback/1.gif");
  // Row 48 is the last GIF line. Files are counted from 1, which makes it 49.gif.
  list->setCurrentRow(48);
  EXPECT_EQ(picker.PreviewFile(), Home() + "data/gifback/49.gif");
  const QImage first = picker.PreviewPicture();
  // The shipped GIFs are 64 x 32, so the picture handed out has the size of the preview and not of
  // the file.
  ASSERT_EQ(first.size(), QSize(128, 128));
  // The tick is called by hand, so the test neither waits for a real timer nor depends on its
  // interval.
  picker.OnTimer();
  EXPECT_NE(picker.PreviewPicture(), first) << "the next tick shows the next frame";
  // Line 50 is the first Flash package: without a Flash runtime, or without
  // its file, the preview stays empty.
  WriteFile("data/flashback2/1.fbk", "package");
  // The package file exists by now, so what keeps the preview empty here is that no Flash host
  // factory has been installed.
  list->setCurrentRow(49);
  EXPECT_TRUE(picker.PreviewFile().isEmpty());
  EXPECT_TRUE(picker.PreviewPicture().isNull());

  // With a runtime it plays on a 128 x 128 stage, looping, and each tick
  // shows what it draws now.
  auto log = std::make_shared<FlashHostLog>();
  // The factory stays installed until the end of the test. The log is shared with the scripted
  // hosts, so it can still be read after a picker has dropped its host.
  ScopedFlashHostFactory flash(ScriptedFlashHostFactory(FlashScript{}, log));
  // Row 50 asks for 2.fbk, which was not written. The step is also needed to leave row 49:
  // selecting the row that is already current sends no change signal, so the package would not be
  // loaded with the new factory.
  list->setCurrentRow(50);
  EXPECT_TRUE(picker.PreviewFile().isEmpty()) << "package 2 is missing";
  list->setCurrentRow(49);
  EXPECT_EQ(picker.PreviewFile(), Home() + "data/flashback2/1.fbk");
  // The list holds package 1 alone, so the missing package 2 did not get as far as a host.
  EXPECT_EQ(log->opened, QStringList{Home() + "data/flashback2/1.fbk"});
  EXPECT_EQ(log->stages, std::vector<QSize>{QSize(128, 128)});
  EXPECT_EQ(log->plays, 1);
  picker.OnTimer();
  const QImage shown = picker.PreviewPicture();
  ASSERT_EQ(shown.size(), QSize(128, 128));
  // The scripted colour has no alpha part; 0xFF000000 makes it the opaque pixel that the picture
  // holds. The first tick after loading shows frame 2, the next one frame 3.
  EXPECT_EQ(shown.pixel(0, 0), 0xFF000000u | ScriptedFlashHost::ScriptedFrameColor(2));
  picker.OnTimer();
  EXPECT_EQ(picker.PreviewPicture().pixel(0, 0), 0xFF000000u | ScriptedFlashHost::ScriptedFrameColor(3));
  list->setCurrentRow(0);  // the package's host goes, with what it was told
  EXPECT_TRUE(log->lastProperties.loop);
  EXPECT_EQ(log->lastProperties.scaleMode, 2);

  // The short catalogue's line 21 is a Flash package too (number 149,
  // package 101).
  CFullColorBackSelectDialog shortPicker(nullptr, true);
  // Row 19 is the last GIF line of the short catalogue, so this row and the next cover the change
  // from GIF to Flash.
  List(&shortPicker)->setCurrentRow(19);
  EXPECT_EQ(shortPicker.PreviewFile(), Home() + "data/gifback/49.gif");
  // Number 149 less the 49 GIFs is 100, and files are counted from 1, hence 101.fbk. The file has
  // to exist before the row is selected, because the selection is what loads it.
  WriteFile("data/flashback2/101.fbk", "package");
  List(&shortPicker)->setCurrentRow(20);
  EXPECT_EQ(shortPicker.PreviewFile(), Home() + "data/flashback2/101.fbk");
}

// A Flash line's preview shows the package in the colours that the area's
// screen can show, as the preview of the area does.
TEST_F(BackgroundPickers, AFlashLineShowsTheScreensColours) {
  WriteFile("data/flashback2/1.fbk", "package");
  ScopedFlashHostFactory flash(ScriptedFlashHostFactory(FlashScript{}));
  // Frame 2 of the scripted package is 0x020080: a dark red that no screen
  // lights, and a blue that only three colours and more show.
  const struct {
    int ledColor;
    // The scripted colour 0x020080 has red 2 and blue 128. With ledColor 2 the red drops out and
    // the blue becomes full, 0x0000FF; with 3 the colour passes unchanged; with 0 and 1 nothing is
    // left but black.
    QRgb shown;
  } cases[] = {{0, 0xFF000000u}, {1, 0xFF000000u}, {2, 0xFF0000FFu}, {3, 0xFF020080u}};
  for (const auto& c : cases) {
    // The screen's colour is a constructor argument, so each case needs a picker of its own.
    CFullColorBackSelectDialog picker(nullptr, false, c.ledColor);
    List(&picker)->setCurrentRow(49);
    // One tick brings the package to frame 2, the frame that the expected colours are worked out
    // from.
    picker.OnTimer();
    EXPECT_EQ(picker.PreviewPicture().pixel(0, 0), c.shown) << c.ledColor;
  }
}

TEST_F(BackgroundPickers, MissingGifLeavesThePreviewEmpty) {
  // Removed before the picker is built, because the constructor already loads the first line. This
  // is the copy below root_, not the shipped file.
  fs::remove(root_ / "data" / "gifback" / "1.gif");
  CFullColorBackSelectDialog picker(nullptr, false);
  EXPECT_TRUE(picker.PreviewFile().isEmpty());
  EXPECT_TRUE(picker.PreviewPicture().isNull());
  // A tick with nothing loaded has to leave the preview empty too.
  picker.OnTimer();
  EXPECT_TRUE(picker.PreviewPicture().isNull());
}

TEST_F(BackgroundPickers, NothingTickedReturnsNothingAndCancelReturnsNothing) {
  CFullColorBackSelectDialog picker(nullptr, true);
  picker.findChild<QPushButton*>(QStringLiteral("c1590"))->click();
  EXPECT_TRUE(picker.Result().empty());
  CFullColorBackSelectDialog cancelled(nullptr, true);
  // A line is ticked before the cancel, so the empty result below comes from the cancel and not
  // from a lack of ticks.
  Tick(List(&cancelled), 3);
  cancelled.findChild<QPushButton*>(QStringLiteral("c1591"))->click();
  EXPECT_EQ(cancelled.result(), QDialog::Rejected);
  EXPECT_TRUE(cancelled.Result().empty());
}

TEST_F(BackgroundPickers, TilesTickOnClickAndKeepTheirColour) {
  CSwfBackSelectDialog picker(nullptr);
  for (int i = 0; i < CSwfBackSelectDialog::kTileCount; ++i) {
    CGifDialog* tile = picker.Tile(i);
    // These seven tiles have no colour button, which leaves their whole area to the picture.
    const bool hasColour = i != 4 && i != 10 && i != 13 && i != 16 && i != 18 && i != 19 && i != 20;
    // The picker has not been shown, so isVisible() would be false for every button. isVisibleTo()
    // tells whether the button would appear along with the picker.
    EXPECT_EQ(tile->ColourButton()->isVisibleTo(&picker), hasColour) << i;
    // Every tile starts with this colour, including those without a button to change it.
    EXPECT_EQ(tile->Colour(), 255u) << i;
    EXPECT_FALSE(tile->Ticked());
    // Four tiles to a row, 70 apart across and 40 down, starting at (30, 30). Tile 5 is in column
    // 1 of row 1 and so sits at (100, 70).
    EXPECT_EQ(tile->pos(), QPoint((i % 4) * 70 + 30, (i / 4) * 40 + 30)) << i;
    EXPECT_GE(tile->Frame(), 0) << "tile " << i << " plays its GIF";
  }
  // One click ticks, the second clears; a click on the colour button does not tick.
  Click(picker.Tile(4), QPoint(10, 10));
  EXPECT_TRUE(picker.Tile(4)->Ticked());
  Click(picker.Tile(4), QPoint(10, 10));
  EXPECT_FALSE(picker.Tile(4)->Ticked());
  Click(picker.Tile(0)->ColourButton(), QPoint(4, 4));
  EXPECT_FALSE(picker.Tile(0)->Ticked());
  // The click may have opened the button's palette; it is closed here so that it does not stay
  // open during the steps that follow.
  if (picker.Tile(0)->ColourButton()->Palette()) picker.Tile(0)->ColourButton()->Palette()->close();
  // A colour chosen on the button is the tile's colour.
  picker.Tile(1)->ColourButton()->SetColor(0x00FF00, false);
  QCoreApplication::processEvents();  // the button posts its command
  EXPECT_EQ(picker.Tile(1)->Colour(), 0x00FF00u);
  // The timer steps the GIF.
  const int before = picker.Tile(2)->Frame();
  picker.Tile(2)->OnTimer();
  EXPECT_NE(picker.Tile(2)->Frame(), before);
}

TEST_F(BackgroundPickers, TilePaintsFrameHoverWashAndTick) {
  CSwfBackSelectDialog picker(nullptr);
  CGifDialog* tile = picker.Tile(4);  // no colour button: the whole tile is its picture
  // The unticked tile without the pointer over it is the reference for both the tick and the wash.
  // grab() renders the widget even though the picker is not shown yet.
  const QImage plain = tile->grab().toImage();
  Click(tile, QPoint(5, 5));
  const QImage ticked = tile->grab().toImage();
  // The tick's frame lies along the edges; white in the overlay is see-through.
  EXPECT_EQ(Pixel(ticked, 0, 16), qRgb(40, 200, 60));
  EXPECT_EQ(Pixel(ticked, 20, 16), Pixel(plain, 20, 16));
  // The pointer over the tile washes it with white at 120 of 255.
  picker.show();
  // Hovering is picked up on a tick, so each move of the pointer is followed by OnTimer before
  // Hovered is read. Some platforms ignore setPos, and the check below then skips the rest.
  QCursor::setPos(tile->mapToGlobal(QPoint(20, 16)));
  if (!tile->rect().contains(tile->mapFromGlobal(QCursor::pos()))) GTEST_SKIP() << "no pointer to move here";
  // The ticks that pick up the pointer also step the GIF. The frame is remembered so that the loop
  // below can run on until it comes round again; otherwise the wash would be compared with a
  // different picture.
  const int frame = tile->Frame();
  tile->OnTimer();
  ASSERT_TRUE(tile->Hovered());
  tile->OnTimer();  // back to the frame of the plain picture ...
  while (tile->Frame() != frame) tile->OnTimer();
  const QImage washed = tile->grab().toImage();
  const QRgb under = Pixel(plain, 20, 16);
  // Mixes white over a channel value at 120 of 255: 0 becomes 120, 100 becomes 100 + 155 * 120 /
  // 255 = 172, and 255 stays 255.
  const auto wash = [](int c) { return c + (255 - c) * 120 / 255; };
  // A difference of 1 is allowed, since the painter may round differently from the integer
  // division in wash.
  EXPECT_NEAR(qRed(Pixel(washed, 20, 16)), wash(qRed(under)), 1);
  EXPECT_NEAR(qGreen(Pixel(washed, 20, 16)), wash(qGreen(under)), 1);
  // A point near the picker's corner, clear of tile 4 at (30, 70). The hover ends on the next
  // tick.
  QCursor::setPos(picker.mapToGlobal(QPoint(2, 2)));
  tile->OnTimer();
  EXPECT_FALSE(tile->Hovered());
}

TEST_F(BackgroundPickers, SimplePickerReturnsItsThreeChoices) {
  struct Case {
    int colorType;
    // How many lines the colour list has to offer for the colorType: four for 1, eight for 2, and
    // a single one for 0 and 3.
    int colourLines;
  } cases[] = {{0, 1}, {1, 4}, {2, 8}, {3, 1}};
  for (const Case& c : cases) {
    CSimpleBackDialog picker(nullptr, c.colorType);
    auto* colours = picker.findChild<CColorComboEx*>(QStringLiteral("c1611"));
    EXPECT_EQ(colours->count(), c.colourLines) << c.colorType;
    auto* figures = picker.findChild<QComboBox*>(QStringLiteral("c1268"));
    auto* effects = picker.findChild<QComboBox*>(QStringLiteral("c1610"));
    ASSERT_EQ(figures->count(), 7);
    ASSERT_EQ(effects->count(), 12);
    EXPECT_EQ(effects->itemText(11), QStringLiteral("Blink"));
    EXPECT_FALSE(figures->itemIcon(3).isNull());
    figures->setCurrentIndex(3);
    effects->setCurrentIndex(11);
    // The last line is the highest index that the type allows; where there is a single line this
    // is 0.
    colours->setCurrentIndex(c.colourLines - 1);
    // The three m_n members are read after this click, when the dialog has taken over the choices
    // from its lists.
    picker.findChild<QPushButton*>(QStringLiteral("c1612"))->click();
    EXPECT_EQ(picker.m_nPatternIndex, 3);
    EXPECT_EQ(picker.m_nEffectIndex, 11);
    EXPECT_EQ(picker.m_nColorIndex, c.colourLines - 1);
  }
  CSimpleBackDialog picker(nullptr, 1);
  EXPECT_EQ(picker.findChild<QLabel*>(QStringLiteral("c1614"))->text(), QStringLiteral("Simple background"));
  EXPECT_EQ(picker.findChild<QLabel*>(QStringLiteral("c1609"))->text(), QStringLiteral("Figure:"));
}

TEST_F(BackgroundPickers, BubbleIsCutOutOfTheKeyAndSitsAboveTheMainWindowsCorner) {
  const QImage bubble = CBubbleDialog::DrawBubble(300, 236);
  // A COLORREF keeps red in its lowest byte and blue in its third, so 0xFFFF00 is red 0, green
  // 255, blue 255.
  const QRgb key = qRgb(0, 255, 255);  // COLORREF 0xFFFF00
  EXPECT_EQ(Pixel(bubble, 0, 0), key) << "rounded corner";
  EXPECT_EQ(Pixel(bubble, 5, 230), key) << "below the body, left of the pointer";
  EXPECT_EQ(Pixel(bubble, 150, 100), qRgb(0xF6, 0xFA, 0xFE)) << "body in the skin's light colour";
  EXPECT_EQ(Pixel(bubble, 150, 0), qRgb(0x54, 0xA5, 0xD5)) << "frame colour";
  EXPECT_NE(Pixel(bubble, 300 - 38, 236 - 10), key) << "the pointer";
  struct Case {
    // The distance from the bubble's right edge to the right edge of the main window.
    int gap;
  } cases[] = {{72}, {98}, {125}};
  // With a gap of 72 the bubble goes to x = 1100 - 300 - 72 = 728 and y = 750 - 236 - 135 = 379.
  // The edges 1100 and 750 are position plus size; QRect::right() and bottom() would give one
  // less.
  for (const Case& c : cases)
    EXPECT_EQ(CBubbleDialog::BubblePlace(QRect(100, 50, 1000, 700), QSize(300, 236), c.gap),
              QPoint(1100 - 300 - c.gap, 750 - 236 - 135));

  QMainWindow main;
  main.setGeometry(100, 50, 1000, 700);
  main.show();
  CSimpleBackDialog simple(&main, 1);
  simple.show();
  // The frame is asked for instead of reusing 100, 50, 1000, 700, because a window manager may add
  // a border or move the window. The simple picker uses the gap of 125.
  const QRect frame = main.frameGeometry();
  EXPECT_EQ(simple.pos(), QPoint(frame.x() + frame.width() - 300 - 125, frame.y() + frame.height() - 236 - 135));
  // The same two points as in the drawn bubble above: the corner in the key colour is cut out of
  // the window, the body stays.
  EXPECT_FALSE(simple.mask().contains(QPoint(0, 0)));
  EXPECT_TRUE(simple.mask().contains(QPoint(150, 100)));
  EXPECT_TRUE(simple.windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(BackgroundPickers, CatalogueNumbersMapToTheirFiles) {
  struct Case {
    int line;
    bool shortCatalogue;
    int full;
  } cases[] = {{0, true, 10}, {15, true, 29}, {37, true, 172}, {38, true, -1}, {-1, true, -1},
               {0, false, 0}, {178, false, 178}, {179, false, -1}};
  for (const Case& c : cases) EXPECT_EQ(FullCatalogueNumber(c.line, c.shortCatalogue), c.full) << c.line;
  // The argument is the catalogue number counted from 0. Number 49 is already a Flash line and so
  // has no GIF path.
  EXPECT_EQ(GifBackgroundPath(48), Home() + "data/gifback/49.gif");
  EXPECT_TRUE(GifBackgroundPath(49).isEmpty());
  EXPECT_TRUE(GifBackgroundPath(-1).isEmpty());
  EXPECT_TRUE(BackgroundCatalogueName(38, true).isEmpty());
  EXPECT_TRUE(BackgroundCatalogueName(179, false).isEmpty());
}

TEST_F(BackgroundPickers, ShippedGifsPlay) {
  for (int n = 1; n <= 49; ++n) {
    QMovie movie(Home() + QStringLiteral("data/gifback/%1.gif").arg(n));
    ASSERT_TRUE(movie.isValid()) << n;
    EXPECT_EQ(movie.frameCount(), 8) << n;
    // A movie that has not been started has no current picture yet; the jump decodes the first
    // frame so that its size can be read.
    ASSERT_TRUE(movie.jumpToFrame(0));
    EXPECT_EQ(movie.currentImage().size(), QSize(64, 32)) << n;
  }
  for (int id : {440, 443, 450, 463}) {
    QMovie movie(BackPickFile(id, "gif"));
    ASSERT_TRUE(movie.isValid()) << id;
    EXPECT_EQ(movie.frameCount(), 8) << id;
  }
  EXPECT_EQ(BackPickPicture(442, "bmp", qRgb(255, 255, 255)).size(), QSize(64, 32));
  // The seven pictures of the figure list, the same ids that the Screenshots test draws below one
  // another.
  for (int id : {663, 664, 665, 666, 667, 668, 669})
    EXPECT_EQ(BackPickPicture(id, "bmp", qRgb(1, 1, 1)).size(), QSize(102, 16)) << id;
}

TEST_F(BackgroundPickers, LanguageFilesNameEveryCatalogueNumberAndFigure) {
  // These keys are computed from numbers, so the key collection of the
  // language test does not see them.
  for (int i = 1; i <= 11; ++i) {
    SelectLanguage(i);
    // Stops before 99, because from there on a name merely repeats the line number, as the test of
    // the full catalogue shows.
    for (int n = 0; n < 99; ++n)
      EXPECT_FALSE(BackgroundCatalogueName(n, false).isEmpty()) << g_langFile.toStdString() << " " << n;
    for (int k = 1006; k <= 1027; ++k)
      EXPECT_FALSE(LangText(u"IDD_BACK_DIALOG", QString::number(k)).isEmpty()) << g_langFile.toStdString() << k;
    for (int k = 1026; k <= 1032; ++k)
      EXPECT_FALSE(LangText(u"NEW", QString::number(k)).isEmpty()) << g_langFile.toStdString() << k;
    for (int k = 2000; k <= 2011; ++k)
      EXPECT_FALSE(LangText(u"NEW", QString::number(k)).isEmpty()) << g_langFile.toStdString() << k;
  }
}

TEST_F(BackgroundPickers, Screenshots) {
  QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/pickers"));
  QMainWindow main;
  main.setGeometry(0, 0, 900, 700);
  main.show();
  CFullColorBackSelectDialog catalogue(&main, false);
  catalogue.show();
  // The current row decides what the preview plays and the ticks decide the choice, so the shot
  // shows row 10 with both and row 12 with a tick alone.
  List(&catalogue)->setCurrentRow(10);
  Tick(List(&catalogue), 10);
  Tick(List(&catalogue), 12);
  for (int i = 0; i < 3; ++i) catalogue.OnTimer();
  SaveShot(&catalogue, "pickers/catalogue");
  CSwfBackSelectDialog tiles(&main);
  tiles.show();
  Click(tiles.Tile(1), QPoint(5, 5));
  Click(tiles.Tile(4), QPoint(5, 5));
  tiles.Tile(5)->ColourButton()->SetColor(0x00FF00, false);
  // Every tile steps once before each shot, so the four pictures show successive frames of the
  // animation.
  for (int step = 0; step < 4; ++step) {
    for (int i = 0; i < CSwfBackSelectDialog::kTileCount; ++i) tiles.Tile(i)->OnTimer();
    SaveShot(&tiles, QStringLiteral("pickers/tiles-%1").arg(step));
  }
  CSimpleBackDialog simple(&main, 2);
  simple.show();
  simple.findChild<QComboBox*>(QStringLiteral("c1268"))->setCurrentIndex(4);
  SaveShot(&simple, "pickers/simple");
  // The figure list open: each line a picture.
  QImage figures(102, 16 * 7, QImage::Format_RGB32);
  figures.fill(Qt::white);
  QPainter p(&figures);
  // The position in the array is the row in the picture: entry i is drawn at y = 16 * i. The ids
  // are therefore not in numeric order.
  const int ids[7] = {665, 667, 669, 663, 668, 664, 666};
  for (int i = 0; i < 7; ++i) p.drawImage(0, 16 * i, BackPickPicture(ids[i], "bmp", qRgb(1, 1, 1)));
  // The painter has to let go of the image before the image is used for the scaled copy.
  p.end();
  // Four times the size, 102 x 112 to 408 x 448, so that the small figures can be judged by eye.
  SaveShot(figures.scaled(408, 448), "pickers/figures");
}

}  // namespace
}  // namespace orvane_test
