// GetTickCount: the preview's millisecond clock. The players measure stay
// times and play times with it (wrapping 32-bit arithmetic, as the tick
// count wraps after 49.7 days); transitions and scroll speeds are counted in
// steps instead. It runs on a monotonic clock unless a test sets one of its
// own and steps it by hand.
#pragma once

#include <cstdint>
#include <functional>

namespace orvane {

using TickClock = std::function<uint32_t()>;

// Milliseconds of the current clock.
uint32_t GetTickCount();

// Replaces the clock; an empty function restores the monotonic one.
void SetTickClock(TickClock clock);

// A clock that moves only when told: installed for its lifetime.
class ManualTickClock {
 public:
  explicit ManualTickClock(uint32_t start = 1000);
  ~ManualTickClock();
  ManualTickClock(const ManualTickClock&) = delete;
  ManualTickClock& operator=(const ManualTickClock&) = delete;

  void Advance(uint32_t ms) { now_ += ms; }
  void Set(uint32_t ms) { now_ = ms; }
  uint32_t now() const { return now_; }

 private:
  uint32_t now_;
};

}  // namespace orvane
