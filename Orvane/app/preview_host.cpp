#include "app/preview_host.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include "editors/project_tree.h"
#include "model/project.h"
#include "preview/preview_dialog.h"
#include "render/video_player.h"

namespace orvane {

PreviewHost::PreviewHost(QWidget* mainWindow, ProjectTree& tree, Project& project)
    : QWidget(mainWindow, Qt::Window), mainWindow_(mainWindow), preview_(new CPreviewDialog(this, &project)) {
  setObjectName(QStringLiteral("previewHost"));
  InstallVideoPlayer();
  connect(&tree, &ProjectTree::previewCommand, preview_, &CPreviewDialog::OnPreviewCmd);
  connect(&tree, &ProjectTree::screenResized, this, &PreviewHost::OnScreenResized);
  mainWindow_->installEventFilter(this);
}

void PreviewHost::OnScreenResized(int width, int height) {
  preview_->SetCanvasSize(width, height, 1.0f);
  preview_->SetZoom(1.0f);
  // A screen larger than the desktop shows its top left part.
  QSize size(width, height);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) size = size.boundedTo(screen->availableSize());
  preview_->setGeometry(0, 0, size.width(), size.height());
  setFixedSize(size);
}

// The first time the main window shows, the preview appears at its right;
// it stays while the main window hides for playback.
bool PreviewHost::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mainWindow_ && event->type() == QEvent::Show && !placed_) {
    placed_ = true;
    move(mainWindow_->frameGeometry().topRight() + QPoint(8, 0));
    show();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace orvane
