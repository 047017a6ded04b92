/*
 * Shows colours instead of text in a combo box. m_colors runs in step with the list entries, and
 * DrawItem turns an entry's value into a swatch or stripes. Both the open list, through a
 * delegate, and the closed box, through paintEvent, draw with it, so they look the same. The
 * entries themselves carry no text or data, so the value array is the only record of what an entry
 * means.
 */
#include "widgets/color_combo.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include "Common/draw/raster.h"

namespace orvane {
namespace {

// The values hold red in the lowest byte: 0x0000FF is red and 0x00FFFF yellow. The order here is
// also the order of the stripes.
constexpr common::ColorRef kTriColors[3] = {0x0000FF, 0x00FF00, 0x00FFFF};
constexpr common::ColorRef kSevenColors[7] = {0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

QColor Colour(common::ColorRef c) { return QColor::fromRgb(common::RgbFromColorRef(c)); }

// The drop-down list draws its entries with the combo box's DrawItem.
class SwatchDelegate : public QStyledItemDelegate {
 public:
  // A QObject parent cannot be const, hence the cast. The combo owns the delegate and so outlives
  // the pointer kept here.
  explicit SwatchDelegate(const CColorComboEx* combo)
      : QStyledItemDelegate(const_cast<CColorComboEx*>(combo)), combo_(combo) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The plain background is used for selected entries too, so no highlight is drawn.
    p->fillRect(option.rect, option.palette.color(QPalette::Base));
    combo_->DrawItem(*p, index.row(), option.rect.adjusted(2, 2, -2, -2));
  }
  // The entries have empty texts to measure, so the size is fixed.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {40, 18}; }

 private:
  const CColorComboEx* combo_;
};

}  // namespace

CColorComboEx::CColorComboEx(QWidget* parent) : QComboBox(parent) { setItemDelegate(new SwatchDelegate(this)); }

void CColorComboEx::FillColors(int colorType) {
  switch (colorType) {
    case 1:
      for (common::ColorRef c : kTriColors) m_colors.append(int32_t(c));
      m_colors.append(STRIPE_TRICOLOR);
      break;
    case 2:
      for (common::ColorRef c : kSevenColors) m_colors.append(int32_t(c));
      m_colors.append(STRIPE_SEVENCOLOR);
      break;
    default:
      m_colors.append(int32_t(kTriColors[0]));
      break;
  }
  for (qsizetype i = 0; i < m_colors.size(); ++i) addItem(QString());
  // Selects an entry explicitly, so that SelectedValue() returns a real colour straight after
  // filling.
  setCurrentIndex(0);
}

int32_t CColorComboEx::SelectedValue() const {
  const int i = currentIndex();
  // The result 0 for no selection is the same number as black.
  return i >= 0 && i < m_colors.size() ? m_colors[i] : 0;
}

void CColorComboEx::DrawItem(QPainter& p, int index, const QRect& r) const {
  if (index < 0 || index >= m_colors.size()) return;
  const int32_t v = m_colors[index];
  const int w = r.width();
  // One past the last pixel, unlike QRect::right().
  const int right = r.left() + r.width();
  // The stripe codes are negative, so they cannot be mistaken for a colour. A value that is
  // neither gets just the frame.
  if (v >= 0 && v <= 0xFFFFFF) {
    p.fillRect(r, Colour(common::ColorRef(v)));
  } else if (v == STRIPE_TRICOLOR) {
    // The last stripe takes the pixels left over by the division: a width of 40 gives edges 0, 13,
    // 26 and 40.
    const int edges[4] = {r.left(), r.left() + w / 3, r.left() + 2 * w / 3, right};
    for (int k = 0; k < 3; ++k)
      p.fillRect(QRect(edges[k], r.top(), edges[k + 1] - edges[k], r.height()), Colour(kTriColors[k]));
  } else if (v == STRIPE_SEVENCOLOR) {
    for (int k = 0; k < 7; ++k) {
      // Multiplying before dividing spreads the remainder over the stripes: at width 40 they start
      // at 0, 5, 11, 17, 22, 28 and 34, with no gaps.
      const int from = r.left() + k * w / 7;
      const int to = k == 6 ? right : r.left() + (k + 1) * w / 7;
      p.fillRect(QRect(from, r.top(), to - from, r.height()), Colour(kSevenColors[k]));
    }
  }
  // The painter belongs to the caller, which may go on using it, so its pen, brush and hints are
  // put back.
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::black, 0));
  p.setBrush(Qt::NoBrush);
  // drawRect with a one-pixel pen covers one pixel more than the given size, so the rectangle is
  // made smaller to stay within r.
  p.drawRect(r.adjusted(0, 0, -1, -1));
  p.restore();
}

void CColorComboEx::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  // The style draws the frame and arrow and tells where the inner field lies; the swatch goes only
  // there.
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  DrawItem(painter, currentIndex(), field.adjusted(1, 2, -1, -2));
}

}  // namespace orvane
