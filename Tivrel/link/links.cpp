// The links by link type. Links this build does not carry yet answer with a
// code of their own (KX_GetError gives its text).
#include "link/links.h"
#include "link/tcp_link.h"

namespace tivrel {
namespace {

template <int Code>
int MissingLink(const LinkCall&) {
  return Code;
}

LinkTable MakeDefaultLinks() {
  LinkTable t;
  t.byType[LINK_TCP] = TcpSendBlocks;
  t.byType[LINK_UDP] = MissingLink<KX_ERR_NO_LINK_UDP>;
  t.byType[LINK_SERIAL] = MissingLink<KX_ERR_NO_LINK_SERIAL>;
  t.byType[LINK_USB_DISK] = MissingLink<KX_ERR_NO_LINK_USB_DISK>;
  return t;
}

}  // namespace

LinkTable& Links() {
  static LinkTable table = MakeDefaultLinks();
  return table;
}

}  // namespace tivrel
