// The links by link type.
#include "link/links.h"
#include "link/serial_link.h"
#include "link/tcp_link.h"
#include "link/udp_link.h"
#include "link/usb_link.h"

#include <string.h>

namespace tivrel {

WipedBytes::~WipedBytes() {
  // A plain memset on memory about to be freed may be optimised away; explicit_bzero is not.
  if (!bytes_.empty()) explicit_bzero(bytes_.data(), bytes_.size());
}

namespace {

LinkTable MakeDefaultLinks() {
  LinkTable t;
  t.byType[LINK_TCP] = TcpSendBlocks;
  t.byType[LINK_UDP] = UdpSendBlocks;
  t.byType[LINK_SERIAL] = SerialSendBlocks;
  t.byType[LINK_USB_DISK] = UsbDiskWriteFiles;
  return t;
}

}  // namespace

// Built on the first call; callers share this one writable table, so a replaced entry affects
// later lookups.
LinkTable& Links() {
  static LinkTable table = MakeDefaultLinks();
  return table;
}

}  // namespace tivrel
