// Word art: the addText request that a template movie gets (fields, colours,
// font names, escaping, dwell), the layout of its text into lines, the
// choice of template, the recording of a scripted movie into the item's
// frame file (ending when the calls reach the lines, failing past its
// deadline without replacing the previous file), and the preview's player,
// which without a Flash runtime opens nothing.
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

#include "Common/framefile.h"
#include "core/app_paths.h"
#include "home_fixture.h"
#include "model/text_field.h"
#include "render/area_player.h"
#include "render/flash_host.h"
#include "render/flash_record_jobs.h"
#include "render/player_media.h"
#include "render/swf_dialog.h"
#include "render/tick_clock.h"
#include "support/box_font.h"

namespace orvane_test {
namespace {

using namespace orvane;

// Item puts this GUID on the item and Pak() builds its path from it, so a recording lands where
// the tests look for it.
constexpr char16_t kGuid[] = u"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9";

// CJK characters 16 pixels square at 12 points, every other one 8 wide.
const test_support::BoxFont& Box() {
  // Static because the dialogs are given its address: the font has to live longer than each of
  // them.
  static const test_support::BoxFont box = test_support::BoxFont::Clock();
  return box;
}

// PlayStyle stays at its default, which plays template 1, so a test that records only needs
// Template(1). The colour 255 is a COLORREF with only its low byte, red, set; the request sends it
// as 0xff0000.
FlashWordItem Item(const QString& text) {
  FlashWordItem item;
  item.ShowStr = text;
  SetText(item.guid, kGuid);
  SetText(item.FontProp_FontName, u"宋体");
  item.FontProp_FontSize = 12;
  item.FontProp_FontColor = 255;
  item.DelayTime = 2;
  return item;
}

// The parts between the backticks, counted from 0 and still XML-escaped: 0 is the text, 1 and 2
// the size, 22 the dwell, 23 and 24 the two measures. The request ends in a backtick, so its 25
// separators give 26 parts, the last one empty.
QStringList Fields(const QString& request) {
  const QString open = QStringLiteral("<string>");
  const qsizetype from = request.indexOf(open) + open.size();
  return request.mid(from, request.indexOf(QStringLiteral("</string>")) - from).split(QLatin1Char('`'));
}

TEST(WordArtRequest, OneItemWorkedOutByHand) {
  FlashWordItem item = Item(QStringLiteral("A&B"));
  SetText(item.FontProp_FontName, u"新宋体");
  item.FontProp_FontBold = 1;
  item.FontProp_FontUnderLined = 1;
  item.FontDistance = -5;
  CSwfDialog dialog(&Box());
  // "国" 16 wide (113 x 16 = 1808), "W" 8 wide (123 x 8 = 984); the dwell
  // index 2 is 3 seconds.
  EXPECT_EQ(dialog.BuildAddTextRequest(item, 64, 32, 3),
            QStringLiteral("<invoke name=\"addText\" returntype=\"xml\"><arguments><string>"
                           "A&amp;B`64`32`NSimSun`16`0`-5`0`0`0xff0000`0xff0000`0xff0000``true``true`true`1`1.0`0x0"
                           "`1.swf``3000`1808`984`</string></arguments></invoke>"));
  // The lines are counted on the unescaped text: "A&B" needs 3 x 10 = 30 of the 64 pixels, while
  // the seven characters of "A&amp;B" would need 70 and wrap.
  EXPECT_EQ(dialog.lineCount(), 1);
}

TEST(WordArtRequest, ColoursStylesFontNamesAndEscapes) {
  struct Case {
    const char16_t* face;
    int32_t colour, bold, italic, underline;
    const char16_t* text;
    // fields 1, 4, 10 (= 11 = 12), 14, 15, 16
    const char16_t *sent, *sentFace, *hex, *b, *i, *u;
  };
  // Colours are COLORREFs, red in the lowest byte, and are sent with red first: 0x00FF8000 is blue
  // ff, green 80, red 00 and becomes 0x0080ff. Known Chinese face names are replaced wherever they
  // stand in the name, as the last row shows with two in one; other names pass through, escaped
  // like the text.
  const Case cases[] = {
      {u"宋体", 255, 0, 0, 0, u"x", u"x", u"SimSun", u"0xff0000", u"", u"", u""},
      {u"宋体", 0x00FF8000, 0, 1, 0, u"x", u"x", u"SimSun", u"0x0080ff", u"", u"true", u""},
      {u"新宋体", 0, 1, 1, 1, u"x", u"x", u"NSimSun", u"0x000000", u"true", u"true", u"true"},
      {u"方正超粗黑简体", 0x123456, 0, 0, 0, u"x", u"x", u"FZChaoCuHei-M10S", u"0x563412", u"", u"", u""},
      {u"Box Sans", 0, 0, 0, 0, u"<&>", u"&lt;&amp;&gt;", u"Box Sans", u"0x000000", u"", u"", u""},
      {u"A&<B>", 0, 0, 0, 0, u"x", u"x", u"A&amp;&lt;B&gt;", u"0x000000", u"", u"", u""},
      {u"微软雅黑 黑体", 0, 0, 0, 0, u"x", u"x", u"Microsoft YaHe SimHei", u"0x000000", u"", u"", u""},
  };
  for (const Case& c : cases) {
    FlashWordItem item = Item(QString::fromUtf16(c.text));
    SetText(item.FontProp_FontName, c.face);
    item.FontProp_FontColor = c.colour;
    item.FontProp_FontBold = c.bold;
    item.FontProp_FontItalic = c.italic;
    item.FontProp_FontUnderLined = c.underline;
    CSwfDialog dialog(&Box());
    const QStringList f = Fields(dialog.BuildAddTextRequest(item, 100, 20, 3));
    // Checked before the indexing below: one separator too many or too few would shift the later
    // fields, and a short list would be read past its end.
    ASSERT_EQ(f.size(), 26) << QString::fromUtf16(c.face).toStdString();
    EXPECT_EQ(f[0], QString::fromUtf16(c.sent));
    EXPECT_EQ(f[3], QString::fromUtf16(c.sentFace));
    for (int k : {9, 10, 11}) EXPECT_EQ(f[k], QString::fromUtf16(c.hex)) << c.colour;
    EXPECT_EQ(f[13], QString::fromUtf16(c.b));
    EXPECT_EQ(f[14], QString::fromUtf16(c.i));
    EXPECT_EQ(f[15], QString::fromUtf16(c.u));
  }
}

// Spacings beyond 100 either way are clamped, not rejected: 300 is sent as 100 and INT32_MIN as
// -100.
TEST(WordArtRequest, TheSpacingIsSentWithinItsRange) {
  FlashWordItem item = Item(QStringLiteral("x"));
  for (const auto& [spacing, sent] : {std::pair{0, "0"}, {100, "100"}, {-100, "-100"}, {300, "100"}, {INT32_MIN, "-100"}}) {
    item.FontDistance = spacing;
    CSwfDialog dialog(&Box());
    EXPECT_EQ(Fields(dialog.BuildAddTextRequest(item, 10, 10, 3))[6], sent) << spacing;
  }
}

TEST(WordArtRequest, AFontSizeChangesTheMeasures) {
  FlashWordItem item = Item(QStringLiteral("x"));
  // Points become pixels at 96 per inch: 24 x 96 / 72 = 32. The measures follow, 113 x 32 = 3616
  // and 123 x 16 = 1968, twice those at 12 points.
  item.FontProp_FontSize = 24;  // 32 pixels: "国" 32, "W" 16
  CSwfDialog dialog(&Box());
  const QStringList f = Fields(dialog.BuildAddTextRequest(item, 10, 10, 3));
  EXPECT_EQ(f[4], "32");
  EXPECT_EQ(f[23], QString::number(113 * 32));
  EXPECT_EQ(f[24], QString::number(123 * 16));
}

// A character that would take its line past the width starts the next one, and ^ joins the lines.
// The first character of a line is placed even when it is too wide: 国 needs 18 of 12 pixels and
// still gets a line, so no empty line arises. Text with nothing left after the line breaks and
// separators are dropped becomes one space on one line.
TEST(WordArtLayout, LinesEndWhereTheTextWithTwoPixelsACharacterPassesTheWidth) {
  struct Case {
    const char16_t* text;
    int width;
    const char16_t* laid;
    int lines;
  };
  // Latin characters 8 + 2 pixels: six fit into 64.
  const Case cases[] = {
      {u"", 64, u" ", 1},
      {u"ABCDEF", 64, u"ABCDEF", 1},
      {u"ABCDEFG", 64, u"ABCDEF^G", 2},
      {u"ABCDEFGHIJKLM", 64, u"ABCDEF^GHIJKL^M", 3},
      {u"国A", 12, u"国^A", 2},     // a character wider than the area alone
      {u"A国", 12, u"A^国", 2},
      {u"W", 5, u"W", 1},
      {u"A\r\nB", 64, u"AB", 1},
      {u"A\nB\rC", 64, u"ABC", 1},
      {u"A`B^C", 64, u"ABC", 1},  // the request's separators cannot split it
      {u"\r\n`^", 64, u" ", 1},
  };
  for (const Case& c : cases) {
    const WordArtLines laid = LayOutWordArtText(QString::fromUtf16(c.text), c.width, Box(), QStringLiteral("Box"),
                                                12, false, false, false);
    EXPECT_EQ(laid.text, QString::fromUtf16(c.laid)) << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(laid.lines, c.lines) << QString::fromUtf16(c.text).toStdString();
  }
  // The request counts its lines on top of those counted before.
  CSwfDialog dialog(&Box());
  // Seven characters need 70 of 64 pixels and make two lines; the next request adds one, giving 3.
  // The count belongs to the dialog, which is why the other tests make a new dialog for each item.
  dialog.BuildAddTextRequest(Item(QStringLiteral("ABCDEFG")), 64, 16, 3);
  dialog.BuildAddTextRequest(Item(QStringLiteral("AB")), 64, 16, 3);
  EXPECT_EQ(dialog.lineCount(), 3);
}

class WordArtTest : public OrvaneGuiTest {
 protected:
  void SetUp() override {
    OrvaneGuiTest::SetUp();
    // Made anew for each test, before a scripted factory takes it. It is shared, so what the hosts
    // noted can still be read after their dialog is gone.
    log = std::make_shared<FlashHostLog>();
  }
  // A template file; its content is never read here.
  void Template(int number) { WriteFile(fs::path("data") / "flashword" / std::to_string(number), "movie"); }
  // The name a finished recording is found under; before that, the file is either absent or the
  // previous one.
  QString Pak() const { return GuidFilePath(AppDir::Temp, QString::fromUtf16(kGuid), u".pak"); }
  // Steps the recording every 66 ms until it stops (bounded); the number of
  // steps.
  int Run(FlashRecorder& recorder, int maxSteps = 1000) {
    // The clock moves before the step, so step n sees n x 66 ms. The returned count includes the
    // step that stops the recorder. The default bound is 66 seconds, beyond the deadline of each
    // recording run here, so a recording that hangs ends the loop instead of the test run.
    int n = 0;
    while (!recorder.IsStopped() && n < maxSteps) {
      clock.Advance(CSwfDialog::kTickMs);
      recorder.Step();
      ++n;
    }
    return n;
  }

  // Time for the recorder passes only through Advance, which makes the step counts and deadlines
  // below exact.
  ManualTickClock clock;
  std::shared_ptr<FlashHostLog> log;
};

TEST_F(WordArtTest, EachEffectPlaysItsOwnTemplateAndAMissingOneGivesNothingAtOnce) {
  // Style n maps to file n + 1, for the styles 0 to 73. No template has been written yet, so a
  // path is given whether or not its file exists; only a style out of range gives an empty one.
  EXPECT_EQ(WordArtTemplatePath(0), Home() + "data/flashword/1");
  EXPECT_EQ(WordArtTemplatePath(73), Home() + "data/flashword/74");
  EXPECT_TRUE(WordArtTemplatePath(74).isEmpty());
  EXPECT_TRUE(WordArtTemplatePath(-1).isEmpty());

  ScopedFlashHostFactory scripted(ScriptedFlashHostFactory(FlashScript{}, log));
  Template(74);
  FlashWordItem item = Item(QStringLiteral("hi"));
  // Style 73 has its file; 72 is in range but its file 73 is absent; 74 and -1 are out of range. A
  // refusal shows only in the result 0, since IsStopped stays false for each of the four.
  for (const auto& [style, result] : {std::pair{73, 1}, {72, 0}, {74, 0}, {-1, 0}}) {
    item.PlayStyle = style;
    CSwfDialog dialog(&Box());
    EXPECT_EQ(dialog.RenderFlashWord(item, 64, 16, 0, false), result) << style;
    EXPECT_FALSE(dialog.IsStopped());
  }
  // Only the present template was opened, on the 1000 x 500 stage, looping
  // on black, and handed the request.
  ASSERT_EQ(log->opened, QStringList{Home() + "data/flashword/74"});
  EXPECT_EQ(log->stages.at(0), QSize(1000, 500));
  EXPECT_TRUE(log->lastProperties.loop);
  EXPECT_EQ(log->lastProperties.backgroundColor, 0);
  ASSERT_EQ(log->requests.size(), 1);
  EXPECT_EQ(Fields(log->requests[0])[0], "hi");
}

TEST_F(WordArtTest, TheDwellIndexIsSentInMillisecondsAndBoundsTheRecording) {
  Template(1);
  ScopedFlashHostFactory scripted(ScriptedFlashHostFactory(FlashScript{}, log));
  FlashWordItem item = Item(QStringLiteral("x"));
  // Indexes 0 to 9 mean one second more than the index, so 9 is 10000 ms. Others fall back to 2000
  // ms, negative ones and INT32_MAX included.
  for (const auto& [delay, ms] : {std::pair{2, 3000}, {0, 1000}, {9, 10000}, {-1, 2000}, {-5, 2000}, {12, 2000}, {INT32_MAX, 2000}}) {
    item.DelayTime = delay;
    CSwfDialog dialog(&Box());
    ASSERT_EQ(dialog.RenderFlashWord(item, 10, 10, 0, false), 1);
    // The log gathers the requests of each dialog in the loop, so the newest one belongs to this
    // case.
    EXPECT_EQ(Fields(log->requests.back())[22], QString::number(ms)) << delay;
    // The deadline is lines x dwell + 10000 ms; with one line, index 2 gives 3000 + 10000 = 13000.
    EXPECT_EQ(dialog.deadlineMs(), ms + 10000) << delay;
  }
}

TEST_F(WordArtTest, WithoutAFlashRuntimeNothingPlaysNothingIsRecordedAndThePreviewSkipsTheItem) {
  // The template is present, so the refusal can only come from the player. No host factory is
  // installed here, which leaves the default host.
  Template(1);
  FlashWordItem item = Item(QStringLiteral("hi"));
  CSwfDialog dialog;
  EXPECT_EQ(dialog.RenderFlashWord(item, 64, 16, 0, true), 0);
  EXPECT_FALSE(dialog.IsStopped());
  EXPECT_FALSE(QFile::exists(Pak()));
  InstallWordArt();
  EXPECT_EQ(OpenWordArt(WordArtRequest{&item, 64, 16}), nullptr);
  // InstallWordArt sets hooks that outlast the test; both are cleared so that later tests start
  // without them.
  SetWordArtOpener(nullptr);
  SetWordArtRecorderMaker(nullptr);
}

TEST_F(WordArtTest, ARecordingTakesAFrameATickUntilTheCallsReachTheLines) {
  Template(1);
  FlashScript script;
  script.blankTicks = 1;
  // One call for each of the two lines the text makes: "ABCDEFGH" is laid out as "ABCDEF^GH".
  script.callTicks = {3, 5};
  ScopedFlashHostFactory scripted(ScriptedFlashHostFactory(script, log));
  CSwfDialog dialog(&Box());
  // Two lines at 64 pixels; the background COLORREF is given to the movie
  // as 0x00RRGGBB.
  ASSERT_EQ(dialog.RenderFlashWord(Item(QStringLiteral("ABCDEFGH")), 64, 16, 0x0000FF, true), 1);
  EXPECT_EQ(dialog.lineCount(), 2);
  EXPECT_EQ(dialog.host()->properties().backgroundColor, 0xFF0000);
  EXPECT_EQ(dialog.deadlineMs(), 2 * 3000 + 10000);
  // The call that completes the count comes while the fifth frame is captured. That frame is still
  // kept, and the sixth step finds the count reached and closes the file.
  EXPECT_EQ(Run(dialog), 6);  // five frames, the second call at the fifth
  EXPECT_TRUE(dialog.IsRecordDone());
  EXPECT_FALSE(dialog.IsRecordFailed());
  EXPECT_EQ(dialog.callCount(), 2);

  common::FrameFileReader reader;
  ASSERT_EQ(reader.Open(Pak()), common::FrameFileStatus::Ok);
  EXPECT_EQ(reader.header().width, 64);
  EXPECT_EQ(reader.header().height, 16);
  EXPECT_EQ(reader.header().backColor, 0xFF0000u);
  EXPECT_EQ(reader.header().frameCount, 5);
  ASSERT_TRUE(reader.ReadNextFrame());
  EXPECT_EQ(reader.FrameImage().pixel(0, 0), 0xFF000000u);  // the blank phase (black)
  // Tick 1 was the blank one, so the script's colours start at frame 1 and fill the remaining four
  // frames.
  for (int frame = 1; frame <= 4; ++frame) {
    ASSERT_TRUE(reader.ReadNextFrame());
    EXPECT_EQ(reader.FrameImage().pixel(0, 0), 0xFF000000u | ScriptedFlashHost::ScriptedFrameColor(frame));
  }
}

// A movie that calls back twice between two ticks.
class BurstHost : public FlashHost {
 public:
  bool CanPlay() const override { return true; }
  bool Open(const QString&, QSize) override { return true; }
  bool Play() override { return true; }
  void Stop() override {}
  bool IsPlaying() const override { return true; }
  // The addText request is accepted, otherwise RenderFlashWord would give 0 and nothing would be
  // recorded.
  FlashCallResult CallFunction(const QString&) override {
    FlashCallResult result;
    result.ok = true;
    return result;
  }
  bool Capture(QImage& picture) override {
    picture.fill(Qt::white);
    // Both calls come inside the second capture, so the recorder sees the count go from 0 to 2 and
    // never finds it at 1.
    if (++ticks == 2)
      for (int i = 0; i < 2; ++i) DeliverCall(QStringLiteral("line"));
    return true;
  }
  int ticks = 0;
};

TEST_F(WordArtTest, ARecordingEndsOnceTheCallsHaveReachedTheLinesNotOnlyAtEquality) {
  Template(1);
  ScopedFlashHostFactory burst([] { return std::make_unique<BurstHost>(); });
  CSwfDialog dialog(&Box());
  ASSERT_EQ(dialog.RenderFlashWord(Item(QStringLiteral("A")), 16, 16, 0, true), 1);
  ASSERT_EQ(dialog.lineCount(), 1);
  // Two frames, then the step that finds 2 calls for 1 line and ends. A test for equality would
  // miss this and run on to the deadline.
  EXPECT_EQ(Run(dialog), 3);
  EXPECT_EQ(dialog.callCount(), 2);
  EXPECT_FALSE(dialog.IsRecordFailed());
  common::FrameFileReader reader;
  ASSERT_EQ(reader.Open(Pak()), common::FrameFileStatus::Ok);
  EXPECT_EQ(reader.header().frameCount, 2);
}

TEST_F(WordArtTest, AMovieThatNeverCallsBackFailsAtItsDeadlineAndLeavesThePreviousFile) {
  Template(1);
  WriteFile(fs::path("Temp") / (QString::fromUtf16(kGuid).toStdString() + ".pak"), "previous");
  ScopedFlashHostFactory scripted(ScriptedFlashHostFactory(FlashScript{}, log));
  FlashWordItem item = Item(QStringLiteral("A"));
  item.DelayTime = 0;  // one line of one second: 11 s of recording
  CSwfDialog dialog(&Box());
  ASSERT_EQ(dialog.RenderFlashWord(item, 16, 16, 0, true), 1);
  EXPECT_EQ(dialog.deadlineMs(), 11000);
  // 166 frames; at the 167th step of 66 ms the 11 s have passed.
  EXPECT_EQ(Run(dialog), 167);
  EXPECT_FALSE(dialog.IsRecordDone());
  EXPECT_TRUE(dialog.IsRecordFailed());
  // The frames of an unfinished recording must not reach the final name, so the old content
  // survives 166 captured frames.
  EXPECT_EQ(ReadFile(fs::path("Temp") / (QString::fromUtf16(kGuid).toStdString() + ".pak")), "previous");
  // The dialog still exists here, so the movie was stopped by the failure and not by the dialog's
  // destruction.
  EXPECT_GE(log->stops, 1);
}

TEST_F(WordArtTest, ARecordingFailsWhenItsFileCannotBeMadeOrACaptureFails) {
  Template(1);
  {
    ScopedFlashHostFactory scripted(ScriptedFlashHostFactory(FlashScript{}, log));
    FlashWordItem item = Item(QStringLiteral("A"));
    // Used as a file name this would lead out of the Temp folder. The item is refused at the
    // start, before a step is taken.
    SetText(item.guid, u"../escape");  // no canonical GUID: no path
    CSwfDialog dialog(&Box());
    EXPECT_EQ(dialog.RenderFlashWord(item, 16, 16, 0, true), 0);
  }
  FlashScript script;
  // The first frame is captured and the second fails, so the recording stops at step 2, and the
  // one good frame leaves no file under the final name.
  script.failCaptureAt = 2;
  ScopedFlashHostFactory scripted(ScriptedFlashHostFactory(script, log));
  CSwfDialog dialog(&Box());
  ASSERT_EQ(dialog.RenderFlashWord(Item(QStringLiteral("A")), 16, 16, 0, true), 1);
  EXPECT_EQ(Run(dialog), 2);
  EXPECT_TRUE(dialog.IsRecordFailed());
  EXPECT_FALSE(QFile::exists(Pak()));
}

TEST_F(WordArtTest, AMovieThatRejectsTheRequestGivesNothing) {
  Template(1);
  FlashScript script;
  // The template opens, but the call that hands over the request fails; the result is 0 and no
  // recording starts.
  script.callFails = true;
  ScopedFlashHostFactory scripted(ScriptedFlashHostFactory(script, log));
  CSwfDialog dialog(&Box());
  EXPECT_EQ(dialog.RenderFlashWord(Item(QStringLiteral("A")), 16, 16, 0, true), 0);
  EXPECT_FALSE(QFile::exists(Pak()));
}

TEST_F(WordArtTest, ThePreviewPlaysAnItemUntilEveryLineHasBeenCalledBack) {
  Template(1);
  FlashScript script;
  // A single call at the second tick: the first Draw shows frame 1 and leaves the item running,
  // the second brings the call and finishes it at once, with no extra step.
  script.callTicks = {2};
  ScopedFlashHostFactory scripted(ScriptedFlashHostFactory(script, log));
  InstallWordArt();
  const FlashWordItem item = Item(QStringLiteral("A"));
  std::unique_ptr<PlayedMedium> medium = OpenWordArt(WordArtRequest{&item, 16, 8});
  // Cleared before the assertion below, which would leave the test early and keep the hooks set.
  // The medium already opened plays on without them.
  SetWordArtOpener(nullptr);
  SetWordArtRecorderMaker(nullptr);
  ASSERT_NE(medium, nullptr);
  medium->Play();
  QImage target(16, 8, QImage::Format_RGB32);
  medium->Draw(target);
  EXPECT_EQ(target.pixel(0, 0), 0xFF000000u | ScriptedFlashHost::ScriptedFrameColor(1));
  EXPECT_FALSE(medium->IsFinished());
  medium->Draw(target);
  EXPECT_TRUE(medium->IsFinished());
  EXPECT_EQ(log->requests.size(), 1);
  EXPECT_EQ(Fields(log->requests[0])[1], "16");
}

// A word-art area of two items on the preview's area player.
TEST_F(WordArtTest, TheAreaPlaysItsItemsInTurnAndWithoutAFlashRuntimeEndsAtOnce) {
  Template(1);
  AreaRecord area;
  area.AreaType = AREA_TYPE_FLASH_WORD;
  area.AreaRect_Right = 16;
  area.AreaRect_Bottom = 8;
  area.Payload = std::list<FlashWordItem>{Item(QStringLiteral("A")), Item(QStringLiteral("B"))};
  QImage canvas(16, 8, QImage::Format_RGB32);
  // Installed once for both players. The host is made when an item opens, so the factory set
  // further down still takes effect for the second player.
  InstallWordArt();
  {
    AreaPlayer player(&area, START_ALL, &canvas, false);
    EXPECT_EQ(player.Step(), 0);  // nothing can play: the list ends, no wait
  }
  FlashScript script;
  script.callTicks = {2};
  ScopedFlashHostFactory scripted(ScriptedFlashHostFactory(script, log));
  {
    AreaPlayer player(&area, START_ALL, &canvas, false);
    int steps = 0;
    while (player.Step() == 1 && steps < 100) ++steps;
    // Step gives 1 while the area is playing and 0 at its end; the bound tells an ended list from
    // one that never ends.
    EXPECT_LT(steps, 100);
  }
  SetWordArtOpener(nullptr);
  SetWordArtRecorderMaker(nullptr);
  ASSERT_EQ(log->requests.size(), 2);
  EXPECT_EQ(Fields(log->requests[0])[0], "A");
  EXPECT_EQ(Fields(log->requests[1])[0], "B");
}

// The recording before a build makes its word-art recorders here.
TEST_F(WordArtTest, TheRecordingJobsRecordChangedItemsAndDropThoseThatCannotStart) {
  Template(1);
  FlashScript script;
  script.callTicks = {1};
  ScopedFlashHostFactory scripted(ScriptedFlashHostFactory(script, log));
  InstallWordArt();
  FlashWordItem missing = Item(QStringLiteral("B"));
  // Style 5 needs file 6, and only file 1 was written. Both items carry the same GUID, but this
  // one never starts and so cannot touch the other's file.
  missing.PlayStyle = 5;  // no template 6
  missing.IsChanged = 1;
  FlashWordItem item = Item(QStringLiteral("A"));
  item.IsChanged = 1;
  FlashRecordJobs jobs;
  InitFlashRecordJobs(jobs);
  jobs.flashWordJobs = {FlashWordJob{16, 8, &item}, FlashWordJob{16, 8, &missing}};
  StartFlashRecordings(jobs);
  // The job that could not start is dropped during the start itself, so only the recording under
  // way is waited for.
  EXPECT_EQ(jobs.PendingCount, 1);
  for (int n = 0; jobs.PendingCount > 0 && n < 100; ++n) {
    clock.Advance(CSwfDialog::kTickMs);
    StepFlashRecordings(jobs, [] {});
  }
  FreeFlashRecordJobs(jobs);
  SetWordArtOpener(nullptr);
  SetWordArtRecorderMaker(nullptr);
  EXPECT_EQ(jobs.PendingCount, 0);
  common::FrameFileReader reader;
  ASSERT_EQ(reader.Open(Pak()), common::FrameFileStatus::Ok);
  // The call comes at tick 1, so the first frame is also the last.
  EXPECT_EQ(reader.header().frameCount, 1);
  // Recorded: no longer changed; the one that could not start still is.
  EXPECT_EQ(item.IsChanged, 0);
  EXPECT_EQ(missing.IsChanged, 1);
}

}  // namespace
}  // namespace orvane_test
