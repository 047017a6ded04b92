// Cancelling transfers.
//
// KX_CancelSend stops every transfer that is running when it is called, and
// none that starts later. Each transfer takes the current cancel generation
// when its command starts; a cancel request moves the generation on, and a
// transfer sees it after its next accepted reply. A single flag cleared by
// every new command would let a command that starts right after a cancel
// wipe it before the running transfers have seen it.
#pragma once

#include <cstdint>

namespace tivrel {

// The generation a transfer starts in.
uint64_t CancelGeneration();

// True when a cancel was requested since the generation was taken.
bool CancelRequestedSince(uint64_t generation);

void RequestCancel();

}  // namespace tivrel
