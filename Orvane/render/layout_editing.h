// Layout editing on the preview, without the window: which frame or handle
// of which area lies under a point, how a drag moves an area's edges (they
// stick to and are pulled onto the edges of the other areas within 6 screen
// pixels, and stay inside the program border), the arrow keys, the layout
// buttons' alignments and the corrections made when a drag ends. Every edit
// writes the area's rectangle in place. Widget-free.
#pragma once

#include <QSize>
#include <list>

#include "Common/draw/glyph_engine.h"
#include "model/program_records.h"

namespace orvane {

enum LayoutHitCode : int {
  HIT_NONE = 0,
  HIT_TOP_LEFT = 1,
  HIT_TOP = 2,
  HIT_TOP_RIGHT = 3,
  HIT_RIGHT = 4,
  HIT_BOTTOM_RIGHT = 5,
  HIT_BOTTOM = 6,
  HIT_BOTTOM_LEFT = 7,
  HIT_LEFT = 8,
  HIT_MOVE = 9,
};

// wParam of WM_LAYOUT_ALIGN, as the frame window's layout buttons send it.
enum LayoutAlignCode : int {
  ALIGN_TOP = 2,
  ALIGN_BOTTOM = 3,
  ALIGN_LEFT = 4,
  ALIGN_RIGHT = 5,
  ALIGN_FILL = 7,
  ALIGN_FULL_WIDTH = 8,
  ALIGN_FULL_HEIGHT = 11,
};

// The stick and attraction distance, in screen pixels.
inline constexpr int kStickDistance = 6;

struct LayoutHit {
  int index = 0;  // 1-based position in the area list; 0: none
  int code = HIT_NONE;
};

// The topmost area (the last of the list first) whose handle or inside holds
// the zoomed-canvas point (x, y); handles before insides, handles in code
// order. Any rectangle, however odd, is tested without harm.
LayoutHit HitTestAreas(const std::list<AreaRecord*>& areas, float zoom, int x, int y);

// What a drag needs of the preview.
struct LayoutView {
  float zoom = 1.0f;
  int scrollX = 0, scrollY = 0;  // zoomed pixels
  int width = 0, height = 0;     // the screen, in pixels
  int border = 0;                // the program border's width
};

// A drag in progress: the window position that stands for the edges as they
// were last placed, and whether the canvas guard had to act.
struct DragState {
  int lastX = 0, lastY = 0;
  bool canvasClamped = false;
};

// One pointer move of a drag with the hit code at client point (x, y): moves
// the edges of area (one of areas) and the last placed point.
void DragArea(AreaRecord& area, const std::list<AreaRecord*>& areas, int hitCode, int x, int y,
              const LayoutView& view, DragState& state);

// A rectangle that is not one (left >= right, top >= bottom) or reaches
// past the program border is pulled inside it; true when it changed. Every
// edit starts with this, so odd records from files are mended by the first.
bool PullInsideBorder(AreaRecord& area, int width, int height, int border);

// The arrow keys (Qt::Key_Left ... Qt::Key_Down): one pixel, or back onto the
// border from beyond it; true when the rectangle changed.
bool MoveAreaByKey(AreaRecord& area, int key, int width, int height, int border);

// A layout button's code; true when the rectangle changed.
// AlignCodeChangesSize tells the codes that change the size.
bool AlignArea(AreaRecord& area, int code, int width, int height, int border);
bool AlignCodeChangesSize(int code);

// An internal-code text area starts on a multiple of 8: moved left, width
// kept; true when it moved.
bool SnapInternalCodeLeft(AreaRecord& area);

// A digital clock area at least as large as its text (need): grown to the
// right and down, pushed back inside the border, or laid from the border
// when it cannot fit; true when it changed.
bool GrowToClockText(AreaRecord& area, QSize need, int width, int height, int border);

// The size in pixels that a digital clock's date, weekday and time need, as
// the clock area draws them (the fixed text aside: it may be cut, the clock
// may not): the clock image's own measure. The area position pane, the
// clock pane and the release of a drag all use it.
QSize ClockTextSize(const DigitalClockRecord& clock, const common::GlyphEngine& engine = common::QtGlyphEngine());
// The same for an area: an empty size unless it holds a digital clock.
QSize DigitalClockTextSize(const AreaRecord& area, const common::GlyphEngine& engine = common::QtGlyphEngine());

}  // namespace orvane
