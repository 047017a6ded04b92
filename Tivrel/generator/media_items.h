// The item renderers of file items: still pictures, animated GIF pictures,
// frame files and videos. Each leaves its pages (headers first) in the item.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "Common/media/pictures.h"
#include "Common/page_sink.h"
#include "generator/renderers.h"

namespace tivrel {

// One page from the picture, stretched to the area (half size in
// virtual-pixel mode). -12 out of memory, -16 the picture cannot be drawn.
int RenderImageItem(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx);

// One page per frame, effect 93; stretched, or repeated over the area
// unscaled when the item's tile flag is set. -12 or -16 as above.
int RenderGifItem(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx);

// One page per frame of a frame file. -12 the file cannot be opened, -13 it is
// not a frame file that fits the area.
int CopyPakItem(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx);

// Pages sampled from a video at the rate its speed selects, effect 93. -39
// the video cannot be opened, has no known duration or gives no page;
// KX_ERR_OUT_OF_RANGE when it would give more pages than an item can hold.
int RenderVideoItem(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx);

using common::FirstGifFrameDelay;

// Pages of the video rate table by speed 0..10 (values outside are clamped).
struct VideoRate {
  int framesPerSecond;
  int speedByte;
};
VideoRate VideoRateFor(int speed);

// Shared by the renderers above.
namespace media {

// Runs a renderer body, turning an allocation failure into -12.
template <typename Fn>
int NoMemoryIsMinus12(Fn&& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return KX_ERR_OPEN_FILE;
  }
}

// Allocates the item's page buffer for pageCount pages, filled with 0xFF.
// Returns the first page, and the byte distance from one page to the next.
// Null when pageCount is outside 1..65535 (nothing allocated).
uint8_t* AllocatePages(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx, int pageCount,
                       size_t* planeBytes, size_t* pageStep);

// Encodes a top-down 24-bit blue-green-red picture of the working size (the
// area's, or half of it in virtual-pixel mode) into one page.
void EncodeWorkingPicture(const uint8_t* top, ptrdiff_t rowStep, const InclusiveRect& rect, const GenContext& ctx,
                          size_t planeBytes, uint8_t* page);

// The sink that turns drawn pages into the item's pages: every page gets its
// header and its encoded picture. While the generator writes an area
// (ctx.pages) each page goes on to the file as it comes; otherwise the
// item's buffer is allocated when the pages begin and holds them all.
class ItemPageSink final : public common::PageSink {
 public:
  ItemPageSink(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx)
      : item_(item), rect_(rect), ctx_(ctx) {}
  void Begin(int pageCount) override;
  void Page(const QImage& picture, const common::PageTiming& timing) override;
  void RepeatPage(const common::PageTiming& timing) override;
  bool begun() const { return page_ != nullptr; }

  // For pages that the caller encodes itself: the next page, unlit, to be
  // given with PutEncoded; plane is the size of one of its bit planes.
  uint8_t* BlankPage();
  size_t planeBytes() const { return plane_; }
  void PutEncoded(const common::PageTiming& timing) { Put(timing); }

 private:
  // Gives the page at page_ with its header, and moves on to the next.
  void Put(const common::PageTiming& t);

  ImageTextItem& item_;
  const InclusiveRect& rect_;
  const GenContext& ctx_;
  size_t plane_ = 0, step_ = 0;
  uint8_t* page_ = nullptr;
  const uint8_t* previous_ = nullptr;
  int index_ = 0;
  std::vector<uint8_t> scratch_;  // the one page in hand when pages go to the file
};

// The working picture's size: the area's, or half of it (truncated) in
// virtual-pixel mode.
inline int WorkingWidth(const InclusiveRect& rect, const GenContext& ctx) {
  return ctx.virtualPixel ? rect.width() / 2 : rect.width();
}
inline int WorkingHeight(const InclusiveRect& rect, const GenContext& ctx) {
  return ctx.virtualPixel ? rect.height() / 2 : rect.height();
}

}  // namespace media

}  // namespace tivrel
