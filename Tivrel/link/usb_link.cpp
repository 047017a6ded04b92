#include "link/usb_link.h"

#include <algorithm>

#include "platform/codepage.h"
#include "platform/disk_files.h"

namespace tivrel {
namespace {

// The family folders that a command's family makes sure of.
std::vector<const char*> FamilyFolders(int family) {
  if (family == USB_FAMILY_RM) return {"KX-R", "KX-M"};
  if (family == USB_FAMILY_N) return {"KX-N"};
  return {"KX-P"};
}

}  // namespace

std::vector<std::string> UsbDiskFiles(uint16_t command, int family, bool* refused) {
  *refused = false;
  const bool rm = family == USB_FAMILY_RM, n = family == USB_FAMILY_N;
  switch (command) {
    case CMD_SET_PARAMS:
      if (rm) return {"KX-R/kx_disp_cfg.usb", "KX-M/kx_disp_cfg.usb"};
      return {n ? "KX-N/kx_cfg.usb" : "KX-P/kx_cfg.usb"};
    case CMD_SEND_PROGRAM:
      if (rm) return {"KX-R/kx_disp_dat.usb", "KX-M/kx_disp_dat.usb"};
      return {n ? "KX-N/kx_dat.usb" : "KX-P/kx_dat.usb"};
    case CMD_UPDATE_CPU:
      if (rm) return {"KX-R/R9.cpu", "KX-M/M27.cpu"};
      return {n ? "KX-N/N5V.cpu" : "KX-P/P.cpu"};
    case CMD_UPDATE_FPGA:
      if (n) return {"KX-N/N5V.bin"};
      if (family == USB_FAMILY_P) return {"KX-P/P-FPGA.bin"};
      *refused = true;
      return {};
    case CMD_SET_SCAN_TABLE: return {n ? "KX-N/kx_line.usb" : "KX-P/kx_line.usb"};
    case CMD_SET_GAMMA: return {"KX-N/kx_gama.usb"};
    default: return {};
  }
}

int UsbDiskWriteFiles(const LinkCall& call) {
  bool refused = false;
  const std::vector<std::string> files = UsbDiskFiles(call.command, call.target.usbFamily, &refused);
  if (files.empty() && !refused) return 0;  // a command without a file on the disk

  // The disk is carried as its mount path: "/" between levels, and a root
  // that names no folder of its own (empty or relative) is refused rather
  // than writing into the file system's root or the current folder.
  std::string root = plat::Utf16ToUtf8(
      std::u16string_view(call.target.usbRoot, plat::Utf16Length(call.target.usbRoot, std::size(call.target.usbRoot))));
  std::replace(root.begin(), root.end(), '\\', '/');
  if (root.empty() || root.front() != '/') return KX_ERR_CREATE_FOLDER;
  if (root.back() != '/') root += '/';
  // The disk's own folder must be there: a disk taken out leaves an empty
  // mount path, and folders made there would land on the computer's own
  // disk. Below it, "zelmar" and the family folders come from whoever had
  // the disk before, so a level that is a link or lies on another device is
  // refused rather than written through.
  std::vector<std::pair<std::string, plat::DiskFolder>> folders;  // each opened once
  for (const char* family : FamilyFolders(call.target.usbFamily)) {
    plat::DiskFolder folder(root, std::string("zelmar/") + family, true);
    if (!folder.ok()) return KX_ERR_CREATE_FOLDER;
    folders.emplace_back(family, std::move(folder));
  }
  if (refused) return KX_ERR_NO_FPGA_FILE;

  // A file goes only into a folder that is there: the scan and gamma tables
  // of a family without their folder are not written.
  for (const std::string& file : files) {
    const size_t slash = file.find('/');
    const std::string level = file.substr(0, slash), name = file.substr(slash + 1);
    auto folder = std::find_if(folders.begin(), folders.end(), [&](const auto& f) { return f.first == level; });
    if (folder == folders.end())
      folder = folders.emplace(folders.end(), level, plat::DiskFolder(root, "zelmar/" + level, false));
    if (!folder->second.WriteFile(name, call.payload, call.length, call.payloadFile)) return KX_ERR_OPEN_FILE;
  }
  return 0;
}

}  // namespace tivrel
