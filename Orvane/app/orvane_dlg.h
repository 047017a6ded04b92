// COrvaneDlg: Orvane's main window. A fixed-size window with the main menu,
// a toolbar of five large buttons, a status bar (link, screen size, last
// event, progress, clock) and eleven pages stacked in its client area: the
// editor page is the home page; every other page slides in over the whole
// client area when a command opens it and slides out when it is left
// (WM_SHOW_PAGE). Pages that the program does not have yet keep their
// slot; the guide page stands in for them.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <functional>

#include "core/lang.h"
#include "core/window_messages.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QProgressBar;

namespace orvane {

class CLedLockerDialog;
class CLockDialog;
class CMainDialog;
class Project;
class CMyToolBar;
class CShow;

// The page windows in PageCode order (null for a page the program does not
// have), and the page now shown.
extern QWidget* g_pageWnd[PAGE_COUNT];
extern int g_currentPage;

class COrvaneDlg : public QMainWindow, public LangTextsUser {
  Q_OBJECT
 public:
  // Menu and toolbar commands.
  enum Command {
    ID_FILE_NEW = 32800,
    ID_FILE_OPEN = 32805,
    ID_FILE_SAVE = 32806,
    ID_FILE_SAVE_AS = 32807,
    ID_FILE_EXIT = 32808,
    ID_SET_SCREEN = 32957,
    ID_SET_LOGO = 32993,
    ID_SET_ADMIN = 32976,
    ID_FIRMWARE = 33005,
    ID_USB_IMPORT = 32968,
    ID_SKIN_0 = 33021,
    ID_SKIN_1 = 33022,
    ID_SKIN_2 = 33024,
    ID_UPDATE_WAKE = 32990,
    ID_ABOUT = 32991,
    ID_TB_HOME = 32777,
    ID_TB_SEARCH = 32796,
    ID_TB_SEND = 32795,
    ID_TB_USB = 32794,
    ID_TB_SEND_NOW = 32780,
    ID_BLANK = 33007,
  };

  // The main window of the project (the current project when none is
  // given); the project outlives the window.
  explicit COrvaneDlg(QWidget* parent = nullptr, Project* project = nullptr);
  ~COrvaneDlg() override;

  // The start of the window: language, status bar, toolbar, texts, pages,
  // the project (or the default screen), the splash when asked, the skin.
  void OnInitDialog(bool showSplash);

  // Questions and notices (the styled message box); tests answer them.
  std::function<int(const QString& text, unsigned type)> messageBox;
  // The file dialogs of Open and Save As; an empty path is Cancel.
  std::function<QString()> openFileDialog;
  std::function<QString(const QString& proposed)> saveFileDialog;
  // The immediate end of the process (by default _exit); tests replace it.
  std::function<void(int code)> endProcess;

  void OnCommand(int commandId);
  // Opens page n (the guide page stands in for a page not built yet).
  void OpenPage(int page);
  // The screen-parameter page with the serial ports and screens anew and the
  // current screen selected; the gate opens it through OnShowPage.
  void OpenScreenParams();
  void PrepareScreenParams();
  // Shows the access gate for the page of the mode (0 screen parameters,
  // 1 controller lock, 2 boot logo).
  void OpenGate(int mode);
  // WM_SHOW_PAGE: the page wParam is left.
  void OnShowPage(int wParam, int lParam);
  void SwapMenu(int restore);
  void ApplySkin();
  void LoadLangTexts() override;
  void RefreshLinkStatus();  // WM_REFRESH_LINK_STATUS
  void OnTimer();
  // The updater ends the program before it replaces its files: the project
  // is saved, then the process ends at once with code 0.
  void OnUpdateWake();
  // Help / 32990: wakes the updater, starting it when it does not run.
  void WakeUpdater();

  CMainDialog* editor() const { return editor_; }
  CMyToolBar* toolBar() const { return toolBar_; }
  QWidget* pageWidget(int page) const;  // the window that shows page n
  QLabel* statusPart(int part) const { return parts_[part]; }
  QProgressBar* progress() const { return progress_; }
  QAction* commandAction(int commandId) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CreateStatusBar();
  void CreateMainToolBar();
  void CreateMenu();
  void SelectSkin(int skin);
  void SelectLanguageItem(int index);
  QAction* AddCommand(QMenu* menu, int id);

  Project& project_;
  CMainDialog* editor_ = nullptr;
  CLockDialog* gate_ = nullptr;
  CLedLockerDialog* locker_ = nullptr;
  QWidget* client_ = nullptr;
  CMyToolBar* toolBar_ = nullptr;
  CShow* banner_ = nullptr;
  QLabel* parts_[5] = {};
  QProgressBar* progress_ = nullptr;
  QTimer timer_;
  QList<QMenu*> menus_;
  QAction* blank_ = nullptr;
  QActionGroup* skinGroup_ = nullptr;
  QActionGroup* languageGroup_ = nullptr;
  bool projectLoaded_ = false;  // the editor holds the project (a save may replace its file)
};

}  // namespace orvane
