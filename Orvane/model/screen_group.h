// ScreenGroup: named sets of screens that the send page offers as filters. They
// belong to the project: saved and loaded with the project file and emptied
// with the project.
#pragma once

#include <QString>
#include <cstdint>
#include <algorithm>
#include <list>

namespace orvane {

struct ScreenGroup {
  QString name;
  std::list<int32_t> members;  // screen numbers (LedNo) in the order they were added
  bool operator==(const ScreenGroup&) const = default;
};

// A screen is being deleted (WM_REMOVE_SCREEN_FROM_GROUPS): the first member
// equal to its number leaves every group. Groups never hold a number twice,
// so that is every mention of it.
inline void RemoveScreenFromGroups(std::list<ScreenGroup>& groups, int32_t ledNo) {
  for (ScreenGroup& g : groups) {
    auto it = std::find(g.members.begin(), g.members.end(), ledNo);
    if (it != g.members.end()) g.members.erase(it);
  }
}

}  // namespace orvane
