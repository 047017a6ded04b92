// The preview's players below the program: the text scroller, still
// pictures, the item player and the area player with its background list,
// stepped tick by tick on a hand-stepped clock.
#include <QFile>
#include <QImage>
#include <memory>
#include <vector>

#include "Common/draw/background_effect.h"
#include "Common/framefile.h"
#include "core/app_paths.h"
#include "core/gui_routines.h"
#include "model/text_field.h"
#include "render/area_player.h"
#include "render/background_player.h"
#include "render/item_player.h"
#include "render/player_media.h"
#include "render/still_pictures.h"
#include "render/text_scroller.h"
#include "render/tick_clock.h"
#include "render/transitions.h"
#include "picture_support.h"
#include "render_support.h"

namespace orvane_test {
namespace {

using namespace orvane;

// The area tests put this guid into a record's text while the frames go to StripPath(), so one
// constant ties the record to its file. Tests that write a strip again replace the one before.
constexpr const char16_t* kGuid = u"11111111-2222-3333-4444-555555555555";

// A frame file of w x h frames in the colours given, the last one valid for
// lastExtent columns (0: all).
void WriteFrames(const QString& path, int w, int h, const std::vector<QRgb>& colours, int lastExtent = 0) {
  common::FrameFileWriter writer;
  // A failed ASSERT returns from this helper alone: the test is marked as failed but goes on with
  // whatever file there is.
  ASSERT_TRUE(writer.Create(path, w, h, 0));
  for (QRgb c : colours) ASSERT_TRUE(writer.AppendFrame(Filled(w, h, c)));
  // An extent of 0 or less becomes the full width, so this helper cannot write a last piece
  // without columns; the test of damaged strips patches the header for that.
  ASSERT_TRUE(writer.Finish(lastExtent > 0 ? lastExtent : w));
}

// PNG keeps pixels without loss, so the tests can compare colours exactly after a load.
void WritePicture(const QString& path, int w, int h, QRgb colour) { ASSERT_TRUE(Filled(w, h, colour).save(path, "PNG")); }

class PlayersTest : public RenderHomeTest {
 protected:
  QString Temp(const QString& name) const { return Home() + "Temp/" + name; }
  // The scroller tests hand this path to the scroller themselves. The area tests store just the
  // guid, and the player has to arrive at the same file from it.
  QString StripPath() const { return GuidFilePath(AppDir::Temp, QStringView(kGuid), u".pak"); }
  ManualTickClock clock_;
};

// ---------------------------------------------------------------------------
// Text scroller

TEST_F(PlayersTest, ScrollerBringsAPieceInAtItsPixelStep) {
  // Four pixels a step need 64 / 4 = 16 steps. The slow speed is about 0.14 pixel: 457 steps come
  // to 63.98 and one more is needed. The scroller must therefore add up fractions, as rounding
  // each step would leave it standing still.
  struct Case {
    float step;
    int stepsIn;  // steps until the first 64-pixel piece has fully entered
  } cases[] = {{4.0f, 16}, {ScrollSpeedTable[31], 458}};
  WriteFrames(StripPath(), 64, 4, {kRed, kGreen, kBlue});
  for (const Case& c : cases) {
    QImage area = Filled(64, 4, kBlack);
    TextScroller scroller;
    // After the size come the pixels per step, the number of passes and the direction: false moves
    // the strip to the left, true to the right.
    ASSERT_TRUE(scroller.Open(&area, StripPath(), 64, 4, c.step, 1, false));
    for (int i = 1; i < c.stepsIn; ++i) ASSERT_EQ(scroller.Step(64, 4), 1);
    EXPECT_EQ(area.pixel(0, 0), kBlack) << c.step;  // one pixel short
    // Moving left, the strip enters at the right edge, so column 63 is covered first and column 0
    // last.
    EXPECT_EQ(area.pixel(63, 0), kRed);
    ASSERT_EQ(scroller.Step(64, 4), 1);
    EXPECT_TRUE(All(area, area.rect(), kRed)) << c.step;
    // The slow case overshoots to about 64.12 pixels, yet the offset is back at 0: the excess is
    // dropped when a piece is complete, and the next piece starts on a whole pixel.
    EXPECT_EQ(scroller.offset(), 0.0f);
  }
  // At 4 pixels a step the next piece shows 4 pixels one step later.
  QImage area = Filled(64, 4, kBlack);
  TextScroller scroller;
  ASSERT_TRUE(scroller.Open(&area, StripPath(), 64, 4, 4.0f, 1, false));
  // Seventeen steps are 68 pixels: 64 of red and 4 of green, which push the red left to columns 0
  // to 59.
  for (int i = 0; i < 17; ++i) scroller.Step(64, 4);
  EXPECT_TRUE(All(area, QRect(0, 0, 60, 4), kRed));
  EXPECT_TRUE(All(area, QRect(60, 0, 4, 4), kGreen));
}

TEST_F(PlayersTest, ScrollerToTheRightEntersAtTheLeftEdge) {
  WriteFrames(StripPath(), 32, 2, {kRed, kGreen}, 10);
  QImage area = Filled(32, 2, kGrey);
  TextScroller scroller;
  ASSERT_TRUE(scroller.Open(&area, StripPath(), 32, 2, 1.0f, 1, true));
  // Five steps of one pixel have brought in five columns; the grey to their right has not been
  // touched yet.
  for (int i = 0; i < 5; ++i) scroller.Step(32, 2);
  EXPECT_TRUE(All(area, QRect(0, 0, 5, 2), kRed));
  EXPECT_TRUE(All(area, QRect(5, 0, 27, 2), kGrey));
  // The last piece is 10 pixels: it moves in 10 pixels, then the pass ends.
  for (int i = 5; i < 32 + 10; ++i) ASSERT_EQ(scroller.Step(32, 2), 1);
  EXPECT_TRUE(All(area, QRect(0, 0, 10, 2), kGreen));
  // The ten green columns have pushed the red to the right, so 32 - 10 = 22 columns of it are
  // left.
  EXPECT_TRUE(All(area, QRect(10, 0, 22, 2), kRed));
  // The step that completes the last piece still returns 1 and already counts the pass; the end is
  // reported by the step after it.
  EXPECT_EQ(scroller.passesDone(), 1);
  EXPECT_EQ(scroller.Step(32, 2), 0);
}

TEST_F(PlayersTest, ScrollerRunsTheStripForEachPass) {
  WriteFrames(StripPath(), 16, 2, {kRed, kGreen});
  QImage area = Filled(16, 2, kBlack);
  TextScroller scroller;
  ASSERT_TRUE(scroller.Open(&area, StripPath(), 16, 2, 4.0f, 3, false));
  int moving = 0;
  // One pass is 32 pixels, or 8 steps, so the ninth moving step is the first of the second pass.
  // It brings in 4 columns of red with no gap after the green.
  while (scroller.Step(16, 2)) {
    ++moving;
    // The bound turns a scroller that does not end into a failure instead of a hanging test.
    ASSERT_LT(moving, 100);
    // Right after the last piece the file is read again from its first.
    if (moving == 9) {
      EXPECT_TRUE(All(area, QRect(12, 0, 4, 2), kRed));
    }
  }
  EXPECT_EQ(moving, 24);  // 3 passes of 32 pixels at 4 a step
  EXPECT_EQ(scroller.passesDone(), 3);
}

TEST_F(PlayersTest, ScrollerNeverStallsOnDamagedStrips) {
  struct Case {
    const char* name;
    std::vector<QRgb> pieces;
    int lastExtent;
  } cases[] = {
      {"only piece has no columns", {kRed}, -1},
      {"last piece has no columns", {kRed, kGreen}, -1},
  };
  for (const Case& c : cases) {
    // A last extent of 0 is written as a rewritten header.
    WriteFrames(StripPath(), 16, 2, c.pieces);
    QFile f(StripPath());
    // ReadWrite opens the file without cutting it, so the patch below changes four bytes and
    // leaves the rest of the header and the frames in place.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(20);
    const char zero[4] = {};
    f.write(zero, 4);
    // The bytes must have left QFile's buffer before the scroller reads the header.
    f.close();
    QImage area = Filled(16, 2, kBlack);
    TextScroller scroller;
    ASSERT_TRUE(scroller.Open(&area, StripPath(), 16, 2, 4.0f, 2, false));
    int steps = 0;
    while (scroller.Step(16, 2)) ASSERT_LT(++steps, 50) << c.name;
    // A pass counts even when its piece moved no pixel. Without that, a strip whose one piece is
    // empty would not come to its end.
    EXPECT_EQ(scroller.passesDone(), 2) << c.name;
  }
  // A strip cut short after it was opened: the unreadable piece ends the pass.
  WriteFrames(StripPath(), 16, 2, {kRed, kGreen, kBlue});
  QImage area = Filled(16, 2, kBlack);
  TextScroller scroller;
  ASSERT_TRUE(scroller.Open(&area, StripPath(), 16, 2, 4.0f, 1, false));
  // The first step has to come before the cut, so that the scroller is already at work on a strip
  // of three pieces when the later ones vanish.
  ASSERT_EQ(scroller.Step(16, 2), 1);
  // The new length keeps the header and exactly one frame of 16 x 2, so red can still be read in
  // full while green and blue are gone.
  ASSERT_TRUE(QFile::resize(StripPath(), common::kFrameFileHeaderSize + common::FrameBytes(16, 2)));
  int steps = 0;
  while (scroller.Step(16, 2)) ASSERT_LT(++steps, 50);
  EXPECT_EQ(scroller.passesDone(), 1);
  // Missing or bad headers end the scroller at its first step.
  for (const QByteArray& bytes : {QByteArray(), QByteArray(24, 'x'), QByteArray(10, '\0')}) {
    QFile bad(StripPath());
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write(bytes);
    bad.close();
    TextScroller s;
    // Open succeeds even on these files. A caller learns of a bad strip from the 0 of the first
    // Step, not from Open.
    ASSERT_TRUE(s.Open(&area, StripPath(), 16, 2, 4.0f, 1, false));
    EXPECT_EQ(s.Step(16, 2), 0);
  }
}

// The passes match the area's width divided by the strip's, rounded up: 200 / 50 is 4, 200 / 199
// gives 2, and a strip as wide as the area or wider gives 1. Widths of 0 or less get 13 here
// instead of a division by zero.
TEST(ScrollSpeeds, PassesAndClampedSpeeds) {
  EXPECT_EQ(ScrollPasses(50, 200), 4);
  EXPECT_EQ(ScrollPasses(0, 200), 13);
  EXPECT_EQ(ScrollPasses(-5, 200), 13);
  EXPECT_EQ(ScrollPasses(201, 200), 1);
  EXPECT_EQ(ScrollPasses(200, 200), 1);
  EXPECT_EQ(ScrollPasses(199, 200), 2);
  // Indices outside the table take its nearest end. The two scales run opposite ways: a higher
  // scroll index means fewer pixels per step (4.0 down to 0.14), while a higher transition index
  // gives a larger number, from 5 to 160.
  EXPECT_EQ(ScrollSpeedOfIndex(-1), 4.0f);
  EXPECT_EQ(ScrollSpeedOfIndex(99), 0.14f);
  EXPECT_EQ(TransitionSpeedOfIndex(0), 5);
  EXPECT_EQ(TransitionSpeedOfIndex(31), 160);
  EXPECT_EQ(TransitionSpeedOfIndex(-4), 5);
  EXPECT_EQ(TransitionSpeedOfIndex(1000), 160);
}

// ---------------------------------------------------------------------------
// Still pictures

TEST_F(PlayersTest, PicturesAreReducedToTheScreensColours) {
  // Mode 0 keeps the red channel alone, 1 red and green, 2 all three, each set to 0 or 255; mode 3
  // leaves the colour as it is. In mode 1, (200, 63, 255) becomes pure red: 63 is just below the
  // threshold and blue is not lit.
  struct Case {
    int ledColor;
    QRgb in, out;
  } cases[] = {
      // As the controller lights its LEDs: from a byte of 64 on.
      {0, qRgb(64, 64, 64), kRed},
      {0, qRgb(63, 200, 255), kBlack},
      {1, qRgb(200, 200, 0), 0xFFFFFF00},
      {1, qRgb(200, 63, 255), kRed},
      {1, qRgb(10, 130, 255), kGreen},
      {2, qRgb(10, 130, 255), qRgb(0, 255, 255)},
      {3, qRgb(10, 130, 255), qRgb(10, 130, 255)},
  };
  for (const Case& c : cases) {
    WritePicture(Temp("p.png"), 100, 50, c.in);
    CPictures picture;
    ASSERT_TRUE(picture.Load(Temp("p.png"), 100, 50, c.ledColor));
    // The grey matches none of the expected results, so a pixel that Draw leaves out shows up in
    // the check.
    QImage target = Filled(100, 50, kGrey);
    picture.Draw(100, 50, target);
    EXPECT_TRUE(All(target, target.rect(), c.out)) << c.ledColor << " " << std::hex << c.in;
  }
}

TEST_F(PlayersTest, PicturesThatCannotBeReadAreRefused) {
  CPictures picture;
  EXPECT_FALSE(picture.Load(Temp("missing.png"), 10, 10, 2));
  WriteFile("Temp/junk.png", "not a picture at all");
  EXPECT_FALSE(picture.Load(Temp("junk.png"), 10, 10, 2));
  // A bitmap header claiming 10000 x 10000 pixels, with no pixels behind it.
  std::string bmp(54, '\0');
  // Writes a number with its lowest byte first, as bitmap headers need it: 10000 is 0x2710 and is
  // stored as 10 27 00 00.
  const auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp[static_cast<size_t>(at + i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, 54);
  put32(10, 54);
  put32(14, 40);
  // At 24 bits a pixel this claims 300 million bytes of pixels, while the file has 54 bytes in
  // all.
  put32(18, 10000);
  put32(22, 10000);
  bmp[26] = 1;
  bmp[28] = 24;
  WriteFile("Temp/huge.bmp", bmp);
  EXPECT_FALSE(picture.Load(Temp("huge.bmp"), 10, 10, 2));
  WritePicture(Temp("ok.png"), 4, 4, kBlue);
  // The file is good here; the target width of 0 alone makes Load refuse.
  EXPECT_FALSE(picture.Load(Temp("ok.png"), 0, 10, 2));
  // The same object has refused four loads by now, and a refusal must not keep it from taking a
  // good picture afterwards.
  EXPECT_TRUE(picture.Load(Temp("ok.png"), 10, 10, 2));
}

// ---------------------------------------------------------------------------
// Item player

TEST_F(PlayersTest, PagesWithoutEffectOrStayAllShowInOneStep) {
  WriteFrames(Temp("pages.pak"), 8, 4, {kRed, kGreen, kBlue});
  QImage area = Filled(8, 4, kBlack);
  ItemPlayer item;
  // After the size come the effect, its speed, the stay in tenths of a second, the colour and the
  // start value. The stay is 0 here, so no page has a reason to hold the player.
  ASSERT_TRUE(item.Open(&area, Temp("pages.pak"), MEDIA_FRAMES, 8, 4, EFFECT_SHOW_AT_ONCE, 5, 0, 0, 0));
  EXPECT_EQ(item.Step(), 0);
  EXPECT_TRUE(All(area, area.rect(), kBlue));
}

TEST_F(PlayersTest, ScrollUpBringsEachPageInAndStartsTheNextAtOnce) {
  // At speed 5 a page takes 15 steps. With a height of 15 each step moves exactly one row, which
  // makes the row checks below exact.
  WriteFrames(Temp("pages.pak"), 8, 15, {kRed, kGreen, kBlue});
  QImage area = Filled(8, 15, kBlack);
  ItemPlayer item;
  ASSERT_TRUE(item.Open(&area, Temp("pages.pak"), MEDIA_FRAMES, 8, 15, EFFECT_SCROLL_UP, 5, 30, 0, 0));
  // A stay of 30 was passed in, but this effect drops it, so the pages follow one another without
  // a halt.
  EXPECT_EQ(item.stayTime(), 0);
  std::vector<QRgb> bottomRows, topRows;
  int steps = 0;
  // Entry i of the vectors is the picture after step i + 1; the final step, which returns 0, adds
  // no entry. Entry 13 thus has 14 of 15 rows in, and entry 15 is the first row of green.
  while (item.Step()) {
    ASSERT_LT(++steps, 100);
    topRows.push_back(area.pixel(0, 0));
    bottomRows.push_back(area.pixel(0, 14));
  }
  ASSERT_EQ(steps, 45);  // 15 steps a page
  EXPECT_EQ(bottomRows[0], kRed);
  EXPECT_EQ(topRows[13], kBlack);  // one row short
  EXPECT_EQ(topRows[14], kRed);
  EXPECT_EQ(bottomRows[15], kGreen);  // the next page already moves in
  EXPECT_EQ(topRows[15], kRed);
  EXPECT_TRUE(All(area, area.rect(), kBlue));
}

TEST_F(PlayersTest, APageStaysForItsTime) {
  WriteFrames(Temp("pages.pak"), 4, 4, {kRed, kGreen});
  QImage area = Filled(4, 4, kBlack);
  ItemPlayer item;
  // A stay of 20 is 2000 ms on the clock, so 1999 ms must still show red.
  ASSERT_TRUE(item.Open(&area, Temp("pages.pak"), MEDIA_FRAMES, 4, 4, EFFECT_SHOW_AT_ONCE, 5, 20, 0, 0));
  EXPECT_EQ(item.Step(), 1);
  EXPECT_EQ(area.pixel(0, 0), kRed);
  clock_.Advance(1999);
  EXPECT_EQ(item.Step(), 1);
  EXPECT_EQ(area.pixel(0, 0), kRed);
  clock_.Advance(1);
  // One step both ends the stay of red and shows green, so no step is lost between pages.
  EXPECT_EQ(item.Step(), 1);
  EXPECT_EQ(area.pixel(0, 0), kGreen);
  clock_.Advance(2000);
  // The stay of the last page has to run out as well before the item reports its end.
  EXPECT_EQ(item.Step(), 0);
}

TEST_F(PlayersTest, StaysOutsideTheClocksRangeAreHeldToIt) {
  WritePicture(Temp("p.png"), 4, 4, kBlue);
  QImage area = Filled(4, 4, kBlack);
  // A negative stay counts as none and the item ends at its first step. The largest int would
  // overflow 32 bits once turned into milliseconds, so it is held to kMaxStayTime.
  for (int stay : {-5, 0x7FFFFFFF}) {
    ItemPlayer item;
    ASSERT_TRUE(item.Open(&area, Temp("p.png"), MEDIA_PICTURE, 4, 4, EFFECT_SHOW_AT_ONCE, 5, stay, 0, 0));
    EXPECT_EQ(item.stayTime(), stay < 0 ? 0 : kMaxStayTime);
    EXPECT_EQ(item.Step(), stay < 0 ? 0 : 1);
    // Even the longest stay must be over after 0x7FFFFFFF ms, or an item could wait for a time
    // that the clock's range cannot express.
    clock_.Advance(0x7FFFFFFFu);
    EXPECT_EQ(item.Step(), 0);
  }
}

TEST_F(PlayersTest, APictureComesInWithItsEffectThenStays) {
  WritePicture(Temp("p.png"), 20, 10, kBlue);
  QImage area = Filled(20, 10, kGrey);
  ItemPlayer item;
  // The transition goes by steps and not by time: the clock stands still through all 15 steps
  // below.
  ASSERT_TRUE(item.Open(&area, Temp("p.png"), MEDIA_PICTURE, 20, 10, EFFECT_COVER_RIGHT, 5, 10, 0, 0));
  EXPECT_EQ(item.Step(), 1);
  EXPECT_EQ(item.state(), ItemPlayer::STATE_TRANSITION);
  EXPECT_TRUE(All(area, QRect(0, 0, 1, 10), kBlue));  // 20 * 1 / 15
  EXPECT_TRUE(All(area, QRect(1, 0, 19, 10), kGrey));
  // Steps 2 to 15 widen the covered part up to 20 * 15 / 15 = 20 columns, the whole picture.
  for (int i = 1; i < 15; ++i) EXPECT_EQ(item.Step(), 1);
  EXPECT_TRUE(All(area, area.rect(), kBlue));
  EXPECT_EQ(item.Step(), 1);  // the transition ends, the stay starts
  EXPECT_EQ(item.state(), ItemPlayer::STATE_SHOWING);
  // The second of stay counts from the step that ended the transition, so 999 ms later the picture
  // must still be held.
  clock_.Advance(999);
  EXPECT_EQ(item.Step(), 1);
  clock_.Advance(1);
  EXPECT_EQ(item.Step(), 0);
}

TEST_F(PlayersTest, ItemsThatCannotPlayFailToOpenOrEndAtOnce) {
  WriteFrames(Temp("pages.pak"), 4, 4, {kRed});
  WriteFile("Temp/bad.pak", std::string(40, 'x'));
  QImage area = Filled(4, 4, kGrey);
  struct Case {
    QString path;
    int kind;
  } fails[] = {
      {Temp("bad.pak"), MEDIA_FRAMES},   {Temp("none.pak"), MEDIA_FRAMES}, {Temp("pages.pak"), MEDIA_TEXT},
      {Temp("pages.pak"), -1},           {Temp("a.mp4"), MEDIA_VIDEO},     {Temp("a.swf"), MEDIA_FLASH},
      {Temp("a.gif"), MEDIA_GIF},
  };
  // The GIF entry fails because no opener is installed for its kind. Tests that install one have
  // to remove it again, or this result would depend on the order of the tests.
  for (const Case& c : fails) {
    ItemPlayer item;
    EXPECT_FALSE(item.Open(&area, c.path, c.kind, 4, 4, 0, 5, 10, 0, 0)) << c.kind;
  }
  // An effect above 38 has no routine: the item ends unseen.
  ItemPlayer item;
  // Open does not check the effect number. The error shows at the first Step, which returns 0 and
  // leaves the area as it was.
  ASSERT_TRUE(item.Open(&area, Temp("pages.pak"), MEDIA_FRAMES, 4, 4, 39, 5, 10, 0, 0));
  EXPECT_EQ(item.Step(), 0);
  EXPECT_TRUE(All(area, area.rect(), kGrey));
}

// A medium of an installed player: shows a colour, ends after `length` draws.
class FakeMedium : public PlayedMedium {
 public:
  explicit FakeMedium(int length, QRgb colour = kGreen) : length_(length), colour_(colour) {}
  void DrawFirst(QImage& picture) override { picture.fill(colour_); }
  void Play() override { playing_ = true; }
  void Draw(QImage& target) override {
    // Draws count from Play on, so a player that forgets to call Play would not see a medium with
    // a length above 0 finish.
    if (playing_) ++draws_;
    target.fill(colour_);
  }
  // A length of 0 is finished before its first draw, which lets a list pass over the entry within
  // a single step.
  bool IsFinished() override { return draws_ >= length_; }

 private:
  int length_;
  QRgb colour_;
  bool playing_ = false;
  int draws_ = 0;
};

TEST_F(PlayersTest, InstalledMediaPlayUntilTheyFinish) {
  std::vector<MediumRequest> requests;
  SetMediumOpener(MEDIA_GIF, [&](const MediumRequest& r) {
    requests.push_back(r);
    return std::make_unique<FakeMedium>(3);
  });
  QImage area = Filled(6, 6, kBlack);
  ItemPlayer item;
  // The stay of 40 is handed on in the request but does not end the item: the clock does not move
  // here, and the medium itself finishes at the third step.
  ASSERT_TRUE(item.Open(&area, Temp("a.gif"), MEDIA_GIF, 6, 6, EFFECT_SHOW_AT_ONCE, 5, 40, 0x123456, 1));
  EXPECT_EQ(item.Step(), 1);
  EXPECT_EQ(item.Step(), 1);
  EXPECT_EQ(item.Step(), 0);
  EXPECT_EQ(area.pixel(2, 2), kGreen);
  // The opener refers to a local vector and is kept outside this test, so it must be gone before
  // the test returns.
  SetMediumOpener(MEDIA_GIF, {});
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].stayTime, 40);
  EXPECT_EQ(requests[0].colour, 0x123456u);
  EXPECT_EQ(requests[0].start, 1);
}

// ---------------------------------------------------------------------------
// Area player

class AreaPlayerTest : public PlayersTest {
 protected:
  // The payload is the zeroed record of the area's own kind, so the std::get calls in the tests
  // find the type they ask for.
  AreaRecord MakeArea(int type, QRect rect, int borderWidth = 0) {
    AreaRecord a;
    a.AreaType = type;
    a.AreaRect_Left = rect.left();
    a.AreaRect_Top = rect.top();
    // Right and bottom lie one past the last pixel. QRect::right() would give one less and make
    // the area a pixel too narrow.
    a.AreaRect_Right = rect.left() + rect.width();
    a.AreaRect_Bottom = rect.top() + rect.height();
    a.BorderWidth = borderWidth;
    a.Payload = ZeroPayload(type);
    return a;
  }
  // A delay of 1 is one second on the clock, where ItemPlayer::Open takes 10 for the same stay.
  FileItem MakeFile(const QString& path, int kind, int effect = 0, int delay = 1) {
    FileItem f;
    SetText(f.FilePath, path);
    f.FileType = kind;
    f.InStyle = effect;
    f.DelayTime = delay;
    return f;
  }
  // Returns the list inside the area itself, so changes reach the player, which holds a pointer to
  // the area. std::get throws if the area is of another kind.
  std::list<FileItem>& Files(AreaRecord& a) { return std::get<std::list<FileItem>>(a.Payload); }
};

TEST_F(AreaPlayerTest, ThePictureIsTheAreaLessItsBorder) {
  QImage canvas = Filled(32, 32, kBlack);
  // A border of 8 on both sides leaves 10 - 16 = -6 pixels; the size is held to at least 1 x 1 so
  // that there is a picture to draw into.
  const AreaRecord tiny = MakeArea(AREA_TYPE_FILE, QRect(0, 0, 10, 10), 8);
  AreaPlayer player(&tiny, START_ALL, &canvas, false);
  EXPECT_EQ(player.picture().size(), QSize(1, 1));
  EXPECT_EQ(AreaPictureSize(MakeArea(AREA_TYPE_FILE, QRect(4, 4, 20, 12), 3)), QSize(14, 6));
}

TEST_F(AreaPlayerTest, ContentIsInsetByTheBorderWidthEvenWithoutBorder) {
  WritePicture(Temp("r.png"), 8, 8, kRed);
  QImage canvas = Filled(20, 20, kGrey);
  AreaRecord area = MakeArea(AREA_TYPE_FILE, QRect(2, 2, 12, 12), 3);
  // The switch is off but the width of 3 still counts: the content starts at 2 + 3 = 5 and is 12 -
  // 6 = 6 pixels wide.
  area.IsUseBorder = 0;
  Files(area).push_back(MakeFile(Temp("r.png"), MEDIA_PICTURE));
  AreaPlayer player(&area, START_ALL, &canvas, false);
  ASSERT_TRUE(player.HasStep());
  EXPECT_EQ(player.Step(), 1);
  EXPECT_TRUE(All(canvas, QRect(5, 5, 6, 6), kRed));
  EXPECT_TRUE(All(canvas, QRect(2, 2, 12, 3), kGrey));
  EXPECT_TRUE(All(canvas, QRect(11, 2, 3, 12), kGrey));
}

TEST_F(AreaPlayerTest, BlackIsTransparentUnlessTheOwnerCopiesOpaque) {
  WriteFrames(Temp("half.pak"), 4, 2, {kBlack});
  QImage canvas = Filled(4, 2, kGrey);
  AreaRecord area = MakeArea(AREA_TYPE_FILE, QRect(0, 0, 4, 2));
  Files(area).push_back(MakeFile(Temp("half.pak"), MEDIA_FRAMES, 0, 5));
  AreaPlayer keyed(&area, START_ALL, &canvas, false);
  EXPECT_EQ(keyed.Step(), 1);
  EXPECT_TRUE(All(canvas, canvas.rect(), kGrey));
  // Transparency belongs to the player and not to the area: two players of one area can copy to
  // the same canvas in different ways.
  AreaPlayer opaque(&area, START_ALL, &canvas, false);
  opaque.SetTransparent(false);
  EXPECT_EQ(opaque.Step(), 1);
  EXPECT_TRUE(All(canvas, canvas.rect(), kBlack));
}

TEST_F(AreaPlayerTest, AFileListPlaysInOrderAndSkipsWhatCannotOpen) {
  WritePicture(Temp("r.png"), 4, 4, kRed);
  WritePicture(Temp("b.png"), 4, 4, kBlue);
  WriteFile("Temp/bad.pak", "junk");
  QImage canvas = Filled(4, 4, kBlack);
  AreaRecord area = MakeArea(AREA_TYPE_FILE, QRect(0, 0, 4, 4));
  Files(area) = {MakeFile(Temp("missing.png"), MEDIA_PICTURE), MakeFile(Temp("r.png"), MEDIA_PICTURE),
                 MakeFile(Temp("bad.pak"), MEDIA_FRAMES), MakeFile(Temp("b.png"), MEDIA_PICTURE),
                 MakeFile(Temp("note.txt"), MEDIA_TEXT)};
  AreaPlayer player(&area, START_ALL, &canvas, false);
  // The missing picture is passed over within this first step, so no step goes by with nothing
  // shown.
  EXPECT_EQ(player.Step(), 1);
  EXPECT_EQ(canvas.pixel(0, 0), kRed);
  clock_.Advance(1000);
  EXPECT_EQ(player.Step(), 1);  // the next picture shows in the same step
  EXPECT_EQ(canvas.pixel(0, 0), kBlue);
  clock_.Advance(1000);
  EXPECT_EQ(player.Step(), 0);  // the text item cannot play: the list ends
  EXPECT_EQ(player.Step(), 0);
  // ResetClock takes a list that has ended back to its first entry; without it Step goes on
  // returning 0.
  player.ResetClock();
  EXPECT_EQ(player.Step(), 1);
  EXPECT_EQ(canvas.pixel(0, 0), kRed);
}

TEST_F(AreaPlayerTest, StartIndicesPickOneEntryOrNone) {
  WritePicture(Temp("r.png"), 4, 4, kRed);
  WritePicture(Temp("b.png"), 4, 4, kBlue);
  AreaRecord area = MakeArea(AREA_TYPE_FILE, QRect(0, 0, 4, 4));
  Files(area) = {MakeFile(Temp("r.png"), MEDIA_PICTURE), MakeFile(Temp("r.png"), MEDIA_PICTURE),
                 MakeFile(Temp("b.png"), MEDIA_PICTURE)};
  QImage canvas = Filled(4, 4, kGrey);
  // The start value counts from 0, so 2 is the blue entry. The player ends after it and does not
  // go round to the red ones.
  AreaPlayer second(&area, 2, &canvas, false);
  EXPECT_EQ(second.Step(), 1);
  EXPECT_EQ(canvas.pixel(0, 0), kBlue);
  clock_.Advance(1000);
  EXPECT_EQ(second.Step(), 0);
  // Past the end of the list: the area ends at once, showing its picture.
  canvas.fill(kGrey);
  AreaPlayer past(&area, 3, &canvas, false);
  // With transparency on, the empty black picture would leave the canvas grey and the copy could
  // not be seen.
  past.SetTransparent(false);
  EXPECT_EQ(past.Step(), 0);
  EXPECT_EQ(canvas.pixel(0, 0), kBlack);
  EXPECT_EQ(past.Step(), 0);
  // STATIC_START opens nothing: content players go on showing the picture.
  canvas.fill(kGrey);
  AreaPlayer still(&area, STATIC_START, &canvas, false);
  still.SetTransparent(false);
  EXPECT_EQ(still.Step(), 1);
  EXPECT_EQ(canvas.pixel(0, 0), kBlack);
  // The last argument makes this a background player. With the same start value it reports its end
  // at once, where the content player above went on returning 1.
  AreaPlayer stillBack(&area, STATIC_START, &canvas, true);
  EXPECT_EQ(stillBack.Step(), 0);
}

TEST_F(AreaPlayerTest, KindsWithoutStepRoutine) {
  QImage canvas = Filled(4, 4, kGrey);
  // Clock kinds without an installed renderer have none either.
  for (int type : std::vector<int>{AREA_TYPE_VOICE, AREA_TYPE_DIGITAL_CLOCK, AREA_TYPE_CLOCK, AREA_TYPE_TIME,
                                   AREA_TYPE_TEMPERATURE, AREA_TYPE_DYNAMIC, 0, 42}) {
    const AreaRecord area = MakeArea(type, QRect(0, 0, 4, 4));
    AreaPlayer player(&area, START_ALL, &canvas, false);
    // HasStep tells an owner beforehand that an area has nothing to play; Step must still be
    // harmless when it is called anyway.
    EXPECT_FALSE(player.HasStep()) << type;
    EXPECT_EQ(player.Step(), 0) << type;
  }
  EXPECT_TRUE(All(canvas, canvas.rect(), kGrey));
  // A payload of another kind (a damaged project) plays as an empty list.
  for (int type : {AREA_TYPE_FILE, AREA_TYPE_IMAGE_WORD, AREA_TYPE_SINGLE_LINE, AREA_TYPE_NEIMA}) {
    AreaRecord area = MakeArea(type, QRect(0, 0, 4, 4));
    area.Payload = std::monostate{};
    AreaPlayer player(&area, START_ALL, &canvas, false);
    EXPECT_EQ(player.Step(), 0) << type;
  }
  // Word art without its player installed: the list ends.
  AreaRecord words = MakeArea(AREA_TYPE_FLASH_WORD, QRect(0, 0, 4, 4));
  std::get<std::list<FlashWordItem>>(words.Payload).resize(2);
  AreaPlayer player(&words, START_ALL, &canvas, false);
  // Word art differs from the clock kinds above: it has a step routine even without a player for
  // its items, and the end shows in the result of Step.
  EXPECT_TRUE(player.HasStep());
  EXPECT_EQ(player.Step(), 0);
}

TEST_F(AreaPlayerTest, BackgroundEntriesOpenTheirGifOrFlashBackground) {
  std::vector<QString> gifs;
  std::vector<int> flashes;
  // Both openers note the request and give nothing to watch: the GIF medium has a length of 0 and
  // the Flash opener returns null. The player therefore has to go through all seven entries in one
  // step.
  SetMediumOpener(MEDIA_GIF, [&](const MediumRequest& r) {
    gifs.push_back(r.path);
    return std::make_unique<FakeMedium>(0);
  });
  SetFlashBackgroundOpener([&](const FlashBackgroundRequest& r) {
    flashes.push_back(r.number);
    return nullptr;
  });
  AreaRecord area = MakeArea(AREA_TYPE_FILE, QRect(0, 0, 8, 8));
  area.IsUseBack = 1;
  for (auto [type, value] : std::vector<std::pair<int, int>>{{9, 48}, {9, 49}, {11, 19}, {11, 20}, {11, 38}, {11, -1}, {8, 7}}) {
    BackgroundItem b;
    b.FileType = type;
    b.BackVaule = value;
    area.BackgroundItems.push_back(b);
  }
  QImage canvas = Filled(8, 8, kBlack);
  AreaPlayer player(&area, START_ALL, &canvas, true);
  EXPECT_EQ(player.Step(), 0);
  // The openers hold references to the two local vectors, so they are taken out before the results
  // are checked and the test ends.
  SetMediumOpener(MEDIA_GIF, {});
  SetFlashBackgroundOpener({});
  const QString gif49 = AppFilePath(AppDir::Data, {u"gifback", u"49.gif"});
  EXPECT_EQ(gifs, (std::vector<QString>{gif49, gif49}));
  // Type 9 changes from GIF to Flash between values 48 and 49, type 11 between 19 and 20. Values
  // 38 and -1 of type 11 open nothing, and type 8 passes its value on as the number.
  EXPECT_EQ(flashes, (std::vector<int>{101, 201, 7}));
}

TEST_F(AreaPlayerTest, ResolvingBackgrounds) {
  struct Case {
    int type, value;
    BackgroundSource::Kind kind;
    int number;
  } cases[] = {
      {9, 48, BackgroundSource::Gif, 49},       {9, 49, BackgroundSource::Flash, 101},
      {11, 19, BackgroundSource::Gif, 49},      {11, 20, BackgroundSource::Flash, 201},
      {11, 0, BackgroundSource::Gif, 11},       {11, 37, BackgroundSource::Flash, 224},
      {11, 38, BackgroundSource::None, 0},      {11, -1, BackgroundSource::None, 0},
      {10, 5, BackgroundSource::Drawn, 5},      {8, 3, BackgroundSource::Flash, 3},
  };
  // For type 11 the number is not the value plus a constant: from 20 to 37 the value grows by 17,
  // but the number by 23, from 201 to 224.
  for (const Case& c : cases) {
    BackgroundItem b;
    b.FileType = c.type;
    b.BackVaule = c.value;
    const BackgroundSource s = ResolveBackground(b);
    EXPECT_EQ(s.kind, c.kind) << c.type << "/" << c.value;
    EXPECT_EQ(s.number, c.number) << c.type << "/" << c.value;
  }
  BackgroundItem file;
  file.FileType = MEDIA_PICTURE;
  SetText(file.FilePath, u"/pictures/a.png");
  EXPECT_EQ(ResolveBackground(file).path, "/pictures/a.png");
  EXPECT_EQ(ResolveBackground(file).kind, BackgroundSource::File);
}

TEST_F(AreaPlayerTest, ADrawnBackgroundPlaysUnderTheContent) {
  AreaRecord area = MakeArea(AREA_TYPE_FILE, QRect(0, 0, 40, 20));
  BackgroundItem b;
  b.FileType = BACK_DRAWN;
  b.BackVaule = common::BG_MOVE_LEFT;
  b.PictureIndex = common::BG_VERTICAL_LINES;
  b.BackColor = 0;  // red
  area.BackgroundItems.push_back(b);
  QImage canvas = Filled(40, 20, kBlack);
  AreaPlayer player(&area, START_ALL, &canvas, true);
  // The lines move in from the right edge.
  bool lit = false;
  // The first steps may still be black, so the test waits for any lit pixel within 20 steps
  // instead of fixing the exact step.
  for (int i = 0; i < 20 && !lit; ++i) {
    ASSERT_EQ(player.Step(), 1);
    lit = !All(canvas, canvas.rect(), kBlack);
  }
  EXPECT_TRUE(lit);
  // A pattern without step routine finishes its entry at once.
  area.BackgroundItems.front().BackVaule = 12;
  AreaPlayer none(&area, START_ALL, &canvas, true);
  EXPECT_EQ(none.Step(), 0);
}

TEST_F(AreaPlayerTest, SingleLineStripsRunEnoughPassesToFillTheArea) {
  struct Case {
    int stored;
    int moving;  // steps that return 1
  } cases[] = {{50, 50}, {0, 163}};  // 4 and 13 passes of 50 pixels at 4 a step
  // The renderer's strip: one piece of the area's width, 50 columns valid.
  WriteFrames(StripPath(), 200, 4, {kRed}, 50);
  for (const Case& c : cases) {
    AreaRecord area = MakeArea(AREA_TYPE_SINGLE_LINE, QRect(0, 0, 200, 4));
    auto& text = std::get<SingleLineRecord>(area.Payload);
    SetText(text.guid, QStringView(kGuid));
    text.InStyle = EFFECT_SCROLL_RIGHT;
    // Speed index 0 is 4 pixels a step.
    text.InSpeed = 0;
    // Despite its name this value is used as the strip's width when the passes are counted: 200 /
    // 50 gives 4. The distance of each pass comes from the frame file, so a stored 0 still moves
    // 50 columns a pass, but 13 times: 650 / 4 rounds up to 163 steps.
    text.PageCount = c.stored;
    QImage canvas = Filled(200, 4, kBlack);
    AreaPlayer player(&area, START_ALL, &canvas, false);
    int moving = 0;
    while (player.Step()) ASSERT_LT(++moving, 1000);
    EXPECT_EQ(moving, c.moving) << c.stored;
  }
  // Without its frame file the area ends at its first step.
  QFile::remove(StripPath());
  AreaRecord area = MakeArea(AREA_TYPE_SINGLE_LINE, QRect(0, 0, 200, 4));
  SetText(std::get<SingleLineRecord>(area.Payload).guid, QStringView(kGuid));
  QImage canvas = Filled(200, 4, kBlack);
  AreaPlayer player(&area, START_ALL, &canvas, false);
  EXPECT_EQ(player.Step(), 0);
}

TEST_F(AreaPlayerTest, InternalCodePagesPlayThroughTheItemPlayer) {
  WriteFrames(StripPath(), 6, 3, {kRed, kGreen});
  AreaRecord area = MakeArea(AREA_TYPE_NEIMA, QRect(1, 1, 6, 3));
  auto& code = std::get<NeiMaRecord>(area.Payload);
  SetText(code.guid, QStringView(kGuid));
  code.DelayTime = 1;
  code.InStyle = EFFECT_BLINK;
  code.PlaySpeed = -9;  // clamped to the fastest speed: 15 steps
  QImage canvas = Filled(8, 5, kGrey);
  AreaPlayer player(&area, START_ALL, &canvas, false);
  player.SetTransparent(false);
  int steps = 0;
  // Green shows up after red has come in and stayed its second, which at 30 ms a turn is about 34
  // steps on top of the effect.
  while (canvas.pixel(1, 1) != kGreen) {
    ASSERT_EQ(player.Step(), 1);
    clock_.Advance(30);
    ASSERT_LT(++steps, 200);
  }
  EXPECT_GT(steps, 15);
  // The count runs on from the first loop, so the bound of 200 covers both pages together.
  while (player.Step()) {
    clock_.Advance(30);
    ASSERT_LT(++steps, 200);
  }
}

// A clock whose cycle ends at every `cycle`-th draw until restarted.
class FakeClock : public AreaClock {
 public:
  // The player owns the clock that the maker returns, so restarts are counted through a pointer to
  // a variable that stays with the test.
  FakeClock(int cycle, int* restarts) : cycle_(cycle), restarts_(restarts) {}
  bool Draw(QImage& picture) override {
    picture.fill(kBlue);
    // A cycle of 3 gives true, true, false. The picture is filled blue at the last draw too, so a
    // copy made after the end would be noticed.
    return ++draws_ < cycle_;
  }
  void Restart() override {
    draws_ = 0;
    ++*restarts_;
  }

 private:
  int cycle_;
  int* restarts_;
  int draws_ = 0;
};

TEST_F(AreaPlayerTest, ClockKindsCycleOnceASecondThroughTheirRenderer) {
  int restarts = 0;
  SetAreaClockMaker(AREA_TYPE_DIGITAL_CLOCK, [&](const AreaRecord& a, int w, int h) {
    EXPECT_EQ(a.AreaType, AREA_TYPE_DIGITAL_CLOCK);
    // The maker gets the size inside the border, 6 - 2 by 4 - 2, and not that of the area.
    EXPECT_EQ(QSize(w, h), QSize(4, 2));
    return std::make_unique<FakeClock>(3, &restarts);
  });
  const AreaRecord area = MakeArea(AREA_TYPE_DIGITAL_CLOCK, QRect(0, 0, 6, 4), 1);
  QImage canvas = Filled(6, 4, kGrey);
  AreaPlayer player(&area, START_ALL, &canvas, false);
  ASSERT_TRUE(player.HasStep());
  EXPECT_EQ(player.Step(), 1);
  EXPECT_TRUE(All(canvas, QRect(1, 1, 4, 2), kBlue));
  EXPECT_EQ(player.Step(), 1);
  canvas.fill(kGrey);
  EXPECT_EQ(player.Step(), 0);  // the cycle has ended: nothing copied
  EXPECT_TRUE(All(canvas, canvas.rect(), kGrey));
  player.ResetClock();
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(player.Step(), 1);
  EXPECT_EQ(canvas.pixel(1, 1), kBlue);
  // A player that opens nothing never reports the end of a cycle.
  AreaPlayer still(&area, STATIC_START, &canvas, false);
  // Five steps go past the fake's cycle of 3, so a player that passed the clock's answer on would
  // return 0 here.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(still.Step(), 1);
  SetAreaClockMaker(AREA_TYPE_DIGITAL_CLOCK, {});
  AreaPlayer without(&area, START_ALL, &canvas, false);
  EXPECT_FALSE(without.HasStep());
}

// A border that paints its rectangle's corner pixels.
class FakeBorder : public AreaBorder {
 public:
  void Draw(QImage& target, const QRect& rect) override {
    // The colour reveals the flag that the player has handed to its border: green when it copies
    // with transparency, red when it copies opaque.
    target.setPixel(rect.topLeft(), transparent ? kGreen : kRed);
    target.setPixel(rect.bottomRight(), transparent ? kGreen : kRed);
  }
};

TEST_F(AreaPlayerTest, BordersAreDrawnOverTheContentOfContentPlayersOnly) {
  std::vector<BorderRequest> requests;
  SetAreaBorderMaker([&](const BorderRequest& r) {
    requests.push_back(r);
    return std::make_unique<FakeBorder>();
  });
  WritePicture(Temp("b.png"), 4, 4, kBlue);
  AreaRecord area = MakeArea(AREA_TYPE_FILE, QRect(2, 1, 8, 6), 1);
  area.IsUseBorder = 1;
  area.BorderType = 2;
  area.BorderValue = 5;
  area.BorderStyle = 1;
  area.BorderColor = 0x00FF00;
  area.BorderSpeed = 7;
  Files(area).push_back(MakeFile(Temp("b.png"), MEDIA_PICTURE));
  QImage canvas = Filled(12, 8, kGrey);
  AreaPlayer back(&area, START_ALL, &canvas, true);
  AreaPlayer player(&area, START_ALL, &canvas, false);
  // Removing the maker before the first step also shows that the border is made along with the
  // player and not while drawing.
  SetAreaBorderMaker({});
  // Two players were made from the same area but one border was asked for: the background player
  // leaves it to the content player.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].rect, QRect(2, 1, 8, 6));
  EXPECT_EQ(requests[0].type, 2);
  EXPECT_EQ(requests[0].value, 5);
  EXPECT_EQ(requests[0].style, 1);
  EXPECT_EQ(requests[0].colour, 0x00FF00u);
  EXPECT_EQ(requests[0].speed, 7);
  EXPECT_EQ(player.Step(), 1);
  EXPECT_EQ(canvas.pixel(2, 1), kGreen);
  // QRect's bottom right corner is its last pixel: 2 + 8 - 1 = 9 and 1 + 6 - 1 = 6.
  EXPECT_EQ(canvas.pixel(9, 6), kGreen);
  EXPECT_EQ(canvas.pixel(3, 2), kBlue);
  player.SetTransparent(false);
  clock_.Advance(1000);
  // The picture's second is over, so the list is started again to get another step that draws; the
  // border then has to show the changed flag.
  player.ResetClock();
  EXPECT_EQ(player.Step(), 1);
  EXPECT_EQ(canvas.pixel(2, 1), kRed);
}

TEST_F(AreaPlayerTest, AReleasedAreaIsNeverTouchedAgain) {
  WritePicture(Temp("r.png"), 4, 4, kRed);
  auto area = std::make_unique<AreaRecord>(MakeArea(AREA_TYPE_FILE, QRect(0, 0, 4, 4)));
  Files(*area).push_back(MakeFile(Temp("r.png"), MEDIA_PICTURE));
  QImage canvas = Filled(4, 4, kGrey);
  AreaPlayer player(area.get(), START_ALL, &canvas, false);
  EXPECT_EQ(player.Step(), 1);
  // The player keeps a plain pointer to the area, so ReleaseArea must come before the area is
  // destroyed. From then on stepping and resetting do nothing.
  player.ReleaseArea();
  area.reset();
  canvas.fill(kGrey);
  EXPECT_EQ(player.area(), nullptr);
  EXPECT_FALSE(player.HasStep());
  EXPECT_EQ(player.Step(), 0);
  player.ResetClock();
  EXPECT_EQ(player.Step(), 0);
  EXPECT_TRUE(All(canvas, canvas.rect(), kGrey));
}

TEST_F(AreaPlayerTest, TargetsOfAnotherDepthAreNotDrawnInto) {
  WritePicture(Temp("r.png"), 4, 4, kRed);
  AreaRecord area = MakeArea(AREA_TYPE_FILE, QRect(0, 0, 4, 4));
  Files(area).push_back(MakeFile(Temp("r.png"), MEDIA_PICTURE));
  // This format has three bytes a pixel. The player refuses it as a target: it reports no step
  // routine and leaves the pixels alone, and it treats a null canvas the same way when stepped.
  QImage packed(4, 4, QImage::Format_RGB888);
  packed.fill(Qt::gray);
  AreaPlayer player(&area, START_ALL, &packed, false);
  EXPECT_FALSE(player.HasStep());
  EXPECT_EQ(player.Step(), 0);
  EXPECT_EQ(packed.pixel(0, 0), QColor(Qt::gray).rgb());
  AreaPlayer none(&area, START_ALL, nullptr, false);
  EXPECT_EQ(none.Step(), 0);
}

}  // namespace
}  // namespace orvane_test
