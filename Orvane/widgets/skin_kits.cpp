/*
 * Paints the insides of push buttons, list items and grid cells with the skin's gradients, in
 * place of the style's own drawing. The button tracks hover itself and repaints on each change,
 * while the two delegates keep no state between cells and take what they need from the option, the
 * model's roles and their own settings. In all three the background is laid first, then icon or
 * frame, then text. The delegates save and restore the painter because the view goes on using it
 * for other cells.
 */
#include "widgets/skin_kits.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionButton>

namespace orvane {
namespace {

// The kit's margin between a grid cell's edge and its text.
constexpr int kGridTextMargin = 3;

QColor Inverted(const QColor& c) { return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue()); }

}  // namespace

// At rest the button is one flat colour, chosen by focus; hot or pressed it ignores both back
// colours and uses the skin's.
void DrawSkinButtonBackground(QPainter& p, const QRect& r, bool hotOrPressed, bool focused, const QColor& focusedBack,
                              const QColor& normalBack) {
  if (!hotOrPressed) {
    p.fillRect(r, focused ? focusedBack : normalBack);
    return;
  }
  const int bottom = r.top() + r.height();
  // The split is at half the bottom coordinate, which is the middle for a rectangle starting at y
  // = 0, as CButtonST passes. A height of 25 gives 12 gradient lines over 13 solid ones.
  const int half = bottom / 2;
  const int right = r.left() + r.width();
  DrawGradientLines(p, r.left(), right, r.top(), half - r.top(), SkinGradientColor(0), SkinGradientColor(1));
  p.fillRect(QRect(r.left(), half, r.width(), bottom - half), SkinColor(SkinGradientColor(2)));
}

// Gives a one-pixel raised edge, or a sunken one when pressed, by swapping the two colours.
void DrawSkinButtonBorder(QPainter& p, const QRect& r, bool pressed, const QColor& highlight) {
  if (r.width() <= 0 || r.height() <= 0) return;
  const QColor accent = SkinColor(WidgetAccentColor);
  const QColor topLeft = pressed ? accent : highlight;
  const QColor bottomRight = pressed ? highlight : accent;
  // The top and left lines stop one pixel short, which leaves the top-right and bottom-left
  // corners to the other colour.
  p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
  p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
  p.fillRect(QRect(r.left() + r.width() - 1, r.top(), 1, r.height()), bottomRight);
  p.fillRect(QRect(r.left(), r.top() + r.height() - 1, r.width(), 1), bottomRight);
}

CButtonST::CButtonST(QWidget* parent) : QPushButton(parent) {
  setAttribute(Qt::WA_Hover);
  // The palette colour is copied once here, so a later palette change does not alter these backs;
  // SetBackColors does.
  focusedBack_ = normalBack_ = palette().color(QPalette::Button);
}

void CButtonST::SetIcon(const QIcon& iconIn, const QIcon& iconOut) {
  iconIn_ = iconIn;
  iconOut_ = iconOut;
  update();
}

void CButtonST::SetBackColors(const QColor& focusedBack, const QColor& normalBack) {
  focusedBack_ = focusedBack;
  normalBack_ = normalBack;
  update();
}

void CButtonST::enterEvent(QEnterEvent* e) {
  hot_ = true;
  update();
  QPushButton::enterEvent(e);
}

void CButtonST::leaveEvent(QEvent* e) {
  hot_ = false;
  update();
  QPushButton::leaveEvent(e);
}

void CButtonST::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const bool pressed = isDown() || isChecked();
  DrawSkinButtonBackground(p, rect(), hot_ || pressed, hasFocus(), focusedBack_, normalBack_);
  DrawSkinButtonBorder(p, rect(), pressed, palette().color(QPalette::Light));
  // The hover icon wins while the mouse is over the button, then the normal one, then the icon set
  // on QPushButton. The expression yields a temporary, which the const reference keeps alive to
  // the end of the function.
  const QIcon& icon = hot_ && !iconIn_.isNull() ? iconIn_ : (iconOut_.isNull() ? QPushButton::icon() : iconOut_);
  const QSize size = iconSize();
  int x = (width() - size.width()) / 2;
  if (!text().isEmpty()) {
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // Icon, a 4-pixel gap and text are centred as one block: width 100, icon 16 and text 40 put
    // the icon at 20 and the text at 40.
    x = icon.isNull() ? (width() - textWidth) / 2 : (width() - size.width() - 4 - textWidth) / 2;
  }
  if (!icon.isNull()) {
    icon.paint(&p, QRect(QPoint(x, (height() - size.height()) / 2), size), Qt::AlignCenter,
               isEnabled() ? QIcon::Normal : QIcon::Disabled);
    x += size.width() + 4;
  }
  if (!text().isEmpty()) {
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
  }
}

// The colour acts mainly as a switch: white or the window colour is filled flat, while any other
// value brings the skin's gradients and is not itself drawn.
void DrawSkinItemBackground(QPainter& p, const QRect& area, const QColor& colour, const QColor& window) {
  if (area.isEmpty()) return;
  if (colour.rgb() == qRgb(255, 255, 255) || colour.rgb() == window.rgb()) {
    p.fillRect(area, colour);
    return;
  }
  const int right = area.left() + area.width();
  // The upper two fifths get the first gradient and the rest the second: a height of 20 splits
  // into 8 and 12 lines.
  const int n = (2 * area.height()) / 5;
  DrawGradientLines(p, area.left(), right, area.top(), n, SkinGradientColor(0), SkinGradientColor(1));
  DrawGradientLines(p, area.left(), right, area.top() + n, area.height() - n, SkinGradientColor(2),
                    SkinGradientColor(3));
}

SkinListDelegate::SkinListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QSize SkinListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // The 4 extra pixels match the icon area in paint, so a 32-pixel image needs a row of at least
  // 36.
  if (!imageSize_.isEmpty()) size.setHeight(std::max(size.height(), imageSize_.height() + 4));
  return size;
}

void SkinListDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QVariant display = index.data(Qt::DisplayRole);
  const QVariant decoration = index.data(Qt::DecorationRole);
  if (!display.isValid() && !decoration.isValid()) return;  // an item without a record
  const bool selected = option.state & QStyle::State_Selected;
  // Either the view's state or the model's role disables an item, and disabled outranks selected
  // below: such an item gets no selection colours.
  const bool disabled = !(option.state & QStyle::State_Enabled) || index.data(ItemDisabledRole).toBool();
  const QRect item = option.rect;
  const QPalette& pal = option.palette;
  // The Active group is named outright, so the colours stay the same when the window loses focus.
  const QColor window = pal.color(QPalette::Active, QPalette::Base);
  const QColor windowText = pal.color(QPalette::Active, QPalette::Text);

  const QRect iconArea = imageSize_.isEmpty()
                             ? QRect(item.topLeft(), QSize(0, 0))
                             : QRect(item.topLeft(), QSize(imageSize_.width() + 6, imageSize_.height() + 4));
  const QRect textArea(iconArea.left() + iconArea.width(), item.top(),
                       item.left() + item.width() - (iconArea.left() + iconArea.width()), item.height());
  const QString text = display.toString();
  // These bounds are measured as wrapped text, though the text is later drawn on one line. They
  // set where the text starts and, in selection style 2, how far its background reaches.
  const QRect textOwn =
      option.fontMetrics.boundingRect(textArea, Qt::AlignLeft | Qt::TextWordWrap | Qt::TextExpandTabs, text);

  p->save();
  // Only selection style 0 carries the selection across the icon; in the other styles the icon
  // keeps the window colour behind it.
  if (!imageSize_.isEmpty())
    DrawSkinItemBackground(
        *p, iconArea, selected && !disabled && selectionStyle_ == 0 ? SkinColor(WidgetAccentColor) : window, window);
  QColor textColour = windowText, textBack = window;
  if (disabled) {
    textColour = pal.color(QPalette::Disabled, QPalette::Text);
  } else if (selected) {
    // Inverting keeps the text readable on the selection: black window text turns white.
    textColour = Inverted(windowText);
    textBack = SkinColor(WidgetAccentColor);
  }
  DrawSkinItemBackground(*p, selectionStyle_ == 2 ? textOwn.intersected(textArea) : textArea, textBack, window);

  if (!imageSize_.isEmpty() && decoration.isValid()) {
    const QIcon icon = qvariant_cast<QIcon>(decoration);
    icon.paint(p, QRect(iconArea.topLeft() + QPoint(3, 2), imageSize_), Qt::AlignCenter,
               disabled ? QIcon::Disabled : QIcon::Normal);
  }
  // Runs from the start of the measured text to the item's right and bottom edges, so a long text
  // is elided at the item's edge.
  const QRect textRect(textOwn.left(), textOwn.top(), item.left() + item.width() - textOwn.left(),
                       item.top() + item.height() - textOwn.top());
  p->setPen(textColour);
  p->setFont(option.font);
  p->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
              option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
  p->restore();
}

SkinGridDelegate::SkinGridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void SkinGridDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QRect cell = option.rect;
  const QVariant ownBack = index.data(Qt::BackgroundRole);
  // A cell's own brush replaces the palette colour, but only its plain colour is used, not a
  // pattern or gradient.
  const QColor back = ownBack.isValid() ? qvariant_cast<QBrush>(ownBack).color() : option.palette.color(QPalette::Base);
  const QVariant ownFore = index.data(Qt::ForegroundRole);
  const QColor fore = ownFore.isValid() ? qvariant_cast<QBrush>(ownFore).color() : option.palette.color(QPalette::Text);
  const bool selected = option.state & QStyle::State_Selected;
  const bool focused = option.state & QStyle::State_HasFocus;

  p->save();
  p->fillRect(cell, back);
  // A focused cell that is not selected is tinted only if it has its own background. The tint is
  // translucent and must follow the back fill: at 100 of 255, a back channel of 255 under a
  // highlight channel of 0 ends near 155.
  if (selected || (focused && ownBack.isValid())) {
    QColor highlight = SkinColor(GridHighlightColor);
    highlight.setAlpha(100);
    p->fillRect(cell, highlight);
  }
  if (focused && frameFocusCell_) {
    p->setPen(QPen(Qt::white, 0));
    p->setBrush(Qt::NoBrush);
    // One pixel less each way keeps the outline inside the cell, clear of its neighbours.
    p->drawRect(cell.adjusted(0, 0, -1, -1));
  }

  const QString text = index.data(Qt::DisplayRole).toString();
  if (!text.isEmpty()) {
    const QVariant alignData = index.data(Qt::TextAlignmentRole);
    const Qt::Alignment align =
        alignData.isValid() ? Qt::Alignment(alignData.toInt()) : Qt::Alignment(Qt::AlignLeft | Qt::AlignTop);
    const QRect textRect = cell.adjusted(kGridTextMargin, kGridTextMargin, -kGridTextMargin, -kGridTextMargin);
    p->setPen(fore);
    p->setFont(option.font);
    // Vertically centred text uses the cell's full height and is not word-wrapped; other
    // alignments wrap inside the margins.
    if (align & Qt::AlignVCenter) {
      Qt::Alignment h = Qt::AlignLeft;
      if (align & Qt::AlignHCenter)
        h = Qt::AlignHCenter;
      else if (align & Qt::AlignRight)
        h = Qt::AlignRight;
      // In a cell at x = 0 and 100 wide, textRect starts at 3 with width 94, so this layout runs
      // from -3 to 105.
      const QRect layout(textRect.left() - 6, cell.top(), textRect.width() + 14, cell.height());
      p->drawText(layout, h | Qt::AlignVCenter, text);
    } else {
      p->drawText(textRect, int(align) | Qt::TextWordWrap, text);
    }
  }
  p->restore();
}

}  // namespace orvane
