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

namespace common {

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

  // Duration in microseconds, or -1 when the file does not say.
  int64_t DurationMicros() const;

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
