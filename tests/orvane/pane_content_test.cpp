// The content panes of the clock, timer, sensor, files, voice and dynamic
// kinds as a whole: every edit made through the controls marks the screen
// and comes back from a saved project into a fresh one; a language change
// refills the lists and keeps what is selected; the main window's add-area
// commands show the pane of the new area's kind with its record.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <vector>

#include "app/orvane_dlg.h"
#include "editors/files_pane.h"
#include "pane_support.h"
#include "widgets/color_picker.h"

namespace orvane_test {
namespace {

using namespace orvane;

// One operator action on the control c<id>.
struct Edit {
  enum Op { Pick, PickLast, Click, Type, TypeSize, Colour, Time, Date, Arrow, TypeVoice } op;
  int id;
  QVariant value = {};
  int shownBy = 0;  // the control that shows the effect, when not c<id> itself
  int ShownBy() const { return shownBy ? shownBy : id; }
};

// What the control shows, as one text: lists their selection, buttons
// their state, colour buttons their colour, file lists every entry.
QString Shown(QWidget* pane, int id) {
  QWidget* w = pane->findChild<QWidget*>(QStringLiteral("c%1").arg(id));
  if (!w) return QStringLiteral("<no c%1>").arg(id);
  if (auto* c = qobject_cast<CColorPicker*>(w)) return QString::number(c->m_crColor, 16);
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
  if (auto* l = qobject_cast<QComboBox*>(w))
    return l->isEditable() ? l->currentText() : QStringLiteral("%1 %2").arg(l->currentIndex()).arg(l->currentText());
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* d = qobject_cast<QDateTimeEdit*>(w)) return d->dateTime().toString(Qt::ISODate);
  if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->toPlainText();
  if (auto* f = qobject_cast<QListWidget*>(w)) {
    QStringList rows;
    for (int i = 0; i < f->count(); ++i) rows << f->item(i)->text();
    return QStringLiteral("%1 [%2]").arg(f->currentRow()).arg(rows.join(u','));
  }
  return QStringLiteral("<kind of c%1>").arg(id);
}

class ContentPaneTest : public PaneTest {
 protected:
  QWidget* Pane(int kind) const { return page->kindPane(kind); }

  void Do(QWidget* p, const Edit& e) {
    switch (e.op) {
      case Edit::Pick: Choose(In<QComboBox>(p, e.id), e.value.toInt()); break;
      case Edit::PickLast: {
        auto* list = In<QComboBox>(p, e.id);
        Choose(list, list->count() - 1);
        break;
      }
      case Edit::Click: In<QAbstractButton>(p, e.id)->click(); break;
      case Edit::Type: PaneTest::Type(In<QLineEdit>(p, e.id), e.value.toString()); break;
      case Edit::TypeSize: {
        auto* size = In<QComboBox>(p, e.id);
        size->setFocus();
        size->lineEdit()->selectAll();
        QTest::keyClicks(size, e.value.toString());
        break;
      }
      case Edit::Colour:
        In<CColorPicker>(p, e.id)->SetColor(static_cast<ColorRef>(e.value.toUInt()), false);
        QCoreApplication::processEvents();
        break;
      case Edit::Time: In<QDateTimeEdit>(p, e.id)->setTime(e.value.toTime()); break;
      case Edit::Date: In<QDateTimeEdit>(p, e.id)->setDate(e.value.toDate()); break;
      case Edit::Arrow: Arrow(In<QWidget>(p, e.id), e.value.toBool()); break;
      case Edit::TypeVoice: {
        auto* text = In<QPlainTextEdit>(p, e.id);
        text->setFocus();
        text->selectAll();
        QTest::keyClicks(text, e.value.toString());
        break;
      }
    }
  }

  // The area node of that kind.
  void SelectArea(int kind) {
    QTreeWidgetItem* screenItem = tree()->topLevelItem(0);
    ASSERT_NE(screenItem, nullptr);
    for (int i = 0; i < screenItem->childCount(); ++i)
      for (int j = 0; j < screenItem->child(i)->childCount(); ++j)
        if (Area(screenItem->child(i)->child(j))->AreaType == kind) {
          tree()->setCurrentItem(screenItem->child(i)->child(j));
          return;
        }
    FAIL() << "no area of kind " << kind << " was loaded";
  }

  // Saves the project, opens it in a fresh project and editor page, and
  // selects its area of that kind.
  void SaveAndReopen(int kind) {
    const QString path = Home() + QStringLiteral("round.kxprj");
    ASSERT_EQ(tree()->SaveProject(path), 1);
    page.reset();
    auto fresh = std::make_unique<Project>();
    Project::SetCurrent(fresh.get());
    project = std::move(fresh);
    page = std::make_unique<CMainDialog>();
    page->show();
    ASSERT_EQ(tree()->LoadProject(path), 1);
    ASSERT_FALSE(g_screenList().empty());
    screen = &g_screenList().front();
    SelectArea(kind);
  }
};

QStringList Files(std::initializer_list<const char*> names) {
  QStringList paths;
  for (const char* n : names) paths << QStringLiteral("/media/") + QLatin1String(n);
  return paths;
}

TEST_F(ContentPaneTest, EveryEditMarksAndComesBackFromTheSavedProject) {
  const ColorRef green = 0x00A000, blue = 0xC00000, teal = 0x808000, grey = 0x404040, olive = 0x008080,
                 pink = 0x8000FF;
  const struct {
    int kind;
    std::vector<Edit> edits;
  } panes[] = {
      {AREA_TYPE_DIGITAL_CLOCK,
       {{Edit::Pick, 1241, 3},        {Edit::Pick, 1242, 4},           {Edit::Pick, 1054, 5},
        {Edit::Click, 1243},          {Edit::Click, 1097},             {Edit::Click, 1244},
        {Edit::Click, 1099},          {Edit::Click, 1245},             {Edit::Click, 1246},
        {Edit::Click, 1247},          {Edit::Click, 1249},             {Edit::Pick, 1052, 1},
        {Edit::Time, 1250, QTime(3, 15)}, {Edit::Type, 1251, "Hi"},    {Edit::PickLast, 1252},
        {Edit::Pick, 1253, 8},        {Edit::Click, 1254},             {Edit::Click, 1255},
        {Edit::Click, 1256},          {Edit::Colour, 1122, green},     {Edit::Colour, 1123, blue},
        {Edit::Colour, 1124, teal},   {Edit::Colour, 1118, grey}}},
      {AREA_TYPE_CLOCK,
       {{Edit::Pick, 1228, 1},        {Edit::Pick, 1229, 1},           {Edit::Time, 1230, QTime(4, 20)},
        {Edit::Pick, 1231, 3},        {Edit::Pick, 1051, 8},           {Edit::Pick, 1233, 1},
        {Edit::Pick, 1052, 5},        {Edit::Colour, 1119, green},     {Edit::Colour, 1120, blue},
        {Edit::Colour, 1121, teal},   {Edit::Colour, 1122, grey},      {Edit::Colour, 1125, olive},
        {Edit::Colour, 1127, pink},   {Edit::Type, 1234, "Dial"},      {Edit::PickLast, 1235},
        {Edit::TypeSize, 1236, "16"}, {Edit::Click, 1123},             {Edit::Click, 1124},
        {Edit::Click, 1126}}},
      {AREA_TYPE_TIME,
       {{Edit::Pick, 1051, 4},        {Edit::Colour, 1221, green},     {Edit::Colour, 1220, blue},
        {Edit::Date, 1117, QDate(2028, 2, 29)}, {Edit::Time, 1219, QTime(8, 30, 45)},
        {Edit::Click, 1098},          {Edit::Click, 1100},             {Edit::Click, 1101},
        {Edit::Click, 1102},          {Edit::Click, 1056},             {Edit::Type, 1257, "Left"},
        {Edit::PickLast, 1258},       {Edit::TypeSize, 1259, "14"},    {Edit::Click, 1119},
        {Edit::Click, 1120},          {Edit::Click, 1121}}},
      {AREA_TYPE_TEMPERATURE,
       {{Edit::Click, 1050},          {Edit::Pick, 1622, 1},           {Edit::Pick, 1625, 1},
        {Edit::Arrow, 1083, true, 1082}, {Edit::Arrow, 1083, true, 1082}, {Edit::Arrow, 1083, true, 1082},
        {Edit::Pick, 1054, 1},        {Edit::Type, 1628, "-7"},        {Edit::Colour, 1623, green},
        {Edit::Colour, 1629, blue},   {Edit::Colour, 1631, teal},      {Edit::Colour, 1633, grey},
        {Edit::Type, 1080, "Room"},   {Edit::PickLast, 1055},          {Edit::TypeSize, 1635, "18"},
        {Edit::Click, 1636},          {Edit::Click, 1637},             {Edit::Click, 1638},
        {Edit::Click, 1641}}},
      {AREA_TYPE_FILE,
       {{Edit::Click, 32963, {}, 1284}, {Edit::Click, 1285, {}, 1284}, {Edit::Click, 1285, {}, 1284},
        {Edit::Pick, 1223, 5},        {Edit::Pick, 1224, 7},           {Edit::Type, 1225, "9"},
        {Edit::Click, 32959}}},
      {AREA_TYPE_VOICE, {{Edit::TypeVoice, 1655, "[v5][s3]hello"}, {Edit::Type, 1080, "3"}, {Edit::Type, 1081, "7"}}},
      {AREA_TYPE_DYNAMIC,
       {{Edit::PickLast, 1055},       {Edit::TypeSize, 1635, "24"},    {Edit::Click, 1636},
        {Edit::Click, 1637},          {Edit::Click, 1638},             {Edit::Colour, 1631, green},
        {Edit::Type, 1079, "12"},     {Edit::Click, 1049}}},
  };
  // The files pane's chooser: a picture, a video and a picture.
  Hooks().openFileNames = [](QWidget*, const QString&) { return Files({"a.png", "b.mp4", "c.jpg"}); };
  for (const auto& row : panes) {
    SCOPED_TRACE(row.kind);
    tree()->AddArea(row.kind);
    QWidget* p = Pane(row.kind);
    ASSERT_TRUE(p->isVisibleTo(page.get()));
    std::vector<int> ids;
    for (const Edit& e : row.edits) {
      SCOPED_TRACE(e.id);
      screen->IsModified = 0;
      const QString before = Shown(p, e.ShownBy());
      Do(p, e);
      EXPECT_NE(Shown(p, e.ShownBy()).toStdString(), before.toStdString());  // the edit showed a new value
      EXPECT_EQ(screen->IsModified, 1);
      if (std::find(ids.begin(), ids.end(), e.ShownBy()) == ids.end()) ids.push_back(e.ShownBy());
    }
    QStringList edited;
    for (int id : ids) edited << Shown(p, id);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();

    SaveAndReopen(row.kind);
    p = Pane(row.kind);
    ASSERT_TRUE(p->isVisibleTo(page.get()));
    EXPECT_EQ(screen->IsModified, 0);
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(Shown(p, ids[i]).toStdString(), edited[int(i)].toStdString()) << "c" << ids[i];
    tree()->ClearProject();
    screen = &AddScreen(*tree());
  }
}

TEST_F(ContentPaneTest, LanguageChangeRefillsTheListsAndKeepsTheSelections) {
  const struct {
    int kind;
    std::vector<std::pair<int, int>> lists;  // id, index picked
    std::vector<int> worded;                 // the lists whose texts are words of the language
  } panes[] = {
      {AREA_TYPE_DIGITAL_CLOCK, {{1241, 4}, {1242, 3}, {1054, 2}, {1052, 1}}, {}},
      {AREA_TYPE_CLOCK, {{1228, 1}, {1229, 1}, {1231, 2}, {1051, 3}, {1233, 1}, {1052, 4}}, {1228, 1231, 1233}},
      {AREA_TYPE_TIME, {{1051, 2}}, {}},
      {AREA_TYPE_TEMPERATURE, {{1622, 2}, {1625, 1}, {1054, 1}}, {1622, 1625, 1054}},
      {AREA_TYPE_FILE, {{1223, 6}, {1224, 9}}, {1223, 1224}},
  };
  Hooks().openFileNames = [](QWidget*, const QString&) { return Files({"a.png"}); };
  for (const auto& row : panes) {
    SCOPED_TRACE(row.kind);
    SelectLanguage(1);
    ReloadAllTexts();
    tree()->AddArea(row.kind);
    QWidget* p = Pane(row.kind);
    if (row.kind == AREA_TYPE_FILE) In<QToolButton>(p, 32963)->click();
    for (const auto& [id, index] : row.lists) Choose(In<QComboBox>(p, id), index);
    QStringList chinese;
    for (int id : row.worded) chinese << In<QComboBox>(p, id)->itemText(0);
    screen->IsModified = 0;

    SelectLanguage(2);
    ReloadAllTexts();
    for (const auto& [id, index] : row.lists) EXPECT_EQ(In<QComboBox>(p, id)->currentIndex(), index) << id;
    for (size_t i = 0; i < row.worded.size(); ++i)
      EXPECT_NE(In<QComboBox>(p, row.worded[i])->itemText(0), chinese[int(i)]) << row.worded[i];
    EXPECT_EQ(screen->IsModified, 0);
  }
}

// The main window's own commands: the add-area menu of the editor page for
// the kinds it lists, Ctrl+D in the tree for a dynamic area.
class AddAreaCommandTest : public TreeTest {};

TEST_F(AddAreaCommandTest, EachKindShowsItsPaneLoadedWithTheNewRecord) {
  QDir().mkpath(Home() + "project");
  WriteFile("setting.cfg", "[CONFIG]\nLanguage=2\nSkin=\nProgramSavePath=@project\\p.kxprj\n");
  auto w = std::make_unique<COrvaneDlg>();
  w->messageBox = [](const QString&, unsigned) { return IDCANCEL; };
  w->OnInitDialog(false);
  w->show();
  CMainDialog* editor = w->editor();
  ProjectTree* tree = editor->tree();
  // What each kind's pane shows of a new record.
  const struct {
    int kind;
    int id;
    QString shown;
  } kinds[] = {
      {AREA_TYPE_DIGITAL_CLOCK, 1242, "2 HH:mm:ss"}, {AREA_TYPE_CLOCK, 1051, "2 2"},
      {AREA_TYPE_TIME, 1051, "0 xx天xx时xx分xx秒"},    {AREA_TYPE_FILE, 1284, "-1 []"},
      {AREA_TYPE_TEMPERATURE, 1048, "on"},           {AREA_TYPE_VOICE, 1080, "1"},
      {AREA_TYPE_DYNAMIC, 1079, "1"},                {AREA_TYPE_FLASH_WORD, 1063, "-1 []"},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    if (k.kind == AREA_TYPE_DYNAMIC) {
      tree->setFocus();
      QTest::keyClick(tree, Qt::Key_D, Qt::ControlModifier);
    } else {
      int command = 0;
      for (int i = 0; i < 10; ++i)
        if (CMainDialog::kAddAreaKinds[i] == k.kind) command = CMainDialog::kAddAreaCommands[i];
      ASSERT_NE(command, 0);
      OnWindow<QMenu>([command](QMenu* menu) {
        for (QAction* a : menu->actions())
          if (a->data().toInt() == command) menu->setActiveAction(a);
        QTest::keyClick(menu, Qt::Key_Return);
      });
      editor->OnCommand(CMainDialog::ID_ADD_AREA_MENU);
    }
    AreaRecord* area = tree->selectedNode()->data.area();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->AreaType, k.kind);
    AreaPane* pane = editor->areaPane();
    ASSERT_EQ(pane, editor->kindPane(k.kind));
    EXPECT_EQ(pane->area(), area);
    EXPECT_TRUE(pane->isVisibleTo(w.get()));
    EXPECT_EQ(Shown(pane, k.id).toStdString(), k.shown.toStdString());
  }
  w->messageBox = [](const QString&, unsigned) { return IDNO; };
}

}  // namespace
}  // namespace orvane_test
