// The layout marks and the LED look: frames and handles where the layout
// editing looks for them, the coordinate label, the pixel grid and the dot
// pattern.
#include <QFontMetrics>
#include <gtest/gtest.h>

#include "model/text_field.h"
#include "preview_support.h"
#include "render/layout_overlay.h"

namespace orvane_test {
namespace {

using namespace orvane;

AreaRecord AreaAt(int l, int t, int r, int b, const QString& name = QStringLiteral("A")) {
  AreaRecord a;
  a.AreaRect_Left = l;
  a.AreaRect_Top = t;
  a.AreaRect_Right = r;
  a.AreaRect_Bottom = b;
  SetText(a.AreaName, name);
  return a;
}

PreviewView View(float zoom, int clientW, int clientH, int canvasW = 64, int canvasH = 32) {
  PreviewView v;
  v.zoom = zoom;
  v.clientWidth = clientW;
  v.clientHeight = clientH;
  v.canvasWidth = canvasW;
  v.canvasHeight = canvasH;
  return v;
}

class OverlayTest : public OrvaneTest {};

TEST_F(OverlayTest, FramesTakeTheColourOfTheirStateAndEightHandles) {
  AreaRecord a = AreaAt(4, 4, 24, 20), b = AreaAt(30, 4, 50, 20), c = AreaAt(56, 4, 76, 20);
  std::list<AreaRecord*> areas{&a, &b, &c};
  QImage overlay(100, 30, QImage::Format_RGB32);
  overlay.fill(Qt::red);  // all of it is made black first
  DrawLayoutFrames(overlay, View(1.0f, 100, 30), areas, 2, 3);
  struct Case {
    int x, y;
    QRgb colour;
  } cases[] = {
      {10, 4, kFrameNormalColour},   {19, 4, 0},  // dotted: three on, three off
      {36, 4, kFrameHoverColour},    {60, 4, kFrameSelectedColour}, {61, 4, kFrameSelectedColour},
      {2, 2, kHandleColour},         {6, 6, kHandleColour},         {7, 7, 0},  // top left handle, 5 x 5
      {22, 18, kHandleColour},       {0, 0, 0},                     {99, 29, 0},
  };
  for (const Case& k : cases) EXPECT_EQ(Rgb(overlay, k.x, k.y), k.colour) << k.x << "," << k.y;

  // Handles, right and bottom excluded: top right of (4, 4)-(24, 20) is
  // (21, 2)-(26, 7); the middles use integer halves.
  const auto h = FrameHandles(4, 4, 24, 20);
  EXPECT_EQ(h[0], QRect(2, 2, 5, 5));
  EXPECT_EQ(h[1], QRect(11, 2, 5, 5));
  EXPECT_EQ(h[2], QRect(21, 2, 5, 5));
  EXPECT_EQ(h[3], QRect(21, 9, 5, 5));
  EXPECT_EQ(h[4], QRect(21, 17, 5, 5));
  EXPECT_EQ(h[5], QRect(11, 17, 5, 5));
  EXPECT_EQ(h[6], QRect(2, 17, 5, 5));
  EXPECT_EQ(h[7], QRect(2, 9, 5, 5));

  // No areas: all see-through.
  std::list<AreaRecord*> none;
  DrawLayoutFrames(overlay, View(1.0f, 100, 30), none, 0, 0);
  EXPECT_EQ(overlay.convertToFormat(QImage::Format_RGB32), [] {
    QImage black(100, 30, QImage::Format_RGB32);
    black.fill(Qt::black);
    return black;
  }());
}

TEST_F(OverlayTest, TheCoordinateLabelIsTwoLinesAsWideAsTheWiderText) {
  AreaRecord a = AreaAt(10, 20, 110, 52);
  const auto texts = CoordinateLabelTexts(a);
  EXPECT_EQ(texts[0], QStringLiteral("x:10,y:20"));
  EXPECT_EQ(texts[1], QStringLiteral("w:100,h:32"));
  const QFontMetrics m(MarksFont());
  const QRect box = CoordinateLabelRect(a, 11, 21);
  EXPECT_EQ(box, QRect(11, 21, m.horizontalAdvance(texts[1]), 2 * m.height()));

  std::list<AreaRecord*> areas{&a};
  PreviewView view = View(1.0f, 160, 80);
  QImage overlay(160, 80, QImage::Format_RGB32);
  DrawLayoutFrames(overlay, view, areas, 0, 1);
  EXPECT_EQ(Rgb(overlay, box.right(), box.bottom()), 0u);  // not dragging: no label
  view.dragging = true;
  DrawLayoutFrames(overlay, view, areas, 0, 1);
  // Blue at 120 of 255 over the see-through black, white text on both lines.
  EXPECT_EQ(Rgb(overlay, box.right(), box.bottom()), 0x000078u);
  EXPECT_EQ(Rgb(overlay, box.right() + 1, box.bottom()), 0u);
  auto whiteIn = [&](int top) {
    for (int y = top; y < top + m.height(); ++y)
      for (int x = box.left(); x <= box.right(); ++x)
        if (Rgb(overlay, x, y) == 0xFFFFFF) return true;
    return false;
  };
  EXPECT_TRUE(whiteIn(box.top()));
  EXPECT_TRUE(whiteIn(box.top() + m.height()));

  // Straight onto a canvas the blend is 100 of 255.
  QImage canvas(160, 80, QImage::Format_RGB32);
  canvas.fill(Qt::black);
  DrawLayoutFramesZoomed(canvas, view, areas, 1, 1);
  EXPECT_EQ(Rgb(canvas, box.right(), box.bottom()), 0x000064u);
}

TEST_F(OverlayTest, GridLinesFollowTheScrollAndDotsCoverTheClient) {
  PreviewView view = View(4.0f, 40, 20);
  view.scrollX = 6;
  QImage zoomed(256, 128, QImage::Format_RGB32);
  zoomed.fill(Qt::white);
  DrawZoomGrid(zoomed, view, QImage());
  EXPECT_EQ(Rgb(zoomed, 7, 0), kGridColour);  // i = 1: the first line
  EXPECT_EQ(Rgb(zoomed, 3, 0), 0xFFFFFFu);
  EXPECT_EQ(Rgb(zoomed, 11, 50), kGridColour);
  EXPECT_EQ(Rgb(zoomed, 8, 50), 0xFFFFFFu);
  EXPECT_EQ(Rgb(zoomed, 43, 0), kGridColour);  // i = 10: the last one in view
  EXPECT_EQ(Rgb(zoomed, 47, 0), 0xFFFFFFu);
  EXPECT_EQ(Rgb(zoomed, 51, 1), 0xFFFFFFu);
  EXPECT_EQ(Rgb(zoomed, 8, 3), kGridColour);   // j = 0
  EXPECT_EQ(Rgb(zoomed, 8, 23), 0xFFFFFFu);    // rows below the client stay

  // Below 200 % nothing; from 600 % the dot pattern.
  QImage untouched = zoomed;
  DrawZoomGrid(zoomed, View(1.0f, 40, 20), QImage());
  EXPECT_EQ(zoomed, untouched);
  EXPECT_TRUE(DrawLedDotGrid(View(4.0f, 100, 50)).isNull());
  const QImage dots = DrawLedDotGrid(View(6.0f, 100, 50));
  EXPECT_EQ(dots.size(), QSize(108, 60));
  EXPECT_EQ(Rgb(dots, 0, 0), kGridColour);  // the corners between the discs
  EXPECT_EQ(Rgb(dots, 2, 2), 0u);           // a disc's middle
  EXPECT_EQ(Rgb(dots, 104, 56), 0u);        // the last disc
  EXPECT_EQ(Rgb(dots, 107, 59), kGridColour);

  // Laid over a white zoomed canvas: the discs let the white through.
  QImage big(400, 200, QImage::Format_RGB32);
  big.fill(Qt::white);
  PreviewView six = View(6.0f, 100, 50);
  DrawZoomGrid(big, six, dots);
  EXPECT_EQ(Rgb(big, 0, 0), kGridColour);
  EXPECT_EQ(Rgb(big, 2, 2), 0xFFFFFFu);
  EXPECT_EQ(Rgb(big, 150, 2), 0xFFFFFFu);  // beyond the client: untouched
}

}  // namespace
}  // namespace orvane_test
