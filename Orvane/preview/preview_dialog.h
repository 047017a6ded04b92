// CPreviewDialog: the preview window, the editor's screen simulator. It
// keeps a canvas of exactly the current screen's size, lets the players draw
// into it every 30 ms, shows it enlarged or reduced by the zoom (with a
// pixel grid from 200 % and round LED dots from 600 %), and paints the
// visible part. Its modes:
//   PREVIEW_BLANK (-1)     black: no program is selected;
//   PREVIEW_LAYOUT (0)     every area of the selected program plays at once,
//                          the areas' frames on top;
//   PREVIEW_PLAY_LIST (3)  the project's preview playlist, the window
//                          disabled;
//   PREVIEW_LOGO (7)       the first of the current areas alone, with its
//                          frame (the boot-logo page).
// It is driven by the preview commands (PCMD_*, window_messages.h), which
// the project sends as it selects and edits, and it follows the project's
// removals so that no player outlives a record it plays.
// In the layout and logo modes the operator edits the areas' geometry on
// it: drags of frames, handles and insides, the arrow keys, Tab, the frame
// window's alignment codes and a right-click menu of the tree's commands.
// User-interface thread only.
#pragma once

#include <QImage>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "render/layout_editing.h"
#include "render/layout_overlay.h"
#include "render/program_player.h"

namespace orvane {

class Project;
class ProjectItem;

enum PreviewMode : int {
  PREVIEW_BLANK = -1,
  PREVIEW_LAYOUT = 0,
  PREVIEW_PLAY_LIST = 3,
  PREVIEW_LOGO = 7,
};

// The start index of PCMD_PLAY that enters the logo mode.
inline constexpr int kEnterLogo = -3;

class CPreviewDialog : public QWidget {
  Q_OBJECT
 public:
  enum TimerId { TIMER_FRAME = 1, TIMER_ZOOM_LABEL = 2, TIMER_LEAVE_CHECK = 101 };

  // The preview of the project (the current project when none is given),
  // which must outlive it. Its frame timer runs from here on.
  explicit CPreviewDialog(QWidget* parent = nullptr, Project* project = nullptr);
  ~CPreviewDialog() override;

  // A new canvas size (then the zoom is taken too); the same size changes
  // nothing, not even the zoom.
  void SetCanvasSize(int width, int height, float zoom);
  void SetZoom(float zoom);

  // One frame tick (what the 30 ms timer runs); tests call it by hand.
  void Tick();
  // The expiry of a timer: the zoom label's, the leave check's.
  void OnTimer(int id);
  // The leave check runs 200 ms after a pointer move (layout editing).
  void StartLeaveCheck();

  int Mode() const { return mode_; }
  int HoverIndex() const { return hoverIndex_; }
  int SelectedIndex() const { return selectedIndex_; }
  float Zoom() const { return zoom_; }
  bool ShowZoomLabel() const { return showZoomLabel_; }
  // The scroll position in zoomed pixels: the frame window writes it.
  int ScrollX = 0, ScrollY = 0;
  // Set while an area is dragged (layout editing): its label shows.
  bool Dragging = false;
  // The pointer is over the area at this 1-based position (0: none).
  void SetHoverIndex(int index);
  // No area is under the pointer any more (it left the preview, or a page
  // changed): the hover's highlight and name label go.
  void EndHover();

  // Layout editing. The hit of the zoomed-canvas point: hover index, hit
  // code and cursor.
  void HitTestLayout(int x, int y);
  int HitCode() const { return hitCode_; }
  Qt::CursorShape CursorShape() const;
  const DragState& drag() const { return drag_; }
  // WM_PREVIEW_KEY: Tab and the arrow keys as the message carries them
  // (virtual-key codes 9 and 37 to 40), from the frame window, the main page
  // or the preview's own key presses.
  void OnPreviewKey(int virtualKey);
  // The virtual-key code of a Qt key (0 for one the preview does not use).
  static int VirtualKeyOf(int qtKey);
  // WM_LAYOUT_ALIGN; 0.
  int OnLayoutAlign(int code);
  // The right-click menu: copy, paste (greyed unless the tree page has
  // something to paste), delete; null when none may open (a screen node is
  // selected, or the logo mode).
  std::unique_ptr<QMenu> LayoutMenu();
  // WM_QUERY_CLIPBOARD to the tree page: true when it has something to paste.
  std::function<bool()> QueryClipboard;
  // Opens the menu at a global point and gives the chosen action (tests
  // choose without a menu showing).
  std::function<QAction*(QMenu&, const QPoint&)> ExecMenu;

  const QImage& canvas() const { return canvas_; }
  const QImage& zoomed() const { return zoomed_; }
  const QImage& overlay() const { return overlay_; }
  const QImage& dotGrid() const { return dotGrid_; }
  // What painting shows: the zoomed canvas, or the canvas itself at 100 %.
  const QImage& shown() const { return zoom_ == 1.0f ? canvas_ : zoomed_; }
  const PreviewAreaList* areaList() const { return areaList_.get(); }
  const PlaylistPlayer* listPlayer() const { return listPlayer_.get(); }
  const AreaPlayer* singleAreaPlayer() const { return singleAreaPlayer_.get(); }
  // Logo-mode players made so far (each tick makes at most one anew).
  int singleAreaCreations() const { return singleAreaCreations_; }
  PreviewView view() const;

 public slots:
  // WM_PREVIEW_CMD.
  void OnPreviewCmd(int cmd, int lParam);
  // WM_PREVIEW_REFRESH: the selected area moved, was resized or got another
  // border.
  void OnPreviewRefresh();
  // WM_SCREEN_RESIZED: the current screen's size.
  void OnScreenResized(int width, int height);

 signals:
  // WM_COMMAND 32787 (copy), 32788 (paste) or 32789 (delete) to the tree page.
  void treeCommand(int commandId);
  // WM_LOAD_PANE to the area position pane: the selected area's rectangle
  // changed.
  void loadAreaPane();
  // WM_LOAD_PANE and WM_APPLY_AREA (1, 0) to the boot-logo page.
  void loadLogoPane();
  void applyLogoArea();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void EnsureList();
  void FreeAll();
  void FreeSingleAreaPlayer();
  void Present();
  void StepLogo();
  QImage& Surface() { return zoom_ == 1.0f ? canvas_ : zoomed_; }
  void ForgetRecords(ProjectItem* item);
  AreaRecord* AreaAt(int index) const;
  LayoutView EditView(const AreaRecord& area) const;
  bool AreaNodeSelected() const;
  void SelectFromPress();
  void Edited(AreaRecord& area);
  void ReleaseCorrections(AreaRecord& area);
  void SizeChanged();

  Project& project_;
  std::unique_ptr<PlaylistPlayer> listPlayer_;
  std::unique_ptr<AreaPlayer> singleAreaPlayer_;
  std::unique_ptr<PreviewAreaList> areaList_;
  int startIndex_ = 0;
  int hoverIndex_ = 0;
  int selectedIndex_ = 0;
  int savedMode_ = PREVIEW_BLANK;
  int savedSelectedIndex_ = 0;
  int mode_ = PREVIEW_BLANK;
  int canvasWidth_ = 0, canvasHeight_ = 0;
  float zoom_ = 0.0f;
  bool showZoomLabel_ = false;
  int clientWidth_ = 0, clientHeight_ = 0;
  int singleAreaCreations_ = 0;
  int hitCode_ = HIT_NONE;
  int pressX_ = 0, pressY_ = 0;
  DragState drag_;
  // The area grabbed at the press: the drag edits it whatever the hover does.
  AreaRecord* dragArea_ = nullptr;

  QImage canvas_;
  QImage zoomed_;
  QImage dotGrid_;
  QImage overlay_;
  QTimer frameTimer_;
  QTimer zoomLabelTimer_;
  QTimer leaveTimer_;
};

}  // namespace orvane
