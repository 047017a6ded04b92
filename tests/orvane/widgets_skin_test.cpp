// The skins: colour tables, the gradient rule, the painted panels, picture
// buttons, list items and grid cells, and the skin library's palettes.
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "widgets/pictures.h"
#include "widgets/skin_kits.h"
#include "widgets_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Checks the skin drawing by reading single pixels and comparing them with values worked out from
// each skin's colours. Two separate settings take part: g_skinIndex chooses the row of the colour
// tables used by the drawing routines, and AttachSkin loads the palette and style sheet used by
// ordinary widgets. Both act on the whole program, so each test sets what it needs before drawing.
// Routines that take a painter run inside Painted, on a magenta ground, while item delegates are
// checked on grabs of real lists and grids.
QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b); }

// Paints with f on a picture of the widget's size filled with magenta, so
// that what the routine leaves alone shows.
template <typename F>
QImage Painted(int w, int h, F f) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::magenta);
  QPainter p(&img);
  f(p);
  return img;
}

class SkinTest : public WidgetsTest {};

TEST_F(SkinTest, ColourTablesGiveEachSkinItsRow) {
  struct Row {
    int skin;
    QRgb page[5];
    QRgb gradient[4];
  } rows[] = {
      {0,
       {Rgb(119, 196, 243), Rgb(246, 250, 254), Rgb(84, 165, 213), Rgb(102, 188, 240), Rgb(2, 45, 123)},
       {Rgb(192, 237, 255), Rgb(145, 215, 254), Rgb(104, 195, 249), Rgb(75, 194, 243)}},
      {1,
       {Rgb(255, 172, 185), Rgb(255, 244, 245), Rgb(255, 42, 72), Rgb(254, 87, 110), Rgb(123, 2, 64)},
       {Rgb(255, 187, 201), Rgb(255, 145, 160), Rgb(255, 98, 118), Rgb(255, 107, 124)}},
      {2,
       {Rgb(48, 48, 48), Rgb(21, 21, 21), Rgb(72, 72, 72), Rgb(21, 21, 21), Rgb(200, 200, 200)},
       {Rgb(166, 166, 166), Rgb(135, 135, 135), Rgb(108, 108, 108), Rgb(106, 106, 106)}},
      {7,  // a skin value the tables do not have draws in skin 0's colours
       {Rgb(119, 196, 243), Rgb(246, 250, 254), Rgb(84, 165, 213), Rgb(102, 188, 240), Rgb(2, 45, 123)},
       {Rgb(192, 237, 255), Rgb(145, 215, 254), Rgb(104, 195, 249), Rgb(75, 194, 243)}},
  };
  for (const Row& row : rows) {
    // The tables look at g_skinIndex on each call, so changing it here is enough.
    g_skinIndex = row.skin;
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(SkinColor(SkinPageColor(SkinPageColorIndex(i))).rgb(), row.page[i]) << row.skin << " page " << i;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(SkinColor(SkinGradientColor(i)).rgb(), row.gradient[i]) << row.skin << " gradient " << i;
  }
  // g_skinIndex is still 7 here; these two go to SkinColor directly, without a lookup by skin.
  EXPECT_EQ(SkinColor(WidgetAccentColor).rgb(), Rgb(119, 196, 243));
  EXPECT_EQ(SkinColor(GridHighlightColor).rgb(), Rgb(0, 174, 255));
}

TEST_F(SkinTest, BlackCaptionRunsFrom48To22WithLightText) {
  g_skinIndex = 2;
  QWidget page;
  page.resize(120, 40);
  const QImage img = Painted(120, 40, [&](QPainter& p) { DrawSkinCaption(QStringLiteral("HHHH"), true, &page, p); });
  EXPECT_EQ(Pixel(img, 2, 0), Rgb(48, 48, 48));
  EXPECT_EQ(Pixel(img, 2, 12), Rgb(35, 35, 35));  // 48 - 12 x 1.08, truncated
  EXPECT_EQ(Pixel(img, 2, 24), Rgb(22, 22, 22));
  EXPECT_EQ(Pixel(img, 2, 25), qRgb(255, 0, 255));  // 25 lines only
  // The text in (200, 200, 200), smoothed into the bar at its edges: grey
  // pixels no lighter than the text colour.
  int brightest = 0;
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 120; ++x) {
      const QRgb c = Pixel(img, x, y);
      // Equal channels also rule out coloured smoothing at the letter edges.
      EXPECT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c));
      brightest = std::max(brightest, qRed(c));
    }
  // The bar is never lighter than 48, so a value above 150 proves that text was drawn.
  EXPECT_GT(brightest, 150);
  EXPECT_LE(brightest, 200);
}

TEST_F(SkinTest, PanelBodyOnlyBelowTheCaptionAndAbove26Pixels) {
  g_skinIndex = 0;
  const QRgb end = Rgb(246, 250, 254), frame = Rgb(84, 165, 213);
  struct Case {
    // at25 and at26 are the colours expected in those two lines. An at26 of 0 means that the line
    // is not checked; qRgb sets the alpha byte, so a real colour is never 0.
    int height;
    bool fill;
    QRgb at25, at26;
  } cases[] = {
      {26, true, frame, qRgb(255, 0, 255)},  // the bottom edge at 25; no body
      {27, true, end, frame},                // one body line: the gradient end
      {30, false, qRgb(255, 0, 255), qRgb(255, 0, 255)},
      {40, true, end, 0},  // 14 lines back toward the start (below)
  };
  for (const Case& c : cases) {
    const QImage img =
        Painted(60, 50, [&](QPainter& p) { DrawSkinPanel(QString(), false, c.fill, p, QRect(0, 0, 60, c.height)); });
    // The outline is drawn at each height, with or without the filled body.
    EXPECT_EQ(Pixel(img, 0, 10), frame) << c.height;              // left edge
    EXPECT_EQ(Pixel(img, 5, 0), frame) << c.height;               // top edge over the gradient
    EXPECT_EQ(Pixel(img, 5, 1), Rgb(124, 198, 243)) << c.height;  // the caption: start + one step
    EXPECT_EQ(Pixel(img, 5, 25), c.at25) << c.height;
    if (c.at26) {
      EXPECT_EQ(Pixel(img, 5, 26), c.at26) << c.height;
    }
  }
  // The second body line of a 40-pixel panel: one step of (start - end) / 14.
  const QImage tall =
      Painted(60, 50, [&](QPainter& p) { DrawSkinPanel(QString(), false, true, p, QRect(0, 0, 60, 40)); });
  // The body starts from the caption's end colour and runs back, so the steps are negative. Its 14
  // lines are 25 to 38, with the bottom edge at 39.
  const float step[3] = {(119 - 246) / 14.f, (196 - 250) / 14.f, (243 - 254) / 14.f};
  // 246 - 9.07 = 236.93 gives 236: values are cut, not rounded.
  EXPECT_EQ(Pixel(tall, 5, 26), qRgb(int(246 + step[0]), int(250 + step[1]), int(254 + step[2])));
}

TEST_F(SkinTest, HoveredButtonHasHalfGradientAndHalfFlatBand) {
  g_skinIndex = 0;
  const QColor c0(192, 237, 255), c1(145, 215, 254), c2(104, 195, 249);
  // The flags are hovered, then focused. When hovered, the button takes its colours from the skin
  // and the red and blue passed here do not appear.
  const QImage hot = Painted(
      30, 24, [](QPainter& p) { DrawSkinButtonBackground(p, QRect(0, 0, 30, 24), true, false, Qt::red, Qt::blue); });
  EXPECT_EQ(Pixel(hot, 10, 0), c0.rgb());
  float r = c0.red(), g = c0.green(), b = c0.blue();
  for (int i = 0; i < 11; ++i) {
    r += (c1.red() - c0.red()) / 12.f;
    g += (c1.green() - c0.green()) / 12.f;
    b += (c1.blue() - c0.blue()) / 12.f;
  }
  EXPECT_EQ(Pixel(hot, 10, 11), qRgb(int(r), int(g), int(b)));
  // The lower half is one flat colour, with no gradient.
  for (int y = 12; y < 24; ++y) EXPECT_EQ(Pixel(hot, 10, y), c2.rgb()) << y;

  const QImage focused = Painted(
      30, 24, [](QPainter& p) { DrawSkinButtonBackground(p, QRect(0, 0, 30, 24), false, true, Qt::red, Qt::blue); });
  // Focus without hovering fills with the first of the two colours passed in.
  EXPECT_EQ(Pixel(focused, 10, 10), qRgb(255, 0, 0));
  const QImage pressed =
      Painted(30, 24, [](QPainter& p) { DrawSkinButtonBorder(p, QRect(0, 0, 30, 24), true, Qt::white); });
  // Pressed, the skin's colour is on the top and left edges and the passed colour on the bottom
  // and right. Raised, the two change places.
  EXPECT_EQ(Pixel(pressed, 10, 0), Rgb(119, 196, 243));
  EXPECT_EQ(Pixel(pressed, 0, 10), Rgb(119, 196, 243));
  EXPECT_EQ(Pixel(pressed, 10, 23), Rgb(255, 255, 255));
  EXPECT_EQ(Pixel(pressed, 29, 10), Rgb(255, 255, 255));
  const QImage raised =
      Painted(30, 24, [](QPainter& p) { DrawSkinButtonBorder(p, QRect(0, 0, 30, 24), false, Qt::white); });
  EXPECT_EQ(Pixel(raised, 10, 0), Rgb(255, 255, 255));
  EXPECT_EQ(Pixel(raised, 10, 23), Rgb(119, 196, 243));
}

TEST_F(SkinTest, SelectedListItemShowsTheGradientAndInvertedText) {
  g_skinIndex = 0;
  QListWidget list;
  list.resize(220, 120);
  // The list does not take ownership of a delegate, so the list is made its parent to have it
  // deleted.
  auto* delegate = new SkinListDelegate(&list);
  delegate->setImageSize(QSize(16, 16));
  list.setItemDelegate(delegate);
  QPixmap icon(16, 16);
  icon.fill(Qt::darkGreen);
  auto* selected = new QListWidgetItem(QIcon(icon), QStringLiteral("Selected screen"), &list);
  auto* plain = new QListWidgetItem(QIcon(icon), QStringLiteral("Another screen"), &list);
  // Making an item current also selects it, and it is the selection that brings the gradient.
  list.setCurrentItem(selected);
  list.show();
  QApplication::processEvents();
  const QImage shot = list.viewport()->grab().toImage();
  const QRect sel = list.visualItemRect(selected), other = list.visualItemRect(plain);

  // Behind the icon (left edge of the icon area) and at the right end of the
  // text area: the first gradient line is c0.
  EXPECT_EQ(Pixel(shot, sel.left() + 1, sel.top()), Rgb(192, 237, 255));
  EXPECT_EQ(Pixel(shot, sel.right() - 1, sel.top()), Rgb(192, 237, 255));
  // The lower part runs from c2.
  const int n = (2 * sel.height()) / 5;
  EXPECT_EQ(Pixel(shot, sel.right() - 1, sel.top() + n), Rgb(104, 195, 249));
  // The text is drawn inverted: white on the gradient.
  int white = 0;
  // The scan starts 22 pixels in, past the 16-pixel icon. The gradient has no pure white, so a
  // single white pixel must come from the text.
  for (int y = sel.top(); y <= sel.bottom(); ++y)
    for (int x = sel.left() + 22; x < sel.left() + 90; ++x) white += Pixel(shot, x, y) == Rgb(255, 255, 255);
  EXPECT_GT(white, 0);
  // The other item is white.
  EXPECT_EQ(Pixel(shot, other.left() + 1, other.top()), Rgb(255, 255, 255));
  EXPECT_EQ(Pixel(shot, other.right() - 1, other.top() + 1), Rgb(255, 255, 255));
  SaveShot(&list, QStringLiteral("skin_list_items"));
}

TEST_F(SkinTest, SelectedGridCellShowsTheHighlightAt100Of255) {
  QTableWidget grid(2, 2);
  grid.setItemDelegate(new SkinGridDelegate(&grid));
  grid.resize(260, 120);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      auto* item = new QTableWidgetItem(QStringLiteral("%1").arg(r * 2 + c));
      // A fixed white background gives the blended colour below a known base.
      item->setBackground(Qt::white);
      grid.setItem(r, c, item);
    }
  grid.item(0, 1)->setSelected(true);
  grid.show();
  QApplication::processEvents();
  const QImage shot = grid.viewport()->grab().toImage();
  const QRect cell = grid.visualRect(grid.model()->index(0, 1));
  // Read near the bottom right corner, away from the digit and inside the grid line.
  const QRgb blended = Pixel(shot, cell.right() - 4, cell.bottom() - 3);
  // The highlight (0, 174, 255) at 100 of 255 over white: red 255 - 100 = 155, green 255 - 81 x
  // 100 / 255 = 223.2, blue stays 255. One unit is left for rounding.
  EXPECT_NEAR(qRed(blended), 155, 1);
  EXPECT_NEAR(qGreen(blended), 223, 1);
  EXPECT_EQ(qBlue(blended), 255);
  const QRect plain = grid.visualRect(grid.model()->index(1, 0));
  EXPECT_EQ(Pixel(shot, plain.right() - 4, plain.bottom() - 3), Rgb(255, 255, 255));
}

TEST_F(SkinTest, SkinLibraryBuildsThePalettesAndTurnsTheHueForSkin1) {
  ASSERT_TRUE(AttachSkin(0));
  const QColor window0 = QApplication::palette().color(QPalette::Window);
  // Copied now, because the table holds other colours once skin 1 is attached.
  const QColor frame0 = AttachedSkinColors()[ROLE_FRAME];
  EXPECT_EQ(window0.rgb(), Rgb(246, 250, 254));
  EXPECT_EQ(QApplication::palette().color(QPalette::WindowText).rgb(), Rgb(2, 45, 123));

  ASSERT_TRUE(AttachSkin(1));
  const QColor frame1 = AttachedSkinColors()[ROLE_FRAME];
  // The hue turns by 150 degrees and wraps at 360: 202 becomes 352, while 230 would become 20.
  EXPECT_EQ(frame1.hslHue(), (frame0.hslHue() + 150) % 360);
  // Saturation grows by 185 percent in whole numbers: 100 gives 185, and from 138 upwards the
  // limit of 255 holds.
  EXPECT_EQ(frame1.hslSaturation(), std::min(255, frame0.hslSaturation() * 185 / 100));
  EXPECT_NEAR(frame1.lightness(), frame0.lightness(), 1);
  // Close to the rose of the colour table's skin 1 (255, 42, 72).
  EXPECT_NEAR(frame1.hslHue(), QColor(255, 42, 72).hslHue(), 4);
  EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgb(), AttachedSkinColors()[ROLE_WINDOW].rgb());
  // QColor::name gives small letters and the search minds case, so the name is raised to match the
  // style sheet.
  EXPECT_TRUE(qApp->styleSheet().contains(AttachedSkinColors()[ROLE_BUTTON_HOT_MID].name().toUpper()));

  ASSERT_TRUE(AttachSkin(2));
  EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgb(), Rgb(48, 48, 48));
  EXPECT_EQ(QApplication::palette().color(QPalette::WindowText).rgb(), Rgb(200, 200, 200));

  // Other skin values and missing files attach nothing; the skin stays.
  EXPECT_FALSE(AttachSkin(5));
  EXPECT_FALSE(SkinAttach(Home() + "data/skin/none.skin"));
  // This file exists and has a section, but no colours, which also counts as a failure.
  WriteFile("data/skin/empty.skin", "[Skin]\nName=x\n");
  EXPECT_FALSE(SkinAttach(Home() + "data/skin/empty.skin"));
  // Checked after three failed attempts: none of them left the palette half changed.
  EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgb(), Rgb(48, 48, 48));
}

// The rose skin's page titles are written in a dark rose, not in the blue of
// the default skin.
TEST_F(SkinTest, RoseTitlesAreNotBlue) {
  g_skinIndex = 1;
  QWidget page;
  page.resize(300, 60);
  // A null icon is accepted, and the title is then drawn alone.
  const QImage img = Painted(300, 60, [&](QPainter& p) { DrawSkinTitleBar(QStringLiteral("Send"), &page, nullptr, p); });
  QColor darkest(Qt::white);
  // The band is 34 lines high. The darkest pixel in it lies in a letter stroke, where smoothing
  // has lightened the text colour least.
  for (int y = 0; y < 34; ++y)
    for (int x = 0; x < 300; ++x)
      if (QColor(img.pixel(x, y)).lightness() < darkest.lightness()) darkest = QColor(img.pixel(x, y));
  EXPECT_LT(darkest.lightness(), 100);
  // Skin 1 writes in (123, 2, 64) and skin 0 in (2, 45, 123), so comparing red with blue tells
  // them apart.
  EXPECT_GT(darkest.red(), darkest.blue());
}

// In the black skin the check boxes of tree items are framed so that they
// show on the dark base.
TEST_F(SkinTest, BlackSkinCheckBoxesShowOnTheDarkBase) {
  // Tree items are painted from the palette and style sheet, so AttachSkin is enough and
  // g_skinIndex is not set.
  ASSERT_TRUE(AttachSkin(2));
  QTreeWidget tree;
  tree.resize(200, 80);
  auto* item = new QTreeWidgetItem(&tree, {QStringLiteral("Program")});
  // An item has no check box until a check state is set.
  item->setCheckState(0, Qt::Unchecked);
  tree.show();
  const QImage shot = tree.viewport()->grab().toImage();
  const QRect row = tree.visualItemRect(item);
  const QColor base = QApplication::palette().color(QPalette::Base);
  int framed = 0;
  // Counts pixels at least 60 lighter than the base in the first 24 columns, where the check box
  // is. The difference is signed, so darker pixels do not count.
  for (int y = row.top(); y <= row.bottom(); ++y)
    for (int x = row.left(); x < row.left() + 24; ++x)
      if (QColor(shot.pixel(x, y)).lightness() - base.lightness() >= 60) ++framed;
  EXPECT_GE(framed, 20) << "the indicator's frame";
  SaveShot(shot, QStringLiteral("skins/black_tree_check_box"));
}

TEST_F(SkinTest, TitleBandCentresTheIconAndTheTextTogether) {
  g_skinIndex = 0;
  QWidget page;
  page.resize(300, 60);
  QPixmap icon(32, 32);
  icon.fill(Qt::red);
  const QImage img = Painted(300, 60, [&](QPainter& p) { DrawSkinTitleBar(QStringLiteral("Send"), &page, &icon, p); });
  const int textWidth = QFontMetrics(SkinTextFont(true)).horizontalAdvance(QStringLiteral("Send"));
  // Icon and text are centred as one block with the icon first: a text 40 pixels wide would put
  // the icon at (300 - 40 - 32) / 2 = 114.
  const int x = (300 - textWidth - 32) / 2;
  EXPECT_EQ(Pixel(img, x, 10), qRgb(255, 0, 0));
  // The pixel just before the icon must be band colour, which fixes the icon's left edge exactly.
  EXPECT_EQ(Pixel(img, x - 1, 10), Rgb(102, 188, 240));
  EXPECT_EQ(Pixel(img, 2, 33), Rgb(102, 188, 240));
  EXPECT_EQ(Pixel(img, 2, 34), qRgb(255, 0, 255));
}

// What a page looks like in each skin: title band, caption, panel, buttons,
// edit fields and a list (pictures under <build>/screenshots).
TEST_F(SkinTest, PagePicturesInTheThreeSkins) {
  // Draws the band and panels in its own paint event, so the child widgets added below appear on
  // top of them.
  class Page : public QWidget {
   public:
    void paintEvent(QPaintEvent*) override {
      QPainter p(this);
      // The ground comes first, because the band and the panels do not cover the whole page.
      p.fillRect(rect(), palette().color(QPalette::Window));
      const QPixmap icon = ProgramIcon().pixmap(32, 32);
      DrawSkinTitleBar(QStringLiteral("Screen parameters"), this, &icon, p);
      DrawSkinPanel(QStringLiteral("Screens"), true, true, p, QRect(12, 46, 180, 200));
      // Drawn without a body fill, so the window colour shows through inside this frame.
      DrawSkinPanel(QStringLiteral("Communication"), false, false, p, QRect(204, 46, 264, 200));
    }
  };
  for (int skin = 0; skin < 3; ++skin) {
    g_skinIndex = skin;
    // Attached before the page exists, so its widgets are created under the new palette and style
    // sheet.
    ASSERT_TRUE(AttachSkin(skin));
    Page page;
    page.resize(480, 300);
    auto* list = new QListWidget(&page);
    list->setGeometry(18, 76, 168, 164);
    auto* delegate = new SkinListDelegate(list);
    delegate->setImageSize(QSize(16, 16));
    list->setItemDelegate(delegate);
    for (const char* name : {"LED1  512 x 32", "LED2  128 x 64", "LED3  96 x 16"})
      new QListWidgetItem(ProgramIcon(), QString::fromLatin1(name), list);
    // Selects the middle entry, so the picture shows the gradient between two plain items.
    list->setCurrentRow(1);
    auto* edit = new QLineEdit(QStringLiteral("192.168.1.100"), &page);
    edit->setGeometry(216, 84, 160, 24);
    auto* check = new QCheckBox(QStringLiteral("Network"), &page);
    check->setGeometry(216, 118, 160, 22);
    check->setChecked(true);
    auto* ok = new QPushButton(QStringLiteral("Apply"), &page);
    ok->setGeometry(290, 258, 80, 28);
    auto* cancel = new QPushButton(QStringLiteral("Back"), &page);
    cancel->setGeometry(380, 258, 80, 28);
    auto* picture = new CButtonST(&page);
    picture->SetIcon(ProgramIcon(), ProgramIcon());
    picture->setIconSize(QSize(24, 24));
    picture->setGeometry(216, 200, 40, 36);
    page.show();
    // Lets layout and pending painting finish before the picture is taken.
    QApplication::processEvents();
    SaveShot(&page, QStringLiteral("skin_page_%1").arg(skin));
  }
}

}  // namespace
}  // namespace orvane_test
