// The layout of a ZIP archive in memory, read from its central directory and
// checked before anything of it is unpacked.
//
// Taken are archives on one disk, with or without the ZIP64 records, whose
// entries are stored or deflated. Bytes before the first entry (a
// self-extracting stub) are fine when the recorded offsets count them: the
// central directory must lie exactly where the end record says. Refused is
// any archive whose records run outside the data or contradict each other,
// an entry whose local header does not repeat its name and method (nor,
// when no data descriptor is announced, its CRC and sizes), and
// entries that share bytes: each entry's local header and data must lie
// before the central directory and apart from every other entry's, so that
// no two entries unpack the same compressed data (the overlapping-entry
// bomb). Names are not judged here; the caller decides what they mean.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace update {

struct ZipEntryLayout {
  std::string_view name;  // the raw bytes of the central directory's name
  uint16_t versionMadeBy = 0;
  uint16_t flags = 0;
  uint16_t method = 0;  // 0 stored, 8 deflated
  uint16_t dosTime = 0, dosDate = 0;
  uint32_t crc = 0;
  uint32_t externalAttributes = 0;
  uint64_t compressedSize = 0;
  uint64_t uncompressedSize = 0;
  uint64_t headerOffset = 0;  // the local header
  uint64_t dataOffset = 0;    // the entry's (compressed) data
};

struct ZipLayout {
  std::vector<ZipEntryLayout> entries;  // in central-directory order
  uint64_t centralOffset = 0;
  uint64_t centralSize = 0;
  uint64_t totalUncompressed = 0;  // the entries' declared sizes added up
};

// Reads and checks the layout of the size bytes at data. False with a short
// English reason (for logs and tests) when the archive is refused. The
// entries' names point into data.
bool ReadZipLayout(const unsigned char* data, size_t size, ZipLayout* layout, std::string* why = nullptr);

}  // namespace update
