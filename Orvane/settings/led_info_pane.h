// CLedInfoDialog, the screen information pane: the read-only pane that the
// editor page shows while a screen node is selected: the controller model,
// colour type, size and link of the current screen.
#pragma once

#include <QWidget>

#include "core/lang.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace orvane {

class CLedInfoDialog : public QWidget, public LangTextsUser {
  Q_OBJECT
 public:
  explicit CLedInfoDialog(QWidget* parent = nullptr);

  // WM_LOAD_PANE: the current screen's facts, read anew from its record;
  // nothing changes when there is no current screen.
  void RefreshInfo();
  void LoadLangTexts() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* labels_[4];
  QLineEdit* model_;
  QLineEdit* colour_;
  QLineEdit* size_;
  QPlainTextEdit* link_;
};

}  // namespace orvane
