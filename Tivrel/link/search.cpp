// The controller search: one fixed query broadcast from every local adapter,
// every answer parsed into a settings record.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "link/links.h"
#include "link/settings.h"
#include "link/udp_link.h"
#include "link/export_guard.h"

struct LedSettingList {
  std::mutex mutex;
  std::vector<LedSettingInfo> records;
};

namespace tivrel {
namespace {

// The live-list registry: a handle is usable from its creation until it is
// deleted. A search keeps its list alive until it ends, even when the list
// is deleted meanwhile.
std::mutex g_listsMutex;
std::map<const LedSettingList*, std::shared_ptr<LedSettingList>>& Lists() {
  static std::map<const LedSettingList*, std::shared_ptr<LedSettingList>> lists;
  return lists;
}

std::shared_ptr<LedSettingList> FindList(const LedSettingList* list) {
  std::lock_guard lock(g_listsMutex);
  const auto it = Lists().find(list);
  return it == Lists().end() ? nullptr : it->second;
}

bool SameText(const kxchar* a, const kxchar* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
    if (a[i] == 0) return true;
  }
  return true;
}

// Appends the record unless the list has one with the same MAC text.
void AppendFound(LedSettingList& list, const LedSettingInfo& record, int& appended) {
  std::lock_guard lock(list.mutex);
  for (const LedSettingInfo& r : list.records)
    if (SameText(r.macAddress, record.macAddress, std::size(r.macAddress))) return;
  if (appended >= KX_SEARCH_MAX_RECORDS) return;
  list.records.push_back(record);
  ++appended;
}

// One adapter's part of the search: the request, then every answer until 2 s
// pass without one or the adapter's deadline is reached.
void SearchAdapter(UdpLinkRecord& record, int n, LedSettingList& list, int& appended) {
  if (!CreateLinkSocket(record.link, 1)) return;
  MakeBroadcastAddress(record);
  uint8_t request[kMaxPacket];
  const auto mask = BuildQueryPayload(kSearchQueryMask);
  const size_t length = BuildPacket(request, 1, CMD_QUERY, 0, mask.data(), mask.size());
  if (!BindToAdapter(record, n) ||
      plat::SendDatagram(record.link.socket, request, length, record.destination, record.destinationPort,
                         plat::DeadlineIn(record.link.timeoutMs)) != plat::NetStatus::Ok) {
    CloseLinkSocket(record.link);
    return;
  }
  const plat::Deadline adapterDeadline = plat::DeadlineIn(kSearchAdapterDeadlineMs);
  uint8_t buffer[kSearchBuffer];
  // The deadline is looked at before every receive: a receive whose time is
  // up still takes a datagram that is already waiting.
  while (std::chrono::steady_clock::now() < adapterDeadline) {
    std::memset(buffer, 0, sizeof buffer);
    const plat::Deadline deadline = std::min(plat::DeadlineIn(record.link.timeoutMs), adapterDeadline);
    size_t got = 0;
    if (plat::ReceiveDatagram(record.link.socket, buffer, sizeof buffer, deadline, &got) != plat::NetStatus::Ok)
      break;
    if (got < kMinReply || !HasReplyMagic(buffer)) continue;
    LedSettingInfo found{};
    ParseSearchReply(buffer, got, found);
    AppendFound(list, found, appended);
  }
  CloseLinkSocket(record.link);
}

// The search worker: every adapter in ascending order.
int SearchThreadProc(LedSettingList& list) {
  UdpLinkRecord record;
  const int count = GetLocalAdapters(record);
  int appended = 0;
  for (int n = 0; n < count; ++n) SearchAdapter(record, n, list, appended);
  return 0;
}

bool NameHasN(const LedSettingInfo& r) {
  for (kxchar c : r.name) {
    if (c == 0) return false;
    if (c == u'N') return true;
  }
  return false;
}

}  // namespace

void ParseSearchReply(const uint8_t* reply, size_t length, LedSettingInfo& r) {
  // The query reply's layout for the search mask, at fixed positions; the
  // status word is not looked at.
  ParseQueryReply(reply, length, kSearchQueryMask, r);
  // The name is shown and compared as text: no control characters in it.
  for (kxchar& c : r.name)
    if ((c != 0 && c < 0x20) || c == 0x7F || c == 0xFFFD) c = u'?';
  if (NameHasN(r)) {
    // The full-colour family reports its own values; the gray values are
    // the wire values less one, never below 0.
    r.grayLevel = std::max(r.grayLevel, 0);
    r.grayMode = std::max(r.grayMode, 0);
    return;
  }
  r.rgbOrder = r.hanXuFlag = r.fullColorParam1 = r.fullColorParam2 = 0;
  r.refreshRate = 0;
  r.clockRate = 14;
  r.grayLevel = 7;
  r.grayMode = 1;
  r.hsBlanking = 3;
  r.oeBlanking = 3;
}

}  // namespace tivrel

using tivrel::FindList;

KX_API LedSettingList* KX_CreateLedSettingList(void) {
  return tivrel::Guarded([&]() -> LedSettingList* {
    auto list = std::make_shared<LedSettingList>();
    std::lock_guard lock(tivrel::g_listsMutex);
    tivrel::Lists().emplace(list.get(), list);
    return list.get();
  });
}

KX_API int KX_DeleteLedSettingList(LedSettingList* list) {
  return tivrel::Guarded([&]() -> int {
    std::lock_guard lock(tivrel::g_listsMutex);
    return tivrel::Lists().erase(list) ? 0 : KX_ERR_INVALID_HANDLE;
  });
}

KX_API int KX_GetLedSettingListCount(LedSettingList* list) {
  return tivrel::Guarded([&]() -> int {
    const auto live = FindList(list);
    if (!live) return KX_ERR_INVALID_HANDLE;
    std::lock_guard lock(live->mutex);
    return static_cast<int>(live->records.size());
  });
}

KX_API int KX_GetLedSettingListItem(LedSettingList* list, int index, LedSettingInfo* record) {
  return tivrel::Guarded([&]() -> int {
    const auto live = FindList(list);
    if (!live || !record || index < 0) return KX_ERR_INVALID_HANDLE;
    std::lock_guard lock(live->mutex);
    if (static_cast<size_t>(index) >= live->records.size()) return KX_ERR_INVALID_HANDLE;
    *record = live->records[static_cast<size_t>(index)];
    return 0;
  });
}

KX_API int KX_SearchLedToList(LedSettingList* list) {
  return tivrel::Guarded([&]() -> int {
    const auto live = FindList(list);
    if (!live) return KX_ERR_INVALID_HANDLE;
    tivrel::RunOnWorker([&] { return tivrel::SearchThreadProc(*live); });
    return 0;
  });
}

KX_API int KX_SearchLed(LedSettingInfo* records, int capacity, int* count) {
  return tivrel::Guarded([&]() -> int {
    if (!count || capacity < 0 || (capacity > 0 && !records)) return KX_ERR_INVALID_ARGUMENT;
    *count = 0;
    LedSettingList* list = KX_CreateLedSettingList();
    KX_SearchLedToList(list);
    const int found = std::min(KX_GetLedSettingListCount(list), capacity);
    for (int i = 0; i < found; ++i) KX_GetLedSettingListItem(list, i, &records[i]);
    *count = std::max(found, 0);
    KX_DeleteLedSettingList(list);
    return 0;
  });
}
