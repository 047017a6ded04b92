// CGifImage: plays an animated GIF (or any picture QImageReader reads) into
// a picture of the caller's, scaled to a rectangle or tiled, and lets the
// user-interface thread copy the current frame from there whenever it draws.
//
// Two ways to play:
//  - thread mode (the default): Play starts a worker thread that draws each
//    frame for its delay, measured with GetTickCount in 3 ms waits;
//  - frame mode (SetPlayTime with the frame-mode flag): no thread; every
//    IsFinished counts a tick, and Draw shows the frame that the tick count
//    falls on.
// Frames are decoded one at a time from the file as they are needed (a pass
// that comes round again decodes the file again), so a long animation never
// sits in memory whole; a picture larger than kMaxGifPixels is refused
// before anything is decoded. Only the named local file is read.
//
// The preview's item player uses it for GIF items and GIF backgrounds
// (InstallGifPlayer); the loading pictures and the banner load with
// LoadFitted and draw with DrawTransparent.
#pragma once

#include <QImage>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orvane {

struct MediumRequest;
class PlayedMedium;

// Logical screens larger than this are refused: no preview area needs more,
// and a hostile header cannot make the player allocate gigabytes per frame.
inline constexpr int64_t kMaxGifPixels = int64_t{4096} * 4096;

// The box LoadFitted fits a picture into.
inline constexpr int kFittedWidth = 200;
inline constexpr int kFittedHeight = 82;

// Reduces the first width x height pixels of picture (Format_RGB32) to a
// screen's colour type (its LedColor: 0 single, 1 dual, 2 three colours, 3
// full colour) as the controller shows it (common::ReduceToColourType).
void ReduceGifColours(QImage& picture, int width, int height, int colourType);

class CGifImage {
 public:
  CGifImage();
  virtual ~CGifImage();
  CGifImage(const CGifImage&) = delete;
  CGifImage& operator=(const CGifImage&) = delete;

  // Opens path and draws its first frame into dc (Format_RGB32, at least
  // width x height): stretched over a fill of background (a COLORREF) when
  // tile is 0, else tiled at the picture's own size; reduce non-zero reduces
  // it to the current screen's colours. 1, or 0 when the file cannot be
  // read, is no picture, is empty or too large. dc must outlive the object.
  int Load(const QString& path, QImage* dc, int width, int height, int tile, int reduce, uint32_t background);
  // Loads the picture ":/gif/<id>.gif" of the program's resources, looping,
  // stretched on black.
  int LoadResource(int resourceId, QImage* dc, int width, int height);
  // Loads the picture into a picture of its own, fitted into the
  // kFittedWidth x kFittedHeight box on white; looping.
  int LoadFitted(const QString& path);

  // time in tenths of a second. Thread mode (frameMode 0): the play time
  // becomes time x 100 ms when time > 0, else time itself (0, or -N for N
  // passes). frameMode non-zero switches to frame mode: play time time x
  // 100 ms, tick total time x ticksPerSecond / 10.
  void SetPlayTime(int time, int frameMode, int ticksPerSecond);
  // Callers that loop a picture set these straight after loading.
  void SetLooping(int looping) { looping_ = looping; }
  void SetPlayTimeMs(int ms) { playTime_ = ms; }

  // Starts playing; a worker still running from an earlier Play is stopped
  // first.
  void Play();
  // Copies the current picture's width x height to (x, y) of target. 1.
  int Draw(QImage& target, int x, int y, int width, int height);
  // Copies the picture at its own size to (x, y), leaving the target where
  // the picture has the background colour. 1.
  int DrawTransparent(QImage& target, int x, int y);
  // Thread mode: the worker has ended. Frame mode: counts one tick and
  // answers whether the tick total has been passed.
  bool IsFinished();
  // Frames of the picture (1 for a still picture, 0 before a load).
  int GetFrameCount();

  int width() const { return width_; }
  int height() const { return height_; }
  // Frame mode: the end of each frame in ms after the start of a pass.
  const std::vector<int>& frameEnds() const { return frameEnds_; }

 private:
  class Frames;

  int Open(const QString& path, QImage* dc, int width, int height, int tile, uint32_t background);
  void StopWorker();
  void Worker();
  bool HoldFrame(uint32_t noted, uint32_t delay, int passes);
  bool PlayTimeLeft() const;
  // Draws frame (the picture's own size) into to at origin: stretched or tiled.
  // shortSource: from the frame less its last column and row, as every
  // frame of a playing picture is drawn.
  void DrawFrame(QImage& to, QPoint origin, const QImage& frame, bool shortSource) const;
  void ReduceDc();
  int FrameAt() const;

  std::unique_ptr<Frames> frames_;
  QImage* dc_ = nullptr;
  uint32_t background_ = 0;
  std::thread worker_;
  int tickTotal_ = 0;
  int tickCounter_ = 0;
  int frameMode_ = 0;
  int frameCount_ = 0;
  std::vector<int> frameEnds_;
  int colourType_ = 3;
  int looping_ = 0;
  std::atomic<bool> running_{false};
  int width_ = 0;
  int height_ = 0;
  std::atomic<int> playTime_{0};
  uint32_t startTick_ = 0;
  std::atomic<bool> finished_{false};
  std::atomic<bool> drawing_{false};
  int tile_ = 0;
  int ownDc_ = 0;
  int reduce_ = 0;
  // Held while the worker draws into the picture and while Draw copies it.
  std::mutex dcLock_;
  // Frame mode: the frame last decoded for Draw.
  QImage shownFrame_;
  std::unique_ptr<QImage> ownPicture_;
};

// Installs the GIF player as the preview's opener of GIF items and GIF
// backgrounds (the item's tile flag, reduction to the screen's colours, the
// item's background colour; thread mode).
std::unique_ptr<PlayedMedium> OpenGifMedium(const MediumRequest& request);

}  // namespace orvane
