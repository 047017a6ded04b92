// What the operator reads after a language switch, beyond the room of each
// text: every page follows a switch made while the program runs as a fresh
// start in that language would show it; date editors show dates in the
// chosen language; a message box shows its whole text in every language
// and look; link-like and label texts stand out from their background in
// every skin.
#include <QAbstractItemModel>
#include <QAction>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTextLayout>
#include <QTimeEdit>
#include <QTreeWidget>
#include <map>

#include "app/frame_dialog.h"
#include "app/orvane_dlg.h"
#include "core/lang.h"
#include "core/settings_file.h"
#include "editors/main_dialog.h"
#include "editors/program_pane.h"
#include "send/send_dialog.h"
#include "text_fit.h"
#include "tree_support.h"
#include "widgets/skin_library.h"
#include "widgets/style_message_box.h"
#include "widgets/toolbar.h"
#include "widgets_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

// The texts a window shows, by where they stand ("path text", "path tip",
// "path item 3"...): what a language switch must change.
using ShownTexts = std::map<QString, QString>;

void AddItemTexts(ShownTexts& texts, const QString& at, const QAbstractItemModel* model, const QModelIndex& parent,
                  const QString& prefix) {
  for (int row = 0; row < model->rowCount(parent); ++row)
    for (int col = 0; col < model->columnCount(parent); ++col) {
      const QModelIndex index = model->index(row, col, parent);
      const QString text = model->data(index, Qt::DisplayRole).toString();
      const QString where = at + QStringLiteral(" item %1%2,%3").arg(prefix).arg(row).arg(col);
      if (!text.isEmpty()) texts[where] = text;
      if (col == 0 && model->hasChildren(index)) AddItemTexts(texts, at, model, index, prefix + QString::number(row) + u'.');
    }
}

void AddActionTexts(ShownTexts& texts, const QString& at, const QList<QAction*>& actions) {
  int i = 0;
  for (QAction* a : actions) {
    const QString where = at + QStringLiteral(" action %1").arg(i++);
    if (!a->text().isEmpty()) texts[where] = a->text();
    if (!a->toolTip().isEmpty()) texts[where + QStringLiteral(" tip")] = a->toolTip();
    if (a->menu()) AddActionTexts(texts, where, a->menu()->actions());
  }
}

// Every text of root and the widgets under it, hidden ones included (a
// page that is not open must be ready when it opens).
ShownTexts TextsOf(QWidget* root) {
  ShownTexts texts;
  std::map<QString, int> seen;
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    QString at = WidgetPath(w);
    if (const int n = seen[at]++) at += QStringLiteral("#%1").arg(n);
    auto add = [&](const QString& what, const QString& text) {
      if (!text.isEmpty()) texts[at + u' ' + what] = text;
    };
    add(QStringLiteral("tip"), w->toolTip());
    if (w->isWindow()) add(QStringLiteral("title"), w->windowTitle());
    if (auto* label = qobject_cast<QLabel*>(w)) add(QStringLiteral("text"), label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) add(QStringLiteral("text"), button->text());
    if (auto* group = qobject_cast<QGroupBox*>(w)) add(QStringLiteral("title"), group->title());
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      add(QStringLiteral("placeholder"), edit->placeholderText());
      // A date editor's own text is a language text too.
      if (qobject_cast<QDateTimeEdit*>(w->parentWidget())) add(QStringLiteral("text"), edit->text());
    }
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable())
      for (int i = 0; i < combo->count(); ++i) add(QStringLiteral("entry %1").arg(i), combo->itemText(i));
    if (auto* bar = qobject_cast<QTabBar*>(w))
      for (int i = 0; i < bar->count(); ++i) {
        add(QStringLiteral("tab %1").arg(i), bar->tabText(i));
        add(QStringLiteral("tab tip %1").arg(i), bar->tabToolTip(i));
      }
    if (auto* header = qobject_cast<QHeaderView*>(w); header && header->model())
      for (int i = 0; i < header->count(); ++i)
        add(QStringLiteral("section %1").arg(i), header->model()->headerData(i, header->orientation()).toString());
    // The project tree's names belong to the project, not to the language.
    if (auto* view = qobject_cast<QAbstractItemView*>(w);
        view && view->model() && !qobject_cast<ProjectTree*>(w) && !qobject_cast<ProjectTree*>(w->parentWidget()))
      AddItemTexts(texts, at, view->model(), view->rootIndex(), QString());
    // Menus by their place in the menu bar, tool bars by their buttons.
    if (qobject_cast<QMenuBar*>(w) || qobject_cast<QToolBar*>(w)) AddActionTexts(texts, at, w->actions());
  }
  return texts;
}

class TextLangTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    QDir().mkpath(Home() + "project");
    StartIn(2);
  }

  // The settings file of a program that starts in the language.
  void StartIn(int lang) {
    WriteFile("setting.cfg", QStringLiteral("[CONFIG]\nLanguage=%1\nSkin=0\nProgramSavePath=@project\\p.kxprj\n")
                                 .arg(lang)
                                 .toStdString());
  }

  static QString Name(int lang) { return QString::fromUtf16(kLanguages[lang].file).section(u'.', 0, 0); }

  // A main window as the program starts it, with its send page's rows.
  struct Window {
    std::unique_ptr<Project> project = std::make_unique<Project>();
    std::unique_ptr<COrvaneDlg> w;
    Window() {
      Project::SetCurrent(project.get());
      w = std::make_unique<COrvaneDlg>();
      w->messageBox = [](const QString&, unsigned) { return IDOK; };
      w->runDialog = [](QDialog&) { return 0; };
      w->OnInitDialog(false);
      w->show();
      w->sendPage()->FillGroupList();
      QApplication::processEvents();
    }
    ~Window() {
      w.reset();
      Project::SetCurrent(nullptr);
    }
    // The texts of the window and of the frame window beside it.
    ShownTexts Texts() const {
      ShownTexts texts = TextsOf(w.get());
      // The clock of the status bar says the time, not a language text.
      for (auto it = texts.begin(); it != texts.end();)
        it = it->first.contains(QLatin1String("statusPart4")) ? texts.erase(it) : std::next(it);
      if (g_frameWnd)
        for (auto& [at, text] : TextsOf(g_frameWnd)) texts[QStringLiteral("frame ") + at] = text;
      return texts;
    }
  };

  // Where the two windows' texts differ: "where: live | fresh".
  static QStringList Differences(const ShownTexts& live, const ShownTexts& fresh) {
    QStringList out;
    for (const auto& [at, text] : fresh) {
      auto it = live.find(at);
      const QString shown = it == live.end() ? QStringLiteral("(none)") : it->second;
      if (shown != text) out << at + QStringLiteral(": \"") + shown + QStringLiteral("\" | \"") + text + u'"';
    }
    for (const auto& [at, text] : live)
      if (!fresh.count(at)) out << at + QStringLiteral(": \"") + text + QStringLiteral("\" | (none)");
    return out;
  }
};

// A window switched to a language while it runs shows what a window started
// in that language shows, on every page, pane and the frame window.
TEST_F(TextLangTest, EveryPageFollowsALiveLanguageSwitch) {
  // Every switch comes from another language: English first, English last.
  const int order[] = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 2};
  std::map<int, ShownTexts> fresh;
  for (int lang : order) {
    StartIn(lang);
    Window started;
    fresh[lang] = started.Texts();
    ASSERT_GT(fresh[lang].size(), 500u) << Name(lang).toStdString();
  }
  StartIn(2);
  Window running;
  for (int lang : order) {
    running.w->commandAction(kLanguages[lang].menuItemId)->trigger();
    QApplication::processEvents();
    const QStringList diff = Differences(running.Texts(), fresh[lang]);
    EXPECT_TRUE(diff.isEmpty()) << Name(lang).toStdString() << ": " << diff.size()
                                << " texts differ from a fresh start (live | fresh):\n"
                                << diff.join(u'\n').toStdString();
  }
}

// Every text of a language file, by section and key, as the program reads it.
std::vector<std::pair<QString, QString>> LanguageFileTexts(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  std::vector<std::pair<QString, QString>> out;
  QString section;
  for (QString line : QString::fromUtf8(f.readAll()).split(u'\n')) {
    line = line.trimmed();
    if (line.startsWith(u'[') && line.endsWith(u']'))
      section = line.mid(1, line.size() - 2);
    else if (!line.startsWith(u';') && line.contains(u'='))
      out.emplace_back(section, line.section(u'=', 0, 0).trimmed());
  }
  return out;
}

// The text as the box lays it out: its line breaks as line separators.
QString BoxText(QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return text.replace(u'\n', QChar::LineSeparator);
}

// Where each line of the whole text falls at a width (y and height), laid
// out anew for the check.
std::vector<std::pair<QRectF, QString>> TextLines(const QString& text, const QFont& font, int width) {
  QTextLayout layout(BoxText(text), font);
  QTextOption option(Qt::AlignLeft);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  std::vector<std::pair<QRectF, QString>> lines;
  qreal y = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    lines.emplace_back(QRectF(0, y, width, line.height()), layout.text().mid(line.textStart(), line.textLength()));
    y += line.height();
  }
  layout.endLayout();
  return lines;
}

// What a box shows of its text, by its pixels: the lines of the whole text
// that never lie whole in the text room with ink where they belong (the box
// scrolled from top to bottom),
// a text room outside the box's outline or over its buttons, a box larger
// than 800 x 600. Empty when the whole text shows.
QStringList WhatTheBoxHides(CStyleMessageDialog& box, const QString& text) {
  QStringList hidden;
  auto* area = box.findChild<QScrollArea*>(QStringLiteral("messageArea"));
  QWidget* shown = box.findChild<QWidget*>(QStringLiteral("messageText"));
  if (!area || !shown) return {QStringLiteral("no text room")};
  if (box.width() > 800 || box.height() > 600)
    hidden << QStringLiteral("box %1 x %2").arg(box.width()).arg(box.height());
  const QRect room(area->viewport()->mapTo(&box, QPoint(0, 0)), area->viewport()->size());
  for (const QPoint& corner : {room.topLeft(), room.topRight(), room.bottomLeft(), room.bottomRight()})
    if (!box.mask().contains(corner)) hidden << QStringLiteral("room outside the outline");
  for (QPushButton* b : box.findChildren<QPushButton*>())
    if (b->isVisible() && b->geometry().intersects(room)) hidden << QStringLiteral("room under a button");
  const auto lines = TextLines(text, shown->font(), shown->width());
  const QImage plain = box.Background();
  // The box scrolled page by page from the top to the bottom, as the
  // operator reads it: every line must show ink in one of the positions.
  std::vector<bool> inked(lines.size(), false);
  QScrollBar* bar = area->verticalScrollBar();
  const int step = std::max(1, room.height() / 2);
  for (int value = bar->minimum();; value = std::min(value + step, bar->maximum())) {
    bar->setValue(value);
    const QImage drawn = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = shown->mapTo(&box, QPoint(0, 0));
    for (size_t i = 0; i < lines.size(); ++i) {
      // A line shows where it lies whole in the room and has ink there.
      const QRect at = lines[i].first.toAlignedRect().translated(origin);
      if (!room.contains(at)) continue;
      for (int y = at.top(); y <= at.bottom() && !inked[i]; ++y)
        for (int x = at.left(); x <= at.right() && !inked[i]; ++x)
          inked[i] = drawn.pixel(x, y) != plain.pixel(x, y);
    }
    if (value >= bar->maximum()) break;
  }
  for (size_t i = 0; i < lines.size(); ++i)
    if (!inked[i] && !lines[i].second.trimmed().isEmpty())
      hidden << QStringLiteral("line %1 of %2 \"%3\" does not show").arg(i + 1).arg(lines.size()).arg(lines[i].second);
  return hidden;
}

// The whole text of every message in every language shows in the box, in
// each of its looks: every text of the language files (those that messages
// are made of among them), the longest ones composed as the program
// composes them (a text, a line break and a file path).
TEST_F(TextLangTest, AMessageBoxShowsItsWholeText) {
  QStringList problems;
  for (int lang = 1; lang <= 11; ++lang) {
    SelectLanguage(lang);
    WriteMsgBoxType(lang % 5);
    QStringList texts;
    for (const auto& [section, key] : LanguageFileTexts(g_langFile)) {
      const QString text = LangText(section, key);
      if (text.size() < 20) continue;  // a word or two fits any box
      texts << text;
    }
    ASSERT_GT(texts.size(), 20) << Name(lang).toStdString();
    texts << texts.front() + u'\n' + QStringLiteral("/home/operator/Orvane/UserData/6B29FC40-CA47-1067-B31D.rtf");
    QString all;
    for (const QString& t : texts) all += t + u' ';
    texts << all;  // longer than any box: it scrolls
    for (const QString& text : texts) {
      CStyleMessageDialog box(text, MB_OKCANCEL | MB_ICONEXCLAMATION);
      box.show();
      for (const QString& p : WhatTheBoxHides(box, text))
        problems << QStringLiteral("%1 look %2 \"%3\": %4").arg(Name(lang)).arg(lang % 5).arg(text.left(60), p);
      box.hide();
    }
  }
  EXPECT_TRUE(problems.isEmpty()) << problems.size() << " messages are not shown whole:\n"
                                  << problems.join(u'\n').toStdString();
}

// The text a date editor shows, and the month its calendar shows.
QString EditorText(QDateTimeEdit* edit) { return edit->findChild<QLineEdit*>()->text(); }
QString CalendarMonth(QDateEdit* edit) {
  QCalendarWidget* calendar = edit->calendarWidget();
  calendar->ensurePolished();
  auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
  return month ? month->text() : QString();
}

// The date pickers of the lock page, the program pane and the timer pane
// show 18 December 2026 in the chosen language, after a switch while the
// program runs as after a start in it; so do their calendars and the
// pickers of a dialog made afterwards.
TEST_F(TextLangTest, DateEditorsShowTheChosenLanguage) {
  const struct {
    int lang;
    const char* date;
    const char* month;
  } cases[] = {
      {4, "18.12.2026", "декабрь"},
      {8, "18/12/2026", "Δεκέμβριος"},
      // Arabic-Indic digits, with the marks that put the day at the right;
      // Persian digits, the year first.
      {9, "\u0661\u0668\u200f/\u0661\u0662\u200f/\u0662\u0660\u0662\u0666", "ديسمبر"},
      {6, "\u06f2\u06f0\u06f2\u06f6/\u06f1\u06f2/\u06f1\u06f8", "دسامبر"},
      {2, "12/18/2026", "December"},
      {1, "2026/12/18", "十二月"},
      {10, "18/12/2026", "décembre"},
  };
  Window running;
  const QDate day(2026, 12, 18);
  QList<QDateEdit*> pickers = running.w->findChildren<QDateEdit*>();
  ASSERT_GE(pickers.size(), 4);
  // A time of day reads the same in every language, hours first.
  auto checkTimes = [](COrvaneDlg& w, const QString& where) {
    for (QTimeEdit* t : w.findChildren<QTimeEdit*>()) {
      t->setTime(QTime(6, 30));
      EXPECT_TRUE(EditorText(t).startsWith(QLatin1String("06:30")))
          << where.toStdString() << " " << WidgetPath(t).toStdString() << " " << EditorText(t).toStdString();
    }
  };
  for (const auto& c : cases) {
    running.w->commandAction(kLanguages[c.lang].menuItemId)->trigger();
    for (QDateEdit* picker : pickers) {
      picker->setDate(day);
      EXPECT_EQ(EditorText(picker).toStdString(), c.date) << Name(c.lang).toStdString() << " "
                                                         << WidgetPath(picker).toStdString();
      if (picker->calendarPopup()) {
        EXPECT_EQ(CalendarMonth(picker).toStdString(), c.month) << Name(c.lang).toStdString();
      }
    }
    checkTimes(*running.w, Name(c.lang));
    // A dialog's picker made after the switch.
    QDateEdit later;
    later.setDate(day);
    later.show();
    EXPECT_EQ(EditorText(&later).toStdString(), c.date) << Name(c.lang).toStdString();
    if (c.lang == 4) {
      QWidget* locker = g_pageWnd[PAGE_LED_LOCKER];
      running.w->toolBar()->hide();
      running.w->editor()->hide();
      locker->show();
      QApplication::processEvents();
      SaveShot(running.w.get(), QStringLiteral("text_lang/lock_page_date_Russian"));
      locker->hide();
      running.w->editor()->show();
      running.w->toolBar()->show();
    }
  }
  // A start in Arabic shows what the switch showed.
  running.w.reset();
  StartIn(9);
  Window started;
  for (QDateEdit* picker : started.w->findChildren<QDateEdit*>()) {
    picker->setDate(day);
    EXPECT_EQ(EditorText(picker).toStdString(), cases[2].date) << WidgetPath(picker).toStdString();
  }
  checkTimes(*started.w, QStringLiteral("Arab"));
}

// The contrast of two colours as the eye sees it: 1 (the same) to 21 (black
// on white), from their relative luminances.
double Contrast(QRgb a, QRgb b) {
  auto luminance = [](QRgb c) {
    auto channel = [](int v) {
      const double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a text with what it stands on, from the drawn pixels of
// its rectangle: the commonest colour is the background, the pixel that
// differs most from it is the text's own colour (antialiased edges are
// only lighter).
double DrawnContrast(const QImage& shot, const QRect& r) {
  std::map<QRgb, int> count;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) ++count[shot.pixel(x, y) | 0xFF000000u];
  if (count.empty()) return 21;
  const QRgb background =
      std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  double best = 1;
  for (const auto& [colour, n] : count) best = std::max(best, Contrast(colour, background));
  return best;
}

// Link-like and label texts stand out from their background on every page
// in each skin (3 to 1 at least, the least that reads as text), measured
// on the pixels drawn.
TEST_F(TextLangTest, LabelAndLinkTextsStandOutInEverySkin) {
  Window running;
  COrvaneDlg& w = *running.w;
  QStringList faint;
  for (int skin : {0, 1, 2}) {
    w.commandAction(skin == 1 ? COrvaneDlg::ID_SKIN_1 : skin == 2 ? COrvaneDlg::ID_SKIN_2 : COrvaneDlg::ID_SKIN_0)
        ->trigger();
    QApplication::processEvents();
    for (int page = 0; page < PAGE_COUNT; ++page) {
      QWidget* p = g_pageWnd[page];
      if (!p) continue;
      if (page != PAGE_EDITOR) {
        w.toolBar()->hide();
        w.editor()->hide();
        p->show();
        p->raise();
      }
      QApplication::processEvents();
      const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
      if (page == PAGE_SEND) SaveShot(shot, QStringLiteral("text_lang/send_page_skin%1").arg(skin));
      for (QLabel* label : p->findChildren<QLabel*>()) {
        if (!label->isVisible() || !label->isEnabled() || label->text().trimmed().isEmpty() ||
            !label->pixmap().isNull())
          continue;
        const QRect r = QRect(label->mapTo(&w, QPoint(0, 0)), label->size()) & shot.rect();
        const double contrast = DrawnContrast(shot, r);
        if (contrast < 3.0)
          faint << QStringLiteral("skin %1 %2 \"%3\": %4 to 1")
                       .arg(skin)
                       .arg(WidgetPath(label), label->text())
                       .arg(contrast, 0, 'f', 2);
      }
      if (page != PAGE_EDITOR) {
        p->hide();
        w.editor()->show();
        w.toolBar()->show();
      }
    }
  }
  EXPECT_TRUE(faint.isEmpty()) << faint.size() << " texts hardly stand out:\n" << faint.join(u'\n').toStdString();
}

// Pictures to look at: message boxes with long texts in Russian, Greek and
// Arabic, and the lock page after a switch to Russian while running.
TEST_F(TextLangTest, PicturesOfBoxesAndTheLockPage) {
  const struct {
    int lang;
    const char16_t* section;
    const char16_t* key;
  } boxes[] = {{4, u"IDD_LOGOSET_DIALOG", u"1008"}, {8, u"IDD_LOGOSET_DIALOG", u"1008"},
               {9, u"IDD_LOGOSET_DIALOG", u"1008"}, {4, u"IDD_UPDATECPU_DIALOG", u"1008"},
               {8, u"IDD_UPDATECPU_DIALOG", u"1008"}, {9, u"IDD_UPDATECPU_DIALOG", u"1008"}};
  int n = 0;
  for (const auto& b : boxes) {
    SelectLanguage(b.lang);
    WriteMsgBoxType(n % 5);
    CStyleMessageDialog box(LangText(b.section, b.key), MB_OKCANCEL | MB_ICONEXCLAMATION);
    box.show();
    SaveShot(&box, QStringLiteral("text_lang/message_box_%1_%2").arg(Name(b.lang)).arg(n++));
  }
  // Boxes grown for a text of three messages, in the five looks.
  SelectLanguage(8);
  const QString three = LangText(u"IDD_LOGOSET_DIALOG", u"1008") + u' ' + LangText(u"IDD_UPDATECPU_DIALOG", u"1008") +
                        u' ' + LangText(u"IDD_LOGOSET_DIALOG", u"1008");
  for (int look = 0; look < 5; ++look) {
    WriteMsgBoxType(look);
    CStyleMessageDialog box(three, MB_OKCANCEL | MB_ICONEXCLAMATION);
    box.show();
    SaveShot(&box, QStringLiteral("text_lang/message_box_Greek_grown_look%1").arg(look));
  }
  // One too long for any box: it scrolls.
  SelectLanguage(4);
  QString all;
  for (const auto& [section, key] : LanguageFileTexts(g_langFile)) all += LangText(section, key) + u' ';
  WriteMsgBoxType(3);
  CStyleMessageDialog longest(all.left(3000), MB_YESNOCANCEL);
  longest.show();
  SaveShot(&longest, QStringLiteral("text_lang/message_box_Russian_scrolls"));

  SelectLanguage(2);
  Window running;
  running.w->commandAction(kLanguages[4].menuItemId)->trigger();
  running.w->toolBar()->hide();
  running.w->editor()->hide();
  g_pageWnd[PAGE_LED_LOCKER]->show();
  g_pageWnd[PAGE_LED_LOCKER]->raise();
  QApplication::processEvents();
  SaveShot(running.w.get(), QStringLiteral("text_lang/lock_page_after_switch_Russian"));
  // The access-code gate in Greek, whose first-use sentence wraps.
  running.w->commandAction(kLanguages[8].menuItemId)->trigger();
  g_pageWnd[PAGE_LED_LOCKER]->hide();
  g_pageWnd[PAGE_LOCK]->show();
  QApplication::processEvents();
  SaveShot(running.w.get(), QStringLiteral("text_lang/gate_page_Greek"));
}

}  // namespace
}  // namespace orvane_test
