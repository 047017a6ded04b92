/*
 * Answers the tick count from an installed function, or from the steady clock's milliseconds cut
 * to 32 bits when none is installed.
 */
#include "render/tick_clock.h"

#include <chrono>

namespace orvane {
namespace {

TickClock& CurrentClock() {
  static TickClock clock;
  return clock;
}

}  // namespace

uint32_t GetTickCount() {
  if (const TickClock& clock = CurrentClock()) return clock();
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void SetTickClock(TickClock clock) { CurrentClock() = std::move(clock); }

ManualTickClock::ManualTickClock(uint32_t start) : now_(start) {
  SetTickClock([this] { return now_; });
}

// Puts back the monotonic clock, not one installed earlier.
ManualTickClock::~ManualTickClock() { SetTickClock({}); }

}  // namespace orvane
