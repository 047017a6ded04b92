#include "generator/effect_item.h"

#include "generator/effect_codes.h"
#include "generator/qt_host.h"

namespace tivrel {

namespace {

constexpr int kMaxPages = 0xFFFF;

struct DrawingSize {
  int width;
  int height;
};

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
  if (pattern < common::BG_STATIC || pattern > common::BG_BLINK) return KX_ERR_INVALID_ARGUMENT;
  if (colorSelection < -2 || colorSelection > 7) return KX_ERR_INVALID_ARGUMENT;
  if (SimpleBackgroundFrames(area, virtualPixel, pattern, style, colorSelection, repeat) > kMaxPages)
    return KX_ERR_OUT_OF_RANGE;
  return 0;
}

int RenderEffectItem(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx) {
  if (!EnsureGuiApplication()) return KX_ERR_DRAWING;
  const bool half = ctx.virtualPixel;
  const int colorType = half ? 1 : ctx.colorType;
  const DrawingSize d = DrawingSizeOf(rect, half);

  common::BackgroundEffect state;
  const int frames = SetupEffect(state, item.fontEffect, d.width, d.height, item.outlineColor, item.colorfulMode,
                                 item.repeat);
  if (frames > kMaxPages) return KX_ERR_OUT_OF_RANGE;
  size_t planeBytes = 0;
  const size_t size = FrameDataSize(rect, colorType, frames, &planeBytes);
  item.pageCount = frames;
  item.pageData.assign(size, 0xFF);
  if (frames == 0) return 0;
  const size_t body = size / static_cast<size_t>(frames) - 8;

  // Controllers of full-colour screens play the background five times as slow.
  int speed = item.playParams.speed;
  if (colorType > 3 && item.playParams.entryEffect == EFFECT_CODE_SIMPLE_BACKGROUND) speed *= 5;

  QImage frame = common::raster::BlackPicture(d.width, d.height);
  for (int k = 0; k < frames; ++k) {
    uint8_t* header = item.pageData.data() + 8 * static_cast<size_t>(k);
    WritePageHeader(header, item.playParams.entryEffect, speed, item.playParams.delayTime, rect.height(),
                    rect.width());
    if (frame.isNull()) continue;
    frame.fill(Qt::black);
    common::StepBackgroundEffect(state, frame);
    const QImage bgr = frame.convertToFormat(QImage::Format_BGR888);
    uint8_t* page = item.pageData.data() + 8 * static_cast<size_t>(frames) + body * static_cast<size_t>(k);
    const PixelRows rows{bgr.constBits(), bgr.bytesPerLine()};
    if (half)
      EncodeBitPlanesHalf(rows, d.width, d.height, page, planeBytes / static_cast<size_t>(rect.height()),
                          BitOffset(rect));
    else
      EncodeBitPlanes(rows, rect.width(), rect.height(), page, planeBytes, BitOffset(rect),
                      colorType >= 4 ? 4 : colorType);
  }
  return 0;
}

}  // namespace tivrel
