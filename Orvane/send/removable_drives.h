// The removable disks that a screen can be exported to (and imported or
// updated from): mounted volumes whose disk the kernel marks removable
// (/sys/block/<disk>/removable = 1), then the folders named by the
// environment variable ORVANE_REMOVABLE.
//
// ORVANE_REMOVABLE is a ':'-separated list of folders that stand for
// removable disks, for disks that the kernel does not mark removable (some
// card readers, a disk image mounted by hand) and for tests. Each existing
// folder is listed after the real disks, without a volume label.
//
// A drive travels as its mount path; the item text is for the eye only.
#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QComboBox;
class QFontMetrics;

namespace orvane {

struct RemovableDrive {
  QString mountPath;   // absolute, no trailing '/'
  QString label;       // the volume label; empty when it has none
  QString fileSystem;  // "vfat", "exfat", "ntfs", ...
  QString text;        // "<mount path> (<label, or "NEW" "1036">)[<file system>]"

  bool operator==(const RemovableDrive& o) const { return mountPath == o.mountPath && text == o.text; }
};

// The drives in the system's order of mounted volumes, then those of
// ORVANE_REMOVABLE in their order; a mount path is listed once.
QList<RemovableDrive> ListRemovableDrives();

// What ListRemovableDrives asks; tests put their own drives in here. An
// empty function stands for the system's.
std::function<QList<RemovableDrive>()>& RemovableDriveSource();

// The item text of a drive.
QString RemovableDriveText(const QString& mountPath, const QString& label, const QString& fileSystem);

// True when the block device (as "/dev/sdb1") is, or is a partition of, a
// disk that sysRoot/block/<disk>/removable marks removable.
bool IsRemovableBlockDevice(const QString& device, const QString& sysRoot = QStringLiteral("/sys"));

// The mount path of the combo's chosen item (its item data); empty for none.
QString ChosenMountPath(const QComboBox* combo);

// What a list of width pixels shows of a drive: its text, the mount path
// shortened in its middle where the whole would not fit, so that the label
// and the file system always show.
QString DriveListText(const RemovableDrive& drive, const QFontMetrics& metrics, int width);

// Keeps a combo box of drives filled: Fill() lists the drives and puts them
// in (each item's data is its mount path, its tooltip the drive's whole
// text, which the closed combo shows as its tooltip too; the chosen one stays
// chosen when it is still there, else the first is chosen); while the page
// is shown the list is read again every 2000 ms and the combo filled only
// when it changed.
class DriveListRefresher : public QObject {
  Q_OBJECT
 public:
  DriveListRefresher(QComboBox* combo, QWidget* page, QIcon icon = {});

  void Fill();
  // One tick of the timer; true when the combo was filled again.
  bool Refresh();
  bool running() const { return timer_.isActive(); }

 signals:
  // After every Fill(), for pages that show something of the chosen drive.
  void filled();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QComboBox* combo_;
  QIcon icon_;
  QTimer timer_;
};

}  // namespace orvane
