// CSwf, the player and recorder of one Flash movie over a FlashHost, and
// CBackSwfImage, the same for the animated Flash backgrounds.
//
// In the preview a CSwf is stepped with CaptureFrame each tick until it
// returns 0; before a send it records what the movie shows every 90 ms into
// a frame file (FrameFileWriter: the file takes its name only when the
// recording completes, so a failed one replaces nothing).
//
// A movie counts as shown once the captured picture is not uniform, tested by
// probes of random pixels; a movie that draws nothing counts as shown after
// 15 probes, so that a blank movie is played (or recorded) as uniform frames
// instead of being waited for.
//
// A recording ends once its ticks reach the play time, shown or not; without
// a single frame it fails. It also fails past its deadline (the play time
// plus 5 seconds on the tick clock, counted from the end of the movie's
// load) and when a capture fails. With a host whose movie moves only in
// Capture, a recording takes its ticks one after the other without waiting
// for the clock.
// User-interface thread only.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "Common/framefile.h"
#include "render/flash_host.h"
#include "render/flash_recorder.h"

namespace orvane {

class CSwf : public FlashRecorder {
 public:
  CSwf();
  ~CSwf() override;
  CSwf(const CSwf&) = delete;
  CSwf& operator=(const CSwf&) = delete;

  // Opens the movie on a host from the host factory, at width x height (or on
  // the large stage); when recording, creates the frame file first. False
  // when the file or the movie cannot be opened.
  bool Open(int width, int height, const QString& moviePath);
  // Tenths of a second; 0: until the movie stops. Loops unless 0.
  void SetPlayTime(int tenths);
  void Play();
  // Records the movie for seconds + 1 seconds into "Temp/<name>.pak" (name: a
  // canonical GUID text).
  bool StartRecording(const QString& moviePath, const QString& name, int width, int height, int seconds);

  // Preview: 1 when drawn (or still waiting for the movie to show), 0 when
  // finished or the capture failed.
  int CaptureFrame(QImage& target);
  bool IsFinished();
  // Applies ColorType (the screen's LedColor) to the capture as the
  // controller shows it (common::ReduceToColourType).
  void ReduceColours();
  static void ReduceColours(QImage& picture, int colorType);

  // The recording's tick.
  void OnTimer();

  // FlashRecorder.
  void Step() override;
  bool IsRecordDone() const override { return IsRecordDone_; }
  bool IsRecordFailed() const override { return IsRecordFailed_; }

  void SetColorType(int colorType) { ColorType = colorType; }

  int movieWidth() const { return MovieWidth; }
  int movieHeight() const { return MovieHeight; }
  int playTime() const { return PlayTime; }
  bool isShown() const { return IsShown; }
  int probeCount() const { return ProbeCount; }
  int recordedFrames() const { return RecordedFrames; }
  int recordTicks() const { return RecordTicks; }
  FlashHost* host() const { return host_.get(); }
  const QImage& capture() const { return capture_; }

 protected:
  // The frame file of a recording: "Temp/<name>.pak"; empty for a name that
  // is not a canonical GUID.
  static QString RecordPathOf(const QString& name);
  void StartTimer();
  void FailRecording();

  std::unique_ptr<FlashHost> host_;
  int MovieWidth = 0;
  int MovieHeight = 0;
  uint32_t StartTick = 0;
  int PlayTime = 0;  // milliseconds in the preview, ticks when recording
  int LargeStage = 0;
  int PackageFolder = 0;  // the movie may read the files beside it (back.xml)
  int IsRecording = 0;
  QString RecordPath;
  int IsShown = 0;
  bool IsRecordDone_ = false;
  bool IsRecordFailed_ = false;
  int ColorType = 3;
  int ProbeCount = 0;
  int RecordedFrames = 0;
  int RecordTicks = 0;

 private:
  bool CreateFlashControl(int width, int height);
  void Probe();
  // The capture's pixel, or nothing outside the picture.
  bool ReadPixel(int x, int y, QRgb* colour) const;

  QImage capture_;
  std::unique_ptr<common::FrameFileWriter> writer_;
  RecordingTicker ticker_;
};

class CBackSwfImage : public CSwf {
 public:
  // Plays (or records for 55 ticks) background number: up to 100 the package
  // copy "Temp/<name>/<number + 1>.fbk" after WriteBackXml, on the large
  // stage; above 100 "data/flashback2/<number - 100>.fbk" as it is.
  bool Open(int number, const QString& name, int width, int height, uint32_t colour, int count, bool record);

  // Writes "Temp/<name>/back.xml" from the template "data/flashback/0.fbk",
  // copying the package "data/flashback/<number + 1>.fbk" beside it when
  // missing. 1 written, 0 failed (the package or template missing or not
  // well formed, no "PropertyData").
  static int WriteBackXml(int number, const QString& name, int width, int height, uint32_t colour, int count);
};

// The seeded generator of the probes and the host window's position:
// installed by tests, else a generator seeded at the first use.
using FlashRandom = std::function<uint32_t()>;
void SetFlashRandom(FlashRandom random);

// Installs the preview's openers of Flash files and Flash backgrounds; with a
// host factory that cannot play, nothing opens and the preview skips them.
void InstallFlashPlayers();

}  // namespace orvane
