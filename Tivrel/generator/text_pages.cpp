/*
 * Turns a laid-out text item into page data. RenderTextItem makes the host, RenderTextPages fills
 * it from the item, and RenderLaidOutText picks a page layout and lets the shared drawing code
 * send its pages to a sink. The sink collects headers and encoded bodies in two buffers and joins
 * them in the item once drawing has succeeded.
 */
#include "generator/text_pages.h"

#include <cstring>
#include <vector>

#include "generator/effect_codes.h"
#include "generator/qt_host.h"

namespace tivrel {

namespace {

// Encodes the text's pages into the item: the headers are kept apart from
// the bodies until the end, when they go first.
class TextItemSink final : public common::PageSink {
 public:
  TextItemSink(const InclusiveRect& rect, int colorType) : rect_(rect), colorType_(colorType >= 4 ? 4 : colorType) {
    // The size of a single page includes its 8-byte header, which is taken off because headers are
    // stored apart. The same call fills planeBytes_, which the encoder needs later.
    const size_t one = FrameDataSize(rect, colorType, 1, &planeBytes_);
    bodyBytes_ = one >= 8 ? one - 8 : 0;
  }

  void Begin(int pageCount) override {
    headers_.reserve(static_cast<size_t>(pageCount) * 8);
    bodies_.reserve(static_cast<size_t>(pageCount) * bodyBytes_);
  }

  void Page(const QImage& picture, const common::PageTiming& t) override {
    uint8_t* body = NextPage(t);
    EncodeBitPlanes(PixelRows{picture.constBits(), picture.bytesPerLine()}, rect_.width(), rect_.height(), body,
                    planeBytes_, BitOffset(rect_), colorType_);
  }

  // Copies the previous page's body instead of encoding the picture again. NextPage has already
  // counted this page, so pages_ > 1 means that a previous body exists; a first page stays all
  // off.
  void RepeatPage(const common::PageTiming& t) override {
    uint8_t* body = NextPage(t);
    if (pages_ > 1) std::memcpy(body, body - bodyBytes_, bodyBytes_);
  }

  // Moves the headers out and appends the bodies: 3 pages with 64-byte bodies give 24 header
  // bytes, then 192 body bytes. The swap releases the body buffer. Call it once, after the last
  // page.
  void Finish(ImageTextItem& item) {
    item.pageCount = pages_;
    item.pageData = std::move(headers_);
    item.pageData.insert(item.pageData.end(), bodies_.begin(), bodies_.end());
    std::vector<uint8_t>().swap(bodies_);
  }

 private:
  // Writes the next page's header; its body, all pixels off.
  uint8_t* NextPage(const common::PageTiming& t) {
    uint8_t header[8];
    WritePageHeader(header, t.effect, t.speed, t.delayTime, t.height, t.width);
    headers_.insert(headers_.end(), header, header + 8);
    // An offset is kept because the resize may move the buffer; the returned pointer is good only
    // until the next page is added.
    const size_t at = bodies_.size();
    bodies_.resize(at + bodyBytes_, 0xFF);
    ++pages_;
    return bodies_.data() + at;
  }

  // Held by reference, so the caller's rectangle must outlive the sink.
  const InclusiveRect& rect_;
  int colorType_;
  size_t planeBytes_ = 0;
  size_t bodyBytes_ = 0;
  std::vector<uint8_t> headers_;
  std::vector<uint8_t> bodies_;
  int pages_ = 0;
};

common::TextPageLayout LayoutOf(const ImageTextItem& item) {
  const int effect = item.playParams.entryEffect;
  switch (item.contentKind) {
    case 1:
      if (effect == EFFECT_CODE_CONTINUOUS_RIGHT) return common::TextPageLayout::kStripFromRight;
      if (effect == EFFECT_CODE_CONTINUOUS_LEFT) return common::TextPageLayout::kStripFromLeft;
      return common::TextPageLayout::kPerLine;
    case 2: return common::TextPageLayout::kStatic;
    default:
      // Kinds other than 1 and 2 land here, not just 0.
      return effect == EFFECT_CODE_CONTINUOUS_UP ? common::TextPageLayout::kContinuousUp
                                                 : common::TextPageLayout::kPaged;
  }
}

}  // namespace

int RenderTextPages(TextLayoutHost& host, int colorType, ImageTextItem& item, const InclusiveRect& rect,
                    const common::GlyphEngine& engine) {
  if (!host.SetPlainText(item)) return KX_ERR_OPEN_FILE;
  return RenderLaidOutText(host, colorType, item, rect, engine);
}

// Clears the old pages first, so after an error the item has none. An empty rectangle counts as
// success with zero pages.
int RenderLaidOutText(TextLayoutHost& host, int colorType, ImageTextItem& item, const InclusiveRect& rect,
                      const common::GlyphEngine& engine) {
  item.pageCount = 0;
  item.pageData.clear();
  if (rect.width() <= 0 || rect.height() <= 0) return 0;
  common::TextPageStyle style;
  style.layout = LayoutOf(item);
  style.timing = common::PageTiming{item.playParams.entryEffect, item.playParams.speed, item.playParams.delayTime,
                                    rect.height(), rect.width()};
  style.verticalCenter = item.verticalCenter != 0;
  style.headToTail = item.headToTail != 0;
  style.colorfulMode = item.colorfulMode;
  style.outlineColor = static_cast<common::ColorRef>(item.outlineColor);
  style.fontEffect = item.fontEffect;
  TextItemSink sink(rect, colorType);
  // On failure Finish is skipped and the pages gathered so far are dropped with the sink.
  if (common::DrawTextPages(host, style, rect.width(), rect.height(), engine, sink) != common::TextPagesResult::kOk)
    return KX_ERR_OUT_OF_RANGE;
  sink.Finish(item);
  return 0;
}

int RenderTextItem(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx) {
  if (!EnsureGuiApplication()) return KX_ERR_DRAWING;
  TextLayoutHost host;
  host.Create(rect.width(), rect.height());
  return RenderTextPages(host, ctx.colorType, item, rect, common::QtGlyphEngine());
}

}  // namespace tivrel
