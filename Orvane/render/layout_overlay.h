// The marks the preview lays over what the area players drew: every area's
// frame with its eight handles, the name of the area under the pointer, the
// position and size label while an area is dragged, and, when the view is
// enlarged, a dark pixel grid (200 % to 500 %) or round LED dots (from
// 600 %). Frames are drawn at window resolution, so their lines and handles
// keep one size at every zoom; the handle rectangles are the ones the layout
// editing's hit test looks for. Widget-free: pictures are QImage RGB32.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <array>
#include <list>

#include "model/program_records.h"

namespace orvane {

// What the drawing reads of the preview window.
struct PreviewView {
  float zoom = 1.0f;
  int scrollX = 0, scrollY = 0;  // zoomed pixels
  int canvasWidth = 0, canvasHeight = 0;
  int clientWidth = 0, clientHeight = 0;
  bool dragging = false;
};

// Colours of the marks (0x00RRGGBB).
inline constexpr QRgb kFrameNormalColour = 0xE24182;
inline constexpr QRgb kFrameHoverColour = 0xF7C815;
inline constexpr QRgb kFrameSelectedColour = 0x00FF00;
inline constexpr QRgb kHandleColour = 0xFFFFFF;
inline constexpr QRgb kGridColour = 0x202020;
inline constexpr QRgb kHighlightColour = 0x0000FF;  // under the label and over the hovered area
inline constexpr int kLabelAlpha = 120;             // over the overlay
inline constexpr int kLabelAlphaZoomed = 100;       // straight onto a canvas

// The 1 x 1 pure blue picture that is blended, stretched, under the
// coordinate label and over the hovered area.
const QImage& HighlightPixel();

// The font of the marks and of the zoom label: Arial, 12 pixels, no
// smoothing, drawn in white.
QFont MarksFont();

// The eight handles of a frame from (xa, ya) to (xb, yb) in drawing order:
// top left, top, top right, right, bottom right, bottom, bottom left, left
// (each 5 x 5).
std::array<QRect, 8> FrameHandles(int xa, int ya, int xb, int yb);

// The two lines of the coordinate label: "x:%d,y:%d" and "w:%d,h:%d".
std::array<QString, 2> CoordinateLabelTexts(const AreaRecord& area);
// The label's rectangle at (x, y): as wide as the longer text (the second
// when both are as long), two lines high.
QRect CoordinateLabelRect(const AreaRecord& area, int x, int y);

// The frames of all areas into the overlay (client size, client
// coordinates): black first, which stays see-through. Indexes are 1-based
// positions in areas; 0 matches none.
void DrawLayoutFrames(QImage& overlay, const PreviewView& view, const std::list<AreaRecord*>& areas, int hover,
                      int selected);
// The same frames straight onto a canvas in zoomed-canvas coordinates
// (solid lines, no names, nothing filled first).
void DrawLayoutFramesZoomed(QImage& target, const PreviewView& view, const std::list<AreaRecord*>& areas, int hover,
                            int selected);

// The LED dot pattern for the view: (client / z + 2) cells each way, z =
// (int) zoom, one black disc per cell on 0x202020. Null below 600 %.
QImage DrawLedDotGrid(const PreviewView& view);
// The grid (below 600 %) or the dot pattern over the visible part of the
// zoomed canvas; nothing below 200 %.
void DrawZoomGrid(QImage& zoomed, const PreviewView& view, const QImage& dotGrid);

// "%d%%" of the zoom at (4, 4) on black.
void DrawZoomLabel(QImage& target, float zoom);

}  // namespace orvane
