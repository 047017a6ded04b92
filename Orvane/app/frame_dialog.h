// CFrameDialog: the frame window, a tool window without a task-bar entry
// docked beside the main window. It holds the preview of the current
// program at the current screen's size and zoom, a toolbar of zoom, layout
// and play commands, and scroll bars for a canvas larger than the window.
// Its outer size follows the canvas (the operator cannot resize it), its
// left and top edges stay on the desktop, and every key pressed in it
// reaches the preview (Tab and the arrow keys edit the layout).
#pragma once

#include <QScrollBar>
#include <QWidget>

#include "app/magnet_dialog.h"
#include "core/lang.h"
#include "widgets/fit_texts.h"

namespace orvane {

class CMainDialog;
class CMyToolBar;
class CPreviewDialog;
class CToolbarFrame;
class Project;

// The zoom steps of the zoom buttons.
inline constexpr float FrameZoomSteps[] = {0.5f, 1.0f, 2.0f, 4.0f, 6.0f, 8.0f};
// The next step in (or out); a zoom that is not a step, and the last step,
// stay as they are.
float ZoomIn(float zoom);
float ZoomOut(float zoom);

// The outer size of the frame for a screen at a zoom on a desktop of that
// size: the canvas and the window's furniture, within the desktop (less 40
// pixels of height), at least 600 x 100.
QSize FrameOuterSize(int screenWidth, int screenHeight, float zoom, const QSize& desktop);

class CFrameDialog : public QWidget, public LangTextsUser, public PlacesOwnChildren {
  Q_OBJECT
 public:
  enum Command {
    ID_ZOOM_IN = 32845,
    ID_ZOOM_OUT = 32846,
    ID_ALIGN_LEFT = 32847,
    ID_ALIGN_RIGHT = 32848,
    ID_ALIGN_TOP = 32849,
    ID_ALIGN_BOTTOM = 32850,
    ID_FULL_WIDTH = 32851,
    ID_FULL_HEIGHT = 32852,
    ID_FILL = 32853,
    ID_PLAY = 32854,
  };

  // The frame of the main window (whose docking it attaches to) over the
  // project: at (0, 0), 600 x 120, hidden until the main window shows.
  CFrameDialog(CMagnetDialog* mainWindow, Project& project);
  ~CFrameDialog() override;

  // Connects the editor page: its tree's preview commands and screen sizes,
  // its keys, panes and tree commands, and the area position pane.
  void ConnectEditor(CMainDialog& editor);

  CPreviewDialog* preview() const { return preview_; }
  CMyToolBar* toolBar() const { return toolBar_; }
  CToolbarFrame* toolBarHost() const { return host_; }
  CMagnetDialog* magnet() const { return magnet_; }
  QScrollBar* horizontalBar() const { return hBar_; }
  QScrollBar* verticalBar() const { return vBar_; }
  float Zoom() const { return zoom_; }
  int ScrollX() const { return scrollX_; }
  int ScrollY() const { return scrollY_; }
  QSize screenSize() const { return {screenWidth_, screenHeight_}; }

  // A toolbar command (WM_COMMAND).
  void OnCommand(int id);
  void SetZoom(float zoom);
  void SetScreenSize(int width, int height);
  // The captions in the language now chosen: under the buttons for language
  // indexes 1 and 3 only, elsewhere as tooltips alone.
  void LoadLangTexts() override;
  // The client size of the window laid out: preview, scroll bars, toolbar.
  void OnSize(int cx, int cy);
  // OnSize places the toolbar and the preview as the window's size
  // changes; the fitting has nothing to move.
  void PlaceOwnChildren() override {}

 public slots:
  // WM_SCREEN_RESIZED: another size than the stored one becomes the frame's.
  void OnScreenResized(int width, int height);
  // WM_TOGGLE_PLAY from the main window: 0 playing has started, else it
  // has stopped.
  void OnTogglePlay(int wParam);

 signals:
  // WM_TOGGLE_PLAY (0) to the main window: start or stop playing.
  void togglePlay(int wParam);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void ApplyOuterSize();
  void Relayout(int times);
  QSize ClientSize() const;
  void OnScroll(Qt::Orientation orientation, int pos);

  CMagnetDialog* magnet_;
  Project& project_;
  int screenWidth_ = 512, screenHeight_ = 32;
  int scrollX_ = 0, scrollY_ = 0;
  float zoom_ = 1.0f;
  CToolbarFrame* host_;
  CMyToolBar* toolBar_;
  CPreviewDialog* preview_;
  QScrollBar* hBar_;
  QScrollBar* vBar_;
  QWidget* mainWindow_;
  QWidget* editor_ = nullptr;
  bool placed_ = false;
};

// The frame window of the running program (null while there is none).
extern CFrameDialog* g_frameWnd;

}  // namespace orvane
