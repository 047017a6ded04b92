/*
 * Draws the frames, handles, names and labels of areas, and the pixel grid or LED dots of an
 * enlarged view, into pictures the caller supplies. DrawFrames does the work for both the overlay
 * and the zoomed canvas; the two callers differ in the scroll offset they subtract and in the
 * FrameStyle. Label boxes are measured and painted with the same MarksFont, so the text matches
 * its background. The dot pattern is made by DrawLedDotGrid and handed to DrawZoomGrid, and both
 * must be given the same zoom.
 */
#include "render/layout_overlay.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "Common/draw/raster.h"
#include "model/text_field.h"

namespace orvane {

namespace raster = common::raster;

namespace {

using raster::Fill;

// A frame outline from (xa, ya) to (xb, yb), right and bottom excluded.
void Frame(QImage& img, int xa, int ya, int xb, int yb, QRgb colour, bool dotted) {
  if (!dotted) return raster::RectangleOutline(img, xa, ya, xb, yb, colour);
  // Corners lie one pixel inside the excluded edges, so an empty or reversed frame has none and is
  // left out.
  if (xb - xa < 1 || yb - ya < 1) return;
  const QPoint pts[4] = {{xa, ya}, {xb - 1, ya}, {xb - 1, yb - 1}, {xa, yb - 1}};
  // The modulo closes the outline: side 3 runs from the bottom left corner back to point 0.
  for (int i = 0; i < 4; ++i) raster::Line(img, pts[i], pts[(i + 1) % 4], colour, true);
}

QString AreaName(const AreaRecord& area) { return TextOf(area.AreaName); }

// The painter lives just for this call, so it has let go of the image before raster functions
// write to it again.
void DrawWhiteText(QImage& img, const QRect& box, int flags, const QString& text) {
  QPainter p(&img);
  p.setFont(MarksFont());
  p.setPen(QColor(Qt::white));
  p.drawText(box, flags, text);
}

void DrawLabel(QImage& img, const AreaRecord& area, int xa, int ya, int alpha) {
  // One pixel in from the corner keeps the label off the top and left frame lines.
  const QRect box = CoordinateLabelRect(area, xa + 1, ya + 1);
  raster::AlphaBlend(img, box, HighlightPixel(), QRect(0, 0, 1, 1), alpha);
  const auto texts = CoordinateLabelTexts(area);
  DrawWhiteText(img, box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texts[0] + QLatin1Char('\n') + texts[1]);
}

// Filled by position in the two callers, so the order of the fields matters.
struct FrameStyle {
  bool dotted;       // the normal and hover frames of the overlay
  bool names;        // the hovered area's name
  int labelAlpha;
};

void DrawFrames(QImage& img, const PreviewView& view, const std::list<AreaRecord*>& areas, int hover, int selected,
                int dx, int dy, const FrameStyle& style) {
  int i = 0;
  for (const AreaRecord* area : areas) {
    // Raised before use, which makes the count 1-based like hover and selected. Later areas paint
    // over earlier ones, in line with HitTestAreas, which searches from the end.
    ++i;
    // The scroll offset comes off before truncation: left 10 at zoom 2.5 with dx = 5 gives 20.
    const int xa = static_cast<int>(area->AreaRect_Left * view.zoom - dx);
    const int ya = static_cast<int>(area->AreaRect_Top * view.zoom - dy);
    const int xb = static_cast<int>(area->AreaRect_Right * view.zoom - dx);
    const int yb = static_cast<int>(area->AreaRect_Bottom * view.zoom - dy);
    const bool isSelected = i == selected;
    // Selection outranks hover when both name the same area.
    const QRgb colour = isSelected ? kFrameSelectedColour : i == hover ? kFrameHoverColour : kFrameNormalColour;
    Frame(img, xa, ya, xb, yb, colour, style.dotted && !isSelected);
    for (const QRect& h : FrameHandles(xa, ya, xb, yb)) Fill(img, h, kHandleColour);
    if (style.names && i == hover)
      DrawWhiteText(img, QRect(xa, ya, xb - xa, yb - ya), Qt::AlignCenter | Qt::TextSingleLine, AreaName(*area));
    if (isSelected && view.dragging) DrawLabel(img, *area, xa, ya, style.labelAlpha);
  }
}

}  // namespace

const QImage& HighlightPixel() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const QImage pixel = [] {
    QImage p(1, 1, QImage::Format_RGB32);
    p.fill(kHighlightColour);
    return p;
  }();
  return pixel;
}

QFont MarksFont() {
  QFont f(QStringLiteral("Arial"));
  // A size in pixels, unlike one in points, does not vary with the screen's resolution.
  f.setPixelSize(12);
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

std::array<QRect, 8> FrameHandles(int xa, int ya, int xb, int yb) {
  const int xm = xa + (xb - xa) / 2, ym = ya + (yb - ya) / 2;
  const auto r = [](int l, int t) { return QRect(l, t, 5, 5); };
  // Near edges step back 2 and the others 3, because xb and yb lie just past the frame. With xa =
  // 10 and xb = 50 the squares cover 8 to 12 and 47 to 51, centred on the frame's own pixels 10
  // and 49. HitTestAreas uses the same offsets, so change both together.
  return {r(xa - 2, ya - 2), r(xm - 3, ya - 2), r(xb - 3, ya - 2), r(xb - 3, ym - 3),
          r(xb - 3, yb - 3), r(xm - 3, yb - 3), r(xa - 2, yb - 3), r(xa - 2, ym - 3)};
}

std::array<QString, 2> CoordinateLabelTexts(const AreaRecord& area) {
  return {QStringLiteral("x:%1,y:%2").arg(area.AreaRect_Left).arg(area.AreaRect_Top),
          QStringLiteral("w:%1,h:%2")
              .arg(area.AreaRect_Right - area.AreaRect_Left)
              .arg(area.AreaRect_Bottom - area.AreaRect_Top)};
}

QRect CoordinateLabelRect(const AreaRecord& area, int x, int y) {
  const auto texts = CoordinateLabelTexts(area);
  // Compares the number of characters; the width in pixels is then measured for the chosen text.
  const QString& longer = texts[0].size() > texts[1].size() ? texts[0] : texts[1];
  const QFontMetrics m(MarksFont());
  return QRect(x, y, m.horizontalAdvance(longer), 2 * m.height());
}

void DrawLayoutFrames(QImage& overlay, const PreviewView& view, const std::list<AreaRecord*>& areas, int hover,
                      int selected) {
  // Clears the marks of the previous drawing as well, so the overlay can be used again.
  Fill(overlay, QRect(0, 0, view.clientWidth, view.clientHeight), 0);
  DrawFrames(overlay, view, areas, hover, selected, view.scrollX, view.scrollY, {true, true, kLabelAlpha});
}

void DrawLayoutFramesZoomed(QImage& target, const PreviewView& view, const std::list<AreaRecord*>& areas, int hover,
                            int selected) {
  DrawFrames(target, view, areas, hover, selected, 0, 0, {false, false, kLabelAlphaZoomed});
}

QImage DrawLedDotGrid(const PreviewView& view) {
  if (view.zoom < 6.0f) return QImage();
  const int z = static_cast<int>(view.zoom);
  // Two spare cells cover the part cell lost in the division and a scroll offset of up to z - 1.
  // With 100 client pixels and z = 8 there are 14 cells, 112 pixels, where at most 107 are needed.
  const int cols = view.clientWidth / z + 2, rows = view.clientHeight / z + 2;
  // One cell, then tiled: every disc is the same.
  QImage cell(z, z, QImage::Format_RGB32);
  cell.fill(kGridColour);
  raster::EllipseOutline(cell, 0, 0, z - 1, z - 1, 0xFF000000);
  for (int y = 0; y < z; ++y) {
    // Fills the disc row by row between the outermost black pixels of its outline. The mask drops
    // the top byte, which carries no colour in RGB32.
    const QRgb* row = reinterpret_cast<const QRgb*>(cell.constScanLine(y));
    int first = -1, last = -1;
    for (int x = 0; x < z; ++x)
      if ((row[x] & 0xFFFFFF) == 0) {
        if (first < 0) first = x;
        last = x;
      }
    if (first >= 0) Fill(cell, QRect(first, y, last - first + 1, 1), 0);
  }
  QImage pattern(cols * z, rows * z, QImage::Format_RGB32);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) raster::Copy(pattern, QPoint(c * z, r * z), cell, cell.rect());
  // Holds whole cells from a cell corner on; the scroll position is accounted for when
  // DrawZoomGrid copies from it.
  return pattern;
}

void DrawZoomGrid(QImage& zoomed, const PreviewView& view, const QImage& dotGrid) {
  if (view.zoom < 2.0f) return;
  const int z = static_cast<int>(view.zoom);
  if (z > 5) {
    // Starting at the scroll remainder keeps the discs on the enlarged pixels: scroll 20 with z =
    // 8 starts 4 pixels into a cell.
    raster::KeyBlit(zoomed, QRect(view.scrollX, view.scrollY, view.clientWidth, view.clientHeight), dotGrid,
                    QRect(view.scrollX % z, view.scrollY % z, view.clientWidth, view.clientHeight));
    return;
  }
  // Starts at the first cell in view; z is at least 2 here, so the division is sound.
  for (int i = view.scrollX / z; i < (view.scrollX + view.clientWidth) / z; ++i) {
    // The line takes the last column of each enlarged pixel: z = 3 gives x = 2, 5, 8.
    const int x = z * (i + 1) - 1;
    raster::Line(zoomed, {x, 0}, {x, z * view.canvasHeight}, kGridColour);
  }
  for (int j = view.scrollY / z; j < (view.scrollY + view.clientHeight) / z; ++j) {
    const int y = z * (j + 1) - 1;
    raster::Line(zoomed, {0, y}, {z * view.canvasWidth, y}, kGridColour);
  }
}

void DrawZoomLabel(QImage& target, float zoom) {
  // Only %1 is a placeholder; the percent sign after it stays in the text, so zoom 1.5 reads 150%.
  const QString text = QStringLiteral("%1%").arg(static_cast<int>(zoom * 100.0));
  const QFontMetrics m(MarksFont());
  const QRect box(4, 4, m.horizontalAdvance(text), m.height());
  Fill(target, box, 0);
  DrawWhiteText(target, box, Qt::AlignLeft | Qt::AlignTop, text);
}

}  // namespace orvane
