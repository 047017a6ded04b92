// TextChecker: the texts an operator could not read on a window. A label's,
// push button's, tool button's, check box's, radio button's or group box's
// text, a header section's, or the entry a closed list shows, that is wider
// than the room its widget has after layout (the font's metrics against the
// widget's geometry, less what its parents cut off, allowing for the style's
// margins and the check-box indicator); and a shown text that is empty or a
// bare language key.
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
#include <QStyleOption>
#include <QTextDocument>
#include <QToolButton>
#include <set>

namespace orvane_test {

// The part of w that shows, in its window: its rectangle less what the
// parents cut off. A scroll area's contents count whole (they scroll).
inline QRect ShownRect(const QWidget* w) {
  QRect r = w->rect();
  for (const QWidget* p = w; p && !p->isWindow() && p->parentWidget(); p = p->parentWidget()) {
    const QWidget* parent = p->parentWidget();
    if (parent->parentWidget() && qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) &&
        !qobject_cast<const QHeaderView*>(w))
      break;
    r = r.translated(p->pos()) & parent->rect();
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
    for (QWidget* w : root->findChildren<QWidget*>()) CheckOne(w, where);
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
  // The room a style leaves around a control's contents: the size it
  // asks for a wide content less that content (so that no minimum width
  // of the style counts).
  static int StyleMargin(const QWidget* w, QStyle::ContentsType type, const QStyleOption& opt) {
    constexpr int kWide = 1000;
    return w->style()->sizeFromContents(type, &opt, QSize(kWide, w->fontMetrics().height()), w).width() - kWide;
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
        Cut(where, w, text, button->sizeHint().width(), ShownWidth(button));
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
        int need = push->fontMetrics().size(Qt::TextShowMnemonic, text).width();
        if (hasIcon) need += push->iconSize().width() + 4;
        need += StyleMargin(push, QStyle::CT_PushButton, opt);
        Cut(where, w, text, need, ShownWidth(push));
      }
      if (IsBareKey(text)) Add(where, w, QStringLiteral("shows the key \"%1\"").arg(text));
      return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
      // What the closed list shows: its current entry.
      const QString text = combo->currentText();
      if (combo->isEditable() || text.isEmpty()) return;
      QStyleOptionComboBox opt;
      opt.initFrom(combo);
      opt.currentText = text;
      int need = combo->fontMetrics().horizontalAdvance(text);
      if (!combo->itemIcon(combo->currentIndex()).isNull()) need += combo->iconSize().width() + 4;
      need += StyleMargin(combo, QStyle::CT_ComboBox, opt);
      Cut(where, w, text, need, ShownWidth(combo));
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
