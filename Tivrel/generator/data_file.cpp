/*
 * Writes bytes front to back through a buffer, and on top of that assembles an area's block, whose
 * page headers must stand before all its pixels. end_ advances even without a file, so offsets and
 * sizes come out the same. The calls for an item run StartItem, then BeginItem with PutPage or
 * else PutItemData, then EndItem; Finish follows the last item. Beginning the last item fixes the
 * size of the page table, and the pixels held back until then are copied in behind it.
 */
#include "generator/data_file.h"

#include <algorithm>
#include <limits>

#include "generator/bytes.h"
#include "generator/program_set.h"
#include "generator/renderers.h"

namespace tivrel {
namespace {

// Large enough that small pages (a few hundred bytes of bit planes) do not
// each cost a system call, small next to the pages of a full-colour video.
constexpr size_t kBufferSize = size_t{1} << 20;
// What the pixels of an area's earlier items may take in memory; the rest
// waits in a scratch file.
constexpr size_t kHeldInMemory = size_t{8} << 20;
constexpr size_t kAreaHeaderSize = 16;
constexpr size_t kPageHeaderSize = 8;

}  // namespace

DataFileWriter::DataFileWriter(const std::string& path) : path_(path) {
  if (!path.empty() && file_.Create(path)) buffer_.reserve(kBufferSize);
}

void DataFileWriter::Write(uint64_t at, const uint8_t* data, size_t size) {
  if (created() && size > 0 && !file_.WriteAt(at, data, size)) throw GenerationStop{KX_ERR_OPEN_FILE};
}

// The buffer's first byte belongs at end_ minus the buffer's size, so this has to run before end_
// moves on for new bytes.
void DataFileWriter::Flush() {
  Write(end_ - buffer_.size(), buffer_.data(), buffer_.size());
  buffer_.clear();
}

void DataFileWriter::Append(const uint8_t* data, size_t size) {
  if (!created()) {
    end_ += size;
    return;
  }
  if (buffer_.size() + size > kBufferSize) {
    Flush();
    // The buffer is empty here, so a large piece can go straight to its offset and the buffer
    // still ends at end_.
    if (size >= kBufferSize) {
      Write(end_, data, size);
      end_ += size;
      return;
    }
  }
  buffer_.insert(buffer_.end(), data, data + size);
  end_ += size;
}

void DataFileWriter::AppendFilled(uint8_t value, size_t size) {
  const std::vector<uint8_t> chunk(std::min(size, kBufferSize), value);
  while (size > 0) {
    const size_t n = std::min(size, chunk.size());
    Append(chunk.data(), n);
    size -= n;
  }
}

uint64_t DataFileWriter::Skip(size_t size) {
  // Zeros for now: a hole that is still in the buffer when it is patched
  // costs no write of its own.
  const uint64_t at = end_;
  AppendFilled(0, size);
  return at;
}

// The range may straddle the flushed part and the buffer. With end_ at 100 and 30 bytes buffered
// the split is at 70: a patch of 20 bytes at 60 writes 10 to the file and copies 10 to the start
// of the buffer.
void DataFileWriter::Patch(uint64_t at, const uint8_t* data, size_t size) {
  const uint64_t buffered = end_ - buffer_.size();
  if (at < buffered) {
    const size_t before = static_cast<size_t>(std::min<uint64_t>(size, buffered - at));
    Write(at, data, before);
    at += before;
    data += before;
    size -= before;
  }
  if (size > 0 && created()) std::copy_n(data, size, buffer_.data() + (at - buffered));
}

bool DataFileWriter::Commit() {
  if (!created()) return false;
  try {
    Flush();
  } catch (const GenerationStop&) {
    return false;
  }
  return file_.Commit();
}

// Clears only the item's own counters; pages_, headers_ and pixels_ run on over the whole area.
void AreaPageWriter::StartItem(bool last) {
  last_ = last;
  itemBegun_ = false;
  itemPages_ = 0;
  pageBytes_ = 0;
  itemPixels_ = 0;
}

void AreaPageWriter::BeginItem(int count, size_t pageBytes) {
  // Once the page table is sized no item may add to it; a renderer that
  // begins twice is at fault.
  if (open_ || itemBegun_ || count < 0) throw GenerationStop{KX_ERR_DRAWING};
  // Subtracting first keeps the sum from overflowing. With 65000 pages so far, an item of 535
  // passes and one of 536 stops.
  if (count > 0xFFFF - pages_) throw GenerationStop{KX_ERR_OUT_OF_RANGE};
  pages_ += count;
  itemPages_ = count;
  pageBytes_ = pageBytes;
  itemBegun_ = true;
  headers_.reserve(kPageHeaderSize * static_cast<size_t>(pages_));
  if (last_) {
    Open();
  } else if (file_.created() && spilled_ == 0) {
    const uint64_t want = pending_.size() + static_cast<uint64_t>(count) * pageBytes;
    pending_.reserve(static_cast<size_t>(std::min<uint64_t>(want, kHeldInMemory)));
  }
}

void AreaPageWriter::PutPage(const uint8_t* header, const uint8_t* pixels) {
  // Headers are counted over the whole area, so EndItem must have padded the earlier items to
  // their announced counts.
  const size_t given = headers_.size() / kPageHeaderSize;
  if (!itemBegun_ || given >= static_cast<size_t>(pages_)) throw GenerationStop{KX_ERR_DRAWING};
  headers_.insert(headers_.end(), header, header + kPageHeaderSize);
  PutPixels(pixels, pageBytes_);
}

void AreaPageWriter::PutItemData(int count, const std::vector<uint8_t>& data) {
  // A page size of 0 leaves EndItem no pixels to pad. For three pages, data starts with 24 header
  // bytes and the rest is pixels.
  BeginItem(count, 0);
  const size_t headerBytes = kPageHeaderSize * static_cast<size_t>(count);
  headers_.insert(headers_.end(), data.begin(), data.begin() + static_cast<ptrdiff_t>(headerBytes));
  PutPixels(data.data() + headerBytes, data.size() - headerBytes);
}

void AreaPageWriter::EndItem() {
  if (!itemBegun_) return;
  const size_t want = kPageHeaderSize * static_cast<size_t>(pages_);
  if (headers_.size() < want) headers_.resize(want, 0);
  const uint64_t wantPixels = static_cast<uint64_t>(pageBytes_) * static_cast<uint64_t>(itemPages_);
  if (itemPixels_ >= wantPixels) return;
  // The bit-plane encoders clear a bit to light an LED, so 0xFF leaves eight dark.
  const std::vector<uint8_t> unlit(static_cast<size_t>(std::min<uint64_t>(wantPixels - itemPixels_, kBufferSize)),
                                   0xFF);
  while (itemPixels_ < wantPixels)
    PutPixels(unlit.data(), static_cast<size_t>(std::min<uint64_t>(wantPixels - itemPixels_, unlit.size())));
}

void AreaPageWriter::PutPixels(const uint8_t* data, size_t size) {
  if (open_) {
    file_.Append(data, size);
  } else if (file_.created()) {
    Hold(data, size);
  }
  itemPixels_ += size;
  pixels_ += size;
}

void AreaPageWriter::Hold(const uint8_t* data, size_t size) {
  // Once anything has spilled, later pixels follow it even if they would fit in memory, since Open
  // copies memory first and the scratch file second.
  if (spilled_ == 0 && pending_.size() + size <= kHeldInMemory) {
    pending_.insert(pending_.end(), data, data + size);
    return;
  }
  if (!spill_.isOpen() && !spill_.Create(file_.path())) throw GenerationStop{KX_ERR_OPEN_FILE};
  if (!spill_.WriteAt(spilled_, data, size)) throw GenerationStop{KX_ERR_OPEN_FILE};
  spilled_ += size;
}

void AreaPageWriter::Open() {
  start_ = file_.Skip(kAreaHeaderSize + kPageHeaderSize * static_cast<size_t>(pages_));
  file_.Append(pending_.data(), pending_.size());
  std::vector<uint8_t>().swap(pending_);
  if (spilled_ > 0) {
    std::vector<uint8_t> chunk(kBufferSize);
    for (uint64_t at = 0; at < spilled_;) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(spilled_ - at, chunk.size()));
      if (!spill_.ReadAt(at, chunk.data(), n)) throw GenerationStop{KX_ERR_OPEN_FILE};
      file_.Append(chunk.data(), n);
      at += n;
    }
    spill_.Discard();
    spilled_ = 0;
  }
  open_ = true;
}

void AreaPageWriter::Finish(const AreaEntry& area) {
  // Still closed when no last item began; the table is then sized for the pages counted so far.
  if (!open_) Open();
  const uint64_t blockSize = kAreaHeaderSize + headers_.size() + pixels_;
  if (blockSize > std::numeric_limits<uint32_t>::max()) throw GenerationStop{KX_ERR_OUT_OF_RANGE};
  uint8_t head[kAreaHeaderSize];
  WriteAreaPrefix(head, area.layer, static_cast<uint32_t>(blockSize), 1, area.rect);
  PutLE16(head + 14, pages_);
  file_.Patch(start_, head, sizeof head);
  // This fills the hole exactly only after EndItem has brought headers_ up to 8 bytes for every
  // counted page.
  file_.Patch(start_ + kAreaHeaderSize, headers_.data(), headers_.size());
}

}  // namespace tivrel
