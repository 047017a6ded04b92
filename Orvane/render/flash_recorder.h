// FlashRecorder: one running recording of Flash content into a frame file
// (a Flash file, a Flash background or a piece of word art), as the wait
// before a build drives it. The recorders keep no timers of their own: the
// wait calls Step over and over while it dispatches the window messages, and
// each recorder runs its tick when its period has passed on the tick clock
// (render/tick_clock.h), at most one tick per call, so that a stalled wait
// does not write a burst of frames afterwards. Tests move the clock by hand.
//
// Every recording has a deadline on the same clock; past it the recording
// fails, its frame file is left as it was, and the wait goes on without it.
// User-interface thread only.
#pragma once

#include <cstdint>

#include "render/tick_clock.h"

namespace orvane {

class FlashRecorder {
 public:
  virtual ~FlashRecorder() = default;
  // Runs the next tick when it is due; fails the recording past its deadline.
  virtual void Step() = 0;
  // Done (the frame file is complete and in place) or failed: nothing more to
  // wait for.
  virtual bool IsRecordDone() const = 0;
  virtual bool IsRecordFailed() const = 0;
  bool IsStopped() const { return IsRecordDone() || IsRecordFailed(); }
};

// The tick and deadline arithmetic that every recorder shares (wrapping
// 32-bit milliseconds, as the tick clock wraps).
class RecordingTicker {
 public:
  RecordingTicker() = default;
  RecordingTicker(uint32_t periodMs, uint32_t deadlineMs) : period_(periodMs), deadline_(deadlineMs) {}

  void Start() {
    start_ = last_ = GetTickCount();
    ticks_ = 0;
    running_ = true;
  }
  // A host that steps its own clock moves the movie one period per tick,
  // however long a tick takes in real time (a large stage under load takes
  // longer): every turn is then a tick, and the deadline counts in ticks.
  void SetOwnClock(bool on) { ownClock_ = on; }
  bool running() const { return running_; }
  void Stop() { running_ = false; }
  // True once per period: the caller runs one tick.
  bool Due() {
    if (!running_) return false;
    if (ownClock_) {
      ++ticks_;
      return true;
    }
    const uint32_t now = GetTickCount();
    if (now - last_ < period_) return false;
    last_ = now;
    return true;
  }
  bool PastDeadline() const {
    if (!running_) return false;
    return ownClock_ ? uint64_t{ticks_} * period_ >= deadline_ : GetTickCount() - start_ >= deadline_;
  }
  uint32_t start() const { return start_; }

 private:
  uint32_t period_ = 90;
  uint32_t deadline_ = 5000;
  uint32_t start_ = 0;
  uint32_t last_ = 0;
  uint32_t ticks_ = 0;
  bool ownClock_ = false;
  bool running_ = false;
};

}  // namespace orvane
