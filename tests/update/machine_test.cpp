// The updater's states against a server on 127.0.0.1 and a fake Orvane that
// listens as its class, driven through the machine's events as the window
// and Orvane's messages deliver them.
#include <QSocketNotifier>

#include "core/fetch.h"
#include "core/update_files.h"
#include "core/update_machine.h"
#include "platform/class_messages.h"
#include "core/window_messages.h"
#include "update/support.h"

namespace update_test {
namespace {

using namespace update;

// Stands in for the window: it counts or records what the machine asks for, and its two hooks let
// a test act or look in the middle of a machine call.
struct FakeUi : UpdateUi {
  void Refresh() override {
    ++refreshes;
    if (onRefresh) onRefresh();
  }
  void BringToFront() override { ++fronts; }
  bool RunNotice(const QString& headline, const QString& message) override {
    notices.push_back(headline + u'|' + message);
    // Runs inside the machine's own call, so whatever a test does here reaches the machine while
    // its notice is still open. The answer is read only afterwards.
    if (duringNotice) duringNotice();
    return acceptNotice;
  }
  void ShowMessage(const QString& text, const QString&) override { messages.push_back(text); }
  int refreshes = 0, fronts = 0;
  bool acceptNotice = true;
  std::function<void()> duringNotice, onRefresh;
  QStringList notices, messages;
};

// Orvane as the updater sees it: a program listening as "Orvane6" that ends
// (stops listening) on the updater's wake, unless told to stay.
struct FakeOrvane {
  FakeOrvane() {
    listener.Listen(orvane::kOrvaneClass, {static_cast<uint32_t>(orvane::WM_ORVANE_END_NOW)});
    notifier = std::make_unique<QSocketNotifier>(listener.fd(), QSocketNotifier::Read);
    // The notifier is also the context object, so the connection ends together with it. Messages
    // arrive only while this thread runs its event loop.
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [this] {
      listener.Receive([this](const plat::ClassMessage& m) {
        got.push_back(static_cast<int>(m.message));
        // The message is recorded even when it is ignored. Once ends is set it stays set, so
        // stubborn must be changed before the message is received.
        if (!stubborn) ends = true;
      });
      if (ends && listener.listening()) {
        // The notifier goes first, so that it isn't left watching the listener's descriptor after
        // Close().
        notifier.reset();
        listener.Close();
      }
    });
  }
  plat::ClassListener listener;
  // Declared after listener and therefore destroyed before it, which keeps the same order as above
  // when a test ends with Orvane still listening.
  std::unique_ptr<QSocketNotifier> notifier;
  std::vector<int> got;
  bool stubborn = false, ends = false;
};

class MachineTest : public UpdateTest {
 protected:
  void SetUp() override {
    UpdateTest::SetUp();
    machine_ = std::make_unique<UpdateMachine>(ui_, key_.publicPem);
    // No pauses, so each handler runs through its steps without delay. Only the wait for Orvane
    // keeps a real limit, 500 ms, which the stubborn case uses up in full.
    machine_->pauseMs = 0;
    machine_->reuseWaitMs = 0;
    machine_->orvaneEndWaitMs = 500;
    // The machine takes Orvane as running exactly while something listens as its class, so a
    // FakeOrvane in scope is all a test needs.
    machine_->orvaneRuns = [] { return plat::ClassExists(orvane::kOrvaneClass); };
    machine_->askOrvaneToEnd = [] { plat::PostClassMessage(orvane::kOrvaneClass, orvane::WM_ORVANE_END_NOW); };
    machine_->startOrvane = [this] { ++orvaneStarts_; return true; };
    // The exit code is only recorded and the process goes on, so the machine can still be used
    // after OnExit().
    machine_->exitProcess = [this](int code) { exits_.push_back(code); };
    WriteConfig(server_.Url(QStringLiteral("/update.ini")));
  }
  void TearDown() override {
    // The machine has to go before the base class tidies up what the test used.
    machine_.reset();
    UpdateTest::TearDown();
  }
  // A newer version whose package holds one file.
  void Offer(const QByteArray& zip, const QString& md5 = {}, const QString& signature = {}) {
    // Kept for tests that serve the same bytes through another route or put them on disk
    // themselves. With md5 and signature left out, the description passes verification; the tests
    // for damaged packages hand in their own.
    zip_ = zip;
    server_.Set(QStringLiteral("/update.zip"), {200, zip});
    server_.Set(QStringLiteral("/update.ini"),
                {200, Description(QStringLiteral("6.1.0"), server_.Url(QStringLiteral("/update.zip")), zip, md5, signature)});
  }
  QByteArray GoodZip() const { return MakeZip({{"orvane", "new program"}, {"data/new.txt", "new data"}}); }
  int state() const { return machine_->state(); }

  TestServer server_;
  FakeUi ui_;
  std::unique_ptr<UpdateMachine> machine_;
  QByteArray zip_;
  int orvaneStarts_ = 0;
  std::vector<int> exits_;
};

TEST_F(MachineTest, FirstCheckWithoutNewerVersionStaysHiddenAndTicks) {
  server_.Set(QStringLiteral("/update.ini"), {200, "[UPDATE]\nVersion=6.0.1\n"});
  machine_->Start();
  EXPECT_TRUE(machine_->firstCheckPending());
  // The handler is called directly instead of waiting for the timer that Start() set. The other
  // tests do the same and often leave out Start().
  machine_->OnFirstCheckTimer();
  EXPECT_EQ(state(), UPD_IDLE);
  EXPECT_FALSE(machine_->view().shown);
  EXPECT_TRUE(ui_.notices.isEmpty());
  EXPECT_TRUE(machine_->tickTimerActive());
  // The 18th tick checks again, and nothing before it.
  server_.Set(QStringLiteral("/update.ini"), {200, "[UPDATE]\nVersion=6.0.1\n"});
  for (int i = 0; i < UpdateMachine::kTicksPerCheck - 1; ++i) machine_->OnTick();
  // The one request is the first check's own. kTicksPerCheck - 1 ticks must add none, and the next
  // one brings the count to 2.
  EXPECT_EQ(server_.Requests(QStringLiteral("/update.ini")), 1);
  machine_->OnTick();
  EXPECT_EQ(server_.Requests(QStringLiteral("/update.ini")), 2);
  EXPECT_TRUE(machine_->tickTimerActive());
}

TEST_F(MachineTest, AcceptedNoticeDownloadsVerifiesAndInstalls) {
  Offer(GoodZip());
  // The notice, the download, the verification and the install all run within the one call below,
  // so the state in between can be seen only from this hook.
  ui_.duringNotice = [&] { EXPECT_EQ(state(), UPD_NOTICE); };
  machine_->OnFirstCheckTimer();
  ASSERT_EQ(ui_.notices.size(), 1);
  // FakeUi joins the headline and the message with a bar, so both are compared at once.
  EXPECT_EQ(ui_.notices[0], QStringLiteral("New version: 6.1.0|Fixes\nMore speed"));
  EXPECT_EQ(state(), UPD_INSTALLED);
  EXPECT_TRUE(machine_->view().shown);
  EXPECT_EQ(machine_->view().button1000, QStringLiteral("Start Orvane"));
  EXPECT_EQ(ReadFile("orvane"), "new program");
  EXPECT_EQ(ReadFile("data/new.txt"), "new data");
  // The timed checks rest while the result is on show. The button press below starts Orvane,
  // returns to idle and sets them going again.
  EXPECT_FALSE(machine_->tickTimerActive());
  machine_->OnUpdateButton();
  EXPECT_EQ(state(), UPD_IDLE);
  EXPECT_EQ(orvaneStarts_, 1);
  EXPECT_TRUE(machine_->tickTimerActive());
}

TEST_F(MachineTest, DeclinedNoticeGoesIdleWithoutFurtherChecks) {
  Offer(GoodZip());
  ui_.acceptNotice = false;
  machine_->OnFirstCheckTimer();
  EXPECT_EQ(state(), UPD_IDLE);
  // Declining stops the tick timer as well, unlike a first check that finds nothing newer, which
  // leaves it running.
  EXPECT_FALSE(machine_->tickTimerActive());
  EXPECT_EQ(server_.Requests(QStringLiteral("/update.zip")), 0);
}

TEST_F(MachineTest, WakeInIdleRunsARequestedCheck) {
  struct Case {
    const char* name;
    Route description;
    int state;
    const char* status;
  } cases[] = {
      {"newer", {200, "[UPDATE]\nVersion=6.2\n"}, UPD_OFFERED, "New version: 6.2, upgrade now?"},
      {"same", {200, "[UPDATE]\nVersion=6.0.1\n"}, UPD_UP_TO_DATE, "You have the latest version."},
      {"failed", {404, "no"}, UPD_CHECK_FAILED, "The check for a new version failed."},
  };
  for (const Case& c : cases) {
    server_.Set(QStringLiteral("/update.ini"), c.description);
    // The result of the row before has to be left first, since the wake is tested from idle. In
    // the first row the machine is idle already.
    machine_->OnClose();  // back to idle
    ASSERT_EQ(state(), UPD_IDLE);
    machine_->OnWake();
    EXPECT_EQ(state(), c.state) << c.name;
    EXPECT_EQ(machine_->view().status, QString::fromUtf8(c.status)) << c.name;
    EXPECT_TRUE(machine_->view().shown) << c.name;
    EXPECT_FALSE(machine_->tickTimerActive()) << c.name;
  }
  // One for each wake, whatever the check found.
  EXPECT_EQ(ui_.fronts, 3);
}

TEST_F(MachineTest, AWakeWithoutAnUpdateAddressSaysThatNoneIsSet) {
  WriteConfig(QString());
  machine_->OnWake();
  EXPECT_EQ(state(), UPD_CHECK_FAILED);
  // The first line is the same as for any failed check. The second appears because no address is
  // set, and then no request is sent either.
  EXPECT_EQ(machine_->view().status, QStringLiteral("The check for a new version failed.\nNo update address is set: "
                                                    "\"URL\" in section [UPDATE] of update.cfg is empty."));
  EXPECT_EQ(server_.Requests(QStringLiteral("/update.ini")), 0);
}

TEST_F(MachineTest, APackagedProgramOnlyTellsThatTheNewVersionExists) {
  // The timed check and a requested one both report the version and leave
  // the install to the package manager: no notice, no download, no install.
  Offer(GoodZip());
  // Changes only what follows a check that finds a newer version. The same offer is otherwise
  // downloaded and installed.
  machine_->packageManaged = true;
  const QString told = QStringLiteral("New version: 6.1.0, the system's package manager installs it.");
  struct Case {
    const char* name;
    std::function<void()> check;
  } cases[] = {
      {"timed", [&] { machine_->OnFirstCheckTimer(); }},
      {"requested", [&] { machine_->OnWake(); }},
  };
  for (const Case& c : cases) {
    machine_->OnClose();
    // Both ways into a check must end in the same state with the same text, although the timed one
    // would normally open a notice and the requested one would offer the upgrade.
    c.check();
    EXPECT_EQ(state(), UPD_PACKAGE_MANAGED) << c.name;
    EXPECT_EQ(machine_->view().status, told) << c.name;
    EXPECT_TRUE(machine_->view().shown) << c.name;
    EXPECT_EQ(machine_->view().button1000, QStringLiteral("OK")) << c.name;
    EXPECT_FALSE(machine_->view().button1001Visible || machine_->view().button1003Visible) << c.name;
    EXPECT_FALSE(machine_->view().progressVisible) << c.name;
    EXPECT_FALSE(machine_->tickTimerActive()) << c.name;
    machine_->OnUpdateButton();  // only closes the window
    EXPECT_EQ(state(), UPD_IDLE) << c.name;
    EXPECT_FALSE(machine_->view().shown) << c.name;
  }
  EXPECT_TRUE(ui_.notices.isEmpty());
  // One check for each row, and the package itself is never asked for.
  EXPECT_EQ(server_.Requests(QStringLiteral("/update.ini")), 2);
  EXPECT_EQ(server_.Requests(QStringLiteral("/update.zip")), 0);
  EXPECT_FALSE(fs::exists(root_ / "data" / "new.txt"));
  EXPECT_EQ(orvaneStarts_, 0);
  machine_->OnExit();  // and it may end at any time
  EXPECT_EQ(exits_, std::vector<int>{0});
}

TEST_F(MachineTest, WakeDuringTheNoticeDoesNothingAndExitIsIgnoredWhileInstalling) {
  Offer(GoodZip());
  ui_.acceptNotice = false;
  ui_.duringNotice = [&] {
    // Called from within the notice, while OnFirstCheckTimer() is still running. A second check
    // started here would show up as a second request below.
    machine_->OnWake();
    EXPECT_FALSE(machine_->view().shown);
  };
  machine_->OnFirstCheckTimer();
  EXPECT_EQ(server_.Requests(QStringLiteral("/update.ini")), 1);

  // Exit while waiting for Orvane before the install: ignored; in state 0: ends.
  ui_.acceptNotice = true;
  // The hook has to be cleared, because it would wake the machine again in any later notice.
  ui_.duringNotice = {};
  FakeOrvane orvane;
  // Keeps the class listening whatever it is sent, so the machine stays in the wait.
  orvane.stubborn = true;
  machine_->OnWake();  // offered
  ASSERT_EQ(state(), UPD_OFFERED);
  machine_->OnUpdateButton();
  ASSERT_EQ(state(), UPD_WAIT_ORVANE);
  machine_->OnExit();
  EXPECT_TRUE(exits_.empty());
  // Closing leaves the wait for idle, and the same OnExit() that was ignored a moment ago now ends
  // the program with code 0.
  machine_->OnClose();
  machine_->OnExit();
  EXPECT_EQ(exits_, std::vector<int>{0});
}

TEST_F(MachineTest, ProgressTextAndCancel) {
  // All the figures are rounded down: 1023 / 1024 gives 0KB, 2048 / 1024 gives 2KB, and 1023 * 100
  // / 2048 = 49.95 gives 49%.
  machine_->OnProgress(1023, 2048);
  EXPECT_EQ(machine_->view().status, QStringLiteral("Downloading the update\n0KB/2KB  49%"));
  EXPECT_EQ(machine_->view().progress, 49);
  const int refreshes = ui_.refreshes;
  // A total of 0 allows no percentage, and -1, -1 is the mark of a cancelled download. Neither may
  // touch the view, so the count of refreshes stays the same.
  machine_->OnProgress(0, 0);
  machine_->OnProgress(-1, -1);
  EXPECT_EQ(ui_.refreshes, refreshes);

  Offer(GoodZip());
  // Stalls after 100 bytes, which leaves the download open until the close box is pressed.
  server_.Set(QStringLiteral("/update.zip"), {200, zip_, {}, 100});
  std::vector<std::pair<qint64, qint64>> reports;
  machine_->OnWake();
  ASSERT_EQ(state(), UPD_OFFERED);
  QTimer closeBox;
  closeBox.setSingleShot(true);
  QObject::connect(&closeBox, &QTimer::timeout, [&] { machine_->OnClose(); });
  closeBox.start(200);
  auto progress = [&] {
    auto inner = g_bindCallback.progress;
    // Wraps the callback that is set at that moment and passes each report on, so the machine
    // still sees them all. inner is captured by value because it is a local of the outer lambda
    // and gone by the time a report arrives.
    g_bindCallback.progress = [&, inner](qint64 a, qint64 b) {
      reports.push_back({a, b});
      inner(a, b);
    };
  };
  // A zero timer fires only once the download runs the event loop. By then the button press below
  // has begun the download, and its callback is the one to wrap.
  QTimer::singleShot(0, progress);
  machine_->OnUpdateButton();
  EXPECT_EQ(std::count(reports.begin(), reports.end(), std::pair<qint64, qint64>{-1, -1}), 1);
  // A cancelled download ends like a failed one, with the window open and a button to try again,
  // and not in idle.
  EXPECT_EQ(state(), UPD_DOWNLOAD_FAILED);
  EXPECT_TRUE(machine_->view().shown);
  EXPECT_EQ(machine_->view().button1000, QStringLiteral("Try again"));
}

TEST_F(MachineTest, ButtonDuringTheDownloadHidesIntoTheTray) {
  Offer(GoodZip());
  server_.Set(QStringLiteral("/update.zip"), {200, zip_, {}, 100});  // stalls
  machine_->OnWake();
  // Runs inside the OnUpdateButton() call further down, which doesn't return until the download is
  // over.
  QTimer::singleShot(100, [&] {
    machine_->OnUpdateButton();
    EXPECT_FALSE(machine_->view().shown);
    EXPECT_TRUE(machine_->view().trayIcon);
    machine_->OnWake();  // shows the window again and removes the icon
    EXPECT_TRUE(machine_->view().shown);
    EXPECT_FALSE(machine_->view().trayIcon);
    // Hidden a second time, so that the final check proves that the failure itself brings the
    // window back, without a wake.
    machine_->OnUpdateButton();
    // Another request would now get the whole package, yet the cancelled download still has to end
    // as failed.
    server_.Set(QStringLiteral("/update.zip"), {200, zip_});
    machine_->OnClose();
  });
  machine_->OnUpdateButton();
  EXPECT_EQ(state(), UPD_DOWNLOAD_FAILED);
  EXPECT_TRUE(machine_->view().shown);  // back by itself
}

TEST_F(MachineTest, VerificationFailuresExtractNothing) {
  struct Case {
    const char* name;
    // Functions instead of fixed strings, because the digest and the signature depend on package
    // bytes that are built only in the loop.
    std::function<QString(const QByteArray&)> md5, signature;
  } cases[] = {
      {"lower-case MD5",
       [](const QByteArray& z) {
         return QString::fromLatin1(QCryptographicHash::hash(z, QCryptographicHash::Md5).toHex());
       },
       [](const QByteArray&) { return QString(); }},
      {"empty MD5", [](const QByteArray&) { return QStringLiteral(""); }, [](const QByteArray&) { return QString(); }},
      {"bad signature", [](const QByteArray&) { return QString(); },
       [](const QByteArray& z) { return SignRelease(MakeKeyPair(), QStringLiteral("6.1.0"), z); }},
      // A genuine older release (6.0.5) offered as 6.1.0: its signature
      // names the version it was made for.
      {"older release announced as newer", [](const QByteArray&) { return QString(); },
       [this](const QByteArray& z) { return SignRelease(key_, QStringLiteral("6.0.5"), z); }},
      {"signature of the bytes alone", [](const QByteArray&) { return QString(); },
       [this](const QByteArray& z) { return Sign(key_, z); }},
  };
  const auto before = Snapshot();
  for (const Case& c : cases) {
    const QByteArray zip = GoodZip();
    // Each row hands in one wrong value, the digest or the signature, and the same package
    // installs when both are right.
    Offer(zip, c.md5(zip), c.signature(zip));
    machine_->OnClose();
    machine_->OnWake();
    ASSERT_EQ(state(), UPD_OFFERED) << c.name;
    machine_->OnUpdateButton();
    EXPECT_EQ(state(), UPD_VERIFY_FAILED) << c.name;
    // The text is the same for every row and doesn't tell which check failed.
    EXPECT_EQ(machine_->view().status,
              QStringLiteral("The upgrade package is damaged or not genuine.\nPlease download it again."))
        << c.name;
    EXPECT_EQ(Snapshot(), before) << c.name;
  }
}

TEST_F(MachineTest, APresentPackageIsNotDownloadedAgain) {
  Offer(GoodZip());
  // Puts the very bytes that the description announces where the download would have stored them.
  // They still go through verification before the install.
  WriteFile("updates/update.zip", zip_.toStdString());
  machine_->OnWake();
  machine_->OnUpdateButton();
  EXPECT_EQ(server_.Requests(QStringLiteral("/update.zip")), 0);
  EXPECT_EQ(state(), UPD_INSTALLED);
  EXPECT_EQ(ReadFile("orvane"), "new program");
}

TEST_F(MachineTest, APresentPackageShowsItsSizeAtFullProgress) {
  Offer(MakeZip({{"big.bin", QByteArray(300 * 1024, 'b')}}));
  WriteFile("updates/update.zip", zip_.toStdString());
  const qint64 kb = zip_.size() / 1024;
  QStringList shown;
  // The text looked for below is replaced before OnUpdateButton() returns, so every refresh is
  // recorded instead of just the last status.
  ui_.onRefresh = [&] { shown.push_back(machine_->view().status); };
  machine_->OnWake();
  machine_->OnUpdateButton();
  EXPECT_TRUE(shown.contains(QStringLiteral("Downloading the upgrade package...\n%1KB/%1KB  100%").arg(kb)));
  EXPECT_EQ(server_.Requests(QStringLiteral("/update.zip")), 0);
}

TEST_F(MachineTest, RunningOrvaneIsAskedToEndBeforeTheInstall) {
  Offer(GoodZip());
  FakeOrvane orvane;
  machine_->OnWake();
  machine_->OnUpdateButton();
  ASSERT_EQ(state(), UPD_WAIT_ORVANE);
  EXPECT_FALSE(machine_->view().button1000Visible);
  EXPECT_TRUE(machine_->view().button1001Visible && machine_->view().button1003Visible);
  EXPECT_EQ(machine_->view().status, QStringLiteral("Orvane is still running. Close it to continue the upgrade."));
  // Nothing may be written while Orvane still runs, since its own program file is among those
  // replaced.
  EXPECT_NE(ReadFile("orvane"), "new program");

  // This button only looks whether Orvane has gone and doesn't ask it to end.
  machine_->OnConfirmCloseButton();  // refused while Orvane runs
  EXPECT_EQ(ui_.messages, QStringList{QStringLiteral("Please close Orvane !")});
  EXPECT_EQ(state(), UPD_WAIT_ORVANE);

  orvane.stubborn = true;
  // The message is sent and the wait lasts its full 500 ms. Since the class still listens after
  // that, the install doesn't begin.
  machine_->OnForceCloseButton();  // Orvane that never ends: still waiting
  EXPECT_EQ(state(), UPD_WAIT_ORVANE);
  orvane.stubborn = false;
  // The fake shares this thread, so it can end only because the machine's wait runs the event
  // loop. The install follows within the same call.
  machine_->OnForceCloseButton();
  EXPECT_FALSE(orvane.listener.listening());
  EXPECT_EQ(orvane.got.back(), orvane::WM_ORVANE_END_NOW);
  EXPECT_EQ(state(), UPD_INSTALLED);
  EXPECT_TRUE(machine_->view().button1000Visible);
  EXPECT_EQ(ReadFile("orvane"), "new program");
}

TEST_F(MachineTest, ConfirmAfterOrvaneClosedInstalls) {
  Offer(GoodZip());
  // Held by a pointer so that the test can end Orvane halfway. Its class stops listening when the
  // object is destroyed.
  auto orvane = std::make_unique<FakeOrvane>();
  machine_->OnWake();
  machine_->OnUpdateButton();
  ASSERT_EQ(state(), UPD_WAIT_ORVANE);
  orvane.reset();  // the operator closed it
  machine_->OnConfirmCloseButton();
  EXPECT_EQ(state(), UPD_INSTALLED);
  EXPECT_TRUE(ui_.messages.isEmpty());
}

TEST_F(MachineTest, FailedInstallsReportState12) {
  struct Case {
    const char* name;
    QByteArray zip;
    const char* status;
  } cases[] = {
      {"hostile entry", MakeZip({{"ok.txt", "x"}, {"../escape.txt", "x"}}),
       "The upgrade could not be installed.\nThe package holds an entry that may not be installed: ../escape.txt"},
      {"setup.sh exits 3", MakeZip({{"setup.sh", "#!/bin/sh\nexit 3\n"}}),
       "The upgrade could not be installed.\nThe setup script failed, exit status 3"},
  };
  for (const Case& c : cases) {
    // In the first row the entry ok.txt would be acceptable by itself, but it must not appear
    // either: one bad entry refuses the whole package.
    Offer(c.zip);
    machine_->OnClose();
    machine_->OnWake();
    machine_->OnUpdateButton();
    EXPECT_EQ(state(), UPD_INSTALL_FAILED) << c.name;
    EXPECT_EQ(machine_->view().status, QString::fromUtf8(c.status)) << c.name;
    EXPECT_EQ(machine_->view().button1000, QStringLiteral("Try again")) << c.name;
    EXPECT_FALSE(fs::exists(root_ / "ok.txt")) << c.name;
    machine_->OnExit();  // not installing any more
    EXPECT_EQ(exits_.size(), 1u) << c.name;
    // Each row expects exactly one exit, so the count starts again from zero.
    exits_.clear();
  }
}

}  // namespace
}  // namespace update_test
