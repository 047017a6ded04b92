// The GIF player on arbitrary files: a picture it cannot read is refused,
// one it reads is drawn stretched, tiled and fitted, and played through in
// frame mode, without reading outside what it decoded.
#include <QCoreApplication>
#include <QImage>
#include <cstdint>

#include "render/gif_image.h"
#include "worksheet_fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int argc = 1;
  static char name[] = "gif_fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  const QString path = FuzzInputFile(data, size, ".gif");
  QImage dc(24, 16, QImage::Format_RGB32);
  dc.fill(0);
  for (int tile : {0, 1}) {
    orvane::CGifImage gif;
    if (!gif.Load(path, &dc, 24, 16, tile, 1, 0x123456)) return 0;
    gif.SetPlayTime(20, 1, 30);
    gif.Play();
    QImage target(30, 20, QImage::Format_RGB32);
    for (int tick = 0; tick < 64 && !gif.IsFinished(); tick += 7) gif.Draw(target, 3, 2, 24, 16);
  }
  orvane::CGifImage fitted;
  if (fitted.LoadFitted(path)) {
    QImage target(orvane::kFittedWidth, orvane::kFittedHeight, QImage::Format_RGB32);
    fitted.DrawTransparent(target, 0, 0);
  }
  return 0;
}
