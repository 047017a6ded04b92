/*
 * Reads everything below a disk's "zelmar" folder into memory, as a set of folders and a map from
 * file path to content.
 */
#include "usb_disk.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace sim {

UsbDiskContents ReadUsbDisk(const std::string& root) {
  namespace fs = std::filesystem;
  UsbDiskContents contents;
  const fs::path base = fs::path(root) / "zelmar";
  std::error_code ec;
  // The error code replaces exceptions: a missing folder gives empty contents, and a failed step
  // ends the walk.
  for (fs::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string relative = it->path().lexically_relative(base).generic_string();
    if (it->is_directory(ec)) {
      contents.folders.insert(relative);
    } else if (it->is_regular_file(ec)) {
      std::ifstream in(it->path(), std::ios::binary);
      contents.files[relative].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  return contents;
}

}  // namespace sim
