// Still pictures, animated GIF pictures and frame files as pages of a
// picture-and-text area.
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <new>

#include "Common/framefile.h"
#include "generator/data_file.h"
#include "generator/media_items.h"
#include "generator/qt_host.h"

namespace tivrel {

namespace media {

namespace {

// The bytes from one page to the next: the planes of one page.
size_t PageStep(size_t plane, const GenContext& ctx) {
  // For full colour the plane is already the whole page; otherwise there is one plane per colour,
  // so type 3 with planes of 64 bytes steps by 192.
  return ctx.colorType >= 4 ? plane : plane * static_cast<size_t>(ctx.colorType);
}

}  // namespace

// The buffer holds all the 8-byte headers first and the pages after them, so with 3 pages the
// first page starts at byte 24. On a null return the two output sizes are left unset.
uint8_t* AllocatePages(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx, int pageCount,
                       size_t* planeBytes, size_t* pageStep) {
  if (pageCount < 1 || pageCount > 0xFFFF) return nullptr;
  size_t plane = 0;
  const size_t size = FrameDataSize(rect, ctx.colorType, pageCount, &plane);
  // Encoding only clears bits, so the pages must start unlit; the header bytes are overwritten
  // later by ItemPageSink::Put.
  item.pageData.assign(size, 0xFF);
  item.pageCount = pageCount;
  *planeBytes = plane;
  *pageStep = PageStep(plane, ctx);
  return item.pageData.data() + static_cast<size_t>(pageCount) * 8;
}

void EncodeWorkingPicture(const uint8_t* top, ptrdiff_t rowStep, const InclusiveRect& rect, const GenContext& ctx,
                          size_t planeBytes, uint8_t* page) {
  const PixelRows rows{top, rowStep};
  if (ctx.virtualPixel) {
    // The half encoder wants the bytes of one screen row, so the plane is divided by the area's
    // full height, not the halved one. The height must not be zero, which CheckRanges ensures for
    // areas being generated.
    EncodeBitPlanesHalf(rows, WorkingWidth(rect, ctx), WorkingHeight(rect, ctx), page,
                        planeBytes / static_cast<size_t>(rect.height()), BitOffset(rect));
  } else {
    EncodeBitPlanes(rows, rect.width(), rect.height(), page, planeBytes, BitOffset(rect), ctx.colorType);
  }
}

// Must run before any page is given, since it sets the sizes and page_. A page count outside
// 1..65535 is thrown as std::bad_alloc in both modes, which the public renderers turn into -12.
void ItemPageSink::Begin(int pageCount) {
  if (AreaPageWriter* out = ctx_.pages) {
    if (pageCount < 1 || pageCount > 0xFFFF) throw std::bad_alloc();
    // Asked for one page only to learn the plane size; the buffer here never holds more than one
    // page.
    FrameDataSize(rect_, ctx_.colorType, 1, &plane_);
    step_ = PageStep(plane_, ctx_);
    // At least one byte, so that page_ is not null and begun() holds even for an empty page.
    scratch_.assign(std::max<size_t>(step_, 1), 0xFF);
    item_.pageCount = pageCount;
    out->BeginItem(pageCount, step_);
    page_ = scratch_.data();
    return;
  }
  page_ = AllocatePages(item_, rect_, ctx_, pageCount, &plane_, &step_);
  if (!page_) throw std::bad_alloc();
}

// In buffer mode page_ ends up just past the last page, so no more pages may be given than Begin
// was told.
void ItemPageSink::Put(const common::PageTiming& t) {
  uint8_t header[8];
  WritePageHeader(header, t.effect, t.speed, t.delayTime, t.height, t.width);
  if (ctx_.pages) {
    // The page stays in hand: a repeated page is the same bytes again.
    ctx_.pages->PutPage(header, page_);
    return;
  }
  std::memcpy(item_.pageData.data() + 8 * static_cast<size_t>(index_++), header, sizeof header);
  previous_ = page_;
  page_ += step_;
}

// The scratch page still holds the page given before and must be wiped; in buffer mode each page
// is still unlit from AllocatePages.
uint8_t* ItemPageSink::BlankPage() {
  if (ctx_.pages) std::fill(scratch_.begin(), scratch_.end(), uint8_t{0xFF});
  return page_;
}

// A null picture gives an unlit page that still has its header and timing.
void ItemPageSink::Page(const QImage& picture, const common::PageTiming& timing) {
  BlankPage();
  if (!picture.isNull()) {
    const QImage bgr =
        picture.format() == QImage::Format_BGR888 ? picture : picture.convertToFormat(QImage::Format_BGR888);
    // The source was not null, so a null result means the conversion failed, and it is reported as
    // lack of memory.
    if (bgr.isNull()) throw std::bad_alloc();
    EncodeWorkingPicture(bgr.constBits(), bgr.bytesPerLine(), rect_, ctx_, plane_, page_);
  }
  Put(timing);
}

// Needs an earlier page: buffer mode copies from previous_, which is null until the first Put.
void ItemPageSink::RepeatPage(const common::PageTiming& timing) {
  if (!ctx_.pages) std::memcpy(page_, previous_, step_);
  Put(timing);
}

}  // namespace media

namespace {

using media::WorkingHeight;
using media::WorkingWidth;

constexpr int kGifEffect = 93;

int RenderImage(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx) {
  if (!EnsureGuiApplication()) return KX_ERR_DRAWING;
  QFile file;
  QImageReader reader;
  if (!common::OpenPicture(item.text, file, reader)) return KX_ERR_DRAWING;
  const ItemPlayParams& pp = item.playParams;
  media::ItemPageSink sink(item, rect, ctx);
  // The header carries the area's size in screen pixels, even when the picture itself is drawn at
  // half size.
  const common::PageTiming timing{pp.entryEffect, pp.speed, pp.delayTime, rect.height(), rect.width()};
  if (!common::DrawPicturePage(reader, WorkingWidth(rect, ctx), WorkingHeight(rect, ctx), timing, sink))
    return KX_ERR_DRAWING;
  return 0;
}

int RenderGif(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx) {
  if (!EnsureGuiApplication()) return KX_ERR_DRAWING;
  QFile file;
  QImageReader reader;
  if (!common::OpenPicture(item.text, file, reader)) return KX_ERR_DRAWING;
  if (!reader.canRead()) return KX_ERR_DRAWING;
  // imageCount can be zero or negative when the format has no animation or the count fails; such a
  // file is treated as a single frame.
  const int frames = std::max(1, reader.imageCount());
  // Checked before the sink begins, so too many frames give the range error rather than the sink's
  // -12.
  if (frames > 0xFFFF) return KX_ERR_OUT_OF_RANGE;

  int speed = item.playParams.speed;
  // Without a set speed, a single frame gets 5 and an animation a third of its first frame delay,
  // capped at 255: a delay of 100 gives 33, and 900 gives 255 instead of 300.
  if (speed <= 0) speed = frames == 1 ? 5 : std::min(255, FirstGifFrameDelay(item.text) * 10 / 30);
  media::ItemPageSink sink(item, rect, ctx);
  const common::PageTiming timing{kGifEffect, speed, 0, rect.height(), rect.width()};
  if (!common::DrawGifPages(reader, frames, WorkingWidth(rect, ctx), WorkingHeight(rect, ctx), item.tile != 0, timing,
                            sink))
    return KX_ERR_DRAWING;
  return 0;
}

int CopyPak(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx) {
  common::FrameFileReader reader;
  switch (reader.Open(QString::fromStdU16String(item.text))) {
    case common::FrameFileStatus::Ok: break;
    case common::FrameFileStatus::CannotOpen: return KX_ERR_OPEN_FILE;
    default: return KX_ERR_NOT_FRAME_FILE;
  }
  const common::FrameFileHeader& h = reader.header();
  // Frames are never scaled, so the size must match exactly: a 64 x 32 area in virtual-pixel mode
  // takes only 32 x 16 frames.
  if (h.width != WorkingWidth(rect, ctx) || h.height != WorkingHeight(rect, ctx)) return KX_ERR_NOT_FRAME_FILE;

  // The last-frame extent gives a page's height (continuous moves up and
  // down) or width (left and right); where it is used it must lie in the frame.
  const int effect = item.playParams.entryEffect;
  // Effect 95 shortens the first page and only when another follows, so with a single frame the
  // extent is not used and not checked.
  const bool extentIsHeight = effect == 94 || (effect == 95 && h.frameCount > 1);
  const bool extentIsWidth = effect == 96 || effect == 97;
  if (extentIsHeight && (h.lastExtent < 1 || h.lastExtent > h.height)) return KX_ERR_NOT_FRAME_FILE;
  if (extentIsWidth && (h.lastExtent < 1 || h.lastExtent > h.width)) return KX_ERR_NOT_FRAME_FILE;
  // The file counts in frame pixels but page headers in screen pixels, so in virtual-pixel mode an
  // extent of 10 becomes 20.
  const int extent = !(extentIsHeight || extentIsWidth) ? 0 : ctx.virtualPixel ? h.lastExtent * 2 : h.lastExtent;

  media::ItemPageSink sink(item, rect, ctx);
  sink.Begin(h.frameCount);
  const ItemPlayParams& pp = item.playParams;
  for (int i = 0; i < h.frameCount; ++i) {
    int height = rect.height(), width = rect.width();
    const bool last = i == h.frameCount - 1;
    if (last && effect == 94) height = extent;
    if (last && (effect == 96 || effect == 97)) width = extent;
    // Effect 95 has its partial page at the start, whereas 94, 96 and 97 have it at the end.
    if (!last && i == 0 && effect == 95) height = extent;
    // Pages already given are not taken back here; Generate releases the item's data when it sees
    // the error.
    if (!reader.ReadNextFrame()) return KX_ERR_OPEN_FILE;
    // The whole frame is encoded even for a shortened page; only the header carries the smaller
    // extent. BlankPage must be called anew for each frame, before PutEncoded moves on.
    EncodeAreaBitmap(sink.planeBytes(), BitOffset(rect), rect.width(), rect.height(), reader.frame(),
                     sink.BlankPage(), reader.stride(), ctx.colorType, ctx.virtualPixel);
    sink.PutEncoded({effect, pp.speed, pp.delayTime, height, width});
  }
  return 0;
}

}  // namespace

// Only std::bad_alloc is turned into a code by the wrapper, here and in the two functions below;
// other exceptions pass through to the caller.
int RenderImageItem(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx) {
  return media::NoMemoryIsMinus12([&] { return RenderImage(item, rect, ctx); });
}

int RenderGifItem(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx) {
  return media::NoMemoryIsMinus12([&] { return RenderGif(item, rect, ctx); });
}

int CopyPakItem(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx) {
  return media::NoMemoryIsMinus12([&] { return CopyPak(item, rect, ctx); });
}

}  // namespace tivrel
