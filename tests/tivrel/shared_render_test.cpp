// The drawing shared with the editor gives the pictures that the library
// encodes: pages drawn into images through a sink that keeps them equal,
// pixel for pixel, the pages the generator writes for the same set.
#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>

#include "Common/media/pictures.h"
#include "Common/media/video_frames.h"
#include "Common/text/text_pages.h"
#include "media_set.h"

using namespace tivrel_test;

namespace {

// Keeps every page as an image, as the editor's preview does.
class KeepingSink final : public common::PageSink {
 public:
  void Begin(int pageCount) override { expected = pageCount; }
  void Page(const QImage& picture, const common::PageTiming& t) override {
    pages.push_back(picture.convertToFormat(QImage::Format_RGB32));
    timings.push_back(t);
  }
  void RepeatPage(const common::PageTiming& t) override {
    pages.push_back(pages.back());
    timings.push_back(t);
  }
  int expected = -1;
  std::vector<QImage> pages;
  std::vector<common::PageTiming> timings;
};

class SharedRender : public MediaTest {
 protected:
  // Every kept page equals the encoded page of the same index (full colour).
  static void ExpectSamePages(const KeepingSink& kept, const sim::AreaBlock& area) {
    ASSERT_EQ(kept.pages.size(), area.pages.size());
    EXPECT_EQ(kept.expected, int(area.pages.size()));
    for (size_t i = 0; i < kept.pages.size(); ++i) {
      const QImage& image = kept.pages[i];
      const sim::Page& page = area.pages[i];
      EXPECT_EQ(kept.timings[i].effect, page.effect) << i;
      EXPECT_EQ(kept.timings[i].speed, page.speed) << i;
      EXPECT_EQ(kept.timings[i].delayTime, page.delay) << i;
      EXPECT_EQ(kept.timings[i].height, page.height) << i;
      EXPECT_EQ(kept.timings[i].width, page.width) << i;
      ASSERT_EQ(image.width(), page.picture.width);
      ASSERT_EQ(image.height(), page.picture.height);
      int differing = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          differing += (image.pixel(x, y) & 0xFFFFFF) != page.picture.at(x, y) ? 1 : 0;
      EXPECT_EQ(differing, 0) << "page " << i;
    }
  }
};

TEST_F(SharedRender, AVideoDrawnIntoImagesEqualsTheEncodedPages) {
  const auto video = root_ / "pattern.mkv";
  ASSERT_TRUE(media_test::WriteVideo(video.string(), 40, 20, 10, 15, [](int k, int x, int y) {
    return uint32_t(((x * 6 + k * 10) & 0xFF) << 16 | ((y * 12) & 0xFF) << 8 | ((k * 16) & 0xFF));
  }));
  sim::AreaBlock area;
  ASSERT_EQ(Generate(4, {0, 0, 32, 16}, {{video, {0, 0, 7, 0}}}, &area), 0);  // 15 pages per second

  common::VideoSource source;
  ASSERT_TRUE(source.Open(video.string()));
  KeepingSink kept;
  ASSERT_EQ(common::SampleVideo(source, 15, 22, 32, 16, common::PageTiming{93, 10, 0, 16, 32}, kept),
            common::VideoPages::kOk);
  ExpectSamePages(kept, area);
}

TEST_F(SharedRender, APictureDrawnIntoAnImageEqualsTheEncodedPage) {
  QImage picture(30, 20, QImage::Format_RGB32);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) picture.setPixel(x, y, qRgb(x * 8, y * 12, (x + y) * 5));
  const auto path = root_ / "ramp.png";
  ASSERT_TRUE(picture.save(QString::fromStdString(path.string())));
  sim::AreaBlock area;
  ASSERT_EQ(Generate(4, {0, 0, 17, 9}, {{path, {3, 0, 2, 1}}}, &area), 0);

  QFile file;
  QImageReader reader;
  ASSERT_TRUE(common::OpenPicture(Wide(path.string()), file, reader));
  KeepingSink kept;
  ASSERT_TRUE(common::DrawPicturePage(reader, 17, 9, common::PageTiming{3, 2, 1, 9, 17}, kept));
  ExpectSamePages(kept, area);
}

TEST_F(SharedRender, RichTextDrawnIntoImagesEqualsTheEncodedPages) {
  // Two colours, a larger second paragraph and wrapped lines: several pages.
  const auto path = Put("lines.rtf",
                        "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl;\\red255\\green0\\blue0;"
                        "\\red0\\green200\\blue255;}\\f0\\fs16\\cf1 One two three four\\par"
                        "\\fs24\\cf2 Five\\cf1  six\\par\\fs16 seven eight nine ten\\par}");
  sim::AreaBlock area;
  ASSERT_EQ(Generate(4, {0, 0, 45, 20}, {{path, {1, 0, 3, 4}}}, &area), 0);
  ASSERT_GT(area.pages.size(), 2u);

  common::TextLayoutHost host;
  host.Create(45, 20);
  ASSERT_TRUE(host.LoadRtfText(Wide(path.string())));
  common::TextPageStyle style;
  style.layout = common::TextPageLayout::kPaged;
  style.timing = common::PageTiming{1, 3, 4, 20, 45};
  KeepingSink kept;
  ASSERT_EQ(common::DrawTextPages(host, style, 45, 20, common::QtGlyphEngine(), kept), common::TextPagesResult::kOk);
  ExpectSamePages(kept, area);
  const QImage black = common::raster::BlackPicture(45, 20).convertToFormat(QImage::Format_RGB32);
  for (const QImage& page : kept.pages) EXPECT_NE(page, black);
}

}  // namespace
