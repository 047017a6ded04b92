#include "Common/media/video_frames.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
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

// The one file a source reads, through FFmpeg's reader callbacks, so that
// the demuxer reaches nothing but the bytes of the named file.
struct LocalFile {
  std::FILE* file = nullptr;
  AVIOContext* io = nullptr;

  ~LocalFile() {
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
    if (file) std::fclose(file);
  }

  static int Read(void* opaque, uint8_t* buf, int size) {
    auto* self = static_cast<LocalFile*>(opaque);
    const size_t n = std::fread(buf, 1, static_cast<size_t>(size), self->file);
    return n > 0 ? static_cast<int>(n) : AVERROR_EOF;
  }
  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<LocalFile*>(opaque);
    if (whence == AVSEEK_SIZE) {
      struct stat st;
      return fstat(fileno(self->file), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
    }
    whence &= ~AVSEEK_FORCE;
    if (fseeko(self->file, static_cast<off_t>(offset), whence) != 0) return -1;
    return static_cast<int64_t>(ftello(self->file));
  }

  bool Open(const std::string& path) {
    file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    constexpr int kBufferSize = 64 * 1024;
    auto* buffer = static_cast<uint8_t*>(av_malloc(kBufferSize));
    if (!buffer) throw std::bad_alloc();
    io = avio_alloc_context(buffer, kBufferSize, 0, this, &Read, nullptr, &Seek);
    if (!io) {
      av_free(buffer);
      throw std::bad_alloc();
    }
    return true;
  }
};

// Playlists, concatenation lists and references inside a container ask the
// demuxer to open further files or addresses: every such request is refused.
int RefuseOtherFiles(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

bool SizeAllowed(int width, int height) {
  return width > 0 && height > 0 && int64_t{width} * height <= kMaxVideoFramePixels;
}

}  // namespace

struct VideoSource::Parts {
  // Declared so that the demuxer is closed before its file and the decoders
  // before the demuxer.
  std::unique_ptr<LocalFile> file;
  std::unique_ptr<AVFormatContext, FormatCloser> format;
  std::unique_ptr<AVCodecContext, CodecCloser> decoder;
  std::unique_ptr<AVCodecContext, CodecCloser> sound;
  int stream = -1;
  int soundStream = -1;
  std::unique_ptr<AVPacket, PacketFreer> packet;
  std::unique_ptr<AVFrame, FrameFreer> frame;
  bool pictureWaiting = false;  // the picture decoder may hold frames to take
  bool soundWaiting = false;
  bool ended = false;            // the file is read and the decoders are flushed
  int64_t frameMicros = 0;

  AVRational timeBase() const { return format->streams[stream]->time_base; }

  // The time from which frame times count, in the stream's time base.
  int64_t StartTime() const {
    if (format->start_time != AV_NOPTS_VALUE)
      return av_rescale_q(format->start_time, AVRational{1, AV_TIME_BASE}, timeBase());
    const AVStream* s = format->streams[stream];
    return s->start_time != AV_NOPTS_VALUE ? s->start_time : AV_NOPTS_VALUE;
  }

  int64_t MicrosOf(const AVFrame* f, int streamIndex) {
    const AVStream* s = format->streams[streamIndex];
    int64_t t = f->best_effort_timestamp;
    if (t == AV_NOPTS_VALUE) return frameMicros;
    t = av_rescale_q(t, s->time_base, AVRational{1, AV_TIME_BASE});
    const int64_t start = format->start_time != AV_NOPTS_VALUE ? format->start_time : 0;
    return std::max<int64_t>(t - start, 0);
  }

  // A frame out of a decoder that may hold one; clears the waiting flag when
  // the decoder needs more input.
  bool Take(AVCodecContext* codec, bool& waiting) {
    if (!waiting || !codec) return false;
    av_frame_unref(frame.get());
    if (avcodec_receive_frame(codec, frame.get()) >= 0) return true;
    waiting = false;
    return false;
  }

  VideoRead ReadNext() {
    if (!packet) packet.reset(av_packet_alloc());
    if (!frame) frame.reset(av_frame_alloc());
    if (!packet || !frame) throw std::bad_alloc();
    for (;;) {
      while (Take(decoder.get(), pictureWaiting)) {
        if (!SizeAllowed(frame->width, frame->height)) continue;
        frameMicros = MicrosOf(frame.get(), stream);
        return VideoRead::kPicture;
      }
      if (Take(sound.get(), soundWaiting)) {
        frameMicros = MicrosOf(frame.get(), soundStream);
        return VideoRead::kSound;
      }
      if (ended) return VideoRead::kEnd;
      if (av_read_frame(format.get(), packet.get()) < 0) {
        avcodec_send_packet(decoder.get(), nullptr);
        pictureWaiting = true;
        if (sound) {
          avcodec_send_packet(sound.get(), nullptr);
          soundWaiting = true;
        }
        ended = true;
        continue;
      }
      if (packet->stream_index == stream) {
        avcodec_send_packet(decoder.get(), packet.get());
        pictureWaiting = true;
      } else if (sound && packet->stream_index == soundStream) {
        avcodec_send_packet(sound.get(), packet.get());
        soundWaiting = true;
      }
      av_packet_unref(packet.get());
    }
  }

  // Calls onFrame(frame) for every decoded picture in order until it returns
  // false or the video ends. Damaged packets are skipped.
  template <typename Fn>
  void Decode(Fn&& onFrame) {
    while (ReadNext() == VideoRead::kPicture)
      if (!onFrame(frame.get())) return;
  }
};

VideoSource::VideoSource() : parts_(std::make_unique<Parts>()) {}
VideoSource::~VideoSource() = default;

bool VideoSource::Open(const std::string& path) { return OpenFile(path) == VideoOpen::kOk; }

VideoOpen VideoSource::OpenFile(const std::string& path, bool withSound) {
  parts_ = std::make_unique<Parts>();
  Parts& p = *parts_;
  // Local files only: the name is taken as a file name whatever it looks
  // like, and nothing the file refers to is opened.
  p.file = std::make_unique<LocalFile>();
  if (!p.file->Open(path)) return VideoOpen::kCannotOpen;
  AVFormatContext* raw = avformat_alloc_context();
  if (!raw) throw std::bad_alloc();
  raw->pb = p.file->io;
  raw->flags |= AVFMT_FLAG_CUSTOM_IO;
  raw->io_open = &RefuseOtherFiles;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  const int rc = avformat_open_input(&raw, path.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (rc < 0) return VideoOpen::kCannotOpen;  // raw is freed on failure
  p.format.reset(raw);
  if (avformat_find_stream_info(raw, nullptr) < 0) return VideoOpen::kCannotOpen;
  const AVCodec* codec = nullptr;
  p.stream = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (p.stream < 0 || !codec) return VideoOpen::kNoVideo;
  const AVCodecParameters* par = raw->streams[p.stream]->codecpar;
  if (!SizeAllowed(par->width, par->height)) return VideoOpen::kTooLarge;
  p.decoder.reset(avcodec_alloc_context3(codec));
  if (!p.decoder) throw std::bad_alloc();
  if (avcodec_parameters_to_context(p.decoder.get(), par) < 0) return VideoOpen::kNoVideo;
  p.decoder->thread_count = 0;
  if (avcodec_open2(p.decoder.get(), codec, nullptr) < 0) return VideoOpen::kNoVideo;
  if (withSound) {
    const AVCodec* soundCodec = nullptr;
    const int s = av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, p.stream, &soundCodec, 0);
    if (s >= 0 && soundCodec) {
      p.sound.reset(avcodec_alloc_context3(soundCodec));
      if (!p.sound) throw std::bad_alloc();
      if (avcodec_parameters_to_context(p.sound.get(), raw->streams[s]->codecpar) < 0 ||
          avcodec_open2(p.sound.get(), soundCodec, nullptr) < 0)
        p.sound.reset();
      else
        p.soundStream = s;
    }
  }
  return VideoOpen::kOk;
}

int64_t VideoSource::DurationMicros() const {
  const Parts& p = *parts_;
  if (p.format->duration != AV_NOPTS_VALUE && p.format->duration > 0) return p.format->duration;
  const AVStream* s = p.format->streams[p.stream];
  if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
    return av_rescale_q(s->duration, s->time_base, AVRational{1, AV_TIME_BASE});
  return -1;
}

int VideoSource::Width() const { return parts_->decoder ? parts_->decoder->width : 0; }
int VideoSource::Height() const { return parts_->decoder ? parts_->decoder->height : 0; }
bool VideoSource::HasSound() const { return parts_->sound != nullptr; }
VideoRead VideoSource::ReadNext() { return parts_->decoder ? parts_->ReadNext() : VideoRead::kEnd; }
const AVFrame* VideoSource::Frame() const { return parts_->frame.get(); }
int64_t VideoSource::FrameMicros() const { return parts_->frameMicros; }

bool VideoSource::SeekMicros(int64_t micros) {
  Parts& p = *parts_;
  if (!p.decoder) return false;
  const int64_t start = p.format->start_time != AV_NOPTS_VALUE ? p.format->start_time : 0;
  if (av_seek_frame(p.format.get(), -1, start + std::max<int64_t>(micros, 0), AVSEEK_FLAG_BACKWARD) < 0) return false;
  avcodec_flush_buffers(p.decoder.get());
  if (p.sound) avcodec_flush_buffers(p.sound.get());
  p.pictureWaiting = p.soundWaiting = p.ended = false;
  return true;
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
