// Shared pieces of the property-pane tests: an editor page over a project of
// its own with one 512 x 32 screen, the message box answered and recorded,
// the schedule slide without pauses, the preview messages of the panes
// recorded, and ways to act on controls as the operator does.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QAbstractButton>
#include <QTest>

#include "editors/area_position_pane.h"
#include "render/layout_editing.h"
#include "editors/border_pane.h"
#include "editors/editor_hooks.h"
#include "editors/main_dialog.h"
#include "editors/pane_controls.h"
#include "editors/program_pane.h"
#include "tree_support.h"
#include "widgets/style_message_box.h"

namespace orvane_test {

class PaneTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    orvane::Hooks().messageBox = [this](const QString& text, unsigned type) {
      messages << text;
      types << type;
      return orvane::IDOK;
    };
    orvane::CProgramDialog::slidePauseMs = 0;
    page = std::make_unique<orvane::CMainDialog>();
    QObject::connect(page.get(), &orvane::CMainDialog::previewCommand,
                     [this](int cmd, int l) { preview << QStringLiteral("cmd %1 %2").arg(cmd).arg(l); });
    QObject::connect(page.get(), &orvane::CMainDialog::previewRefresh, [this] { preview << QStringLiteral("refresh"); });
    screen = &AddScreen(*page->tree());
    // Shown and active, so that edits take and leave the focus.
    page->show();
    QApplication::setActiveWindow(page.get());
  }
  void TearDown() override {
    page.reset();
    orvane::Hooks() = orvane::DefaultEditorHooks();
    orvane::CProgramDialog::slidePauseMs = 20;
    orvane::CAreaSetDialog::clockMeasure = [](const orvane::DigitalClockRecord& c) { return orvane::ClockTextSize(c); };
    TreeTest::TearDown();
  }

  orvane::ProjectTree* tree() const { return page->tree(); }
  QTreeWidgetItem* ProgramItem(int i = 0) const { return tree()->topLevelItem(0)->child(i); }
  orvane::ProgramRecord* SelectProgram(int i = 0) {
    tree()->setCurrentItem(ProgramItem(i));
    return Program(ProgramItem(i));
  }
  orvane::AreaRecord* SelectArea(int program, int area) {
    tree()->setCurrentItem(ProgramItem(program)->child(area));
    return Area(ProgramItem(program)->child(area));
  }

  template <typename T>
  static T* In(QWidget* pane, int id) {
    T* control = pane->findChild<T*>(QStringLiteral("c%1").arg(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
  }
  // Replaces the edit's text by typing, one keystroke at a time.
  static void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
      QTest::keyClick(edit, Qt::Key_Backspace);
    else
      QTest::keyClicks(edit, text);
  }
  // Chooses the list item as the operator does.
  static void Choose(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
  }
  static void Arrow(QWidget* arrows, bool up) {
    arrows->findChild<QAbstractButton*>(up ? QStringLiteral("up") : QStringLiteral("down"))->click();
  }

  // The page as the operator sees it, in <build>/screenshots/panes/.
  void Shot(const QString& name) {
    QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/panes"));
    SaveShot(page.get(), QStringLiteral("panes/") + name);
  }

  std::unique_ptr<orvane::CMainDialog> page;
  orvane::ScreenRecord* screen = nullptr;
  QStringList messages;
  QList<unsigned> types;
  QStringList preview;
};

}  // namespace orvane_test
