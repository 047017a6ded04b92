#include "widgets/control_texts.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QVariant>
#include <QWidget>
#include <algorithm>

#include "core/lang.h"

namespace orvane {

void SetDlgItemLangText(QWidget* control, QStringView section, QStringView key) {
  if (!control) return;
  const QString text = LangText(section, key);
  if (auto* box = qobject_cast<QGroupBox*>(control))
    box->setTitle(text);
  else if (auto* menu = qobject_cast<QMenu*>(control))
    menu->setTitle(text);
  else if (control->metaObject()->indexOfProperty("text") >= 0)
    control->setProperty("text", text);
  else
    control->setWindowTitle(text);
}

void SetDlgItemLangText(QAction* action, QStringView section, QStringView key) {
  if (action) action->setText(LangText(section, key));
}

QPushButton* MakeCloseButton(QDialog* dialog, const QPoint& topRight) {
  auto* close = new QPushButton(LangText(u"PUBLIC", u"4062"), dialog);
  close->setObjectName(QStringLiteral("c2"));
  close->setAutoDefault(false);
  const int width = std::max(80, close->sizeHint().width());
  close->setGeometry(topRight.x() - width, topRight.y(), width, 28);
  QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
  return close;
}

int EnumFontNameProc(const QString& faceName, QComboBox* combo) {
  combo->addItem(faceName);
  return 1;
}

void EnumFontNames(QComboBox* combo) {
  for (const QString& family : QFontDatabase::families())
    if (!EnumFontNameProc(family, combo)) break;
}

namespace {

// The language's short date, with a two-digit year written in full (an
// editor must not guess the century).
QString ShortDateFormat(const QLocale& locale) {
  static const QRegularExpression kShortYear(QStringLiteral("(?<!y)y{1,2}(?!y)"));
  return locale.dateFormat(QLocale::ShortFormat).replace(kShortYear, QStringLiteral("yyyy"));
}

void FollowLanguage(QWidget* w, const QLocale& locale) {
  if (auto* edit = qobject_cast<QDateTimeEdit*>(w)) {
    // Dates and times read left to right in every language: an editor that
    // took its format while the window read right to left would show its
    // sections reversed ("mm:HH", a year before the day where the language
    // puts it last). The language's own date text carries the marks that
    // place its parts for a reader from the right.
    QString format = edit->displayFormat();
    if (edit->displayedSections() & QDateTimeEdit::DateSections_Mask) {
      edit->setLocale(locale);
      if (!(edit->displayedSections() & QDateTimeEdit::TimeSections_Mask)) format = ShortDateFormat(locale);
    }
    edit->setLayoutDirection(Qt::LeftToRight);
    edit->setDisplayFormat(format);
  } else if (auto* calendar = qobject_cast<QCalendarWidget*>(w)) {
    calendar->setLocale(locale);
  }
}

// Date editors and calendars made after the language was chosen (the
// dialogs of one command, the pickers' pop-up calendars) follow it as they
// are first shown.
class DateLocaleFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Polish && object->isWidgetType())
      FollowLanguage(static_cast<QWidget*>(object), LanguageLocale());
    return false;
  }
};

}  // namespace

void FollowLanguageInDateEditors() {
  static DateLocaleFilter* filter = nullptr;
  if (!filter) {
    filter = new DateLocaleFilter(qApp);
    qApp->installEventFilter(filter);
  }
  const QLocale locale = LanguageLocale();
  for (QWidget* w : QApplication::allWidgets()) FollowLanguage(w, locale);
}

}  // namespace orvane
