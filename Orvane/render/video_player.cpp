/*
 * Plays video files in two modes, decoding on a thread of its own while the caller's thread draws.
 * In renderer mode the thread queues timed pictures and writes sound, and the drawing side takes
 * the pictures whose time has come by the tick clock. In grabber mode the caller asks for frames
 * by index, and the thread converts the matching picture into a shared one and waits for the next
 * request. The lock in VideoPlayback guards the queue, the play state and the requests; wake
 * signals the thread, handed the caller. CreateVideoGraph comes before OpenVideo, and
 * SetVideoRange then seeks and pauses. VideoMedium wraps renderer mode for the preview.
 */
#include "render/video_player.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
#include <libavutil/pixfmt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFile>
#include <QIODevice>
#include <QMediaDevices>
#include <QPainter>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "Common/draw/raster.h"
#include "Common/media/video_frames.h"
#include "core/gui_routines.h"
#include "render/player_media.h"
#include "render/tick_clock.h"

namespace orvane {

namespace {

// QImage::Format_RGB32 as bytes in memory (blue, green, red, 0xFF).
constexpr AVPixelFormat kPictureFormat = AV_PIX_FMT_BGRA;
// Decoded pictures that may wait for their time: enough that the decoder
// can run ahead of a draw, few enough that a long video costs little.
constexpr size_t kFramesAhead = 3;
// The longest a grabber draw waits for its frame; after that it uses whatever the shared picture
// holds.
constexpr int kHandOverMs = 2000;
// Sound that no device takes is dropped past this many seconds.
constexpr int kSoundBufferSeconds = 4;

// An empty function here means the system's device is used.
SoundOutputMaker& CustomSoundMaker() {
  static SoundOutputMaker maker;
  return maker;
}

// The sound the device pulls, filled by the decode thread.
class SoundBuffer : public QIODevice {
 public:
  explicit SoundBuffer(qsizetype limit) : limit_(limit) { open(QIODevice::ReadOnly); }
  // Called by the decode thread while the audio side reads, hence the lock. Past the limit the
  // oldest bytes go: with a limit of 100, 90 held and 20 added, the first 10 are dropped.
  void Append(const char* bytes, qsizetype n) {
    std::lock_guard<std::mutex> hold(lock_);
    data_.append(bytes, n);
    if (data_.size() > limit_) data_.remove(0, data_.size() - limit_);
  }
  // Bytes are gone once read and there is no position to seek to, so QIODevice must not judge the
  // end by size.
  bool isSequential() const override { return true; }
  // The base class adds what QIODevice has buffered itself.
  qint64 bytesAvailable() const override {
    std::lock_guard<std::mutex> hold(lock_);
    return data_.size() + QIODevice::bytesAvailable();
  }

 protected:
  // An empty buffer gives 0, which means no data at present; -1 would tell the reader of an error.
  qint64 readData(char* out, qint64 max) override {
    std::lock_guard<std::mutex> hold(lock_);
    const qint64 n = std::min<qint64>(max, data_.size());
    std::memcpy(out, data_.constData(), static_cast<size_t>(n));
    data_.remove(0, n);
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  mutable std::mutex lock_;
  QByteArray data_;
  qsizetype limit_;
};

// The system's default audio device through Qt Multimedia.
class DeviceSound : public SoundOutput {
 public:
  // bytesForDuration takes microseconds, so the limit is one second times kSoundBufferSeconds:
  // 48000 Hz stereo in 16 bits makes 192000 x 4 = 768000 bytes.
  DeviceSound(const QAudioDevice& device, const QAudioFormat& format)
      : buffer_(qsizetype{format.bytesForDuration(1000000)} * kSoundBufferSeconds),
        sink_(std::make_unique<QAudioSink>(device, format)),
        frameBytes_(format.bytesPerFrame()) {}
  ~DeviceSound() override { sink_->stop(); }
  // Runs on the decode thread and touches the buffer alone; the sink is driven through Run and
  // Pause.
  void Write(const int16_t* samples, size_t frames) override {
    buffer_.Append(reinterpret_cast<const char*>(samples), static_cast<qsizetype>(frames) * frameBytes_);
  }
  // A sink that was suspended goes on with its queued sound; one that was not yet started is given
  // the buffer to pull from.
  void Run() override {
    if (sink_->state() == QAudio::SuspendedState)
      sink_->resume();
    else if (sink_->state() == QAudio::StoppedState)
      sink_->start(&buffer_);
  }
  // A sink that has not been started is left as it is, so pausing before the first run does
  // nothing.
  void Pause() override {
    if (sink_->state() == QAudio::ActiveState || sink_->state() == QAudio::IdleState) sink_->suspend();
  }

 private:
  // Declared before the sink, so it is destroyed after it: the sink reads from this object.
  SoundBuffer buffer_;
  std::unique_ptr<QAudioSink> sink_;
  int frameBytes_;
};

// wanted goes in as a request and comes back as the format in use, which the resampler then
// produces. If the device refuses the request, its preferred rate and channels are tried, still
// with 16-bit samples because Write takes those. Null when there is no device or neither format
// fits.
std::unique_ptr<SoundOutput> MakeDeviceSound(SoundFormat& wanted) {
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) return nullptr;
  QAudioFormat format;
  format.setSampleRate(wanted.rate);
  format.setChannelCount(wanted.channels);
  format.setSampleFormat(QAudioFormat::Int16);
  if (!device.isFormatSupported(format)) {
    format = device.preferredFormat();
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) return nullptr;
  }
  wanted.rate = format.sampleRate();
  wanted.channels = format.channelCount();
  return std::make_unique<DeviceSound>(device, format);
}

std::unique_ptr<SoundOutput> MakeSound(SoundFormat& format) {
  return CustomSoundMaker() ? CustomSoundMaker()(format) : MakeDeviceSound(format);
}

// Stopped and paused both hold the position; the difference is that pausing also starts the
// renderer's decoding.
enum PlayState { STATE_STOPPED, STATE_PAUSED, STATE_RUNNING };

// A picture for libswscale to write: its vector code stores whole blocks, so
// rows are aligned and the buffer runs on past the last one.
QImage ScalerPicture(int width, int height) {
  // Rounds the row up to a multiple of 64 bytes: 100 pixels are 400 bytes and get a stride of 448.
  const int stride = (width * 4 + 63) & ~63;
  auto* data = static_cast<uchar*>(av_malloc(static_cast<size_t>(stride) * static_cast<size_t>(height) + 64));
  if (!data) return QImage();
  // The picture owns the buffer through the cleanup function, which frees it when the last QImage
  // sharing it is gone.
  return QImage(data, width, height, stride, QImage::Format_RGB32, [](void* p) { av_free(p); }, data);
}

}  // namespace

// ---- Colour conversion.

void InitColorConverter(ColorConverter& c) {
  // Overwrites the context pointer without freeing it, so it is meant for a new converter or one
  // already freed.
  c = ColorConverter{};
}

// sws_freeContext accepts null, so freeing twice does no harm; the cleared pointer makes the next
// conversion build a new context.
void FreeColorConverter(ColorConverter& c) {
  sws_freeContext(c.context);
  c.context = nullptr;
}

bool CreateColorConverter(ColorConverter& c) {
  FreeColorConverter(c);
  // A negative number is FFmpeg's mark for no pixel format, and no context can be made from it.
  if (c.sourceFormat < 0 || c.destinationFormat < 0) return false;
  c.context = sws_getContext(c.sourceWidth, c.sourceHeight, static_cast<AVPixelFormat>(c.sourceFormat),
                             c.destinationWidth, c.destinationHeight, static_cast<AVPixelFormat>(c.destinationFormat),
                             c.flags, nullptr, nullptr, nullptr);
  return c.context != nullptr;
}

// Keeps one context across frames and rebuilds it when a size, the source format or the stride
// changes. The destination format and flags are not compared, so they must be set before the first
// call. True when the scaler wrote all the destination's rows.
bool ConvertColors(ColorConverter& c, const uint8_t* const planes[4], const int strides[4], int width, int height,
                   int sourceFormat, uint8_t* destination, int destinationStride, int destinationWidth,
                   int destinationHeight) {
  if (width != c.sourceWidth || height != c.sourceHeight || sourceFormat != c.sourceFormat ||
      destinationWidth != c.destinationWidth || destinationHeight != c.destinationHeight ||
      destinationStride != c.destinationStride) {
    c.sourceWidth = width;
    c.sourceHeight = height;
    c.sourceFormat = sourceFormat;
    c.destinationWidth = destinationWidth;
    c.destinationHeight = destinationHeight;
    c.destinationStride = destinationStride;
    FreeColorConverter(c);
  }
  if (!c.context && !CreateColorConverter(c)) return false;
  // The destination is a packed format, so one plane carries everything.
  uint8_t* const to[4] = {destination, nullptr, nullptr, nullptr};
  const int toStrides[4] = {destinationStride, 0, 0, 0};
  return sws_scale(c.context, planes, strides, 0, height, to, toStrides) == destinationHeight;
}

// Takes effect at the next OpenVideo; a sound output already open is kept.
void SetSoundOutputMaker(SoundOutputMaker maker) { CustomSoundMaker() = std::move(maker); }

// ---- The opened file and its thread.

struct VideoPlayback {
  // The end travels through the same queue as the pictures, as an entry without an image, so it is
  // noticed after the pictures before it.
  struct Picture {
    int64_t micros = 0;
    QImage image;
    bool end = false;  // the range ends at micros
  };

  // Not under the lock: the decode thread reads it, and SetVideoRange joins that thread before it
  // seeks.
  common::VideoSource source;
  int mode = VIDEO_RENDERER;
  int width = 0, height = 0;
  int rate = 1;
  // A stopMicros of 0 means there is no stop and the file plays to its end.
  int64_t startMicros = 0, stopMicros = 0;
  std::thread thread;
  std::mutex lock;
  std::condition_variable wake;    // the thread's waits
  std::condition_variable handed;  // the user-interface thread's waits
  // Atomic because RendererLoop checks it without holding the lock.
  std::atomic<bool> closing{false};
  // Set as the thread's last act; it keeps StartThread from decoding again until SetVideoRange
  // clears it.
  bool threadEnded = false;

  // Renderer mode: pictures decoded ahead, the one shown, the play clock.
  std::deque<Picture> ahead;
  QImage current;
  // Together these report the end once: pending until GetVideoEvent fetches it, then reported, so
  // that a second end entry raises nothing.
  bool completePending = false;
  bool completeReported = false;
  PlayState state = STATE_STOPPED;
  uint32_t runTick = 0;
  int64_t pausedMicros = 0;  // the position while not running
  int64_t runMicros = 0;     // the position when running started

  // Sound (renderer mode).
  std::unique_ptr<SoundOutput> sound;
  SoundFormat soundFormat;
  // Made at the first sound frame, since the input format is known only then.
  SwrContext* resampler = nullptr;
  std::vector<int16_t> soundBuffer;

  // Grabber mode: the picture of the current frame at the area size.
  QImage memory;
  // True from a request until the thread has answered it.
  bool framePending = false;
  // The thread ends once wantedIndex exceeds frameCount.
  int wantedIndex = 0;
  int frameCount = 0;

  // The thread must be joined before anything is freed, because it uses the resampler and the
  // other members.
  ~VideoPlayback() {
    StopThread();
    swr_free(&resampler);
  }

  int64_t Position() const {
    if (state != STATE_RUNNING) return pausedMicros;
    // The unsigned subtraction survives the wrap of the tick count: from 0xFFFFFF00 to 0x00000100
    // is 0x200, so 512 ms or 512000 microseconds.
    return runMicros + int64_t{static_cast<uint32_t>(GetTickCount() - runTick)} * 1000;
  }

  // Called with the lock held; the new thread waits for it where it needs it. Does nothing while a
  // thread exists or after one has finished.
  void StartThread() {
    if (thread.joinable() || threadEnded) return;
    closing = false;
    thread = std::thread([this] {
      // An exception leaving a thread function would terminate the program.
      try {
        if (mode == VIDEO_GRABBER)
          GrabberLoop();
        else
          RendererLoop();
      } catch (...) {
        // Out of memory on the thread: the video ends where it is.
      }
      std::lock_guard<std::mutex> hold(lock);
      threadEnded = true;
      // If decoding broke off without queuing an end, one is added here, so the caller still gets
      // its completion event. It does not wait for room in the queue.
      if (mode == VIDEO_RENDERER && (ahead.empty() || !ahead.back().end))
        ahead.push_back(Picture{std::max(pausedMicros, startMicros), QImage(), true});
      handed.notify_all();
    });
  }

  void StopThread() {
    {
      // Setting the flag under the lock closes the gap between a waiter's check and its sleep, in
      // which the wake-up would be lost.
      std::lock_guard<std::mutex> hold(lock);
      closing = true;
    }
    wake.notify_all();
    handed.notify_all();
    // Joined without the lock, which the thread needs in order to finish.
    if (thread.joinable()) thread.join();
  }

  // Waits for room ahead; false when closing.
  bool Queue(Picture&& picture) {
    std::unique_lock<std::mutex> hold(lock);
    // This wait paces the decoder: while the clock stands still the queue stays full and reading
    // stops, sound included.
    wake.wait(hold, [&] { return closing || ahead.size() < kFramesAhead; });
    if (closing) return false;
    ahead.push_back(std::move(picture));
    handed.notify_all();
    return true;
  }

  // The picture of a decoded frame at width x height (0: the frame's size).
  QImage Convert(ColorConverter& converter, const AVFrame* frame, int w, int h) {
    if (w <= 0 || h <= 0) w = frame->width, h = frame->height;
    QImage image = ScalerPicture(w, h);
    if (image.isNull()) return image;
    if (!ConvertColors(converter, frame->data, frame->linesize, frame->width, frame->height, frame->format,
                       image.bits(), static_cast<int>(image.bytesPerLine()), w, h))
      return QImage();
    return image;
  }

  void RendererLoop() {
    ColorConverter converter;
    InitColorConverter(converter);
    converter.destinationFormat = kPictureFormat;
    // last is -1 until a picture has come; step is the assumed gap between pictures, 40 ms until
    // two times are known.
    int64_t last = -1, step = 40000;
    for (;;) {
      if (closing) break;
      const common::VideoRead read = source.ReadNext();
      if (read == common::VideoRead::kSound) {
        PlaySound(source.Frame());
        continue;
      }
      const int64_t t = source.FrameMicros();
      if (read == common::VideoRead::kEnd || (stopMicros > 0 && t >= stopMicros)) {
        FlushSound();
        // At the file's end the last picture stays for one more gap: with a last time of 1960000
        // and a step of 40000 the end falls at 2000000. At the stop position the end is the stop
        // itself.
        const int64_t end = stopMicros > 0 && read != common::VideoRead::kEnd ? stopMicros : last + step;
        Queue(Picture{std::max(end, startMicros), QImage(), true});
        break;
      }
      // Times that stand still or go back leave the gap unchanged, and a long hole counts as one
      // second at most.
      if (last >= 0 && t > last) step = std::min<int64_t>(t - last, 1000000);
      last = std::max(last, t);
      QImage image = Convert(converter, source.Frame(), 0, 0);
      if (image.isNull()) continue;  // a picture the converter cannot take
      if (!Queue(Picture{t, std::move(image), false})) break;
    }
    FreeColorConverter(converter);
  }

  // Sound in the format the output takes: FFmpeg's decoders give planar
  // floats, 8-bit or 32-bit samples at the file's own rate and layout.
  void PlaySound(const AVFrame* frame) {
    if (!sound || frame->nb_samples <= 0) return;
    const int64_t t = source.FrameMicros();
    // A frame is kept or dropped whole, by its start time.
    if (t < startMicros || (stopMicros > 0 && t >= stopMicros)) return;
    if (!resampler) {
      AVChannelLayout out{}, in{};
      av_channel_layout_default(&out, soundFormat.channels);
      int rc = av_channel_layout_copy(&in, &frame->ch_layout);
      if (rc >= 0)
        rc = swr_alloc_set_opts2(&resampler, &out, AV_SAMPLE_FMT_S16, soundFormat.rate, &in,
                                 static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
      av_channel_layout_uninit(&out);
      av_channel_layout_uninit(&in);
      // Without a working resampler the sound is given up and the pictures go on.
      if (rc < 0 || swr_init(resampler) < 0) {
        swr_free(&resampler);
        sound.reset();
        return;
      }
    }
    Resample(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
  }

  // Null input with a count of 0 drains what the resampler holds.
  void Resample(const uint8_t** input, int count) {
    // An upper bound that includes samples held back earlier: 1024 samples at 44100 Hz become
    // about 1115 at 48000 Hz, and more may be waiting.
    const int room = swr_get_out_samples(resampler, count);
    if (room <= 0) return;
    // Samples are interleaved, so the buffer needs room for each channel.
    soundBuffer.resize(static_cast<size_t>(room) * soundFormat.channels);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(soundBuffer.data())};
    const int n = swr_convert(resampler, out, room, input, count);
    if (n > 0) sound->Write(soundBuffer.data(), static_cast<size_t>(n));
  }

  // What the resampler still holds at the end of the sound.
  void FlushSound() {
    if (sound && resampler) Resample(nullptr, 0);
  }

  // Answers each wanted index with the first picture at or after its time. At 25 frames per second
  // index 3 is due at 120 ms: a picture at 80 ms is skipped and one at 133 ms is used. That
  // picture also serves later indexes until one is due after it.
  void GrabberLoop() {
    ColorConverter converter;
    InitColorConverter(converter);
    converter.destinationFormat = kPictureFormat;
    // Takes the nearest pixel without blending.
    converter.flags = SWS_POINT;
    for (bool more = true; more;) {
      const common::VideoRead read = source.ReadNext();
      if (read == common::VideoRead::kEnd) break;
      if (read != common::VideoRead::kPicture) continue;
      const int64_t ms = (source.FrameMicros() - startMicros) / 1000;
      bool drawn = false;
      // Held through the conversion, so the caller cannot copy a half-written picture; the wait
      // below releases it.
      std::unique_lock<std::mutex> hold(lock);
      for (;;) {
        if (closing || wantedIndex > frameCount) {
          more = false;
          break;
        }
        if (ms < int64_t{wantedIndex} * 1000 / rate) break;  // too early for the wanted frame
        // A picture that serves several indexes is converted once.
        if (!drawn) {
          const AVFrame* frame = source.Frame();
          ConvertColors(converter, frame->data, frame->linesize, frame->width, frame->height, frame->format,
                        memory.bits(), static_cast<int>(memory.bytesPerLine()), width, height);
          drawn = true;
        }
        framePending = false;
        handed.notify_all();
        const int index = wantedIndex;
        wake.wait(hold, [&] { return closing || wantedIndex != index; });
      }
    }
    FreeColorConverter(converter);
  }

  // Renderer mode, under the lock: the pictures whose time has come; the
  // newest of them becomes the current one.
  void TakeDue() {
    const int64_t now = Position();
    bool taken = false;
    // Late pictures are passed over: at position 100000 with 0, 40000 and 80000 queued, the last
    // becomes current. An end entry leaves the current picture, so it stays on view.
    while (!ahead.empty() && ahead.front().micros <= now) {
      Picture& p = ahead.front();
      if (p.end) {
        completePending = !completeReported;
      } else {
        current = std::move(p.image);
      }
      ahead.pop_front();
      taken = true;
    }
    // Room in the queue may let the decoder go on.
    if (taken) wake.notify_all();
  }
};

// ---- Operations.

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() { CloseVideo(*this); }

void InitVideoPlayer(VideoPlayer& player) {
  CloseVideo(player);
  player.lastError = 0;
  player.start = player.stop = 0;
  player.frameIndex = player.frameRate = player.frameCount = 0;
  player.mode = VIDEO_RENDERER;
  player.width = player.height = 0;
  player.depth = 32;
}

// Refuses while a graph exists, so the mode changes only after CloseVideo.
int CreateVideoGraph(VideoPlayer& player, int mode, int frameRateIndex) {
  if (player.graph) return 0;
  if (mode != VIDEO_RENDERER && mode != VIDEO_GRABBER) return 0;
  if (frameRateIndex < 0 || frameRateIndex > 10) return 0;
  player.mode = mode;
  player.frameRate = kVideoFrameRates[frameRateIndex];
  player.graph = true;
  return 1;
}

int OpenVideo(VideoPlayer& player, const QString& path, int width, int height, int depth) {
  const bool grabber = player.mode == VIDEO_GRABBER;
  // Stores the code and returns it, so lastError matches the result on each way out.
  auto fail = [&](int code) { return player.lastError = code; };
  if (!player.graph) return fail(grabber ? VIDEO_CANNOT_OPEN : VIDEO_NOT_DECODABLE);
  // The earlier file is closed even if the new one then fails to open.
  player.playback.reset();
  player.width = width;
  player.height = height;
  player.depth = depth;
  auto playback = std::make_unique<VideoPlayback>();
  const common::VideoOpen opened =
      playback->source.OpenFile(QFile::encodeName(path).toStdString(), /*withSound=*/!grabber);
  if (!grabber) {
    if (opened != common::VideoOpen::kOk || width < 1 || height < 1) return fail(VIDEO_NOT_DECODABLE);
  } else {
    // The grabber tells its failures apart, and the order decides which is reported: unopened
    // file, depth, then stream or size. The renderer has one code for them all.
    if (opened == common::VideoOpen::kCannotOpen) return fail(VIDEO_CANNOT_OPEN);
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32) return fail(VIDEO_BAD_DEPTH);
    if (opened != common::VideoOpen::kOk || width < 1 || height < 1) return fail(VIDEO_NO_STREAM);
    playback->memory = ScalerPicture(width, height);
    if (playback->memory.isNull()) return fail(VIDEO_NO_STREAM);
    // Black is what a draw shows before the first frame has arrived.
    playback->memory.fill(Qt::black);
  }
  playback->mode = player.mode;
  playback->width = width;
  playback->height = height;
  // GrabberLoop divides by the rate, so it must not be 0.
  playback->rate = std::max(player.frameRate, 1);
  // A null result, for want of a device, leaves the video silent.
  if (playback->source.HasSound()) playback->sound = MakeSound(playback->soundFormat);
  player.playback = std::move(playback);
  return player.lastError = VIDEO_OPEN_OK;
}

int64_t VideoDuration(const VideoPlayer& player) {
  if (!player.playback) return -1;
  const int64_t micros = player.playback->source.DurationMicros();
  // From microseconds to units of 100 ns, which SetVideoRange takes as well: one second is
  // 10000000.
  return micros < 0 ? -1 : micros * 10;
}

int SetVideoRange(VideoPlayer& player, int64_t start, int64_t stop) {
  player.start = start;
  player.stop = stop;
  // Two seconds, 20000000 units, at 25 frames per second make 50 frames.
  if (player.mode == VIDEO_GRABBER) player.frameCount = static_cast<int>((stop - start) * player.frameRate / 10000000);
  if (VideoPlayback* p = player.playback.get()) {
    // A new range on a file already playing starts its decoding afresh.
    if (p->thread.joinable() || p->threadEnded) {
      // Once the thread is joined, the fields below can be reset without the lock.
      p->StopThread();
      p->threadEnded = false;
      p->ahead.clear();
      p->completePending = p->completeReported = false;
      // Back to stopped, so that the PauseVideo below is a change of state; otherwise Halt would
      // return early and decoding would not restart.
      p->state = STATE_STOPPED;
    }
    p->startMicros = std::max<int64_t>(start / 10, 0);
    p->stopMicros = stop > start ? stop / 10 : 0;
    p->pausedMicros = p->startMicros;
    p->frameCount = player.frameCount;
    // Must precede PauseVideo, which may start the thread that reads from here.
    p->source.SeekMicros(p->startMicros);
  }
  PauseVideo(player);
  return 1;
}

namespace {

// Pauses or stops the clock at the current position; 0 when it already was.
int Halt(VideoPlayback* p, PlayState to) {
  if (!p) return 0;
  std::lock_guard<std::mutex> hold(p->lock);
  if (p->state == to) return 0;
  // Read before the state changes, because Position depends on it.
  p->pausedMicros = p->Position();
  p->state = to;
  if (p->sound) p->sound->Pause();
  // Paused, the renderer decodes its first picture.
  if (to == STATE_PAUSED && p->mode == VIDEO_RENDERER) p->StartThread();
  return 1;
}

}  // namespace

int PauseVideo(VideoPlayer& player) { return Halt(player.playback.get(), STATE_PAUSED); }

int RunVideo(VideoPlayer& player) {
  VideoPlayback* p = player.playback.get();
  if (!p) return 0;
  {
    std::lock_guard<std::mutex> hold(p->lock);
    // Each call asks the grabber for the next frame, even while running; the clock below starts
    // only if it was halted.
    player.frameIndex += 1;
    p->wantedIndex = player.frameIndex;
    p->framePending = true;
    if (p->state != STATE_RUNNING) {
      // Running goes on from the held position, measured from a new start tick.
      p->runMicros = p->pausedMicros;
      p->runTick = GetTickCount();
      p->state = STATE_RUNNING;
      if (p->sound) p->sound->Run();
    }
    p->StartThread();
  }
  p->wake.notify_all();
  return 1;
}

// The position is kept, not rewound, so a later run continues from it.
int StopVideo(VideoPlayer& player) { return Halt(player.playback.get(), STATE_STOPPED); }

namespace {

// Stretches picture over (0, 0, width, height) of target: smoothly when
// enlarging in either direction, else pixel by pixel.
void DrawStretched(QImage& target, const QImage& picture, int width, int height) {
  // Used to see whether there is anything to draw; the stretch itself works with the full size, so
  // a smaller target crops the picture without changing its scale.
  const QRect to(0, 0, std::min(width, target.width()), std::min(height, target.height()));
  if (to.isEmpty() || picture.isNull()) return;
  if (width > picture.width() || height > picture.height()) {
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRect(0, 0, width, height), picture);
  } else {
    common::raster::StretchNearest(target, QRect(0, 0, width, height), picture, picture.rect());
  }
}

// Each branch gives pixels of its own, so the result stays valid once the thread writes the next
// frame.
QImage AtDepth(const QImage& picture, int depth) {
  switch (depth) {
    case 8: return picture.convertToFormat(QImage::Format_Indexed8);
    case 16: return picture.convertToFormat(QImage::Format_RGB16);
    case 24: return picture.convertToFormat(QImage::Format_RGB888);
    default: return picture.copy();  // the thread draws the next frame into the original
  }
}

int DrawGrabbed(VideoPlayer& player, VideoPlayback& p, QImage& target, int width, int height) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kHandOverMs);
  std::unique_lock<std::mutex> hold(p.lock);
  // Ends when the frame is there, the thread has ended or was not started, or time runs out; the
  // drawing then goes ahead in each case.
  while (p.framePending && !p.threadEnded && p.thread.joinable() && Clock::now() < deadline) {
    // Messages are handled without the lock: the thread needs it to deliver, and a handler that
    // came back into the player would block on it.
    hold.unlock();
    PumpMessages();
    hold.lock();
    p.handed.wait_for(hold, std::chrono::milliseconds(3),
                      [&] { return !p.framePending || p.threadEnded; });
  }
  // Copied before the next request, which allows the thread to overwrite the shared picture.
  QImage picture = AtDepth(p.memory, player.depth);
  // Asking for the next frame now lets it be decoded before the next draw.
  player.frameIndex += 1;
  p.wantedIndex = player.frameIndex;
  p.framePending = true;
  hold.unlock();
  p.wake.notify_all();
  const QRect to(0, 0, std::min(width, target.width()), std::min(height, target.height()));
  // No scaling here: the thread has already converted the frame to the area's size, so it is just
  // cropped to the target.
  QPainter painter(&target);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(to.topLeft(), picture, to);
  return 1;
}

}  // namespace

int DrawVideoFrame(VideoPlayer& player, QImage& target, int width, int height) {
  VideoPlayback* p = player.playback.get();
  if (!p || target.isNull()) return 0;
  if (player.mode == VIDEO_GRABBER) return DrawGrabbed(player, *p, target, width, height);
  {
    std::lock_guard<std::mutex> hold(p->lock);
    // Choosing the picture needs the lock; the slower drawing is done after it is released.
    p->TakeDue();
  }
  // The current picture is replaced on this thread only.
  if (p->current.isNull()) return 0;
  DrawStretched(target, p->current, width, height);
  return 1;
}

bool WaitForVideoFrame(VideoPlayer& player, int ms) {
  VideoPlayback* p = player.playback.get();
  if (!p || player.mode != VIDEO_RENDERER) return false;
  std::unique_lock<std::mutex> hold(p->lock);
  // TakeDue runs in the wait's condition, so a picture counts as soon as it is queued and due.
  // With the clock paused, one later than the held position does not count.
  return p->handed.wait_for(hold, std::chrono::milliseconds(ms), [&] {
    p->TakeDue();
    return !p->current.isNull() || p->threadEnded || p->closing;
  }) && !p->current.isNull();
}

int GetVideoEvent(VideoPlayer& player) {
  VideoPlayback* p = player.playback.get();
  if (!p || player.mode != VIDEO_RENDERER) return -1;
  std::lock_guard<std::mutex> hold(p->lock);
  // Looks for the end here as well, so it is found even when nothing is being drawn.
  p->TakeDue();
  if (!p->completePending) return -1;
  p->completePending = false;
  p->completeReported = true;
  return kVideoComplete;
}

void CloseVideo(VideoPlayer& player) {
  player.playback.reset();  // stops the thread first
  // Allows CreateVideoGraph again; the range, size and last error stay as they were.
  player.graph = false;
}

void ReleaseVideoPlayer(VideoPlayer& player) { CloseVideo(player); }

// ---- The preview's video items.

namespace {

class VideoMedium : public PlayedMedium {
 public:
  bool Open(const MediumRequest& r) {
    InitVideoPlayer(player_);
    // The frame rate paces the grabber and has no effect on this mode.
    if (!CreateVideoGraph(player_, VIDEO_RENDERER, 10)) return false;
    if (OpenVideo(player_, r.path, r.width, r.height) != VIDEO_OPEN_OK) return false;
    // The start is in tenths of a second; the range runs to the file's end.
    SetVideoRange(player_, int64_t{std::max(r.start, 0)} * 1000000, 0);
    return true;
  }
  void DrawFirst(QImage& itemPicture) override {
    // The entry transition brings in the first picture, which the decoder
    // has usually made by now.
    WaitForVideoFrame(player_, 500);
    // If no picture came in time, itemPicture is left untouched.
    DrawVideoFrame(player_, itemPicture, itemPicture.width(), itemPicture.height());
  }
  void Play() override { RunVideo(player_); }
  void Draw(QImage& target) override { DrawVideoFrame(player_, target, target.width(), target.height()); }
  bool IsFinished() override {
    // GetVideoEvent reports the end once, so the answer is remembered for later calls.
    if (!finished_) finished_ = GetVideoEvent(player_) == kVideoComplete;
    return finished_;
  }

 private:
  VideoPlayer player_;
  bool finished_ = false;
};

}  // namespace

void InstallVideoPlayer() {
  SetMediumOpener(MEDIA_VIDEO, [](const MediumRequest& r) -> std::unique_ptr<PlayedMedium> {
    auto medium = std::make_unique<VideoMedium>();
    // A null result tells the caller that the file could not be opened; the half-opened player is
    // closed by its destructor.
    if (!medium->Open(r)) return nullptr;
    return medium;
  });
}

}  // namespace orvane
