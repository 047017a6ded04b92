// CScreenParamDialog, the screen-parameter page of the main window: the list
// of the project's screens on the right, and on the left vertical tabs over
// the settings pages of the selected screen (communication, basic, scan,
// advanced). It adds screens (copies of the selected one, and screens made
// from controllers the search found), deletes screens, keeps the tabs in
// step with the selected screen's module kind and card family, and edits the
// project's screens in place through the project, which tells its views.
//
// The private messages of the page keep their numbers (WM_SET_NODE_TEXT,
// WM_LOAD_PANE, WM_REBUILD_SETTING_TABS, WM_ADD_FOUND_CONTROLLER) and travel
// as the pages' signals.
#pragma once

#include <QWidget>

#include "core/lang.h"
#include "model/screen_record.h"
#include "tivrel.h"

class QListWidget;
class QPushButton;
class QTabBar;

namespace orvane {

class CAdvancedSetDialog;
class CBasicSetDialog;
class CScanSetDialog;
class CCommunicationSetDialog;
class Project;

class CScreenParamDialog : public QWidget, public LangTextsUser {
  Q_OBJECT
 public:
  enum PageIndex { PAGE_COMM = 0, PAGE_BASIC = 1, PAGE_SCAN = 2, PAGE_ADVANCED = 3 };
  static constexpr int ID_MODIFY_COMM_PARAMS = 33016;

  // The page over the project (the current project when none is given).
  explicit CScreenParamDialog(QWidget* parent = nullptr, Project* project = nullptr);

  // The screen list anew, the line of the current screen selected and shown.
  void FillScreenList();
  void OnSelchangeScreenList();
  void OnAddScreen();
  // A found controller's record becomes a screen; a record that fails the
  // checks is named in a message and not added.
  void AddFoundController(const LedSettingInfo& found);
  void OnDeleteScreen();
  void RebuildTabs();
  void OnTabSelChange(int index);
  void OnModifyCommParams();  // the list's context-menu command
  void LoadLangTexts() override;

  ScreenRecord* selectedScreen() const;
  CCommunicationSetDialog* commPage() const { return comm_; }
  CBasicSetDialog* basicPage() const { return basic_; }
  CAdvancedSetDialog* advancedPage() const { return advanced_; }
  CScanSetDialog* scanPage() const { return scan_; }
  QWidget* page(int index) const { return pages_[index]; }
  int shownPage() const { return shown_; }
  QTabBar* tabs() const { return tabs_; }
  QListWidget* screenList() const { return list_; }

 signals:
  void showPage(int wParam, int lParam);  // WM_SHOW_PAGE to the main window
  void statusEvent(int code, int lParam);  // WM_STATUS_EVENT to the main window
  void loadScanPage(int wParam);           // WM_LOAD_PANE to the scan page

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ScreenRecord* current() const;  // the screen numbered g_currentScreenNo
  void AppendScreen(ScreenRecord&& record);
  void SetNodeText();  // WM_SET_NODE_TEXT
  void ShowPage(int index);

  Project& project_;
  QListWidget* list_;
  QTabBar* tabs_;
  QWidget* frame_;
  QWidget* pages_[4];
  CCommunicationSetDialog* comm_;
  CBasicSetDialog* basic_;
  CAdvancedSetDialog* advanced_;
  CScanSetDialog* scan_;
  int shown_ = PAGE_COMM;
  QPushButton* add_;
  QPushButton* delete_;
  QPushButton* back_;
  QPushButton* refresh_;
};

}  // namespace orvane
