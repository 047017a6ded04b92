// C++ forms of exports whose C form in tivrel.h cannot carry a C++ type.
// Header-only: they go through the exported C functions, so a program that
// links libtivrel.so can use them.
#pragma once

#include <algorithm>
#include <iterator>
#include <list>

#include "tivrel.h"

// The controller search into a standard list: appends, in the order found,
// each controller whose MAC text no record of the list has yet. The search
// runs into a list of the library's own; the caller's list is touched only on
// the calling thread, after the search. Returns 0.
inline int KX_SearchLedToList(std::list<LedSettingInfo>& list) {
  LedSettingList* found = KX_CreateLedSettingList();
  if (!found) return 0;
  KX_SearchLedToList(found);
  const auto sameMac = [](const LedSettingInfo& a, const LedSettingInfo& b) {
    for (size_t i = 0; i < std::size(a.macAddress); ++i) {
      if (a.macAddress[i] != b.macAddress[i]) return false;
      if (a.macAddress[i] == 0) break;
    }
    return true;
  };
  const int count = KX_GetLedSettingListCount(found);
  for (int i = 0; i < count; ++i) {
    LedSettingInfo record;
    if (KX_GetLedSettingListItem(found, i, &record) != 0) break;
    if (std::none_of(list.begin(), list.end(), [&](const LedSettingInfo& r) { return sameMac(r, record); }))
      list.push_back(record);
  }
  KX_DeleteLedSettingList(found);
  return 0;
}
