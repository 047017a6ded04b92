// The video player of the preview: a local video file decoded a frame at a
// time on a thread of its own and handed to the user-interface thread,
// scaled to the size of an area.
//
// Two modes. VIDEO_RENDERER plays the file in real time (by the preview's
// tick clock), its sound included, and every draw shows the newest frame
// that is due; the item player uses it. VIDEO_GRABBER hands over one frame
// per call at a fixed frame rate and counts the frames of a time range at
// that rate; the program checks use it to estimate a video's data.
//
// Every operation belongs to the thread that created the player.
#pragma once

#include <QImage>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

struct SwsContext;

namespace orvane {

enum VideoMode {
  VIDEO_RENDERER = 0,
  VIDEO_GRABBER = 1,
};

// Frames per second by frame-rate index.
inline constexpr int kVideoFrameRates[11] = {1, 2, 3, 4, 5, 8, 10, 15, 20, 25, 30};

// The event GetVideoEvent reports when the range has been played.
inline constexpr int kVideoComplete = 1;

// Colour conversion (and scaling) of decoded pictures with libswscale; the
// context is kept while the sizes and formats stay the same.
struct ColorConverter {
  SwsContext* context = nullptr;
  int sourceFormat = -1;       // AVPixelFormat, -1 = unset
  int destinationFormat = -1;  // AVPixelFormat, -1 = unset
  int flags = 1;               // SWS_* flags; 1 = SWS_FAST_BILINEAR
  int sourceWidth = 0;
  int sourceHeight = 0;
  int destinationWidth = 0;
  int destinationHeight = 0;
  int destinationStride = 0;
};

void InitColorConverter(ColorConverter& converter);
// Frees the context (the converter can be used again).
void FreeColorConverter(ColorConverter& converter);
// False while either format is unset or when the library gives no context.
bool CreateColorConverter(ColorConverter& converter);
// Converts a picture given as planes (as the decoder hands them) into one
// packed destination of destinationWidth x destinationHeight; true when
// every source row was converted.
bool ConvertColors(ColorConverter& converter, const uint8_t* const planes[4], const int strides[4], int width,
                   int height, int sourceFormat, uint8_t* destination, int destinationStride, int destinationWidth,
                   int destinationHeight);

// Where the sound of a playing video goes: interleaved signed 16-bit
// samples. Write is called on the player's decode thread.
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  virtual void Write(const int16_t* samples, size_t frames) = 0;
  // The picture started or stopped running (user-interface thread).
  virtual void Run() {}
  virtual void Pause() {}
};

struct SoundFormat {
  int rate = 44100;
  int channels = 2;
};

// Makes the output of a video with sound; it may change the format to the
// one it takes. Null: the video plays silent.
using SoundOutputMaker = std::function<std::unique_ptr<SoundOutput>(SoundFormat& format)>;
// Replaces the maker; an empty function restores the default one, the
// system's default audio device (none: silent).
void SetSoundOutputMaker(SoundOutputMaker maker);

struct VideoPlayback;

// A player as a plain record with free operations.
struct VideoPlayer {
  VideoPlayer();
  ~VideoPlayer();  // closes
  VideoPlayer(const VideoPlayer&) = delete;
  VideoPlayer& operator=(const VideoPlayer&) = delete;

  int lastError = 0;       // the result of the last OpenVideo
  int64_t start = 0;       // the range in 100 ns units
  int64_t stop = 0;        // 0: to the end of the file
  int frameIndex = 0;      // frames handed over so far (grabber mode)
  int frameRate = 0;       // frames per second from the table
  int mode = VIDEO_RENDERER;
  int width = 0;           // the area size given to OpenVideo
  int height = 0;
  int depth = 32;          // bits per pixel of the grabbed frames
  int frameCount = 0;      // frames in the range (grabber mode)
  std::unique_ptr<VideoPlayback> playback;  // the opened file and its thread
  bool graph = false;      // CreateVideoGraph has succeeded
};

// OpenVideo results.
enum VideoOpenResult {
  VIDEO_OPEN_OK = 0,
  VIDEO_NOT_DECODABLE = -4,  // renderer: the file cannot be played
  VIDEO_BAD_DEPTH = -5,      // grabber: depth not 8, 16, 24 or 32
  VIDEO_CANNOT_OPEN = -8,    // grabber: not a file that can be read
  VIDEO_NO_STREAM = -9,      // grabber: no video stream that can be decoded
};

void InitVideoPlayer(VideoPlayer& player);
// Non-zero on success; fails when the player already has a graph or the
// frame-rate index is outside 0..10.
int CreateVideoGraph(VideoPlayer& player, int mode, int frameRateIndex);
// 0 or a negative VideoOpenResult, also kept as lastError. depth is the
// colour depth of the grabbed frames (grabber mode).
int OpenVideo(VideoPlayer& player, const QString& path, int width, int height, int depth = 32);
// Duration of the opened file in 100 ns units, -1 when unknown.
int64_t VideoDuration(const VideoPlayer& player);
// 1. Stores the range (stop 0: the end of the file); in grabber mode frame
// count = (stop - start) x rate / 10^7; seeks to start and pauses.
int SetVideoRange(VideoPlayer& player, int64_t start, int64_t stop);
// 1 when a pause was requested, 0 when already paused or nothing is open.
int PauseVideo(VideoPlayer& player);
// 1 (0 when nothing is open): the next frame is wanted and playing starts.
int RunVideo(VideoPlayer& player);
// 1 when a stop was requested, 0 when already stopped or nothing is open.
int StopVideo(VideoPlayer& player);
// Renderer mode: the newest due frame stretched over width x height of the
// target (smoothly when enlarging, else nearest); 1 when drawn, 0 (target
// untouched) before the first frame. Grabber mode: waits (dispatching
// messages) up to 2000 ms for the next frame, copies it and asks for the
// one after; 1 when a picture was copied.
int DrawVideoFrame(VideoPlayer& player, QImage& target, int width, int height);
// Renderer mode: waits up to ms milliseconds for the first frame to be
// decoded; true when there is one to draw.
bool WaitForVideoFrame(VideoPlayer& player, int ms);
// kVideoComplete once the range has been played, else -1.
int GetVideoEvent(VideoPlayer& player);
// Stops the thread (at once, also while it waits) and releases the file;
// a second call does nothing.
void CloseVideo(VideoPlayer& player);
void ReleaseVideoPlayer(VideoPlayer& player);

// Installs the video player as the preview's opener of video items.
void InstallVideoPlayer();

}  // namespace orvane
