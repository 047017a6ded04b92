#include "render/text_scroller.h"

#include <algorithm>

#include "Common/draw/raster.h"
#include "Common/framefile.h"

namespace orvane {

namespace raster = common::raster;

float ScrollSpeedOfIndex(int speedIndex) {
  return ScrollSpeedTable[static_cast<size_t>(std::clamp(speedIndex, 0, 31))];
}

int ScrollPasses(int stripWidth, int pictureWidth) {
  if (stripWidth >= pictureWidth) return 1;
  const int s = stripWidth <= 0 ? 16 : stripWidth;
  return (pictureWidth + s - 1) / s;
}

TextScroller::TextScroller() = default;
TextScroller::~TextScroller() = default;

bool TextScroller::Open(QImage* target, const QString& path, int width, int height, float pixelStep, int passes,
                        bool directionRight) {
  if (!target || width < 1 || height < 1) return false;
  source_ = QImage(width, height, QImage::Format_RGB32);
  previous_ = QImage(width, height, QImage::Format_RGB32);
  if (source_.isNull() || previous_.isNull()) return false;
  source_.fill(Qt::black);
  previous_.fill(Qt::black);
  target_ = target;
  path_ = path;
  pieceWidth_ = width;
  pieceHeight_ = height;
  pixelStep_ = pixelStep;
  passes_ = passes;
  directionRight_ = directionRight;
  offset_ = 0;
  passesDone_ = 0;
  reader_.reset();
  return true;
}

bool TextScroller::OpenRun() {
  reader_ = std::make_unique<common::FrameFileReader>();
  if (reader_->Open(path_, common::FrameFileUse::Strip) != common::FrameFileStatus::Ok) {
    reader_.reset();
    return false;
  }
  return true;
}

// Draws the next piece into the source picture and keeps what the target
// shows now as the picture the piece pushes along. False when the piece
// cannot be read or has no columns: such a piece ends the pass, so that a
// damaged strip cannot hold the scroller in place.
bool TextScroller::NextPiece() {
  common::FrameFileReader::StripPiece piece;
  if (!reader_->ReadStripPiece(directionRight_, &piece) || piece.columns < 1) return false;
  const QImage frame = reader_->FrameImage().convertToFormat(QImage::Format_RGB32);
  raster::Copy(source_, {piece.x, 0}, frame, QRect(piece.x, 0, piece.columns, piece.height));
  pieceWidth_ = piece.columns;
  pieceHeight_ = piece.height;
  raster::Copy(previous_, {0, 0}, *target_, target_->rect());
  return true;
}

void TextScroller::EndPass() {
  reader_.reset();
  ++passesDone_;
}

void TextScroller::Compose(int d, int width, int height) {
  if (directionRight_) {
    raster::Copy(*target_, {d, 0}, previous_, QRect(0, 0, width - d, height));
    raster::Copy(*target_, {0, 0}, source_, QRect(width - d, 0, d, height));
  } else {
    raster::Copy(*target_, {0, 0}, previous_, QRect(d, 0, width - d, height));
    raster::Copy(*target_, {width - d, 0}, source_, QRect(0, 0, d, height));
  }
}

int TextScroller::Step(int width, int height) {
  if (!target_ || passesDone_ >= passes_) return 0;
  offset_ += pixelStep_;
  // Every round either returns or takes a whole piece (at least one pixel)
  // off the offset, so the loop ends.
  for (;;) {
    if (!reader_) {
      if (!OpenRun()) return 0;
      if (!NextPiece()) {
        EndPass();
        return passesDone_ < passes_ ? 1 : 0;
      }
    }
    const int e = static_cast<int>(offset_);
    const int fw = pieceWidth_;
    if (e < fw) {
      Compose(e, width, height);
      return 1;
    }
    if (e == fw) {
      Compose(fw, width, height);
      offset_ = 0;
      if (reader_->done() || !NextPiece()) EndPass();
      return 1;
    }
    raster::Fill(*target_, QRect(0, 0, width, height), qRgb(0, 0, 0));
    if (width - e > 0) Compose(fw, width, height);
    else if (directionRight_) raster::Copy(*target_, {0, 0}, source_, QRect(width - fw, 0, fw, height));
    else raster::Copy(*target_, {width - fw, 0}, source_, QRect(0, 0, fw, height));
    offset_ -= static_cast<float>(fw);
    if (reader_->done() || !NextPiece()) EndPass();
  }
}

}  // namespace orvane
