/*
 * Finds removable disks among the mounted volumes, adds the folders named by the environment, and
 * keeps a combo box in step with the result. The listing passes through one replaceable source, so
 * the combo and other callers see the same drives. On a timer tick the refresher compares a new
 * listing with the data and tooltips stored in the combo's items and rebuilds them on a
 * difference. The combo's items are thus the record of what was last shown; no second copy is
 * kept.
 */
#include "send/removable_drives.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QStorageInfo>
#include <QWidget>
#include <algorithm>

#include "core/lang.h"

namespace orvane {
namespace {

// Trimming drops the line feed, so a file holding "1\n" compares equal to "1". A file that cannot
// be opened gives an empty string, which counts as not removable.
QString ReadFirstLine(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(f.readLine(64)).trimmed();
}

// Gives one spelling per folder, so that the duplicate test can compare strings: "/media//usb/"
// becomes "/media/usb". The size test keeps the root "/" from becoming empty.
QString CleanMountPath(const QString& path) {
  QString p = QDir::cleanPath(path);
  while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
  return p;
}

QList<RemovableDrive> SystemDrives() {
  QList<RemovableDrive> drives;
  auto add = [&](const QString& mountPath, const QString& label, const QString& fileSystem) {
    // The first entry for a path wins: a real volume that the environment variable names again
    // keeps its label.
    const QString path = CleanMountPath(mountPath);
    for (const RemovableDrive& d : drives)
      if (d.mountPath == path) return;
    drives.append({path, label, fileSystem, RemovableDriveText(path, label, fileSystem)});
  };
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady()) continue;
    // File systems without a device under /dev/, such as tmpfs, drop out here.
    if (!IsRemovableBlockDevice(QString::fromLocal8Bit(volume.device()))) continue;
    add(volume.rootPath(), volume.name(), QString::fromLatin1(volume.fileSystemType()));
  }
  const QString extra = qEnvironmentVariable("ORVANE_REMOVABLE");
  for (const QString& folder : extra.split(u':', Qt::SkipEmptyParts)) {
    const QFileInfo info(folder);
    if (!info.isAbsolute() || !info.isDir()) continue;
    add(info.absoluteFilePath(), {}, QString::fromLatin1(QStorageInfo(folder).fileSystemType()));
  }
  return drives;
}

}  // namespace

std::function<QList<RemovableDrive>()>& RemovableDriveSource() {
  static std::function<QList<RemovableDrive>()> source;
  return source;
}

QList<RemovableDrive> ListRemovableDrives() {
  const auto& source = RemovableDriveSource();
  return source ? source() : SystemDrives();
}

// The strings go into one arg() call, which replaces all places in a single pass; a label that
// itself contains "%1" is therefore shown as it is.
QString RemovableDriveText(const QString& mountPath, const QString& label, const QString& fileSystem) {
  const QString shown = label.isEmpty() ? LangText(u"NEW", u"1036").left(255) : label;
  return QStringLiteral("%1 (%2)[%3]").arg(mountPath, shown, fileSystem);
}

bool IsRemovableBlockDevice(const QString& device, const QString& sysRoot) {
  if (!device.startsWith(QLatin1String("/dev/"))) return false;
  const QString name = QFileInfo(device).fileName();
  if (name.isEmpty()) return false;
  // /sys/class/block/<name> leads to the disk's own folder, or for a
  // partition to a folder inside the disk's.
  const QString own = QFileInfo(sysRoot + QStringLiteral("/class/block/") + name).canonicalFilePath();
  if (own.isEmpty()) return false;
  QString disk = own;
  // For "/dev/sdb1" the link ends in ".../block/sdb/sdb1", which has a "partition" entry, so the
  // parent gives "sdb" and block/sdb/removable is read. A whole disk "sdb" has no such entry and
  // is used directly.
  if (QFileInfo::exists(own + QStringLiteral("/partition"))) disk = QFileInfo(own).path();
  const QString diskName = QFileInfo(disk).fileName();
  return ReadFirstLine(sysRoot + QStringLiteral("/block/") + diskName + QStringLiteral("/removable")) ==
         QLatin1String("1");
}

QString ChosenMountPath(const QComboBox* combo) {
  if (!combo || combo->currentIndex() < 0) return {};
  return combo->currentData().toString();
}

QString DriveListText(const RemovableDrive& drive, const QFontMetrics& metrics, int width) {
  if (!drive.text.startsWith(drive.mountPath)) return drive.text;
  const QString tail = drive.text.mid(drive.mountPath.size());
  // With a width of 200 and a tail of 120 the path gets 80. With a width of 100 the difference is
  // -20, so the minimum applies and the result is wider than asked.
  const int room = std::max(metrics.horizontalAdvance(QStringLiteral("/m…")), width - metrics.horizontalAdvance(tail));
  return metrics.elidedText(drive.mountPath, Qt::ElideMiddle, room) + tail;
}

// The combo is the parent and so deletes the refresher. Nothing is listed until Fill() is called
// or a tick finds a drive.
DriveListRefresher::DriveListRefresher(QComboBox* combo, QWidget* page, QIcon icon)
    : QObject(combo), combo_(combo), icon_(std::move(icon)) {
  connect(combo_, &QComboBox::currentIndexChanged, this,
          [this] { combo_->setToolTip(combo_->currentData(Qt::ToolTipRole).toString()); });
  timer_.setInterval(2000);
  connect(&timer_, &QTimer::timeout, this, &DriveListRefresher::Refresh);
  if (page) page->installEventFilter(this);
}

void DriveListRefresher::Fill() {
  // Must be read before clear(), which drops the item data.
  const QString chosen = ChosenMountPath(combo_);
  const QList<RemovableDrive> drives = ListRemovableDrives();
  combo_->clear();
  // The room for the text: the combo less its icon, arrow and frame.
  const int room = combo_->width() - combo_->iconSize().width() - 48;
  for (const RemovableDrive& d : drives) {
    combo_->addItem(icon_, DriveListText(d, combo_->fontMetrics(), room), d.mountPath);
    combo_->setItemData(combo_->count() - 1, d.text, Qt::ToolTipRole);
  }
  int index = chosen.isEmpty() ? -1 : combo_->findData(chosen);
  if (index < 0 && combo_->count() > 0) index = 0;
  combo_->setCurrentIndex(index);
  // Set by hand because adding the first item can already make it current, before its tooltip is
  // stored; setCurrentIndex(0) then changes nothing and sends no signal.
  combo_->setToolTip(combo_->currentData(Qt::ToolTipRole).toString());
  emit filled();
}

// Compares the tooltips, since the visible text may be shortened. A changed order counts as a
// change too.
bool DriveListRefresher::Refresh() {
  const QList<RemovableDrive> drives = ListRemovableDrives();
  bool same = drives.size() == combo_->count();
  for (int i = 0; same && i < drives.size(); ++i)
    same = combo_->itemData(i, Qt::ToolTipRole).toString() == drives[i].text &&
           combo_->itemData(i).toString() == drives[i].mountPath;
  if (same) return false;
  Fill();
  return true;
}

// Only watches: the event still reaches the page.
bool DriveListRefresher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show)
    timer_.start();
  else if (event->type() == QEvent::Hide)
    timer_.stop();
  return QObject::eventFilter(watched, event);
}

}  // namespace orvane
