// Arbitrary bytes as an update package: the layout check never reads outside
// the bytes, what it accepts keeps every entry apart and before the central
// directory, and the extraction of an accepted package into a staging folder
// writes at most what the entries declare.
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/package.h"
#include "core/zip_layout.h"

namespace {

const QString& Folder() {
  static const QString folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    return QString::fromLocal8Bit(tmp && *tmp ? tmp : "/tmp") + QStringLiteral("/package_fuzz_%1/").arg(getpid());
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  update::ZipLayout layout;
  if (!update::ReadZipLayout(data, size, &layout)) return 0;
  std::vector<std::pair<uint64_t, uint64_t>> spans;
  for (const update::ZipEntryLayout& e : layout.entries) {
    if (e.dataOffset < e.headerOffset || e.compressedSize > layout.centralOffset ||
        e.dataOffset > layout.centralOffset - e.compressedSize)
      std::abort();
    if (e.name.data() < reinterpret_cast<const char*>(data) ||
        e.name.data() + e.name.size() > reinterpret_cast<const char*>(data) + size)
      std::abort();
    spans.emplace_back(e.headerOffset, e.dataOffset + e.compressedSize);
  }
  std::sort(spans.begin(), spans.end());
  for (size_t i = 1; i < spans.size(); ++i)
    if (spans[i].first < spans[i - 1].second) std::abort();
  if (layout.centralOffset + layout.centralSize > size) std::abort();

  // The accepted package unpacked.
  QDir().mkpath(Folder());
  const QString path = Folder() + QStringLiteral("package.zip");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
  file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  file.close();
  update::PackageFile package;
  if (!package.Open(path)) return 0;
  const QString staging = Folder() + QStringLiteral("staging");
  update::ExtractPackage(package, staging);
  quint64 written = 0;
  for (QDirIterator it(staging, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
    written += static_cast<quint64>(QFileInfo(it.next()).size());
  if (written > layout.totalUncompressed) std::abort();
  QDir(staging).removeRecursively();
  return 0;
}
