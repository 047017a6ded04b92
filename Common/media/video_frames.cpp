#include "Common/media/video_frames.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <new>

namespace common {
namespace {

struct FormatCloser {
  void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecCloser {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScalerFreer {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct AvFreer {
  void operator()(uint8_t* p) const { av_free(p); }
};

}  // namespace

struct VideoSource::Parts {
  std::unique_ptr<AVFormatContext, FormatCloser> format;
  std::unique_ptr<AVCodecContext, CodecCloser> decoder;
  int stream = -1;

  AVRational timeBase() const { return format->streams[stream]->time_base; }

  // The time from which frame times count, in the stream's time base.
  int64_t StartTime() const {
    if (format->start_time != AV_NOPTS_VALUE)
      return av_rescale_q(format->start_time, AVRational{1, AV_TIME_BASE}, timeBase());
    const AVStream* s = format->streams[stream];
    return s->start_time != AV_NOPTS_VALUE ? s->start_time : AV_NOPTS_VALUE;
  }

  // Calls onFrame(frame) for every decoded frame in order until it returns
  // false or the video ends. Damaged packets are skipped.
  template <typename Fn>
  void Decode(Fn&& onFrame) {
    std::unique_ptr<AVPacket, PacketFreer> pkt(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    if (!pkt || !frame) throw std::bad_alloc();
    auto drain = [&]() {
      while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
        const bool more = onFrame(frame.get());
        av_frame_unref(frame.get());
        if (!more) return false;
      }
      return true;
    };
    while (av_read_frame(format.get(), pkt.get()) >= 0) {
      const bool ours = pkt->stream_index == stream;
      if (ours && avcodec_send_packet(decoder.get(), pkt.get()) == AVERROR(EAGAIN)) {
        if (!drain()) return;
        avcodec_send_packet(decoder.get(), pkt.get());
      }
      av_packet_unref(pkt.get());
      if (ours && !drain()) return;
    }
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
  }
};

VideoSource::VideoSource() : parts_(std::make_unique<Parts>()) {}
VideoSource::~VideoSource() = default;

bool VideoSource::Open(const std::string& path) {
  // Local files only: the name is taken as a file name whatever it looks
  // like, and nothing the file refers to is fetched from elsewhere.
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  AVFormatContext* raw = nullptr;
  const std::string url = "file:" + path;
  const int rc = avformat_open_input(&raw, url.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (rc < 0) return false;
  Parts& p = *parts_;
  p.format.reset(raw);
  if (avformat_find_stream_info(raw, nullptr) < 0) return false;
  const AVCodec* codec = nullptr;
  p.stream = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (p.stream < 0 || !codec) return false;
  p.decoder.reset(avcodec_alloc_context3(codec));
  if (!p.decoder) return false;
  if (avcodec_parameters_to_context(p.decoder.get(), raw->streams[p.stream]->codecpar) < 0) return false;
  p.decoder->thread_count = 0;
  return avcodec_open2(p.decoder.get(), codec, nullptr) >= 0;
}

int64_t VideoSource::DurationMicros() const {
  const Parts& p = *parts_;
  if (p.format->duration != AV_NOPTS_VALUE && p.format->duration > 0) return p.format->duration;
  const AVStream* s = p.format->streams[p.stream];
  if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
    return av_rescale_q(s->duration, s->time_base, AVRational{1, AV_TIME_BASE});
  return -1;
}

VideoPages SampleVideo(VideoSource& source, int framesPerSecond, int pageCount, int width, int height,
                       const PageTiming& timing, PageSink& sink) {
  VideoSource::Parts& video = *source.parts_;
  const int64_t pages = pageCount;
  // The working picture, top-down blue-green-red, black until a frame comes.
  const int w = std::max(width, 0), h = std::max(height, 0);
  const int stride = (w * 3 + 63) & ~63;
  const size_t pictureBytes = static_cast<size_t>(stride) * static_cast<size_t>(h);
  std::unique_ptr<uint8_t, AvFreer> bits(static_cast<uint8_t*>(av_malloc(std::max<size_t>(pictureBytes, 1))));
  if (!bits) throw std::bad_alloc();
  std::memset(bits.get(), 0, pictureBytes);
  const bool drawable = w > 0 && h > 0;
  const QImage picture = drawable ? QImage(bits.get(), w, h, stride, QImage::Format_BGR888) : QImage();
  std::unique_ptr<SwsContext, ScalerFreer> scaler;

  const AVRational tb = video.timeBase();
  int64_t start = video.StartTime();
  int64_t lastTime = 0;
  int64_t next = 1;       // the page to give next, from 1
  bool shown = false;     // the page before shows the current picture
  bool begun = false;

  auto emitPage = [&]() {
    if (!begun) {
      sink.Begin(pageCount);
      begun = true;
    }
    if (shown)
      sink.RepeatPage(timing);
    else
      sink.Page(picture, timing);
    shown = true;
    ++next;
  };

  auto scale = [&](AVFrame* frame) {
    shown = false;  // a new picture
    if (!drawable) return true;
    scaler.reset(sws_getCachedContext(scaler.release(), frame->width, frame->height,
                                      static_cast<AVPixelFormat>(frame->format), w, h, AV_PIX_FMT_BGR24, SWS_AREA,
                                      nullptr, nullptr, nullptr));
    if (!scaler) return false;
    uint8_t* dst[4] = {bits.get(), nullptr, nullptr, nullptr};
    const int dstStride[4] = {stride, 0, 0, 0};
    sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, dst, dstStride);
    return true;
  };

  // The newest frame that no page has reached yet: pages past the end of the
  // video show the video's last frame.
  std::unique_ptr<AVFrame, FrameFreer> pending(av_frame_alloc());
  if (!pending) throw std::bad_alloc();
  bool failed = false;
  bool decoded = false;
  video.Decode([&](AVFrame* frame) {
    decoded = true;
    int64_t t = frame->best_effort_timestamp;
    if (t == AV_NOPTS_VALUE) t = lastTime;
    lastTime = t;
    if (start == AV_NOPTS_VALUE) start = t;
    t -= start;
    // Frame time t (in tb units) reaches page n when t * tb >= n / rate.
    auto reaches = [&](int64_t n) {
      return static_cast<__int128>(t) * tb.num * framesPerSecond >= static_cast<__int128>(n) * tb.den;
    };
    av_frame_unref(pending.get());
    if (!reaches(next)) {
      if (av_frame_ref(pending.get(), frame) < 0) throw std::bad_alloc();
      return true;
    }
    if (!scale(frame)) {
      failed = true;
      return false;
    }
    while (next <= pages && reaches(next)) emitPage();
    return next <= pages;
  });
  if (!failed && next <= pages && pending->data[0] && !scale(pending.get())) failed = true;
  // A video whose every frame failed to decode (an index without media data)
  // would otherwise give nothing but black pages.
  if (failed || !decoded) return VideoPages::kNoFrame;
  while (next <= pages) emitPage();
  return VideoPages::kOk;
}

}  // namespace common
