/*
 * Connects area kinds and item kinds to the functions that draw them, and writes the fixed headers
 * that precede their pixel data. The table is filled on first use and then shared by the whole
 * process, so a replaced entry affects every later lookup. The two header writers store into
 * memory the caller has already sized.
 */
#include "generator/renderers.h"

#include "generator/bytes.h"
#include "generator/effect_item.h"
#include "generator/text_pages.h"
#include "generator/media_items.h"

namespace tivrel {

int RenderWaterBorder(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block);
int RenderVoiceArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block);
int RenderNeiMaArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block);
int RenderDigitalClockArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block);
int RenderAnalogClockArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block);
int RenderTimerArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block);
int RenderSensorArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block);
int RenderDynamicArea(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block);

namespace {

RendererTable MakeDefaultTable() {
  // Zeroes the table first, so slots without an area renderer, such as that of AREA_IMAGE_TEXT,
  // are null and must not be called.
  RendererTable t{};
  t.area[AREA_DIGITAL_CLOCK] = RenderDigitalClockArea;
  t.area[AREA_CLOCK] = RenderAnalogClockArea;
  t.area[AREA_TIMER] = RenderTimerArea;
  t.area[AREA_WATER_BORDER] = RenderWaterBorder;
  t.area[AREA_SENSOR] = RenderSensorArea;
  t.area[AREA_DYNAMIC] = RenderDynamicArea;
  t.area[AREA_VOICE] = RenderVoiceArea;
  t.area[AREA_NEIMA] = RenderNeiMaArea;
  t.effect = RenderEffectItem;
  t.text = RenderTextItem;
  t.pak = CopyPakItem;
  t.image = RenderImageItem;
  t.gif = RenderGifItem;
  t.video = RenderVideoItem;
  return t;
}

}  // namespace

RendererTable& Renderers() {
  static RendererTable table = MakeDefaultTable();
  return table;
}

// Needs 8 writable bytes. Larger values lose their high bits: speed 300 is stored as 44.
void WritePageHeader(uint8_t* at, int effect, int speed, int delayTime, int areaHeight, int areaWidth) {
  at[0] = static_cast<uint8_t>(effect);
  at[1] = static_cast<uint8_t>(speed);
  PutLE16(at + 2, delayTime);
  PutLE16(at + 4, areaHeight);
  PutLE16(at + 6, areaWidth);
}

// Needs 14 writable bytes. The size starts at odd offset 1, and right and bottom go in as
// inclusive values.
void WriteAreaPrefix(uint8_t* at, int layer, uint32_t blockSize, int blockType, const InclusiveRect& rect) {
  at[0] = static_cast<uint8_t>(layer);
  PutLE32(at + 1, blockSize);
  at[5] = static_cast<uint8_t>(blockType);
  PutLE16(at + 6, rect.left);
  PutLE16(at + 8, rect.top);
  PutLE16(at + 10, rect.right);
  PutLE16(at + 12, rect.bottom);
}

}  // namespace tivrel
