/*
 * Turns pointer positions, arrow keys and alignment codes into edits of an area's four edges, made
 * in place in unzoomed screen pixels. A drag runs through DragArea: the rectangle is first pulled
 * inside the border, the pointer's way since the last placed point is divided by the zoom, the
 * edges are placed, and then a nearby partner edge may attract them. DragState carries that point
 * from call to call, so movement that a call does not use up counts towards the next. DragArea
 * takes client coordinates, while HitTestAreas takes zoomed-canvas ones.
 */
#include "render/layout_editing.h"

#include "render/digital_clock_image.h"

#include <QRect>
#include <QtGlobal>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <variant>
#include <vector>

#include "Common/clock/clock_layout.h"

namespace orvane {

namespace {

// The numbering runs round the rectangle, so the opposite edge is (e + 2) % 4: kRight (2) gives 0,
// kLeft. Code below relies on this order.
enum Edge { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

int& EdgeRef(AreaRecord& a, int e) {
  switch (e) {
    case kLeft: return a.AreaRect_Left;
    case kTop: return a.AreaRect_Top;
    case kRight: return a.AreaRect_Right;
    default: return a.AreaRect_Bottom;
  }
}
// The const_cast only lets reading share EdgeRef's switch; the value is copied out at once and
// nothing is written.
int EdgeOf(const AreaRecord& a, int e) { return EdgeRef(const_cast<AreaRecord&>(a), e); }
bool Horizontal(int e) { return e == kLeft || e == kRight; }
int Zoomed(double v) { return static_cast<int>(v); }

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The edges an edge of a sticks to: the facing edge of every area beside it
// (their spans across the edge's direction share a pixel) and the same
// edge of every other area.
std::vector<int> Partners(const AreaRecord& a, const std::list<AreaRecord*>& areas, int e) {
  std::vector<int> partners;
  for (const AreaRecord* b : areas) {
    // The area is told apart by its address, so the list must hold this very object; a copy would
    // make the area stick to its own edges.
    if (b == &a) continue;
    const bool beside = Horizontal(e) ? a.AreaRect_Top <= b->AreaRect_Bottom && b->AreaRect_Top <= a.AreaRect_Bottom
                                      : a.AreaRect_Left <= b->AreaRect_Right && b->AreaRect_Left <= a.AreaRect_Right;
    if (beside) partners.push_back(EdgeOf(*b, (e + 2) % 4));
    partners.push_back(EdgeOf(*b, e));
  }
  return partners;
}

// Holds an edge that already lies on a partner until the step exceeds 6 pixels: at 100 on a
// partner's 100, d = 6 stays and d = 7 breaks free. Callers leave the drag point alone while it
// holds, so slow pointer moves add up to the step that frees the edge.
bool Sticks(const std::vector<int>& partners, int edge, int d) {
  return d >= -kStickDistance && d <= kStickDistance && std::find(partners.begin(), partners.end(), edge) != partners.end();
}

// The nearest partner edge ahead of edge in the direction of d, as a
// distance; none when d is 0 or nothing lies ahead.
std::optional<int> NearestAhead(const std::vector<int>& partners, int edge, int d) {
  std::optional<int> best;
  for (int p : partners) {
    const int g = p - edge;
    // A gap of 0 counts as neither side, so an edge already on a partner is not its own target.
    if ((d < 0 && g < 0) || (d > 0 && g > 0))
      if (!best || std::abs(g) < std::abs(*best)) best = g;
  }
  return best;
}

// The pointer coordinate p as the window position of the pixel it lies on:
// rounded toward where the pointer came from.
int Grid(int p, int old, float zoom) {
  // With zoom 2 and old 10, p = 13 gives 6 and the position 12, while p = 7 gives 4 and the
  // position 8. The odd window pixel left over stays in the next difference instead of being lost.
  const int q = p > old ? static_cast<int>(p / zoom) : static_cast<int>(std::ceil(p / zoom));
  return Zoomed(q * zoom);
}

// The limits of a resized edge: inside the program border and at least
// 2 x ab + 1 pixels from the opposite edge. The value it must take, if any.
std::optional<int> LimitEdge(const AreaRecord& a, int e, int v, const LayoutView& view) {
  const int ab = a.BorderWidth, bw = view.border;
  const int limit = Horizontal(e) ? view.width : view.height;
  switch (e) {
    case kLeft:
    case kTop: {
      const int far = EdgeOf(a, e + 2);
      // The border is tested before the opposite edge, so it wins when both limits are broken.
      if (v < bw) return bw;
      // With far = 100 and ab = 2, v = 97 becomes 95, which leaves the 5 pixels that 2 x 2 + 1
      // asks for.
      if (v >= far - 2 * ab) return far - 2 * ab - 1;
      return std::nullopt;
    }
    default: {
      const int near = EdgeOf(a, e - 2);
      if (v > limit - bw) return limit - bw;
      if (v <= near + 2 * ab) return near + 2 * ab + 1;
      return std::nullopt;
    }
  }
}

int& PointOf(DragState& s, int e) { return Horizontal(e) ? s.lastX : s.lastY; }
int ScrollOf(const LayoutView& v, int e) { return Horizontal(e) ? v.scrollX : v.scrollY; }

// One edge by d screen pixels; the d that was applied (0: left alone).
int ResizeEdge(AreaRecord& a, const std::list<AreaRecord*>& areas, int e, int d, int pointer, const LayoutView& view,
               DragState& state) {
  int& edge = EdgeRef(a, e);
  // Returning before the point is touched keeps the unused distance for the next pointer move.
  if (d == 0 || Sticks(Partners(a, areas, e), edge, d)) return 0;
  int& point = PointOf(state, e);
  int v = edge + d;
  if (const auto limited = LimitEdge(a, e, v, view)) {
    v = *limited;
    // At a limit the point is the edge's own window position, not the pointer's. A pointer that
    // ran past the limit must therefore come back to the edge before the edge follows it again.
    point = Zoomed(v * view.zoom - ScrollOf(view, e));
  } else {
    point = Grid(pointer, point, view.zoom);
  }
  edge = v;
  // This is the requested step even when the limit shortened it; AttractEdge takes just the
  // direction from it.
  return d;
}

// Second half of a resize step, run after the edges are placed: pulls the edge onto the nearest
// partner within 6 pixels in the direction of travel.
void AttractEdge(AreaRecord& a, const std::list<AreaRecord*>& areas, int e, int d, const LayoutView& view,
                 DragState& state) {
  int& edge = EdgeRef(a, e);
  int& point = PointOf(state, e);
  const auto g = NearestAhead(Partners(a, areas, e), edge, d);
  if (g && *g >= -kStickDistance && *g <= kStickDistance) {
    edge += *g;
    // The point travels with the pull. After a pull of 5 at zoom 1, a resting pointer yields d =
    // -5 next time, which Sticks holds, so the edge does not spring back.
    point = Zoomed(*g * view.zoom + point);
  }
  // The pull may not carry the edge past its limits.
  if (const auto limited = LimitEdge(a, e, edge, view)) {
    edge = *limited;
    point = Zoomed(edge * view.zoom - ScrollOf(view, e));
  }
}

// Both edges of an axis (near, near + 2) kept inside the border, the size
// kept; far past the border the near edge wins.
void KeepInside(int& near, int& far, int limit, int bw) {
  if (near < bw) {
    far += bw - near;
    near = bw;
  }
  // This test runs last, so the far edge has the final word. With limit 100 and bw 10, the edges 5
  // and 95 become 10 and 100, then 0 and 90.
  if (far >= limit - bw) {
    near += limit - bw - far;
    far = limit - bw;
  }
}

// Shifts both edges of one axis by the same step, so the size is kept. If either edge sticks to a
// partner, the whole axis stays.
int MoveAxis(AreaRecord& a, const std::list<AreaRecord*>& areas, int nearEdge, int d, int pointer,
             const LayoutView& view, DragState& state) {
  int& near = EdgeRef(a, nearEdge);
  int& far = EdgeRef(a, nearEdge + 2);
  if (d == 0 || Sticks(Partners(a, areas, nearEdge), near, d) || Sticks(Partners(a, areas, nearEdge + 2), far, d))
    return 0;
  const int bw = view.border, limit = Horizontal(nearEdge) ? view.width : view.height;
  int& point = PointOf(state, nearEdge);
  int n = near + d, f = far + d;
  // The point is worked out while near and far still hold the old edges. At a border it advances
  // by the distance really travelled: near 12, bw 10, d = -5 and zoom 2 move it by -4, not -10.
  if (n < bw)
    point = Zoomed(point - (near - bw) * view.zoom);
  else if (f < limit - bw)
    point = Grid(pointer, point, view.zoom);
  else
    point = Zoomed((limit - bw - far) * view.zoom + point);
  KeepInside(n, f, limit, bw);
  near = n;
  far = f;
  return d;
}

// The moving counterpart of AttractEdge: one gap shifts both edges, and the point follows by the
// same gap times the zoom.
void AttractMove(AreaRecord& a, const std::list<AreaRecord*>& areas, int nearEdge, int d, const LayoutView& view,
                 DragState& state) {
  int& near = EdgeRef(a, nearEdge);
  int& far = EdgeRef(a, nearEdge + 2);
  int& point = PointOf(state, nearEdge);
  for (int e : {nearEdge, nearEdge + 2}) {
    const auto g = NearestAhead(Partners(a, areas, e), EdgeOf(a, e), d);
    if (g && *g != 0 && *g >= -kStickDistance && *g <= kStickDistance) {
      near += *g;
      far += *g;
      point = Zoomed(*g * view.zoom + point);
      // One pull per axis: the near edge is tried first, and a second pull for the far edge would
      // take the near one off its partner again.
      break;
    }
  }
  // The pull may not carry the area past the border.
  const int n0 = near;
  KeepInside(near, far, Horizontal(nearEdge) ? view.width : view.height, view.border);
  // If the border pushed the area back, the point gives back the same distance, so it still stands
  // for the edges as placed.
  if (near != n0) point = Zoomed(point + (near - n0) * view.zoom);
}

// The edges a hit code drags, the horizontal one first.
std::vector<int> EdgesOf(int hitCode) {
  switch (hitCode) {
    case HIT_TOP_LEFT: return {kLeft, kTop};
    case HIT_TOP: return {kTop};
    case HIT_TOP_RIGHT: return {kRight, kTop};
    case HIT_RIGHT: return {kRight};
    case HIT_BOTTOM_RIGHT: return {kRight, kBottom};
    case HIT_BOTTOM: return {kBottom};
    case HIT_BOTTOM_LEFT: return {kLeft, kBottom};
    case HIT_LEFT: return {kLeft};
    default: return {};
  }
}

void PullAxis(int& lo, int& hi, int limit, int bw, bool& changed) {
  // Keeping maxHi at bw + 1 or more gives both clamps valid bounds even when the borders fill the
  // screen, and leaves at least one pixel between the edges.
  const int maxHi = std::max(limit - bw, bw + 1);
  // Edges are clamped separately, so the size can shrink. With limit 64 and bw 2, the pair 70 and
  // 10 becomes 61 and 62.
  const int nlo = std::clamp(lo, bw, maxHi - 1);
  const int nhi = std::clamp(hi, nlo + 1, maxHi);
  // The flag is only ever raised, so one variable can collect the result of both axes.
  changed = changed || nlo != lo || nhi != hi;
  lo = nlo;
  hi = nhi;
}

}  // namespace

LayoutHit HitTestAreas(const std::list<AreaRecord*>& areas, float zoom, int x, int y) {
  // Counts down along with the reverse walk, so the index returned is the position from the front
  // of the list.
  int index = static_cast<int>(areas.size());
  for (auto it = areas.rbegin(); it != areas.rend(); ++it, --index) {
    const AreaRecord& a = **it;
    const int l = Zoomed(a.AreaRect_Left * zoom), t = Zoomed(a.AreaRect_Top * zoom);
    const int r = Zoomed(a.AreaRect_Right * zoom), b = Zoomed(a.AreaRect_Bottom * zoom);
    // The middle is halved in screen pixels before zooming, so at an odd width it drops the half
    // pixel first: 10 to 15 gives 12, and 24 at zoom 2.
    const int xm = Zoomed((a.AreaRect_Left + (a.AreaRect_Right - a.AreaRect_Left) / 2) * zoom);
    const int ym = Zoomed((a.AreaRect_Top + (a.AreaRect_Bottom - a.AreaRect_Top) / 2) * zoom);
    // Per code: the handle's centre and how far its range reaches left and up.
    struct Handle {
      int hx, hy, left, up;
    };
    // Rows follow the order of the hit codes, since the loop reads them by code - 1.
    const Handle handles[8] = {{l, t, 2, 2}, {xm, t, 3, 2}, {r, t, 3, 2}, {r, ym, 3, 3},
                               {r, b, 3, 3}, {xm, b, 3, 3}, {l, b, 2, 3}, {l, ym, 2, 3}};
    for (int code = HIT_TOP_LEFT; code <= HIT_LEFT; ++code) {
      const Handle& h = handles[code - 1];
      // Both ends count, so a handle at l = 10 with a reach of 2 accepts x from 8 to 13.
      if (InRange(x, h.hx - h.left, h.hx + 5 - h.left) && InRange(y, h.hy - h.up, h.hy + 5 - h.up))
        return {index, code};
    }
    if (a.AreaRect_Left * zoom <= x && x <= a.AreaRect_Right * zoom && a.AreaRect_Top * zoom <= y &&
        y <= a.AreaRect_Bottom * zoom)
      return {index, HIT_MOVE};
  }
  return {};
}

void DragArea(AreaRecord& area, const std::list<AreaRecord*>& areas, int hitCode, int x, int y,
              const LayoutView& view, DragState& state) {
  // The zoom test also protects the divisions below from zero.
  if (hitCode < HIT_TOP_LEFT || hitCode > HIT_MOVE || view.zoom <= 0.0f) return;
  PullInsideBorder(area, view.width, view.height, view.border);
  // Both steps are taken before any edge moves the point. They truncate toward zero: at zoom 4
  // from lastX 100, x = 103 gives 0 and changes nothing, while x = 105 gives 1.
  const int dx = static_cast<int>((x - state.lastX) / view.zoom);
  const int dy = static_cast<int>((y - state.lastY) / view.zoom);
  if (hitCode != HIT_MOVE) {
    std::vector<std::pair<int, int>> moved;
    for (int e : EdgesOf(hitCode)) {
      const int d = ResizeEdge(area, areas, e, Horizontal(e) ? dx : dy, Horizontal(e) ? x : y, view, state);
      if (d != 0) moved.emplace_back(e, d);
    }
    // Attraction waits until both edges of a corner are placed, because Partners decides what lies
    // beside the area from its current span.
    for (const auto& [e, d] : moved) AttractEdge(area, areas, e, d, view, state);
    return;
  }
  const int mx = MoveAxis(area, areas, kLeft, dx, x, view, state);
  const int my = MoveAxis(area, areas, kTop, dy, y, view, state);
  if (mx != 0) AttractMove(area, areas, kLeft, mx, view, state);
  if (my != 0) AttractMove(area, areas, kTop, my, view, state);
  // An area larger than the room between the borders stays on the canvas.
  auto guard = [&](int& v, int lo, int hi) {
    if (v < lo || v > hi) {
      v = std::clamp(v, lo, hi);
      state.canvasClamped = true;
    }
  };
  guard(area.AreaRect_Left, 0, INT_MAX);
  guard(area.AreaRect_Top, 0, INT_MAX);
  guard(area.AreaRect_Right, INT_MIN, view.width);
  guard(area.AreaRect_Bottom, INT_MIN, view.height);
}

bool PullInsideBorder(AreaRecord& area, int width, int height, int border) {
  bool changed = false;
  PullAxis(area.AreaRect_Left, area.AreaRect_Right, width, border, changed);
  PullAxis(area.AreaRect_Top, area.AreaRect_Bottom, height, border, changed);
  return changed;
}

bool MoveAreaByKey(AreaRecord& a, int key, int width, int height, int bw) {
  // The pull counts as a change by itself, so true can come back for a key that moves nothing.
  bool changed = PullInsideBorder(a, width, height, bw);
  auto step = [&changed](int& lo, int& hi, int delta) {
    lo += delta;
    hi += delta;
    changed = true;
  };
  switch (key) {
    case Qt::Key_Left:
      if (a.AreaRect_Left > bw) step(a.AreaRect_Left, a.AreaRect_Right, -1);
      break;
    case Qt::Key_Up:
      if (a.AreaRect_Top > bw) step(a.AreaRect_Top, a.AreaRect_Bottom, -1);
      break;
    case Qt::Key_Right:
      if (a.AreaRect_Right < width - bw) step(a.AreaRect_Left, a.AreaRect_Right, 1);
      break;
    case Qt::Key_Down:
      if (a.AreaRect_Bottom < height - bw) step(a.AreaRect_Top, a.AreaRect_Bottom, 1);
      break;
    default:
      break;
  }
  return changed;
}

bool AlignCodeChangesSize(int code) {
  return code == ALIGN_FILL || code == ALIGN_FULL_WIDTH || code == ALIGN_FULL_HEIGHT;
}

bool AlignArea(AreaRecord& a, int code, int W, int H, int bw) {
  bool changed = PullInsideBorder(a, W, H, bw);
  // Copied after the pull, whose own result is already in changed; the final comparison covers
  // just the alignment.
  const AreaRecord before = a;
  const int w = a.AreaRect_Right - a.AreaRect_Left, h = a.AreaRect_Bottom - a.AreaRect_Top;
  auto fullWidth = [&] {
    a.AreaRect_Left = bw;
    a.AreaRect_Right = W - bw;
    // When the borders leave no room, one pixel is kept: W = 20 and bw = 10 give 10 and 10, then
    // 10 and 11.
    if (a.AreaRect_Right - a.AreaRect_Left < 1) a.AreaRect_Right = bw + 1;
  };
  auto fullHeight = [&] {
    a.AreaRect_Top = bw;
    a.AreaRect_Bottom = H - bw;
    if (a.AreaRect_Bottom - a.AreaRect_Top < 1) a.AreaRect_Bottom = bw + 1;
  };
  switch (code) {
    case ALIGN_TOP: a.AreaRect_Top = bw, a.AreaRect_Bottom = bw + h; break;
    // With H = 64, bw = 2 and h = 20 the area lands on 42 to 62.
    case ALIGN_BOTTOM: a.AreaRect_Top = H - bw - h, a.AreaRect_Bottom = H - bw; break;
    case ALIGN_LEFT: a.AreaRect_Left = bw, a.AreaRect_Right = bw + w; break;
    case ALIGN_RIGHT: a.AreaRect_Left = W - bw - w, a.AreaRect_Right = W - bw; break;
    case ALIGN_FILL: fullWidth(), fullHeight(); break;
    case ALIGN_FULL_WIDTH: fullWidth(); break;
    case ALIGN_FULL_HEIGHT: fullHeight(); break;
    default: break;
  }
  return changed || a.AreaRect_Left != before.AreaRect_Left || a.AreaRect_Top != before.AreaRect_Top ||
         a.AreaRect_Right != before.AreaRect_Right || a.AreaRect_Bottom != before.AreaRect_Bottom;
}

bool SnapInternalCodeLeft(AreaRecord& a) {
  if (a.AreaRect_Left % 8 == 0) return false;
  // The right edge holds the width while the left one moves: 13 and 50 become a width of 37, then
  // 8 and 45.
  a.AreaRect_Right -= a.AreaRect_Left;
  a.AreaRect_Left = (a.AreaRect_Left / 8) * 8;
  a.AreaRect_Right += a.AreaRect_Left;
  return true;
}

bool GrowToClockText(AreaRecord& a, QSize need, int W, int H, int bw) {
  auto grow = [bw](int& lo, int& hi, int n, int limit) {
    // Never shrinks. A default QSize, with -1 each way, therefore changes nothing.
    if (n <= hi - lo) return false;
    hi = lo + n;
    if (hi > limit - bw) {
      // With limit 128 and bw 0, an area at 100 that needs 40 would end at 140, so it is laid at
      // 88 to 128. A text wider than the room starts at the border and runs past the far one.
      if (n > limit - 2 * bw) {
        lo = bw;
        hi = bw + n;
      } else {
        lo = limit - bw - n;
        hi = limit - bw;
      }
    }
    return true;
  };
  const bool wide = grow(a.AreaRect_Left, a.AreaRect_Right, need.width(), W);
  // Both axes are grown before the results are joined; calling grow inside the || would skip the
  // height whenever the width grew.
  const bool high = grow(a.AreaRect_Top, a.AreaRect_Bottom, need.height(), H);
  return wide || high;
}

QSize ClockTextSize(const DigitalClockRecord& c, const common::GlyphEngine& engine) {
  return CalcDigitalClockSize(c, engine);
}

QSize DigitalClockTextSize(const AreaRecord& area, const common::GlyphEngine& engine) {
  // The pointer is null when the payload holds another kind of record.
  const auto* clock = std::get_if<DigitalClockRecord>(&area.Payload);
  return clock ? ClockTextSize(*clock, engine) : QSize();
}

}  // namespace orvane
