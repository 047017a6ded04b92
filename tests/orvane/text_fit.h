// TextChecker: the texts an operator could not read on a window, measured
// on what the style draws. A drop-down list's shown entry against the
// style's edit field, a push button's text against its contents rectangle,
// a check box's or radio button's text against its contents rectangle, a
// label's, tool button's, group box's and header section's text against the
// room it is shown in (less what its parents cut off); a shown text that is
// empty or a bare language key; visible sibling controls that lie over each
// other; a control that its window cuts off or the status bar covers; a
// label whose value stands nearer another label than its own.
#pragma once

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QStatusBar>
#include <QStyleOption>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QTextDocument>
#include <QToolButton>
#include <set>

namespace orvane_test {

// The part of w that shows, in its window, in w's own coordinates: its
// rectangle less what the parents cut off. A scroll area's contents count
// whole (they scroll).
inline QRect ShownRect(const QWidget* w) {
  QRect r = w->rect();
  for (const QWidget* p = w; p && !p->isWindow() && p->parentWidget(); p = p->parentWidget()) {
    const QWidget* parent = p->parentWidget();
    if (parent->parentWidget() && qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) &&
        !qobject_cast<const QHeaderView*>(w))
      break;
    r &= QRect(w->mapFrom(parent, QPoint(0, 0)), parent->size());
  }
  return r;
}
inline int ShownWidth(const QWidget* w) { return std::max(0, ShownRect(w).width()); }

// "page/c1234" for a widget: the object names from the outermost named
// ancestor below the window down to it (the class name where it has none).
inline QString WidgetPath(const QWidget* w) {
  QStringList parts;
  for (const QWidget* p = w; p; p = p->parentWidget()) {
    if (!p->objectName().isEmpty())
      parts.prepend(p->objectName());
    else if (p == w)
      parts.prepend(QString::fromLatin1(p->metaObject()->className()));
    if (p->isWindow()) break;
  }
  return parts.join(u'/');
}

// A text that names a language key or section instead of saying something
// (a key's four digits count only where no number is shown: on buttons,
// titles and column heads).
inline bool IsBareKey(const QString& text, bool numbersShown = false) {
  static const QRegularExpression kKey(QStringLiteral(R"(^\s*((IDD|IDR|IDS)_[A-Z0-9_]+|PUBLIC|NEW)\s*$)"));
  static const QRegularExpression kDigits(QStringLiteral(R"(^\s*\d{4}\s*$)"));
  return kKey.match(text).hasMatch() || (!numbersShown && kDigits.match(text).hasMatch());
}

class TextChecker {
 public:
  // Checks every shown widget under root (root included); each problem is
  // kept once, prefixed with where.
  void Check(QWidget* root, const QString& where) {
    CheckOne(root, where);
    CheckPlaces(root, where);
    const QList<QWidget*> all = root->findChildren<QWidget*>();
    for (QWidget* w : all) {
      CheckOne(w, where);
      CheckPlaces(w, where);
    }
    CheckStatusBar(root, all, where);
  }
  const std::set<QString>& problems() const { return problems_; }

 private:
  // One line per problem: a text's line breaks are written as "\n".
  void Add(const QString& where, const QWidget* w, const QString& what) {
    QString line = where + u' ' + WidgetPath(w) + u' ' + what;
    problems_.insert(line.replace(u'\n', QStringLiteral("\\n")));
  }
  void Cut(const QString& where, const QWidget* w, const QString& text, int need, int room) {
    if (need > room)
      Add(where, w, QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(need).arg(room));
  }

  // A control the operator reads or works: one that shows a text, takes
  // input or lists entries (containers and pictures are not).
  static bool IsControl(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) return !label->text().isEmpty();
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QGroupBox*>(w);
  }
  // A widget that may stand behind other controls: a group's frame, a
  // plain panel or a picture.
  static bool IsBackdrop(const QWidget* w) {
    if (qobject_cast<const QGroupBox*>(w)) return true;
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text().isEmpty();
    const QMetaObject* m = w->metaObject();
    return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject || !IsControl(w);
  }
  // A value the operator reads beside its label: a field or a shown value
  // (a label whose text can be selected to be copied).
  static bool IsValue(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w))
      return label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QLineEdit*>(w);
  }
  // Where a label's or value's text is drawn (a field's whole rectangle), in
  // its parent's coordinates.
  static QRect DrawnRect(const QWidget* w) {
    auto* label = qobject_cast<const QLabel*>(w);
    if (!label || Qt::mightBeRichText(label->text())) return w->geometry();
    // A text label aligns by its text's own direction, as QLabel paints it
    // ("512" stands left in a right-to-left window unless told otherwise).
    const Qt::LayoutDirection direction = label->text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags = QStyle::visualAlignment(direction, label->alignment()) | Qt::AlignAbsolute |
                      (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect text = label->style()->itemTextRect(label->fontMetrics(), label->contentsRect(), flags,
                                                   label->isEnabled(), label->text());
    return text.translated(label->pos()) & label->geometry();
  }

  // The places of w's shown children against each other: none lies over
  // another, and every value stands nearer its own label than the next.
  void CheckPlaces(QWidget* parent, const QString& where) {
    if (!parent->isVisible()) return;
    std::vector<QWidget*> kids;
    for (QObject* o : parent->children())
      if (o->isWidgetType()) {
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow() && w->isVisible() && !(w->geometry() & parent->rect()).isEmpty()) kids.push_back(w);
      }
    for (size_t i = 0; i < kids.size(); ++i)
      for (size_t j = i + 1; j < kids.size(); ++j) {
        QWidget *a = kids[i], *b = kids[j];
        const QRect both = a->geometry() & b->geometry();
        if (both.width() <= 2 || both.height() <= 2) continue;
        // A frame or panel that holds a control whole stands behind it.
        if ((IsBackdrop(a) && a->geometry().contains(b->geometry())) ||
            (IsBackdrop(b) && b->geometry().contains(a->geometry())))
          continue;
        if (!IsControl(a) && !IsControl(b) && (IsBackdrop(a) || IsBackdrop(b))) continue;
        Add(where, a, QStringLiteral("lies over %1 (%2 by %3 px)").arg(WidgetPath(b)).arg(both.width()).arg(both.height()));
      }
    // Label and value: a value reads as its row's label's before it (in
    // the reading direction); the next label must not stand nearer it.
    const bool rtl = parent->layoutDirection() == Qt::RightToLeft;
    auto lead = [rtl](const QRect& r) { return rtl ? r.right() + 1 : r.left(); };
    auto trail = [rtl](const QRect& r) { return rtl ? r.left() : r.right() + 1; };
    auto gap = [rtl](int from, int to) { return rtl ? from - to : to - from; };
    auto sameRow = [](const QRect& a, const QRect& b) {
      return std::abs(a.center().y() - b.center().y()) * 2 < std::min(a.height(), b.height());
    };
    std::vector<QWidget*> labels, values;
    for (QWidget* w : kids) {
      auto* label = qobject_cast<QLabel*>(w);
      if (IsValue(w)) {
        // An empty value shows nothing to pair.
        auto* shown = qobject_cast<QLabel*>(w);
        if (!shown || !shown->text().isEmpty()) values.push_back(w);
      }
      else if (label && !label->text().isEmpty() && label->pixmap().isNull())
        labels.push_back(w);
    }
    // The label a value reads with: the nearest before it on its row.
    auto ownLabel = [&](const QRect& v, int* distance) -> QWidget* {
      QWidget* own = nullptr;
      for (QWidget* w : labels) {
        const QRect l = DrawnRect(w);
        const int before = gap(trail(l), lead(v));
        if (sameRow(l, v) && before >= -2 && (!own || before < *distance)) own = w, *distance = before;
      }
      return own;
    };
    for (QWidget* value : values) {
      const QRect v = DrawnRect(value);
      int ownGap = 0;
      const QWidget* own = ownLabel(v, &ownGap);
      // The next label that heads a value of its own (a unit after the
      // value heads none).
      const QWidget* next = nullptr;
      int nextGap = 0;
      for (QWidget* w : labels) {
        const QRect l = DrawnRect(w);
        const int after = gap(trail(v), lead(l));
        if (!sameRow(l, v) || after < -2 || (next && after >= nextGap)) continue;
        bool heads = false;
        for (QWidget* other : values) {
          int d = 0;
          if (other != value && ownLabel(DrawnRect(other), &d) == w) heads = true;
        }
        if (heads) next = w, nextGap = after;
      }
      if (own && next && nextGap < ownGap)
        Add(where, value, QStringLiteral("stands nearer %1 (%2 px) than its label %3 (%4 px)")
                              .arg(WidgetPath(next)).arg(nextGap).arg(WidgetPath(own)).arg(ownGap));
    }
  }

  // No control is under the status bar of its window.
  void CheckStatusBar(QWidget* root, const QList<QWidget*>& all, const QString& where) {
    QWidget* window = root->window();
    for (QStatusBar* bar : window->findChildren<QStatusBar*>()) {
      if (!bar->isVisible()) continue;
      const QRect covered(bar->mapTo(window, QPoint(0, 0)), bar->size());
      for (QWidget* w : all) {
        if (!w->isVisible() || !IsControl(w) || bar->isAncestorOf(w) || w->window() != window) continue;
        const QRect shown = ShownRect(w);
        if (shown.isEmpty()) continue;
        const QRect inWindow(w->mapTo(window, shown.topLeft()), shown.size());
        const QRect under = inWindow & covered;
        if (under.height() > 1 && under.width() > 1)
          Add(where, w, QStringLiteral("lies %1 px under the status bar").arg(under.height()));
      }
    }
  }

  // Whether w is a control whose text the check reads.
  static bool ShowsText(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) return !label->text().isEmpty();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return !button->text().isEmpty();
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QGroupBox*>(w);
  }

  void CheckOne(QWidget* w, const QString& where) {
    if (!w->isVisible()) return;
    const QRect shown = ShownRect(w);
    if (shown.isEmpty()) {
      // A control slid out of its parent (a folded group) is not shown at
      // all; one that the fitting moved out of the room it was made in is lost.
      const QVariant made = w->property("fitMade");
      if (ShowsText(w) && w->parentWidget() && made.isValid() && made.toRect().intersects(w->parentWidget()->rect()) &&
          !w->geometry().intersects(w->parentWidget()->rect()))
        Add(where, w, QStringLiteral("was moved out of its window"));
      return;
    }
    if (ShowsText(w) && shown.height() < w->height() - 2 && !qobject_cast<const QGroupBox*>(w))
      Add(where, w, QStringLiteral("shows %1 of its %2 px of height").arg(shown.height()).arg(w->height()));
    // A field or list cut at its window's (or its container's) edge: its
    // arrow or scroll bar is out of sight.
    if (IsControl(w) && !qobject_cast<const QLabel*>(w) && !qobject_cast<const QGroupBox*>(w) &&
        shown.width() < w->width() - 2)
      Add(where, w, QStringLiteral("shows %1 of its %2 px of width").arg(shown.width()).arg(w->width()));
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (!label->pixmap().isNull() || label->text().isEmpty()) return;
      QString shown = label->text();
      if (Qt::mightBeRichText(shown)) {
        QTextDocument doc;
        doc.setHtml(shown);
        shown = doc.toPlainText();
      }
      if (IsBareKey(shown, true)) Add(where, w, QStringLiteral("shows the key \"%1\"").arg(shown));
      if (label->wordWrap()) {
        const int need = label->heightForWidth(label->width());
        if (need > label->height())
          Add(where, w, QStringLiteral("\"%1\" needs %2 px of height, has %3").arg(shown).arg(need).arg(label->height()));
        Cut(where, w, shown, label->width(), ShownWidth(label));
      } else {
        Cut(where, w, shown, label->sizeHint().width(), ShownWidth(label));
      }
      return;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      const QString text = button->text();
      const bool hasIcon = !button->icon().isNull();
      if (auto* tool = qobject_cast<QToolButton*>(w)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly || (text.isEmpty() && hasIcon)) return;
        if (text.isEmpty() && tool->isEnabled()) Add(where, w, QStringLiteral("shows no text"));
        Cut(where, w, text, tool->sizeHint().width(), ShownWidth(tool));
      } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        if (text.isEmpty()) return;  // a bare indicator, labelled beside it
        // The style's contents rectangle beside the indicator, as it paints.
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = text;
        opt.icon = button->icon();
        opt.iconSize = button->iconSize();
        const bool check = qobject_cast<QCheckBox*>(w);
        const QRect contents = button->style()->subElementRect(
            check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, button);
        int need = button->fontMetrics().size(Qt::TextShowMnemonic, text).width();
        if (hasIcon) need += button->iconSize().width() + 4;
        Cut(where, w, text, need, (contents & ShownRect(button)).width());
      } else if (auto* push = qobject_cast<QPushButton*>(w)) {
        if (text.isEmpty()) {
          // Buttons of their own kind (colour pickers, picture buttons) draw
          // what they show.
          if (!hasIcon && w->metaObject() == &QPushButton::staticMetaObject)
            Add(where, w, QStringLiteral("shows no text"));
          return;
        }
        QStyleOptionButton opt;
        opt.initFrom(push);
        opt.text = text;
        opt.icon = push->icon();
        opt.iconSize = push->iconSize();
        if (push->autoDefault() || push->isDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isFlat()) opt.features |= QStyleOptionButton::Flat;
        if (push->menu()) opt.features |= QStyleOptionButton::HasMenu;
        // The text and icon go in the style's contents rectangle.
        const QRect contents = push->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, push);
        int need = push->fontMetrics().size(Qt::TextShowMnemonic, text).width();
        if (hasIcon) need += push->iconSize().width() + 4;
        Cut(where, w, text, need, (contents & ShownRect(push)).width());
      }
      if (IsBareKey(text)) Add(where, w, QStringLiteral("shows the key \"%1\"").arg(text));
      return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
      // What the closed list shows: its current entry, in the style's edit
      // field (left of the arrow, inside the frame).
      const QString text = combo->currentText();
      if (combo->isEditable() || text.isEmpty()) return;
      QStyleOptionComboBox opt;
      opt.initFrom(combo);
      opt.currentText = text;
      opt.editable = false;
      opt.frame = combo->hasFrame();
      opt.subControls = QStyle::SC_All;
      const QRect field =
          combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
      int need = combo->fontMetrics().horizontalAdvance(text);
      if (!combo->itemIcon(combo->currentIndex()).isNull()) need += combo->iconSize().width() + 4;
      Cut(where, w, text, need, (field & ShownRect(combo)).width());
      return;
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
      const QString title = group->title();
      if (title.isEmpty()) return;
      if (IsBareKey(title)) Add(where, w, QStringLiteral("shows the key \"%1\"").arg(title));
      QStyleOptionGroupBox opt;
      opt.initFrom(group);
      opt.text = title;
      opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
      if (group->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
      const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
      const int textWidth = group->fontMetrics().size(Qt::TextShowMnemonic, title).width();
      // The label's place starts where the style puts it; the text must end
      // inside the box.
      Cut(where, w, title, label.left() + textWidth + 2, ShownWidth(group));
      return;
    }
    if (auto* header = qobject_cast<QHeaderView*>(w)) {
      if (header->orientation() != Qt::Horizontal || !header->model()) return;
      for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i)) continue;
        const QString text = header->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        const QString name = QStringLiteral("section %1").arg(i);
        if (text.isEmpty()) {
          if (header->model()->headerData(i, Qt::Horizontal, Qt::DecorationRole).isNull())
            Add(where, w, name + QStringLiteral(" shows no text"));
          continue;
        }
        if (IsBareKey(text))
          Add(where, w, name + QStringLiteral(" shows the key \"%1\"").arg(text));
        const int need = header->sectionSizeHint(i), room = header->sectionSize(i);
        if (need > room)
          Add(where, w, name + QStringLiteral(" \"%1\" needs %2 px, has %3").arg(text).arg(need).arg(room));
        // The entries of the column under the section.
        auto* view = qobject_cast<QAbstractItemView*>(header->parentWidget());
        if (!view || header->model()->rowCount() == 0) continue;
        const int entries = view->sizeHintForColumn(i);
        if (entries > room)
          Add(where, w, name + QStringLiteral(" entries need %1 px, have %2").arg(entries).arg(room));
      }
    }
  }

  std::set<QString> problems_;
};

}  // namespace orvane_test
