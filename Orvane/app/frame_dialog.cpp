/*
 * Builds the tool window that docks below the main window and shows a toolbar above a scrollable
 * preview. A new zoom or screen size updates the shared size and scroll fields, then
 * ApplyOuterSize fixes the window's size and Relayout runs OnSize, which places the preview and
 * decides on the scroll bars. That order matters, because OnSize measures against the outer size.
 * Toolbar commands become a zoom step, the play signal or an alignment code for the preview.
 * ConnectEditor ties the window to an editor, and the event filter follows the main window, that
 * editor and key presses.
 */
#include "app/frame_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <cmath>

#include "core/lang.h"
#include "editors/area_position_pane.h"
#include "editors/flash_word_pane.h"
#include "editors/image_word_pane.h"
#include "editors/main_dialog.h"
#include "editors/project_tree.h"
#include "model/project.h"
#include "preview/preview_dialog.h"
#include "render/swf.h"
#include "render/swf_dialog.h"
#include "render/video_player.h"
#include "widgets/fit_texts.h"
#include "widgets/toolbar.h"

namespace orvane {

namespace {

constexpr int kToolbarResource = 214;
constexpr int kHostWidth = 586, kHostHeight = 52;  // the toolbar's place, 391 x 32 dialog units
// The play button's position in the toolbar with separators counted, equal to the last entry of
// kCaptioned in LoadLangTexts.
constexpr int kPlayPosition = 12;
// Both are indexes into m_imageList and cases of FrameIcon. kStopImage also ends the loop that
// fills the list, so it has to stay the highest picture.
constexpr int kPlayImage = 9, kStopImage = 10;

// The alignment code each layout button sends to the preview.
int AlignCodeOf(int command) {
  switch (command) {
    case CFrameDialog::ID_ALIGN_LEFT: return ALIGN_LEFT;
    case CFrameDialog::ID_ALIGN_RIGHT: return ALIGN_RIGHT;
    case CFrameDialog::ID_ALIGN_TOP: return ALIGN_TOP;
    case CFrameDialog::ID_ALIGN_BOTTOM: return ALIGN_BOTTOM;
    case CFrameDialog::ID_FULL_WIDTH: return ALIGN_FULL_WIDTH;
    case CFrameDialog::ID_FULL_HEIGHT: return ALIGN_FULL_HEIGHT;
    case CFrameDialog::ID_FILL: return ALIGN_FILL;
    // Zero stands for "not a layout button"; OnCommand then sends nothing to the preview.
    default: return 0;
  }
}

// The eleven pictures of the toolbar, 24 x 24: zoom in and out, align left,
// right, top and bottom, full width, full height, fill, play and stop.
QIcon FrameIcon(int image) {
  QImage img(24, 24, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(0x30, 0x50, 0x90), box(0x50, 0xA0, 0xE0), bar(0x20, 0x20, 0x20);
  // Draws a line with a filled head whose size does not depend on the line's length. The two
  // points must differ, since their distance is a divisor. From (12,12) to (6,12) the direction is
  // (-1,0), so the tip lies at x = 4.5 and the base at x = 9.5, 3.5 to each side of the line.
  auto arrow = [&](QPointF from, QPointF to) {
    p.setPen(QPen(ink, 2));
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    QPainterPath head;
    head.moveTo(to + d * 1.5);
    head.lineTo(to - d * 3.5 + n * 3.5);
    head.lineTo(to - d * 3.5 - n * 3.5);
    head.closeSubpath();
    p.fillPath(head, ink);
  };
  switch (image) {
    case 0:
    case 1:
      p.setPen(QPen(ink, 2.5));
      p.setBrush(QColor(0xE8, 0xF2, 0xFF));
      p.drawEllipse(QRectF(2, 2, 14, 14));
      p.drawLine(QPointF(14, 14), QPointF(21, 21));
      p.setPen(QPen(ink, 2));
      p.drawLine(QPointF(6, 9), QPointF(12, 9));
      if (image == 0) p.drawLine(QPointF(9, 6), QPointF(9, 12));
      break;
    case 2:
    case 3:
    case 4:
    case 5: {
      // One drawing serves four pictures: vertical picks the bar's direction and first the edge it
      // stands at. Both boxes keep one pixel from the bar: for picture 3 they start at 8 and 12
      // with widths 10 and 6, so both end at 18, before the bar at 19.
      const bool vertical = image == 2 || image == 3;  // a bar on the left or right
      const bool first = image == 2 || image == 4;
      p.fillRect(vertical ? QRectF(first ? 3 : 19, 2, 2, 20) : QRectF(2, first ? 3 : 19, 20, 2), bar);
      p.fillRect(vertical ? QRectF(first ? 6 : 8, 6, 10, 5) : QRectF(6, first ? 6 : 8, 5, 10), box);
      p.fillRect(vertical ? QRectF(first ? 6 : 12, 13, 6, 5) : QRectF(13, first ? 6 : 12, 5, 6), box);
      break;
    }
    case 6:
      p.fillRect(QRectF(2, 2, 2, 20), bar);
      p.fillRect(QRectF(20, 2, 2, 20), bar);
      arrow({12, 12}, {6, 12});
      arrow({12, 12}, {18, 12});
      break;
    case 7:
      p.fillRect(QRectF(2, 2, 20, 2), bar);
      p.fillRect(QRectF(2, 20, 20, 2), bar);
      arrow({12, 12}, {12, 6});
      arrow({12, 12}, {12, 18});
      break;
    case 8:
      p.setPen(QPen(bar, 2));
      p.drawRect(QRectF(2, 2, 20, 20));
      p.fillRect(QRectF(6, 6, 12, 12), box);
      break;
    case kPlayImage: {
      QPainterPath play;
      play.moveTo(6, 3);
      play.lineTo(21, 12);
      play.lineTo(6, 21);
      play.closeSubpath();
      p.fillPath(play, QColor(0x20, 0xA0, 0x40));
      break;
    }
    case kStopImage:
      p.fillRect(QRectF(5, 5, 14, 14), QColor(0xD0, 0x30, 0x30));
      break;
    default:
      break;
  }
  return QIcon(QPixmap::fromImage(img));
}

}  // namespace

// Set at the end of the constructor and cleared by the destructor, so users must check it for
// null.
CFrameDialog* g_frameWnd = nullptr;

// Finds the current step by exact comparison, so zoom must be a value taken from FrameZoomSteps.
// The last step, or a value that is not in the table, comes back unchanged.
float ZoomIn(float zoom) {
  constexpr int n = std::size(FrameZoomSteps);
  for (int i = 0; i + 1 < n; ++i)
    if (zoom == FrameZoomSteps[i]) return FrameZoomSteps[i + 1];
  return zoom;
}

// The counterpart of ZoomIn: the loop starts at 1, so the first step has nothing before it and is
// returned as it is.
float ZoomOut(float zoom) {
  constexpr int n = std::size(FrameZoomSteps);
  for (int i = 1; i < n; ++i)
    if (zoom == FrameZoomSteps[i]) return FrameZoomSteps[i - 1];
  return zoom;
}

// Adds room for the borders and the toolbar, limits the result to the desktop less 40 rows, then
// applies the minimum of 600 x 100, which wins even over a smaller desktop. A 128 x 64 screen at
// zoom 2 gives 291 x 213 and so 600 x 213.
QSize FrameOuterSize(int screenWidth, int screenHeight, float zoom, const QSize& desktop) {
  int w = static_cast<int>(screenWidth * zoom + 35), h = static_cast<int>(screenHeight * zoom + 85);
  w = std::min(w, desktop.width());
  h = std::min(h, desktop.height() - 40);
  return {std::max(w, 600), std::max(h, 100)};
}

// The main window's top-level widget is the parent, so the frame is destroyed with it. The event
// filters and g_frameWnd come last, when the members they lead to are ready.
CFrameDialog::CFrameDialog(CMagnetDialog* mainWindow, Project& project)
    : QWidget(mainWindow->window(), Qt::Tool | Qt::FramelessWindowHint),
      LangTextsUser(LangTextsOrder::FrameDialog),
      magnet_(new CMagnetDialog(this)),
      project_(project),
      host_(new CToolbarFrame(this)),
      toolBar_(new CMyToolBar(this)),
      preview_(new CPreviewDialog(this, &project)),
      hBar_(new QScrollBar(Qt::Horizontal, this)),
      vBar_(new QScrollBar(Qt::Vertical, this)),
      mainWindow_(mainWindow->window()) {
  setObjectName(QStringLiteral("frameWindow"));
  InstallVideoPlayer();
  InstallFlashPlayers();
  InstallWordArt();
  setGeometry(0, 0, 600, 120);
  // The frame cannot be dragged past the left or top edge of the desktop.
  magnet_->keepOnDesktop = true;
  magnet_->AttachTo(mainWindow);

  for (int i = 0; i <= kStopImage; ++i) toolBar_->m_imageList[0].append(FrameIcon(i));
  host_->setGeometry((width() - kHostWidth) / 2 - 1, 0, kHostWidth, kHostHeight);
  toolBar_->CreateBar(host_->rect(), host_, kToolbarResource, 50, 26);
  // Ten buttons of 55 and three separators fill the place: no room for the
  // skin's spacing between them.
  toolBar_->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; }"));
  // The buttons exist only after CreateBar, so their widths are set here. LoadLangTexts may widen
  // them afterwards.
  for (QAction* a : toolBar_->actions())
    if (QWidget* button = toolBar_->widgetForAction(a); button && !a->isSeparator()) button->setFixedWidth(55);
  connect(toolBar_, &CMyToolBar::command, this, &CFrameDialog::OnCommand);
  LoadLangTexts();

  // Child widgets that are not hidden explicitly would appear together with the frame. From here
  // on OnSize alone shows and hides the bars.
  hBar_->hide();
  vBar_->hide();
  hBar_->setObjectName(QStringLiteral("frameHScroll"));
  vBar_->setObjectName(QStringLiteral("frameVScroll"));
  connect(hBar_, &QScrollBar::valueChanged, this, [this](int pos) { OnScroll(Qt::Horizontal, pos); });
  connect(vBar_, &QScrollBar::valueChanged, this, [this](int pos) { OnScroll(Qt::Vertical, pos); });

  preview_->show();
  preview_->SetCanvasSize(screenWidth_, screenHeight_, zoom_);
  ApplyOuterSize();
  Relayout(2);

  mainWindow_->installEventFilter(this);
  qApp->installEventFilter(this);
  g_frameWnd = this;
}

CFrameDialog::~CFrameDialog() {
  // The comparison keeps the pointer of another frame that may have been registered since.
  if (g_frameWnd == this) g_frameWnd = nullptr;
}

void CFrameDialog::ConnectEditor(CMainDialog& editor) {
  ProjectTree* tree = editor.tree();
  // The panes' modal item editors run with the frame window disabled.
  const auto enable = [](bool on) {
    if (g_frameWnd) g_frameWnd->setEnabled(on);
  };
  // These callbacks are static and can outlive this window, which is why the lambda captures
  // nothing and looks up g_frameWnd at each call.
  CImageWordDialog::enableFrameWindow = enable;
  CFlashWordDialog::enableFrameWindow = enable;
  connect(tree, &ProjectTree::previewCommand, preview_, &CPreviewDialog::OnPreviewCmd);
  connect(tree, &ProjectTree::screenResized, this, &CFrameDialog::OnScreenResized);
  connect(&editor, &CMainDialog::previewRefresh, preview_, &CPreviewDialog::OnPreviewRefresh);
  connect(&editor, &CMainDialog::previewKey, preview_, &CPreviewDialog::OnPreviewKey);
  connect(preview_, &CPreviewDialog::treeCommand, &editor, &CMainDialog::OnCommand);
  // The lambda keeps the bare tree pointer, so the tree has to live as long as the preview may
  // ask.
  preview_->QueryClipboard = [tree] { return tree->QueryClipboard() != 0; };
  // The editor is the connection's context object: when it is destroyed the connection goes too,
  // and the captured reference is not used after that.
  connect(preview_, &CPreviewDialog::loadAreaPane, &editor, [&editor] {
    if (CAreaSetDialog* pane = editor.areaSetPane(); pane && pane->isVisible()) pane->LoadPane();
  });
  // The play button's WM_TOGGLE_PLAY reaches the main window the way the
  // tree's play command does.
  connect(this, &CFrameDialog::togglePlay, &editor, &CMainDialog::togglePlay);
  // The frame works only while the editor page shows.
  editor_ = &editor;
  editor.installEventFilter(this);
  // The filter reports only later changes, so the present state is applied once by hand.
  setEnabled(!editor.isHidden());
}

void CFrameDialog::LoadLangTexts() {
  // Toolbar positions of the ten buttons; the gaps 2, 7 and 11 are the separators. The text key
  // counts buttons, not positions: i = 3 puts text 1003 on position 4.
  static constexpr int kCaptioned[] = {0, 1, 3, 4, 5, 6, 8, 9, 10, 12};
  // Other languages get empty captions, which also removes those of the language before.
  const bool captions = g_langIndex == 1 || g_langIndex == 3;
  for (int i = 0; i < 10; ++i) {
    const QString key = QString::number(1000 + i);
    toolBar_->SetButtonText(kCaptioned[i], captions ? LangText(u"IDD_FRAME_DIALOG", key) : QString());
  }
  // A button is 55 pixels wide, or as wide as its caption needs; the
  // toolbar's place and the window grow by as much.
  host_->resize(kHostWidth + FitToolButtons(toolBar_, 55), kHostHeight);
  toolBar_->resize(host_->size());
  // The constructor calls this before its own layout, so a window that is neither visible nor
  // created needs none here.
  if (isVisible() || testAttribute(Qt::WA_WState_Created)) {
    ApplyOuterSize();
    Relayout(2);
  }
}

void CFrameDialog::OnTogglePlay(int wParam) {
  // Zero means that playing has begun, so the button then offers stop.
  const bool playing = wParam == 0;
  if (QAction* play = toolBar_->CommandAction(ID_PLAY)) play->setIcon(toolBar_->m_imageList[0][playing ? kStopImage : kPlayImage]);
  host_->m_bPlaying = playing ? 1 : 0;
  if (g_langIndex == 1 || g_langIndex == 3)
    toolBar_->SetButtonText(kPlayPosition, LangText(u"IDD_FRAME_DIALOG", playing ? u"1010" : u"1009"));
}

void CFrameDialog::OnCommand(int id) {
  switch (id) {
    case ID_ZOOM_IN:
      SetZoom(ZoomIn(zoom_));
      break;
    case ID_ZOOM_OUT:
      SetZoom(ZoomOut(zoom_));
      break;
    case ID_PLAY:
      // The argument is 0 in either state. The button's picture changes only when OnTogglePlay is
      // called.
      emit togglePlay(0);
      break;
    default:
      if (const int code = AlignCodeOf(id)) preview_->OnLayoutAlign(code);
      break;
  }
}

void CFrameDialog::OnScreenResized(int width, int height) {
  if (width != screenWidth_ || height != screenHeight_) SetScreenSize(width, height);
}

void CFrameDialog::SetZoom(float zoom) {
  // Scales the offsets by the ratio of new to old zoom, so they must be computed before zoom_ is
  // replaced: offset 100 at zoom 1 becomes 200 at zoom 2. OnSize later cuts them to the new range.
  if (zoom_ > 0.0f) {
    scrollX_ = static_cast<int>(scrollX_ * zoom / zoom_);
    scrollY_ = static_cast<int>(scrollY_ * zoom / zoom_);
  }
  preview_->ScrollX = scrollX_;
  preview_->ScrollY = scrollY_;
  zoom_ = zoom;
  ApplyOuterSize();
  Relayout(2);
}

void CFrameDialog::SetScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
  // Offsets into the old screen mean nothing for the new one, so the view returns to the top left
  // corner.
  scrollX_ = scrollY_ = preview_->ScrollX = preview_->ScrollY = 0;
  ApplyOuterSize();
  Relayout(3);
  preview_->SetCanvasSize(width, height, zoom_);
}

void CFrameDialog::ApplyOuterSize() {
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  const QSize desktop = s ? s->geometry().size() : QSize(1920, 1080);
  const QSize size = FrameOuterSize(screenWidth_, screenHeight_, zoom_, desktop);
  // Never narrower than the toolbar's place (wider where its captions need).
  setFixedSize(std::max(size.width(), host_->width() + 14), size.height());
}

// Showing a scroll bar takes room from the client, which can call for the
// other bar: the layout is run until it settles.
void CFrameDialog::Relayout(int times) {
  for (int i = 0; i < times; ++i) {
    // Read anew in each pass, because the pass before may have shown a bar. With bars 17 pixels
    // thick, an available height of 980 drops to 963 and no longer holds a needed 964.
    const QSize c = ClientSize();
    OnSize(c.width(), c.height());
  }
}

QSize CFrameDialog::ClientSize() const {
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // isVisibleTo answers for the bar's own state even while the frame is hidden, as it is during
  // construction; isVisible would be false then.
  return {width() - (vBar_->isVisibleTo(this) ? extent : 0), height() - (hBar_->isVisibleTo(this) ? extent : 0)};
}

void CFrameDialog::OnSize(int cx, int cy) {
  host_->move((width() - host_->width()) / 2 - 1, host_->y());
  // The margins are 5 pixels left, right and below, and 55 above for the toolbar.
  const int availW = cx - 10, availH = cy - 60;
  const double needW = screenWidth_ * zoom_ + 4, needH = screenHeight_ * zoom_ + 4;
  auto axis = [](QScrollBar* bar, int avail, double need, int& offset, int& previewOffset) {
    // Setting the range and value would otherwise emit valueChanged and run OnScroll in the middle
    // of the layout; the offsets are written directly instead.
    const QSignalBlocker quiet(bar);
    if (avail >= need) {
      bar->hide();
      offset = previewOffset = 0;
      return static_cast<int>(need);
    }
    // The largest offset is the part that does not fit. A need of 2004 with 1910 available gives
    // 94, and a larger offset left from before is cut to that.
    const int max = static_cast<int>(need - avail);
    bar->setRange(0, max);
    bar->setPageStep(1);
    if (offset > max) offset = max;
    previewOffset = offset;
    bar->setValue(offset);
    bar->show();
    return avail;
  };
  const int w = axis(hBar_, availW, needW, scrollX_, preview_->ScrollX);
  const int h = axis(vBar_, availH, needH, scrollY_, preview_->ScrollY);
  // Centres the preview in the available room. A 128 pixel wide screen at zoom 2 needs 260 of 590
  // in a 600 pixel window, so x is 330 / 2 + 5 = 170. When an axis scrolls, the preview fills it
  // and starts at the margin.
  preview_->setGeometry((availW - w) / 2 + 5, (availH - h) / 2 + 55, w, h);
  preview_->SetZoom(zoom_);
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // Placed after both axes are decided, since each bar stops short of the corner when the other
  // one shows.
  hBar_->setGeometry(0, height() - extent, width() - (vBar_->isVisibleTo(this) ? extent : 0), extent);
  vBar_->setGeometry(width() - extent, 0, extent, height() - (hBar_->isVisibleTo(this) ? extent : 0));
  update();
}

void CFrameDialog::OnScroll(Qt::Orientation orientation, int pos) {
  if (orientation == Qt::Horizontal)
    scrollX_ = preview_->ScrollX = pos;
  else
    scrollY_ = preview_->ScrollY = pos;
  preview_->update();
}

void CFrameDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  p.setPen(palette().color(QPalette::Mid));
  // The window has no system frame, so it draws its own border. A one pixel pen would put the
  // right and bottom lines just outside rect(), hence the -1.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool CFrameDialog::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // The filter sits on both the main window and the application, so one event can arrive here
  // twice. placed_ lets the first showing happen once, and the other branches only set a state
  // again.
  if (watched == mainWindow_) {
    // The frame appears with the main window, docked below it, and hides
    // only while it is minimised (not while it hides for playing).
    if (type == QEvent::Show && !placed_) {
      placed_ = true;
      show();
      // Placed once the main window's frame is known, right below it.
      QTimer::singleShot(0, this, [this] {
        const QRect main = mainWindow_->frameGeometry();
        move(main.left(), main.top() + main.height());
      });
    } else if (type == QEvent::WindowStateChange) {
      setVisible(!mainWindow_->isMinimized());
    }
  } else if (watched == editor_ && (type == QEvent::Show || type == QEvent::Hide)) {
    // Only another page hides the editor itself; while the main window hides
    // for playing, the frame (and its stop button) stays usable.
    setEnabled(!editor_->isHidden());
  } else if (type == QEvent::KeyPress && watched->isWidgetType() && watched != preview_ &&
             static_cast<QWidget*>(watched)->window() == this &&
             watched == (QApplication::focusWidget() ? QApplication::focusWidget() : this)) {
    // Every key pressed in the frame reaches the preview first (once: not
    // again as it travels up to the parents).
    preview_->OnPreviewKey(CPreviewDialog::VirtualKeyOf(static_cast<QKeyEvent*>(event)->key()));
  }
  // The base class returns false, so a key forwarded to the preview still reaches the focused
  // widget.
  return QWidget::eventFilter(watched, event);
}

}  // namespace orvane
