// The renderers that the generator calls, by area kind and by item kind.
//
// Every renderer draws one area or item into the controller's pixel data:
// an area renderer fills the area's whole block (starting with the common
// 14-byte prefix), an item renderer fills the item's pageCount and pageData
// (page headers, then pages). They return 0 or a result code.
#pragma once

#include <vector>

#include "generator/program_set.h"

namespace tivrel {

class AreaPageWriter;

struct GenContext {
  int width;
  int height;
  int colorType;  // 1 in virtual-pixel mode
  bool virtualPixel;
  // While the generator writes a picture-and-text area: where the pages that
  // an item gives to a page sink go, straight into the file. Null elsewhere
  // (the pages stay in the item).
  AreaPageWriter* pages = nullptr;
};

using AreaRenderer = int (*)(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block);
using ItemRenderer = int (*)(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx);

struct RendererTable {
  AreaRenderer area[10];  // indexed by AreaKind (2..9 used)
  ItemRenderer effect;    // contentKind 3 and above
  ItemRenderer text;      // isText 1, and rich-text files
  ItemRenderer pak;       // frame files
  ItemRenderer image;
  ItemRenderer gif;
  ItemRenderer video;
};

// The process-wide table. Tests may swap entries with ScopedRenderer.
RendererTable& Renderers();

// Replaces one entry for the lifetime of the object (tests only).
template <typename Fn>
class ScopedRenderer {
 public:
  ScopedRenderer(Fn& slot, Fn replacement) : slot_(slot), saved_(slot) { slot_ = replacement; }
  ~ScopedRenderer() { slot_ = saved_; }
  ScopedRenderer(const ScopedRenderer&) = delete;
  ScopedRenderer& operator=(const ScopedRenderer&) = delete;

 private:
  Fn& slot_;
  Fn saved_;
};

// Writes the 8-byte page header of one page: effect, speed, delay time,
// area height, area width (low bytes of the values).
void WritePageHeader(uint8_t* at, int effect, int speed, int delayTime, int areaHeight, int areaWidth);

// Writes the 14-byte prefix that begins every area block.
void WriteAreaPrefix(uint8_t* at, int layer, uint32_t blockSize, int blockType, const InclusiveRect& rect);

}  // namespace tivrel
