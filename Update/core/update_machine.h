// CUpdateDlg's logic without its widgets: the updater's states, its timers,
// its answers to Orvane's messages, and what its window shows (UpdateView).
// A window (or a test) implements UpdateUi and shows the view whenever the
// machine calls Refresh.
//
// Downloads, hashing, the signature check, the install and the setup script
// dispatch events while they run, so the handlers here are entered again in
// the middle of them (a click on the main button, the close box, Orvane's
// messages), as the states below expect.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "core/package.h"

namespace update {

enum UpdateState : int {
  UPD_IDLE = 0,
  UPD_CHECK_FAILED = 1,
  UPD_UP_TO_DATE = 2,
  UPD_OFFERED = 3,
  UPD_DOWNLOADING = 4,
  UPD_DOWNLOAD_FAILED = 5,
  UPD_VERIFYING = 6,
  UPD_VERIFY_FAILED = 7,
  UPD_WAIT_ORVANE = 8,
  UPD_INSTALLED = 9,
  UPD_INSTALLING = 10,
  UPD_NOTICE = 11,
  UPD_INSTALL_FAILED = 12,  // extraction, moving into place or the setup script failed
  UPD_PACKAGE_MANAGED = 13,  // a newer version is offered; the package manager installs it
};

// Control ids of the window.
inline constexpr int kMainButton = 1000;
inline constexpr int kForceCloseButton = 1001;
inline constexpr int kProgressBar = 1002;
inline constexpr int kConfirmCloseButton = 1003;

struct UpdateView {
  bool shown = false;     // the window is on the screen
  bool trayIcon = false;  // the tray icon is there
  QString title;
  QString status;
  QString button1000, button1001, button1003;
  bool button1000Visible = true, button1001Visible = true, button1003Visible = true;
  int progress = 0;
  bool progressVisible = true;
};

class UpdateUi {
 public:
  virtual ~UpdateUi() = default;
  // Shows what the view says.
  virtual void Refresh() = 0;
  // Brings the shown window in front of the others.
  virtual void BringToFront() = 0;
  // The notice of a newer version; true when the operator accepts it.
  virtual bool RunNotice(const QString& headline, const QString& message) = 0;
  // The message that Orvane must be closed first.
  virtual void ShowMessage(const QString& text, const QString& caption) = 0;
};

class UpdateMachine : public QObject {
  Q_OBJECT
 public:
  UpdateMachine(UpdateUi& ui, QByteArray publicKeyPem);
  ~UpdateMachine() override;

  // Timer 2: the first check, once, this long after Start.
  int firstCheckMs = 50;
  // Timer 1: a tick this often, a check every kTicksPerCheck ticks.
  int tickMs = 10000;
  static constexpr int kTicksPerCheck = 18;
  // The pause (no events) that shows "verifying" and "installing", and the
  // wait (with events) that shows a reused package at 100%.
  int pauseMs = 1000;
  int reuseWaitMs = 500;
  // How long the forced close waits for Orvane to end.
  int orvaneEndWaitMs = 10000;

  // Orvane, by its class: whether it runs, the request to end at once, and
  // its start after an install.
  std::function<bool()> orvaneRuns;
  std::function<void()> askOrvaneToEnd;
  std::function<bool()> startOrvane;
  // Ends the updater (WM_UPDATE_EXIT).
  std::function<void(int code)> exitProcess;
  // The program's files belong to a package (orvane::IsInstalledProgram):
  // a newer version is only reported, with the note that the package
  // manager installs it; nothing is downloaded or installed.
  bool packageManaged = false;

  void Start();

  // Events.
  void OnFirstCheckTimer();
  void OnTick();
  void OnProgress(qint64 sofar, qint64 total);
  void OnWake();
  void OnExit();
  void OnShowWindow();  // the tray icon's double click, the menu item
  void OnActivate();
  void OnClose();
  void OnUpdateButton();
  void OnForceCloseButton();
  void OnConfirmCloseButton();

  int state() const { return state_; }
  const UpdateView& view() const { return view_; }
  bool firstCheckPending() const { return firstCheck_.isActive(); }
  bool tickTimerActive() const { return tick_.isActive(); }

 private:
  void Show();
  void Hide();
  bool TimedCheckFindsNewer();
  void RunNoticeFor(bool showWindow);
  void TellPackageManaged();
  void DownloadAndInstall();
  void InstallAndReport();
  void Pause() const;
  Pump pump() const;

  UpdateUi& ui_;
  QByteArray publicKey_;
  int state_ = UPD_IDLE;
  UpdateView view_;
  QTimer firstCheck_, tick_;
  int ticks_ = 0;
  bool checking_ = false;
  PackageFile package_;
};

}  // namespace update
