// CUpdateCPUDialog: the send page's firmware chooser, a small modal callout
// beside the page's buttons. It only checks the chosen file (firmware or FPGA
// image) and hands back its path and kind; the send page sends it to the
// checked screens (CSendDialog::OnFirmwareUpdate).
#pragma once

#include <QDialog>

#include "send/firmware_file.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

class CUpdateCPUDialog : public QDialog {
  Q_OBJECT
 public:
  // Placed against the parent's main window: its right edge 100 pixels left
  // of the main window's, its bottom 82 pixels above the main window's.
  explicit CUpdateCPUDialog(QWidget* parent = nullptr);

  void LoadLangTexts();
  // Browse (1350): the check of the chosen file.
  void OnBrowse();
  // Upgrade (1348): closes with Accepted, unless no file was chosen.
  void OnUpgrade();

  const FirmwareChoice& choice() const { return choice_; }
  QPushButton* button(int id) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void RefreshControls();

  FirmwareChoice choice_;
  QLineEdit* path_;
  QLineEdit* model_;
  QLabel* pathLabel_;
  QLabel* modelLabel_;
};

}  // namespace orvane
