// Videos as still pages: one opened video (FFmpeg) and the sampling that
// turns it into pages at a fixed rate. Page n (from 1) shows the first
// decoded frame whose time is at least n / rate seconds; a frame that covers
// several such times serves each of them, and pages past the end of the
// video show its last frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Common/page_sink.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;

namespace common {

// Frames larger than this are refused: a file may claim any size, and every
// picture made from it is allocated at that size.
constexpr int64_t kMaxVideoFramePixels = int64_t{4096} * 2304;

enum class VideoOpen {
  kOk,
  kCannotOpen,  // no such file, or not a container FFmpeg reads
  kNoVideo,     // no video stream, or no decoder for it
  kTooLarge,    // frames above kMaxVideoFramePixels (or of no size)
};

// What VideoSource::ReadNext found.
enum class VideoRead {
  kPicture,  // Frame() holds the next picture
  kSound,    // Frame() holds the next block of sound
  kEnd,      // nothing more
};

enum class VideoPages {
  kOk,
  kNoFrame,  // no frame could be decoded (or scaled): nothing reached the sink
};

class VideoSource {
 public:
  VideoSource();
  ~VideoSource();
  VideoSource(const VideoSource&) = delete;
  VideoSource& operator=(const VideoSource&) = delete;

  // Opens a local file (never anything the file refers to elsewhere) and the
  // decoder of its first video stream. False when either fails.
  bool Open(const std::string& path);
  // The same with the reason of a failure; withSound also opens the decoder
  // of the best sound stream when there is one (a file without one, or
  // whose sound cannot be decoded, plays silent).
  VideoOpen OpenFile(const std::string& path, bool withSound = false);

  // Duration in microseconds, or -1 when the file does not say.
  int64_t DurationMicros() const;
  // The size the video stream declares.
  int Width() const;
  int Height() const;
  bool HasSound() const;

  // Decodes on from where the last call stopped until the next picture (or,
  // with sound, block of sound) comes out; one frame at a time, so a long
  // video never costs more than a few frames of memory. Damaged packets and
  // pictures above the size limit are skipped.
  VideoRead ReadNext();
  // The frame of the last kPicture or kSound, valid until the next call.
  const AVFrame* Frame() const;
  // Its time in microseconds from the start of the video (never negative).
  int64_t FrameMicros() const;
  // Goes back to the first frame at or before micros; false when the file
  // cannot seek (reading then goes on where it was).
  bool SeekMicros(int64_t micros);

 private:
  friend VideoPages SampleVideo(VideoSource& video, int framesPerSecond, int pageCount, int width, int height,
                                const PageTiming& timing, PageSink& sink);
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

// Samples pageCount pages at framesPerSecond, each scaled to width x height
// (24-bit, top-down, blue-green-red; nothing is drawn when either is 0), and
// hands them to sink with timing. sink.Begin comes with the first decoded
// frame, so a video without one costs nothing. Throws std::bad_alloc when
// memory runs out.
VideoPages SampleVideo(VideoSource& video, int framesPerSecond, int pageCount, int width, int height,
                       const PageTiming& timing, PageSink& sink);

}  // namespace common
