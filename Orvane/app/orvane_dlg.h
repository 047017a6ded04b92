// COrvaneDlg: Orvane's main window. A fixed-size window with the main menu,
// a toolbar of five large buttons, a status bar (link, screen size, last
// event, progress, clock) and eleven pages stacked in its client area: the
// editor page is the home page; every other page slides in over the whole
// client area when a command opens it and slides out when it is left
// (WM_SHOW_PAGE).
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "core/lang.h"
#include "core/window_messages.h"
#include "tivrel.h"

class QAction;
class QActionGroup;
class QDialog;
class QLabel;
class QMenu;
class QProgressBar;

namespace orvane {

class CLedLockerDialog;
class CLogoSetDialog;
class CSendDialog;
class CUsbSendDialog;
class CUsbImportDialog;
class CUpdateDialog;
class CLockDialog;
class CMainDialog;
class Project;
class CMyToolBar;
class CShow;

// The page windows in PageCode order (null for a page the program does not
// have), and the page now shown.
extern QWidget* g_pageWnd[PAGE_COUNT];
extern int g_currentPage;
// 1 while the frame window plays full-screen and the main window is hidden.
extern int g_isPlaying;
// The percentage the progress bar shows last (-1 before any).
extern int g_lastProgress;

// Whether the current language reads from right to left (Arabic, Persian).
bool IsRightToLeftLanguage();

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
    ID_BRIGHTNESS = 32974,
    ID_ADJUST_TIME = 32978,
    ID_SCREEN_ON = 32979,
    ID_SCREEN_OFF = 32980,
    ID_TIMED_POWER = 32981,
    ID_SCREEN_TEST = 32983,
    ID_FIRMWARE = 33005,
    ID_FONT_LIBRARY = 33032,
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
  // Runs a dialog of the Common commands modally (by default exec()).
  std::function<int(QDialog& dialog)> runDialog;
  // The USB-disk export page, which the send command opens for a USB-disk
  // screen. The page is not built yet: by default the guide page stands in.
  std::function<void()> openUsbExport;

  void OnCommand(int commandId);
  // Opens a project file as File > Open does once the file is chosen: a file
  // that is not a project file is refused with its message and the open
  // project stays; false then.
  bool OpenProjectFile(const QString& path);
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
  // Fits every text to its room; the window grows taller where the editor's
  // panes need more lines than its usual height holds.
  void FitWindowToTexts();
  // The windows' layout direction for the current language.
  void ApplyLayoutDirection();
  void LoadLangTexts() override;
  void RefreshLinkStatus();  // WM_REFRESH_LINK_STATUS
  void OnTimer();
  // The updater ends the program before it replaces its files: the project
  // is saved, then the process ends at once with code 0.
  void OnUpdateWake();
  // Help / 32990: wakes the updater, starting it when it does not run.
  void WakeUpdater();

  // Toolbar 32780: sends the current screen's checked programs.
  void SendToCurrentScreen();
  // WM_STATUS_EVENT: the message part shows the code's text and icon.
  void OnStatusEvent(int code, intptr_t lParam);
  // WM_SEND_PROGRESS and WM_SEND_RESULT of a send started here.
  void OnSendProgress(intptr_t percent);
  void OnSendResult(intptr_t lParam);
  // WM_TOGGLE_PLAY: starts or stops full-screen play (wParam 0 the whole
  // screen, otherwise the current program).
  void OnTogglePlay(int wParam);
  // Where the library posts the progress and result of sends started here.
  KX_NOTIFY notifyTarget() const { return notify_; }
  bool sending() const { return sending_; }
  CSendDialog* sendPage() const { return sendPage_; }
  CUsbSendDialog* usbSendPage() const { return usbSend_; }
  CUpdateDialog* updatePage() const { return updatePage_; }
  CLogoSetDialog* logoPage() const { return logo_; }

  CMainDialog* editor() const { return editor_; }
  CMyToolBar* toolBar() const { return toolBar_; }
  QWidget* pageWidget(int page) const;  // the window that shows page n
  QLabel* statusPart(int part) const { return parts_[part]; }
  QProgressBar* progress() const { return progress_; }
  QAction* commandAction(int commandId) const;
  int statusIcon() const { return statusIcon_; }  // StatusIconOk, StatusIconError, 0 for none
  // The picture resource of the link mark (191, 193, 192, 860; 0 for none).
  int linkPicture() const { return linkPicture_; }

 signals:
  void framePlay(int wParam);  // WM_TOGGLE_PLAY to the frame window
  // The message part of the status bar shows a new text (and icon).
  void statusChanged(const QString& text, int icon);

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
  // 32978 to 32980: the start code's command against the current screen.
  void RunDeviceCommand(int startCode);
  // 32974, 32981, 32983: the screen dialogs of the Common commands.
  void RunScreenDialog(int id);
  // 33032: the font libraries to the current screen (not a USB-disk one).
  void RunFontDialog();
  void ShowStatus(const QString& text, int icon);
  // A page changes: the hover of the toolbar and of the preview ends.
  void EndHover();
  static void OnNotify(void* context, unsigned message, uintptr_t wParam, intptr_t lParam);

  Project& project_;
  CMainDialog* editor_ = nullptr;
  CLockDialog* gate_ = nullptr;
  CLedLockerDialog* locker_ = nullptr;
  CLogoSetDialog* logo_ = nullptr;
  CSendDialog* sendPage_ = nullptr;
  CUsbSendDialog* usbSend_ = nullptr;
  CUsbImportDialog* usbImport_ = nullptr;
  CUpdateDialog* updatePage_ = nullptr;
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
  QLabel* statusIconLabel_ = nullptr;
  int statusIcon_ = 0;
  int linkPicture_ = 0;
  KX_NOTIFY notify_ = 0;
  bool sending_ = false;
  // What the running send could not hand to the library: shown with its
  // result, so that a partial send never reads as plain success.
  int sendRefusals_ = 0;
  // The result code of the running send when it failed, else 0.
  int sendFailure_ = 0;
  int firstRefusalCode_ = 0;
};

}  // namespace orvane
