#include "widgets/fit_texts.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTabBar>
#include <QMenuBar>
#include <QStatusBar>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace orvane {
namespace {

// The width (or x) a control was made with, kept on it the first time it is
// fitted, so that a later language with shorter texts gets it back.
int Made(QWidget* w, const char* name, int now) {
  const QVariant made = w->property(name);
  if (made.isValid()) return made.toInt();
  w->setProperty(name, now);
  return now;
}
int MadeWidth(QWidget* w) { return Made(w, "fitMadeWidth", w->width()); }

}  // namespace

int FitToolButtons(QToolBar* bar, int least) {
  int grow = 0;
  for (QAction* a : bar->actions()) {
    QWidget* button = a->isSeparator() ? nullptr : bar->widgetForAction(a);
    if (!button) continue;
    button->setFixedWidth(least);  // the hint then measures the caption, not the last width
    const int need = std::max(least, button->sizeHint().width());
    button->setFixedWidth(need);
    grow += need - least;
  }
  return grow;
}

void FitRow(const QList<QWidget*>& row, int left, int right, int gap) {
  if (row.isEmpty()) return;
  // The widths made for the row are kept as minimums between language changes.
  QList<int> widths;
  int need = 0;
  for (QWidget* w : row) {
    widths.append(std::max(MadeWidth(w), w->sizeHint().width()));
    need += widths.back();
  }
  if (need > right - left - gap * static_cast<int>(row.size() - 1)) {
    // Too long at their made widths: each as wide as its text, the rest shared.
    need = 0;
    for (qsizetype i = 0; i < row.size(); ++i) need += widths[i] = row[i]->sizeHint().width();
  }
  const int spare = std::max(0, right - left - gap * static_cast<int>(row.size() - 1) - need) /
                    static_cast<int>(row.size());
  int x = left;
  for (qsizetype i = 0; i < row.size(); ++i) {
    row[i]->setGeometry(x, row[i]->y(), widths[i] + spare, row[i]->height());
    x += widths[i] + spare + gap;
  }
}

QString TwoLineCaption(const QString& text, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(text) <= width || text.contains(u'\n')) return text;
  int best = -1;
  for (int i = 1; i + 1 < text.size(); ++i) {
    const bool space = text[i] == u' ';
    const bool cjk = text[i - 1].unicode() >= 0x2E80 && text[i].unicode() >= 0x2E80;
    if (!space && !cjk) continue;
    if (best < 0 || std::abs(i - text.size() / 2) < std::abs(best - text.size() / 2)) best = i;
  }
  if (best < 0) return text;
  return text[best] == u' ' ? text.left(best) + u'\n' + text.mid(best + 1) : text.left(best) + u'\n' + text.mid(best);
}

void FitSectionsToTexts(QHeaderView* header) {
  for (int i = 0; i < header->count(); ++i)
    if (!header->isSectionHidden(i) && header->sectionSize(i) < header->sectionSizeHint(i))
      header->resizeSection(i, header->sectionSizeHint(i));
}

namespace {

// The width a text control needs to show its text whole; 0 for a widget
// that shows no text of its own.
int TextNeed(const QWidget* w) {
  if (auto* label = qobject_cast<const QLabel*>(w))
    return !label->wordWrap() && label->pixmap().isNull() && !label->text().isEmpty() ? label->sizeHint().width() : 0;
  if (auto* b = qobject_cast<const QPushButton*>(w)) {
    if (b->text().isEmpty()) return 0;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    if (b->autoDefault() || b->isDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
    if (b->isFlat()) opt.features |= QStyleOptionButton::Flat;
    constexpr int kWide = 1000;
    int need = b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width() +
               b->style()->sizeFromContents(QStyle::CT_PushButton, &opt, QSize(kWide, b->fontMetrics().height()), b)
                   .width() -
               kWide;
    if (!b->icon().isNull()) need += b->iconSize().width() + 4;
    return need;
  }
  if (auto* t = qobject_cast<const QToolButton*>(w))
    return t->toolButtonStyle() != Qt::ToolButtonIconOnly && !t->text().isEmpty() ? t->sizeHint().width() : 0;
  if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
    return static_cast<const QAbstractButton*>(w)->text().isEmpty() ? 0 : w->sizeHint().width();
  if (auto* combo = qobject_cast<const QComboBox*>(w)) {
    if (combo->isEditable() || combo->currentText().isEmpty()) return 0;
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.currentText = combo->currentText();
    constexpr int kWide = 1000;
    int need = combo->fontMetrics().horizontalAdvance(combo->currentText()) +
               combo->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(kWide, combo->fontMetrics().height()),
                                                combo)
                   .width() -
               kWide;
    if (!combo->itemIcon(combo->currentIndex()).isNull()) need += combo->iconSize().width() + 4;
    return need;
  }
  if (auto* group = qobject_cast<const QGroupBox*>(w)) {
    if (group->title().isEmpty()) return 0;
    QStyleOptionGroupBox opt;
    opt.initFrom(group);
    opt.text = group->title();
    opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    if (group->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
    return label.left() + group->fontMetrics().size(Qt::TextShowMnemonic, group->title()).width() + 4;
  }
  return 0;
}

// The narrowest a field may become where its row has no room: list boxes to
// their shown entry, edits and pickers to what their contents need, lists
// and trees to three fifths. Zero for a widget that keeps its width.
int ShrinkLimit(const QWidget* w, int made) {
  const QVariant set = w->property("fitMinWidth");
  if (set.isValid()) return std::min(made, set.toInt());
  if (qobject_cast<const QComboBox*>(w)) return std::min(made, std::max(TextNeed(w), 48));
  if (qobject_cast<const QAbstractSpinBox*>(w)) return std::min(made, w->minimumSizeHint().width() + 4);
  if (qobject_cast<const QLineEdit*>(w)) return std::min(made, 60);
  if (auto* label = qobject_cast<const QLabel*>(w); label && label->wordWrap())
    return label->heightForWidth(made * 9 / 10) <= label->height() ? made * 9 / 10 : made;
  if (qobject_cast<const QAbstractScrollArea*>(w)) return made * 3 / 5;
  return made;
}

// A container that places its children by hand: a widget with children of
// its own and no layout.
bool PlacedByHand(const QWidget* w) {
  if (w->layout() || qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
      qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QTabBar*>(w) ||
      qobject_cast<const QMenuBar*>(w) || qobject_cast<const QStatusBar*>(w) || w->property("fitKeep").toBool())
    return false;
  for (QObject* o : w->children())
    if (o->isWidgetType() && !static_cast<QWidget*>(o)->isWindow()) return true;
  return false;
}

struct Item {
  QWidget* w;
  QRect made;   // where its page put it
  QRect now;    // where it goes
  int need;     // the width its text or contents need
  int least;    // the narrowest it may become
  bool label;   // a text beside a field (moves to a new line with it)
  bool box;     // a container that fits its own contents
};

bool SameRow(const QRect& a, const QRect& b) { return a.top() < b.bottom() - 2 && b.top() < a.bottom() - 2; }
bool LeftOf(const QRect& a, const QRect& b) { return a.left() < b.left() && a.right() <= b.left() + 6; }

// The place a widget was made at: kept on it the first time, and taken anew
// when its page moved it since the last fitting.
QRect MadeRect(QWidget* w) {
  const QVariant made = w->property("fitMade"), fitted = w->property("fitPlaced");
  if (made.isValid() && fitted.isValid() && fitted.toRect() == w->geometry()) return made.toRect();
  if (made.isValid() && !fitted.isValid()) return made.toRect();
  w->setProperty("fitMade", w->geometry());
  return w->geometry();
}

constexpr int kGap = 6;

// Moves every item right of a changed one along its row: a control follows
// a neighbour that grew into its room or gave room back, and controls made
// in one column stay in one column.
void PushRows(std::vector<Item>& items) {
  std::vector<size_t> order(items.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return items[a].made.left() < items[b].made.left(); });
  std::vector<int> delta(items.size(), 0);
  for (size_t k = 0; k < order.size();) {
    // One column: the items made at this x.
    size_t end = k;
    while (end < order.size() && std::abs(items[order[end]].made.left() - items[order[k]].made.left()) <= 1) ++end;
    int column = std::numeric_limits<int>::min();
    for (size_t j = k; j < end; ++j) {
      const Item& b = items[order[j]];
      int push = std::numeric_limits<int>::min(), pull = std::numeric_limits<int>::min();
      for (size_t i = 0; i < k; ++i) {
        const Item& a = items[order[i]];
        if (!SameRow(a.made, b.made) || !LeftOf(a.made, b.made)) continue;
        const int aRight = a.made.left() + delta[order[i]] + a.now.width();
        const int gap = std::min(b.made.left() - (a.made.right() + 1), kGap);
        push = std::max(push, aRight + gap - b.made.left());
        pull = std::max(pull, aRight - (a.made.right() + 1));
      }
      int d = 0;
      if (push > 0)
        d = push;
      else if (pull != std::numeric_limits<int>::min())
        d = std::min(0, pull);
      column = std::max(column, d);
    }
    for (size_t j = k; j < end; ++j) delta[order[j]] = column;
    k = end;
  }
  for (size_t i = 0; i < items.size(); ++i) items[i].now.moveLeft(items[i].made.left() + delta[i]);
}

int RightEdge(const std::vector<Item>& items) {
  int right = 0;
  for (const Item& it : items) right = std::max(right, it.now.right() + 1);
  return right;
}

// Fits the children of a hand-placed container into width pixels (0: as
// wide as they need); returns the width and height its contents take, with
// the margins they were made with.
QSize FitContainer(QWidget* box, int width);

// Gives the room a row lacks: first from the fields on it that can be
// narrower, then by moving its last controls to a new line beneath it.
void MakeRoom(std::vector<Item>& items, int limit) {
  for (int round = 0; round < 64; ++round) {
    // The first item past the edge, top to bottom.
    int over = -1;
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].now.right() + 1 > limit &&
          (over < 0 || items[i].now.top() < items[static_cast<size_t>(over)].now.top()))
        over = static_cast<int>(i);
    if (over < 0) return;
    const QRect row = items[static_cast<size_t>(over)].now;
    int missing = row.right() + 1 - limit;
    // Narrower fields on the row, the widest spare first.
    std::vector<size_t> fields;
    for (size_t i = 0; i < items.size(); ++i)
      if ((static_cast<int>(i) == over || (SameRow(items[i].now, row) && LeftOf(items[i].now, row))) &&
          items[i].now.width() > items[i].least)
        fields.push_back(i);
    // Containers first (they fit their contents to what they keep), then
    // the field with the most to spare.
    std::sort(fields.begin(), fields.end(), [&](size_t a, size_t b) {
      if (items[a].box != items[b].box) return items[a].box;
      return items[a].now.width() - items[a].least > items[b].now.width() - items[b].least;
    });
    bool shrank = false;
    for (size_t i : fields) {
      if (missing <= 0) break;
      // A field made in a column with others gives as much as each of them
      // can, so that the column stays one.
      std::vector<size_t> column;
      int take = missing;
      for (size_t j = 0; j < items.size(); ++j)
        if (j == i || (!items[i].box && !items[j].box && items[j].made.left() == items[i].made.left() &&
                       items[j].made.width() == items[i].made.width() && items[j].now.left() == items[i].now.left())) {
          column.push_back(j);
          take = std::min(take, items[j].now.width() - items[j].least);
        }
      if (take <= 0) continue;
      missing -= take;
      shrank = true;
      for (size_t j : column) {
        items[j].now.setWidth(items[j].now.width() - take);
        // The controls after it on its row come left by as much.
        for (Item& o : items)
          if (&o != &items[j] && SameRow(o.now, items[j].now) && o.now.left() > items[j].now.left())
            o.now.translate(-take, 0);
      }
    }
    if (missing <= 0) continue;
    // A new line: the controls from the first one past the edge (with the
    // label before it) go under the row, starting at its second control.
    std::vector<size_t> line;
    for (size_t i = 0; i < items.size(); ++i)
      if (SameRow(items[i].now, row) && items[i].now.height() <= 2 * row.height()) line.push_back(i);
    std::sort(line.begin(), line.end(), [&](size_t a, size_t b) { return items[a].now.left() < items[b].now.left(); });
    size_t cut = 0;
    while (cut < line.size() && items[line[cut]].now.right() + 1 <= limit) ++cut;
    // The line breaks where a group starts: before a choice (a radio button
    // or check box) or a label of the field after it, so that a field keeps
    // its label and its unit; else before the first control past the edge.
    auto starts = [&](size_t k) {
      QWidget* w = items[line[k]].w;
      if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) return true;
      // A label heads the field after it, or the choices after it where it
      // ends with a colon; one after a field and before a choice is that
      // field's unit.
      if (!items[line[k]].label || k + 1 >= line.size() || items[line[k + 1]].label ||
          qobject_cast<QLabel*>(items[line[k - 1]].w))
        return false;
      const QString text = static_cast<QLabel*>(items[line[k]].w)->text().trimmed();
      return !qobject_cast<QAbstractButton*>(items[line[k + 1]].w) || text.endsWith(u':') || text.endsWith(u'\uFF1A');
    };
    if (cut < line.size()) {
      // A label that heads a group of choices takes the whole group along.
      size_t head = cut;
      while (head > 2 && !(items[line[head]].label && starts(head))) --head;
      if (head >= 2 && head <= cut && items[line[head]].label && starts(head)) {
        cut = head;
      } else {
        size_t k = cut;
        while (k > 1 && !starts(k)) --k;
        if (k > 1 || (k == 1 && starts(1))) cut = k;
        if (cut > 1 && items[line[cut - 1]].label && starts(cut - 1)) --cut;
      }
    }
    if (cut == 0 || cut >= line.size()) {
      if (!shrank) return;  // nothing more to give
      continue;
    }
    // Under the row's first field, or under its start where that is too
    // far right for the new line.
    int indent = items[line[cut == 1 ? 0 : 1]].now.left();
    const int span = items[line.back()].now.right() + 1 - items[line[cut]].now.left();
    if (indent + span > limit) indent = items[line[0]].now.left();
    const int shiftX = items[line[cut]].now.left() - std::min(indent, items[line[cut]].now.left());
    int top = row.top(), bottom = row.bottom();
    for (size_t i : line) {
      top = std::min(top, items[i].now.top());
      bottom = std::max(bottom, items[i].now.bottom());
    }
    const int pitch = bottom - top + 1 + 4;
    // What lies below the row goes down as far as the new line needs, using
    // the free room under the row first.
    int nextTop = std::numeric_limits<int>::max();
    for (const Item& o : items)
      if (o.now.top() > bottom - 2) nextTop = std::min(nextTop, o.now.top());
    const int down = nextTop == std::numeric_limits<int>::max() ? 0 : std::max(0, bottom + pitch + 4 - nextTop);
    for (Item& o : items)
      if (o.now.top() > bottom - 2) o.now.translate(0, down);
    for (size_t j = cut; j < line.size(); ++j) items[line[j]].now.translate(-shiftX, pitch);
  }
}

QSize FitContainer(QWidget* box, int width) {
  if (auto* own = dynamic_cast<PlacesOwnChildren*>(box)) {
    // Its own code places its children; the containers among them fit
    // their contents to the width they have.
    if (width > 0) own->PlaceOwnChildren();
    if (width > 0)
      for (QObject* o : box->children())
        if (o->isWidgetType() && !static_cast<QWidget*>(o)->isWindow() && PlacedByHand(static_cast<QWidget*>(o))) {
          auto* w = static_cast<QWidget*>(o);
          MadeRect(w);
          FitContainer(w, w->width());
          w->setProperty("fitPlaced", w->geometry());
        }
    return box->size();
  }
  std::vector<Item> items;
  int madeRight = 0, madeBottom = 0;
  const QRect madeBox = MadeRect(box);
  for (QObject* o : box->children()) {
    if (!o->isWidgetType()) continue;
    auto* w = static_cast<QWidget*>(o);
    if (w->isWindow() || w->testAttribute(Qt::WA_DontShowOnScreen)) continue;
    const QRect made = MadeRect(w);
    // A control kept outside its container (a folded part that slides in)
    // is left where it is.
    if (made.left() >= madeBox.width() || made.top() >= madeBox.height() || made.right() < 0 || made.bottom() < 0)
      continue;
    const int text = TextNeed(w);
    const bool box = PlacedByHand(w);
    Item it{w, made, made, made.width(), made.width(), qobject_cast<QLabel*>(w) != nullptr, box};
    it.need = std::max({made.width(), text, box ? FitContainer(w, 0).width() : 0});
    // Text controls may give back what their text does not use; fields down
    // to their limit; containers fit their contents to the room they get.
    const bool textControl = text > 0 && !qobject_cast<QComboBox*>(w) && !qobject_cast<QGroupBox*>(w);
    it.least = textControl ? text : box ? made.width() : std::max(text, ShrinkLimit(w, made.width()));
    if (w->property("fitMinWidth").isValid()) it.least = std::min(made.width(), w->property("fitMinWidth").toInt());
    it.now.setWidth(it.need);
    items.push_back(it);
    madeRight = std::max(madeRight, made.right() + 1);
    madeBottom = std::max(madeBottom, made.bottom() + 1);
  }
  if (items.empty()) return box->size();
  // Labels made as one column (same left edge and width) stay one column.
  for (Item& a : items) {
    if (!a.label) continue;
    for (const Item& b : items)
      if (b.label && b.made.left() == a.made.left() && b.made.width() == a.made.width())
        a.now.setWidth(std::max(a.now.width(), b.need));
  }
  PushRows(items);
  const int rightMargin = std::max(0, std::min(madeBox.width() - madeRight, 12));
  const int bottomMargin = std::max(0, std::min(madeBox.height() - madeBottom, 12));
  if (width <= 0) return {std::max(madeBox.width(), RightEdge(items) + rightMargin), madeBox.height()};
  MakeRoom(items, width - rightMargin);
  // Containers fit their contents to the width they got; where that takes
  // more height, what lies below them moves down.
  for (Item& it : items) {
    if (!it.box) continue;
    const int grow = FitContainer(it.w, it.now.width()).height() - it.now.height();
    if (grow <= 0) continue;
    for (Item& o : items)
      if (&o != &it && o.now.top() > it.now.bottom() - 2 && o.now.left() <= it.now.right() &&
          it.now.left() <= o.now.right())
        o.now.translate(0, grow);
    it.now.setHeight(it.now.height() + grow);
  }
  int bottom = 0;
  const bool mirrored = box->layoutDirection() == Qt::RightToLeft;
  for (Item& it : items) {
    QRect r = it.now;
    if (mirrored) r.moveLeft(width - r.left() - r.width());
    if (it.w->geometry() != r) it.w->setGeometry(r);
    it.w->setProperty("fitPlaced", it.w->geometry());
    bottom = std::max(bottom, it.now.bottom() + 1);
  }
  return {std::max(width, RightEdge(items) + rightMargin), bottom + bottomMargin};
}

class ShowFitter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    // A window, or a page placed by hand inside one (its texts or its
    // width may have changed while it was hidden).
    auto* w = static_cast<QWidget*>(watched);
    if (w->isWindow() || PlacedByHand(w))
      FitTextsToRoom(w);
    return false;
  }
};

}  // namespace

void FitTextsToRoom(QWidget* root) {
  // A dialog grows to what its contents need; other windows keep their
  // size and their pages make room inside it.
  auto fitWindow = [](QWidget* box) {
    if (!PlacedByHand(box)) return;
    const QRect made = MadeRect(box);
    const QSize need = FitContainer(box, 0);
    const bool grows = box->isWindow() && qobject_cast<QDialog*>(box);
    const int width = grows ? std::max(made.width(), need.width()) : box->width();
    const QSize used = FitContainer(box, width);
    if (grows) {
      const QSize size(width, std::max(made.height(), used.height()));
      if (box->minimumSize() == box->maximumSize())
        box->setFixedSize(size);
      else if (box->size() != size)
        box->resize(size);
    } else if (!box->isWindow() && used.height() > box->height() && box->parentWidget() &&
               !box->parentWidget()->layout()) {
      box->resize(box->width(), used.height());
    }
    box->setProperty("fitPlaced", box->geometry());
  };
  if (PlacedByHand(root)) {
    fitWindow(root);
    return;
  }
  // A window with a layout: the hand-placed containers under it, outermost
  // first (each fits its own children in turn).
  for (QWidget* w : root->findChildren<QWidget*>()) {
    QWidget* p = w->parentWidget();
    if (w->isWindow() || !PlacedByHand(w)) continue;
    bool inner = false;
    for (QWidget* a = p; a && a != root; a = a->parentWidget())
      if (PlacedByHand(a)) inner = true;
    if (!inner) fitWindow(w);
  }
}

int FittedWidth(QWidget* box) {
  MadeRect(box);
  if (PlacedByHand(box)) return FitContainer(box, 0).width();
  // A container laid out by a layout needs what its layout asks for.
  if (QLayout* layout = box->layout()) return layout->totalSizeHint().width();
  return box->width();
}

QSize FittedSize(QWidget* box, int width) {
  MadeRect(box);
  if (PlacedByHand(box)) return FitContainer(box, width);
  if (QLayout* layout = box->layout())
    return {width, layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height()};
  return box->size();
}

QObject* FitTextsOnShow(QObject* parent) {
  auto* fitter = new ShowFitter(parent);
  QCoreApplication::instance()->installEventFilter(fitter);
  return fitter;
}

}  // namespace orvane
