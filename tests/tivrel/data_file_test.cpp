// The program-data file written as the pages come: pages that renderers give
// to a page sink go straight to the file, pages kept in an item are copied,
// and whatever the mix (and however many pages wait for the area's last
// item), an area's bytes equal its pages kept in memory. A file that cannot
// be written fails the generation and leaves nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QColor>
#include <QImage>
#include <filesystem>

#include "fixture.h"
#include "generator/media_items.h"
#include "generator/renderers.h"

using namespace tivrel_test;
using tivrel::GenContext;
using tivrel::ImageTextItem;
using tivrel::InclusiveRect;
using tivrel::Renderers;
using tivrel::ScopedRenderer;

namespace {

// A test renderer for simple-background items: `repeat` pages. An item whose
// style is odd draws them into a page sink (every third page repeating the
// one before); an even one keeps them in the item, each byte the style.
int SinkOrKeep(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx) {
  if (item.outlineColor % 2 == 0) {
    item.pageCount = item.repeat;
    item.pageData.assign(tivrel::FrameDataSize(rect, ctx.colorType, item.repeat, nullptr),
                         static_cast<uint8_t>(item.outlineColor));
    for (int p = 0; p < item.pageCount; ++p)
      tivrel::WritePageHeader(item.pageData.data() + 8 * p, 93, item.playParams.speed, 300 + p, rect.height(),
                              rect.width());
    return 0;
  }
  tivrel::media::ItemPageSink sink(item, rect, ctx);
  QImage picture(tivrel::media::WorkingWidth(rect, ctx), tivrel::media::WorkingHeight(rect, ctx),
                 QImage::Format_RGB32);
  sink.Begin(item.repeat);
  for (int p = 0; p < item.repeat; ++p) {
    const common::PageTiming timing{93, item.playParams.speed, 500 + p, rect.height(), rect.width()};
    if (p % 3 == 2) {
      sink.RepeatPage(timing);
      continue;
    }
    picture.fill(QColor(item.outlineColor, 40 * p % 256, p % 2 ? 255 : 0));
    for (int x = 0; x < picture.width(); x += 3) picture.setPixel(x, 0, qRgb(0, 0, 0));
    sink.Page(picture, timing);
  }
  return 0;
}

// The area block that the items' pages kept in memory make: prefix, every
// page header, every page.
std::vector<uint8_t> KeptAreaBlock(ProgramSet* set, int areaIndex) {
  tivrel::AreaEntry& area = set->programs[0].areas[static_cast<size_t>(areaIndex)];
  const GenContext ctx{set->width, set->height, set->colorType, set->virtualPixel != 0};
  std::vector<uint8_t> headers, pixels;
  int pages = 0;
  for (ImageTextItem item : area.items) {
    EXPECT_EQ(SinkOrKeep(item, area.rect, ctx), 0);
    const size_t h = 8 * static_cast<size_t>(item.pageCount);
    headers.insert(headers.end(), item.pageData.begin(), item.pageData.begin() + static_cast<ptrdiff_t>(h));
    pixels.insert(pixels.end(), item.pageData.begin() + static_cast<ptrdiff_t>(h), item.pageData.end());
    pages += item.pageCount;
  }
  std::vector<uint8_t> block(16);
  tivrel::WriteAreaPrefix(block.data(), area.layer, static_cast<uint32_t>(16 + headers.size() + pixels.size()), 1,
                          area.rect);
  block[14] = static_cast<uint8_t>(pages);
  block[15] = static_cast<uint8_t>(pages >> 8);
  block.insert(block.end(), headers.begin(), headers.end());
  block.insert(block.end(), pixels.begin(), pixels.end());
  return block;
}

class DataFileTest : public TivrelTest {
 protected:
  ScopedRenderer<tivrel::ItemRenderer> fake_{Renderers().effect, &SinkOrKeep};
};

TEST_F(DataFileTest, StreamedAreasEqualThePagesKeptInMemory) {
  struct Case {
    const char* what;
    int colorType;
    int virtualPixel;
    std::vector<std::pair<int, int>> items;  // style (odd: page sink), pages
  } cases[] = {
      {"one item through the sink", 4, 0, {{1, 5}}},
      {"kept, then through the sink", 4, 0, {{2, 2}, {3, 4}}},
      {"through the sink, then kept", 3, 0, {{5, 3}, {4, 2}}},
      {"three through the sink", 1, 0, {{7, 4}, {9, 1}, {11, 3}}},
      {"virtual pixels", 1, 1, {{13, 3}, {6, 1}, {15, 2}}},
      {"more waiting than memory holds", 4, 0, {{17, 16000}, {8, 2}, {19, 3}}},
      {"no items", 4, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramSet* set = KX_CreateProgramEx(64, 32, c.colorType, 0, u"streamed", 1, c.virtualPixel);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(KX_AddProgram(set, 1, 0, 1), 0);
    AreaRect first{3, 2, 21, 9};  // starts inside a byte of the bit planes
    AreaRect second{32, 16, 16, 8};
    ASSERT_EQ(KX_AddImageTextArea(set, 1, 1, &first, 1), 0);
    ASSERT_EQ(KX_AddImageTextArea(set, 1, 2, &second, 1), 0);
    for (auto [style, pages] : c.items) {
      ASSERT_EQ(KX_AddSimpleBackToImageTextArea(set, 1, 1, 0, style, 0, 4, pages), 0);
      ASSERT_EQ(KX_AddSimpleBackToImageTextArea(set, 1, 2, 0, style + 16, 0, 4, pages), 0);
    }
    ASSERT_EQ(KX_GenerateProgramData(set), 0);
    const auto b = Bytes(set);
    const auto one = KeptAreaBlock(set, 0);
    const auto two = KeptAreaBlock(set, 1);
    ASSERT_EQ(b.size(), 30 + 25 + one.size() + two.size());
    EXPECT_EQ(LE32(b, 31), 25 + one.size() + two.size());
    EXPECT_TRUE(std::equal(one.begin(), one.end(), b.begin() + 55));
    EXPECT_TRUE(std::equal(two.begin(), two.end(), b.begin() + 55 + static_cast<ptrdiff_t>(one.size())));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DataFolder()), {}), 1) << "no scratch file is left";
    KX_DeleteProgram(set);
  }
}

// A file-size limit in place of a full disk: writes past it fail.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    handler_ = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved_;
    limited.rlim_cur = bytes;
    active_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, handler_);
  }
  bool active() const { return active_; }

 private:
  struct rlimit saved_ {};
  sighandler_t handler_;
  bool active_ = false;
};

TEST_F(DataFileTest, AFileThatCannotBeWrittenFailsAndLeavesNothing) {
  FileSizeLimit limit(64 * 1024);
  ASSERT_TRUE(limit.active());

  // 6 KiB a page: the sink's pages outgrow the write buffer (the generation
  // stops while drawing), the kept ones fail when the file is completed.
  for (int style : {1, 2}) {
    const int pages = style == 1 ? 400 : 40;
    ProgramSet* set = KX_CreateProgram(64, 32, 4, 0, u"full", 1);
    ASSERT_EQ(KX_AddProgram(set, 1, 0, 1), 0);
    AreaRect rect{0, 0, 64, 32};
    ASSERT_EQ(KX_AddImageTextArea(set, 1, 1, &rect, 1), 0);
    ASSERT_EQ(KX_AddSimpleBackToImageTextArea(set, 1, 1, 0, style, 0, 4, pages), 0);
    EXPECT_EQ(KX_GenerateProgramData(set), KX_ERR_OPEN_FILE) << style;
    EXPECT_EQ(KX_IsProgramChanged(set), PROGRAM_CHANGED);
    EXPECT_EQ(set->dataSize(), 0u);
    KX_DeleteProgram(set);
    EXPECT_TRUE(std::filesystem::is_empty(DataFolder())) << "no file, no temporary file";
  }
}

}  // namespace
