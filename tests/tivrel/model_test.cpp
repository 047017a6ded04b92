// Building program sets through the exports: handles, numbers, area checks,
// file items and freeing.
#include <gtest/gtest.h>

#include <filesystem>

#include "fixture.h"

using namespace tivrel_test;

namespace {

// Each test drives the KX_ exports and then checks the return code together with the structures
// behind the handle: areas, items and the changed state. ModelTest makes a 128 x 32 set named
// "model" with program 1 before a test and deletes it afterwards; a test that needs other creation
// flags or an empty area list makes a set of its own. A program has to exist before its areas, and
// an area before its items. The extension table and the text file reader are tested directly,
// without a set.
class ModelTest : public TivrelTest {
 protected:
  void SetUp() override {
    TivrelTest::SetUp();
    set_ = KX_CreateProgramEx(128, 32, 1, 0, u"model", 1, 0);
    // A failed assertion here skips the test body, but gtest still runs TearDown, which therefore
    // checks set_ for null.
    ASSERT_NE(set_, nullptr);
    ASSERT_EQ(KX_AddProgram(set_, 1, 10, 1), 0);
  }
  void TearDown() override {
    // A test that deletes the set itself must clear set_, or the handle would be deleted a second
    // time here.
    if (set_) KX_DeleteProgram(set_);
    TivrelTest::TearDown();
  }
  int AddArea(int no, int x, int y, int w, int h, int layer = 1) {
    AreaRect r{x, y, w, h};
    return KX_AddImageTextArea(set_, 1, no, &r, layer);
  }
  ProgramSet* set_ = nullptr;
};

TEST_F(ModelTest, NamesAndCreationFlags) {
  // The last two arguments are the regenerate flag and virtual pixels. Regenerate is passed as 0
  // and the colour type as 4, so the 1 read back for each shows that creation overrode both.
  ProgramSet* unnamed = KX_CreateProgramEx(64, 16, 4, 0, nullptr, 0, 1);
  ASSERT_NE(unnamed, nullptr);
  EXPECT_EQ(unnamed->name.size(), 36u);
  EXPECT_EQ(unnamed->nameIsGenerated, 1);
  EXPECT_EQ(unnamed->regenerate, 1) << "an unnamed set always renders";
  EXPECT_EQ(unnamed->colorType, 1) << "virtual pixels force colour type 1";
  for (char16_t c : unnamed->name) EXPECT_FALSE(c >= 'a' && c <= 'z');
  EXPECT_EQ(KX_IsProgramChanged(unnamed), PROGRAM_CHANGED);
  EXPECT_EQ(KX_DeleteProgram(unnamed), 1);

  EXPECT_EQ(set_->regenerate, 1);
  EXPECT_EQ(set_->nameIsGenerated, 0);

  // A null name asks for a generated one, but an empty name is refused. The longest name has 39
  // characters: 40 fail here and 39 pass below.
  const char16_t* refused[] = {u"", u"../x", u"a b", u"a.b", u"中文", u"a/b",
                               u"0123456789012345678901234567890123456789"};  // 40 characters
  for (const char16_t* name : refused) EXPECT_EQ(KX_CreateProgramEx(8, 8, 1, 0, name, 0, 0), nullptr);
  ProgramSet* longest = KX_CreateProgram(8, 8, 1, 0, u"012345678901234567890123456789012345678", 0);
  ASSERT_NE(longest, nullptr);
  EXPECT_EQ(longest->regenerate, 0);
  EXPECT_EQ(KX_DeleteProgram(longest), 1);
}

TEST_F(ModelTest, RefusedHandles) {
  auto* bogus = reinterpret_cast<ProgramSet*>(uintptr_t{0xCCCCCCCC});
  // No set may be created between this delete and the loop: the allocator could return the same
  // address, and the freed handle would name a live set again.
  ProgramSet* freed = KX_CreateProgram(8, 8, 1, 0, nullptr, 0);
  ASSERT_EQ(KX_DeleteProgram(freed), 1);
  AreaRect r{0, 0, 8, 8};
  ItemPlayParams pp{};
  ProgramSchedule s{};
  for (ProgramSet* h : {static_cast<ProgramSet*>(nullptr), bogus, freed}) {
    EXPECT_EQ(KX_AddProgram(h, 1, 0, 1), -1);
    EXPECT_EQ(KX_SetProgramTime(h, 1, &s), -1);
    EXPECT_EQ(KX_AddImageTextArea(h, 1, 1, &r, 1), -1);
    EXPECT_EQ(KX_AddImageTextAreaDataFromFile(h, 1, 1, u"/x.bmp", &pp), -1);
    EXPECT_EQ(KX_AddSimpleBackToImageTextArea(h, 1, 1, 0, 0, 0, 1, 1), -1);
    EXPECT_EQ(KX_GenerateProgramData(h), -1);
    EXPECT_EQ(KX_IsProgramChanged(h), 1);
    EXPECT_EQ(KX_DeleteProgram(h), -1);
  }
}

TEST_F(ModelTest, ProgramNumbersAndState) {
  EXPECT_EQ(KX_AddProgram(set_, 1, 0, 1), -2);
  ProgramSchedule s{7, 0x7F, 2026, 1, 2, 3, 4, 5, 2027, 6, 7, 8, 9, 10};
  EXPECT_EQ(KX_SetProgramTime(set_, 9, &s), -3);
  AreaRect r{0, 0, 8, 8};
  EXPECT_EQ(KX_AddImageTextArea(set_, 9, 1, &r, 1), -3);
  EXPECT_EQ(KX_AddImageTextAreaDataFromFile(set_, 1, 5, u"/x.bmp", nullptr), -4);

  ASSERT_EQ(KX_GenerateProgramData(set_), 0);
  EXPECT_EQ(KX_IsProgramChanged(set_), PROGRAM_GENERATED);
  EXPECT_EQ(KX_SetProgramTime(set_, 1, &s), 0);
  EXPECT_EQ(KX_IsProgramChanged(set_), PROGRAM_GENERATED) << "a schedule alone does not mark the set changed";
  EXPECT_EQ(set_->programs[0].schedule.endSecond, 10);
  EXPECT_EQ(KX_AddProgram(set_, 2, 0, 1), 0);
  EXPECT_EQ(KX_IsProgramChanged(set_), PROGRAM_CHANGED);
}

// Rectangles collide when they share more than their last column or row.
TEST_F(ModelTest, AreaCollisions) {
  // With inclusive edges the codes fit the test max(left) < min(right). Against the base's columns
  // 0 to 9, x = 8 gives 8 < 9 and collides, x = 9 gives 9 < 9 and does not, and the width 1 area
  // at 3 gives 3 < 3, although it lies wholly inside the base.
  struct Case {
    int x, y, w, h, layer, expected;
  } cases[] = {
      {8, 0, 10, 10, 1, -11},   // shares two columns with [0, 10)
      {9, 0, 10, 10, 1, 0},     // shares one column: no collision
      {0, 0, 10, 10, 0, 0},     // another layer
      {3, 3, 1, 1, 1, 0},       // width 1 never collides
      {30, 0, 10, 10, 1, 0},
  };
  for (const auto& c : cases) {
    // A fresh set for each case, so that an area accepted earlier cannot collide with a later one.
    ProgramSet* s = KX_CreateProgram(128, 32, 1, 0, nullptr, 1);
    ASSERT_EQ(KX_AddProgram(s, 1, 0, 1), 0);
    AreaRect base{0, 0, 10, 10};
    ASSERT_EQ(KX_AddImageTextArea(s, 1, 1, &base, 1), 0);
    AreaRect r{c.x, c.y, c.w, c.h};
    EXPECT_EQ(KX_AddImageTextArea(s, 1, 2, &r, c.layer), c.expected) << c.x << "," << c.w << " layer " << c.layer;
    KX_DeleteProgram(s);
  }
}

TEST_F(ModelTest, FirstConflictingAreaDecidesTheCode) {
  ASSERT_EQ(AddArea(1, 0, 0, 10, 10), 0);
  ASSERT_EQ(AddArea(2, 20, 0, 10, 10), 0);
  EXPECT_EQ(AddArea(2, 5, 0, 10, 10), -11) << "overlaps area 1 before the number check meets area 2";
  // The order works the other way here: the area overlaps area 2 in columns 25 to 29, but area 1
  // is met first and its number matches, so the code is -14.
  EXPECT_EQ(AddArea(1, 25, 0, 10, 10), -14);
  AreaRect r{40, 0, 5, 5};
  DynamicAreaParams dyn{};
  EXPECT_EQ(KX_AddDynamicArea(set_, 1, 1, &r, &dyn), -14);
  AreaRect over{5, 5, 5, 5};
  EXPECT_EQ(KX_AddDynamicArea(set_, 1, 7, &over, &dyn), -11);
  EXPECT_EQ(KX_AddDynamicArea(set_, 1, 7, nullptr, &dyn), KX_ERR_INVALID_ARGUMENT);
}

TEST_F(ModelTest, WaterBordersAndVoiceAreasNeverCollide) {
  ASSERT_EQ(AddArea(1, 0, 0, 64, 32), 0);
  WaterBorderParams wb{};
  AreaRect full{0, 0, 128, 32};
  EXPECT_EQ(KX_AddWaterBorder(set_, 1, 2, &full, &wb), 0);
  EXPECT_EQ(KX_AddWaterBorder(set_, 1, 2, &full, &wb), -14) << "the number is still checked";
  EXPECT_EQ(AddArea(3, 64, 0, 64, 32), 0) << "nothing collides with a water border";
  VoiceAreaParams v{u"你好", 3, 2};
  EXPECT_EQ(KX_AddVoiceArea(set_, 1, 9, &v), 0);
  // The same voice number is accepted twice, so these areas skip the number check as well as the
  // collision check.
  EXPECT_EQ(KX_AddVoiceArea(set_, 1, 9, &v), 0);
  const auto& areas = set_->programs[0].areas;
  ASSERT_EQ(areas.size(), 5u);
  // Areas keep the order in which they were added: 1, the water border 2, 3, then the two voice
  // areas, so index 3 is the first of those.
  const auto& voice = std::get<tivrel::VoiceAreaData>(areas[3].params);
  EXPECT_EQ(voice.VoiceStr, u"你好");
  EXPECT_EQ(areas[3].rect.right, 0);
}

TEST_F(ModelTest, InternalCodeTextIsKeptInTheOemCodePage) {
  AreaRect r{0, 0, 64, 16};
  NeiMaParams p{1, 2, 3, 4};
  ASSERT_EQ(KX_AddNeiMaArea(set_, 1, 1, &r, u"中A", 16, 255, &p), 0);
  const auto& d = std::get<tivrel::NeiMaAreaData>(set_->programs[0].areas[0].params);
  // The first character takes two bytes and the letter one, so the length is 3 bytes for 2
  // characters. The literal is split because A is a hex digit and would otherwise extend the
  // escape before it.
  EXPECT_EQ(d.text, "\xD6\xD0" "A");
  EXPECT_EQ(d.length, 3);
  EXPECT_EQ(d.fontHeight, 16);
  EXPECT_EQ(d.params.DelayTime, 4);
}

TEST_F(ModelTest, FileItems) {
  ASSERT_EQ(AddArea(1, 0, 0, 64, 32), 0);
  // One byte of text is enough: the kind comes from the extension, whatever its case, and the item
  // is accepted without a playable video.
  const auto video = WriteFile("clip.MP4", "x");
  const auto txt = WriteFile("note.txt", "hello");
  ItemPlayParams pp{1, 2, 3, 4};
  EXPECT_EQ(KX_AddImageTextAreaDataFromFileEx(set_, 1, 1, Wide(video.string()).c_str(), &pp, 1), 0);
  // This file does not exist either, yet the code is -7 and not -10, so the extension is tested
  // before the file is looked for.
  EXPECT_EQ(KX_AddImageTextAreaDataFromFile(set_, 1, 1, Wide((root_ / "noext").string()).c_str(), &pp), -7);
  EXPECT_EQ(KX_AddImageTextAreaDataFromFile(set_, 1, 1, Wide((root_ / "missing.png").string()).c_str(), &pp), -10);
  EXPECT_EQ(KX_AddImageTextAreaDataFromFile(set_, 1, 1, Wide(txt.string()).c_str(), &pp), 0);
  EXPECT_EQ(KX_AddSimpleBackToImageTextArea(set_, 1, 1, 5, 6, 7, 8, 9), 0);

  const auto& items = set_->programs[0].areas[0].items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].fileKind, ITEM_VIDEO);
  EXPECT_EQ(items[0].tile, 1);
  EXPECT_EQ(items[0].isText, 0);
  EXPECT_EQ(items[0].playParams.delayTime, 4);
  EXPECT_EQ(items[1].fileKind, ITEM_TXT);
  EXPECT_EQ(items[1].isText, 1);
  EXPECT_EQ(items[1].text, u"hello");
  EXPECT_EQ(items[1].fontFace, u"Arial");
  EXPECT_EQ(items[1].fontSize, 12);
  EXPECT_EQ(items[1].fontColor, 255);
  EXPECT_EQ(items[2].contentKind, 3);
  EXPECT_EQ(items[2].playParams.entryEffect, 93);
  // The arguments 5 to 9 land as font effect, outline colour, colourful mode, speed and repeat, in
  // that order.
  EXPECT_EQ(items[2].playParams.speed, 8);
  EXPECT_EQ(items[2].fontEffect, 5);
  EXPECT_EQ(items[2].outlineColor, 6);
  EXPECT_EQ(items[2].colorfulMode, 7);
  EXPECT_EQ(items[2].repeat, 9);

  // Items belong to picture-and-text areas only.
  DynamicAreaParams dyn{};
  AreaRect r{64, 0, 10, 10};
  ASSERT_EQ(KX_AddDynamicArea(set_, 1, 2, &r, &dyn), 0);
  EXPECT_EQ(KX_AddImageTextAreaDataFromFile(set_, 1, 2, Wide(video.string()).c_str(), &pp), -4);
}

// What follows the last dot is matched without regard to case. A path without a dot is matched as
// a whole, so "pak" is a kind and "noext" is not, and a dot in a directory name leads to no kind.
TEST(FileKind, ExtensionTable) {
  struct Case {
    const char16_t* path;
    int kind;
  } cases[] = {
      {u"a.pak", ITEM_PAK}, {u"a.RTF", ITEM_RTF},  {u"a.txt", ITEM_TXT},    {u"a.JpEg", ITEM_IMAGE},
      {u"a.tiff", ITEM_IMAGE}, {u"a.gif", ITEM_GIF}, {u"a.b.WMA", ITEM_VIDEO}, {u"x.rmvb", ITEM_VIDEO},
      {u"x.dat", ITEM_VIDEO}, {u"x.swf", -1},       {u"/dir.png/file", -1},   {u"noext", -1},
      {u"pak", ITEM_PAK},     {u"a.", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(tivrel::GetFileKind(c.path), c.kind) << std::string(c.path, c.path + 3);
}

class TextFileTest : public TivrelTest {};

TEST_F(TextFileTest, Encodings) {
  struct Case {
    // Cases with zero bytes pass an explicit length, since a string built from a plain literal
    // would end at the first zero. In the first UTF-16LE case the bytes 2D 4E form the unit 4E2D.
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"", u" "},                                           // empty: one blank
      {std::string("\xFF\xFE" "A\0\x2D\x4E", 6), u"A中"},   // UTF-16LE after the mark, mark dropped
      {std::string("\xFF\xFE" "A\0B", 5), u"A"},            // odd trailing byte is not text
      {"\xEF\xBB\xBF\nok\xE4\xB8\xAD", u"\nok中"},             // UTF-8 after the mark, mark dropped
      {std::string("\xEF\xBB\xBF" "a\0b", 6), u"a"},           // UTF-8 ends at a zero byte too
      {std::string("\xFE\xFF" "\0A\x4E\x2D", 6), u"A中"},   // UTF-16BE after its mark, mark dropped
      {std::string("\xFE\xFF" "\0B\0", 5), u"B"},            // odd trailing byte is not text
      {"\xFF\xFE", u"\uFFFD\uFFFD"},                         // two bytes: no mark test, ANSI
      {std::string("ab\0cd", 5), u"ab"},                    // ANSI ends at a zero byte
      {"\xD6\xD0\xCE\xC4", u"中文"},
  };
  int i = 0;
  for (const auto& c : cases) {
    const auto p = WriteFile("t" + std::to_string(i++) + ".txt", c.bytes);
    std::u16string text = u"unchanged";
    ASSERT_EQ(tivrel::ReadTextFile(Wide(p.string()), text), 0);
    // This case is checked only for having replaced the text and for holding no byte order mark;
    // its exact characters are not compared.
    if (c.bytes == "\xFF\xFE") {
      EXPECT_NE(text, u"unchanged");
      EXPECT_EQ(text.find(u'\uFEFF'), std::u16string::npos);
    } else {
      EXPECT_EQ(text, c.text) << i;
    }
  }
  std::u16string keep = u"keep";
  EXPECT_EQ(tivrel::ReadTextFile(Wide((root_ / "missing.txt").string()), keep), -12);
  EXPECT_EQ(keep, u"keep");
}

TEST_F(TextFileTest, OversizedFileIsRefused) {
  const auto p = root_ / "big.txt";
  std::filesystem::resize_file(WriteFile("big.txt", "x"), tivrel::kMaxTextFileBytes + 1);
  std::u16string text;
  EXPECT_EQ(tivrel::ReadTextFile(Wide(p.string()), text), -12);
}

TEST_F(ModelTest, DeleteRemovesOnlyGeneratedNames) {
  ASSERT_EQ(KX_GenerateProgramData(set_), 0);
  EXPECT_TRUE(std::filesystem::exists(DataFile("model")));
  EXPECT_EQ(KX_DeleteProgram(set_), 1);
  set_ = nullptr;
  EXPECT_TRUE(std::filesystem::exists(DataFile("model")));

  ProgramSet* unnamed = KX_CreateProgram(8, 8, 1, 0, nullptr, 0);
  // Copied before the delete below, because the name belongs to the set that is freed there.
  const std::string name(unnamed->name.begin(), unnamed->name.end());
  ASSERT_EQ(KX_GenerateProgramData(unnamed), 0);
  EXPECT_TRUE(std::filesystem::exists(DataFile(name)));
  EXPECT_EQ(KX_DeleteProgram(unnamed), 1);
  EXPECT_FALSE(std::filesystem::exists(DataFile(name)));
}

}  // namespace
