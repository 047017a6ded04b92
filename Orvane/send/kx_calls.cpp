/*
 * Holds the one table of library calls, created on first use.
 */
#include "send/kx_calls.h"

namespace orvane {

KxCalls& Kx() {
  static KxCalls calls;
  return calls;
}

void ResetKx() { Kx() = KxCalls{}; }

}  // namespace orvane
