// PairRows: a layout of label-and-value pairs that sizes to their texts in
// every language. Two pairs stand side by side on a row where the room
// allows it, else each on a row of its own; a label stands against its
// value (aligned toward it, in either reading direction) and the second
// pair starts after a wider gap, so that every value reads with its own
// label. Right to left, the rows are mirrored.
#pragma once

#include <QLayout>
#include <initializer_list>
#include <vector>

class QLabel;

namespace orvane {

class PairRows : public QLayout {
 public:
  // The gap between a value and the next pair's label; a label and its
  // value stand spacing() apart.
  static constexpr int kPairGap = 20;

  explicit PairRows(QWidget* parent = nullptr);
  ~PairRows() override;

  // A pair: label (may be null) and its fields left to right in reading
  // order, at their size hints. A whole pair takes a row of its own, its
  // fields running across both columns; a pair that ends its row leaves
  // the second column empty.
  enum Span { kHalf, kEndsRow, kWhole };
  void AddPair(QLabel* label, std::initializer_list<QWidget*> fields, Span span = kHalf);

  // Whether the pairs stand two a row at width pixels.
  bool TwoColumnsAt(int width) const;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  Qt::Orientations expandingDirections() const override { return {}; }

 private:
  struct Pair {
    QLayoutItem* label;  // null without one
    QLayoutItem* fields;
    Span span;
  };
  struct Columns {
    int label[2] = {0, 0};
    int field[2] = {0, 0};
  };
  // The pairs' rows: which pairs share each row.
  std::vector<std::vector<size_t>> Rows(bool two) const;
  Columns Widths(bool two) const;
  int WidthOf(bool two) const;
  // Places the pairs in rect (or only measures, where place is false);
  // returns the height they take.
  int Lay(const QRect& rect, bool place) const;

  std::vector<Pair> pairs_;
  QList<QLayoutItem*> items_;
};

}  // namespace orvane
