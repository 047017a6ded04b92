/*
 * Keeps one atomic counter shared by all transfers: a cancel adds one, and a transfer compares the
 * value it took at its start with the present one.
 */
#include "link/cancel.h"

#include <atomic>

#include "tivrel.h"
#include "link/export_guard.h"

namespace tivrel {
namespace {
std::atomic<uint64_t> g_cancelGeneration{0};
}

uint64_t CancelGeneration() { return g_cancelGeneration.load(); }

bool CancelRequestedSince(uint64_t generation) { return g_cancelGeneration.load() != generation; }

void RequestCancel() { g_cancelGeneration.fetch_add(1); }

}  // namespace tivrel

KX_API void KX_CancelSend(void) {
  return tivrel::Guarded([&]() -> void { tivrel::RequestCancel(); });
}
