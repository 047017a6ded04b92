// The Flash recordings before a build: which jobs a screen gives, the wait
// under the busy overlay with the main window disabled (on a tick clock the
// test moves), its end when a recorder hangs, and the checks that name each
// Flash item that has no recording.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QWidget>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "Common/framefile.h"
#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "fixture.h"
#include "model/project_xml.h"
#include "model/text_field.h"
#include "project_fixture.h"
#include "render_support.h"
#include "render/background_player.h"
#include "render/flash_host.h"
#include "render/flash_record_jobs.h"
#include "render/player_media.h"
#include "render/swf.h"
#include "render/swf_dialog.h"
#include "render/tick_clock.h"
#include "send/flash_record_wait.h"
#include "send/program_checks.h"
#include "send_support.h"
#include "widgets/loading_overlay.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Holds what the recording tests share: a TestScreen built in memory goes to the job collector,
// the recorder or the check, and the fields at the end keep what the pump saw while the recorder
// was waiting.
class FlashRecordTest : public OrvaneTest {
 protected:
  void SetUp() override {
    OrvaneTest::SetUp();
    CopyLanguageFiles();
    SelectLanguage(2);
    QDir().mkpath(Home() + "Temp");
    // A counter from 0 replaces the random source, so choices made while recording repeat from run
    // to run. The lambda holds this, which is why TearDown clears it.
    SetFlashRandom([this] { return next_++; });
  }
  // The pump holds this fixture and a clock that lives in the test body, so both hooks are dropped
  // here before the base class takes down its own state.
  void TearDown() override {
    FlashWait() = {};
    SetFlashRandom({});
    OrvaneTest::TearDown();
  }
  // A file area of 64 x 32 with a border of 2 (so 60 x 28 inside), in program "P".
  AreaRecord& FileArea(TestScreen& s) {
    // A program is added only to a screen that has none. Its name P and the area name Files become
    // the first two parts of item names such as P/Files/one.swf.
    if (s.gathered.programs.empty()) SetText(s.AddProgram().ProgramName, u"P");
    AreaRecord& a = s.AddArea(AREA_TYPE_FILE, 0, 0, 64, 32);
    SetText(a.AreaName, u"Files");
    a.IsUseBorder = 1;
    a.BorderWidth = 2;
    return a;
  }
  // The returned reference lets a test set further fields, such as DelayTime. It stays valid when
  // more files are added, because a std::list does not move its elements.
  static FileItem& AddFile(AreaRecord& area, int32_t kind, const QString& path, const QString& guid) {
    auto& items = PayloadOf<std::list<FileItem>>(area);
    items.emplace_back();
    items.back().FileType = kind;
    SetText(items.back().FilePath, path);
    SetText(items.back().Guid, guid);
    return items.back();
  }
  // Switches the area's background on and marks the item as not yet recorded. A test that wants a
  // recorded one sets NeedsRecording back to 0.
  static BackgroundItem& AddBackground(AreaRecord& area, int32_t kind, int32_t value, const QString& guid) {
    area.IsUseBack = 1;
    BackgroundItem& b = area.BackgroundItems.emplace_back();
    b.FileType = kind;
    b.BackVaule = value;
    b.NeedsRecording = 1;
    SetText(b.guid, guid);
    return b;
  }
  // The wait's pump: the clock moves by step per call (one recording tick
  // per round over three recorders), and the test looks at the window
  // meanwhile.
  void PumpOnClock(ManualTickClock& clock, QWidget* main, uint32_t step = 30) {
    FlashWait().pump = [this, &clock, main, step] {
      clock.Advance(step);
      ++pumps_;
      // Once set, the flag stays set, so a single round with the window enabled is enough to fail
      // the test.
      if (main && main->isEnabled()) enabledDuringWait_ = true;
      // The pump is handed no pointer to the overlay, so it searches the top-level widgets. The
      // caption is copied because the overlay may be gone when the test compares it.
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* overlay = qobject_cast<CLoadingDialog*>(top); overlay && overlay->isVisible())
          overlayCaption_ = overlay->Caption();
    };
  }

  uint32_t next_ = 0;
  int pumps_ = 0;
  bool enabledDuringWait_ = false;
  QString overlayCaption_;
};

// Collects jobs from screens built by hand and checks all three lists: Flash files, numbered
// backgrounds and word art.
TEST_F(FlashRecordTest, JobsOfAScreen) {
  TestScreen s;
  AreaRecord& files = FileArea(s);
  AddFile(files, MEDIA_FLASH, "/media/one.swf", TestGuid(1));
  AddFile(files, MEDIA_PICTURE, "/media/picture.png", TestGuid(2));
  AddFile(files, MEDIA_FLASH, "/media/two.swf", TestGuid(3)).DelayTime = 4;
  FlashRecordJobs jobs;
  InitFlashRecordJobs(jobs);
  s.screen.IsModified = 0;
  CollectFlashJobs(jobs, s.gathered);
  EXPECT_TRUE(jobs.fileJobs.empty()) << "an unmodified screen records nothing";
  s.screen.IsModified = 1;
  CollectFlashJobs(jobs, s.gathered);
  // The picture between the two movies gives no job and the list order is kept, so index 1 is
  // two.swf.
  ASSERT_EQ(jobs.fileJobs.size(), 2u);
  EXPECT_EQ(jobs.fileJobs[1].FilePath, "/media/two.swf");
  EXPECT_EQ(jobs.fileJobs[1].Guid, TestGuid(3));
  EXPECT_EQ(jobs.fileJobs[1].DelayTime, 4);
  EXPECT_EQ(jobs.fileJobs[1].width, 60);
  EXPECT_EQ(jobs.fileJobs[1].height, 28);
  FreeFlashRecordJobs(jobs);

  struct Case {
    int32_t kind, value;
    int number;  // -1: no Flash background
  } cases[] = {
      {11, 25, 206}, {11, 19, -1}, {9, 48, -1}, {9, 49, 101}, {8, 7, 7}, {11, 38, -1}, {10, 3, -1},
  };
  // Kind and value decide together: 9 with 49 is Flash background 101, while 9 with 48 is none.
  // Each case is collected with the flag set and then cleared, and the flag must suppress the job.
  for (const Case& c : cases) {
    TestScreen b;
    AreaRecord& area = FileArea(b);
    BackgroundItem& item = AddBackground(area, c.kind, c.value, TestGuid(4));
    EXPECT_EQ(FlashBackgroundNumber(item), c.number) << c.kind << "/" << c.value;
    InitFlashRecordJobs(jobs);
    CollectFlashJobs(jobs, b.gathered);
    EXPECT_EQ(jobs.backgroundJobs.size(), c.number >= 0 ? 1u : 0u) << c.kind << "/" << c.value;
    item.NeedsRecording = 0;
    // Starting the lists again has to empty them: for 11/25 the collect above left one job, which
    // would otherwise fail the next check.
    InitFlashRecordJobs(jobs);
    CollectFlashJobs(jobs, b.gathered);
    EXPECT_TRUE(jobs.backgroundJobs.empty()) << "recorded already";
    area.BackgroundItems.front().FileType = MEDIA_FLASH;  // a Flash file as background, always recorded
    CollectFlashJobs(jobs, b.gathered);
    // NeedsRecording is still 0, yet the job appears, and among the file jobs. The file area
    // itself holds no files, so this one can only come from the background.
    EXPECT_EQ(jobs.fileJobs.size(), 1u);
  }

  // Word art: only changed items.
  TestScreen w;
  auto& words = PayloadOf<std::list<FlashWordItem>>(w.AddArea(AREA_TYPE_FLASH_WORD, 0, 0, 64, 32));
  // The middle item of the three stays unchanged, so two jobs are due.
  words.resize(3);
  words.front().IsChanged = 1;
  words.back().IsChanged = 1;
  InitFlashRecordJobs(jobs);
  CollectFlashJobs(jobs, w.gathered);
  ASSERT_EQ(jobs.flashWordJobs.size(), 2u);
  // The job points at the item in the area's list and is no copy, so the item must outlive the
  // job.
  EXPECT_EQ(jobs.flashWordJobs[1].item, &words.back());
}

// The XML has no NeedsRecording attribute, and an item with 0 there gives no job, so reading must
// have set it. Of the two backgrounds 11/25 gives the single job, number 206, and 9/3 gives none.
TEST_F(FlashRecordTest, ALoadedProjectRecordsEachFlashBackgroundOnce) {
  pugi::xml_document doc;
  const std::string guid = TestGuid(5).toStdString();
  const std::string xml = "<Area AreaType=\"7\" AreaRect_Right=\"64\" AreaRect_Bottom=\"32\" IsUseBack=\"1\">"
                          "<Backgroud FileType=\"11\" BackVaule=\"25\" guid=\"" + guid + "\"/>"
                          "<Backgroud FileType=\"9\" BackVaule=\"3\" guid=\"" + guid + "\"/></Area>";
  ASSERT_TRUE(doc.load_string(xml.c_str()));
  // The unique_ptr owns the area and the screen below gets only the raw pointer. Being declared
  // first, the area is destroyed after the screen that refers to it.
  std::unique_ptr<AreaRecord> area(xml::ReadArea(doc.child("Area"), xml::Flavour::Project));
  ASSERT_TRUE(area);
  ASSERT_EQ(area->BackgroundItems.size(), 2u);
  TestScreen s;
  s.AddProgram();
  s.gathered.programs.back().areas.push_back(area.get());
  FlashRecordJobs jobs;
  InitFlashRecordJobs(jobs);
  CollectFlashJobs(jobs, s.gathered);
  ASSERT_EQ(jobs.backgroundJobs.size(), 1u);
  EXPECT_EQ(FlashBackgroundNumber(*jobs.backgroundJobs[0].item), 206);
}

// Runs one background and two Flash files to the end, then checks the files opened, the frames
// recorded and the state of the window during and after the wait.
TEST_F(FlashRecordTest, TheWaitRecordsUnderTheOverlayAndEnablesTheWindowAgain) {
  ManualTickClock clock;
  auto log = std::make_shared<FlashHostLog>();
  ScopedFlashHostFactory scripted(ScriptedFlashHostFactory({}, log));
  // Background 11/25, numbered 206 in the first test, is opened as 106.fbk in flashback2, so a
  // file has to be there.
  WriteFile("data/flashback2/106.fbk", "package");
  TestScreen s;
  AreaRecord& files = FileArea(s);
  AddFile(files, MEDIA_FLASH, "/media/one.swf", TestGuid(1));
  AddFile(files, MEDIA_PICTURE, "/media/picture.png", TestGuid(2));
  AddFile(files, MEDIA_FLASH, "/media/two.swf", TestGuid(3));
  AddBackground(files, 11, 25, TestGuid(4));
  QWidget main;
  main.show();
  PumpOnClock(clock, &main);
  EXPECT_EQ(CheckScreenPrograms(s.gathered), CHECK_OK) << "a host that plays: nothing to refuse yet";
  const QStringList missing = RecordFlashContent({&s.gathered}, &main);
  EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
  // The background is opened before the area's files, those follow in list order, and the picture
  // is not opened.
  EXPECT_EQ(log->opened, (QStringList{Home() + "data/flashback2/106.fbk", "/media/one.swf", "/media/two.swf"}));
  // 11 ticks of a file item with DelayTime 0, 55 of a background, less the
  // ticks that probed.
  for (int g : {1, 3, 4}) {
    // Both upper bounds are one below the tick totals, since at least one tick goes to probing: 11
    // - 1 = 10 for a file and 55 - 1 = 54 for the background.
    const Frames frames(GuidFilePath(AppDir::Temp, TestGuid(g), u".pak"));
    EXPECT_EQ(frames.header().width, 60) << g;
    EXPECT_GE(frames.header().frameCount, g == 4 ? 40 : 1) << g;
    EXPECT_LE(frames.header().frameCount, g == 4 ? 54 : 10) << g;
  }
  EXPECT_FALSE(QFile::exists(GuidFilePath(AppDir::Temp, TestGuid(2), u".pak")));
  // This alone would also hold if the pump had not run. The caption checked next proves that it
  // did, since only the pump fills it.
  EXPECT_FALSE(enabledDuringWait_);
  EXPECT_EQ(overlayCaption_, LangText(u"IDD_ORVANE_DIALOG", u"1008"));
  EXPECT_TRUE(main.isEnabled());

  // Unmodified: nothing runs and no overlay shows.
  s.screen.IsModified = 0;
  // Reset so that the count covers the second call alone. With no jobs the wait is not entered and
  // the pump stays at 0.
  pumps_ = 0;
  EXPECT_TRUE(RecordFlashContent({&s.gathered}, &main).isEmpty());
  EXPECT_EQ(pumps_, 0);
}

// A recording that misses its deadline must come back as a name, leave no .pak file behind and
// still give the window back enabled.
TEST_F(FlashRecordTest, AHungRecordingFailsAtItsDeadlineAndTheItemIsNamed) {
  ManualTickClock clock;
  ScopedFlashHostFactory scripted(ScriptedFlashHostFactory({}));
  TestScreen s;
  AddFile(FileArea(s), MEDIA_FLASH, "/media/one.swf", TestGuid(1));
  QWidget main;
  main.show();
  // The messages stall for longer than the recording's play time + 5 s.
  PumpOnClock(clock, &main, 8000);
  const QStringList missing = RecordFlashContent({&s.gathered}, &main);
  EXPECT_EQ(missing, QStringList{"P/Files/one.swf"});
  EXPECT_FALSE(QFile::exists(GuidFilePath(AppDir::Temp, TestGuid(1), u".pak")));
  EXPECT_TRUE(main.isEnabled());
  // One step already passes the deadline, so a handful of rounds must do. A larger count would
  // mean that the wait does not end by the clock.
  EXPECT_LE(pumps_, 3);
}

TEST_F(FlashRecordTest, ChangedWordArtIsRecordedByTheWordArtRendererAndThenPassesTheCheck) {
  ManualTickClock clock;
  FlashScript script;
  script.callTicks = {2};
  ScopedFlashHostFactory scripted(ScriptedFlashHostFactory(script));
  InstallWordArt();
  // The opener and the recorder maker are global. The guard clears them even when an ASSERT leaves
  // the test early, so later tests do not find them installed.
  const auto uninstall = qScopeGuard([] {
    SetWordArtOpener(nullptr);
    SetWordArtRecorderMaker(nullptr);
  });
  WriteFile(fs::path("data") / "flashword" / "1", "movie");
  TestScreen s;
  SetText(s.AddProgram().ProgramName, u"P");
  AreaRecord& area = s.AddArea(AREA_TYPE_FLASH_WORD, 0, 0, 64, 32);
  area.IsUseBorder = 1;
  area.BorderWidth = 2;
  auto& words = PayloadOf<std::list<FlashWordItem>>(area);
  words.emplace_back().FileName = QStringLiteral("Hello");
  words.back().ShowStr = QStringLiteral("Hello");
  words.back().IsChanged = 1;
  SetText(words.back().guid, TestGuid(7));
  QWidget main;
  // There is a single job here, so each round moves the clock by exactly one recording tick.
  PumpOnClock(clock, &main, CSwfDialog::kTickMs);
  EXPECT_TRUE(RecordFlashContent({&s.gathered}, &main).isEmpty());
  EXPECT_FALSE(enabledDuringWait_);
  EXPECT_TRUE(main.isEnabled());
  // Two frames inside the border, the line called back at the second.
  common::FrameFileReader reader;
  ASSERT_EQ(reader.Open(GuidFilePath(AppDir::Temp, TestGuid(7), u".pak")), common::FrameFileStatus::Ok);
  EXPECT_EQ(reader.header().width, 60);
  EXPECT_EQ(reader.header().height, 28);
  EXPECT_EQ(reader.header().frameCount, 2);
  QStringList names;
  EXPECT_EQ(CheckScreenPrograms(s.gathered, &names), CHECK_OK);
  EXPECT_TRUE(names.isEmpty());
}

// No host factory is set up here, so the check refuses the screen. It lists five items in area
// order, files before backgrounds, and leaves the picture out.
TEST_F(FlashRecordTest, WithoutAFlashRuntimeTheCheckNamesEveryItemThatNeedsARecording) {
  TestScreen s;
  AreaRecord& files = FileArea(s);
  // The backslash path must be cut to one.swf as well, just as /media/back.swf becomes back.swf.
  AddFile(files, MEDIA_FLASH, "C:\\media\\one.swf", TestGuid(1));
  AddFile(files, MEDIA_PICTURE, "/media/picture.png", TestGuid(2));
  AddBackground(files, 9, 60, TestGuid(3));
  AddBackground(files, MEDIA_FLASH, 0, TestGuid(6));
  SetText(files.BackgroundItems.back().FilePath, u"/media/back.swf");
  AddBackground(files, BACK_FLASH, 0, TestGuid(8)).BackColor = 0x00FF00;  // the stars
  // This area gets no name and no border. Its item is therefore listed as P//Hello, with nothing
  // between the slashes, and its recording measures the full 64 x 32.
  auto& words = PayloadOf<std::list<FlashWordItem>>(s.AddArea(AREA_TYPE_FLASH_WORD, 64, 0, 128, 32));
  words.emplace_back().FileName = QStringLiteral("Hello");
  words.back().IsChanged = 1;
  SetText(words.back().guid, TestGuid(7));
  QStringList names;
  ASSERT_EQ(CheckScreenPrograms(s.gathered, &names), CHECK_NO_FLASH_PLAYER);
  const QStringList expected = {"P/Files/one.swf", "P/Files/" + LangText(u"IDD_ORVANE_DIALOG", u"1081").arg(60),
                                "P/Files/back.swf", "P/Files/" + LangText(u"IDD_ORVANE_DIALOG", u"1081").arg(0),
                                "P//Hello"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(CheckResultText(CHECK_NO_FLASH_PLAYER, names),
            "Nothing was sent: these Flash items could not be recorded: P/Files/one.swf, P/Files/Flash background 60, "
            "P/Files/back.swf, P/Files/Flash background 0, P//Hello");
  // Without names the general text is used, and for a different result code the names passed in
  // are ignored.
  EXPECT_EQ(CheckResultText(CHECK_NO_FLASH_PLAYER), LangText(u"IDD_ORVANE_DIALOG", u"1070"));
  EXPECT_EQ(CheckResultText(CHECK_AREAS_OVERLAP, names), LangText(u"IDD_ORVANE_DIALOG", u"1063"));

  // Unmodified with current recordings: nothing to name.
  s.screen.IsModified = 0;
  // These are the five items named above; guid 2 is the picture and needs no recording. The sizes
  // are those inside the border, 60 x 28, except for the word art.
  for (int g : {1, 3, 6, 7, 8}) {
    common::FrameFileWriter writer;
    const int w = g == 7 ? 64 : 60, h = g == 7 ? 32 : 28;
    ASSERT_TRUE(writer.Create(GuidFilePath(AppDir::Temp, TestGuid(g), u".pak"), w, h, 0));
    ASSERT_TRUE(writer.AppendFrame(QImage(w, h, QImage::Format_RGB32)));
    ASSERT_TRUE(writer.Finish(0));
  }
  EXPECT_EQ(CheckScreenPrograms(s.gathered, &names), CHECK_OK);
  // The list still held five names from the first call, so the check has to empty it before it
  // reports.
  EXPECT_TRUE(names.isEmpty());
  // An unfinished one (no frames counted) is named again.
  QFile f(GuidFilePath(AppDir::Temp, TestGuid(1), u".pak"));
  // ReadWrite keeps the rest of the file, where WriteOnly alone would truncate it. The recording
  // thus stays whole except for the four bytes overwritten below.
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.seek(16);
  const char zero[4] = {};
  f.write(zero, 4);
  f.close();
  // The other four recordings still count their frames, so only the damaged one is named.
  EXPECT_EQ(FlashItemsWithoutFrames(s.gathered), QStringList{"P/Files/one.swf"});
}

}  // namespace
}  // namespace orvane_test
