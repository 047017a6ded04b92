/*
 * Decodes a picture file once and keeps it at the size and in the colours it is shown in. Load
 * fills picture_ and Draw only copies from it, while StartStay and StayOver time the stay apart
 * from both. Load clears the old picture first, so a failed call leaves picture_ empty.
 */
#include "render/still_pictures.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>

#include "Common/draw/led_colours.h"
#include "Common/draw/raster.h"
#include "Common/media/pictures.h"
#include "render/tick_clock.h"

namespace orvane {
namespace {

// Keeps the one page that the picture drawer hands over.
class KeepPage : public common::PageSink {
 public:
  void Begin(int) override {}
  void Page(const QImage& picture, const common::PageTiming&) override { page = picture; }
  void RepeatPage(const common::PageTiming&) override {}
  QImage page;
};

}  // namespace

void ReduceToLedColor(QImage& picture, int ledColor) { common::ReduceToColourType(picture, ledColor + 1); }

bool CPictures::Load(const QString& path, int width, int height, int ledColor) {
  picture_ = QImage();
  if (width < 1 || height < 1) return false;
  QFile file;
  QImageReader reader;
  if (!common::OpenPicture(path.toStdU16String(), file, reader)) return false;
  const QSize size = reader.size();
  if (size.isValid() && int64_t{size.width()} * size.height() > kMaxStillPicturePixels) return false;
  KeepPage sink;
  if (!common::DrawPicturePage(reader, width, height, common::PageTiming{}, sink) || sink.page.isNull()) return false;
  picture_ = sink.page.convertToFormat(QImage::Format_RGB32);
  ReduceToLedColor(picture_, ledColor);
  return true;
}

void CPictures::Draw(int width, int height, QImage& target) const {
  common::raster::StretchNearest(target, QRect(0, 0, width, height), picture_, picture_.rect());
}

void CPictures::StartStay(int stayTime) {
  // A stay of 50 gives 5000 ms. The product is taken in 64 bits, so a huge value is cut to
  // 0x7FFFFFFF instead of overflowing, and a negative one becomes 0.
  stayMs_ = static_cast<int>(std::clamp<int64_t>(int64_t{stayTime} * 100, 0, 0x7FFFFFFF));
  startTick_ = GetTickCount();
}

bool CPictures::StayOver() const {
  return GetTickCount() - startTick_ >= static_cast<uint32_t>(stayMs_);
}

}  // namespace orvane
