// CStartDialog, the start-up splash (dialog 496): the splash picture, fully
// shown for three seconds, then faded out in 63 steps; the main window's start
// goes on when it has closed.
#pragma once

#include <QDialog>
#include <QImage>
#include <QTimer>

namespace orvane {

class CStartDialog;

// Draws the splash picture (resource 495) at (0, 0) in its own size: 1, or
// 0 when the picture is missing.
int DrawSplashPicture(QImage& target);

// Shows the window's picture with its own per-pixel alpha scaled by alpha
// (0..255), repainted at once: 1.
int UpdateLayeredAlpha(CStartDialog& window, const QImage& picture, int alpha);

class CStartDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kShowMs = 3000;
  static constexpr int kWidth = 620, kHeight = 420;

  explicit CStartDialog(QWidget* parent = nullptr);

  int Alpha() const { return alpha_; }
  const QImage& Picture() const { return picture_; }
  const QTimer& Timer() const { return timer_; }

  // Timer 1: the fade, then the end of the dialog.
  void OnTimer();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  friend int UpdateLayeredAlpha(CStartDialog&, const QImage&, int);

  QImage picture_;
  int alpha_ = 255;
  QTimer timer_;
};

}  // namespace orvane
