// The simulator's side of a USB disk: what a controller finds in the
// "zelmar" folder of a disk that the USB-disk link wrote to.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sim {

struct UsbDiskContents {
  std::set<std::string> folders;                          // "KX-N", ...
  std::map<std::string, std::vector<uint8_t>> files;      // "KX-N/kx_dat.usb" -> its bytes
};

// Reads everything below root/zelmar (paths relative to it, "/" between
// levels). Empty when there is no such folder.
UsbDiskContents ReadUsbDisk(const std::string& root);

}  // namespace sim
