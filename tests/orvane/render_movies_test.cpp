// The program's own Flash movies (data/flashword, data/flashback and
// data/flashback2, made by the build from Orvane/movies): every number that
// the editors offer has its movie, and the same sources make the same bytes.
// Through the real Flash runtime: every word-art template takes its text,
// shows it in frames that change, calls back once per line (three lines,
// three calls) and records the same bytes twice; the background packages
// play with the back.xml written for them, show its colour, and play with a
// count of 0 and of 30; hostile requests end as well. Skipped when the build
// could not make the movies (no Haxe) or the runtime is not built.
#include <QByteArray>
#include <algorithm>
#include <cstdlib>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QThread>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "flash_movies.h"
#include "model/area_payloads.h"
#include "model/text_field.h"
#include "render/background_player.h"
#include "render/ruffle_flash_host.h"
#include "render/swf.h"
#include "render/swf_dialog.h"
#include "render/tick_clock.h"
#include "render_support.h"
#include "support/temp_folder.h"

namespace orvane_test {
namespace {

using namespace orvane;

#ifdef ORVANE_MOVIE_DATA
constexpr bool kHaveMovies = true;
const QString kMovieData = QStringLiteral(ORVANE_MOVIE_DATA);
#else
constexpr bool kHaveMovies = false;
const QString kMovieData;
#endif

#define SKIP_WITHOUT_MOVIES()                                                  \
  if (!kHaveMovies) GTEST_SKIP() << "the build made no movies (no Haxe, or ORVANE_FLASH_MOVIES=OFF)"

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A compressed Flash movie of version 10 and at least its header.
bool IsMovie(const QByteArray& bytes) { return bytes.size() > 8 && bytes.startsWith("CWS") && bytes[3] == 10; }

// The package that background number n plays: numbers up to 100 the
// package n + 1 of data/flashback, numbers above it n - 100 of
// data/flashback2.
QString PackageOf(int number) {
  return number <= 100 ? QStringLiteral("%1/flashback/%2.fbk").arg(kMovieData).arg(number + 1)
                       : QStringLiteral("%1/flashback2/%2.fbk").arg(kMovieData).arg(number - 100);
}

TEST(ProgramMovies, EveryNumberOnOfferHasItsMovie) {
  SKIP_WITHOUT_MOVIES();
  // The word-art effects: template n + 1 for effect n.
  for (int effect = 0; effect < kWordArtEffectCount; ++effect)
    EXPECT_TRUE(IsMovie(Read(QStringLiteral("%1/flashword/%2").arg(kMovieData).arg(effect + 1)))) << effect;

  // The Flash tiles (kind 8, 0..21), the full catalogue's Flash entries
  // (kind 9, 49..178) and the short catalogue (kind 11, 0..37), as the
  // background players resolve them.
  struct Offer {
    int fileType;
    int from;
    int to;
  } offers[] = {{BACK_FLASH, 0, 21}, {BACK_GIF, 49, 178}, {BACK_BUILT_IN, 0, 37}};
  int flash = 0;
  for (const Offer& o : offers) {
    for (int v = o.from; v <= o.to; ++v) {
      BackgroundItem item;
      item.FileType = o.fileType;
      item.BackVaule = v;
      const BackgroundSource source = ResolveBackground(item);
      if (source.kind != BackgroundSource::Flash) continue;
      ++flash;
      EXPECT_TRUE(IsMovie(Read(PackageOf(source.number)))) << o.fileType << " " << v << " " << source.number;
    }
  }
  EXPECT_EQ(flash, 22 + 130 + 18);
  // The rest of the numbered packages, and the template of back.xml beside
  // them.
  for (int k = 1; k <= 101; ++k) EXPECT_TRUE(IsMovie(Read(PackageOf(k - 1)))) << k;
  EXPECT_TRUE(Read(kMovieData + QStringLiteral("/flashback/0.fbk")).contains("<PropertyData>"));
}

TEST(ProgramMovies, TheSameSourcesMakeTheSameBytes) {
  SKIP_WITHOUT_MOVIES();
#ifdef ORVANE_MAKE_MOVIES
  const QStringList tool = QStringLiteral(ORVANE_MAKE_MOVIES).split(u'|');
  test_support::TempFolder folder("movies");
  const QString out = QString::fromStdString(folder.path().string());
  QProcess make;
  make.start(tool[0], {tool[1], QStringLiteral("--haxe"), tool[2], QStringLiteral("--work"), out + "/work",
                       QStringLiteral("--out"), out + "/data"});
  ASSERT_TRUE(make.waitForFinished(600000)) << "make_movies.py did not end";
  ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
  int compared = 0;
  for (const QString& sub : {QStringLiteral("flashword"), QStringLiteral("flashback"), QStringLiteral("flashback2")}) {
    const QDir made(out + "/data/" + sub);
    for (const QString& name : made.entryList(QDir::Files)) {
      EXPECT_EQ(Read(made.filePath(name)), Read(kMovieData + u'/' + sub + u'/' + name)) << sub.toStdString() << "/"
                                                                                        << name.toStdString();
      ++compared;
    }
  }
  EXPECT_EQ(compared, 74 + 101 + 130);
#endif
}

// ---- Through the real runtime

// The movies of the build as the program folder's "data", a recording's
// frames, and recorders stepped a few at a time (one helper each).
class MoviesTest : public RenderHomeTest {
 protected:
  void SetUp() override {
    RenderHomeTest::SetUp();
    if (!kHaveMovies) GTEST_SKIP() << "the build made no movies (no Haxe, or ORVANE_FLASH_MOVIES=OFF)";
    if (const QString missing = FlashRuntimeMissing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    std::filesystem::create_directory_symlink(kMovieData.toStdString(), root_ / "data");
    SetFlashRandom([this] { return next_ += 7919; });
  }
  void TearDown() override {
    SetFlashRandom({});
    RenderHomeTest::TearDown();
  }

  // Steps the recorders until each has ended, on a clock that moves one
  // tick per turn once their movies have loaded (the load's own time limit
  // runs on the same clock), at most a few minutes of real time.
  struct Recording {
    FlashRecorder* recorder;
    std::function<bool()> waiting;  // the movie loads, or has not its text yet
  };
  static void Finish(const std::vector<Recording>& recordings, ManualTickClock& clock, uint32_t tickMs) {
    const QDeadlineTimer limit(300000);
    while (!limit.hasExpired()) {
      bool running = false, loading = false;
      for (const Recording& r : recordings) {
        running = running || !r.recorder->IsStopped();
        loading = loading || (!r.recorder->IsStopped() && r.waiting());
      }
      if (!running) return;
      if (loading)
        QThread::msleep(20);
      else
        clock.Advance(tickMs);
      for (const Recording& r : recordings) r.recorder->Step();
    }
  }

  static QString Guid(int n) { return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')); }
  QString PakOf(const QString& guid) const { return Home() + "Temp/" + guid + ".pak"; }

  // The frame k as its pixels.
  static std::vector<uint32_t> FrameOf(const Frames& f, int k) {
    std::vector<uint32_t> out;
    for (int y = 0; y < f.header().height; ++y)
      for (int x = 0; x < f.header().width; ++x) out.push_back(f.at(k, x, y));
    return out;
  }
  static bool Uniform(const std::vector<uint32_t>& pixels) {
    for (uint32_t p : pixels)
      if (p != pixels.front()) return false;
    return true;
  }
  // Frames that are not uniform, and frames that differ from the one before.
  static void Count(const Frames& f, int* drawn, int* changes) {
    *drawn = *changes = 0;
    std::vector<uint32_t> before;
    for (int k = 0; k < f.stored(); ++k) {
      std::vector<uint32_t> now = FrameOf(f, k);
      if (!Uniform(now)) ++*drawn;
      if (k > 0 && now != before) ++*changes;
      before = std::move(now);
    }
  }
  // A pixel of the colour, or near it: thin outlines are drawn smoothed.
  static bool Shows(const Frames& f, uint32_t colorRef) {
    auto near = [colorRef](uint32_t p) {
      for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((colorRef >> shift) & 0xFF)) > 0x40)
          return false;
      return true;
    };
    for (int k = 0; k < f.stored(); ++k)
      for (uint32_t p : FrameOf(f, k))
        if (near(p)) return true;
    return false;
  }

  uint32_t next_ = 0;
};

// Characters 8 pixels wide at 12 points (CJK 16): 18 letters in 64 pixels
// make three lines of six.
const test_support::BoxFont& Box() {
  static const test_support::BoxFont box = test_support::BoxFont::Clock();
  return box;
}

FlashWordItem ThreeLines(int effect, const QString& guid) {
  FlashWordItem item;
  item.ShowStr = QStringLiteral("ABCDEFGHIJKLMNOPQR");
  SetText(item.guid, guid);
  SetText(item.FontProp_FontName, u"宋体");
  item.FontProp_FontSize = 12;
  item.FontProp_FontColor = 0x00FFFF;  // yellow
  item.DelayTime = 0;  // a second per line
  item.PlayStyle = effect;
  return item;
}

// The templates and the packages run in batches, each a test case of its
// own (the suite gives every case a time limit; the build runs the batches
// one at a time, as each has a few helpers of several hundred megabytes),
// kAtOnce recordings at a time within a batch.
constexpr int kAtOnce = 4;
constexpr int kTemplatesPerBatch = 8;
constexpr int kRunsPerBatch = 8;

class WordArtTemplates : public MoviesTest, public testing::WithParamInterface<int> {};

TEST_P(WordArtTemplates, ShowTheirLinesAndCallBackOncePerLine) {
  ScopedFlashHostFactory ruffle(RuffleFlashHostFactory());
  ManualTickClock clock;
  // The first template of every batch is recorded twice.
  const int from = GetParam(), to = std::min(from + kTemplatesPerBatch, kWordArtEffectCount);
  auto twice = [from](int effect) { return effect == from; };
  for (int first = from; first < to; first += kAtOnce) {
    const int last = std::min(first + kAtOnce, to);
    std::vector<std::unique_ptr<CSwfDialog>> dialogs;
    std::vector<Recording> recorders;
    for (int e = first; e < last; ++e) {
      for (int round = 0; round < (twice(e) ? 2 : 1); ++round) {
        auto d = std::make_unique<CSwfDialog>(&Box());
        ASSERT_EQ(d->RenderFlashWord(ThreeLines(e, Guid(2 * e + round)), 64, 32, 0, true), 1) << e;
        EXPECT_EQ(d->lineCount(), 3);
        CSwfDialog* dialog = d.get();
        recorders.push_back({dialog, [dialog] { return dialog->host()->IsLoading() || dialog->loading(); }});
        dialogs.push_back(std::move(d));
      }
    }
    Finish(recorders, clock, CSwfDialog::kTickMs);
    int at = 0;
    for (int e = first; e < last; ++e) {
      for (int round = 0; round < (twice(e) ? 2 : 1); ++round, ++at) {
        const CSwfDialog& d = *dialogs[at];
        ASSERT_TRUE(d.IsRecordDone()) << "template " << e + 1;
        EXPECT_EQ(d.callCount(), 3) << "template " << e + 1;
      }
      const Frames f(PakOf(Guid(2 * e)));
      ASSERT_GT(f.stored(), 10) << "template " << e + 1;
      int drawn = 0, changes = 0;
      Count(f, &drawn, &changes);
      EXPECT_GT(drawn, f.stored() / 2) << "template " << e + 1 << " shows its text";
      EXPECT_GT(changes, 3) << "template " << e + 1 << " moves";
      if (twice(e)) {
        EXPECT_TRUE(Read(PakOf(Guid(2 * e))) == Read(PakOf(Guid(2 * e + 1))))
            << "template " << e + 1 << " recorded twice differs";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(MovieBatches, WordArtTemplates, testing::Range(0, kWordArtEffectCount, kTemplatesPerBatch),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Templates" + std::to_string(info.param + 1) + "To" +
                                  std::to_string(std::min(info.param + kTemplatesPerBatch, kWordArtEffectCount));
                         });

// The background runs: every tile with a count of 0 and of 30, and a few of
// the catalogue's packages, which play as they are.
struct BackgroundRun {
  int number;
  int count;
  int guid;  // of the frame file
};

std::vector<BackgroundRun> BackgroundRuns() {
  std::vector<BackgroundRun> runs;
  for (int n = 0; n < 22; ++n)
    for (int count : {0, 30}) runs.push_back({n, count, 1000 + 2 * n + (count ? 1 : 0)});
  for (int k = 1; k <= 130; k += 13) runs.push_back({100 + k, 0, 2000 + k});
  return runs;
}

class BackgroundPackages : public MoviesTest, public testing::WithParamInterface<int> {};

TEST_P(BackgroundPackages, PlayWithTheirBackXml) {
  ScopedFlashHostFactory ruffle(RuffleFlashHostFactory());
  ManualTickClock clock;
  // The tiles without a colour choice (their back.xml has no colour) draw
  // in colours of their own.
  const std::vector<int> noColour = {2, 4, 10, 13, 16, 18, 19, 20};
  // The flashes show each of theirs for a third of its period: with the
  // two of a count of 0, most frames may be empty.
  const std::vector<int> sparse = {12};
  constexpr uint32_t kGreen = 0x00FF00;  // a COLORREF
  const std::vector<BackgroundRun> runs = BackgroundRuns();
  const size_t from = static_cast<size_t>(GetParam()), to = std::min(from + kRunsPerBatch, runs.size());
  for (size_t first = from; first < to; first += kAtOnce) {
    const size_t last = std::min(first + kAtOnce, to);
    std::vector<std::unique_ptr<CBackSwfImage>> players;
    std::vector<Recording> recorders;
    for (size_t i = first; i < last; ++i) {
      auto p = std::make_unique<CBackSwfImage>();
      ASSERT_TRUE(p->Open(runs[i].number, Guid(runs[i].guid), 96, 48, kGreen, runs[i].count, true)) << runs[i].number;
      FlashHost* host = p->host();
      recorders.push_back({p.get(), [host] { return host->IsLoading(); }});
      players.push_back(std::move(p));
    }
    Finish(recorders, clock, 90);
    for (size_t i = first; i < last; ++i) {
      const BackgroundRun& r = runs[i];
      ASSERT_TRUE(players[i - first]->IsRecordDone()) << r.number << " count " << r.count;
      const Frames f(PakOf(Guid(r.guid)));
      int drawn = 0, changes = 0;
      Count(f, &drawn, &changes);
      const bool isSparse = std::find(sparse.begin(), sparse.end(), r.number) != sparse.end();
      EXPECT_GT(drawn, f.stored() / (isSparse ? 4 : 2)) << r.number << " count " << r.count;
      EXPECT_GT(changes, 3) << r.number << " count " << r.count;
      if (r.number < 22 && std::find(noColour.begin(), noColour.end(), r.number) == noColour.end()) {
        EXPECT_TRUE(Shows(f, kGreen)) << r.number << " count " << r.count << " shows its colour";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(MovieBatches, BackgroundPackages,
                         testing::Range(0, static_cast<int>(BackgroundRuns().size()), kRunsPerBatch),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Runs" + std::to_string(info.param + 1) + "To" +
                                  std::to_string(std::min<size_t>(info.param + kRunsPerBatch, BackgroundRuns().size()));
                         });

TEST_F(MoviesTest, HostileRequestsEndAsWell) {
  const QString tenThousand = QString(5000, u'国') + QString(5000, u'W');
  const QString rest = QStringLiteral("`64`32`SimSun`16`0`0`0`0`0xff0000`0xff0000`0xff0000`````true`1`1.0`0x0`1.swf``1000`1808`984`");
  const QString cases[] = {
      tenThousand + rest,
      QString(200, u'`'),
      QStringLiteral("AB^CD`64`32`No Such Font Anywhere`0`0`-100`0`0`0xff0000`0xff0000`0xff0000```````1.0`0x0`1.swf``1000```"),
  };
  for (int effect : {0, 42, 73}) {
    for (const QString& c : cases) {
      RuffleFlashHost host;
      int calls = 0;
      host.SetCallHandler([&](const QString&) { ++calls; });
      host.SetFrameStep(CSwfDialog::kTickMs);
      ASSERT_TRUE(host.Open(WordArtTemplatePath(effect), QSize(CSwfDialog::kStageWidth, CSwfDialog::kStageHeight)));
      ASSERT_TRUE(host.Play());
      const QString request = QStringLiteral("<invoke name=\"addText\" returntype=\"xml\"><arguments><string>") +
                              EscapeWordArtText(c) + QStringLiteral("</string></arguments></invoke>");
      QImage picture(64, 32, QImage::Format_RGB32);
      // As the word-art renderer does: asked again, a frame on, until the
      // movie has its callback.
      FlashCallResult answer = host.CallFunction(request);
      for (const QDeadlineTimer wait(CSwfDialog::kRequestWaitMs); !answer.ok && !wait.hasExpired();) {
        ASSERT_TRUE(host.Capture(picture)) << effect;
        QThread::msleep(20);
        answer = host.CallFunction(request);
      }
      ASSERT_TRUE(answer.ok) << effect << " " << answer.error.toStdString();
      // A line of at most a few seconds ends within 200 ticks (13 s).
      for (int tick = 0; tick < 200 && calls == 0; ++tick) ASSERT_TRUE(NextFrame(host, picture)) << effect;
      EXPECT_GE(calls, 1) << "template " << effect + 1 << " with " << c.left(20).toStdString();
    }
  }
}

}  // namespace
}  // namespace orvane_test
