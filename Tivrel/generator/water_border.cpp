// Water borders: one pattern strip, 32 pixels long and 1 to 8 thick, sent in
// four orientations (top, right, bottom, left) with the border's style and
// speed; the controller runs it around the edges.
#include <QImage>
#include <QString>
#include <variant>

#include "Common/draw/water_border_patterns.h"
#include "generator/bytes.h"
#include "generator/encode.h"
#include "generator/qt_host.h"
#include "generator/renderers.h"
#include "platform/codepage.h"

namespace tivrel {
namespace {

constexpr int kPatternWidth = common::kWaterBorderPatternLength;
constexpr int kMaxThickness = common::kWaterBorderMaxThickness;

// The pattern in blue-green-red rows, 32 wide; null when it cannot be had
// (an index past its group, a missing or unreadable file, one thicker than
// 8 pixels), which refuses the border rather than sizing pieces that the
// pattern cannot fill.
QImage LoadPattern(const WaterBorderParams& p) {
  QImage img;
  if (p.source == 1) {
    const size_t n = plat::Utf16Length(p.filePath, sizeof p.filePath / sizeof p.filePath[0]);
    img.load(QString::fromUtf16(p.filePath, static_cast<qsizetype>(n)));
  } else {
    img = common::WaterBorderPattern(p.BorderType, p.BorderValue);
  }
  if (img.isNull() || img.height() < 1 || img.height() > kMaxThickness) return QImage();
  if (img.width() != kPatternWidth)
    img = img.scaled(kPatternWidth, img.height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  return img.convertToFormat(QImage::Format_BGR888);
}

// Every pure-red pixel takes the colour (a COLORREF).
void Recolour(QImage& img, int colorref) {
  const uint8_t r = uint8_t(colorref), g = uint8_t(colorref >> 8), b = uint8_t(colorref >> 16);
  for (int y = 0; y < img.height(); ++y) {
    uint8_t* px = img.scanLine(y);
    for (int x = 0; x < img.width(); ++x, px += 3)
      if (px[0] == 0 && px[1] == 0 && px[2] == 255) {
        px[0] = b;
        px[1] = g;
        px[2] = r;
      }
  }
}

// A turned copy: dst(x, y) = src(map(x, y)), on a black background.
template <typename Map>
QImage Turned(const QImage& src, int width, int height, Map map) {
  QImage out(width, height, QImage::Format_BGR888);
  out.fill(Qt::black);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int sx = -1, sy = -1;
      map(x, y, sx, sy);
      if (sx < 0 || sy < 0 || sx >= src.width() || sy >= src.height()) continue;
      std::copy_n(src.constScanLine(sy) + 3 * sx, 3, out.scanLine(y) + 3 * x);
    }
  return out;
}

void Encode(const QImage& img, uint8_t* at, size_t planeBytes, int colorType) {
  EncodeBitPlanes(PixelRows{img.constBits(), img.bytesPerLine()}, img.width(), img.height(), at, planeBytes, 0,
                  colorType);
}

}  // namespace

int RenderWaterBorder(AreaEntry& area, const GenContext& ctx, std::vector<uint8_t>& block) {
  const auto* params = std::get_if<WaterBorderParams>(&area.params);
  if (!params) return KX_ERR_INVALID_ARGUMENT;
  if (!EnsureGuiApplication()) return KX_ERR_DRAWING;
  QImage top = LoadPattern(*params);
  if (top.isNull()) return KX_ERR_DRAWING;
  if (params->BorderType == 0 && params->BorderColor != 255) Recolour(top, params->BorderColor);
  const int h = top.height();
  const int ct = ctx.colorType;

  const QImage bottom = Turned(top, kPatternWidth, h, [&](int x, int y, int& sx, int& sy) {
    sx = kPatternWidth - 1 - x;
    sy = h - 1 - y;
  });
  // Turned left: the outer edge (top row) becomes the left column.
  const QImage left = Turned(top, h, kPatternWidth, [&](int x, int y, int& sx, int& sy) {
    sx = kPatternWidth - 1 - y;
    sy = x;
  });
  // Turned right: the outer edge becomes the right column; below full colour
  // the piece is one byte wide with the pattern in its right-most columns.
  const int rightWidth = ct < 4 ? 8 : h;
  const QImage right = Turned(top, rightWidth, kPatternWidth, [&](int x, int y, int& sx, int& sy) {
    sx = y;
    sy = rightWidth - 1 - x;
  });

  const size_t hs = ct < 4 ? size_t(4) * h * ct : size_t(96) * h;
  const size_t vs = ct < 4 ? size_t(32) * ct : size_t(96) * h;
  block.assign(30 + 2 * (hs + vs), ct < 4 ? 0xFF : 0x00);
  uint8_t* b = block.data();
  WriteAreaPrefix(b, 1, static_cast<uint32_t>(block.size()), 15, area.rect);
  b[14] = static_cast<uint8_t>(h);
  b[15] = 1;
  b[16] = static_cast<uint8_t>(params->BorderStyle);
  b[17] = 0;
  b[18] = static_cast<uint8_t>(params->speed);
  b[19] = b[20] = b[21] = 0;
  PutLE16(b + 22, static_cast<int64_t>(hs));
  PutLE16(b + 24, static_cast<int64_t>(vs));
  PutLE16(b + 26, static_cast<int64_t>(hs));
  PutLE16(b + 28, static_cast<int64_t>(vs));
  uint8_t* at = b + 30;
  Encode(top, at, size_t(4) * h, ct);
  Encode(right, at + hs, 32, ct);
  Encode(bottom, at + hs + vs, size_t(4) * h, ct);
  Encode(left, at + 2 * hs + vs, 32, ct);
  return 0;
}

}  // namespace tivrel
