/*
 * Every 30 ms Tick lets the players of the current mode draw into canvas_, Present scales the
 * result into zoomed_, frames and the zoom label go on top, and paintEvent copies the scrolled
 * part to the window. OnPreviewCmd switches the mode and drops players; Tick makes them again when
 * they are missing. Mouse and key handlers write straight into the area records and announce the
 * change by signals. Both sides share hoverIndex_ and selectedIndex_, 1-based positions in the
 * project's current areas with 0 for none. Nothing is drawn until SetCanvasSize has made a canvas.
 */
#include "preview/preview_dialog.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <unordered_set>

#include "Common/draw/raster.h"
#include "core/lang.h"
#include "core/window_messages.h"
#include "model/project.h"
#include "render/area_clocks.h"
#include "render/frame_refresh.h"

namespace orvane {

namespace raster = common::raster;

namespace {

constexpr QRgb kLayoutGround = 0x808080;  // under the areas in the layout and logo views

// Gathers the record of the item and of its whole subtree. The pointers serve only as identities
// to compare with what the players hold.
void CollectRecords(const ProjectItem* item, std::unordered_set<const void*>& records) {
  records.insert(item->data.record);
  for (int i = 0; i < item->childCount(); ++i) CollectRecords(item->child(i), records);
}

}  // namespace

CPreviewDialog::CPreviewDialog(QWidget* parent, Project* project)
    : QWidget(parent), project_(project ? *project : Project::Current()) {
  setObjectName(QStringLiteral("preview"));
  // The clock kinds are drawn by their own renderers.
  InstallAreaClocks();
  // Qt then skips erasing the background, so paintEvent has to cover the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, moves arrive only while a button is held, and the hover would never follow a
  // free pointer.
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  connect(&project_, &Project::itemRemoving, this, &CPreviewDialog::ForgetRecords);
  connect(&frameTimer_, &QTimer::timeout, this, [this] { OnTimer(TIMER_FRAME); });
  connect(&zoomLabelTimer_, &QTimer::timeout, this, [this] { OnTimer(TIMER_ZOOM_LABEL); });
  connect(&leaveTimer_, &QTimer::timeout, this, [this] { OnTimer(TIMER_LEAVE_CHECK); });
  zoomLabelTimer_.setSingleShot(true);
  leaveTimer_.setSingleShot(true);
  frameTimer_.start(30);
}

// The players are declared before canvas_, so member destruction alone would take the canvas away
// first; here they go while it still exists.
CPreviewDialog::~CPreviewDialog() {
  frameTimer_.stop();
  FreeAll();
}

PreviewView CPreviewDialog::view() const {
  PreviewView v;
  v.zoom = zoom_;
  v.scrollX = ScrollX;
  v.scrollY = ScrollY;
  v.canvasWidth = canvasWidth_;
  v.canvasHeight = canvasHeight_;
  v.clientWidth = clientWidth_;
  v.clientHeight = clientHeight_;
  v.dragging = Dragging;
  return v;
}

// ---------------------------------------------------------------- size and zoom

void CPreviewDialog::SetCanvasSize(int width, int height, float zoom) {
  if (width == canvasWidth_ && height == canvasHeight_) return;
  // The players draw into the canvas at its size: they are made anew.
  FreeAll();
  canvasWidth_ = width;
  canvasHeight_ = height;
  canvas_ = raster::BlackPicture(width, height);
  zoom_ = zoom;
  // The products are truncated: a width of 33 at zoom 1.5 gives 49 pixels. Tick and Present
  // truncate the same way.
  zoomed_ = raster::BlackPicture(static_cast<int>(zoom * width), static_cast<int>(zoom * height));
  // Comes last because view() reads the size and zoom just stored.
  dotGrid_ = DrawLedDotGrid(view());
}

// The canvas keeps its size, so the players live on; only the enlarged picture and the dot grid
// are made anew.
void CPreviewDialog::SetZoom(float zoom) {
  if (zoom == zoom_) return;
  zoom_ = zoom;
  zoomed_ = raster::BlackPicture(static_cast<int>(canvasWidth_ * zoom), static_cast<int>(zoom * canvasHeight_));
  dotGrid_ = DrawLedDotGrid(view());
  showZoomLabel_ = true;
  // Starting a running timer restarts it, so the label stays for 2 seconds after the last of
  // several zoom steps.
  zoomLabelTimer_.start(2000);
}

// zoom_ is 0 until the first size arrives, which therefore gets 100 %; later sizes keep the zoom
// in use.
void CPreviewDialog::OnScreenResized(int width, int height) {
  SetCanvasSize(width, height, zoom_ > 0.0f ? zoom_ : 1.0f);
}

void CPreviewDialog::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  clientWidth_ = width();
  clientHeight_ = height();
  dotGrid_ = DrawLedDotGrid(view());
  // The overlay has the window's size, not the canvas's; Tick places it at the scroll position.
  overlay_ = raster::BlackPicture(clientWidth_, clientHeight_);
}

// ---------------------------------------------------------------- commands

void CPreviewDialog::FreeSingleAreaPlayer() { singleAreaPlayer_.reset(); }

void CPreviewDialog::FreeAll() {
  singleAreaPlayer_.reset();
  areaList_.reset();
  listPlayer_.reset();
}

// Builds the layout's list on demand. It stays null when nothing is selected, no program belongs
// to the selection or there is no canvas, so callers test areaList_ again afterwards. An existing
// list is kept as it is, even if the selection has changed; FreeAll must run first to get a new
// one.
void CPreviewDialog::EnsureList() {
  if (areaList_) return;
  ProjectItem* selected = project_.selected();
  ProjectItem* programItem = selected ? Project::ProgramItemOf(selected) : nullptr;
  const ProgramRecord* program = programItem ? programItem->data.program() : nullptr;
  if (!program || canvas_.isNull()) return;
  areaList_ = std::make_unique<PreviewAreaList>();
  areaList_->Attach(project_.currentAreas(), *program, canvas_);
}

void CPreviewDialog::OnPreviewCmd(int cmd, int lParam) {
  switch (cmd) {
    case PCMD_CLEAR:
      FreeAll();
      mode_ = PREVIEW_BLANK;
      break;
    case PCMD_LAYOUT:
      // Dropping the list makes the next tick build one for the program selected by then.
      FreeAll();
      mode_ = PREVIEW_LAYOUT;
      selectedIndex_ = hoverIndex_ = 0;
      break;
    case PCMD_LOAD_AREAS: {
      const int areas = static_cast<int>(project_.currentAreas().size());
      if (lParam > areas) break;  // names no area
      EnsureList();
      if (areaList_) areaList_->loadedCount = lParam;
      if (lParam > 0) {
        if (areaList_) areaList_->Reload();
        // The selected area is the last of the current areas, so its position equals their number,
        // whatever lParam was: with 3 areas and lParam 2 it is 3.
        selectedIndex_ = areas;
      } else {
        selectedIndex_ = hoverIndex_ = 0;
        if (areaList_) areaList_->hoverPosition = 0;
      }
      break;
    }
    case PCMD_RERENDER_AREA:
      EnsureList();
      if (areaList_) areaList_->ReplacePlayer(lParam);
      break;
    case PCMD_PLAY_LIST:
      // 0 starts the playlist, any other value ends it and returns to the mode it interrupted.
      if (lParam == 0) {
        // The playlist was just built; its text frames are brought up to
        // date before the first program plays.
        listPlayer_.reset();
        UpdatePreviewFrameFiles(project_);
        savedMode_ = mode_;
        mode_ = PREVIEW_PLAY_LIST;
        // A disabled widget gets no mouse or key input, so nothing is edited while the list plays.
        setEnabled(false);
      } else {
        listPlayer_.reset();
        mode_ = savedMode_;
        setEnabled(true);
      }
      break;
    case PCMD_ADD_AREA:
      // Without a list nothing is lost: EnsureList later builds one from the current areas.
      if (areaList_) areaList_->AppendPlayer();
      break;
    case PCMD_REMOVE_AREA:
      if (areaList_) areaList_->RemoveLastPlayer();
      break;
    case PCMD_FREEZE:
      if (areaList_) areaList_->frozen = 1;
      break;
    case PCMD_PLAY:
      // The player took its start index when it was made, so a new index needs a new player, which
      // StepLogo creates at the next tick.
      FreeSingleAreaPlayer();
      if (lParam == kEnterLogo) {
        // Selection and mode are kept for PCMD_STOP_PLAY, which puts both back.
        savedSelectedIndex_ = selectedIndex_;
        savedMode_ = mode_;
        mode_ = PREVIEW_LOGO;
        startIndex_ = STATIC_START;
        if (window() != this) window()->setEnabled(true);
      } else {
        startIndex_ = lParam;
      }
      // StepLogo plays the first area, hence position 1 for both.
      selectedIndex_ = hoverIndex_ = 1;
      break;
    case PCMD_STOP_PLAY:
      FreeSingleAreaPlayer();
      mode_ = savedMode_;
      selectedIndex_ = savedSelectedIndex_;
      // The logo's hover is not the editor's: no name label stays behind.
      EndHover();
      break;
    default:
      break;
  }
}

void CPreviewDialog::OnPreviewRefresh() {
  if (mode_ == PREVIEW_LAYOUT && areaList_) areaList_->UpdatePlayer();
}

// The list keeps its own copy of the hover position, and the two must change together.
void CPreviewDialog::SetHoverIndex(int index) {
  hoverIndex_ = index;
  if (areaList_) areaList_->hoverPosition = index;
}

void CPreviewDialog::EndHover() {
  // A check still pending would otherwise run after the hover has already ended.
  leaveTimer_.stop();
  SetHoverIndex(0);
  hitCode_ = HIT_NONE;
}

void CPreviewDialog::leaveEvent(QEvent* event) {
  // A pointer that leaves quickly ends the hover at once; an area being
  // dragged keeps it.
  if (!Dragging) EndHover();
  QWidget::leaveEvent(event);
}

// The project is about to free the item's records (and those under it):
// every player that plays one of them goes first.
void CPreviewDialog::ForgetRecords(ProjectItem* item) {
  std::unordered_set<const void*> records;
  CollectRecords(item, records);
  if (singleAreaPlayer_ && records.count(singleAreaPlayer_->area())) singleAreaPlayer_.reset();
  if (dragArea_ && records.count(dragArea_)) {
    // A mouse move still to come would write into the freed record through this pointer.
    dragArea_ = nullptr;
    Dragging = false;
  }
  if (areaList_) {
    // Losing the program ends the whole list, while losing single areas removes just those and
    // lets the others play on.
    if (records.count(areaList_->program()))
      areaList_.reset();
    else
      areaList_->DropAreas([&records](const AreaRecord* area) { return records.count(area) != 0; });
  }
  if (listPlayer_ && listPlayer_->current()) {
    const ProgramPlayer& playing = *listPlayer_->current();
    for (const void* r : records)
      if (playing.Plays(r)) {
        listPlayer_.reset();
        // The loop must end here, since playing refers into the list player that was just
        // destroyed.
        break;
      }
  }
}

// ---------------------------------------------------------------- ticks

void CPreviewDialog::Present() {
  // At 100 % shown() is the canvas itself, so there is nothing to copy.
  if (zoom_ == 1.0f || canvas_.isNull()) return;
  if (zoom_ < 1.0f) {
    raster::StretchNearest(zoomed_,
                           QRect(0, 0, static_cast<int>(canvasWidth_ * zoom_), static_cast<int>(canvasHeight_ * zoom_)),
                           canvas_, canvas_.rect());
    return;
  }
  // Only the visible part, two screen pixels more each way: the cost follows
  // the window's size, not the screen's.
  const int z = static_cast<int>(zoom_);
  // At zoom 3 with scroll 100 and a window 640 wide, x0 is 33 and cols is 215: pixels 99 to 743
  // are drawn, which covers the visible 100 to 739 with the cut columns at both sides.
  const int cols = static_cast<int>(clientWidth_ / zoom_) + 2, rows = static_cast<int>(clientHeight_ / zoom_) + 2;
  const int x0 = static_cast<int>(ScrollX / zoom_), y0 = static_cast<int>(ScrollY / zoom_);
  raster::StretchNearest(zoomed_, QRect(x0 * z, y0 * z, cols * z, rows * z), canvas_, QRect(x0, y0, cols, rows));
  DrawZoomGrid(zoomed_, view(), dotGrid_);
}

// Plays the first area over and over. When a player from an earlier tick ends, the loop makes its
// successor and steps it in the same tick, so no frame is left without a picture; that takes two
// passes at most.
void CPreviewDialog::StepLogo() {
  auto& areas = project_.currentAreas();
  for (;;) {
    bool created = false;
    if (!singleAreaPlayer_) {
      if (areas.empty()) {
        // Nothing to play: a black canvas.
        canvas_.fill(Qt::black);
        return;
      }
      singleAreaPlayer_ = std::make_unique<AreaPlayer>(areas.front(), startIndex_, &canvas_, false);
      singleAreaPlayer_->SetTransparent(false);
      created = true;
      ++singleAreaCreations_;
    }
    // Cleared before each step, so what the player leaves unpainted shows the ground and not the
    // last frame.
    canvas_.fill(kLayoutGround);
    if (singleAreaPlayer_->HasStep() && singleAreaPlayer_->Step() != 0) return;
    singleAreaPlayer_.reset();
    // A player that ends in the tick that made it waits for the next tick,
    // so an empty area cannot loop here.
    if (created) return;
  }
}

// The order within a mode matters: players draw first, Present then overwrites zoomed_, and frames
// and label follow, or they would be wiped out. At 100 % they land on canvas_ itself.
void CPreviewDialog::Tick() {
  if (canvas_.isNull()) return;
  switch (mode_) {
    case PREVIEW_BLANK:
      if (zoom_ == 1.0f) {
        canvas_.fill(Qt::black);
      } else {
        // With no player drawing, the enlarged picture is blackened directly and the canvas is
        // left out.
        raster::Fill(zoomed_,
                     QRect(0, 0, static_cast<int>(canvasWidth_ * zoom_), static_cast<int>(canvasHeight_ * zoom_)), 0);
        DrawZoomGrid(zoomed_, view(), dotGrid_);
      }
      break;
    case PREVIEW_LAYOUT:
      canvas_.fill(kLayoutGround);
      EnsureList();
      if (areaList_) areaList_->Step();
      Present();
      if (!overlay_.isNull()) {
        // The frames are drawn at window size and copied to the scroll position, so their lines
        // are not scaled with the picture.
        DrawLayoutFrames(overlay_, view(), project_.currentAreas(), hoverIndex_, selectedIndex_);
        raster::KeyBlit(Surface(), QRect(ScrollX, ScrollY, clientWidth_, clientHeight_), overlay_, overlay_.rect());
      }
      break;
    case PREVIEW_PLAY_LIST:
      if (!listPlayer_) listPlayer_ = std::make_unique<PlaylistPlayer>(project_.previewPlaylist(), canvas_);
      // A finished list starts again at the next tick.
      if (listPlayer_->Step() == 0) listPlayer_.reset();
      Present();
      break;
    case PREVIEW_LOGO:
      StepLogo();
      Present();
      DrawLayoutFramesZoomed(Surface(), view(), project_.currentAreas(), 1, 1);
      break;
    default:
      break;
  }
  if (showZoomLabel_) DrawZoomLabel(Surface(), zoom_);
  // Only schedules a repaint; Qt calls paintEvent later from the event loop.
  update();
}

void CPreviewDialog::OnTimer(int id) {
  switch (id) {
    case TIMER_FRAME:
      Tick();
      break;
    case TIMER_ZOOM_LABEL:
      // Matters when OnTimer is called directly: the pending shot would otherwise still fire.
      zoomLabelTimer_.stop();
      showZoomLabel_ = false;
      break;
    case TIMER_LEAVE_CHECK:
      leaveTimer_.stop();
      // The area grabbed at a press stays the dragged one.
      if (Dragging) break;
      // Compares global positions, so a pointer that is outside without a leave event having come
      // still loses the hover.
      if (!QRect(mapToGlobal(QPoint(0, 0)), size()).contains(QCursor::pos())) SetHoverIndex(0);
      break;
    default:
      break;
  }
}

void CPreviewDialog::StartLeaveCheck() { leaveTimer_.start(200); }

// ---------------------------------------------------------------- layout editing

namespace {

// The tree page's commands that the right-click menu hands on.
constexpr int kTreeCopy = 32787, kTreePaste = 32788, kTreeDelete = 32789;

// A range test: the corner and edge codes have to stay consecutive from HIT_TOP_LEFT to HIT_LEFT.
bool IsEdgeCode(int code) { return code >= HIT_TOP_LEFT && code <= HIT_LEFT; }

}  // namespace

// Turns a 1-based position into its area: with 3 areas, 1 gives the front and 3 the last, while 0
// and 4 give null.
AreaRecord* CPreviewDialog::AreaAt(int index) const {
  auto& areas = project_.currentAreas();
  if (index < 1 || index > static_cast<int>(areas.size())) return nullptr;
  return *std::next(areas.begin(), index - 1);
}

// Gathers what the geometry helpers need. The zoom falls back to 1 while no size has been set, and
// an area without an owner program counts as having no border.
LayoutView CPreviewDialog::EditView(const AreaRecord& area) const {
  LayoutView v;
  v.zoom = zoom_ > 0.0f ? zoom_ : 1.0f;
  v.scrollX = ScrollX;
  v.scrollY = ScrollY;
  v.width = canvasWidth_;
  v.height = canvasHeight_;
  v.border = area.OwnerProgram ? area.OwnerProgram->BorderWidth : 0;
  return v;
}

bool CPreviewDialog::AreaNodeSelected() const {
  return project_.selected() && project_.selected()->data.kind == TREE_ITEM_AREA;
}

Qt::CursorShape CPreviewDialog::CursorShape() const {
  switch (hitCode_) {
    case HIT_TOP_LEFT:
    case HIT_BOTTOM_RIGHT: return Qt::SizeFDiagCursor;
    case HIT_TOP:
    case HIT_BOTTOM: return Qt::SizeVerCursor;
    case HIT_TOP_RIGHT:
    case HIT_BOTTOM_LEFT: return Qt::SizeBDiagCursor;
    case HIT_RIGHT:
    case HIT_LEFT: return Qt::SizeHorCursor;
    case HIT_MOVE: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

// Takes a point of the zoomed canvas, so callers holding a widget position add the scroll offset
// first.
void CPreviewDialog::HitTestLayout(int x, int y) {
  const LayoutHit hit = HitTestAreas(project_.currentAreas(), zoom_ > 0.0f ? zoom_ : 1.0f, x, y);
  hoverIndex_ = hit.index;
  hitCode_ = hit.code;
  setCursor(CursorShape());
  if (mode_ == PREVIEW_LAYOUT && areaList_) areaList_->hoverPosition = hoverIndex_;
}

// The tree follows a press at once: its selection reorders the current
// areas before the press goes on, so the grabbed area is the last one.
void CPreviewDialog::SelectFromPress() {
  auto& areas = project_.currentAreas();
  if (mode_ != PREVIEW_LAYOUT || !areaList_ || areas.empty()) return;
  // A press beside all areas moves the selection up to the program.
  if (hoverIndex_ <= 0) {
    if (ProjectItem* selected = project_.selected()) project_.Select(Project::ProgramItemOf(selected));
    return;
  }
  if (AreaRecord* area = AreaAt(hoverIndex_); area && area->TreeItem) project_.Select(area->TreeItem);
  // Counted after Select has reordered the areas: pressing the first of 3 moves it to the end, and
  // both positions become 3.
  selectedIndex_ = hoverIndex_ = static_cast<int>(areas.size());
  areaList_->hoverPosition = hoverIndex_;
}

// Every change of an area's geometry in the layout makes the next send
// build its program data anew.
void CPreviewDialog::Edited(AreaRecord& area) {
  // In the logo mode the area is not part of a program to send, so no screen is marked.
  if (mode_ == PREVIEW_LAYOUT && area.OwnerScreen) area.OwnerScreen->IsModified = 1;
}

// A new size needs more than a redraw: the layout updates the area's player, and the logo page is
// told to apply its area.
void CPreviewDialog::SizeChanged() {
  if (mode_ == PREVIEW_LAYOUT) {
    if (areaList_) areaList_->UpdatePlayer();
  } else if (mode_ == PREVIEW_LOGO) {
    emit applyLogoArea();
  }
}

// Internal-code text starts on a multiple of 8; a digital clock is at
// least as large as its text.
void CPreviewDialog::ReleaseCorrections(AreaRecord& area) {
  const LayoutView v = EditView(area);
  if (area.AreaType == AREA_TYPE_NEIMA) {
    // The pane is reloaded only if the correction really changed the area.
    if (SnapInternalCodeLeft(area)) emit loadAreaPane();
  } else if (area.AreaType == AREA_TYPE_DIGITAL_CLOCK) {
    if (GrowToClockText(area, DigitalClockTextSize(area), v.width, v.height, v.border)) emit loadAreaPane();
  }
}

bool CPreviewDialog::event(QEvent* event) {
  // Tab brings the next area forward instead of moving the focus.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
    OnPreviewKey(VirtualKeyOf(Qt::Key_Tab));
    return true;
  }
  return QWidget::event(event);
}

void CPreviewDialog::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    leaveTimer_.stop();
    // drag_ follows the pointer from move to move, while pressX_ and pressY_ stay, so that the
    // release can tell a click from a drag.
    drag_.lastX = pressX_ = p.x();
    drag_.lastY = pressY_ = p.y();
    // The hit test must come before the selection, which reads the hover position, and the grabbed
    // area is looked up last, once the selection has put it in its final place.
    HitTestLayout(p.x() + ScrollX, p.y() + ScrollY);
    SelectFromPress();
    Dragging = hitCode_ > HIT_NONE;
    dragArea_ = Dragging ? AreaAt(hoverIndex_) : nullptr;
  } else if (event->button() == Qt::RightButton) {
    HitTestLayout(p.x() + ScrollX, p.y() + ScrollY);
    // Selecting first makes the menu's commands act on the area under the pointer.
    SelectFromPress();
  }
  // Taken here: the frame window would start a drag of itself.
  event->accept();
}

void CPreviewDialog::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const Qt::MouseButtons buttons = event->buttons();
  // With Shift or Ctrl held, neither the hover nor a drag follows the pointer.
  if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) return QWidget::mouseMoveEvent(event);
  if (buttons == Qt::NoButton || buttons == Qt::RightButton) {
    HitTestLayout(p.x() + ScrollX, p.y() + ScrollY);
    // Each move starts the 200 ms anew, so the check runs only once the pointer rests or has gone.
    leaveTimer_.start(200);
  } else if (buttons == Qt::LeftButton && Dragging && dragArea_) {
    DragArea(*dragArea_, project_.currentAreas(), hitCode_, p.x(), p.y(), EditView(*dragArea_), drag_);
    // The open pane shows the new rectangle during the drag, not just at its end.
    if (mode_ == PREVIEW_LOGO)
      emit loadLogoPane();
    else if (AreaNodeSelected())
      emit loadAreaPane();
  }
  QWidget::mouseMoveEvent(event);
}

void CPreviewDialog::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::RightButton) {
    if (auto menu = LayoutMenu()) {
      hitCode_ = HIT_NONE;
      setCursor(Qt::ArrowCursor);
      const QPoint global = mapToGlobal(p);
      QAction* chosen = ExecMenu ? ExecMenu(*menu, global) : menu->exec(global);
      // The action belongs to the menu and must be read before the menu is destroyed at the end of
      // this block; null means the menu was closed without a choice.
      if (chosen) emit treeCommand(chosen->data().toInt());
    }
    return QWidget::mouseReleaseEvent(event);
  }
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  // In the logo mode the dragged area is the logo page's own, not the
  // tree's: the tree's area is left alone.
  if (mode_ == PREVIEW_LAYOUT && AreaNodeSelected()) {
    AreaRecord& area = *project_.selected()->data.area();
    // A press released on the same pixel is a plain click and leaves the screen unmarked.
    if (p != QPoint(pressX_, pressY_)) Edited(area);
    ReleaseCorrections(area);
  }
  // Moving an area leaves its size alone, so it gets here only when the drag has set
  // canvasClamped; the flag is cleared for the next drag.
  if (IsEdgeCode(hitCode_) || drag_.canvasClamped) {
    drag_.canvasClamped = false;
    SizeChanged();
  }
  // The corrections may have moved the area's edges under a resting pointer, so hover and cursor
  // are worked out again.
  HitTestLayout(p.x() + ScrollX, p.y() + ScrollY);
  Dragging = false;
  dragArea_ = nullptr;
  QWidget::mouseReleaseEvent(event);
}

int CPreviewDialog::VirtualKeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Tab: return 9;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: return 0;
  }
}

void CPreviewDialog::keyPressEvent(QKeyEvent* event) {
  OnPreviewKey(VirtualKeyOf(event->key()));
  QWidget::keyPressEvent(event);
}

void CPreviewDialog::OnPreviewKey(int virtualKey) {
  auto& areas = project_.currentAreas();
  if (virtualKey == 9) {
    if (!areaList_ || areas.empty()) return;
    hoverIndex_ = 1;
    // Selecting the front area moves it to the end, so repeated Tabs go round: A B C becomes B C
    // A, then C A B.
    if (AreaRecord* first = areas.front(); first->TreeItem) project_.Select(first->TreeItem);
    selectedIndex_ = hoverIndex_ = static_cast<int>(areas.size());
    areaList_->hoverPosition = hoverIndex_;
    return;
  }
  static constexpr int kArrows[] = {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down};
  if (virtualKey < 37 || virtualKey > 40) return;
  // The table follows the order of the codes: 38 gives index 1, Key_Up.
  const int key = kArrows[virtualKey - 37];
  AreaRecord* area = AreaAt(selectedIndex_);
  if (!area) return;
  const LayoutView v = EditView(*area);
  // A key that could not move the area, for instance at the canvas edge, leaves the screen
  // unmarked.
  if (MoveAreaByKey(*area, key, v.width, v.height, v.border)) Edited(*area);
  if (AreaNodeSelected()) emit loadAreaPane();
}

int CPreviewDialog::OnLayoutAlign(int code) {
  AreaRecord* area = AreaAt(selectedIndex_);
  if (!area) return 0;
  const LayoutView v = EditView(*area);
  if (AlignArea(*area, code, v.width, v.height, v.border)) Edited(*area);
  // Asked of the code alone, so the player is updated even if the area already had that size.
  if (AlignCodeChangesSize(code)) SizeChanged();
  if (mode_ == PREVIEW_LOGO)
    emit loadLogoPane();
  else if (AreaNodeSelected())
    emit loadAreaPane();
  return 0;
}

std::unique_ptr<QMenu> CPreviewDialog::LayoutMenu() {
  const ProjectItem* selected = project_.selected();
  if (mode_ == PREVIEW_LOGO || !selected || selected->data.kind == TREE_ITEM_SCREEN) return nullptr;
  auto menu = std::make_unique<QMenu>(this);
  // Each entry carries its tree command as data, which the right-button release sends on, and an
  // object name such as c10001 to find it by.
  auto add = [&](int id, const char16_t* key, int command, bool enabled) {
    QAction* a = menu->addAction(LangText(u"IDR_MENU_TREE", key));
    a->setObjectName(QStringLiteral("c%1").arg(id));
    a->setData(command);
    a->setEnabled(enabled);
  };
  add(10001, u"1004", kTreeCopy, true);
  // Paste is greyed as well when no QueryClipboard has been set.
  add(10002, u"1005", kTreePaste, QueryClipboard && QueryClipboard());
  menu->addSeparator();
  add(10003, u"1006", kTreeDelete, true);
  return menu;
}

void CPreviewDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Black remains wherever the picture is smaller than the window or scrolled out of it.
  p.fillRect(rect(), Qt::black);
  const QImage& picture = shown();
  if (!picture.isNull()) p.drawImage(QPoint(0, 0), picture, QRect(ScrollX, ScrollY, width(), height()));
}

}  // namespace orvane
