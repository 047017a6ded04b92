#include "core/zip_layout.h"

#include <algorithm>
#include <cstring>

namespace update {
namespace {

constexpr uint32_t kLocalSig = 0x04034B50;
constexpr uint32_t kCentralSig = 0x02014B50;
constexpr uint32_t kEndSig = 0x06054B50;
constexpr uint32_t kZip64EndSig = 0x06064B50;
constexpr uint32_t kZip64LocatorSig = 0x07064B50;
constexpr size_t kEndBytes = 22, kLocatorBytes = 20, kZip64EndBytes = 56, kCentralBytes = 46, kLocalBytes = 30;
constexpr uint16_t kZip64ExtraId = 0x0001;

uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const unsigned char* p) { return U16(p) | static_cast<uint32_t>(U16(p + 2)) << 16; }
uint64_t U64(const unsigned char* p) { return U32(p) | static_cast<uint64_t>(U32(p + 4)) << 32; }

bool Refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

// The end record: the last signature whose comment reaches exactly to the
// end of the data; npos when there is none.
size_t FindEnd(const unsigned char* data, size_t size) {
  if (size < kEndBytes) return std::string_view::npos;
  const size_t lowest = size - kEndBytes > 0xFFFF ? size - kEndBytes - 0xFFFF : 0;
  for (size_t at = size - kEndBytes + 1; at-- > lowest;)
    if (U32(data + at) == kEndSig && at + kEndBytes + U16(data + at + 20) == size) return at;
  return std::string_view::npos;
}

// The values of a ZIP64 extra field that replace the saturated ones of a
// central header, in the order the format gives them. False when a
// saturated value has no replacement.
bool ApplyZip64Extra(const unsigned char* extra, size_t length, ZipEntryLayout* e, uint32_t* diskStart) {
  const bool needSize = e->uncompressedSize == 0xFFFFFFFF, needCompressed = e->compressedSize == 0xFFFFFFFF,
             needOffset = e->headerOffset == 0xFFFFFFFF, needDisk = *diskStart == 0xFFFF;
  if (!needSize && !needCompressed && !needOffset && !needDisk) return true;
  for (size_t at = 0; at + 4 <= length;) {
    const uint16_t id = U16(extra + at), n = U16(extra + at + 2);
    if (at + 4 + n > length) return false;
    if (id == kZip64ExtraId) {
      const unsigned char* p = extra + at + 4;
      const unsigned char* end = p + n;
      auto take64 = [&](uint64_t* v) {
        if (end - p < 8) return false;
        *v = U64(p);
        p += 8;
        return true;
      };
      if (needSize && !take64(&e->uncompressedSize)) return false;
      if (needCompressed && !take64(&e->compressedSize)) return false;
      if (needOffset && !take64(&e->headerOffset)) return false;
      if (needDisk) {
        if (end - p < 4) return false;
        *diskStart = U32(p);
      }
      return true;
    }
    at += 4 + n;
  }
  return false;
}

// Without a data descriptor (flag bit 3) the local header carries the CRC
// and both sizes itself, and a tool that unpacks by the local headers goes by
// them: a package whose two records disagree is damaged, whichever is right.
// Saturated local sizes are taken from the local ZIP64 extra field, which
// then holds both (the uncompressed size first).
bool LocalRecordAgrees(const unsigned char* local, const unsigned char* extra, size_t extraLength,
                       const ZipEntryLayout& entry) {
  if ((U16(local + 6) & 0x0008) != 0 || (entry.flags & 0x0008) != 0) return true;
  uint64_t compressed = U32(local + 18), uncompressed = U32(local + 22);
  if (compressed == 0xFFFFFFFF || uncompressed == 0xFFFFFFFF) {
    bool found = false;
    for (size_t at = 0; at + 4 <= extraLength;) {
      const uint16_t id = U16(extra + at), n = U16(extra + at + 2);
      if (at + 4 + n > extraLength) return false;
      if (id == kZip64ExtraId) {
        if (n < 16) return false;
        uncompressed = U64(extra + at + 4);
        compressed = U64(extra + at + 12);
        found = true;
        break;
      }
      at += 4 + n;
    }
    if (!found) return false;
  }
  return U32(local + 14) == entry.crc && compressed == entry.compressedSize && uncompressed == entry.uncompressedSize;
}

}  // namespace

bool ReadZipLayout(const unsigned char* data, size_t size, ZipLayout* layout, std::string* why) {
  *layout = {};
  const size_t end = FindEnd(data, size);
  if (end == std::string_view::npos) return Refuse(why, "no end record");
  const unsigned char* e = data + end;
  uint64_t disk = U16(e + 4), centralDisk = U16(e + 6), onDisk = U16(e + 8), count = U16(e + 10);
  uint64_t centralSize = U32(e + 12), centralOffset = U32(e + 16);
  // Where the central directory must end: at the ZIP64 end record when there
  // is one, else at the end record.
  uint64_t centralEnd = end;
  if (end >= kLocatorBytes && U32(data + end - kLocatorBytes) == kZip64LocatorSig) {
    const unsigned char* loc = data + end - kLocatorBytes;
    const uint64_t record = U64(loc + 8);
    const uint32_t disks = U32(loc + 16);
    if (U32(loc + 4) != 0 || disks > 1) return Refuse(why, "more than one disk");
    if (record > end - kLocatorBytes || end - kLocatorBytes - record < kZip64EndBytes)
      return Refuse(why, "ZIP64 end record out of place");
    const unsigned char* z = data + record;
    // The record's own size counts what follows its first 12 bytes; it must
    // reach the locator exactly.
    if (U32(z) != kZip64EndSig || U64(z + 4) != end - kLocatorBytes - record - 12)
      return Refuse(why, "damaged ZIP64 end record");
    const uint64_t z64[] = {U32(z + 16), U32(z + 20), U64(z + 24), U64(z + 32), U64(z + 40), U64(z + 48)};
    uint64_t* old[] = {&disk, &centralDisk, &onDisk, &count, &centralSize, &centralOffset};
    const uint64_t saturated[] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    for (int i = 0; i < 6; ++i) {
      if (*old[i] != saturated[i] && *old[i] != z64[i]) return Refuse(why, "end records disagree");
      *old[i] = z64[i];
    }
    centralEnd = record;
  }
  if (disk != 0 || centralDisk != 0 || onDisk != count) return Refuse(why, "more than one disk");
  // The offsets count every byte before the first entry: the directory lies
  // where the end record says, right before it.
  if (centralOffset > centralEnd || centralEnd - centralOffset != centralSize)
    return Refuse(why, "central directory not where the end record says");
  if (count > centralSize / kCentralBytes) return Refuse(why, "more entries than the central directory holds");

  layout->centralOffset = centralOffset;
  layout->centralSize = centralSize;
  layout->entries.reserve(static_cast<size_t>(std::min<uint64_t>(count, 1 << 16)));
  size_t at = static_cast<size_t>(centralOffset);
  for (uint64_t i = 0; i < count; ++i) {
    if (centralEnd - at < kCentralBytes || U32(data + at) != kCentralSig) return Refuse(why, "damaged central header");
    const unsigned char* c = data + at;
    const size_t nameLength = U16(c + 28), extraLength = U16(c + 30), commentLength = U16(c + 32);
    if (centralEnd - at - kCentralBytes < nameLength + extraLength + commentLength)
      return Refuse(why, "central header runs past the directory");
    ZipEntryLayout entry;
    entry.versionMadeBy = U16(c + 4);
    entry.flags = U16(c + 8);
    entry.method = U16(c + 10);
    entry.dosTime = U16(c + 12);
    entry.dosDate = U16(c + 14);
    entry.crc = U32(c + 16);
    entry.compressedSize = U32(c + 20);
    entry.uncompressedSize = U32(c + 24);
    entry.externalAttributes = U32(c + 38);
    entry.headerOffset = U32(c + 42);
    entry.name = std::string_view(reinterpret_cast<const char*>(c + kCentralBytes), nameLength);
    uint32_t diskStart = U16(c + 34);
    if (!ApplyZip64Extra(c + kCentralBytes + nameLength, extraLength, &entry, &diskStart))
      return Refuse(why, "damaged ZIP64 extra field");
    if (diskStart != 0) return Refuse(why, "more than one disk");
    at += kCentralBytes + nameLength + extraLength + commentLength;

    if (entry.method != 0 && entry.method != 8) return Refuse(why, "compression method other than store or deflate");
    if (entry.method == 0 && entry.compressedSize != entry.uncompressedSize)
      return Refuse(why, "stored entry with two sizes");
    // The local header and the data lie before the central directory.
    if (entry.headerOffset > centralOffset || centralOffset - entry.headerOffset < kLocalBytes)
      return Refuse(why, "local header out of place");
    const unsigned char* l = data + entry.headerOffset;
    const size_t localName = U16(l + 26), localExtra = U16(l + 28);
    if (U32(l) != kLocalSig || U16(l + 8) != entry.method) return Refuse(why, "damaged local header");
    if (centralOffset - entry.headerOffset - kLocalBytes < localName + localExtra)
      return Refuse(why, "local header runs into the central directory");
    if (localName != nameLength || std::memcmp(l + kLocalBytes, entry.name.data(), nameLength) != 0)
      return Refuse(why, "local and central names differ");
    if (!LocalRecordAgrees(l, l + kLocalBytes + localName, localExtra, entry))
      return Refuse(why, "local and central records differ");
    entry.dataOffset = entry.headerOffset + kLocalBytes + localName + localExtra;
    if (entry.compressedSize > centralOffset - entry.dataOffset)
      return Refuse(why, "entry data runs into the central directory");
    layout->totalUncompressed = entry.uncompressedSize > UINT64_MAX - layout->totalUncompressed
                                    ? UINT64_MAX
                                    : layout->totalUncompressed + entry.uncompressedSize;
    layout->entries.push_back(entry);
  }
  if (at != centralEnd) return Refuse(why, "central directory holds more than its entries");

  // No two entries share a byte: ordered by where they start, each ends
  // before the next begins.
  std::vector<std::pair<uint64_t, uint64_t>> spans;
  spans.reserve(layout->entries.size());
  for (const ZipEntryLayout& entry : layout->entries)
    spans.emplace_back(entry.headerOffset, entry.dataOffset + entry.compressedSize);
  std::sort(spans.begin(), spans.end());
  for (size_t i = 1; i < spans.size(); ++i)
    if (spans[i].first < spans[i - 1].second) return Refuse(why, "entries overlap");
  return true;
}

}  // namespace update
