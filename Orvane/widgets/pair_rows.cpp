/*
 * Lays out label and field pairs as a form, in two columns of pairs where the width allows it and
 * in one otherwise. AddPair wraps each pair into layout items; Rows groups the pairs, Widths takes
 * the column widths from their size hints, and WidthOf adds those up to decide between the two
 * forms. Lay does both the measuring and the placing, so the size hints and setGeometry follow the
 * same arithmetic. items_ is the flat list that Qt walks, while pairs_ points into it and gives
 * the order of the rows.
 */
#include "widgets/pair_rows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace orvane {

PairRows::PairRows(QWidget* parent) : QLayout(parent) {
  setSpacing(4);
  setContentsMargins(8, 4, 8, 4);
}

// The layout owns its items, the field lines included, but not the widgets in them.
PairRows::~PairRows() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void PairRows::AddPair(QLabel* label, std::initializer_list<QWidget*> fields, Span span) {
  Pair pair{nullptr, nullptr, span};
  if (label) {
    addChildWidget(label);
    // Qt::AlignRight is mirrored right to left: the text stays against its
    // value either way.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pair.label = new QWidgetItem(label);
    items_.append(pair.label);
    if (fields.size() > 0) label->setBuddy(*fields.begin());
  }
  auto* line = new QHBoxLayout;
  // The spacing is copied at this moment; a later setSpacing does not reach lines already added.
  line->setSpacing(spacing());
  for (QWidget* w : fields) {
    addChildWidget(w);
    line->addWidget(w);
  }
  // Takes up the surplus when the line is wider than its fields need.
  line->addStretch(1);
  addChildLayout(line);
  pair.fields = line;
  items_.append(line);
  pairs_.push_back(pair);
  invalidate();
}

void PairRows::addItem(QLayoutItem* item) {
  // Only pairs are laid out; an item added otherwise still belongs here.
  items_.append(item);
}

int PairRows::count() const { return static_cast<int>(items_.size()); }
QLayoutItem* PairRows::itemAt(int index) const { return index >= 0 && index < items_.size() ? items_[index] : nullptr; }

// The caller owns the returned item and may delete it, so the pair's pointer to it is cleared. The
// pair itself stays in pairs_, which is why the other methods test label and fields for null.
QLayoutItem* PairRows::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  QLayoutItem* item = items_.takeAt(index);
  for (Pair& p : pairs_) {
    if (p.label == item) p.label = nullptr;
    if (p.fields == item) p.fields = nullptr;
  }
  return item;
}

// Returns indices into pairs_, one or two a row. With two set, spans half, half, whole, half give
// {0,1}, {2}, {3}: a whole pair never joins a row, and only a half pair leaves its row open for
// another.
std::vector<std::vector<size_t>> PairRows::Rows(bool two) const {
  std::vector<std::vector<size_t>> rows;
  bool open = false;  // the last row has room for a second pair
  for (size_t i = 0; i < pairs_.size(); ++i) {
    if (two && open && pairs_[i].span != kWhole) {
      rows.back().push_back(i);
      open = false;
      continue;
    }
    rows.push_back({i});
    open = two && pairs_[i].span == kHalf;
  }
  return rows;
}

// Each column is as wide as the widest hint in it, so labels and fields line up across rows. The
// second column's values stay as Columns starts them when no row has two pairs.
PairRows::Columns PairRows::Widths(bool two) const {
  Columns c;
  int whole = 0;  // what a whole pair's fields need beyond the first column
  for (const auto& row : Rows(two))
    for (size_t k = 0; k < row.size(); ++k) {
      const Pair& p = pairs_[row[k]];
      const int column = two ? static_cast<int>(k) : 0;
      if (p.label) c.label[0 + column] = std::max(c.label[column], p.label->sizeHint().width());
      const int need = p.fields ? p.fields->sizeHint().width() : 0;
      if (p.span == kWhole)
        whole = std::max(whole, need);
      else
        c.field[column] = std::max(c.field[column], need);
    }
  // A whole pair's fields run over the second column too.
  const int second = two ? kPairGap + c.label[1] + spacing() + c.field[1] : 0;
  // If a whole pair's fields need 300 and the second column with its gap takes 180, the first
  // field column must be at least 120.
  c.field[0] = std::max(c.field[0], whole - second);
  return c;
}

int PairRows::WidthOf(bool two) const {
  // Pairs that each end their row never stand two a row.
  bool shared = false;
  for (const auto& row : Rows(two)) shared = shared || row.size() > 1;
  // Without a shared row the gap and second column would only add empty width, so the one-column
  // sum is used.
  two = two && shared;
  const Columns c = Widths(two);
  const QMargins m = contentsMargins();
  int width = m.left() + m.right() + c.label[0] + spacing() + c.field[0];
  if (two) width += kPairGap + c.label[1] + spacing() + c.field[1];
  return width;
}

bool PairRows::TwoColumnsAt(int width) const { return WidthOf(true) <= width; }

// Asks for the two-column width where pairs can share a row; minimumSize starts from the
// one-column width, so the form can shrink until its pairs stack.
QSize PairRows::sizeHint() const {
  const int width = WidthOf(true);
  return {width, Lay(QRect(0, 0, width, 0), false)};
}

QSize PairRows::minimumSize() const {
  const int width = WidthOf(false);
  return {width, Lay(QRect(0, 0, width, 0), false)};
}

int PairRows::heightForWidth(int width) const { return Lay(QRect(0, 0, width, 0), false); }

void PairRows::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Lay(rect, true);
}

// Returns the height including margins, and moves items only when place is set. Two rows 20 high
// with spacing 4 and margins of 4 above and below give 52.
int PairRows::Lay(const QRect& rect, bool place) const {
  const bool two = TwoColumnsAt(rect.width());
  const Columns c = Widths(two);
  const QMargins m = contentsMargins();
  const QWidget* owner = parentWidget();
  const Qt::LayoutDirection direction = owner ? owner->layoutDirection() : Qt::LeftToRight;
  const QRect inner = rect.marginsRemoved(m);
  // Positions are worked out left to right and mirrored here within the inner rectangle: with
  // inner left 8 and width 200, an item at x 8, 50 wide, lands at x 158.
  auto put = [&](QLayoutItem* item, int x, int y, int width, int height) {
    if (item && place) item->setGeometry(QStyle::visualRect(direction, inner, QRect(x, y, width, height)));
  };
  const int secondLeft = inner.left() + c.label[0] + spacing() + c.field[0] + kPairGap;
  int y = inner.top();
  for (const auto& row : Rows(two)) {
    // The tallest label or field line sets the height for the whole row.
    int height = 0;
    for (size_t i : row) {
      const Pair& p = pairs_[i];
      if (p.label) height = std::max(height, p.label->sizeHint().height());
      if (p.fields) height = std::max(height, p.fields->sizeHint().height());
    }
    for (size_t k = 0; k < row.size(); ++k) {
      const Pair& p = pairs_[row[k]];
      const int left = k == 0 ? inner.left() : secondLeft;
      const int labelWidth = c.label[k];
      const int fieldLeft = left + labelWidth + spacing();
      // The last field runs to the row's end (its stretch keeps the fields
      // at their hints); a first-column field to the gap.
      const int fieldRight = k == 0 && row.size() == 2 ? fieldLeft + c.field[0] : inner.right() + 1;
      put(p.label, left, y, labelWidth, height);
      put(p.fields, fieldLeft, y, std::max(0, fieldRight - fieldLeft), height);
    }
    y += height + spacing();
  }
  // The loop adds spacing after the last row too, so one spacing is taken off.
  return y - spacing() - inner.top() + m.top() + m.bottom();
}

}  // namespace orvane
