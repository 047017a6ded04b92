// The program data: header, program blocks, area framing, reuse, failures and
// concurrent generation, checked against bytes worked out by hand.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "fixture.h"
#include "generator/renderers.h"

using namespace tivrel_test;
using tivrel::GenContext;
using tivrel::ImageTextItem;
using tivrel::InclusiveRect;
using tivrel::Renderers;
using tivrel::ScopedRenderer;

namespace {

// Counts renderer calls, not pages: an item with three pages adds one. It is atomic because
// generating threads raise it while the test thread polls it.
std::atomic<int> g_renders{0};
std::atomic<int> g_delayMs{0};
// Threads about to generate, and how many the renderers wait for before their
// delay starts, so that a slow thread start cannot arrive after the render.
std::atomic<int> g_entered{0};
// At 0, the value SetUp restores, HoldRender skips its wait, so only the tests about threads pay
// for it.
std::atomic<int> g_waitFor{0};

void HoldRender() {
  // The wait ends after at most 1000 sleeps of 10 ms, about ten seconds, so a thread that never
  // arrives gives a failed expectation and not a hung test.
  for (int i = 0; i < 1000 && g_entered.load() < g_waitFor.load(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Threads raise g_entered just before they call the generator, so this further delay gives them
  // time to get into the call while the render is still running.
  if (g_delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(g_delayMs.load()));
}

// A test renderer for simple-background items: `repeat` pages, each page's
// pixel bytes filled with the item's style number.
int FakePages(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx) {
  // Counted before the hold, so a test that sees the count rise knows that a render is in progress
  // and not finished.
  ++g_renders;
  HoldRender();
  size_t plane = 0;
  const size_t size = tivrel::FrameDataSize(rect, ctx.colorType, item.repeat, &plane);
  item.pageCount = item.repeat;
  // The fill covers the headers too; the loop below then overwrites the first 8 bytes per page.
  // With three pages of 4 pixel bytes the buffer is 36 bytes: 24 of headers, then 12 of fill. The
  // value 300 + p makes each page's header different, so a test can see their order.
  item.pageData.assign(size, static_cast<uint8_t>(item.outlineColor));
  for (int p = 0; p < item.pageCount; ++p)
    tivrel::WritePageHeader(item.pageData.data() + 8 * p, item.playParams.entryEffect, item.playParams.speed, 300 + p,
                            rect.height(), rect.width());
  return 0;
}

// Counts and holds like FakePages, so the thread tests can swap one for the other. The tests
// expect its return value to come out of KX_GenerateProgramData unchanged.
int FailingItem(ImageTextItem&, const InclusiveRect&, const GenContext&) {
  ++g_renders;
  HoldRender();
  return -16;
}

// A test area renderer: a 20-byte block with the common prefix.
int FakeArea(tivrel::AreaEntry& area, const GenContext&, std::vector<uint8_t>& block) {
  ++g_renders;
  // Filled first and prefixed second, so the bytes after the prefix stay 0xAB and show whether the
  // block was copied to its end.
  block.assign(20, 0xAB);
  tivrel::WriteAreaPrefix(block.data(), 1, 20, 11, area.rect);
  return 0;
}

class GenerateTest : public TivrelTest {
 protected:
  void SetUp() override {
    TivrelTest::SetUp();
    g_renders = 0;
    g_delayMs = 0;
    g_waitFor = 0;
  }
  // Installed for as long as the fixture lives, so simple-background items reach FakePages in
  // every test here unless a test puts its own ScopedRenderer over it for a narrower scope.
  ScopedRenderer<tivrel::ItemRenderer> fake_{Renderers().effect, &FakePages};
};

TEST_F(GenerateTest, EmptySetIsTheThirtyByteHeader) {
  ProgramSet* set = KX_CreateProgram(300, 32, 3, 0, u"empty", 1);
  ASSERT_EQ(KX_GenerateProgramData(set), 0);
  const auto b = Bytes(set);
  // Everything not set below must be zero, including the program count in byte 21. The width is
  // little-endian: 300 is 0x012C, stored as 2C 01.
  std::vector<uint8_t> expected(30, 0);
  expected[16] = 0x2C;
  expected[17] = 0x01;
  expected[18] = 32;
  expected[20] = 3;
  EXPECT_EQ(b, expected);
  EXPECT_EQ(std::filesystem::file_size(DataFile("empty")), 30u);
  KX_DeleteProgram(set);
}

TEST_F(GenerateTest, FlavourBytes) {
  // Only 1 and 2 have a byte of their own; 0 and the values on either side of the range, 3 and -1,
  // are accepted and written as 0.
  const std::pair<int, uint8_t> cases[] = {{0, 0x00}, {1, 0xF2}, {2, 0xF1}, {3, 0x00}, {-1, 0x00}};
  for (auto [flavour, byte] : cases) {
    ProgramSet* set = KX_CreateProgram(16, 16, 1, flavour, nullptr, 0);
    ASSERT_EQ(KX_GenerateProgramData(set), 0);
    EXPECT_EQ(set->data()[22], byte) << flavour;
    KX_DeleteProgram(set);
  }
}

TEST_F(GenerateTest, ProgramBlocks) {
  ProgramSet* set = KX_CreateProgram(64, 32, 1, 0, u"programs", 1);
  ASSERT_EQ(KX_AddProgram(set, 2, 0x1234, 5), 0);
  ASSERT_EQ(KX_AddProgram(set, 3, 0, 1), 0);
  ASSERT_EQ(KX_AddProgram(set, 4, 60, 255), 0);
  ProgramSchedule s{7, 0x55, 2026, 12, 17, 6, 30, 15, 2027, 1, 2, 21, 0, 59};
  ASSERT_EQ(KX_SetProgramTime(set, 2, &s), 0);
  ASSERT_EQ(KX_GenerateProgramData(set), 0);
  const auto b = Bytes(set);
  ASSERT_EQ(b.size(), 30u + 3 * 25);
  EXPECT_EQ(b[21], 3);
  // Byte 0 is the index, bytes 1 to 4 the block size of 25, byte 5 the area count. The play time
  // 0x1234 follows as 34 12, then the loop count 5 and the schedule, whose years are also
  // little-endian: 2026 is 0x07EA, so EA 07.
  const uint8_t first[25] = {0,    25,   0, 0, 0, 0, 0x34, 0x12, 5, 7, 0x55, 0xEA, 0x07,
                             12,   17,   6, 30, 15, 0xEB, 0x07, 1, 2, 21,   0,    59};
  EXPECT_TRUE(std::equal(first, first + 25, b.begin() + 30));
  EXPECT_EQ(b[55], 1) << "index, not the caller's number";
  EXPECT_EQ(b[80], 2);
  // The largest loop count that fits its single byte; 256 is refused in
  // ValuesThatDoNotFitAreRefused.
  EXPECT_EQ(b[80 + 8], 255);
  KX_DeleteProgram(set);
}

TEST_F(GenerateTest, PictureTextAreaFraming) {
  ProgramSet* set = KX_CreateProgram(64, 32, 1, 0, u"framing", 1);
  ASSERT_EQ(KX_AddProgram(set, 1, 0, 1), 0);
  AreaRect empty{0, 0, 16, 8};
  AreaRect rect{13, 8, 5, 2};  // left 13, width 5: two bytes a row, 4 bytes a page
  ASSERT_EQ(KX_AddImageTextArea(set, 1, 1, &empty, 1), 0);
  ASSERT_EQ(KX_AddImageTextArea(set, 1, 2, &rect, 0), 0);
  ASSERT_EQ(KX_AddSimpleBackToImageTextArea(set, 1, 2, 0, 0xA1, 0, 9, 3), 0);
  ASSERT_EQ(KX_AddSimpleBackToImageTextArea(set, 1, 2, 0, 0xB2, 0, 7, 1), 0);
  ASSERT_EQ(KX_GenerateProgramData(set), 0);
  const auto b = Bytes(set);

  // Empty area: 16 bytes, size 16, page count 0.
  const size_t a1 = 30 + 25;
  // Corners are inclusive: a 16 x 8 area at the origin ends at column 15 and row 7. The leading 1
  // is the last argument of the add call, which is 0 for the second area.
  const uint8_t emptyBlock[16] = {1, 16, 0, 0, 0, 1, 0, 0, 0, 0, 15, 0, 7, 0, 0, 0};
  EXPECT_TRUE(std::equal(emptyBlock, emptyBlock + 16, b.begin() + a1));

  // Second area: header, 4 page headers (3 of the first item, then 1), then pixels.
  const size_t a2 = a1 + 16;
  // Left 13 starts at bit 5, so 5 pixels reach bit 9 and need two bytes; two rows make 4 bytes a
  // page. Four pages of 8 + 4 bytes and the 16-byte header give 64.
  const uint32_t blockSize = 16 + 3 * (8 + 4) + 1 * (8 + 4);
  EXPECT_EQ(b[a2], 0) << "layer";
  EXPECT_EQ(LE32(b, a2 + 1), blockSize);
  EXPECT_EQ(b[a2 + 5], 1);
  EXPECT_EQ(LE16(b, a2 + 6), 13);
  EXPECT_EQ(LE16(b, a2 + 8), 8);
  EXPECT_EQ(LE16(b, a2 + 10), 17);
  EXPECT_EQ(LE16(b, a2 + 12), 9);
  EXPECT_EQ(LE16(b, a2 + 14), 4);
  const size_t table = a2 + 16;
  const uint8_t firstHeader[8] = {93, 9, 0x2C, 0x01, 2, 0, 5, 0};
  EXPECT_TRUE(std::equal(firstHeader, firstHeader + 8, b.begin() + table));
  EXPECT_EQ(LE16(b, table + 2 * 8 + 2), 302);
  EXPECT_EQ(b[table + 3 * 8 + 1], 7) << "the second item's header follows the first item's three";
  // Each item renders its headers and pixels as one buffer, but the area keeps all headers
  // together ahead of all pixels. The generator therefore has to split every item's buffer at 8
  // times its page count.
  const size_t pixels = table + 4 * 8;
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(b[pixels + i], 0xA1) << i;
  for (size_t i = 12; i < 16; ++i) EXPECT_EQ(b[pixels + i], 0xB2) << i;
  EXPECT_EQ(b.size(), pixels + 16);
  // The size field in the program block counts the block itself and all its areas: 25 + 16 + 64 =
  // 105. It leaves out the 30-byte file header.
  EXPECT_EQ(LE32(b, 31), 25u + 16 + blockSize);
  // Rendered pages are handed over, not kept twice.
  EXPECT_TRUE(set->programs[0].areas[1].items[0].pageData.empty());
  KX_DeleteProgram(set);
}

TEST_F(GenerateTest, OtherAreaBlocksAreCopiedWhole) {
  ScopedRenderer<tivrel::AreaRenderer> area{Renderers().area[AREA_DYNAMIC], &FakeArea};
  ProgramSet* set = KX_CreateProgram(64, 32, 1, 0, nullptr, 1);
  ASSERT_EQ(KX_AddProgram(set, 1, 0, 1), 0);
  AreaRect r{1, 2, 3, 4};
  DynamicAreaParams p{};
  ASSERT_EQ(KX_AddDynamicArea(set, 1, 1, &r, &p), 0);
  ASSERT_EQ(KX_GenerateProgramData(set), 0);
  const auto b = Bytes(set);
  ASSERT_EQ(b.size(), 30u + 25 + 20);
  // The program's size is its own 25 bytes plus the 20 the renderer returned, so the generator
  // must take the length from the block and not from the area type.
  EXPECT_EQ(LE32(b, 31), 45u);
  EXPECT_EQ(b[30 + 5], 1);
  EXPECT_EQ(b[55 + 5], 11);
  EXPECT_EQ(LE16(b, 55 + 10), 3);
  EXPECT_EQ(b[74], 0xAB);
  KX_DeleteProgram(set);
}

TEST_F(GenerateTest, FailureLeavesTheSetChangedAndTheOldFileIntact) {
  ProgramSet* set = KX_CreateProgram(64, 32, 1, 0, u"fails", 1);
  ASSERT_EQ(KX_AddProgram(set, 1, 0, 1), 0);
  ASSERT_EQ(KX_GenerateProgramData(set), 0);
  const auto before = Bytes(set);
  AreaRect r{0, 0, 8, 8};
  ASSERT_EQ(KX_AddImageTextArea(set, 1, 1, &r, 1), 0);
  ASSERT_EQ(KX_AddSimpleBackToImageTextArea(set, 1, 1, 1, 0, 0, 1, 1), 0);
  {
    // The scope ends before the last generation below, which puts FakePages back and lets the same
    // set succeed without being rebuilt.
    ScopedRenderer<tivrel::ItemRenderer> failing{Renderers().effect, &FailingItem};
    EXPECT_EQ(KX_GenerateProgramData(set), -16);
    EXPECT_EQ(KX_IsProgramChanged(set), PROGRAM_CHANGED);
    EXPECT_EQ(set->dataSize(), 0u) << "no program data that was never generated";
    EXPECT_EQ(KX_GenerateProgramData(set), -16) << "a later call renders again";
    // One render for each of the two calls: a failure is not remembered as a result, so a caller
    // can try again.
    EXPECT_EQ(g_renders.load(), 2);
  }
  std::ifstream in(DataFile("fails"), std::ios::binary);
  std::vector<uint8_t> onDisk((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(onDisk, before) << "the earlier file is untouched";
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(DataFolder())) names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"fails.kxtmp"}) << "no temporary file is left behind";

  EXPECT_EQ(KX_GenerateProgramData(set), 0);
  EXPECT_EQ(KX_IsProgramChanged(set), PROGRAM_GENERATED);
  EXPECT_GT(set->dataSize(), before.size());
  KX_DeleteProgram(set);
}

// The add calls accept these values, as the assertions in the loop require; the range check comes
// at generation, when they must fit the fields of the file format. A refused set has no data at
// all, not a truncated value.
TEST_F(GenerateTest, ValuesThatDoNotFitAreRefused) {
  struct Case {
    const char* what;
    int width, programs, playTime, loopCount, areaX, pages;
  } cases[] = {
      {"width", 65536, 1, 0, 1, 0, 1},       {"programs", 64, 256, 0, 1, 0, 1},
      {"play time", 64, 1, 65536, 1, 0, 1},  {"loop count", 64, 1, 0, 256, 0, 1},
      {"negative play", 64, 1, -1, 1, 0, 1}, {"area left", 70000, 1, 0, 1, 65535, 1},
      {"pages", 64, 1, 0, 1, 0, 0},
  };
  for (const auto& c : cases) {
    ProgramSet* set = KX_CreateProgram(c.width, 8, 1, 0, nullptr, 1);
    for (int p = 0; p < c.programs; ++p) ASSERT_EQ(KX_AddProgram(set, p, c.playTime, c.loopCount), 0);
    AreaRect r{c.areaX, 0, 8, 1};
    ASSERT_EQ(KX_AddImageTextArea(set, 0, 1, &r, 1), 0);
    // Zero here is a marker, not a page count. Each item's 40000 pages would fit in 16 bits, but
    // their sum of 80000 is over 65535, so the check has to be made on the area's total.
    if (c.pages == 0) {
      // Two items of 40000 pages each: more than the 16-bit page count holds.
      ASSERT_EQ(KX_AddSimpleBackToImageTextArea(set, 0, 1, 0, 0, 0, 1, 40000), 0);
      ASSERT_EQ(KX_AddSimpleBackToImageTextArea(set, 0, 1, 0, 0, 0, 1, 40000), 0);
    }
    EXPECT_EQ(KX_GenerateProgramData(set), KX_ERR_OUT_OF_RANGE) << c.what;
    EXPECT_EQ(set->dataSize(), 0u);
    KX_DeleteProgram(set);
  }
}

TEST_F(GenerateTest, ReuseOfAnEarlierFile) {
  // Builds the same content under the same name each time, so only the regenerate flag and the
  // width differ. It uses EXPECT because a gtest ASSERT returns without a value and cannot stand
  // in a function that returns the set.
  auto build = [](int regenerate, int width) {
    ProgramSet* set = KX_CreateProgram(width, 32, 1, 0, u"screen-guid", regenerate);
    EXPECT_EQ(KX_AddProgram(set, 1, 0, 1), 0);
    AreaRect r{0, 0, 8, 8};
    EXPECT_EQ(KX_AddImageTextArea(set, 1, 1, &r, 1), 0);
    EXPECT_EQ(KX_AddSimpleBackToImageTextArea(set, 1, 1, 0, 0x11, 0, 1, 2), 0);
    return set;
  };
  // No file yet: regenerate 0 renders and writes it.
  ProgramSet* first = build(0, 64);
  ASSERT_EQ(KX_GenerateProgramData(first), 0);
  EXPECT_EQ(g_renders.load(), 1);
  const auto bytes = Bytes(first);
  EXPECT_EQ(KX_GenerateProgramData(first), 0);
  EXPECT_EQ(g_renders.load(), 1) << "a generated, unchanged set returns at once";
  KX_DeleteProgram(first);

  ProgramSet* second = build(0, 64);
  ASSERT_EQ(KX_GenerateProgramData(second), 0);
  EXPECT_EQ(g_renders.load(), 1) << "the file is reused without rendering";
  EXPECT_EQ(Bytes(second), bytes);
  // A reused file is mapped for reading only, so code that works on a generated set must not
  // assume it can write to the data.
  EXPECT_FALSE(second->mapping.writable());
  KX_DeleteProgram(second);

  // A file for another screen size is not reused.
  ProgramSet* wider = build(0, 128);
  ASSERT_EQ(KX_GenerateProgramData(wider), 0);
  EXPECT_EQ(g_renders.load(), 2);
  KX_DeleteProgram(wider);

  // A damaged file (cut short, or with a size field past its end) is rendered again.
  for (int damage = 0; damage < 2; ++damage) {
    // The wider set has just replaced the file, so each round first forces a fresh 64-wide one.
    // That leaves the damage as the only reason for the reuse to be refused.
    ProgramSet* set = build(1, 64);
    ASSERT_EQ(KX_GenerateProgramData(set), 0);
    KX_DeleteProgram(set);
    auto corrupt = bytes;
    ASSERT_GT(corrupt.size(), 32u);
    // The intact file is 103 bytes: 30 + 25 + 16 + 2 * (8 + 8). Byte 31 is the low byte of the
    // program's size, 73; as 0xFF it claims 255 bytes from offset 30, far past the end.
    if (damage == 0)
      corrupt.erase(corrupt.end() - 3, corrupt.end());
    else
      corrupt[31] = 0xFF;
    std::ofstream(DataFile("screen-guid"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(corrupt.data()), std::streamsize(corrupt.size()));
    const int rendersBefore = g_renders.load();
    ProgramSet* again = build(0, 64);
    ASSERT_EQ(KX_GenerateProgramData(again), 0);
    EXPECT_EQ(g_renders.load(), rendersBefore + 1) << damage;
    EXPECT_EQ(Bytes(again), bytes);
    KX_DeleteProgram(again);
  }
}

TEST_F(GenerateTest, GeneratingAgainAfterAChange) {
  ProgramSet* set = KX_CreateProgram(64, 32, 4, 0, u"again", 1);
  ASSERT_EQ(KX_AddProgram(set, 1, 0, 1), 0);
  ASSERT_EQ(KX_GenerateProgramData(set), 0);
  ASSERT_EQ(set->dataSize(), 55u);
  // The change must undo the generated state, or the second call would return at once with the old
  // 55 bytes. One more 25-byte block gives 80.
  ASSERT_EQ(KX_AddProgram(set, 2, 0, 1), 0);
  ASSERT_EQ(KX_GenerateProgramData(set), 0);
  EXPECT_EQ(set->dataSize(), 80u);
  EXPECT_EQ(set->data()[21], 2);
  KX_DeleteProgram(set);
}

// A change made on another thread while a set is generated waits for the
// generation, and the set it leaves is marked changed, not generated.
TEST_F(GenerateTest, AChangeDuringAGenerationWaitsAndLeavesTheSetChanged) {
  // The hold has two parts: the renderer waits for g_entered to reach 1, then sleeps 100 ms. The
  // add below is made in that window.
  g_delayMs = 100;
  g_waitFor = 1;
  ProgramSet* set = KX_CreateProgram(64, 32, 4, 0, nullptr, 1);
  ASSERT_EQ(KX_AddProgram(set, 1, 0, 1), 0);
  AreaRect rect{0, 0, 64, 32};
  ASSERT_EQ(KX_AddImageTextArea(set, 1, 1, &rect, 1), 0);
  ASSERT_EQ(KX_AddSimpleBackToImageTextArea(set, 1, 1, 0, 0x42, 0, 1, 2), 0);
  int generated = 99;
  std::thread generating([&] { generated = KX_GenerateProgramData(set); });
  while (g_renders.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // This must come before the add. The add blocks until the generation ends, so raising the count
  // after it would leave the renderer waiting for its full time limit.
  ++g_entered;  // the renderer now holds the set for g_delayMs
  EXPECT_EQ(KX_AddProgram(set, 2, 0, 1), 0);
  EXPECT_EQ(g_renders.load(), 1);
  generating.join();
  // Read only after the join, since the other thread writes it without a lock.
  EXPECT_EQ(generated, 0);
  EXPECT_EQ(set->data()[21], 1) << "the data of the set as it was when generation began";
  EXPECT_EQ(KX_IsProgramChanged(set), PROGRAM_CHANGED);
  ASSERT_EQ(KX_GenerateProgramData(set), 0);
  EXPECT_EQ(set->data()[21], 2);
  KX_DeleteProgram(set);
}

TEST_F(GenerateTest, EightThreadsRenderOnceAndShareTheBytes) {
  // Both outcomes are shared: threads that wait on a running generation take its result, be it
  // data or the error code, and do not render for themselves.
  for (bool failing : {false, true}) {
    ScopedRenderer<tivrel::ItemRenderer> r{Renderers().effect, failing ? &FailingItem : &FakePages};
    // The counters are set again for each pass, before its threads start; a g_entered left at 8
    // would let the second pass's renderer go without waiting.
    g_renders = 0;
    g_delayMs = 50;
    g_entered = 0;
    g_waitFor = 8;
    ProgramSet* set = KX_CreateProgram(64, 32, 4, 0, nullptr, 1);
    ASSERT_EQ(KX_AddProgram(set, 1, 0, 1), 0);
    AreaRect rect{0, 0, 64, 32};
    ASSERT_EQ(KX_AddImageTextArea(set, 1, 1, &rect, 1), 0);
    ASSERT_EQ(KX_AddSimpleBackToImageTextArea(set, 1, 1, 0, 0x42, 0, 1, 2), 0);
    std::vector<std::thread> threads;
    // 99 is neither expected result, so a thread that never stored its result shows up.
    std::vector<int> results(8, 99);
    std::vector<const uint8_t*> views(8);
    for (int i = 0; i < 8; ++i)
      threads.emplace_back([&, i] {
        ++g_entered;
        results[i] = KX_GenerateProgramData(set);
        views[i] = set->data();
      });
    for (auto& t : threads) t.join();
    EXPECT_EQ(g_renders.load(), 1);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(results[i], failing ? -16 : 0) << i;
      // Pointers are compared, not contents: all threads must see the same memory, not equal
      // copies.
      EXPECT_EQ(views[i], views[0]);
    }
    if (!failing) {
      // Two full-colour pages of 64 * 32 * 3 = 6144 bytes, each with an 8-byte header, after 71
      // bytes of headers: 12375 in all.
      EXPECT_EQ(set->dataSize(), 30u + 25 + 16 + 2 * (8 + 64 * 32 * 3));
    }
    KX_DeleteProgram(set);
  }
}

}  // namespace
