// CGuideDialog, the guide page (dialog 176): one of the main window's pages, a
// greeting with two questions. Its texts are the fixed texts of its dialog; its
// buttons and choices do nothing.
#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace orvane {

class CGuideDialog : public QWidget {
  Q_OBJECT
 public:
  explicit CGuideDialog(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QLabel* picture179_;
  QLabel* picture178_;
  QLabel* greeting_;
  QGroupBox* group_;
  QRadioButton* screens_;
  QRadioButton* programs_;
  QPushButton* back_;
  QPushButton* next_;
  QPushButton* finish_;
};

}  // namespace orvane
