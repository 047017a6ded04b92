// Shared pieces of the screen-setting tests: a project of its own, the
// screen-parameter window over it, the message box and the controller calls
// answered by the test, and controls found by their object names.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "model/project.h"
#include "model/text_field.h"
#include "settings/screen_param_dialog.h"
#include "settings/settings_hooks.h"
#include "widgets_support.h"

namespace orvane_test {

class SettingsTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    project = std::make_unique<orvane::Project>();
    orvane::Project::SetCurrent(project.get());
    orvane::SettingsSeams().messageBox = [this](const QString& text, unsigned type) {
      boxes.push_back(text.toStdString() + " [" + std::to_string(type) + "]");
      return 1;
    };
  }
  void TearDown() override {
    window.reset();
    project.reset();
    orvane::ResetSettingsSeams();
    WidgetsTest::TearDown();
  }

  // Appends a screen (the default one, changed by edit) and its item.
  orvane::ScreenRecord& Screen(int number, const std::function<void(orvane::ScreenRecord&)>& edit = {}) {
    orvane::ScreenRecord s = orvane::DefaultScreenRecord();
    s.LedNo = number;
    orvane::SetText(s.LedName, QStringLiteral("LED%1").arg(number));
    if (edit) edit(s);
    project->screens().push_back(std::move(s));
    project->InsertScreen(project->screens().back());
    return project->screens().back();
  }

  // The window over the project, filled as the main window opens it.
  orvane::CScreenParamDialog& Window() {
    if (!window) {
      window = std::make_unique<orvane::CScreenParamDialog>(nullptr, project.get());
      window->resize(800, 582);
    }
    window->FillScreenList();
    return *window;
  }
  void SelectRow(int row) { window->screenList()->setCurrentRow(row); }

  template <typename T = QWidget>
  T* Control(int id) const {
    return window->findChild<T*>(QStringLiteral("c%1").arg(id));
  }
  // The operator picks entry index of a combo box.
  void Choose(int id, int index) {
    auto* combo = Control<QComboBox>(id);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  // The operator types text into an edit, replacing what it shows.
  void Type(int id, const QString& text, bool thenEnter = false) {
    auto* edit = Control<QLineEdit>(id);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    if (thenEnter) QTest::keyClick(edit, Qt::Key_Return);
  }

  std::unique_ptr<orvane::Project> project;
  std::unique_ptr<orvane::CScreenParamDialog> window;
  std::vector<std::string> boxes;
};

}  // namespace orvane_test
