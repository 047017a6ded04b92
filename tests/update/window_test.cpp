// The updater's window and notice as the operator sees them: screenshots,
// the notice's place and keys, and a whole update through the real notice.
#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextEdit>

#include "app/update_window.h"
#include "core/update_files.h"
#include "update/support.h"

namespace update_test {
namespace {

using namespace update;

// Renders the widget into a file under the build folder and fails the test when it can't be saved.
// A second call with the same name overwrites the first picture.
void Screenshot(QWidget* w, const char* name) {
  const QString folder = QStringLiteral(ORVANE_BUILD_DIR "/screenshots");
  QDir().mkpath(folder);
  EXPECT_TRUE(w->grab().save(folder + u'/' + QString::fromLatin1(name) + QStringLiteral(".png")));
}

// Plays a desktop with or without a tray: available decides whether Add succeeds. The tip is
// recorded even when Add refuses.
struct FakeTray : TrayIcon {
  bool Add(const QString& t, const QString&, const QString&) override {
    tip = t;
    shown = available;
    return available;
  }
  void Remove() override { shown = false; }
  bool available = true, shown = false;
  QString tip;
};

class WindowTest : public UpdateTest {
 protected:
  void SetUp() override {
    UpdateTest::SetUp();
    window_ = std::make_unique<CUpdateDlg>();
    // Must follow UpdateTest::SetUp, which makes key_: its private half signs what Description
    // returns, and the machine gets the matching public half.
    machine_ = std::make_unique<UpdateMachine>(*window_, key_.publicPem);
    machine_->pauseMs = 0;
    machine_->reuseWaitMs = 0;
    machine_->orvaneRuns = [] { return false; };
    window_->SetMachine(machine_.get());
    auto tray = std::make_unique<FakeTray>();
    tray_ = tray.get();
    window_->SetTrayIcon(std::move(tray));
    window_->showMessage = [](const QString&, const QString&) {};
    // The installed version is the default 6.0.1, so the 6.1.0 offered below is newer.
    WriteConfig(server_.Url(QStringLiteral("/update.ini")));
  }
  void TearDown() override {
    // The machine was built on a reference to the window, so it goes first.
    machine_.reset();
    window_.reset();
    UpdateTest::TearDown();
  }
  template <class T>
  T* Control(QWidget* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
  }

  TestServer server_;
  std::unique_ptr<CUpdateDlg> window_;
  std::unique_ptr<UpdateMachine> machine_;
  FakeTray* tray_ = nullptr;
};

TEST_F(WindowTest, NoticeSitsBottomRightAndReturnAccepts) {
  // A gap of 3 pixels stays free at the right and bottom: 1024 - 360 - 3 = 661 and 738 - 330 - 3 =
  // 405. The second case adds the area's own origin: 100 + 800 - 360 - 3 = 537.
  EXPECT_EQ(CNoticeDialog::Placement(QRect(0, 0, 1024, 738), QSize(360, 330)), QPoint(661, 405));
  EXPECT_EQ(CNoticeDialog::Placement(QRect(100, 30, 800, 600), QSize(360, 330)), QPoint(537, 297));
  struct Case {
    Qt::Key key;
    int result;
  } cases[] = {{Qt::Key_Return, QDialog::Accepted}, {Qt::Key_Escape, QDialog::Rejected}};
  for (const Case& c : cases) {
    CNoticeDialog notice(QStringLiteral("New version: 6.1.0"), QStringLiteral("Fixes\nMore speed"));
    EXPECT_EQ(Control<QTextEdit>(&notice, "c1006")->toPlainText(), QStringLiteral("Fixes\nMore speed"));
    EXPECT_EQ(Control<QPushButton>(&notice, "c1")->text(), QStringLiteral("Upgrade now"));
    EXPECT_EQ(Control<QPushButton>(&notice, "c2")->text(), QStringLiteral("Later"));
    EXPECT_TRUE(notice.windowFlags() & Qt::WindowStaysOnTopHint);
    // exec() blocks in its own event loop, so the key press is queued beforehand and delivered
    // once that loop runs.
    QTimer::singleShot(0, &notice, [&] {
      Screenshot(&notice, "update_notice");
      QTest::keyClick(&notice, c.key);
    });
    EXPECT_EQ(notice.exec(), c.result);
  }
}

TEST_F(WindowTest, WholeUpdateThroughTheNotice) {
  const QByteArray zip = MakeZip({{"orvane", "new program"}, {"language/extra.ini", "[UPDATE]\n"}});
  server_.Set(QStringLiteral("/update.zip"), {200, zip});
  server_.Set(QStringLiteral("/update.ini"),
              {200, Description(QStringLiteral("6.1.0"), server_.Url(QStringLiteral("/update.zip")), zip)});
  // The real notice; the operator presses Return.
  QTimer poll;
  // The notice opens while the machine runs, so a timer looks for it every 20 ms. It stops before
  // the click, so Return is pressed only once.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* notice = qobject_cast<CNoticeDialog*>(QApplication::activeModalWidget())) {
      poll.stop();
      QTest::keyClick(notice, Qt::Key_Return);
    }
  });
  poll.start(20);
  machine_->firstCheckMs = 0;
  machine_->Start();
  ASSERT_TRUE(WaitFor([&] { return machine_->state() == UPD_INSTALLED; }, 20000));
  EXPECT_EQ(ReadFile("orvane"), "new program");
  EXPECT_EQ(ReadFile("language/extra.ini"), "[UPDATE]\n");
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(Control<QPushButton>(window_.get(), "c1000")->text(), QStringLiteral("Start Orvane"));
  EXPECT_FALSE(Control<QPushButton>(window_.get(), "c1001")->isVisible());
  Screenshot(window_.get(), "update_installed");
}

TEST_F(WindowTest, APackagedProgramShowsTheNewVersionAndOnlyCloses) {
  // No package is served, only a description with the address x: this path ends at showing the
  // version.
  server_.Set(QStringLiteral("/update.ini"), {200, Description(QStringLiteral("6.1.0"), QStringLiteral("x"), "zip")});
  machine_->packageManaged = true;
  machine_->OnWake();
  // Checked without WaitFor: the server answers on this same thread, so OnWake itself has to run
  // events until the check is done.
  ASSERT_EQ(machine_->state(), UPD_PACKAGE_MANAGED);
  EXPECT_TRUE(window_->isVisible());
  auto* button = Control<QPushButton>(window_.get(), "c1000");
  EXPECT_EQ(button->text(), QStringLiteral("OK"));
  EXPECT_FALSE(Control<QPushButton>(window_.get(), "c1001")->isVisible());
  EXPECT_FALSE(Control<QProgressBar>(window_.get(), "c1002")->isVisible());
  Screenshot(window_.get(), "update_package_managed");
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_FALSE(window_->isVisible());
  EXPECT_EQ(machine_->state(), UPD_IDLE);
}

TEST_F(WindowTest, ProgressAndTray) {
  machine_->OnWake();  // no description: check failed, window shown
  // 1023 of 2048 is 49.95 percent; the bar is expected to round down to 49.
  machine_->OnProgress(1023, 2048);
  EXPECT_EQ(Control<QProgressBar>(window_.get(), "c1002")->value(), 49);
  Control<QProgressBar>(window_.get(), "c1002")->show();
  Screenshot(window_.get(), "update_progress");
  machine_->OnClose();
  EXPECT_FALSE(window_->isVisible());

  // Into the tray during a download; without a tray the window is minimised.
  const QByteArray zip = MakeZip({{"orvane", "x"}});
  // Only 10 bytes are sent and the rest never follows, which holds the download open while the
  // timer below acts.
  server_.Set(QStringLiteral("/update.zip"), {200, zip, {}, 10});
  server_.Set(QStringLiteral("/update.ini"),
              {200, Description(QStringLiteral("6.1.0"), server_.Url(QStringLiteral("/update.zip")), zip)});
  for (bool available : {true, false}) {
    tray_->available = available;
    machine_->OnWake();
    ASSERT_EQ(machine_->state(), UPD_OFFERED);
    // OnUpdateButton returns only when the download is over, so the click is armed before it. At
    // 100 ms the download still hangs on the missing bytes; the click sends the window to the tray
    // or, without one, minimises it. OnClose then ends the download and lets OnUpdateButton
    // return.
    QTimer::singleShot(100, [&] {
      QTest::mouseClick(Control<QPushButton>(window_.get(), "c1000"), Qt::LeftButton);
      EXPECT_EQ(tray_->shown, available);
      EXPECT_EQ(tray_->tip, QStringLiteral("Orvane - Online upgrade"));
      EXPECT_EQ(window_->isVisible(), !available);
      EXPECT_EQ(window_->isMinimized(), !available);
      machine_->OnClose();
    });
    machine_->OnUpdateButton();
    EXPECT_FALSE(tray_->shown);
    EXPECT_TRUE(window_->isVisible());
    // Closes the window left open by the stopped download, so the next round can start from OnWake
    // as the first did.
    machine_->OnClose();
  }
}

}  // namespace
}  // namespace update_test
