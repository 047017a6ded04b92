// Program checks: the first failure among a screen's programs, in the order
// the checks run; the video estimate of a real clip; and the refusal of a
// screen whose Flash content needs a recording that nothing can play.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>

#include "Common/framefile.h"
#include "core/gui_routines.h"
#include "fixture.h"
#include "model/project.h"
#include "send/program_building.h"
#include "render/flash_host.h"
#include "send/program_checks.h"
#include "send/video_estimate.h"
#include "send_support.h"
#include "support/temp_folder.h"
#include "tivrel/media_fixtures.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Checks run on records built in memory. Only the clip and the frame files are real, since the
// code under test opens those from disk.
class ProgramChecksTest : public OrvaneTest {
 protected:
  // A file area with one item of the kind.
  static FileItem& AddFile(AreaRecord& area, int32_t kind) {
    // The area has to be of a type whose payload is a list of FileItem. A std::list never moves
    // its elements, so the returned reference stays good when more files are added.
    auto& items = PayloadOf<std::list<FileItem>>(area);
    items.emplace_back();
    items.back().FileType = kind;
    return items.back();
  }
  // A 60-second clip of 512 x 256, made once per test run: one frame a
  // second keeps it small, and only its duration counts.
  static QString Clip() {
    // The folder must be declared before the path, because the path's initializer writes into it.
    // Both are built on the first call and then kept for later tests.
    static test_support::TempFolder folder("orvane-clip", test_support::TempFolder::Short);
    static const std::string path = [] {
      const std::string p = (folder.path() / "clip.mkv").string();
      // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void and
      // this lambda returns the path. If writing fails, the path is still handed out and the
      // estimates that follow fail too.
      EXPECT_TRUE(media_test::WriteSolidVideo(p, 512, 256, 1, 60, [](int) { return 0x204060u; }));
      return p;
    }();
    return QString::fromStdString(path);
  }
  // A frame file of the size under "Temp" named by the GUID text.
  void WriteFrames(const QString& guid, int width, int height) const {
    // The writer is given a path inside "Temp", so the folder is made first; mkpath also succeeds
    // when it already exists. A failed ASSERT below leaves only this helper, and the calling test
    // runs on.
    QDir().mkpath(Home() + "Temp");
    common::FrameFileWriter writer;
    ASSERT_TRUE(writer.Create(Home() + "Temp/" + guid + ".pak", width, height, 0));
    std::vector<uint8_t> frame(static_cast<size_t>(common::FrameBytes(width, height)));
    ASSERT_TRUE(writer.AppendFrame(frame.data()));
    ASSERT_TRUE(writer.Finish(width));
  }
};

TEST_F(ProgramChecksTest, NoProgramAndEmptyPrograms) {
  Project project;
  AddDefaultScreen(project);
  ScreenRecord& screen = project.screens().front();
  // With its first child unchecked the screen has nothing to gather, so the list stays empty and
  // gives CHECK_NO_PROGRAM rather than CHECK_PROGRAM_EMPTY.
  project.SetChecked(screen.TreeItem->child(0), false);
  ScreenPrograms none;
  CollectCheckedPrograms(screen, none, 0);
  EXPECT_EQ(CheckScreenPrograms(none), CHECK_NO_PROGRAM);

  TestScreen s;
  // The clock goes in before AddProgram, so the program added afterwards is the one without areas.
  // A filled program does not make up for an empty one beside it.
  s.AddArea(AREA_TYPE_CLOCK, 0, 0, 64, 32);
  s.AddProgram();
  EXPECT_EQ(CheckScreenPrograms(s.gathered), CHECK_PROGRAM_EMPTY);
}

TEST_F(ProgramChecksTest, OverlapsAndEmptyAreas) {
  // Right and bottom are exclusive. Areas spanning 0 to 64 and 64 to 128 only touch, while a left
  // edge of 63 and a top of 31 against a 64 x 32 area share the single pixel (63, 31), which is
  // already an overlap.
  struct AreaSpec {
    int32_t type;
    int left, top, right, bottom;
    int32_t isBack = 0, isUseBack = 0;
  };
  // The outer list holds programs, the inner one their areas. Voice areas never collide, and a
  // background file area may share space with another area in either order, unless one of the two
  // has a background of its own. An overlap in the first program is reported ahead of an empty
  // area in the second.
  struct Case {
    const char* what;
    std::vector<std::vector<AreaSpec>> programs;
    int result;
  } cases[] = {
      {"a voice area alone", {{{AREA_TYPE_VOICE, -100, -100, -100, -100}}}, CHECK_OK},
      {"two overlapping voice areas", {{{AREA_TYPE_VOICE, 0, 0, 9, 9}, {AREA_TYPE_VOICE, 0, 0, 9, 9}}}, CHECK_OK},
      {"touching", {{{AREA_TYPE_CLOCK, 0, 0, 64, 32}, {AREA_TYPE_TIME, 64, 0, 128, 32}}}, CHECK_OK},
      {"overlapping", {{{AREA_TYPE_CLOCK, 0, 0, 64, 32}, {AREA_TYPE_TIME, 63, 31, 128, 32}}}, CHECK_AREAS_OVERLAP},
      {"a voice area over another", {{{AREA_TYPE_CLOCK, 0, 0, 64, 32}, {AREA_TYPE_VOICE, 0, 0, 64, 32}}}, CHECK_OK},
      {"background file area under a plain area",
       {{{AREA_TYPE_FILE, 0, 0, 128, 32, 1}, {AREA_TYPE_CLOCK, 0, 0, 64, 32}}},
       CHECK_OK},
      {"plain area over a background file area",
       {{{AREA_TYPE_CLOCK, 0, 0, 64, 32}, {AREA_TYPE_FILE, 0, 0, 128, 32, 1}}},
       CHECK_OK},
      {"background file area under an area with a background",
       {{{AREA_TYPE_FILE, 0, 0, 128, 32, 1}, {AREA_TYPE_CLOCK, 0, 0, 64, 32, 0, 1}}},
       CHECK_AREAS_OVERLAP},
      {"an area with a background over a background file area",
       {{{AREA_TYPE_CLOCK, 0, 0, 64, 32, 0, 1}, {AREA_TYPE_FILE, 0, 0, 128, 32, 1}}},
       CHECK_AREAS_OVERLAP},
      {"two background file areas", {{{AREA_TYPE_FILE, 0, 0, 9, 9, 1}, {AREA_TYPE_FILE, 0, 0, 9, 9, 1}}}, CHECK_OK},
      {"two background file areas, one with a background",
       {{{AREA_TYPE_FILE, 0, 0, 9, 9, 1}, {AREA_TYPE_FILE, 0, 0, 9, 9, 1, 1}}},
       CHECK_AREAS_OVERLAP},
      {"an empty area after an overlap",
       {{{AREA_TYPE_CLOCK, 0, 0, 64, 32}, {AREA_TYPE_TIME, 0, 0, 64, 32}}, {{AREA_TYPE_IMAGE_WORD, 0, 0, 9, 9}}},
       CHECK_AREAS_OVERLAP},
      {"empty pictures", {{{AREA_TYPE_IMAGE_WORD, 0, 0, 9, 9}}}, CHECK_AREA_EMPTY},
      {"empty word art", {{{AREA_TYPE_FLASH_WORD, 0, 0, 9, 9}}}, CHECK_AREA_EMPTY},
      {"empty files", {{{AREA_TYPE_CLOCK, 0, 0, 9, 9}}, {{AREA_TYPE_FILE, 0, 0, 9, 9}}}, CHECK_AREA_EMPTY},
  };
  for (const Case& c : cases) {
    TestScreen s;
    for (const auto& program : c.programs) {
      s.AddProgram();
      for (const AreaSpec& a : program) {
        AreaRecord& area = s.AddArea(a.type, a.left, a.top, a.right, a.bottom);
        // The flags are set after the area was added and still count, so the gathered programs
        // have to see the live record and not an earlier copy.
        area.IsBack = a.isBack;
        area.IsUseBack = a.isUseBack;
        // Without a picture a background file area would be reported as CHECK_AREA_EMPTY and hide
        // the overlap result. The "empty files" case has isBack 0 and so keeps its empty list.
        if (a.type == AREA_TYPE_FILE && a.isBack) AddFile(area, MEDIA_PICTURE);
      }
    }
    EXPECT_EQ(CheckScreenPrograms(s.gathered), c.result) << c.what;
  }
}

TEST_F(ProgramChecksTest, VideoEstimateOfAClip) {
  // The estimate is duration x frame rate x pixels x 3 bytes: 60 s x 25 x 512 x 256 x 3 =
  // 589,824,000, so index 9 stands for 25 frames a second. Index 0 gives one frame a second, and
  // 10 x 10 pixels take 300 bytes.
  EXPECT_EQ(EstimateVideoBytes(Clip(), 9, 512, 256), int64_t{589'824'000});
  EXPECT_EQ(EstimateVideoBytes(Clip(), 0, 10, 10), int64_t{60 * 300});
  EXPECT_EQ(EstimateVideoBytes(Clip(), 99, 10, 10), int64_t{1800 * 300}) << "an index past the end takes 30";
  // A negative index acts like index 0, unlike one past the end, which takes the rate of 30.
  EXPECT_EQ(EstimateVideoBytes(Clip(), -3, 10, 10), int64_t{60 * 300});
  EXPECT_EQ(EstimateVideoBytes(Clip(), 9, 0, 10), 0);
  WriteFile("not-a-video.mp4", std::string(4096, 'x'));
  // A file that cannot be read as video and a missing file both count as 0 bytes, so neither can
  // exceed the limit.
  EXPECT_EQ(EstimateVideoBytes(Home() + "not-a-video.mp4", 9, 512, 256), 0);
  EXPECT_EQ(EstimateVideoBytes(Home() + "missing.mp4", 9, 512, 256), 0);
}

TEST_F(ProgramChecksTest, VideoAboveTheLimit) {
  struct Case {
    const char* what;
    int ledColor;
    bool asBackground;
    int result;
  } cases[] = {
      {"file video, full colour", 3, false, CHECK_VIDEO_TOO_LARGE},
      {"file video, three colours: not counted", 2, false, CHECK_OK},
      {"background video, one colour", 0, true, CHECK_VIDEO_TOO_LARGE},
  };
  for (const Case& c : cases) {
    TestScreen s(512, 256, c.ledColor);
    // The size check applies to an unchanged screen as well: two of the cases still expect
    // CHECK_VIDEO_TOO_LARGE.
    s.screen.IsModified = 0;
    AreaRecord& area = s.AddArea(AREA_TYPE_FILE, 0, 0, 512, 256);
    if (c.asBackground) {
      // The picture keeps the area from counting as empty, so the only video is the one in the
      // background. That one is counted even with ledColor 0.
      AddFile(area, MEDIA_PICTURE);
      BackgroundItem video;
      video.FileType = MEDIA_VIDEO;
      video.Speed = 9;
      SetText(video.FilePath, Clip());
      area.BackgroundItems.push_back(video);  // counted whether or not IsUseBack is set
    } else {
      FileItem& video = AddFile(area, MEDIA_VIDEO);
      video.InSpeed = 9;
      SetText(video.FilePath, Clip());
    }
    EXPECT_EQ(CheckScreenPrograms(s.gathered), c.result) << c.what;
  }
}

TEST_F(ProgramChecksTest, FlashThatNeedsARecordingWithoutAPlayer) {
  const QString guid = TestGuid(0x7A);
  struct Case {
    const char* what;
    int modified;
    int frames;  // 0 none, 1 of the area's size, 2 of another size, 3 cut short
    bool canPlay;
    int result;
  } cases[] = {
      {"modified: a recording job", 1, 1, false, CHECK_NO_FLASH_PLAYER},
      {"modified, and a player", 1, 1, true, CHECK_OK},
      {"unchanged with its recording", 0, 1, false, CHECK_OK},
      {"unchanged without its recording", 0, 0, false, CHECK_NO_FLASH_PLAYER},
      {"unchanged, recorded for another size", 0, 2, false, CHECK_NO_FLASH_PLAYER},
      {"unchanged, recording cut short", 0, 3, false, CHECK_NO_FLASH_PLAYER},
  };
  for (const Case& c : cases) {
    // All cases share one GUID, so a recording left by the case before would otherwise satisfy
    // "unchanged without its recording".
    QFile::remove(Home() + "Temp/" + guid + ".pak");
    // The recording must match the space inside the border: 64 - 2 x 2 = 60 wide and 32 - 2 x 2 =
    // 28 high. The full 64 x 32 written for case 2 is therefore the wrong size.
    if (c.frames == 1 || c.frames == 3) WriteFrames(guid, 60, 28);
    if (c.frames == 2) WriteFrames(guid, 64, 32);
    if (c.frames == 3) {
      QFile f(Home() + "Temp/" + guid + ".pak");
      // ReadWrite keeps the contents, where WriteOnly would truncate the file. Dropping the last
      // byte leaves the rest intact, and the file is closed at the end of this block, before the
      // check reads it.
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      ASSERT_TRUE(f.resize(f.size() - 1));
    }
    // The scripted backend plays; the default one cannot.
    std::optional<ScopedFlashHostFactory> player;
    // The optional is declared outside the condition so that the scripted player lasts through the
    // check and goes away at the end of this pass. Other cases keep the default backend.
    if (c.canPlay) player.emplace(ScriptedFlashHostFactory(FlashScript{}));
    TestScreen s;
    s.screen.IsModified = c.modified;
    AreaRecord& area = s.AddArea(AREA_TYPE_FILE, 0, 0, 64, 32);
    area.IsUseBorder = 1;
    area.BorderWidth = 2;
    SetText(AddFile(area, MEDIA_FLASH).Guid, guid);
    EXPECT_EQ(CheckScreenPrograms(s.gathered), c.result) << c.what;
  }
}

TEST_F(ProgramChecksTest, FlashBackgroundsAndWordArtNeedRecordings) {
  // The NeedsRecording flag alone does not decide. For kinds 9 and 11 the number does: 48 and 19
  // need no recording though marked, 49 and 20 do. Kind 2 needs one though unmarked.
  struct Case {
    const char* what;
    int32_t kind, value, needsRecording, isUseBack;
    bool needs;
  } cases[] = {
      {"Flash background marked", 8, 3, 1, 1, true},     {"numbered GIF background", 9, 48, 1, 1, false},
      {"numbered Flash background", 9, 49, 1, 1, true},  {"built-in GIF background", 11, 19, 1, 1, false},
      {"built-in Flash background", 11, 20, 1, 1, true}, {"built-in background outside the table", 11, 38, 1, 1, false},
      {"Flash file as background", 2, 0, 0, 1, true},    {"Flash background without IsUseBack", 8, 3, 1, 0, false},
  };
  for (const Case& c : cases) {
    TestScreen s;
    // There is no border here, so the recording has the area's full size. It does not help until
    // IsModified is cleared further down.
    WriteFrames(TestGuid(1), 64, 32);
    AreaRecord& area = s.AddArea(AREA_TYPE_CLOCK, 0, 0, 64, 32);
    area.IsUseBack = c.isUseBack;
    BackgroundItem b;
    b.FileType = c.kind, b.BackVaule = c.value, b.NeedsRecording = c.needsRecording;
    SetText(b.guid, TestGuid(1));
    area.BackgroundItems.push_back(b);
    EXPECT_EQ(ScreenNeedsRecording(s.gathered), c.needs) << c.what;
    s.screen.IsModified = 0;
    EXPECT_FALSE(ScreenNeedsRecording(s.gathered)) << c.what << ": recorded at its size";
  }
  TestScreen s;
  auto& words = PayloadOf<std::list<FlashWordItem>>(s.AddArea(AREA_TYPE_FLASH_WORD, 0, 0, 64, 32));
  words.emplace_back();
  SetText(words.back().guid, TestGuid(1));
  // Word art goes by its own IsChanged, not by the screen's IsModified, which is untouched here.
  // The recording found is the one the loop above left under TestGuid(1).
  EXPECT_FALSE(ScreenNeedsRecording(s.gathered)) << "unchanged word art with its recording";
  words.back().IsChanged = 1;
  EXPECT_TRUE(ScreenNeedsRecording(s.gathered));
  EXPECT_EQ(CheckScreenPrograms(s.gathered), CHECK_NO_FLASH_PLAYER);
  // The new area is empty and also lies on the word art, so three failures apply at once. The
  // overlap is the one reported.
  s.AddArea(AREA_TYPE_IMAGE_WORD, 0, 0, 9, 9);
  EXPECT_EQ(CheckScreenPrograms(s.gathered), CHECK_AREAS_OVERLAP) << "the other checks come first";
}

TEST_F(ProgramChecksTest, EachFailureHasItsMessage) {
  EXPECT_EQ(CheckResultKey(CHECK_OK), QString());
  EXPECT_EQ(CheckResultKey(CHECK_AREAS_OVERLAP), "1063");
  EXPECT_EQ(CheckResultKey(CHECK_AREA_EMPTY), "1064");
  EXPECT_EQ(CheckResultKey(CHECK_NO_PROGRAM), "1065");
  EXPECT_EQ(CheckResultKey(CHECK_PROGRAM_EMPTY), "1066");
  EXPECT_EQ(CheckResultKey(CHECK_VIDEO_TOO_LARGE), "1068");
  EXPECT_EQ(CheckResultKey(CHECK_NO_FLASH_PLAYER), "1070");
  // An unknown code gives the same empty key as CHECK_OK, so an empty key alone does not prove
  // that the checks passed.
  EXPECT_EQ(CheckResultKey(-7), QString());
}

}  // namespace
}  // namespace orvane_test
