// Renderers of the areas whose content the controller composes while it
// plays: digital and dial clocks, timers, sensor readings and dynamic
// texts. Each writes the area's whole block: layout records and the glyph
// strips the controller draws them with.
//
// Each takes the glyph engine it measures and draws with; the overload
// without one (the generator's) uses real fonts. They return 0,
// KX_ERR_INVALID_ARGUMENT for a record they cannot show (a sensor kind
// outside 0..2), KX_ERR_OUT_OF_RANGE when the glyph area would not fit the
// 16-bit offsets and sizes of the layout records, or -16 when nothing can be
// drawn.
#pragma once

#include <vector>

#include "Common/draw/glyph_engine.h"
#include "generator/renderers.h"

namespace tivrel {

int RenderDigitalClockArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block,
                           const common::GlyphEngine& engine);
int RenderAnalogClockArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block,
                          const common::GlyphEngine& engine);
int RenderTimerArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block,
                    const common::GlyphEngine& engine);
int RenderSensorArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block,
                     const common::GlyphEngine& engine);
int RenderDynamicArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block,
                      const common::GlyphEngine& engine);

int RenderDigitalClockArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block);
int RenderAnalogClockArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block);
int RenderTimerArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block);
int RenderSensorArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block);
int RenderDynamicArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block);

}  // namespace tivrel
