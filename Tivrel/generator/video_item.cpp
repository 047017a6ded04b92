// Videos as slide sequences: pages sampled from the video at a fixed rate
// chosen by the item's speed. Page n (from 1) shows the first decoded frame
// whose time is at least n / rate seconds; a frame that covers several such
// times serves each of them, and pages past the end of the video show its
// last frame.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "generator/media_items.h"

namespace tivrel {
namespace {

constexpr int kVideoEffect = 93;
// The largest page buffer one video item may take (the same bound that the
// editor's program check puts on a screen's video data).
constexpr size_t kMaxVideoPageBytes = 0x1E000000;

const VideoRate kRates[11] = {{1, 100}, {2, 50}, {3, 35}, {4, 25}, {5, 20}, {8, 14},
                              {10, 12}, {15, 10}, {20, 8}, {25, 7},  {30, 6}};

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

// One opened video: the container, its first video stream and a decoder.
class VideoSource {
 public:
  bool Open(const std::string& path) {
    // Local files only: the name is taken as a file name whatever it looks
    // like, and nothing the file refers to is fetched from elsewhere.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* raw = nullptr;
    const std::string url = "file:" + path;
    const int rc = avformat_open_input(&raw, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) return false;
    format_.reset(raw);
    if (avformat_find_stream_info(raw, nullptr) < 0) return false;
    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream_ < 0 || !codec) return false;
    decoder_.reset(avcodec_alloc_context3(codec));
    if (!decoder_) return false;
    if (avcodec_parameters_to_context(decoder_.get(), raw->streams[stream_]->codecpar) < 0) return false;
    decoder_->thread_count = 0;
    if (avcodec_open2(decoder_.get(), codec, nullptr) < 0) return false;
    return true;
  }

  // Duration in microseconds, or -1 when the file does not say.
  int64_t DurationMicros() const {
    if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0) return format_->duration;
    const AVStream* s = format_->streams[stream_];
    if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
      return av_rescale_q(s->duration, s->time_base, AVRational{1, AV_TIME_BASE});
    return -1;
  }

  AVRational timeBase() const { return format_->streams[stream_]->time_base; }

  // The time from which frame times count, in the stream's time base.
  int64_t StartTime() const {
    if (format_->start_time != AV_NOPTS_VALUE)
      return av_rescale_q(format_->start_time, AVRational{1, AV_TIME_BASE}, timeBase());
    const AVStream* s = format_->streams[stream_];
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
      while (avcodec_receive_frame(decoder_.get(), frame.get()) >= 0) {
        const bool more = onFrame(frame.get());
        av_frame_unref(frame.get());
        if (!more) return false;
      }
      return true;
    };
    while (av_read_frame(format_.get(), pkt.get()) >= 0) {
      const bool ours = pkt->stream_index == stream_;
      if (ours && avcodec_send_packet(decoder_.get(), pkt.get()) == AVERROR(EAGAIN)) {
        if (!drain()) return;
        avcodec_send_packet(decoder_.get(), pkt.get());
      }
      av_packet_unref(pkt.get());
      if (ours && !drain()) return;
    }
    avcodec_send_packet(decoder_.get(), nullptr);
    drain();
  }

 private:
  std::unique_ptr<AVFormatContext, FormatCloser> format_;
  std::unique_ptr<AVCodecContext, CodecCloser> decoder_;
  int stream_ = -1;
};

int RenderVideo(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx) {
  const VideoRate rate = VideoRateFor(item.playParams.speed);
  VideoSource video;
  if (!video.Open(PathFromWide(item.text))) return KX_ERR_VIDEO;

  // The duration cut down to whole tenths of a second sets the page count.
  const int64_t duration = video.DurationMicros();
  if (duration < 0) return KX_ERR_VIDEO;
  const int64_t tenths = duration / 100000;
  const int64_t pages = tenths * rate.framesPerSecond / 10;
  if (pages < 1) return KX_ERR_VIDEO;
  if (pages > 0xFFFF || FrameDataSize(rect, ctx.colorType, static_cast<int>(pages), nullptr) > kMaxVideoPageBytes)
    return KX_ERR_OUT_OF_RANGE;

  size_t plane = 0, step = 0;
  uint8_t* first = media::AllocatePages(item, rect, ctx, static_cast<int>(pages), &plane, &step);
  const ItemPlayParams& pp = item.playParams;
  for (int64_t n = 0; n < pages; ++n)
    WritePageHeader(item.pageData.data() + 8 * n, kVideoEffect, rate.speedByte, pp.delayTime, rect.height(),
                    rect.width());

  // The working picture, top-down blue-green-red, black until a frame comes.
  const int w = media::WorkingWidth(rect, ctx), h = media::WorkingHeight(rect, ctx);
  const int stride = (w * 3 + 63) & ~63;
  const size_t pictureBytes = static_cast<size_t>(stride) * static_cast<size_t>(std::max(h, 0));
  std::unique_ptr<uint8_t, AvFreer> picture(static_cast<uint8_t*>(av_malloc(std::max<size_t>(pictureBytes, 1))));
  if (!picture) throw std::bad_alloc();
  std::memset(picture.get(), 0, pictureBytes);
  std::unique_ptr<SwsContext, ScalerFreer> scaler;
  const bool drawable = w > 0 && h > 0;

  const AVRational tb = video.timeBase();
  int64_t start = video.StartTime();
  int64_t lastTime = 0;
  int64_t next = 1;            // the page to fill next, from 1
  uint8_t* page = first;       // where page `next` goes
  const uint8_t* previous = nullptr;  // the page that shows the current picture

  auto emitPage = [&]() {
    if (previous)
      std::memcpy(page, previous, step);
    else
      media::EncodeWorkingPicture(picture.get(), stride, rect, ctx, plane, page);
    previous = page;
    page += step;
    ++next;
  };

  auto scale = [&](AVFrame* frame) {
    previous = nullptr;  // a new picture
    if (!drawable) return true;
    scaler.reset(sws_getCachedContext(scaler.release(), frame->width, frame->height,
                                      static_cast<AVPixelFormat>(frame->format), w, h, AV_PIX_FMT_BGR24, SWS_AREA,
                                      nullptr, nullptr, nullptr));
    if (!scaler) return false;
    uint8_t* dst[4] = {picture.get(), nullptr, nullptr, nullptr};
    const int dstStride[4] = {stride, 0, 0, 0};
    sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, dst, dstStride);
    return true;
  };

  // The newest frame that no page has reached yet: pages past the end of the
  // video show the video's last frame.
  std::unique_ptr<AVFrame, FrameFreer> pending(av_frame_alloc());
  if (!pending) throw std::bad_alloc();
  bool failed = false;
  video.Decode([&](AVFrame* frame) {
    int64_t t = frame->best_effort_timestamp;
    if (t == AV_NOPTS_VALUE) t = lastTime;
    lastTime = t;
    if (start == AV_NOPTS_VALUE) start = t;
    t -= start;
    // Frame time t (in tb units) reaches page n when t * tb >= n / rate.
    auto reaches = [&](int64_t n) {
      return static_cast<__int128>(t) * tb.num * rate.framesPerSecond >= static_cast<__int128>(n) * tb.den;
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
  if (failed) return KX_ERR_VIDEO;
  while (next <= pages) emitPage();
  return 0;
}

}  // namespace

VideoRate VideoRateFor(int speed) { return kRates[std::clamp(speed, 0, 10)]; }

int RenderVideoItem(ImageTextItem& item, const InclusiveRect& rect, const GenContext& ctx) {
  return media::NoMemoryIsMinus12([&] { return RenderVideo(item, rect, ctx); });
}

}  // namespace tivrel
