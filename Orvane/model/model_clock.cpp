/*
 * Keeps one replaceable time source in a function-local static, built on first use and asked again
 * on each call.
 */
#include "model/model_clock.h"

#include <utility>

namespace orvane {
namespace {

LocalClock& Clock() {
  static LocalClock clock;
  return clock;
}

}  // namespace

QDateTime LocalNow() { return Clock() ? Clock()() : QDateTime::currentDateTime(); }

void SetLocalClock(LocalClock clock) { Clock() = std::move(clock); }

}  // namespace orvane
