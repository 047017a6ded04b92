// CLoadingDialog, the busy overlay (dialog 474): a translucent window with an
// animation and a caption that a page puts over itself during a long library
// call, with an optional Cancel button that cancels the running transfers. The
// creator keeps the object and destroys the window when its work ends.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

class QPushButton;

namespace orvane {

class CLoadingDialog : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kCancelId = 1599;
  static constexpr int kTickMs = 150;
  // The layered window's constant alpha.
  static constexpr int kAlpha = 230;

  CLoadingDialog();
  ~CLoadingDialog() override;

  // Shows the overlay over parent with the caption. With rect (screen
  // coordinates) it takes exactly that place and size and shows no Cancel;
  // without, it is 200 x 200 over the middle of the parent, and with
  // withCancel it grows 15 pixels above and below and shows Cancel at
  // (60, 202), 80 x 26.
  void ShowLoading(const QString& caption, bool withCancel, QWidget* parent, const QRect* rect = nullptr);
  // Ends the overlay (the window goes; the object stays with its creator).
  void DestroyWindow();

  QPushButton* CancelButton() const { return cancel_; }
  int AnimationWidth() const { return width_; }
  int AnimationHeight() const { return height_; }
  const QString& Caption() const { return caption_; }

  // Timer 1: the next frame of the animation.
  void OnTimer();
  // Cancel: the running transfers end after their current block; the
  // overlay stays until its creator destroys it.
  void OnCancel();

  // What Cancel calls: KX_CancelSend.
  static void (*cancelSend)();
  // Where the overlay waits for other work than a transfer: what Cancel
  // does instead.
  std::function<void()> cancelled;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QImage CurrentFrame();

  int width_ = 200, height_ = 200;
  QString caption_;
  int withCancel_ = 0;
  QPushButton* cancel_ = nullptr;
  QTimer timer_;
  QElapsedTimer playing_;
  int frameIndex_ = 0;
  qint64 frameStart_ = 0;
  QImage scaled_;
  int scaledIndex_ = -1;
};

}  // namespace orvane
