/*
 * Brings a firmware or FPGA image to the current screen's controller, over its link or by way of a
 * USB disk. PreparePage drops the old choice and shows the disk row only for a USB-disk screen,
 * OnBrowse fills the choice, and StartUpgrade branches on the screen's SendType. Both branches
 * hold the page busy while they work, which blocks a second start and the way back.
 * CopyFirmwareToDisk does the disk work without touching the page and returns 0 or an error code.
 */
#include "send/update_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include "core/window_messages.h"
#include "model/current_screen.h"
#include "model/screen_record.h"
#include "send/disk_files.h"
#include "send/kx_calls.h"
#include "send/removable_drives.h"
#include "widgets/make_control.h"
#include "widgets/skin_draw.h"
#include "widgets/style_message_box.h"

namespace orvane {

namespace {

// The family folders of a screen's LedType, in the order they are written:
// the KX-M family's files serve the KX-R cards too.
QStringList FamilyFolders(int family) {
  // The list is never empty, so callers may take front(). Any family other than 0 and 1 gets the
  // KX-P folder.
  if (family == 0) return {QStringLiteral("zelmar/KX-R"), QStringLiteral("zelmar/KX-M")};
  return {family == 1 ? QStringLiteral("zelmar/KX-N") : QStringLiteral("zelmar/KX-P")};
}

// The page icon: a chip with an arrow into it.
QPixmap PageIcon() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x50, 0x50, 0x50), 2));
  // Four pins above and four below, at x = 9, 14, 19 and 24, all within the body's span of 6 to
  // 26.
  for (int i = 0; i < 4; ++i) {
    p.drawLine(9 + 5 * i, 4, 9 + 5 * i, 8);
    p.drawLine(9 + 5 * i, 24, 9 + 5 * i, 28);
  }
  p.setBrush(QColor(0x30, 0x30, 0x30));
  p.drawRoundedRect(QRectF(6, 8, 20, 16), 2, 2);
  p.setPen(QPen(QColor(0x40, 0xD0, 0x60), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(16, 11, 16, 20);
  p.drawLine(12, 16, 16, 20);
  p.drawLine(20, 16, 16, 20);
  return pm;
}

}  // namespace

// The choice is checked and the image read before the first write, so a refused choice or a failed
// read leaves the disk untouched. Old files are deleted only after every new copy is written; a
// failed write returns before that step.
int CopyFirmwareToDisk(const QString& mount, int family, const FirmwareChoice& choice) {
  if (choice.fpga && family == 0) return KX_ERR_NO_FPGA_FILE;
  // The model becomes the name of the .cpu file below, so it has to be a proper model name. FPGA
  // images have fixed names and skip this test.
  if (!choice.fpga && !IsModelName(choice.model)) return KX_ERR_INVALID_ARGUMENT;
  QByteArray image;
  const int read = ReadFirmwareImage(choice, image);
  if (read != 0) return read;
  const QStringList folders = FamilyFolders(family);
  for (const QString& folder : folders)
    if (!disk::MakeFolders(mount, folder)) return KX_ERR_CREATE_FOLDER;
  // Firmware for family 0 gives two copies, one each in KX-R and KX-M, named after the model. An
  // FPGA image for family 1 gives the single file zelmar/KX-N/N5V.bin.
  QStringList copies;
  if (choice.fpga)
    copies << folders.front() + (family == 1 ? QStringLiteral("/N5V.bin") : QStringLiteral("/P-FPGA.bin"));
  else
    for (const QString& folder : folders) copies << folder + u'/' + choice.model + QStringLiteral(".cpu");
  for (const QString& copy : copies)
    if (!disk::WriteFile(mount, copy, image)) return KX_ERR_OPEN_FILE;
  // The controller takes the new image only without its old command files;
  // a KX-N or KX-P folder also loses the images of the other kind.
  QStringList stale;
  // Two names in two folders make four paths for this family.
  if (family == 0) {
    for (const char16_t* name : {u"kx_disp_cfg.usb", u"kx_disp_dat.usb"})
      for (const QString& folder : folders) stale << folder + u'/' + QString::fromUtf16(name);
  } else {
    // The extension of the kind not being written, so the copy just made can't match: new firmware
    // ends in .cpu and removes .bin files, and an FPGA image does the reverse.
    const QString other = choice.fpga ? QStringLiteral(".cpu") : QStringLiteral(".bin");
    stale << disk::FindFiles(mount, folders.front(),
                             [&](const QString& name) { return name.endsWith(other, Qt::CaseInsensitive); });
    for (const char16_t* name : {u"kx_cfg.usb", u"kx_dat.usb", u"kx_gama.usb", u"kx_line.usb"})
      stale << folders.front() + u'/' + QString::fromUtf16(name);
  }
  // Deleting is not checked: a file that is not there is what is wanted.
  for (const QString& file : stale) disk::RemoveFile(mount, file);
  return 0;
}

CUpdateDialog::CUpdateDialog(QWidget* parent)
    : SendPageBase(PAGE_UPDATE, 1413, QPoint(4, 0), parent), LangTextsUser(LangTextsOrder::UpdateDialog) {
  setObjectName(QStringLiteral("CUpdateDialog"));
  pathLabel_ = MakeControl<QLabel>(this, 1404, QRect(170, 164, 90, 24));
  path_ = MakeControl<QLineEdit>(this, 1405, QRect(262, 164, 300, 24));
  path_->setReadOnly(true);
  auto* browse = MakeButton(1406, QRect(568, 162, 32, 28));
  browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  modelLabel_ = MakeControl<QLabel>(this, 1407, QRect(170, 210, 90, 24));
  model_ = MakeControl<QLineEdit>(this, 1408, QRect(262, 210, 300, 24));
  model_->setReadOnly(true);
  diskLabel_ = MakeControl<QLabel>(this, 1409, QRect(170, 256, 90, 24));
  disks_ = MakeControl<QComboBox>(this, 1410, QRect(262, 254, 300, 28));
  disks_->setIconSize(QSize(24, 24));
  auto* refresh = MakeButton(1411, QRect(568, 254, 32, 28));
  refresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  MakeButton(1412, QRect(500, 360, 100, 30));
  // The list follows the disks only while it is shown, which is while the
  // page shows a USB-disk screen.
  refresher_ = new DriveListRefresher(disks_, disks_, style()->standardIcon(QStyle::SP_DriveHDIcon));
  connect(browse, &QPushButton::clicked, this, &CUpdateDialog::OnBrowse);
  connect(refresh, &QPushButton::clicked, this, &CUpdateDialog::FillDiskList);
  connect(button(1412), &QPushButton::clicked, this, &CUpdateDialog::StartUpgrade);
  AddTip(browse, QStringLiteral("IDD_UPDATECPU_DIALOG"), QStringLiteral("1006"));
  AddTip(refresh, QStringLiteral("IDD_SCREENPARAM_DIALOG"), QStringLiteral("1002"));
  // Needs the labels and button 1412, so it runs after they are made.
  LoadLangTexts();
}

void CUpdateDialog::LoadLangTexts() {
  pathLabel_->setText(UpdateText(u"1000"));
  modelLabel_->setText(UpdateText(u"1001"));
  diskLabel_->setText(UpdateText(u"1007"));
  button(1412)->setText(UpdateText(u"1002"));
  ReloadTips();
  SetTitle(UpdateText(u"1003"), PageIcon());
}

void CUpdateDialog::PreparePage() {
  // A file picked earlier is not carried over, because the file filter and the way of sending
  // depend on the current screen, which may have changed since.
  choice_ = FirmwareChoice{};
  FillDiskList();
  const ScreenRecord* screen = GetCurrentScreen();
  // Without a current screen this is false and the disk row stays hidden.
  const bool disk = screen && screen->SendType == SEND_USB_DISK;
  for (QWidget* w : {static_cast<QWidget*>(diskLabel_), static_cast<QWidget*>(disks_),
                     static_cast<QWidget*>(button(1411))})
    w->setVisible(disk);
  RefreshControls();
}

void CUpdateDialog::RefreshControls() {
  path_->setText(choice_.path);
  model_->setText(choice_.model);
}

void CUpdateDialog::OnBrowse() {
  const ScreenRecord* screen = GetCurrentScreen();
  // With no current screen the filter is asked for with false, the same as for a screen whose
  // LedType is not 0.
  if (CheckFirmwareFile(this, FirmwareFilter(screen && screen->LedType == 0), choice_)) RefreshControls();
}

void CUpdateDialog::FillDiskList() { refresher_->Fill(); }

// Keeps the flag and the two buttons in step. The flag also stops calls to StartUpgrade and
// OnReturn that do not come from a click.
void CUpdateDialog::SetBusy(bool busy) {
  busy_ = busy;
  button(1412)->setEnabled(!busy);
  backButton()->setEnabled(!busy);
}

void CUpdateDialog::StartUpgrade() {
  if (busy_) return;
  if (choice_.path.isEmpty()) {
    FirmwareSeams().messageBox(UpdateText(u"1005"), MB_ICONINFORMATION);
    return;
  }
  const ScreenRecord* screen = GetCurrentScreen();
  if (!screen) return;
  if (screen->SendType == SEND_USB_DISK)
    UpgradeOnDisk(*screen);
  else
    UpgradeByLink(*screen);
}

void CUpdateDialog::UpgradeByLink(const ScreenRecord& screen) {
  if (!ConfirmFirmwareModel(choice_, {&screen})) return;
  CommTarget target{};
  FillCommTarget(screen, target);
  target.notifyWindow = notify_;
  target.resultMessage = WM_SEND_RESULT;
  target.progressMessage = WM_SEND_PROGRESS;
  target.messageParam = 0;
  // A local copy, so the pointer given to the call stays valid until it returns, even if events
  // handled meanwhile change choice_.
  const std::u16string path = choice_.path.toStdU16String();
  // The call takes arrays of targets and results; for one screen a single value of each and a
  // count of 1 will do.
  int result = 0;
  // Must come before the call: events are handled during it, and a click on the upgrade or back
  // button could otherwise get through.
  SetBusy(true);
  // The call dispatches events while it waits; its reports reach the main
  // window.
  (choice_.fpga ? Kx().MultiUpdateFPGA : Kx().MultiUpdateCPU)(&target, path.c_str(), &result, 1, 0);
  Tivrel_DispatchMessages();  // the result may still wait in the queue
  // Only after the queue is emptied, so the page is still busy while the last messages are
  // delivered.
  SetBusy(false);
}

void CUpdateDialog::UpgradeOnDisk(const ScreenRecord& screen) {
  const QString mount = ChosenMountPath(disks_);
  // CopyFirmwareToDisk would refuse an FPGA image for LedType 0 as well. Catching it here, along
  // with a missing disk, gives the user a message before the page turns busy or any status is
  // emitted.
  if ((choice_.fpga && screen.LedType == 0) || mount.isEmpty()) {
    FirmwareSeams().messageBox(UpdateText(u"1008"), MB_ICONINFORMATION);
    return;
  }
  if (!ConfirmFirmwareModel(choice_, {&screen})) return;
  SetBusy(true);
  emit sendResult(SEND_STATUS_SENDING);
  // The copy runs to its end before this signal goes out, so receivers get the sending status
  // first and then the final code, 0 for success.
  emit sendResult(CopyFirmwareToDisk(mount, screen.LedType, choice_));
  SetBusy(false);
}

void CUpdateDialog::OnReturn() {
  if (busy_) return;
  SendPageBase::OnReturn();
}

void CUpdateDialog::paintEvent(QPaintEvent* event) {
  // The base fills the whole page, so it has to paint before the inner panel or it would cover it.
  SendPageBase::paintEvent(event);
  QPainter p(this);
  // A QRect made from two corner points includes both of them, so this panel is 500 x 300 pixels.
  DrawSkinPanel(QString(), false, false, p, QRect(QPoint(148, 120), QPoint(647, 419)));
}

}  // namespace orvane
