/*
 * Carries an update from the check to the installed files as one state machine. The timers or
 * OnWake run CheckForUpdate; a newer version is offered, and OnUpdateButton then leads into
 * DownloadAndInstall, which fetches, verifies and, once Orvane is closed, hands over to
 * InstallAndReport. These steps run as ordinary nested calls that pump events, so state_ is what
 * tells a handler entered meanwhile which step is under way. Each step therefore sets state_ and
 * the view before its long work begins. Progress and cancelling pass through the shared
 * g_bindCallback.
 */
#include "core/update_machine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include "core/fetch.h"
#include "core/update_files.h"
#include "core/gui_routines.h"
#include "core/lang.h"

namespace update {

using orvane::LangText;
namespace {

// The last percent sign is literal, as no digit follows it. With 524288 of 1572864 bytes and 33
// percent, the second line reads "512KB/1536KB  33%".
QString ProgressText(qint64 sofar, qint64 total, int percent) {
  return QStringLiteral("%1\n%2KB/%3KB  %4%").arg(LangText(u"UPDATE", u"1003")).arg(sofar / 1024).arg(total / 1024).arg(percent);
}

QString InstallErrorText(const InstallResult& r) {
  QString reason;
  switch (r.error) {
    case InstallError::Archive:
      reason = LangText(u"UPDATE", u"1030");
      break;
    case InstallError::Entry:
      reason = LangText(u"UPDATE", u"1031");
      break;
    case InstallError::Write:
      reason = LangText(u"UPDATE", u"1032");
      break;
    case InstallError::Script:
      reason = LangText(u"UPDATE", u"1033");
      break;
    case InstallError::Space:
      reason = LangText(u"UPDATE", u"1037");
      break;
    case InstallError::None:
      break;
  }
  // The detail follows the reason on the same line, so a script failure with detail "2" ends in
  // text 1033, a space and 2.
  if (!r.detail.isEmpty()) reason += u' ' + r.detail;
  return LangText(u"UPDATE", u"1029") + u'\n' + reason;
}

// The offered version in its sentence: "New version: " + version + the
// language's comma + after.
QString OfferedText(const QString& after) {
  return LangText(u"UPDATE", u"1018") + ReadAppIniString(u"UPDATE", u"Version", kUpdateIni) +
         LangText(u"UPDATE", u"1035") + after;
}

}  // namespace

UpdateMachine::UpdateMachine(UpdateUi& ui, QByteArray publicKeyPem) : ui_(ui), publicKey_(std::move(publicKeyPem)) {
  firstCheck_.setSingleShot(true);
  connect(&firstCheck_, &QTimer::timeout, this, &UpdateMachine::OnFirstCheckTimer);
  connect(&tick_, &QTimer::timeout, this, &UpdateMachine::OnTick);
  view_.title = LangText(u"UPDATE", u"1000");
  view_.button1000 = LangText(u"UPDATE", u"1004");
  view_.button1001 = LangText(u"UPDATE", u"1024");
  view_.button1003 = LangText(u"UPDATE", u"1025");
}

// The progress callback set by DownloadAndInstall captures this, so it must not outlive the
// machine.
UpdateMachine::~UpdateMachine() { g_bindCallback.progress = nullptr; }

Pump UpdateMachine::pump() const {
  return [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
}

// Blocks the thread, so no handler can change the state during the pause. Callers refresh the view
// first, since nothing is dispatched until it ends.
void UpdateMachine::Pause() const {
  if (pauseMs > 0) QThread::msleep(static_cast<unsigned long>(pauseMs));
}

void UpdateMachine::Show() {
  view_.shown = true;
  view_.trayIcon = false;
  ui_.Refresh();
}

void UpdateMachine::Hide() {
  view_.shown = false;
  ui_.Refresh();
}

void UpdateMachine::Start() { firstCheck_.start(firstCheckMs); }

// Ends the path for a program owned by a package: the main button only leads back to UPD_IDLE and
// hides the window, and DownloadAndInstall is not reached from this state.
void UpdateMachine::TellPackageManaged() {
  state_ = UPD_PACKAGE_MANAGED;
  view_.status = OfferedText(LangText(u"UPDATE", u"1034"));
  view_.button1000 = LangText(u"PUBLIC", u"1000");
  view_.button1000Visible = true;
  view_.button1001Visible = view_.button1003Visible = false;
  view_.progressVisible = false;
  Show();
}

void UpdateMachine::RunNoticeFor(bool showWindow) {
  if (packageManaged) return TellPackageManaged();
  // Set before the notice opens, because OnWake returns early in this state and so does not start
  // a second check behind it.
  state_ = UPD_NOTICE;
  const QString headline = LangText(u"UPDATE", u"1018") + ReadAppIniString(u"UPDATE", u"Version", kUpdateIni);
  // An INI value is a single line, so the description writes '^' where the message breaks.
  const QString message = ReadAppIniString(u"UPDATE", u"Message", kUpdateIni).replace(u'^', u'\n');
  if (!ui_.RunNotice(headline, message)) {
    state_ = UPD_IDLE;
    return;
  }
  state_ = UPD_OFFERED;
  view_.button1001Visible = view_.button1003Visible = false;
  if (showWindow)
    Show();
  else
    ui_.Refresh();
  // Accepting the notice counts as pressing the main button: UPD_OFFERED, set above, is what sends
  // this call into DownloadAndInstall.
  OnUpdateButton();
}

bool UpdateMachine::TimedCheckFindsNewer() {
  // CheckForUpdate may let a wake in while it waits; the flag makes OnWake show the window instead
  // of checking a second time.
  checking_ = true;
  const int result = CheckForUpdate();
  checking_ = false;
  // Without a newer version timer 1 runs again; with one it stays stopped.
  if (result != 0) tick_.start(tickMs);
  return result == 0;
}

void UpdateMachine::OnFirstCheckTimer() {
  // The timer is single-shot and has already stopped when it fires; this matters only when the
  // handler is called directly, so that the check does not run twice.
  firstCheck_.stop();
  if (TimedCheckFindsNewer()) RunNoticeFor(true);
}

void UpdateMachine::OnTick() {
  // With the default values, 18 ticks of 10000 ms make one check every 180 seconds.
  if (++ticks_ < kTicksPerCheck) return;
  tick_.stop();
  ticks_ = 0;
  // The download runs unseen until a later state shows the window.
  if (TimedCheckFindsNewer()) RunNoticeFor(false);
}

void UpdateMachine::OnProgress(qint64 sofar, qint64 total) {
  // An unknown or zero total would make the division below meaningless, so such a report leaves
  // the last shown progress alone.
  if (sofar <= 0 || total <= 0) return;
  const int percent = static_cast<int>(static_cast<double>(sofar) * 100.0 / static_cast<double>(total));
  view_.progress = percent;
  view_.status = ProgressText(sofar, total, percent);
  ui_.Refresh();
}

void UpdateMachine::OnWake() {
  tick_.stop();
  if (state_ == UPD_NOTICE) return;
  // A check that runs already (the wake arrived while it waits) only shows the window.
  if (state_ != UPD_IDLE || checking_) return Show();
  view_.button1001Visible = view_.button1003Visible = false;
  view_.button1000 = LangText(u"PUBLIC", u"1000");
  view_.button1000Visible = true;
  view_.status = LangText(u"UPDATE", u"1015");
  view_.progressVisible = false;
  Show();
  ui_.BringToFront();
  checking_ = true;
  const int result = CheckForUpdate();
  checking_ = false;
  // Result 0 means a newer version, 3 none, 1 no address; any other value is a plain failure.
  // Unlike the timed path, a newer version is not downloaded at once here: UPD_OFFERED waits for
  // the main button.
  if (result == 0 && packageManaged) {
    TellPackageManaged();
  } else if (result == 0) {
    view_.status = OfferedText(LangText(u"UPDATE", u"1019"));
    state_ = UPD_OFFERED;
    view_.button1000 = LangText(u"UPDATE", u"1020");
  } else if (result == 3) {
    view_.status = LangText(u"UPDATE", u"1017");
    state_ = UPD_UP_TO_DATE;
  } else {
    view_.status = LangText(u"UPDATE", u"1016");
    // Without an address there is nothing to ask: the operator learns why.
    if (result == 1) view_.status += u'\n' + LangText(u"UPDATE", u"1036");
    state_ = UPD_CHECK_FAILED;
  }
  ui_.Refresh();
}

void UpdateMachine::OnExit() {
  // Never in the middle of verifying or installing, nor while waiting for
  // Orvane to close before an install.
  if (state_ == UPD_VERIFYING || state_ == UPD_WAIT_ORVANE || state_ == UPD_INSTALLING) return;
  if (exitProcess) exitProcess(0);
}

void UpdateMachine::OnShowWindow() { Show(); }

void UpdateMachine::OnActivate() {
  SelectLanguage();
  view_.title = LangText(u"UPDATE", u"1000");
  // The main button keeps the text of its state: it says what it does.
  view_.button1001 = LangText(u"UPDATE", u"1024");
  view_.button1003 = LangText(u"UPDATE", u"1025");
  ui_.Refresh();
}

void UpdateMachine::OnClose() {
  state_ = UPD_IDLE;
  // DownloadAndInstall lowers this flag again when it starts, so a cancelled run does not stop the
  // next one.
  g_bindCallback.cancel = true;
  Hide();
}

// One button serves all states, so a new state needs a case here or its clicks are ignored, as in
// UPD_WAIT_ORVANE.
void UpdateMachine::OnUpdateButton() {
  switch (state_) {
    case UPD_IDLE:
    case UPD_CHECK_FAILED:
    case UPD_UP_TO_DATE:
    case UPD_PACKAGE_MANAGED:
      state_ = UPD_IDLE;
      Hide();
      break;
    case UPD_OFFERED:
    case UPD_DOWNLOAD_FAILED:
    case UPD_VERIFY_FAILED:
    case UPD_INSTALL_FAILED:
      DownloadAndInstall();
      break;
    case UPD_DOWNLOADING:
    case UPD_VERIFYING:
      // The click arrived through the pump of the running DownloadAndInstall, which goes on after
      // this returns; only the window gives way to the tray icon.
      view_.shown = false;
      view_.trayIcon = true;
      ui_.Refresh();
      break;
    case UPD_INSTALLED:
      state_ = UPD_IDLE;
      Hide();
      if (startOrvane) startOrvane();
      tick_.start(tickMs);
      break;
    default:
      break;
  }
}

void UpdateMachine::DownloadAndInstall() {
  // A package still open from an earlier run is let go before its file may be replaced.
  package_.Close();
  state_ = UPD_DOWNLOADING;
  view_.button1000 = LangText(u"UPDATE", u"1004");
  view_.status = LangText(u"UPDATE", u"1005") + QStringLiteral("...\n0KB/0KB  0%");
  view_.progress = 0;
  view_.progressVisible = true;
  ui_.Refresh();
  g_bindCallback.progress = [this](qint64 sofar, qint64 total) { OnProgress(sofar, total); };
  g_bindCallback.cancel = false;

  const QString url = ReadAppIniString(u"UPDATE", u"URL", kUpdateIni);
  const QString md5 = ReadAppIniString(u"UPDATE", u"MD5", kUpdateIni);
  bool present = false;
  // An empty expected digest never matches, not even a missing package.
  if (!md5.isEmpty() && HashFile(AppPath(kUpdateZip), pump()) == md5) {
    present = true;
    const qint64 kb = QFileInfo(AppPath(kUpdateZip)).size() / 1024;
    view_.status = QStringLiteral("%1...\n%2KB/%3KB  100%").arg(LangText(u"UPDATE", u"1005")).arg(kb).arg(kb);
    view_.progress = 100;
    ui_.Refresh();
    // Without the lower bound, a wait of -1 would turn into 4294967295 ms.
    orvane::PumpMessagesFor(static_cast<unsigned>(std::max(0, reuseWaitMs)));
  }
  const bool ok = present || DownloadZip(url);
  view_.progressVisible = false;
  if (!ok) {
    state_ = UPD_DOWNLOAD_FAILED;
    view_.button1000 = LangText(u"UPDATE", u"1006");
    view_.status = LangText(u"UPDATE", u"1007") + u'\n' + LangText(u"UPDATE", u"1008");
    return Show();
  }

  state_ = UPD_VERIFYING;
  view_.status = LangText(u"UPDATE", u"1009");
  ui_.Refresh();
  Pause();
  // The braces fill PackageClaim by position (version, MD5, signature), and all three are texts,
  // so a swapped order would still compile. The last version comes from kUpdateCfg, the installed
  // one, not from the downloaded description.
  const bool verified = package_.Open(AppPath(kUpdateZip)) &&
                        VerifyPackage(package_,
                                      {ReadAppIniString(u"UPDATE", u"Version", kUpdateIni),
                                       ReadAppIniString(u"UPDATE", u"MD5", kUpdateIni),
                                       ReadAppIniString(u"UPDATE", u"Signature", kUpdateIni)},
                                      ReadAppIniString(u"UPDATE", u"Version", kUpdateCfg), publicKey_, pump());
  if (!verified) {
    package_.Close();
    state_ = UPD_VERIFY_FAILED;
    view_.button1000 = LangText(u"UPDATE", u"1006");
    view_.status = LangText(u"UPDATE", u"1010") + u'\n' + LangText(u"UPDATE", u"1011");
    return Show();
  }
  // package_ stays open while waiting, so the install later reads the very file that was verified.
  // An unset orvaneRuns counts as not running.
  if (orvaneRuns && orvaneRuns()) {
    state_ = UPD_WAIT_ORVANE;
    view_.button1001Visible = view_.button1003Visible = true;
    view_.button1000Visible = false;
    view_.status = QStringLiteral("Orvane ") + LangText(u"UPDATE", u"1012");
    return Show();
  }
  InstallAndReport();
}

void UpdateMachine::InstallAndReport() {
  const InstallResult result = InstallPackage(package_, pump());
  // Closed after success and failure alike, so a retry has to go through DownloadAndInstall and
  // verify again.
  package_.Close();
  // Waiting for Orvane hid the main button; both outcomes need it back.
  view_.button1000Visible = true;
  if (result.ok()) {
    state_ = UPD_INSTALLED;
    view_.button1000 = LangText(u"UPDATE", u"1013");
    view_.status = LangText(u"UPDATE", u"1014");
  } else {
    state_ = UPD_INSTALL_FAILED;
    view_.button1000 = LangText(u"UPDATE", u"1006");
    view_.status = InstallErrorText(result);
  }
  Show();
}

void UpdateMachine::OnForceCloseButton() {
  if (state_ != UPD_WAIT_ORVANE) return;
  QElapsedTimer waited;
  waited.start();
  while (orvaneRuns && orvaneRuns()) {
    // Orvane that does not end keeps the updater waiting in state 8.
    if (waited.elapsed() > orvaneEndWaitMs) return;
    if (askOrvaneToEnd) askOrvaneToEnd();
    // Asks about every 5 ms while events keep running, until Orvane ends or the time is up.
    orvane::PumpMessagesFor(5);
  }
  view_.button1001Visible = view_.button1003Visible = false;
  state_ = UPD_INSTALLING;
  view_.status = LangText(u"UPDATE", u"1021");
  ui_.Refresh();
  Pause();
  InstallAndReport();
}

void UpdateMachine::OnConfirmCloseButton() {
  if (state_ != UPD_WAIT_ORVANE) return;
  if (orvaneRuns && orvaneRuns()) {
    ui_.ShowMessage(LangText(u"UPDATE", u"1023") + QStringLiteral(" Orvane !"), LangText(u"UPDATE", u"1022"));
    return;
  }
  // Orvane is already gone, so the waiting loop there ends at once and the install begins.
  OnForceCloseButton();
}

}  // namespace update
