// The screen that a command acts on, and the library's link record for a
// screen. User-interface thread only.
#pragma once

#include "model/screen_record.h"
#include "tivrel.h"

namespace orvane {

// The first screen of g_screenList whose LedNo is g_currentScreenNo; null
// when none is.
ScreenRecord* GetCurrentScreen();

// Writes the link fields of target from the screen: SendType 0 and 3 give
// UDP broadcast when NetworkType is not 0, else TCP with LedIp as
// "%d.%d.%d.%d" (most significant byte first); 1 gives serial with Commport
// and Bps; 2 gives the link type none; other values leave the link type. The
// card address is LedNumber in every case. Other fields keep what the
// caller set.
void FillCommTarget(const ScreenRecord& screen, CommTarget& target);

}  // namespace orvane
