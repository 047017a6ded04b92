// CValueDialog: a small pop-up with a slider from 0 to 99 that reports the
// slider's value to its owner 200 ms after the slider last moved, and closes
// and deletes itself 100 ms after it loses the activation. It opens without
// taking the activation, so it closes only after the operator has clicked
// it once and then clicked elsewhere.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QSlider;

namespace orvane {

class CValueDialog : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kSliderId = 1269;
  static constexpr int kReportMs = 200, kCloseMs = 100;

  CValueDialog();

  // Shows the pop-up at the screen point (x, y), owned by owner, with the
  // slider at value (0 for a value outside 0..99); id comes back with every
  // value. The pop-up deletes itself; the caller creates it with new.
  void ShowPopup(QWidget* owner, int id, int value, int x, int y);

  QSlider* Slider() const { return slider_; }
  bool Closing() const { return closing_; }

 signals:
  // The value after the slider came to rest, with the id of ShowPopup.
  void valueChanged(int value, int id);

 protected:
  void changeEvent(QEvent* e) override;
  void paintEvent(QPaintEvent*) override;

 private:
  void OnReport();

  bool closing_ = false;
  bool activated_ = false;
  QPointer<QWidget> owner_;
  int id_ = 0;
  QSlider* slider_;
  QTimer report_, close_;
};

}  // namespace orvane
