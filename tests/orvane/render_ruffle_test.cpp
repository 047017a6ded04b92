// The real Flash host (orvane_flashhost with the Ruffle runtime) against
// movies made by the project's generator: a moving shape recorded twice at
// 90 ms gives frames that change tick by tick and the same file both times;
// a text handed in through a call is shown and the movie's call back
// reaches the handler; a hostile movie tries and reaches no listener; a
// helper killed during a recording fails that recording only; the next movie takes the
// helper started ahead, never one that has played a movie, and passes over
// one that has died; a movie that grows past the helper's memory limit while
// it loads fails its open. Skipped when the runtime is not built.
#include <signal.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>

#include "Common/framefile.h"
#include "flash_movies.h"
#include "platform/bytes.h"
#include "platform/process_memory.h"
#include "render/flash_wire.h"
#include "render/ruffle_flash_host.h"
#include "render/swf.h"
#include "render_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

const QString kGuid1 = QStringLiteral("00000000-0000-4000-8000-0000000000F1");
const QString kGuid2 = QStringLiteral("00000000-0000-4000-8000-0000000000F2");

bool Uniform(const QImage& picture) {
  const QRgb first = picture.pixel(0, 0);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) != first) return false;
  return true;
}

class RuffleTest : public RenderHomeTest {
 protected:
  void SetUp() override {
    RenderHomeTest::SetUp();
    if (const QString missing = FlashRuntimeMissing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    ASSERT_TRUE(listener_.listen(QHostAddress::LocalHost, 0));
    movies_ = Home() + "movies/";
    ASSERT_TRUE(MakeTestMovies(movies_, listener_.serverPort()));
    SetFlashRandom([this] { return next_ += 7919; });
  }
  void TearDown() override {
    SetFlashRandom({});
    RenderHomeTest::TearDown();
  }

  // Steps a recording to its end (on the real clock, at most a minute).
  static void Finish(CSwf& swf) {
    const QDeadlineTimer limit(60000);
    while (!swf.IsStopped() && !limit.hasExpired()) swf.Step();
  }
  // Captures once the movie has loaded and drawn (at most a minute).
  static bool Loaded(RuffleFlashHost& host, QImage& picture) { return NextFrame(host, picture); }

  QTcpServer listener_;
  QString movies_;
  uint32_t next_ = 0;
};

TEST_F(RuffleTest, AMovingShapeRecordsTheSameFramesEachTime) {
  ScopedFlashHostFactory ruffle(RuffleFlashHostFactory());
  for (const QString& guid : {kGuid1, kGuid2}) {
    CSwf swf;
    ASSERT_TRUE(swf.StartRecording(movies_ + "moving.swf", guid, 256, 64, 1));
    Finish(swf);
    ASSERT_TRUE(swf.IsRecordDone()) << guid.toStdString();
  }
  const Frames one(Home() + "Temp/" + kGuid1 + ".pak"), two(Home() + "Temp/" + kGuid2 + ".pak");
  // (1 + 1) s of 90-ms ticks, less the first, which the show probe takes.
  EXPECT_EQ(one.header().frameCount, 21);
  ASSERT_EQ(one.stored(), one.header().frameCount);
  QFile a(Home() + "Temp/" + kGuid1 + ".pak"), b(Home() + "Temp/" + kGuid2 + ".pak");
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  EXPECT_TRUE(a.readAll() == b.readAll()) << "two recordings of one movie differ";
  // The square moves every tick: no two ticks in a row look the same.
  auto frame = [&](int k) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 256; ++x) pixels.push_back(one.at(k, x, y));
    return pixels;
  };
  for (int k = 1; k < one.stored(); ++k) EXPECT_NE(frame(k), frame(k - 1)) << "tick " << k;
  // The stage's colours: the dark blue ground and the red square.
  EXPECT_EQ(one.at(0, 128, 4), 0x400000u);
}

TEST_F(RuffleTest, ACallReachesTheMovieAndItsCallReachesTheHandler) {
  RuffleFlashHost host;
  QStringList calls;
  host.SetCallHandler([&](const QString& call) { calls.append(call); });
  host.SetFrameStep(90);
  ASSERT_TRUE(host.Open(movies_ + "text.swf", QSize(256, 64)));
  ASSERT_TRUE(host.Play());
  QImage picture(256, 64, QImage::Format_RGB32);
  picture.fill(0xFF123456);
  ASSERT_TRUE(Loaded(host, picture));
  EXPECT_TRUE(Uniform(picture)) << "no text yet";
  EXPECT_EQ(picture.pixel(0, 0), 0xFF000000) << "the movie's black stage";

  const FlashCallResult result = CallAnswer(
      host, "<invoke name=\"setText\" returntype=\"xml\"><arguments><string>HELLO &amp; 中</string></arguments></invoke>");
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  EXPECT_EQ(result.answer, "<undefined/>");
  ASSERT_TRUE(NextFrame(host, picture));
  EXPECT_FALSE(Uniform(picture)) << "the text is shown";
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0],
            "<invoke name=\"textShown\" returntype=\"xml\"><arguments><string>HELLO &amp; 中</string></arguments>"
            "</invoke>");
  EXPECT_FALSE(CallAnswer(host, "<invoke name=\"noSuchCallback\"><arguments/></invoke>").answer.contains("HELLO"));
  EXPECT_FALSE(host.failed());
}

// The hostile movie reports each attempt after making it, and the outcome
// of its XML load: so the attempts are seen made, and refused.
TEST_F(RuffleTest, AHostileMovieTriesEverythingAndReachesNothing) {
  RuffleFlashHost host;
  QStringList calls;
  host.SetCallHandler([&](const QString& call) { calls.append(call); });
  host.SetFrameStep(90);
  ASSERT_TRUE(host.Open(movies_ + "hostile.swf", QSize(256, 64)));
  ASSERT_TRUE(host.Play());
  QImage picture(256, 64, QImage::Format_RGB32);
  ASSERT_TRUE(Loaded(host, picture));
  // The calls named "tried" and "xmlLoaded", with their one argument.
  static const QRegularExpression reported(
      QStringLiteral("^<invoke name=\"(tried|xmlLoaded)\" returntype=\"xml\"><arguments><(string|true|false)/?>"
                     "(?:([^<]*)</string>)?</arguments></invoke>$"));
  auto reports = [&] {
    QStringList out;
    for (const QString& call : calls)
      if (const QRegularExpressionMatch m = reported.match(call); m.hasMatch())
        out << (m.captured(1) == u"tried" ? m.captured(3) : m.captured(1) + u'=' + m.captured(2));
    return out;
  };
  // The XML load ends when its request is blocked: a few frames (bounded).
  for (int i = 0; i < 200 && !reports().contains(QStringLiteral("xmlLoaded=false")); ++i) {
    ASSERT_TRUE(NextFrame(host, picture));
  }
  // loadVariables, loadMovieNum, XML.load, getURL("javascript:..."), a
  // navigation and a script as a function name: each was made...
  EXPECT_EQ(reports(), (QStringList{"loadVariables", "loadMovieNum", "XML.load", "javascript", "navigation",
                                    "script name", "xmlLoaded=false"}))
      << calls.join(u'\n').toStdString();
  // ... and none reached the listener.
  EXPECT_FALSE(listener_.waitForNewConnection(200)) << "the movie reached the loopback listener";
  // The script named as a function comes back as a call, never run.
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const QString& c) { return c.startsWith("<invoke name=\"(function(){fetch("); }),
            1);
  EXPECT_EQ(picture.pixel(20, 20), 0xFFFFFF00) << "the movie itself plays";
}

// The private home that a helper's engine keeps its files in, from the
// environment that the helper gave the engine's processes (its own, as
// /proc shows it, is the one it was started with).
QString HelperHome(qint64 pid) {
  const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile children(tasks.filePath(task) + QStringLiteral("/children"));
    if (!children.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& child : children.readAll().split(' ')) {
      QFile environ(QStringLiteral("/proc/%1/environ").arg(QString::fromLatin1(child.trimmed())));
      if (child.trimmed().isEmpty() || !environ.open(QIODevice::ReadOnly)) continue;
      for (const QByteArray& entry : environ.readAll().split('\0'))
        if (entry.startsWith("HOME=/tmp/")) return QString::fromLocal8Bit(entry.mid(5));
    }
  }
  return {};
}

TEST_F(RuffleTest, AKilledHelperFailsItsRecordingOnly) {
  ScopedFlashHostFactory ruffle(RuffleFlashHostFactory());
  WriteFile("Temp/" + kGuid1.toStdString() + ".pak", "an earlier recording");
  {
    CSwf swf;
    ASSERT_TRUE(swf.StartRecording(movies_ + "moving.swf", kGuid1, 256, 64, 10));
    const QDeadlineTimer limit(60000);
    while (swf.recordedFrames() < 5 && !swf.IsStopped() && !limit.hasExpired()) swf.Step();
    auto* host = dynamic_cast<RuffleFlashHost*>(swf.host());
    ASSERT_TRUE(host && host->helperPid() > 0);
    const QString home = HelperHome(host->helperPid());
    ASSERT_TRUE(home.startsWith("/tmp/orvane-flashhost-") && QFileInfo(home).isDir()) << home.toStdString();
    ::kill(static_cast<pid_t>(host->helperPid()), SIGKILL);
    Finish(swf);
    EXPECT_TRUE(swf.IsRecordFailed());
    // Killed, the helper leaves no folder behind.
    for (const QDeadlineTimer limit(10000); QFileInfo::exists(home) && !limit.hasExpired();) QThread::msleep(20);
    EXPECT_FALSE(QFileInfo::exists(home)) << home.toStdString();
  }
  EXPECT_EQ(ReadFile("Temp/" + kGuid1.toStdString() + ".pak"), "an earlier recording");
  CSwf next;
  ASSERT_TRUE(next.StartRecording(movies_ + "moving.swf", kGuid2, 128, 32, 0));
  Finish(next);
  EXPECT_TRUE(next.IsRecordDone());
}

TEST_F(RuffleTest, TheNextMovieTakesTheReadyHelperAndEveryMovieHasItsOwn) {
  EndSpareFlashHelper();
  EXPECT_EQ(SpareFlashHelperPid(), 0);
  RuffleFlashHost first;
  first.SetFrameStep(90);
  ASSERT_TRUE(first.Open(movies_ + "moving.swf", QSize(256, 64)));
  ASSERT_TRUE(first.Play());
  QImage picture(256, 64, QImage::Format_RGB32);
  ASSERT_TRUE(Loaded(first, picture));
  // Once the movie has loaded, the next one's helper is started.
  const qint64 spare = SpareFlashHelperPid();
  ASSERT_GT(spare, 0);
  EXPECT_NE(spare, first.helperPid());

  RuffleFlashHost second;
  QStringList calls;
  second.SetCallHandler([&](const QString& call) { calls.append(call); });
  second.SetFrameStep(90);
  ASSERT_TRUE(second.Open(movies_ + "text.swf", QSize(256, 64)));
  EXPECT_EQ(second.helperPid(), spare) << "the ready helper plays the second movie";
  ASSERT_TRUE(second.Play());
  ASSERT_TRUE(Loaded(second, picture));
  ASSERT_TRUE(CallAnswer(second, "<invoke name=\"setText\" returntype=\"xml\"><arguments><string>HI</string>"
                                 "</arguments></invoke>")
                  .ok);
  ASSERT_TRUE(NextFrame(second, picture));
  EXPECT_EQ(calls.size(), 1);
  EXPECT_NE(first.helperPid(), second.helperPid());
  ASSERT_TRUE(NextFrame(first, picture));
  EXPECT_EQ(picture.pixel(128, 4), 0xFF000040u) << "the first movie plays on in its own helper";

  // A spare that has died is passed over.
  const qint64 next = SpareFlashHelperPid();
  ASSERT_GT(next, 0);
  ASSERT_NE(next, spare);
  ::kill(static_cast<pid_t>(next), SIGKILL);
  for (const QDeadlineTimer limit(10000); !ProcessEnded(next) && !limit.hasExpired();) QThread::msleep(10);
  RuffleFlashHost third;
  third.SetFrameStep(90);
  ASSERT_TRUE(third.Open(movies_ + "moving.swf", QSize(256, 64)));
  EXPECT_NE(third.helperPid(), next);
  ASSERT_TRUE(third.Play());
  EXPECT_TRUE(Loaded(third, picture));
  EXPECT_FALSE(third.failed());
}

// The helper run by itself and spoken to over its pipes as the program
// speaks to it, with the arguments that a test gives; its whole process
// group ends with it.
class HelperRun {
 public:
  explicit HelperRun(const QStringList& extra) {
    process_.setProgram(FlashHelperPath());
    process_.setArguments(QStringList{QStringLiteral("--runtime"), FlashRuntimePath()} + extra);
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.setChildProcessModifier([] { setsid(); });
    process_.start();
    process_.waitForStarted(10000);
  }
  ~HelperRun() {
    if (const qint64 pid = process_.processId(); pid > 0 && process_.state() != QProcess::NotRunning)
      ::kill(static_cast<pid_t>(-pid), SIGKILL);
    process_.waitForFinished(10000);
  }
  HelperRun(const HelperRun&) = delete;
  HelperRun& operator=(const HelperRun&) = delete;

  void Send(uint8_t kind, const QByteArray& payload = {}) {
    QByteArray message(4, '\0');
    plat::PutLE32(reinterpret_cast<uint8_t*>(message.data()), static_cast<uint32_t>(payload.size() + 1));
    message.append(static_cast<char>(kind));
    process_.write(message + payload);
    process_.waitForBytesWritten(10000);
  }
  // Opens the movie on a 256 x 64 stage.
  void Open(const QByteArray& movie) {
    QByteArray p;
    auto u32 = [&p](uint32_t v) {
      uint8_t b[4];
      plat::PutLE32(b, v);
      p.append(reinterpret_cast<const char*>(b), 4);
    };
    u32(256);
    u32(64);
    p.append('\2').append('\0');
    p.append(QByteArray(8, '\xff'));  // no background colour
    u32(9);
    p.append("movie.swf");
    u32(static_cast<uint32_t>(movie.size()));
    p.append(movie);
    u32(0);
    Send(kFlashOpen, p);
  }
  // The next answer within a minute; nothing when the helper ended first.
  std::optional<FlashAnswer> Next() {
    const QDeadlineTimer limit(60000);
    for (;;) {
      buffer_ += process_.readAllStandardOutput();
      if (buffer_.size() >= 4) {
        const uint32_t n = plat::GetLE32(reinterpret_cast<const uint8_t*>(buffer_.constData()));
        if (buffer_.size() - 4 >= n) {
          FlashAnswer answer;
          const bool ok = ParseFlashAnswer(QByteArrayView(buffer_).sliced(4, n), &answer);
          buffer_.remove(0, 4 + n);
          if (!ok) return std::nullopt;
          return answer;
        }
      }
      if (limit.hasExpired() || (process_.state() == QProcess::NotRunning && process_.bytesAvailable() == 0))
        return std::nullopt;
      process_.waitForReadyRead(50);
    }
  }
  qint64 pid() const { return process_.processId(); }
  // The exit status once the helper has ended (within a minute), else -1.
  int Ended() {
    if (!process_.waitForFinished(60000) || process_.exitStatus() != QProcess::NormalExit) return -1;
    return process_.exitCode();
  }

 private:
  QProcess process_;
  QByteArray buffer_;
};

// The helper's memory limit holds while a movie loads: a movie whose first
// frame grows by half a gigabyte fails its open with the reason, and the
// helper ends, while a plain movie opens under the same limit.
TEST_F(RuffleTest, AMovieThatGrowsWhileItLoadsFailsItsOpen) {
  QFile moving(movies_ + "moving.swf"), growing(movies_ + "growing.swf");
  ASSERT_TRUE(moving.open(QIODevice::ReadOnly) && growing.open(QIODevice::ReadOnly));
  const QByteArray plain = moving.readAll(), grower = growing.readAll();
  // What a helper holds once a plain movie has loaded, with the default limit.
  int64_t loaded = 0;
  {
    HelperRun helper({});
    helper.Send(kFlashHello);
    ASSERT_EQ(helper.Next().value_or(FlashAnswer{}).kind, kFlashHello);
    helper.Open(plain);
    ASSERT_EQ(helper.Next().value_or(FlashAnswer{}).kind, kFlashOpened);
    loaded = plat::ProcessTreeResident(static_cast<long>(helper.pid()));
    ASSERT_GT(loaded, 0);
  }
  const QString limit = QString::number(loaded + (int64_t{256} << 20));
  struct Case {
    const char* name;
    const QByteArray& movie;
    uint8_t answer;
  } cases[] = {{"moving", plain, kFlashOpened}, {"growing", grower, kFlashError}};
  for (const Case& c : cases) {
    HelperRun helper({QStringLiteral("--memory-limit"), limit});
    helper.Send(kFlashHello);
    ASSERT_EQ(helper.Next().value_or(FlashAnswer{}).kind, kFlashHello) << c.name;
    helper.Open(c.movie);
    const std::optional<FlashAnswer> answer = helper.Next();
    ASSERT_TRUE(answer) << c.name << ": no answer";
    EXPECT_EQ(answer->kind, c.answer) << c.name << ": " << answer->text.toStdString();
    if (c.answer == kFlashError) {
      EXPECT_TRUE(answer->text.startsWith("the movie needs more memory than the helper may take"))
          << answer->text.toStdString();
      EXPECT_EQ(helper.Ended(), 4);
    }
  }
}

// What the preview and the checks ask: the real backend is there; a missing
// movie, a file that is not a movie and a cut-off one fail to open.
TEST_F(RuffleTest, DamagedAndMissingMoviesFail) {
  ScopedFlashHostFactory ruffle(RuffleFlashHostFactory());
  EXPECT_TRUE(FlashHostCanPlay());
  WriteFile("movies/cut.swf", ReadFile("movies/moving.swf").substr(0, 100));
  WriteFile("movies/text.txt", "not a movie at all");
  WriteFile("movies/empty.swf", "");
  for (const char* file : {"none.swf", "cut.swf", "text.txt", "empty.swf"}) {
    RuffleFlashHost host;
    EXPECT_FALSE(host.Open(movies_ + file, QSize(64, 32))) << file;
    EXPECT_EQ(host.helperPid(), 0) << file;
  }
}

}  // namespace
}  // namespace orvane_test
