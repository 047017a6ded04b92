// Toolbars made from toolbar resources, the toolbar frame's command hand-on
// and its tooltips from the language file.
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include "widgets/toolbar.h"
#include "widgets_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Builds toolbars from numbered resources and checks their buttons, pictures, commands and tooltip
// texts. A bar takes its pictures through AddBitmap before CreateBar makes the buttons, and a
// click on one comes out of the parent CToolbarFrame as its command signal. The frame also
// supplies the tooltip texts from the language file, and its m_bPlaying decides between Play and
// Stop. The tests need WidgetsTest for that file and the program folder.
class ToolbarTest : public WidgetsTest {};

// A coloured square inside a white border of four pixels: (10, 10) tests the colour and (1, 1) the
// white that must turn transparent.
QImage Square(QColor c) {
  QImage img(24, 24, QImage::Format_RGB32);
  img.fill(Qt::white);
  for (int y = 4; y < 20; ++y)
    for (int x = 4; x < 20; ++x) img.setPixel(x, y, c.rgb());
  return img;
}

TEST_F(ToolbarTest, CreateBarFromAResourceOrNot) {
  QWidget page;
  CMyToolBar missing;
  // A resource number that does not exist gives 0.
  EXPECT_EQ(missing.CreateBar(QRect(0, 0, 200, 40), &page, 9999, 32, 26), 0);

  CMyToolBar bar;
  // One picture for each of the five buttons; the separator uses up none.
  for (QColor c : {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan}) bar.AddBitmap(Square(c));
  ASSERT_EQ(bar.CreateBar(QRect(0, 0, 300, 40), &page, 138, 32, 26), 1);
  EXPECT_EQ(bar.parentWidget(), &page);
  EXPECT_EQ(bar.iconSize(), QSize(26, 26));
  std::vector<int> ids;
  for (QAction* a : bar.actions()) ids.push_back(a->isSeparator() ? ID_SEPARATOR : a->data().toInt());
  EXPECT_EQ(ids, (std::vector<int>{32785, 32786, ID_SEPARATOR, 32789, 32790, 32791}));
  ASSERT_NE(bar.CommandAction(32790), nullptr);
  EXPECT_EQ(bar.CommandAction(32790)->objectName(), "c32790");
  // The fourth button has the fourth picture; white is transparent.
  const QImage picture = bar.CommandAction(32790)->icon().pixmap(24, 24).toImage();
  EXPECT_EQ(picture.pixelColor(10, 10), QColor(Qt::yellow));
  EXPECT_EQ(picture.pixelColor(1, 1).alpha(), 0);
  // Position 4 is 32790, because the separator is position 2. Among pictures the same button is
  // the fourth.
  bar.SetButtonText(4, QStringLiteral("Up"));  // positions count the separator
  EXPECT_EQ(bar.CommandAction(32790)->text(), "Up");
  bar.SetButtonText(2, QStringLiteral("not a button"));  // a separator: nothing
  EXPECT_EQ(ToolbarResource(131), (std::vector<int>{32777, 32796, 32795, 32794, 32780}));
  EXPECT_EQ(ToolbarResource(214).size(), 13u);
}

TEST_F(ToolbarTest, FrameHandsCommandsOnAndAnswersTooltips) {
  QWidget page;
  page.resize(600, 100);
  CToolbarFrame frame(&page);
  frame.setGeometry(0, 0, 600, 60);
  QSignalSpy commands(&frame, &CToolbarFrame::command);
  CMyToolBar bar;
  ASSERT_EQ(bar.CreateBar(QRect(0, 0, 600, 56), &frame, 214, 50, 26), 1);
  page.show();
  // Lets the window lay out its buttons before one is clicked.
  QApplication::processEvents();
  auto* zoomIn = qobject_cast<QToolButton*>(bar.widgetForAction(bar.CommandAction(32845)));
  ASSERT_NE(zoomIn, nullptr);
  QTest::mouseClick(zoomIn, Qt::LeftButton);
  ASSERT_EQ(commands.count(), 1);
  EXPECT_EQ(commands.at(0).at(0).toInt(), 32845);

  QString text;
  struct Case {
    int command;
    int playing;
    const char* text;
  } cases[] = {
      {32845, 0, "Zoom in"},
      {32853, 0, "Fill the screen"},
      {32854, 0, "Play"},
      {32854, 1, "Stop"},
      {32785, 0, "Add program"},
      {32831, 0, "Same settings for all"},
      {32941, 0, "Same look for all"},
      {32959, 0, "Background layer"},
      {32966, 0, "Apply to all"},
  };
  for (const Case& c : cases) {
    // Command 32854 is the one listed with both values: Play at 0 and Stop at 1.
    frame.m_bPlaying = c.playing;
    ASSERT_TRUE(frame.OnToolTipText(c.command, &text)) << c.command;
    EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.command;
  }
  EXPECT_FALSE(frame.OnToolTipText(32777, &text));  // not a page toolbar's command
  EXPECT_FALSE(frame.OnToolTipText(32960, &text));

  // The tooltip shows on the button when it is asked for.
  frame.m_bPlaying = 1;
  auto* play = bar.widgetForAction(bar.CommandAction(32854));
  QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), play->mapToGlobal(QPoint(5, 5)));
  // The event goes to the button, as it would from the mouse, and the text must still come from
  // the frame.
  QApplication::sendEvent(play, &help);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), "Stop");
  SaveShot(&page, QStringLiteral("toolbar_frame"));
}

TEST_F(ToolbarTest, TooltipsHoldAtMost79Characters) {
  const std::string hundred(100, 'x');
  // Replaces the copied language file with a single text, which the frame must find under key 1009
  // for command 32854.
  WriteFile("language/english.ini", "[IDD_FRAME_DIALOG]\n1009=" + hundred + "\n");
  CToolbarFrame frame;
  QString text;
  ASSERT_TRUE(frame.OnToolTipText(32854, &text));
  EXPECT_EQ(text, QString(79, u'x'));
}

}  // namespace
}  // namespace orvane_test
