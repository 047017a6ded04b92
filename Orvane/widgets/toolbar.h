// Orvane's toolbars: CMyToolBar, a toolbar made from a toolbar resource
// (its command ids in order) with its own picture lists, and CToolbarFrame,
// the frame that hosts a page's toolbar, hands the toolbar's commands on to
// the page and answers the toolbar's tooltip requests from the language file.
#pragma once

#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QToolBar>
#include <vector>

namespace orvane {

// A separator in a toolbar resource.
inline constexpr int ID_SEPARATOR = 0;

// The buttons of a toolbar resource: command ids in order, ID_SEPARATOR for
// a separator; empty when there is no such resource. The main toolbar
// (131), the frame window's (214) and the editor page's (138) are built in;
// other pages add theirs with RegisterToolbarResource.
std::vector<int> ToolbarResource(int resourceId);
void RegisterToolbarResource(int resourceId, std::vector<int> commands);

class CMyToolBar : public QToolBar {
  Q_OBJECT
 public:
  explicit CMyToolBar(QWidget* parent = nullptr);

  // The two picture lists; the first gives the buttons their pictures, in
  // button order (separators take none).
  QList<QIcon> m_imageList[2];

  // Adds a picture to the first list, with white as its transparent colour.
  void AddBitmap(const QImage& picture);
  // Adds an icon (with its own transparency) to the first list.
  void AddIcon(const QIcon& icon);

  // Makes the bar in the parent at rect from the toolbar resource, with
  // buttons of buttonSize x buttonSize and pictures of bitmapSize x
  // bitmapSize. 0 when the resource does not exist, else 1. A bar made in a
  // CToolbarFrame hands its commands and tooltip requests to the frame.
  int CreateBar(const QRect& rect, QWidget* parent, int resourceId, int buttonSize, int bitmapSize);

  // The caption under the button at a position of the resource (separators
  // count); an empty text shows the picture alone.
  void SetButtonText(int position, const QString& text);
  // The button of a command (its action, named "c<id>"), or null.
  QAction* CommandAction(int commandId) const;
  // No button is under the pointer any more (the bar is hidden or its page
  // left under it): every hover highlight goes.
  void EndHover();

 signals:
  // A button was pressed: its command id.
  void command(int commandId);

 private:
  QList<QAction*> positions_;
};

class CToolbarFrame : public QFrame {
  Q_OBJECT
 public:
  explicit CToolbarFrame(QWidget* parent = nullptr);

  // Set while the frame window plays: the play button's tooltip says stop.
  int m_bPlaying = 0;

  // The tooltip of a command from the frame's table, at most 79
  // characters; false for a command the table does not have.
  bool OnToolTipText(int commandId, QString* text) const;

  // Takes on a toolbar made inside it (CMyToolBar::CreateBar does this).
  void Host(CMyToolBar* bar);

 signals:
  // A command of the hosted toolbar, handed on to the frame's parent.
  void command(int commandId);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace orvane
