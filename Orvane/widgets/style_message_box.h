// CStyleMessageDialog and ShowStyleMessageBox, the one message box of Orvane: a
// shaped, picture-drawn modal box (dialog 504) with a standard icon painted
// into a 500 x 260 background and the message text beside it, a small
// overlay that lights up for 200 ms every two seconds, and up to three
// buttons. The whole text is always shown: a text longer than the room of
// 230 x 100 pixels makes the box wider, then taller (its look drawn at that
// size, the buttons at its bottom right), and one that needs more than an
// 800 x 600 box scrolls. A double
// click on the box moves on to the next of its five looks, which "setting.cfg"
// keeps ("MsgBoxType" of "CONFIG") for every later box. Only the buttons close
// it: Enter, Escape and the window's close command do nothing.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QTimer>

class QPushButton;

namespace orvane {

// The system's message-box type flags that the program passes: the low four
// bits give the buttons, the type value the icon.
inline constexpr unsigned MB_OK = 0x00;
inline constexpr unsigned MB_OKCANCEL = 0x01;
inline constexpr unsigned MB_YESNOCANCEL = 0x03;
inline constexpr unsigned MB_YESNO = 0x04;
inline constexpr unsigned MB_ICONHAND = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;

// The results: the button that closed the box.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The window a box or dialog that has no parent of its own belongs to: the
// modal window that runs, else the active window, else (no window manager
// makes any window active) the program's visible main window; null when
// there is none.
QWidget* DialogOwner();

// Shows the text in the box and returns IDOK, IDCANCEL, IDYES or IDNO. The
// running modal window, else the active window, else the program's visible
// main window is the box's owner; the box is centred over it (on the screen
// when there is none).
int ShowStyleMessageBox(const QString& text, unsigned type);

class CStyleMessageDialog : public QDialog {
  Q_OBJECT
 public:
  // Control ids of the buttons; the widgets are named "c<id>".
  static constexpr int kOkId = 1452, kCancelId = 1453, kYesId = 1003, kNoId = 1454;
  // The overlay of looks 0..3: its place and size.
  static QRect OverlayRect(int look);

  CStyleMessageDialog(const QString& text, unsigned type, QWidget* parent = nullptr);

  int Result() const { return result_; }
  int Look() const { return look_; }
  int BlinkState() const { return blink_; }
  // The time until the overlay's next change: 1800 ms while it is hidden,
  // 200 ms while it is shown.
  int BlinkInterval() const { return timer_.interval(); }
  // The background as shown: the look's picture with the icon.
  const QImage& Background() const { return background_; }

  // The overlay's timer: shows or hides the overlay and sets the next time.
  void OnTimer();
  // Moves on to the next look (0 after 4), stores it and redraws the box.
  void NextLook();

  void reject() override {}  // Escape and the close command do nothing

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  void LoadLook();
  void OnButton(int id);
  QPushButton* MakeButton(int id);

  QImage background_;
  QImage overlay_;
  int blink_ = 0;
  unsigned type_;
  int look_ = 0;
  QString text_;
  int result_ = 0;
  QTimer timer_;
  QPoint pressGlobal_, pressWindow_;
  bool pressed_ = false, moving_ = false;
};

}  // namespace orvane
