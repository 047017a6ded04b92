// The program-data file as the generator writes it: front to back while the
// renderers draw, with the sizes, counts and page tables that are known only
// when an area or a program ends patched in place. Memory holds a write
// buffer and an area's page headers, not the pages themselves, so that a long
// video costs its file and not its size again in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

namespace tivrel {

struct AreaEntry;

// Thrown from inside a renderer to stop the generation with a result code:
// the file cannot be written, or an area would hold more pages than it can.
struct GenerationStop {
  int result;
};

class DataFileWriter {
 public:
  // Creates the file under a temporary name next to path. When it cannot be
  // created, what is written is dropped and created() is false: the
  // renderers still run, so that a fault of theirs is the result reported.
  explicit DataFileWriter(const std::string& path);
  DataFileWriter(const DataFileWriter&) = delete;
  DataFileWriter& operator=(const DataFileWriter&) = delete;

  bool created() const { return file_.isOpen(); }
  const std::string& path() const { return path_; }
  // The size of the file so far, holes included.
  uint64_t position() const { return end_; }

  void Append(const uint8_t* data, size_t size);
  void AppendFilled(uint8_t value, size_t size);
  // Leaves size bytes to be written later with Patch; returns their offset.
  uint64_t Skip(size_t size);
  // Writes over bytes already given (a hole that Skip left).
  void Patch(uint64_t at, const uint8_t* data, size_t size);
  // Writes what is buffered and gives the file its name. False when the
  // file was not created or a write failed.
  bool Commit();

 private:
  void Flush();
  void Write(uint64_t at, const uint8_t* data, size_t size);

  std::string path_;
  plat::NewFile file_;
  std::vector<uint8_t> buffer_;  // the bytes that end at end_
  uint64_t end_ = 0;
};

// The pages of one picture-and-text area on their way into the file. The
// block holds the page headers of all its items before all their pixels,
// and an item's page count is known only when its pages begin, so the pixels
// of every item but the last wait (in memory, then in a scratch file next to
// the data file when they grow large); the last item's (the only one's, in
// the usual area of one video or one text) go to the file as they are drawn.
class AreaPageWriter {
 public:
  explicit AreaPageWriter(DataFileWriter& file) : file_(file) {}

  // Before each item is rendered; last is true for the area's last item.
  void StartItem(bool last);
  // The item's pages begin: count pages of pageBytes pixel bytes each.
  // Throws GenerationStop when the area would hold more than 65535 pages.
  void BeginItem(int count, size_t pageBytes);
  // One page: its 8-byte header and its pageBytes pixel bytes.
  void PutPage(const uint8_t* header, const uint8_t* pixels);
  // An item rendered into memory: count headers, then all its pixels.
  void PutItemData(int count, const std::vector<uint8_t>& data);
  // Pages that the item announced and did not give keep an empty header and
  // unlit pixels, as in a page buffer that was never drawn on.
  void EndItem();

  bool itemBegun() const { return itemBegun_; }
  int pageCount() const { return pages_; }

  // Writes the area's prefix, page count and page headers. Throws
  // GenerationStop when the block is too large for its size field.
  void Finish(const AreaEntry& area);

 private:
  void Open();
  void PutPixels(const uint8_t* data, size_t size);
  void Hold(const uint8_t* data, size_t size);

  DataFileWriter& file_;
  std::vector<uint8_t> headers_;
  std::vector<uint8_t> pending_;  // pixels of the items before the last
  plat::NewFile spill_;           // and those past what memory holds
  uint64_t spilled_ = 0;
  bool open_ = false;             // the page table is sized; pixels go to the file
  bool last_ = false;
  bool itemBegun_ = false;
  int pages_ = 0;
  int itemPages_ = 0;
  size_t pageBytes_ = 0;
  uint64_t itemPixels_ = 0;
  uint64_t pixels_ = 0;
  uint64_t start_ = 0;
};

}  // namespace tivrel
