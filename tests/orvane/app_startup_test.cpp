// Orvane's start and end: one instance, the order of the start, the
// working folders, the updater's replacement and start, the project-file
// association, and the messages to and from the updater.
#include <sys/stat.h>
#include <unistd.h>

#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>

#include "app/orvane_app.h"
#include "app/orvane_dlg.h"
#include "core/gui_routines.h"
#include "core/settings_file.h"
#include "editors/main_dialog.h"
#include "model/project.h"
#include "render/flash_host.h"
#include "platform/class_messages.h"
#include "platform/instance_lock.h"
#include "support/scoped_env.h"
#include "tree_support.h"
#include "widgets/style_message_box.h"

namespace orvane_test {
namespace {

using namespace orvane;

using test_support::ScopedEnv;

// Until done() or about 20 s: for what another process does.
bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > 20000) return false;
    PumpMessagesFor(10);
  }
  return true;
}

// A stand-in for the updater: listens as "Orvane6 Update" on the event loop,
// records what arrives and, like the updater, ends on WM_UPDATE_EXIT.
class FakeUpdater {
 public:
  explicit FakeUpdater(bool endOnExit) {
    if (!listener.Listen(kUpdateClass, {WM_UPDATE_WAKE, WM_UPDATE_EXIT})) return;
    notifier = std::make_unique<QSocketNotifier>(listener.fd(), QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [this, endOnExit] {
      listener.Receive([this, endOnExit](const plat::ClassMessage& m) {
        got.push_back(static_cast<int>(m.message));
        if (endOnExit && m.message == WM_UPDATE_EXIT) {
          notifier->setEnabled(false);
          listener.Close();
        }
      });
    });
  }
  void Drain() {
    listener.Receive([this](const plat::ClassMessage& m) { got.push_back(static_cast<int>(m.message)); });
  }
  plat::ClassListener listener;
  std::unique_ptr<QSocketNotifier> notifier;
  std::vector<int> got;
};

class AppTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    char pattern[] = "/tmp/orvrt-XXXXXX";  // short: socket paths must fit
    ASSERT_NE(mkdtemp(pattern), nullptr);
    runtime_ = pattern;
    env_.push_back(std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", runtime_));
    env_.push_back(std::make_unique<ScopedEnv>("XDG_DATA_HOME", (root_ / "xdg-data").string()));
    WriteFile("setting.cfg", "[CONFIG]\nLanguage=2\nProgramSavePath=@project\\p.kxprj\n");
  }
  void TearDown() override {
    // The start installs the real Flash host for the process; the tests
    // after these ones expect none.
    SetFlashHostFactory({});
    env_.clear();
    fs::remove_all(runtime_);
    TreeTest::TearDown();
  }

  // An application object that records its steps and runs the main window
  // through body instead of the event loop.
  std::unique_ptr<COrvaneApp> MakeApp(std::function<void(COrvaneDlg&)> body = {}) {
    auto app = std::make_unique<COrvaneApp>();
    app->showSplash = false;
    app->traceStep = [this](const char* step) { steps.push_back(step); };
    app->showNotice = [this](const QString& text, const QString& caption) { notices.push_back({text, caption}); };
    app->endProcess = [this](int code) { ended.push_back(code); };
    app->runModal = [this, body](COrvaneDlg& w) {
      steps.push_back("modal");
      w.messageBox = [](const QString&, unsigned) { return IDOK; };
      if (body) body(w);
    };
    return app;
  }

  void WriteExecutable(const std::string& name, const std::string& script, mode_t mode = 0755) {
    WriteFile(name, script);
    chmod((root_ / name).c_str(), mode);
  }
  std::string Marker(const std::string& text) const {
    return "#!/bin/sh\necho " + text + " >> '" + (root_ / "ran.txt").string() + "'\n";
  }

  std::string runtime_;
  std::vector<std::unique_ptr<ScopedEnv>> env_;
  std::vector<std::string> steps;
  std::vector<std::pair<QString, QString>> notices;
  std::vector<int> ended;
};

TEST_F(AppTest, StartsInOrderAndEndsReleasingEverything) {
  WriteExecutable("update", Marker("old"));
  WriteExecutable("update._exe", Marker("new"));
  FakeUpdater updater(true);
  ASSERT_TRUE(plat::ClassExists(kUpdateClass));
  bool listening = false, folders = false;
  COrvaneApp* self = nullptr;
  auto app = MakeApp([&](COrvaneDlg& w) {
    listening = plat::ClassExists(kOrvaneClass);
    folders = QFileInfo(Home() + "project").isDir() && QFileInfo(Home() + "UserData").isDir() &&
              QFileInfo(Home() + "Temp").isDir();
    EXPECT_EQ(self->mainWindow(), &w);
  });
  self = app.get();
  EXPECT_EQ(app->InitInstance(), 0);
  const std::vector<std::string> order = {"lock",  "listen",        "associate",   "seed",  "folders", "promote",
                                          "flash", "start-updater", "main-window", "modal", "restore"};
  EXPECT_EQ(steps, order);
  EXPECT_TRUE(listening);
  EXPECT_TRUE(folders);
  EXPECT_EQ(updater.got, std::vector<int>{WM_UPDATE_EXIT});  // told to end, once it ended
  EXPECT_FALSE(fs::exists(root_ / "update._exe"));
  EXPECT_EQ(ReadFile("update"), Marker("new"));
  EXPECT_TRUE(WaitFor([&] { return ReadFile("ran.txt") == "new\n"; })) << ReadFile("ran.txt");
  // Everything taken is given back.
  EXPECT_FALSE(plat::ClassExists(kOrvaneClass));
  plat::InstanceLock lock;
  EXPECT_EQ(lock.Acquire(kOrvaneClass), plat::InstanceLock::Result::Acquired);
  EXPECT_TRUE(notices.empty());
  EXPECT_TRUE(ended.empty());
}

TEST_F(AppTest, WithoutAReplacementTheInstalledUpdaterStartsAndAMissingOneIsIgnored) {
  EXPECT_EQ(MakeApp()->InitInstance(), 0);  // no updater at all
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "promote"), 0);
  WriteExecutable("update", Marker("started"));
  EXPECT_EQ(MakeApp()->InitInstance(), 0);
  EXPECT_TRUE(WaitFor([&] { return ReadFile("ran.txt") == "started\n"; }));
}

TEST_F(AppTest, ASecondInstanceShowsTheNoticeInTheChosenLanguageAndDoesNothingElse) {
  plat::InstanceLock first;
  ASSERT_EQ(first.Acquire(kOrvaneClass), plat::InstanceLock::Result::Acquired);
  const struct {
    const char* language;
    QString text, caption;
  } cases[] = {
      {"2", QStringLiteral("Orvane is already running."), QStringLiteral("Notice")},
      {"1", QStringLiteral(u"该程序已经运行了!"), QStringLiteral(u"提示:")},
      {"4", QStringLiteral(u"Orvane уже запущен."), QStringLiteral(u"Сообщение")},
  };
  for (const auto& c : cases) {
    WriteFile("setting.cfg", std::string("[CONFIG]\nLanguage=") + c.language + "\n");
    steps.clear();
    notices.clear();
    EXPECT_EQ(MakeApp()->InitInstance(), 0);
    EXPECT_EQ(steps, std::vector<std::string>{"lock"});
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].first, c.text) << c.language;
    EXPECT_EQ(notices[0].second, c.caption) << c.language;
  }
  EXPECT_FALSE(fs::exists(root_ / "project"));
  EXPECT_FALSE(fs::exists(root_ / "xdg-data"));
}

TEST_F(AppTest, OnlyOwnFilesClosedToOthersReplaceTheUpdater) {
  struct Case {
    const char* what;
    mode_t mode;
    bool foreignOwner, symlink, promoted;
  };
  const Case cases[] = {
      {"own, executable", 0755, false, false, true},
      {"own, not executable", 0644, false, false, true},
      {"group-writable", 0775, false, false, false},
      {"writable by others", 0757, false, false, false},
      {"of another user", 0755, true, false, false},
      {"a link", 0755, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(root_ / "update._exe");
    WriteExecutable("update", "old");
    if (c.symlink) {
      WriteExecutable("elsewhere", "new", c.mode);
      fs::create_symlink(root_ / "elsewhere", root_ / "update._exe");
    } else {
      WriteExecutable("update._exe", "new", c.mode);
    }
    if (c.foreignOwner && (geteuid() != 0 || chown((root_ / "update._exe").c_str(), 65534, 65534) != 0)) continue;
    EXPECT_EQ(PromoteUpdaterFile(), c.promoted);
    EXPECT_EQ(ReadFile("update"), c.promoted ? "new" : "old");
    EXPECT_EQ(fs::is_symlink(root_ / "update._exe") || fs::exists(root_ / "update._exe"), !c.promoted);
    if (c.promoted) {
      struct stat st;
      ASSERT_EQ(stat((root_ / "update").c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0755u);
    }
  }
}

TEST_F(AppTest, ClosingTellsTheUpdaterToEnd) {
  FakeUpdater updater(false);
  QDir().mkpath(Home() + "project");
  COrvaneDlg w;
  w.messageBox = [](const QString&, unsigned) { return IDOK; };
  w.OnInitDialog(false);
  QCloseEvent e;
  QApplication::sendEvent(&w, &e);
  ASSERT_TRUE(e.isAccepted());
  updater.Drain();
  EXPECT_EQ(updater.got, std::vector<int>{WM_UPDATE_EXIT});
}

TEST_F(AppTest, TheUpdatersEndNowSavesThenEndsAndOtherNumbersAreIgnored) {
  {
    COrvaneDlg early;  // not started: no project to save, and no empty one written
    early.endProcess = [this](int code) { ended.push_back(code); };
    early.OnUpdateWake();
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_FALSE(fs::exists(root_ / "project" / "p.kxprj"));
    ended.clear();
  }
  auto app = MakeApp([&](COrvaneDlg&) {
    ASSERT_TRUE(plat::PostClassMessage(kOrvaneClass, WM_UPDATE_EXIT));  // not one Orvane takes
    ASSERT_TRUE(plat::PostClassMessage(kOrvaneClass, 4242));
    PumpMessagesFor(50);
    EXPECT_TRUE(ended.empty());
    ASSERT_TRUE(plat::PostClassMessage(kOrvaneClass, WM_ORVANE_END_NOW));
    WaitFor([&] { return !ended.empty(); });
  });
  app->InitInstance();
  EXPECT_EQ(ended, std::vector<int>{0});
  EXPECT_TRUE(fs::exists(root_ / "project" / "p.kxprj"));  // saved first
}

// "orvane path/to/file.kxprj" (the desktop entry's %f) opens that project;
// a file that is not a project is refused with File > Open's message and the
// saved project opens as without an argument.
TEST_F(AppTest, AProjectFileNamedAtTheStartIsOpened) {
  EXPECT_EQ(ProjectFileArgument({"orvane"}), QString());
  EXPECT_EQ(ProjectFileArgument({"orvane", ""}), QString());
  EXPECT_EQ(ProjectFileArgument({"orvane", "/data/shop.kxprj", "more"}), "/data/shop.kxprj");
  EXPECT_EQ(ProjectFileArgument({"orvane", "shop.kxprj"}), QDir::current().absoluteFilePath("shop.kxprj"));

  {
    Project other;
    Project::SetCurrent(&other);
    AddDefaultScreen(other);
    other.AddProgram();
    ASSERT_TRUE(other.Save(Home() + "shop.kxprj"));
    Project::SetCurrent(project.get());
  }
  WriteFile("notes.kxprj", "not a project");
  const struct {
    const char* file;
    int programs;
    std::vector<QString> messages;
    QString savePath;
  } cases[] = {
      {"shop.kxprj", 2, {}, Home() + "shop.kxprj"},
      {"notes.kxprj", 1, {LangText(u"IDD_ORVANE_DIALOG", u"1067")}, Home() + "project/p.kxprj"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile("setting.cfg", "[CONFIG]\nLanguage=2\nProgramSavePath=@project\\p.kxprj\n");
    fs::remove(root_ / "project" / "p.kxprj");
    std::vector<QString> messages;
    int programs = -1;
    QString savePath;
    auto app = MakeApp([&](COrvaneDlg& w) {
      programs = w.editor()->tree()->topLevelItem(0)->childCount();
      savePath = GetProgramSavePath();
    });
    app->windowMade = [&](COrvaneDlg& w) {
      w.messageBox = [&](const QString& text, unsigned) {
        messages.push_back(text);
        return IDOK;
      };
    };
    app->projectFile = ProjectFileArgument({"orvane", Home() + c.file});
    EXPECT_EQ(app->InitInstance(), 0);
    EXPECT_EQ(programs, c.programs);
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(savePath, c.savePath);
  }
}

TEST_F(AppTest, WakingTheUpdater) {
  COrvaneDlg w;
  std::vector<QString> asked;
  w.messageBox = [&](const QString& text, unsigned type) {
    asked.push_back(text);
    EXPECT_EQ(type, MB_ICONHAND);
    return IDOK;
  };
  w.OnInitDialog(false);
  EXPECT_EQ(w.commandAction(COrvaneDlg::ID_UPDATE_WAKE)->text(), "Check for updates");

  w.OnCommand(COrvaneDlg::ID_UPDATE_WAKE);  // none runs, none installed
  EXPECT_EQ(asked, std::vector<QString>{"The updater was not found in the program folder."});

  FakeUpdater updater(false);
  w.OnCommand(COrvaneDlg::ID_UPDATE_WAKE);
  updater.Drain();
  EXPECT_EQ(updater.got, std::vector<int>{WM_UPDATE_CHECK_NOW});
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(AppTest, TheAssociationIsWrittenOnceAndAgainOnlyWhenItNamesAnotherType) {
  const QString type = QString::fromUtf16(kProjectMimeType);
  EXPECT_EQ(IsFileAssociated(type, ".kxprj"), 0);
  MakeApp()->InitInstance();
  ASSERT_EQ(IsFileAssociated(type, ".kxprj"), 1);
  const fs::path package = fs::path(MimePackagePath(type).toStdString());
  const fs::path desktop = fs::path(DesktopEntryPath().toStdString());
  EXPECT_EQ(package, root_ / "xdg-data/mime/packages/application-x-kxprj.xml");
  EXPECT_NE(ReadFile(package).find("<glob pattern=\"*.kxprj\"/>"), std::string::npos);
  const std::string entry = ReadFile(desktop);
  EXPECT_NE(entry.find("MimeType=application/x-kxprj;\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Exec=\"" + QCoreApplication::applicationFilePath().toStdString() + "\" %f\n"),
            std::string::npos)
      << entry;

  // Present (in any letter case), even when it runs another program: kept.
  WriteFile(package.lexically_relative(root_),
            "<mime-info><mime-type type=\"APPLICATION/X-KXPRJ\"><glob pattern=\"*.KXPRJ\"/></mime-type></mime-info>");
  WriteFile(desktop.lexically_relative(root_), "[Desktop Entry]\nExec=/elsewhere/orvane %f\n");
  MakeApp()->InitInstance();
  EXPECT_EQ(ReadFile(desktop), "[Desktop Entry]\nExec=/elsewhere/orvane %f\n");

  // Naming another type: written again.
  WriteFile(package.lexically_relative(root_),
            "<mime-info><mime-type type=\"text/plain\"><glob pattern=\"*.kxprj\"/></mime-type></mime-info>");
  EXPECT_EQ(IsFileAssociated(type, ".kxprj"), 0);
  MakeApp()->InitInstance();
  EXPECT_EQ(IsFileAssociated(type, ".kxprj"), 1);
  EXPECT_NE(ReadFile(desktop).find("MimeType=application/x-kxprj;"), std::string::npos);

  fs::remove(desktop);  // half an association is none
  EXPECT_EQ(IsFileAssociated(type, ".kxprj"), 0);
}

TEST(DesktopExecLine, QuotesAndEscapesThePath) {
  const std::pair<QString, QString> cases[] = {
      {"/opt/Orvane/orvane", R"("/opt/Orvane/orvane" %f)"},
      {"/a b/$x\"y\\z%`", R"("/a b/\\$x\\"y\\\\z%%\\`" %f)"},
      {"/bad\nname", ""},
  };
  for (const auto& [path, line] : cases) EXPECT_EQ(DesktopExecLine(path), line) << path.toStdString();
}

// The real program, twice.
TEST_F(AppTest, ASecondProgramEndsWithTheNoticeAndTheFirstRunsOn) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("ORVANE_NOTICE_TIMEOUT_MS", "0");
  QProcess first;
  first.setProcessEnvironment(env);
  first.start(ORVANE_EXE, {});
  ASSERT_TRUE(first.waitForStarted());
  ASSERT_TRUE(WaitFor([] { return plat::ClassExists(kOrvaneClass); }));

  QProcess second;
  second.setProcessEnvironment(env);
  second.start(ORVANE_EXE, {});
  ASSERT_TRUE(second.waitForFinished(30000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(QString::fromLocal8Bit(second.readAllStandardError()).contains(QStringLiteral("Orvane is already running.")));

  EXPECT_EQ(first.state(), QProcess::Running);
  EXPECT_TRUE(plat::ClassExists(kOrvaneClass));
  // The first program listens before it fills its folder, so the folders
  // may come a little after its class.
  for (const char* dir : {"project", "UserData", "Temp"})
    EXPECT_TRUE(WaitFor([&] { return fs::is_directory(root_ / dir); })) << dir;

  // The updater's "end now" ends the first with 0.
  ASSERT_TRUE(plat::PostClassMessage(kOrvaneClass, WM_ORVANE_END_NOW));
  ASSERT_TRUE(first.waitForFinished(30000));
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first.exitCode(), 0);
  plat::InstanceLock lock;
  EXPECT_EQ(lock.Acquire(kOrvaneClass), plat::InstanceLock::Result::Acquired);
}

}  // namespace
}  // namespace orvane_test
