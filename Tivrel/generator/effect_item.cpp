/*
 * Turns a simple background into pages by stepping one animation state over a single reused
 * picture and passing each result to the page sink. The frame count is settled before the first
 * page, because the sink is told it up front. The checks for new items count frames at the same
 * drawing size and with the same lower limit on repeat as the renderer.
 */
#include "generator/effect_item.h"

#include "generator/effect_codes.h"
#include "generator/media_items.h"
#include "generator/qt_host.h"

namespace tivrel {

namespace {

constexpr int kMaxPages = 0xFFFF;

struct DrawingSize {
  int width;
  int height;
};

// Halving drops an odd last column or row: a 65 x 33 area is drawn at 32 x 16.
DrawingSize DrawingSizeOf(const InclusiveRect& rect, bool virtualPixel) {
  const int w = rect.width(), h = rect.height();
  return virtualPixel ? DrawingSize{w / 2, h / 2} : DrawingSize{w, h};
}

}  // namespace

int SetupEffect(common::BackgroundEffect& state, int pattern, int width, int height, int style, int colorSelection,
                int repeat) {
  return common::SetupBackgroundEffect(state, pattern, width, height, style, colorSelection, 1.0f,
                                       repeat < 1 ? 1 : repeat);
}

int SimpleBackgroundFrames(const AreaEntry& area, bool virtualPixel, int pattern, int style, int colorSelection,
                           int repeat) {
  const DrawingSize d = DrawingSizeOf(area.rect, virtualPixel);
  return common::BackgroundEffectLength(pattern, d.width, d.height, style, colorSelection, repeat < 1 ? 1 : repeat);
}

int CheckSimpleBackground(const AreaEntry& area, bool virtualPixel, int pattern, int style, int colorSelection,
                          int repeat) {
  // The ranges are checked first, so that the frames are counted only for a known pattern and
  // colour selection.
  if (pattern < common::BG_STATIC || pattern > common::BG_BLINK) return KX_ERR_INVALID_ARGUMENT;
  if (colorSelection < -2 || colorSelection > 7) return KX_ERR_INVALID_ARGUMENT;
  if (SimpleBackgroundFrames(area, virtualPixel, pattern, style, colorSelection, repeat) > kMaxPages)
    return KX_ERR_OUT_OF_RANGE;
  return 0;
}

int RenderEffectItem(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx) {
  if (!EnsureGuiApplication()) return KX_ERR_DRAWING;
  const bool half = ctx.virtualPixel;
  // Virtual-pixel drawings count as colour type 1, which also keeps them out of the speed change
  // below.
  const int colorType = half ? 1 : ctx.colorType;
  const DrawingSize d = DrawingSizeOf(rect, half);

  common::BackgroundEffect state;
  // The item's text fields are reused here: fontEffect holds the pattern, outlineColor the style
  // and colorfulMode the colour selection.
  const int frames = SetupEffect(state, item.fontEffect, d.width, d.height, item.outlineColor, item.colorfulMode,
                                 item.repeat);
  if (frames > kMaxPages) return KX_ERR_OUT_OF_RANGE;
  if (frames < 0) return KX_ERR_DRAWING;
  // No frames is a success with no pages; pages from an earlier run are cleared.
  if (frames == 0) {
    item.pageCount = 0;
    item.pageData.clear();
    return 0;
  }

  // Controllers of full-colour screens play the background five times as slow.
  int speed = item.playParams.speed;
  if (colorType > 3 && item.playParams.entryEffect == EFFECT_CODE_SIMPLE_BACKGROUND) speed *= 5;

  // Any colour type past full colour is encoded as full colour.
  GenContext pageCtx = ctx;
  pageCtx.colorType = colorType >= 4 ? 4 : colorType;
  media::ItemPageSink sink(item, rect, pageCtx);
  sink.Begin(frames);
  const common::PageTiming timing{item.playParams.entryEffect, speed, item.playParams.delayTime, rect.height(),
                                  rect.width()};
  QImage frame = common::raster::BlackPicture(d.width, d.height);
  for (int k = 0; k < frames; ++k) {
    // A null picture is not drawn on, but the sink still gets as many pages as Begin announced.
    if (!frame.isNull()) {
      frame.fill(Qt::black);
      common::StepBackgroundEffect(state, frame);
    }
    sink.Page(frame, timing);
  }
  return 0;
}

}  // namespace tivrel
