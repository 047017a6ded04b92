// The pages' side of the removable-disk files (platform/disk_files.h): the
// same calls with the mount path and the paths below it as QStrings. Every
// file on a disk is written, read, copied, deleted and searched through
// these, never through QFile on a path joined by hand, so that nothing on
// the disk can lead a write elsewhere.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/disk_files.h"

namespace orvane::disk {

inline std::string Path(const QString& path) { return QFile::encodeName(path).toStdString(); }

inline bool MakeFolders(const QString& mount, const QString& relative) {
  return plat::MakeDiskFolders(Path(mount), Path(relative));
}
inline bool IsFolder(const QString& mount, const QString& relative) {
  return plat::IsDiskFolder(Path(mount), Path(relative));
}
inline bool WriteFile(const QString& mount, const QString& relativeFile, const QByteArray& bytes) {
  return plat::WriteDiskFile(Path(mount), Path(relativeFile), bytes.constData(), size_t(bytes.size()));
}
// False when the file is missing, no regular file, or larger than maxBytes.
inline bool ReadFile(const QString& mount, const QString& relativeFile, QByteArray& out,
                     size_t maxBytes = size_t(64) << 20) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadDiskFile(Path(mount), Path(relativeFile), bytes, maxBytes)) return false;
  out = QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  return true;
}
inline qint64 FileSize(const QString& mount, const QString& relativeFile) {
  return plat::DiskFileSize(Path(mount), Path(relativeFile));
}
// A file made piece by piece onto the disk under a temporary name and synced
// while other work goes on; staged.Commit() gives it its name.
inline bool StageFile(plat::StagedDiskFile& staged, const QString& mount, const QString& relativeFile,
                      const std::function<bool(const plat::DiskWrite& write)>& produce) {
  return staged.Stage(Path(mount), Path(relativeFile), produce);
}
// A file of the computer's own onto the disk.
inline bool CopyIntoDisk(const QString& source, const QString& mount, const QString& relativeFile) {
  return plat::CopyIntoDisk(Path(source), Path(mount), Path(relativeFile));
}
inline bool CopyFile(const QString& mount, const QString& from, const QString& to) {
  return plat::CopyDiskFile(Path(mount), Path(from), Path(to));
}
inline bool RemoveFile(const QString& mount, const QString& relativeFile) {
  return plat::RemoveDiskFile(Path(mount), Path(relativeFile));
}
// Regular files below mount/relative whose name matches, as paths relative
// to mount; no link is followed.
inline QStringList FindFiles(const QString& mount, const QString& relative,
                             const std::function<bool(const QString& name)>& matches) {
  QStringList found;
  for (const std::string& f : plat::FindDiskFiles(Path(mount), Path(relative), [&](const std::string& name) {
         return matches(QFile::decodeName(QByteArray::fromStdString(name)));
       }))
    found << QFile::decodeName(QByteArray::fromStdString(f));
  return found;
}

}  // namespace orvane::disk
