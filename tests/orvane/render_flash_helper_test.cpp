// The Flash host against a stand-in helper (a small script that speaks the
// helper's wire and stops answering where a case says), so that what the
// program does around a helper is tested without the runtime: the window's
// thread never waits for a helper that stops answering, at any request,
// and the movie fails after its limit; the helper gets only the environment
// it needs; the spare starts only when Flash is asked for and ends when
// unused; the next loop of a previewed movie plays on in its helper. With
// the real runtime: its renderer runs in the engine's sandbox.
#include <signal.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "flash_movies.h"
#include "flash_standin.h"
#include "render/flash_helper_process.h"
#include "render/flash_helpers.h"
#include "render/flash_wire.h"
#include "render/ruffle_flash_host.h"
#include "render_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Well below the waits the host must not make (the helpers' limits, 2.5 s
// here), well above a turn of a loaded machine's event loop (a start of a
// helper included).
constexpr qint64 kLongestGapMs = 1000;

// Runs the event loop until done() or the limit, and measures the longest
// time between two turns of a timer that fires every 5 ms: how long the
// window's thread was held.
qint64 LongestGapWhile(const std::function<bool()>& done, int limitMs) {
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0, longest = 0;
  QTimer sampler;
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  sampler.start(5);
  const QDeadlineTimer limit(limitMs);
  while (!done() && !limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  const qint64 now = clock.elapsed();
  return std::max(longest, now - last);
}

class FlashHelperTest : public RenderHomeTest {
 protected:
  void SetUp() override {
    RenderHomeTest::SetUp();
    WriteFile("movie.swf", StandInMovie(68).toStdString());
    WriteFile("large.swf", StandInMovie(256 << 10).toStdString());  // more than a pipe holds
    saved_ = DefaultFlashHelperLimits();
    SetDefaultFlashHelperLimits(Limits("ok"));
  }
  void TearDown() override {
    EndSpareFlashHelper();
    EndParkedFlashMovies();
    SetDefaultFlashHelperLimits(saved_);
    RenderHomeTest::TearDown();
  }
  // The stand-in in that mode, with short limits.
  FlashHelperLimits Limits(const QString& mode) { return FlashStandIn(Home() + "helper", mode, 2500); }
  QString Movie(const char* name = "movie.swf") { return Home() + name; }

  FlashHelperLimits saved_;
};

// At each request the helper may stop answering, the window's thread goes
// on, and the movie fails after its limit with its helper ended.
TEST_F(FlashHelperTest, AHelperThatStopsAnsweringNeverHoldsTheWindow) {
  const QString kCall = QStringLiteral("<invoke name=\"addText\"><arguments/></invoke>");
  struct Case {
    const char* mode;
    const char* movie;
    // What the page does each turn (a preview tick, the word-art editor's call).
    std::function<void(RuffleFlashHost&, QImage&)> turn;
  };
  const std::function<void(RuffleFlashHost&, QImage&)> capture = [](RuffleFlashHost& h, QImage& p) {
    h.IsLoading();
    h.Capture(p);
  };
  const std::function<void(RuffleFlashHost&, QImage&)> call = [&](RuffleFlashHost& h, QImage& p) {
    h.CallFunction(kCall);
    h.Capture(p);
  };
  const Case cases[] = {
      {"mute", "movie.swf", capture},       // the greeting
      {"mute-open", "movie.swf", call},     // the load, with a call before it has loaded
      {"mute-call", "movie.swf", call},     // a call's answer
      {"mute-step", "movie.swf", capture},  // a frame
      {"deaf", "large.swf", capture},       // the write of the movie into a pipe that nobody reads
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    RuffleFlashHost host(Limits(c.mode));
    QImage picture(32, 16, QImage::Format_RGB32);
    qint64 pid = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    const qint64 gap = LongestGapWhile(
        [&] {
          if (!pid && !host.failed()) {
            EXPECT_TRUE(host.Open(Movie(c.movie), QSize(32, 16)));
            EXPECT_TRUE(host.Play());
            pid = host.helperPid();
          }
          c.turn(host, picture);
          return host.failed();
        },
        10000);
    EXPECT_TRUE(host.failed()) << "the movie fails after its limit";
    EXPECT_GE(elapsed.elapsed(), 2000) << "and not before (of 2.5 s), for a wrong answer";
    EXPECT_LT(gap, kLongestGapMs) << "the window's thread was held";
    ASSERT_GT(pid, 0);
    for (const QDeadlineTimer limit(5000); !ProcessEnded(pid) && !limit.hasExpired();)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(ProcessEnded(pid)) << "the helper is ended";
    EXPECT_FALSE(host.CallFunction(kCall).ok);
  }
}

// The first question whether Flash plays answers at once; a helper that
// never greets makes Flash unavailable after the greeting's limit, and no
// helper is left running.
TEST_F(FlashHelperTest, TheFirstQuestionWhetherFlashPlaysDoesNotWait) {
  SetDefaultFlashHelperLimits(Limits("mute"));
  bool asked = false;
  const qint64 gap = LongestGapWhile(
      [&] {
        if (!asked) {
          asked = true;
          FlashRuntimeAvailable();
        }
        return !FlashRuntimeAvailable();
      },
      10000);
  EXPECT_LT(gap, kLongestGapMs);
  EXPECT_FALSE(FlashRuntimeAvailable());
  EXPECT_EQ(SpareFlashHelperPid(), 0);
}

// The helper's environment: only the names it needs pass.
TEST_F(FlashHelperTest, TheHelperGetsOnlyTheEnvironmentItNeeds) {
  QProcessEnvironment from;
  const struct {
    const char* name;
    bool passes;
  } names[] = {
      {"PATH", true},
      {"LD_LIBRARY_PATH", true},
      {"FONTCONFIG_FILE", true},
      {"LANG", true},
      {"TMPDIR", true},
      {"QTWEBENGINE_REMOTE_DEBUGGING", false},
      {"QTWEBENGINE_CHROMIUM_FLAGS", false},
      {"QTWEBENGINE_DISABLE_SANDBOX", false},
      {"LD_PRELOAD", false},
      {"DISPLAY", false},
      {"HOME", false},
      {"ORVANE_HOME", false},
      {"SSH_AUTH_SOCK", false},
  };
  for (const auto& n : names) from.insert(QString::fromLatin1(n.name), QStringLiteral("x"));
  const QProcessEnvironment env = FlashHelperEnvironment(from);
  for (const auto& n : names) EXPECT_EQ(env.contains(QString::fromLatin1(n.name)), n.passes) << n.name;

  // And the process as it runs.
  qputenv("QTWEBENGINE_REMOTE_DEBUGGING", "9222");
  FlashHelperProcess helper;
  ASSERT_TRUE(helper.Start(Limits("mute")));
  qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
  QByteArray environ;
  for (const QDeadlineTimer limit(5000); !limit.hasExpired();) {
    QFile file(QStringLiteral("/proc/%1/environ").arg(helper.pid()));
    // (Read once the process runs the stand-in, not the program's fork.)
    if (file.open(QIODevice::ReadOnly) && (environ = file.readAll()).size() > 0 && !environ.contains("ORVANE_HOME"))
      break;
    QThread::msleep(10);
  }
  EXPECT_FALSE(environ.contains("QTWEBENGINE_REMOTE_DEBUGGING")) << environ.toStdString();
  EXPECT_FALSE(environ.contains("ORVANE_HOME")) << environ.toStdString();
}

// No helper runs before Flash is asked for; the spare started then ends
// after its idle time.
TEST_F(FlashHelperTest, TheSpareStartsWhenAskedForAndEndsUnused) {
  EXPECT_EQ(SpareFlashHelperPid(), 0);
  {
    ScopedFlashHostFactory ruffle(RuffleFlashHostFactory());
    EXPECT_EQ(SpareFlashHelperPid(), 0) << "installing the backend starts nothing";
  }
  const int before = SetSpareFlashHelperIdleMs(300);
  EXPECT_TRUE(FlashRuntimeAvailable());
  const qint64 spare = SpareFlashHelperPid();
  ASSERT_GT(spare, 0);
  for (const QDeadlineTimer limit(10000); SpareFlashHelperPid() != 0 && !limit.hasExpired();)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(SpareFlashHelperPid(), 0);
  for (const QDeadlineTimer limit(5000); !ProcessEnded(spare) && !limit.hasExpired();)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(ProcessEnded(spare));
  SetSpareFlashHelperIdleMs(before);
}

// The next loop of a previewed movie takes the helper that played it and
// goes on at once; another stage, or a recording, gets a helper of its own;
// a call the movie answered before is not made again, and a different one
// starts the movie anew.
TEST_F(FlashHelperTest, TheNextLoopOfAPreviewedMoviePlaysOnInItsHelper) {
  const QString kCall = QStringLiteral("<invoke name=\"addText\"><arguments><string>A</string></arguments></invoke>");
  QImage picture(32, 16, QImage::Format_RGB32);
  qint64 first = 0;
  {
    RuffleFlashHost host;
    ASSERT_TRUE(host.Open(Movie(), QSize(32, 16)));
    ASSERT_TRUE(host.Play());
    ASSERT_TRUE(NextFrame(host, picture, 5000));
    ASSERT_TRUE(CallAnswer(host, kCall, 5000).ok);
    first = host.helperPid();
    host.Stop();
  }
  {
    RuffleFlashHost again;
    ASSERT_TRUE(again.Open(Movie(), QSize(32, 16)));
    EXPECT_EQ(again.helperPid(), first);
    EXPECT_TRUE(again.resumed());
    EXPECT_FALSE(again.IsLoading()) << "no load";
    const FlashCallResult answer = again.CallFunction(kCall);
    EXPECT_TRUE(answer.ok && !answer.pending) << "answered before";
    ASSERT_TRUE(again.Play());
    const QRgb before = picture.pixel(0, 0);
    ASSERT_TRUE(NextFrame(again, picture, 5000));
    EXPECT_NE(picture.pixel(0, 0), before) << "the movie plays on";
  }
  {
    RuffleFlashHost other;
    ASSERT_TRUE(other.Open(Movie(), QSize(16, 16)));
    EXPECT_NE(other.helperPid(), first) << "another stage";
  }
  {
    RuffleFlashHost recording;
    recording.SetFrameStep(90);
    ASSERT_TRUE(recording.Open(Movie(), QSize(32, 16)));
    EXPECT_NE(recording.helperPid(), first) << "a recording starts at the movie's start";
  }
  {
    RuffleFlashHost changed;
    ASSERT_TRUE(changed.Open(Movie(), QSize(32, 16)));
    ASSERT_EQ(changed.helperPid(), first);
    const FlashCallResult answer =
        changed.CallFunction(QStringLiteral("<invoke name=\"addText\"><arguments><string>B</string></arguments></invoke>"));
    EXPECT_TRUE(answer.pending);
    EXPECT_NE(changed.helperPid(), first) << "a changed text starts the movie anew";
    EXPECT_TRUE(changed.IsLoading());
  }
  for (const QDeadlineTimer limit(5000); !ProcessEnded(first) && !limit.hasExpired();)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(ProcessEnded(first)) << "the helper of the movie started anew is ended";
}

// The real helper: the engine's renderer runs in its sandbox (a seccomp
// filter, no "--no-sandbox"), and no debugging switch reaches the engine.
TEST_F(FlashHelperTest, TheRealHelpersRendererIsSandboxed) {
  if (const QString missing = FlashRuntimeMissing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
  SetDefaultFlashHelperLimits(saved_);
  ASSERT_TRUE(MakeTestMovies(Home() + "movies"));
  qputenv("QTWEBENGINE_REMOTE_DEBUGGING", "127.0.0.1:9222");
  RuffleFlashHost host;
  host.SetFrameStep(90);
  ASSERT_TRUE(host.Open(Home() + "movies/moving.swf", QSize(64, 32)));
  qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
  ASSERT_TRUE(host.Play());
  QImage picture(64, 32, QImage::Format_RGB32);
  ASSERT_TRUE(NextFrame(host, picture));
  // The helper's descendants: the engine's processes.
  std::vector<qint64> tree{host.helperPid()};
  for (size_t i = 0; i < tree.size(); ++i) {
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(tree[i]));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      QFile children(tasks.filePath(task) + "/children");
      if (children.open(QIODevice::ReadOnly))
        for (const QByteArray& child : children.readAll().split(' '))
          if (child.trimmed().toLongLong() > 0) tree.push_back(child.trimmed().toLongLong());
    }
  }
  // The renderer: forked by the engine's sandboxed zygote into a process
  // namespace of its own, under a seccomp filter.
  int sandboxed = 0;
  QString seen;
  for (const qint64 pid : tree) {
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!cmdline.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly)) continue;
    const QByteArray args = cmdline.readAll();
    EXPECT_FALSE(args.contains("--no-sandbox")) << args.toStdString();
    EXPECT_FALSE(args.contains("remote-debugging")) << args.toStdString();
    if (environ.open(QIODevice::ReadOnly)) {
      EXPECT_FALSE(environ.readAll().contains("QTWEBENGINE_REMOTE_DEBUGGING"));
    }
    QByteArray seccomp, nspid;
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith("Seccomp:")) seccomp = line.mid(8).trimmed();
      if (line.startsWith("NSpid:")) nspid = line.mid(6).simplified();
    }
    seen += QStringLiteral("%1 seccomp %2 pids %3: %4\n")
                .arg(pid)
                .arg(QString::fromLatin1(seccomp), QString::fromLatin1(nspid),
                     QString::fromLocal8Bit(args).replace(QChar(0), u' ').left(80));
    if (args.contains("--type=zygote") && !args.contains("--no-zygote-sandbox") && seccomp == "2" &&
        nspid.count(' ') >= 1)
      ++sandboxed;
  }
  EXPECT_GE(sandboxed, 1) << "no renderer in the sandbox:\n" << seen.toStdString();
}

}  // namespace
}  // namespace orvane_test
