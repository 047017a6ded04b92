#include "render/gif_image.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <chrono>
#include <cmath>

#include "Common/draw/led_colours.h"
#include "Common/draw/raster.h"
#include "model/current_screen.h"
#include "render/player_media.h"
#include "render/tick_clock.h"

namespace orvane {

namespace raster = common::raster;

namespace {

// A frame without a delay of its own shows for this long.
constexpr int kDefaultFrameDelay = 100;
constexpr auto kWait = std::chrono::milliseconds(3);

bool TooLarge(QSize size) {
  return size.width() <= 0 || size.height() <= 0 || int64_t{size.width()} * size.height() > kMaxGifPixels;
}

}  // namespace

void ReduceGifColours(QImage& picture, int width, int height, int colourType) {
  if (width > 0 && height > 0) common::ReduceToColourType(picture, colourType + 1, QRect(0, 0, width, height));
}

// The frames of one file, decoded one at a time in file order. Used by one
// thread at a time: the loader, then the worker while it runs, or the
// user-interface thread in frame mode.
class CGifImage::Frames {
 public:
  // Opens the file and decodes its first frame.
  bool Open(const QString& path, QImage& first) {
    path_ = path;
    if (!Restart()) return false;
    count_ = std::max(1, reader_->imageCount());
    if (!Restart()) return false;
    int delay = 0;
    return Next(first, delay);
  }

  // Back to before the first frame.
  bool Restart() {
    reader_.reset();
    file_.close();
    file_.setFileName(path_);
    if (!file_.open(QIODevice::ReadOnly)) return false;
    reader_ = std::make_unique<QImageReader>(&file_);
    index_ = -1;
    // The reader reports the picture's size from its header, before any
    // pixel is decoded.
    return !TooLarge(reader_->size());
  }

  // The next frame and its delay in ms (0: none given); false at the end or
  // when the frame cannot be decoded.
  bool Next(QImage& frame, int& delay) {
    if (!reader_ || index_ + 1 >= count_) return false;
    frame = reader_->read();
    if (frame.isNull() || TooLarge(frame.size())) return false;
    delay = reader_->nextImageDelay();
    ++index_;
    return true;
  }

  // The frame at index, decoding forward (from the start when it lies
  // behind).
  bool Seek(int index, QImage& frame) {
    if (index == index_ && !frame.isNull()) return true;
    if (index <= index_ || !reader_ || frame.isNull()) {
      if (!Restart()) return false;
    }
    int delay = 0;
    while (index_ < index)
      if (!Next(frame, delay)) return false;
    return true;
  }

  int count() const { return count_; }

 private:
  QString path_;
  QFile file_;
  std::unique_ptr<QImageReader> reader_;
  int count_ = 0;
  int index_ = -1;
};

CGifImage::CGifImage() = default;

CGifImage::~CGifImage() { StopWorker(); }

int CGifImage::Open(const QString& path, QImage* dc, int width, int height, int tile, uint32_t background) {
  StopWorker();
  frames_.reset();
  shownFrame_ = QImage();
  if (!dc || width < 1 || height < 1) return 0;
  auto frames = std::make_unique<Frames>();
  QImage first;
  if (!frames->Open(path, first)) return 0;
  dc_ = dc;
  width_ = width;
  height_ = height;
  background_ = background;
  tile_ = tile;
  // The first frame is drawn whole, unlike the frames a play draws.
  DrawFrame(*dc_, QPoint(0, 0), first, false);
  frames_ = std::move(frames);
  return 1;
}

int CGifImage::Load(const QString& path, QImage* dc, int width, int height, int tile, int reduce,
                    uint32_t background) {
  reduce_ = 0;
  if (!Open(path, dc, width, height, tile, background)) return 0;
  reduce_ = reduce;
  if (reduce_) {
    // Without a current screen there is nothing to reduce to: the picture
    // keeps its colours.
    const ScreenRecord* screen = GetCurrentScreen();
    colourType_ = screen ? screen->LedColor : 3;
    ReduceDc();
  }
  return 1;
}

int CGifImage::LoadResource(int resourceId, QImage* dc, int width, int height) {
  reduce_ = 0;
  if (!Open(QStringLiteral(":/gif/%1.gif").arg(resourceId), dc, width, height, 0, 0)) return 0;
  looping_ = 1;
  return 1;
}

int CGifImage::LoadFitted(const QString& path) {
  StopWorker();
  QImageReader probe(path);
  const QSize size = probe.size();
  if (TooLarge(size)) return 0;
  const float ratio = static_cast<float>(size.width()) / static_cast<float>(size.height());
  QSize fitted = ratio > 2.4390244f ? QSize(kFittedWidth, static_cast<int>(kFittedWidth / ratio))
                                    : QSize(static_cast<int>(ratio * kFittedHeight), kFittedHeight);
  // A picture many times wider (or taller) than the box still gets a line.
  fitted = fitted.expandedTo(QSize(1, 1));
  auto picture = std::make_unique<QImage>(fitted, QImage::Format_RGB32);
  if (picture->isNull()) return 0;
  picture->fill(Qt::white);
  reduce_ = 0;
  if (!Open(path, picture.get(), fitted.width(), fitted.height(), 0, 0xFFFFFF)) return 0;
  ownPicture_ = std::move(picture);
  ownDc_ = 1;
  looping_ = 1;
  return 1;
}

void CGifImage::SetPlayTime(int time, int frameMode, int ticksPerSecond) {
  if (!frameMode) {
    // 0 and -N (N passes) are kept as they are.
    playTime_ = time > 0 ? time * 100 : time;
    return;
  }
  frameMode_ = frameMode;
  playTime_ = time * 100;
  tickTotal_ = time * ticksPerSecond / 10;
}

int CGifImage::GetFrameCount() { return frames_ ? frames_->count() : 0; }

void CGifImage::StopWorker() {
  running_ = false;
  if (worker_.joinable()) worker_.join();
}

void CGifImage::Play() {
  StopWorker();
  if (!frames_) {
    finished_ = true;
    return;
  }
  frameCount_ = frames_->count();
  if (frameMode_) {
    frameEnds_.clear();
    if (frameCount_ > 1 && frames_->Restart()) {
      QImage frame;
      int delay = 0;
      int end = 0;
      while (frames_->Next(frame, delay)) {
        end += delay > 0 ? delay : kDefaultFrameDelay;
        frameEnds_.push_back(end);
      }
      shownFrame_ = QImage();
    }
    frameCount_ = static_cast<int>(frameEnds_.size());
    return;
  }
  running_ = true;
  finished_ = false;
  drawing_ = true;
  startTick_ = GetTickCount();
  // The worker cannot raise its priority here without privileges; its 3 ms
  // waits keep its pace all the same.
  worker_ = std::thread(&CGifImage::Worker, this);
}

bool CGifImage::PlayTimeLeft() const {
  return GetTickCount() - startTick_ < static_cast<uint32_t>(playTime_.load());
}

// Holds the frame on show since noted for delay ms; false when the play must end now.
bool CGifImage::HoldFrame(uint32_t noted, uint32_t delay, int passes) {
  while (GetTickCount() - noted <= delay) {
    if (!running_) return false;
    if (looping_ && passes == 0 && !PlayTimeLeft()) return false;
    std::this_thread::sleep_for(kWait);
  }
  return true;
}

void CGifImage::Worker() {
  const int passes = playTime_ < 0 ? -playTime_ : 0;
  if (frameCount_ <= 1) {
    // The loader's picture stays; only the time is kept.
    drawing_ = false;
    if (passes > 0) playTime_ = 5000;
    while (running_ && PlayTimeLeft()) std::this_thread::sleep_for(kWait);
    finished_ = true;
    return;
  }
  int done = 0;
  bool go = true;
  while (go) {
    if (looping_ && passes == 0 && !PlayTimeLeft()) break;
    if (!frames_->Restart()) break;
    for (int i = 0; go && i < frameCount_; ++i) {
      if (!running_) {
        go = false;
        break;
      }
      QImage frame;
      int delay = 0;
      if (!frames_->Next(frame, delay)) {
        // A damaged frame ends the pass; the first one ends the play.
        go = i > 0;
        break;
      }
      drawing_ = true;
      {
        std::lock_guard<std::mutex> lock(dcLock_);
        DrawFrame(*dc_, QPoint(0, 0), frame, true);
        if (reduce_ && !looping_) ReduceDc();
      }
      // The hold counts from before the frame is released to Draw, so that
      // it starts when the frame can first be seen.
      const uint32_t shown = GetTickCount();
      drawing_ = false;
      go = HoldFrame(shown, static_cast<uint32_t>(delay > 0 ? delay : kDefaultFrameDelay), passes);
    }
    ++done;
    go = go && looping_ && running_ && (passes == 0 || done < passes);
  }
  drawing_ = false;
  finished_ = true;
}

void CGifImage::DrawFrame(QImage& to, QPoint origin, const QImage& frame, bool shortSource) const {
  const int iw = frame.width();
  const int ih = frame.height();
  if (!tile_) raster::Fill(to, QRect(origin, QSize(width_, height_)), common::RgbFromColorRef(background_));
  QPainter painter(&to);
  if (!tile_) {
    // A picture one pixel wide or high keeps that pixel.
    const QRect source = shortSource ? QRect(0, 0, std::max(1, iw - 1), std::max(1, ih - 1)) : frame.rect();
    painter.drawImage(QRect(origin, QSize(width_, height_)), frame, source);
    return;
  }
  const int columns = (width_ + iw - 1) / iw;
  const int rows = (height_ + ih - 1) / ih;
  const QSize firstTile(std::min(iw, width_), std::min(ih, height_));
  painter.setClipRect(QRect(origin, firstTile));
  painter.drawImage(origin, frame);
  painter.end();
  const QImage first = to.copy(QRect(origin, firstTile));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (r == 0 && c == 0) continue;
      const int w = c == columns - 1 ? width_ - (columns - 1) * iw : iw;
      const int h = r == rows - 1 ? height_ - (rows - 1) * ih : ih;
      raster::Copy(to, origin + QPoint(c * iw, r * ih), first, QRect(0, 0, w, h));
    }
  }
}

void CGifImage::ReduceDc() { ReduceGifColours(*dc_, width_, height_, colourType_); }

int CGifImage::FrameAt() const {
  if (frameEnds_.empty()) return 0;
  const double scaled = tickTotal_ > 0 ? std::trunc(double(playTime_) * tickCounter_ / tickTotal_) : 0.0;
  const int t = static_cast<int>(std::fmod(std::max(0.0, scaled), double(frameEnds_.back())));
  int frame = 0;
  while (frame + 1 < static_cast<int>(frameEnds_.size()) && frameEnds_[frame] <= t) ++frame;
  return frame;
}

int CGifImage::Draw(QImage& target, int x, int y, int width, int height) {
  if (!dc_) return 1;
  if (frameMode_ && frameCount_ > 1) {
    if (frames_->Seek(FrameAt(), shownFrame_)) DrawFrame(target, QPoint(x, y), shownFrame_, false);
    return 1;
  }
  if (!frameMode_)
    while (drawing_ && !finished_) std::this_thread::yield();
  std::lock_guard<std::mutex> lock(dcLock_);
  raster::Copy(target, QPoint(x, y), *dc_, QRect(0, 0, width, height));
  return 1;
}

int CGifImage::DrawTransparent(QImage& target, int x, int y) {
  if (!dc_) return 1;
  if (!frameMode_)
    while (drawing_ && !finished_) std::this_thread::yield();
  std::lock_guard<std::mutex> lock(dcLock_);
  const QRgb key = common::RgbFromColorRef(background_) & 0xFFFFFFu;
  const QRect area = QRect(x, y, width_, height_) & target.rect();
  for (int ty = area.top(); ty <= area.bottom(); ++ty) {
    const auto* from = reinterpret_cast<const QRgb*>(dc_->constScanLine(ty - y));
    auto* to = reinterpret_cast<QRgb*>(target.scanLine(ty));
    for (int tx = area.left(); tx <= area.right(); ++tx)
      if ((from[tx - x] & 0xFFFFFFu) != key) to[tx] = from[tx - x];
  }
  return 1;
}

bool CGifImage::IsFinished() {
  if (frameMode_) return ++tickCounter_ > tickTotal_;
  return finished_;
}

namespace {

// A GIF item or GIF background of the preview: its own 32-bit picture, so
// that the worker never draws into the item player's.
class GifMedium : public PlayedMedium {
 public:
  explicit GifMedium(const MediumRequest& r)
      : picture_(r.width, r.height, QImage::Format_RGB32), width_(r.width), height_(r.height), stayTime_(r.stayTime) {}

  bool Load(const MediumRequest& r) {
    if (picture_.isNull()) return false;
    picture_.fill(Qt::black);
    return gif_.Load(r.path, &picture_, width_, height_, r.start, 1, r.colour) != 0;
  }
  void DrawFirst(QImage& itemPicture) override { gif_.Draw(itemPicture, 0, 0, width_, height_); }
  void Play() override {
    gif_.SetPlayTime(stayTime_, 0, 30);
    gif_.Play();
  }
  void Draw(QImage& target) override { gif_.Draw(target, 0, 0, width_, height_); }
  bool IsFinished() override { return gif_.IsFinished(); }

 private:
  QImage picture_;  // before gif_: the worker ends before its picture goes
  int width_;
  int height_;
  int stayTime_;
  CGifImage gif_;
};

}  // namespace

std::unique_ptr<PlayedMedium> OpenGifMedium(const MediumRequest& request) {
  if (request.width < 1 || request.height < 1) return nullptr;
  auto medium = std::make_unique<GifMedium>(request);
  if (!medium->Load(request)) return nullptr;
  return medium;
}

}  // namespace orvane
