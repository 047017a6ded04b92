// The USB-disk link: nothing is transmitted; a command's payload is written
// unchanged into the file that the controller family and the command name,
// in the "zelmar" folder of the disk.
#pragma once

#include <string>
#include <vector>

#include "link/links.h"

namespace tivrel {

// The files a command writes for a family, relative to the "zelmar" folder,
// in the order they are written. Empty for a command that writes nothing;
// *refused is set for the FPGA image of a family without an FPGA file.
std::vector<std::string> UsbDiskFiles(uint16_t command, int family, bool* refused);

// The LINK_USB_DISK branch of SendCommand. 0; -17 when the "zelmar" folder or
// a family folder cannot be created or is not a real folder on the disk (a
// symbolic link, a file, another device), also for a root that is empty,
// not an absolute path, or not an existing folder; -40 for an FPGA image the family has no file for; -12 when
// a file cannot be written whole, or its name is taken by something other
// than a regular file (no partial file is left; what was there before stays
// as it was).
int UsbDiskWriteFiles(const LinkCall& call);

}  // namespace tivrel
