// CAboutDialog, the about box (dialog 492): the program's picture with water
// ripples (a drop every three seconds and wherever the pointer moves), its name
// and version, the maker's notice and web address, and OK.
#pragma once

#include <QDialog>
#include <QTimer>

#include "widgets/ripple.h"

class QLabel;
class QPushButton;

namespace orvane {

// The maker's web page that the about box links to.
inline constexpr const char* kMakerWebAddress = "https://www.orvane.example/";

class CAboutDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kOkId = 1438, kLinkId = 1572;
  static constexpr int kDropMs = 3000;

  explicit CAboutDialog(QWidget* parent = nullptr);
  ~CAboutDialog() override;

  void LoadLangTexts();
  CRipple& Ripple() { return ripple_; }

  // Timer 1: a drop in the middle of the picture.
  void OnTimer();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  CRipple ripple_;
  QTimer timer_;
  QPushButton* ok_;
  QLabel* link_;
};

}  // namespace orvane
