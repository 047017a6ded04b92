// PreviewHost: the plain window that carries the preview beside the main
// window, at the current screen's size and zoom 1, until the frame window
// (with its zoom steps, scroll bars and alignment buttons) takes its place.
// It shows itself with the main window and is destroyed with it; the
// project tree's preview commands and screen sizes drive the preview.
#pragma once

#include <QWidget>

namespace orvane {

class CPreviewDialog;
class Project;
class ProjectTree;

class PreviewHost : public QWidget {
  Q_OBJECT
 public:
  PreviewHost(QWidget* mainWindow, ProjectTree& tree, Project& project);

  CPreviewDialog* preview() const { return preview_; }
  // WM_SCREEN_RESIZED: a canvas and a window of the screen's size.
  void OnScreenResized(int width, int height);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* mainWindow_;
  CPreviewDialog* preview_;
  bool placed_ = false;
};

}  // namespace orvane
