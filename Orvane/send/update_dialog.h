// CUpdateDialog: the firmware page of the main window (page PAGE_UPDATE). It
// checks a chosen firmware or FPGA image as the send page's chooser does and
// delivers it to the current screen: through the library for a screen on
// the network or a serial line (the library reports to the main window), or
// for a USB-disk screen by copying it into the controller family's folder on
// a removable disk, where the family's command files are deleted so that the
// controller takes the new image. The page reports the copy itself: "sending"
// (-1000) when it starts, then 0 or the failure.
#pragma once

#include "core/lang.h"
#include "send/firmware_file.h"
#include "send/send_page_base.h"
#include "tivrel.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace orvane {

class DriveListRefresher;
struct ScreenRecord;

// Copies the image of choice for a screen of family (LedType: 0 KX-M and
// KX-R, 1 KX-N, else KX-P) onto the disk mounted at mount, then deletes the
// family's stale files. 0, or -17 a folder that cannot be made (or is no real
// folder of the disk), -12 the image cannot be read or a copy written, -82
// an FPGA image grown past its limit, -40 an FPGA image for family 0.
int CopyFirmwareToDisk(const QString& mount, int family, const FirmwareChoice& choice);

class CUpdateDialog : public SendPageBase, public LangTextsUser {
  Q_OBJECT
  // True while an upgrade runs: the main window is not to be closed then.
  Q_PROPERTY(bool busy READ busy)
 public:
  explicit CUpdateDialog(QWidget* parent = nullptr);

  void LoadLangTexts() override;
  // Before the page is shown: clears the file, refills the disk list, and
  // shows the disk controls (refreshed every 2 s) only for a USB-disk screen.
  void PreparePage();
  // Where the library reports a network or serial upgrade.
  void SetNotifyTarget(KX_NOTIFY notify) { notify_ = notify; }
  void OnBrowse();           // 1406
  void FillDiskList();       // 1411
  void StartUpgrade();       // 1412

  bool busy() const { return busy_; }
  const FirmwareChoice& choice() const { return choice_; }
  QComboBox* diskList() const { return disks_; }
  DriveListRefresher* diskRefresher() const { return refresher_; }

 signals:
  // WM_SEND_RESULT of a disk copy to the main window.
  void sendResult(intptr_t code);

 protected:
  void OnReturn() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void RefreshControls();
  void UpgradeOnDisk(const ScreenRecord& screen);
  void UpgradeByLink(const ScreenRecord& screen);
  void SetBusy(bool busy);

  FirmwareChoice choice_;
  KX_NOTIFY notify_ = 0;
  bool busy_ = false;
  QLineEdit* path_;
  QLineEdit* model_;
  QLabel* pathLabel_;
  QLabel* modelLabel_;
  QLabel* diskLabel_;
  QComboBox* disks_;
  DriveListRefresher* refresher_;
};

}  // namespace orvane
