// The styled message box: buttons and results by type, keys and the close
// command that do nothing, the look cycle kept in "setting.cfg", the
// overlay's blink, and the text's rectangle.
#include <QKeyEvent>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>

#include "core/settings_file.h"
#include "widgets/pictures.h"
#include "widgets/style_message_box.h"
#include "widgets_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Runs the message box in two ways: as a modal call through ShowStyleMessageBox, and as a plain
// object whose timer and look are stepped by hand. A modal call blocks, so the code that inspects
// the box and clicks a button is handed to WhenModalRuns first and leaves its findings in local
// variables, which are checked after the call returns. That code has to click a button, because
// keys and the close command do not end the box. The look is read from the stored setting when a
// box is built, so WriteMsgBoxType comes before the constructor wherever the look matters.
class MessageBoxTest : public WidgetsTest {
 protected:
  // Finds a button by its object name, "c" followed by the id. Hidden buttons are found too; null
  // means there is none.
  static QPushButton* Button(QWidget* box, int id) {
    return box->findChild<QPushButton*>(QStringLiteral("c%1").arg(id));
  }
  // The visible buttons, left to right: id and x.
  static std::vector<std::pair<int, int>> Shown(QWidget* box) {
    std::vector<std::pair<int, int>> shown;
    for (int id : {CStyleMessageDialog::kYesId, CStyleMessageDialog::kNoId, CStyleMessageDialog::kOkId,
                   CStyleMessageDialog::kCancelId}) {
      QPushButton* b = Button(box, id);
      // isHidden asks about the button itself, while isVisible would also be false for as long as
      // the box is not shown.
      if (b && !b->isHidden()) shown.emplace_back(id, b->x());
    }
    // Ordered by x, so the result can be compared with the expected rows whatever order the ids
    // were asked in.
    std::sort(shown.begin(), shown.end(), [](auto& a, auto& b) { return a.second < b.second; });
    return shown;
  }
};

TEST_F(MessageBoxTest, ButtonsAndResultsByType) {
  constexpr int OK = CStyleMessageDialog::kOkId, CANCEL = CStyleMessageDialog::kCancelId,
                YES = CStyleMessageDialog::kYesId, NO = CStyleMessageDialog::kNoId;
  // The low hex digit of the type chooses the buttons and the digit above it the icon: 0x41 and
  // 0x31 both give OK and Cancel. press is the id of the button to click, result the code the call
  // returns.
  struct Case {
    unsigned type;
    std::vector<std::pair<int, int>> buttons;
    int press, result;
  } cases[] = {
      {0x41, {{OK, 340}, {CANCEL, 410}}, CANCEL, IDCANCEL},
      {0x41, {{OK, 340}, {CANCEL, 410}}, OK, IDOK},
      {0x30, {{OK, 410}}, OK, IDOK},
      {0x10, {{OK, 410}}, OK, IDOK},
      {0x40, {{OK, 410}}, OK, IDOK},
      {0x31, {{OK, 340}, {CANCEL, 410}}, OK, IDOK},
      {3, {{YES, 260}, {NO, 340}, {CANCEL, 410}}, NO, IDNO},
      {3, {{YES, 260}, {NO, 340}, {CANCEL, 410}}, YES, IDYES},
      {3, {{YES, 260}, {NO, 340}, {CANCEL, 410}}, CANCEL, IDCANCEL},
      {0x42, {{OK, 410}}, OK, IDOK},  // other button codes: OK alone
  };
  for (const Case& c : cases) {
    // Declared outside the lambda, because the box no longer runs when the values are compared.
    std::vector<std::pair<int, int>> shown;
    QString okText;
    WhenModalRuns([&] {
      auto* box = TopLevel<CStyleMessageDialog>();
      ASSERT_NE(box, nullptr);
      shown = Shown(box);
      okText = Button(box, OK)->text();
      // Buttons are 64 x 24, and in a box of the smallest size, 500 x 260, they stand 40 pixels
      // above the bottom: 260 - 40 = 220.
      for (auto& [id, x] : shown) EXPECT_EQ(Button(box, id)->geometry(), QRect(x, 220, 64, 24));
      QTest::mouseClick(Button(box, c.press), Qt::LeftButton);
    });
    // Blocks until the lambda's click ends the box.
    EXPECT_EQ(ShowStyleMessageBox(QStringLiteral("Delete the program?"), c.type), c.result) << c.type;
    EXPECT_EQ(shown, c.buttons) << c.type;
    EXPECT_EQ(okText, "OK");
  }
}

TEST_F(MessageBoxTest, IconByTypeValue) {
  // The icon is drawn at (200, 110): compare with the standard icons.
  auto iconOf = [](unsigned type) {
    // The box is never shown here: Background already holds the icon once the constructor is done.
    CStyleMessageDialog box(QString(), type);
    return box.Background().copy(200, 110, 32, 32);
  };
  const QImage error = iconOf(0x10), warning = iconOf(0x30), info = iconOf(0x40);
  // The three icons must differ from each other first, or the equalities below would prove
  // nothing.
  EXPECT_NE(error, warning);
  EXPECT_NE(error, info);
  EXPECT_NE(warning, info);
  // The low digit F names no known set of buttons and still leaves the icon to the digit above it.
  EXPECT_EQ(iconOf(0x1F), error);
  EXPECT_EQ(iconOf(0x31), warning);
  EXPECT_EQ(iconOf(0x41), info);
  EXPECT_EQ(iconOf(0x20), info);  // the question icon is the information icon
  EXPECT_EQ(iconOf(1), info);
}

TEST_F(MessageBoxTest, EnterEscapeAndCloseDoNotCloseTheBox) {
  bool stillOpen = false;
  WhenModalRuns([&] {
    auto* box = TopLevel<CStyleMessageDialog>();
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, Qt::Key_Escape);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Enter);
    // Sent straight to the OK button, where Return would normally count as a click.
    QTest::keyClick(Button(box, CStyleMessageDialog::kOkId), Qt::Key_Return);
    box->close();
    box->reject();
    // Lets any close that was only queued take effect before the box is looked at.
    QApplication::processEvents();
    // A result of 0 means that no button has been chosen yet.
    stillOpen = box->isVisible() && box->Result() == 0;
    // This click is what lets the modal call below return.
    QTest::mouseClick(Button(box, CStyleMessageDialog::kOkId), Qt::LeftButton);
  });
  EXPECT_EQ(ShowStyleMessageBox(QStringLiteral("Saved."), 0x30), IDOK);
  EXPECT_TRUE(stillOpen);
}

// A box goes over the window it belongs to, not over the screen's centre,
// also when the main window stands elsewhere; inside a running dialog it
// goes over the dialog.
TEST_F(MessageBoxTest, TheBoxCentresOnTheWindowItBelongsTo) {
  QMainWindow main;
  main.setGeometry(40, 30, 700, 500);
  main.show();
  QApplication::processEvents();
  QPoint centre;
  WhenModalRuns([&] {
    auto* box = TopLevel<CStyleMessageDialog>();
    ASSERT_NE(box, nullptr);
    // Taken while the box is open, to be compared after the call.
    centre = box->geometry().center();
    QTest::mouseClick(Button(box, CStyleMessageDialog::kOkId), Qt::LeftButton);
  });
  ShowStyleMessageBox(QStringLiteral("Saved."), 0x40);
  // One pixel of rounding is allowed in each direction, since halves of odd sizes are cut.
  EXPECT_LE((centre - main.frameGeometry().center()).manhattanLength(), 2);

  // The dialog's centre is near (600, 450) and the main window's near (390, 280), so a box over
  // the wrong one misses by hundreds of pixels.
  QDialog dialog(&main);
  dialog.setGeometry(500, 400, 200, 100);
  QPoint inner;
  WhenModalRuns([&] {
    EXPECT_EQ(DialogOwner(), &dialog);
    // The inner step is queued from inside the outer one, just before the call that blocks on the
    // second box.
    WhenModalRuns([&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<CStyleMessageDialog*>(w); box && box->isVisible()) {
          inner = box->geometry().center();
          QTest::mouseClick(Button(box, CStyleMessageDialog::kOkId), Qt::LeftButton);
        }
    });
    ShowStyleMessageBox(QStringLiteral("Inner."), 0x40);
    // Reached once the inner box is gone; it ends dialog.exec() below.
    dialog.accept();
  });
  dialog.exec();
  EXPECT_LE((inner - dialog.frameGeometry().center()).manhattanLength(), 2);
}

TEST_F(MessageBoxTest, DoubleClicksCycleTheLooksAndKeepThem) {
  WriteMsgBoxType(4);
  CStyleMessageDialog box(QStringLiteral("Hello"), 0x40);
  box.show();
  EXPECT_EQ(box.Look(), 4);
  // The look starts at 4, so the first double click must wrap round to 0.
  for (int want : {0, 1, 2, 3, 4}) {
    // (100, 200) is bare picture, left of both the text area and the buttons.
    QTest::mouseDClick(&box, Qt::LeftButton, {}, QPoint(100, 200));
    EXPECT_EQ(box.Look(), want);
    // The new look is stored at each step, not when the box closes.
    EXPECT_EQ(ReadMsgBoxType(), want);
  }
  EXPECT_TRUE(box.isVisible());
  EXPECT_EQ(box.Result(), 0);
  // The next box starts in the kept look.
  WriteMsgBoxType(2);
  EXPECT_EQ(CStyleMessageDialog(QString(), 0).Look(), 2);
}

TEST_F(MessageBoxTest, LooksOutsideTheRangeShowLookZeroWithoutOverlay) {
  const QImage look0 = ResourcePicture(505);
  for (int stored : {7, -3}) {
    WriteMsgBoxType(stored);
    CStyleMessageDialog box(QString(), 0);
    // The top left 190 x 100 pixels end before the icon at (200, 110), so plain look 0 can be
    // compared.
    EXPECT_EQ(box.Background().copy(0, 0, 190, 100), look0.convertToFormat(QImage::Format_RGB32).copy(0, 0, 190, 100));
    box.show();
    const QImage before = box.grab().toImage();
    box.OnTimer();  // the overlay would show now
    // The blink state still moves on; there is just no overlay to draw for such a look.
    EXPECT_EQ(box.BlinkState(), 1);
    EXPECT_EQ(box.grab().toImage(), before) << stored;
    box.NextLook();
    // A look above the range goes to 0, while one below it moves up by one, so -3 becomes -2 and
    // is still outside.
    EXPECT_EQ(box.Look(), stored == 7 ? 0 : -2);
    EXPECT_EQ(ReadMsgBoxType(), box.Look());
  }
}

TEST_F(MessageBoxTest, OverlayShowsFor200MsEvery2SecondsExceptInLook4) {
  for (int look = 0; look <= 4; ++look) {
    WriteMsgBoxType(look);
    CStyleMessageDialog box(QString(), 0x40);
    box.show();
    EXPECT_EQ(box.BlinkState(), 0);
    // 1800 ms hidden and 200 ms shown make the cycle of 2 seconds.
    EXPECT_EQ(box.BlinkInterval(), 1800);
    const QImage hidden = box.grab().toImage();
    // Calling the timer routine by hand spares the test the real waits.
    box.OnTimer();
    EXPECT_EQ(box.BlinkState(), 1);
    EXPECT_EQ(box.BlinkInterval(), 200);
    const QImage shown = box.grab().toImage();
    box.OnTimer();
    EXPECT_EQ(box.BlinkState(), 0);
    EXPECT_EQ(box.BlinkInterval(), 1800);
    EXPECT_EQ(box.grab().toImage(), hidden);
    if (look == 4) {
      // Look 4 keeps the same states and intervals but has nothing to show.
      EXPECT_EQ(shown, hidden);
      continue;
    }
    // Only the overlay's rectangle changes, to the overlay picture.
    const QRect r = CStyleMessageDialog::OverlayRect(look);
    EXPECT_NE(shown.copy(r), hidden.copy(r)) << look;
    QImage outside = shown;
    // Puts the hidden rectangle back into the shown picture; if the two are then equal, nothing
    // outside it changed. The temporary painter ends with this statement, before the comparison.
    QPainter(&outside).drawImage(r.topLeft(), hidden.copy(r));
    EXPECT_EQ(outside, hidden) << look;
    // Indexed by look from 0 to 3; look 4 has left the loop body by now.
    static const int kOverlays[4] = {507, 646, 641, 645};
    EXPECT_EQ(shown.copy(r).convertToFormat(QImage::Format_RGB32),
              ResourcePicture(kOverlays[look]).convertToFormat(QImage::Format_RGB32))
        << look;
  }
}

// A text longer than the room of 230 x 100 pixels makes the box wider,
// then taller, up to 800 x 600; the text stays inside its room, the buttons
// keep their places from the bottom right corner, and a text that needs
// still more scrolls.
TEST_F(MessageBoxTest, ALongTextGrowsTheBoxThenScrolls) {
  // Look 4 has no overlay, so blinking cannot disturb the pixel comparison.
  WriteMsgBoxType(4);
  const QString sentence = QStringLiteral("The controller did not answer in time. ");
  const struct {
    int sentences;
    bool wider, taller, scrolls;
  } cases[] = {{1, false, false, false}, {6, true, false, false}, {20, true, true, false}, {80, true, true, true}};
  for (const auto& c : cases) {
    CStyleMessageDialog box(sentence.repeated(c.sentences), MB_OKCANCEL | 0x40);
    box.show();
    const QString what = QStringLiteral("%1 sentences").arg(c.sentences);
    EXPECT_EQ(box.width() > 500, c.wider) << what.toStdString();
    EXPECT_EQ(box.height() > 260, c.taller) << what.toStdString();
    EXPECT_LE(box.width(), 800);
    EXPECT_LE(box.height(), 600);
    auto* area = box.findChild<QScrollArea*>(QStringLiteral("messageArea"));
    ASSERT_TRUE(area);
    // A scroll bar maximum above 0 means that the text is taller than its area.
    EXPECT_EQ(area->verticalScrollBar()->maximum() > 0, c.scrolls) << what.toStdString();
    // The area's top left corner stays put, so a growing box extends it to the right and
    // downwards.
    EXPECT_EQ(area->pos(), QPoint(240, 115));
    // At 500 x 260 this gives (340, 220), the same place as in the table of types.
    EXPECT_EQ(Button(&box, CStyleMessageDialog::kOkId)->geometry(),
              QRect(box.width() - 160, box.height() - 40, 64, 24));
    EXPECT_EQ(Button(&box, CStyleMessageDialog::kCancelId)->geometry(),
              QRect(box.width() - 90, box.height() - 40, 64, 24));
    // The text draws only inside its room: the rest is the picture.
    const QImage drawn = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Background has the picture and the icon but no text or buttons, so each differing pixel was
    // drawn by a child widget.
    const QImage plain = box.Background();
    // The loops below read both pictures at the same points, so a difference in size must stop the
    // test here.
    ASSERT_EQ(drawn.size(), plain.size());
    const QRect room = area->geometry();
    const QList<QPushButton*> buttons = box.findChildren<QPushButton*>();
    int inside = 0, outside = 0;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x) {
        if (drawn.pixel(x, y) == plain.pixel(x, y)) continue;
        const bool button = std::any_of(buttons.begin(), buttons.end(), [&](QPushButton* b) {
          return b->isVisible() && b->geometry().contains(x, y);
        });
        if (room.contains(x, y))
          ++inside;
        else if (!button)
          ++outside;
      }
    // At least 200 changed pixels for each sentence. When the text scrolls just a part of it is in
    // view, so a quarter is asked for: 200 x 80 / 4 = 4000.
    EXPECT_GT(inside, 200 * c.sentences / (c.scrolls ? 4 : 1)) << what.toStdString();
    EXPECT_EQ(outside, 0) << what.toStdString();
  }
}

TEST_F(MessageBoxTest, TheWindowHasTheOutlineOfItsPicture) {
  WriteMsgBoxType(1);
  CStyleMessageDialog box(QString(), 0);
  // The mask is in place without the box having been shown.
  const QRegion shape = box.mask();
  EXPECT_FALSE(shape.contains(QPoint(0, 0)));     // the key colour outside the folder's tab
  EXPECT_FALSE(shape.contains(QPoint(400, 10)));  // beside the tab
  EXPECT_TRUE(shape.contains(QPoint(300, 150)));  // the body
  EXPECT_TRUE(shape.contains(QPoint(100, 20)));   // the tab
}

// The box in its five looks and the three skins, with the overlay lit, in
// English and in Chinese (pictures under <build>/screenshots).
TEST_F(MessageBoxTest, PicturesOfTheLooksInTheThreeSkins) {
  const struct {
    unsigned type;
    const char* text;
  } messages[] = {
      {0x41, "Delete the program \"Program 1\" and all its areas? This cannot be undone."},
      {0x30, "The controller did not answer. Check the cable and the screen's IP address, then try again."},
      {3, "The project has changed. Save it before closing?"},
      {0x10, "The file cannot be opened: it is not a project file of this program."},
      {0x40, "Sending finished: 3 screens received the program."},
  };
  for (int skin = 0; skin < 3; ++skin) {
    // Both are needed: the drawing routines read g_skinIndex, while AttachSkin sets the
    // application's palette and style sheet.
    g_skinIndex = skin;
    ASSERT_TRUE(AttachSkin(skin));
    for (int look = 0; look < 5; ++look) {
      WriteMsgBoxType(look);
      // look also picks the message, so the five texts and types are spread over the five looks.
      CStyleMessageDialog box(QString::fromUtf8(messages[look].text), messages[look].type);
      box.show();
      // One step of the timer lights the overlay in looks 0 to 3.
      box.OnTimer();
      // Outside its outline the window is not there: transparent.
      QImage shot(box.size(), QImage::Format_ARGB32_Premultiplied);
      shot.fill(Qt::transparent);
      {
        // The inner block ends the painter before the picture is saved.
        QPainter p(&shot);
        p.setClipRegion(box.mask());
        p.drawImage(0, 0, box.grab().toImage());
      }
      SaveShot(shot, QStringLiteral("message_box_look%1_skin%2").arg(look).arg(skin));
    }
  }
  // The loop ended with skin 2, so the Chinese box is pictured in that skin.
  SelectLanguage(1);
  WriteMsgBoxType(0);
  CStyleMessageDialog chinese(QStringLiteral("确定要删除节目“节目1”及其全部区域吗？此操作无法撤销。"), 0x41);
  chinese.show();
  SaveShot(&chinese, QStringLiteral("message_box_chinese"));
}

}  // namespace
}  // namespace orvane_test
