// The clock kinds' pictures as the area player plays them: the digital and
// dial clock, the timer, the sensor reading and the dynamic area, installed
// as the makers of AreaType 4, 5, 6, 8 and 11 (player_media.h).
#pragma once

#include "Common/draw/glyph_engine.h"

namespace orvane {

// Installs the five makers; engine must outlive them. Calling it again
// replaces them.
void InstallAreaClocks(const common::GlyphEngine& engine = common::QtGlyphEngine());
// Removes them again.
void RemoveAreaClocks();

}  // namespace orvane
