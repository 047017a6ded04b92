#include "widgets/fit_texts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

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

int GrowToText(QWidget* w, int limit) {
  if (limit <= 0 && w->parentWidget()) limit = w->parentWidget()->width();
  const int made = MadeWidth(w);
  int width = std::max(made, w->sizeHint().width());
  if (limit > 0) width = std::max(made, std::min(width, limit - w->x()));
  w->resize(width, w->height());
  return w->x() + w->width();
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

void FitLabelColumn(const QList<QWidget*>& labels, const QList<QWidget*>& fields, int gap, int minField) {
  if (labels.isEmpty()) return;
  int column = 0;
  for (QWidget* l : labels) column = std::max({column, MadeWidth(l), l->sizeHint().width()});
  for (QWidget* l : labels) l->resize(column, l->height());
  const int left = labels.front()->x() + column + gap;
  for (QWidget* f : fields) {
    const int right = f->x() + f->width();
    const int x = std::max(Made(f, "fitMadeLeft", f->x()), left);
    f->setGeometry(x, f->y(), std::max(minField, right - x), f->height());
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

int NeededWidth(const QWidget* w) {
  if (auto* b = qobject_cast<const QPushButton*>(w)) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    if (b->autoDefault() || b->isDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
    constexpr int kWide = 1000;
    int need = b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width() +
               b->style()->sizeFromContents(QStyle::CT_PushButton, &opt, QSize(kWide, b->fontMetrics().height()), b)
                   .width() -
               kWide;
    if (!b->icon().isNull()) need += b->iconSize().width() + 4;
    return need;
  }
  return w->sizeHint().width();
}

// Whether w shows a text that fitting concerns.
bool ShowsText(const QWidget* w) {
  if (auto* label = qobject_cast<const QLabel*>(w))
    return !label->wordWrap() && label->pixmap().isNull() && !label->text().isEmpty();
  if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w) ||
      w->metaObject() == &QPushButton::staticMetaObject)
    return !static_cast<const QAbstractButton*>(w)->text().isEmpty();
  return false;
}

void FitOne(QWidget* w) {
  QWidget* parent = w->parentWidget();
  if (!parent || parent->layout() || w->isWindow() || !ShowsText(w)) return;
  const int need = NeededWidth(w);
  if (need <= w->width()) return;
  const QRect r = w->geometry();
  const auto* label = qobject_cast<const QLabel*>(w);
  const bool leftward = label && (label->alignment() & Qt::AlignRight);
  constexpr int kGap = 2;
  int limit = leftward ? 0 : parent->width();
  QList<QWidget*> after;  // the controls to its right on its row
  bool pushable = true;   // none of them reaches into other rows
  int rowRight = r.right();
  for (QWidget* s : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (s == w || s->isWindow()) continue;
    const QRect o = s->geometry();
    if (o.bottom() < r.top() || o.top() > r.bottom()) continue;  // another row
    if (!leftward && o.left() > r.right()) {
      limit = std::min(limit, o.left() - kGap);
      after.append(s);
      rowRight = std::max(rowRight, o.right());
      if (o.height() > 2 * r.height()) pushable = false;
    }
    if (leftward && o.right() < r.left()) limit = std::max(limit, o.right() + 1 + kGap);
  }
  if (!leftward) {
    // What the free room does not give, the rest of the row gives by moving
    // right, as far as the parent's edge leaves room.
    const int missing = need - (limit - r.left());
    const int shift = pushable && !after.isEmpty() ? std::max(0, std::min(missing, parent->width() - 1 - rowRight)) : 0;
    for (QWidget* s : after) s->move(s->x() + shift, s->y());
    const int width = std::min(need, limit + shift - r.left());
    if (width > r.width()) w->resize(width, r.height());
  } else {
    const int left = std::max(limit, r.right() + 1 - need);
    if (left < r.left()) w->setGeometry(left, r.top(), r.right() + 1 - left, r.height());
  }
}

class ShowFitter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
      FitTextsToRoom(static_cast<QWidget*>(watched));
    return false;
  }
};

}  // namespace

void FitTextsToRoom(QWidget* root) {
  // Left to right, so that a control takes the room before the one to its
  // right looks for its own.
  QList<QWidget*> all = root->findChildren<QWidget*>();
  std::stable_sort(all.begin(), all.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
  for (QWidget* w : all) FitOne(w);
}

QObject* FitTextsOnShow(QObject* parent) {
  auto* fitter = new ShowFitter(parent);
  QCoreApplication::instance()->installEventFilter(fitter);
  return fitter;
}

}  // namespace orvane
