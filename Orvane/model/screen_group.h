// ScreenGroup: named sets of screens that the send page offers as filters. They
// belong to the project: saved and loaded with the project file and emptied
// with the project.
#pragma once

#include <QString>
#include <cstdint>
#include <list>

namespace orvane {

struct ScreenGroup {
  QString name;
  std::list<int32_t> members;  // screen numbers (LedNo) in the order they were added
  bool operator==(const ScreenGroup&) const = default;
};

}  // namespace orvane
