// CButtonST, SkinListDelegate, SkinGridDelegate: Orvane's own drawing inside
// the stock widgets, in the colours of the current skin: picture buttons
// (CButtonST), icon list items and grid cells.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "widgets/skin_draw.h"

namespace orvane {

// The background of a picture button over r (r starts at 0, 0): while the
// pointer is over it or it is pressed, r.height / 2 gradient lines from c0
// to c1 and then lines of c2 to the bottom; otherwise a solid fill,
// focusedBack when it has the focus, else normalBack.
void DrawSkinButtonBackground(QPainter& p, const QRect& r, bool hotOrPressed, bool focused, const QColor& focusedBack,
                              const QColor& normalBack);
// A one-pixel 3D frame around r: pressed, WidgetAccentColor on the top and
// left edges and highlight on the bottom and right; otherwise the reverse.
void DrawSkinButtonBorder(QPainter& p, const QRect& r, bool pressed, const QColor& highlight);

// A button with a picture (two icons: one while the pointer is over it, one
// otherwise) drawn by the two routines above.
class CButtonST : public QPushButton {
  Q_OBJECT
 public:
  explicit CButtonST(QWidget* parent = nullptr);

  // The kit's icon operation: iconIn while hot, iconOut otherwise.
  void SetIcon(const QIcon& iconIn, const QIcon& iconOut);
  // The kit's colours of a button that is not hot: with and without focus.
  void SetBackColors(const QColor& focusedBack, const QColor& normalBack);

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  QIcon iconIn_, iconOut_;
  QColor focusedBack_, normalBack_;
  bool hot_ = false;
};

// The background of a list-item area: white, or the list's own window
// colour (a dark skin's), as a plain fill; any other colour as the skin's
// gradient: (2 x height) / 5 lines from c0 to c1, then the other lines from
// c2 to c3.
void DrawSkinItemBackground(QPainter& p, const QRect& area, const QColor& colour, const QColor& window);

// Icon list items. An item whose Qt::UserRole + 1 data is true is drawn
// disabled. Selection style: 0 the accent behind the icon of a selected
// item and the text area's gradient; 1 the text area only; 2 only the
// text's own rectangle.
class SkinListDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  static constexpr int ItemDisabledRole = Qt::UserRole + 1;

  explicit SkinListDelegate(QObject* parent = nullptr);
  void setSelectionStyle(int style) { selectionStyle_ = style; }
  // The size of the list's pictures; an empty size means the list has none.
  void setImageSize(const QSize& size) { imageSize_ = size; }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int selectionStyle_ = 0;
  QSize imageSize_;
};

// Grid cells: a selected cell (and a focused one) is filled with its own
// background and then GridHighlightColor at 100 of 255 over it; its text
// keeps its own colour. Texts aligned with Qt::AlignVCenter are laid out in
// the text rectangle widened by 6 pixels on the left and 8 on the right.
class SkinGridDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit SkinGridDelegate(QObject* parent = nullptr);
  // Outline the focused cell with a one-pixel white frame.
  void setFrameFocusCell(bool on) { frameFocusCell_ = on; }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  bool frameFocusCell_ = true;
};

}  // namespace orvane
