// Simple backgrounds: items whose pages the generator animates itself, a
// drawn animation of lines or small shapes, one frame per page.
#pragma once

#include "Common/draw/background_effect.h"
#include "generator/renderers.h"

namespace tivrel {

// Fills state for pattern 0..11 at width x height with a step of 1.0 and
// the repeat count (below 1 taken as 1); the number of frames. A pattern or
// colour selection outside its range gives 0 frames.
int SetupEffect(common::BackgroundEffect& state, int pattern, int width, int height, int style, int colorSelection,
                int repeat);

// The frames a simple background would have on area in a set (the drawing
// is half size in virtual-pixel mode).
int SimpleBackgroundFrames(const AreaEntry& area, bool virtualPixel, int pattern, int style, int colorSelection,
                           int repeat);

// Checks the values of a new simple background: 0, KX_ERR_INVALID_ARGUMENT
// for a pattern outside 0..11 or a colour selection outside -2..7,
// KX_ERR_OUT_OF_RANGE when its frames would not fit a block's page count.
int CheckSimpleBackground(const AreaEntry& area, bool virtualPixel, int pattern, int style, int colorSelection,
                          int repeat);

// The renderer of simple backgrounds: every frame of the animation as a page.
int RenderEffectItem(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx);

}  // namespace tivrel
