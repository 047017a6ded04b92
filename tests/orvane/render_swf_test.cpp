// The Flash player and recorder over the scripted host: back.xml of the
// numbered backgrounds, which package a background number plays, the show
// probes, the recording's ticks, frames and header, its ends (play time,
// deadline, failed capture), colour reduction, and the preview's openers
// with no Flash runtime.
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

#include "Common/framefile.h"
#include "core/gui_routines.h"
#include "model/program_records.h"
#include "render/flash_host.h"
#include "render/player_media.h"
#include "render/swf.h"
#include "render/tick_clock.h"
#include "render_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Names both the Temp folder of a background and the .pak of a recording. It has no braces, since
// the name check turns the braced form down.
const QString kGuid = QStringLiteral("00000000-0000-4000-8000-00000000002A");

// A random sequence that the test knows: 0, 1, 2, ...
FlashScript Script(int blankTicks, int failCaptureAt = 0, uint32_t blankColor = 0) {
  // With a failCaptureAt of 0 no capture fails: the blank movie below passes 0 and runs its 11
  // ticks, while 3 ends the recording at tick 3.
  FlashScript script;
  script.blankTicks = blankTicks;
  script.failCaptureAt = failCaptureAt;
  script.blankColor = blankColor;
  return script;
}

// Replaces the Flash code's random source for as long as the object lives, so that picks made at
// random come out the same on each run.
class CountingRandom {
 public:
  CountingRandom() {
    // The lambda keeps this, so the object must stay where it was built; a copy would leave the
    // source pointing at the old one.
    SetFlashRandom([this] { return next_++; });
  }
  // Takes the lambda out before next_ is gone; otherwise a later random pick would run on a
  // destroyed object.
  ~CountingRandom() { SetFlashRandom({}); }

 private:
  uint32_t next_ = 0;
};

// Each test gets a new fixture and program folder with the empty back.xml template in place; the
// movie files are written by the tests that need them.
class SwfTest : public RenderHomeTest {
 protected:
  void SetUp() override {
    // Must come first, because the template is written into the folders that the base prepares.
    RenderHomeTest::SetUp();
    // Package file 0 is no movie but the template that WriteBackXml fills: PropertyData starts
    // empty, so BackXml() returns just what was added.
    WriteFile("data/flashback/0.fbk", "<?xml version=\"1.0\"?>\n<PropertyData>\n</PropertyData>\n");
  }
  // back.xml's elements inside PropertyData, as name=value.
  std::vector<std::string> BackXml() const {
    // Entries keep the order of the file, so comparing whole lists also checks the order in which
    // the elements were written.
    std::vector<std::string> out;
    pugi::xml_document doc;
    const std::string text = ReadFile(("Temp/" + kGuid + "/back.xml").toStdString());
    // A broken file gives one marker entry, so a comparison fails with a readable text instead of
    // looking like an empty PropertyData.
    if (!doc.load_string(text.c_str())) return {"(not well formed)"};
    // Without a PropertyData element pugixml hands back an empty node, whose children are an empty
    // range, so the list is empty and nothing crashes.
    for (pugi::xml_node n : doc.child("PropertyData").children())
      out.push_back(std::string(n.name()) + "=" + n.text().get());
    return out;
  }
  // Steps the recorder on the clock, 90 ms a step, until it stops (bounded).
  static int RunToEnd(CSwf& swf, ManualTickClock& clock) {
    int steps = 0;
    // The bound turns a recorder that never stops into failed checks in the caller instead of a
    // test that hangs.
    while (!swf.IsStopped() && steps < 10000) {
      // Time has to move before the step: Step does nothing until the next tick of 90 ms is due.
      clock.Advance(90);
      swf.Step();
      ++steps;
    }
    return steps;
  }
  QString Pak() const { return Home() + "Temp/" + kGuid + ".pak"; }

  // As a member it is in place before SetUp and leaves after TearDown, and the sequence starts
  // again at 0 for each test.
  CountingRandom random_;
};

TEST_F(SwfTest, BackXmlHoldsTheElementsOfEachPackage) {
  // 200 x 100 with count 0: c = 5 * 2 = 10, a third 3.
  const std::vector<std::vector<std::string>> expected = {
      {"Background.StarNumber=10", "Background.StarColor=#0080ff"},
      {"Background.ParticleCount=10", "Background.ParticleColor=#0080ff"},
      {"Background.RainNumber=10", "Background.PlaySound=False", "Background.SoundVolume=0"},
      {"Background.SnowNumber=10", "Background.SnowColor=#0080ff"},
      {"Background.DropNumber=10"},
      {"Background.CircleCount=10", "Background.CircleColor=#0080ff"},
      {"Background.SpinColor=#0080ff", "Background.SpinSpeed=1", "Background.SpinCenterX=0",
       "Background.SpinCenterY=0"},
      {"Background.MoveDirection=Top to Bottom", "Background.MoveSpeed=1", "Background.LineColor=#0080ff",
       "Background.LineThick=2", "Background.IntervalThick=10"},
      {"Background.StarCount=10", "Background.StarColor=#0080ff"},
      {"Background.StarCount=10", "Background.StarColor=#0080ff"},
      {"Background.FireworkNumber=3"},
      {"Background.HeartCount=3", "Background.Heart1Color=#0080ff", "Background.Heart2Color=#ffff00"},
      {"Background.CameraNumber=10", "Background.CameraColor=#0080ff"},
      {"Background.StarNumber=30"},
      {"Background.ArrowNumber=10", "Background.ArrowColor=#0080ff"},
      {"Background.ParticleNumber=40", "Background.ParticleColor=#0080ff"},
      {"Background.ChippingNumber=10"},
      {"Background.FlowerNumber=20", "Background.Color1=#0080ff", "Background.Color2=#0080ff",
       "Background.Color3=#ffff00", "Background.Color4=#ff00ff"},
      {"Background.LeafNumber=10"},
      {"Background.StarNumber=20"},
      {"Background.Flicker=True"},
      {"Background.CircleColor=#0080ff", "Background.CircleCenterX=0", "Background.CircleCenterY=0"},
      {},  // package 23: the size only
  };
  for (int k = 1; k <= 23; ++k) {
    WriteFile("data/flashback/" + std::to_string(k) + ".fbk", "movie " + std::to_string(k));
    // Background numbers count from 0 and package files from 1, hence k - 1. The colour has red in
    // its low byte: 0x00FF8000 is red 00, green 80, blue FF, written as #0080ff.
    ASSERT_EQ(CBackSwfImage::WriteBackXml(k - 1, kGuid, 200, 100, 0x00FF8000, 0), 1) << k;
    // The size comes first in each package; for package 23 these two elements are the whole
    // content.
    std::vector<std::string> want = {"Movie.Width=200", "Movie.Height=100"};
    want.insert(want.end(), expected[size_t(k - 1)].begin(), expected[size_t(k - 1)].end());
    EXPECT_EQ(BackXml(), want) << "package " << k;
  }
}

// A count above 0 is taken as given up to 30: 7 stays 7, 31 becomes 30. Otherwise it comes from
// the size, and 48 x 64 must give exactly 1, which shows that whole multiples are not rounded up
// once more.
TEST_F(SwfTest, BackXmlCountsAndColours) {
  WriteFile("data/flashback/1.fbk", "movie");
  struct Case {
    int width, height, count;
    // Red is the low byte, so 0x00123456 must come out reversed, as #563412.
    uint32_t colour;
    std::string number, colourText;
  } cases[] = {
      {200, 100, 0, 0x00FF8000, "10", "#0080ff"},  // ceil(200/48) * ceil(100/64)
      {1000, 400, 0, 0, "30", "#ff0000"},          // 21 * 7 = 147, at most 30; colour 0 is red
      {48, 64, 0, 0x000000FF, "1", "#ff0000"},
      {200, 100, -4, 0x00123456, "10", "#563412"},  // below 0: picked as for 0
      {200, 100, 7, 0x00FFFFFF, "7", "#ffffff"},
      {200, 100, 31, 0x00000080, "30", "#800000"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(CBackSwfImage::WriteBackXml(0, kGuid, c.width, c.height, c.colour, c.count), 1);
    const std::vector<std::string> xml = BackXml();
    // Still four after each round, so a write starts again from the template and does not add to
    // the last back.xml. It also guards the indexes below.
    ASSERT_EQ(xml.size(), 4u);
    EXPECT_EQ(xml[2], "Background.StarNumber=" + c.number) << c.width << "x" << c.height << " " << c.count;
    EXPECT_EQ(xml[3], "Background.StarColor=" + c.colourText) << c.colour;
  }
}

TEST_F(SwfTest, BackgroundNumbersChooseTheirPackage) {
  WriteFile("data/flashback/1.fbk", "package one");
  // Shared by the hosts that the factory makes, so opened and stages list the Open calls of this
  // test in order: entry 0 is zero, entry 1 is above.
  auto log = std::make_shared<FlashHostLog>();
  ScopedFlashHostFactory scripted(ScriptedFlashHostFactory({}, log));

  CBackSwfImage zero;
  ASSERT_TRUE(zero.Open(0, kGuid, 200, 100, 0, 0, false));
  EXPECT_EQ(ReadFile(("Temp/" + kGuid + "/1.fbk").toStdString()), "package one");
  EXPECT_TRUE(QFile::exists(Home() + "Temp/" + kGuid + "/back.xml"));
  ASSERT_EQ(log->opened.size(), 1);
  // The movie is played from its copy in Temp, in the same folder as back.xml, not from
  // data/flashback.
  EXPECT_EQ(log->opened[0], Home() + "Temp/" + kGuid + "/1.fbk");
  // The stage does not follow the 200 x 100 asked for; that size reaches a numbered background
  // through back.xml. Above 100, where there is no back.xml, the stage itself takes the size.
  EXPECT_EQ(log->stages[0], QSize(1150, 525));
  EXPECT_EQ(zero.playTime(), 5000);
  EXPECT_TRUE(zero.host()->IsPlaying());
  EXPECT_TRUE(zero.host()->properties().loop);

  // Clears what the first Open left, so that the folder check below can only see what the second
  // one writes.
  QDir(Home() + "Temp/" + kGuid).removeRecursively();
  CBackSwfImage above;
  ASSERT_TRUE(above.Open(105, kGuid, 200, 100, 0, 0, false));
  // Above 100 the package is the number less 100, 105 giving 5, and is opened where it lies,
  // without a copy.
  EXPECT_EQ(log->opened[1], Home() + "data/flashback2/5.fbk");
  EXPECT_EQ(log->stages[1], QSize(200, 100));
  EXPECT_FALSE(QDir(Home() + "Temp/" + kGuid).exists()) << "no back.xml above 100";

  CBackSwfImage recording;
  ASSERT_TRUE(recording.Open(101, kGuid, 20, 10, 0, 0, true));
  // When recording, the play time counts ticks of 90 ms and not milliseconds: 5000 / 90 = 55,
  // rounded down.
  EXPECT_EQ(recording.playTime(), 55);
}

TEST_F(SwfTest, BackXmlIsWrittenBeforeTheHostIsAskedAndBadTemplatesOpenTheMovieAnyway) {
  WriteFile("data/flashback/4.fbk", "package four");
  // No Flash runtime: the movie does not open, back.xml is there all the same.
  CBackSwfImage unavailable;
  EXPECT_FALSE(unavailable.Open(3, kGuid, 200, 100, 0, 0, false));
  // Width, height and the two snow elements: background 3 is package 4.
  EXPECT_EQ(BackXml().size(), 4u);

  auto log = std::make_shared<FlashHostLog>();
  ScopedFlashHostFactory scripted(ScriptedFlashHostFactory({}, log));
  const std::pair<const char*, std::string> templates[] = {
      {"not well formed", "<PropertyData><Open></PropertyData>"},
      {"no PropertyData", "<?xml version=\"1.0\"?><Other/>"},
      {"missing", ""},
  };
  for (const auto& [what, text] : templates) {
    // Only "missing" begins with m; that case deletes the template instead of writing one.
    if (*what == 'm') {
      QFile::remove(Home() + "data/flashback/0.fbk");
    } else {
      WriteFile("data/flashback/0.fbk", text);
    }
    EXPECT_EQ(CBackSwfImage::WriteBackXml(3, kGuid, 200, 100, 0, 0), 0) << what;
    if (*what != 'm') {
      // A template that cannot be filled still arrives as back.xml, copied unchanged, although the
      // call returns 0.
      EXPECT_EQ(ReadFile(("Temp/" + kGuid + "/back.xml").toStdString()), text) << what;
    }
    CBackSwfImage swf;
    // Open goes on after a failed back.xml; only the host decides whether the movie opens.
    EXPECT_TRUE(swf.Open(3, kGuid, 200, 100, 0, 0, false)) << what;
  }
  // One for each template. The Open at the top had no host and came before this log, so it is not
  // counted.
  EXPECT_EQ(log->opened.size(), 3);
}

// The names are a way out of Temp, a valid GUID with a way up behind it, an empty name and the
// braced form. Each must be refused before a path is made from it, even though a working host is
// installed.
TEST_F(SwfTest, NamesThatAreNotCanonicalGuidsMakeNoPath) {
  WriteFile("data/flashback/1.fbk", "movie");
  ScopedFlashHostFactory scripted(ScriptedFlashHostFactory({}));
  for (const QString& name : {QStringLiteral("../outside"), QStringLiteral("00000000-0000-4000-8000-00000000002A/.."),
                              QString(), QStringLiteral("{00000000-0000-4000-8000-00000000002A}")}) {
    EXPECT_EQ(CBackSwfImage::WriteBackXml(0, name, 20, 10, 0, 0), 0) << name.toStdString();
    CBackSwfImage background;
    EXPECT_FALSE(background.Open(0, name, 20, 10, 0, 0, true)) << name.toStdString();
    CSwf file;
    EXPECT_FALSE(file.StartRecording(QStringLiteral("movie.swf"), name, 20, 10, 1)) << name.toStdString();
  }
  EXPECT_FALSE(QFile::exists(Home() + "outside"));
  // Temp must stay empty: a refused name leaves neither a folder nor a started recording behind.
  EXPECT_EQ(QDir(Home() + "Temp").entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
}

TEST_F(SwfTest, ATenSecondItemRecords122TicksAndWritesTheFramesAfterTheFirst) {
  ManualTickClock clock;
  auto log = std::make_shared<FlashHostLog>();
  ScopedFlashHostFactory scripted(ScriptedFlashHostFactory({}, log));
  CSwf swf;
  ASSERT_TRUE(swf.StartRecording(QStringLiteral("/project/movie.swf"), kGuid, 6, 4, 10));
  EXPECT_EQ(log->opened, QStringList{"/project/movie.swf"});
  EXPECT_EQ(log->stages[0], QSize(6, 4));
  EXPECT_EQ(swf.playTime(), 122);  // (10 + 1) * 1000 / 90
  EXPECT_FALSE(QFile::exists(Pak())) << "the file takes its name when it is complete";
  swf.Step();  // not due yet
  EXPECT_EQ(swf.recordTicks(), 0);
  RunToEnd(swf, clock);
  ASSERT_TRUE(swf.IsRecordDone());
  EXPECT_EQ(swf.recordTicks(), 122);
  // A tick either probes or writes a frame: 122 ticks less 1 probe leave 121 frames.
  EXPECT_EQ(swf.recordedFrames(), 121);
  EXPECT_EQ(swf.probeCount(), 1);
  Frames frames(Pak());
  EXPECT_EQ(frames.header().magic, common::kFrameFileMagic);
  EXPECT_EQ(frames.header().width, 6);
  EXPECT_EQ(frames.header().height, 4);
  EXPECT_EQ(frames.header().backColor, 0xFFFFFFFFu);
  EXPECT_EQ(frames.header().frameCount, 121);
  EXPECT_EQ(frames.header().lastExtent, 0);
  EXPECT_EQ(frames.size(), 24 + 121 * common::FrameBytes(6, 4));
  // The first frame written is the movie's second (the first was probed).
  common::FrameFileReader reader;
  ASSERT_EQ(reader.Open(Pak()), common::FrameFileStatus::Ok);
  ASSERT_TRUE(reader.ReadNextFrame());
  // The scripted movie marks its frame number in pixel (0, 0) and leaves its neighbour black, so
  // this pixel tells which frame was stored first.
  EXPECT_EQ(reader.FrameImage().pixel(0, 0), 0xFF000000u | ScriptedFlashHost::ScriptedFrameColor(2));
  EXPECT_EQ(reader.FrameImage().pixel(1, 0), 0xFF000000u);
  EXPECT_EQ(log->stops, 1);
}

TEST_F(SwfTest, ARecordingEndsAtItsPlayTimeAndWithoutFramesReplacesNothing) {
  // Stands under the recording's final name, so the checks below show that a failed recording
  // leaves the older file untouched.
  WriteFile(("Temp/" + kGuid + ".pak").toStdString(), "earlier recording");
  ManualTickClock clock;
  struct Case {
    const char* what;
    FlashScript script;
    // 990 is the play time of 11 ticks of 90 ms, and 5000 the time allowed beyond it. RunToEnd
    // adds 90 more before the first step, which therefore ends the recording with no tick counted.
    uint32_t stall;  // ms before the first step
    int ticks;
  } cases[] = {
      // DelayTime 0: 11 ticks; blank, it would count as shown only after 15 probes.
      {"blank movie", Script(1000), 0, 11},
      {"capture fails", Script(0, 3), 0, 3},
      {"past the deadline", FlashScript{}, 990 + 5000, 0},
  };
  for (const Case& c : cases) {
    ScopedFlashHostFactory scripted(ScriptedFlashHostFactory(c.script));
    CSwf swf;
    ASSERT_TRUE(swf.StartRecording(QStringLiteral("movie.swf"), kGuid, 6, 4, 0)) << c.what;
    // (0 + 1) * 1000 / 90 = 11, rounded down.
    EXPECT_EQ(swf.playTime(), 11);
    clock.Advance(c.stall);
    RunToEnd(swf, clock);
    EXPECT_TRUE(swf.IsRecordFailed()) << c.what;
    EXPECT_FALSE(swf.IsRecordDone()) << c.what;
    EXPECT_EQ(swf.recordTicks(), c.ticks) << c.what;
    EXPECT_EQ(ReadFile(("Temp/" + kGuid + ".pak").toStdString()), "earlier recording") << c.what;
  }
  // Shown late but with frames: ends at its play time with what it has.
  ScopedFlashHostFactory scripted(ScriptedFlashHostFactory(Script(1000)));
  CSwf swf;
  ASSERT_TRUE(swf.StartRecording(QStringLiteral("movie.swf"), kGuid, 6, 4, 1));  // 22 ticks
  RunToEnd(swf, clock);
  EXPECT_TRUE(swf.IsRecordDone());
  EXPECT_EQ(swf.recordTicks(), 22);
  // The movie stays blank, but after 15 probes it counts as shown, so the other 7 ticks write
  // frames. The 11 ticks of the first case end before that.
  EXPECT_EQ(swf.recordedFrames(), 22 - 15);
  EXPECT_EQ(Frames(Pak()).header().frameCount, 7);
}

TEST_F(SwfTest, NothingStartsWithoutAFlashRuntime) {
  CSwf file;
  EXPECT_FALSE(file.StartRecording(QStringLiteral("/project/movie.swf"), kGuid, 6, 4, 10));
  EXPECT_FALSE(QFile::exists(Pak()));
  // Registering the openers needs no runtime; they return null when they are asked for a medium.
  InstallFlashPlayers();
  EXPECT_EQ(OpenMedium(MediumRequest{MEDIA_FLASH, QStringLiteral("/project/movie.swf"), 16, 8}), nullptr);
  FlashBackgroundRequest background{16, 8, 0, 0, 150, kGuid};
  EXPECT_EQ(OpenFlashBackground(background), nullptr);
  EXPECT_FALSE(QDir(Home() + "Temp/" + kGuid).exists()) << "the preview writes nothing for a background it skips";
  // The openers are global, so they are taken out again to keep later tests from finding them.
  SetMediumOpener(MEDIA_FLASH, {});
  SetFlashBackgroundOpener({});
}

TEST_F(SwfTest, ThePreviewProbesUntilTheMovieShowsThenDrawsItReduced) {
  // The clock stands still during the four draws, so what they show depends on the number of draws
  // and not on time.
  ManualTickClock clock;
  // The two blank frames have a plain colour other than black. Taken for a shown movie, the first
  // would let the second draw paint over the target.
  ScopedFlashHostFactory scripted(ScriptedFlashHostFactory(Script(2, 0, 0x102030)));
  InstallFlashPlayers();
  // 2 seconds on a two-colour screen: plays 3 seconds.
  std::unique_ptr<PlayedMedium> medium =
      OpenMedium(MediumRequest{MEDIA_FLASH, QStringLiteral("movie.swf"), 6, 4, 20, 0, 0, 1});
  // Removed before the check below can leave the test, so the global opener is cleared on either
  // path.
  SetMediumOpener(MEDIA_FLASH, {});
  ASSERT_NE(medium, nullptr);
  medium->Play();
  QImage target(6, 4, QImage::Format_RGB32);
  // The fill contains blue, which the reduction to red and green cannot produce, so an unchanged
  // pixel proves that nothing was drawn.
  target.fill(0xFF00FFFFu);
  medium->Draw(target);  // blank: a probe, nothing drawn
  medium->Draw(target);
  EXPECT_EQ(target.pixel(0, 0), 0xFF00FFFFu);
  medium->Draw(target);  // frame 1: shown by the probe
  EXPECT_EQ(target.pixel(0, 0), 0xFF00FFFFu);
  medium->Draw(target);  // frame 2, reduced to red and green
  EXPECT_EQ(target.pixel(1, 0), 0xFF000000u);
  EXPECT_EQ(target.pixel(0, 0), 0xFF000000u) << "frame 2 has a red of 2 and no green";
  EXPECT_FALSE(medium->IsFinished());
  clock.Advance(3000);
  EXPECT_TRUE(medium->IsFinished());
}

// A kept channel becomes full from 0x40 up and 0 below. Type 0 keeps red, so 3FFFFF turns black;
// type 1 keeps red and green, so 40407F turns yellow. In type 2 only the blue of 123456, 0x56,
// reaches the limit. Type 3 changes nothing.
TEST(SwfColours, ReductionKeepsTheColoursOfTheScreen) {
  struct Case {
    int colorType;
    QRgb in, out;
  } cases[] = {
      {0, 0xFFFF8000, 0xFFFF0000}, {1, 0xFFFF8000, 0xFFFFFF00}, {0, 0xFF3FFFFF, 0xFF000000},
      {1, 0xFF40407F, 0xFFFFFF00}, {1, 0xFF00BFFF, 0xFF00FF00}, {2, 0xFF123456, 0xFF0000FF},
      {3, 0xFF123456, 0xFF123456},
  };
  for (const Case& c : cases) {
    QImage picture(1, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, c.in);
    // Works in place, so the picture is filled anew for each case.
    CSwf::ReduceColours(picture, c.colorType);
    EXPECT_EQ(picture.pixel(0, 0), c.out) << c.colorType << " " << std::hex << c.in;
  }
}

}  // namespace
}  // namespace orvane_test
