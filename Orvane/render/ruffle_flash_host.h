// RuffleFlashHost: the Flash host that plays movies in the helper program
// orvane_flashhost (the Flash runtime Ruffle in a sandboxed web engine
// page), one helper process per movie (the spare is taken when there is
// one, render/flash_helpers.h): a movie that upsets the runtime, or hangs
// it, ends its own helper and nothing else, and every limit is a limit of
// one process. The helper is spoken to over its standard input and output
// (render/flash_wire.h, render/flash_messages.h).
//
// Nothing here waits for the helper. Open sends the movie and returns at
// once; the movie is loading until the helper has run its first frame
// (IsLoading). Capture draws the newest frame that has come and asks for
// the next one (FrameReady tells whether one is there); CallFunction sends
// its call and answers pending until the movie's answer has come. Every
// request has a time limit on the real clock; a helper that does not answer
// in time, answers wrongly, dies or grows beyond its memory limit is ended,
// and the movie fails (IsLoading ends, Capture and CallFunction fail; the
// recorders and players end it through their own failure paths).
//
// The movie's clock moves only with the frames asked for: by the
// properties' frame step (a recording's tick) or, with no frame step, by the
// time since the last request on the tick clock (the preview). Only the
// part of the stage that the picture takes (from its top left) is read back
// from the helper.
//
// A previewed movie (no frame step) that ends while its helper is well is
// parked with it, so that the next loop of its item plays on in the same
// helper (render/flash_helpers.h).
// User-interface thread only.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "render/flash_helper_process.h"
#include "render/flash_helpers.h"
#include "render/flash_host.h"
#include "render/flash_messages.h"

namespace orvane {

class RuffleFlashHost final : public FlashHost {
 public:
  explicit RuffleFlashHost(FlashHelperLimits limits = DefaultFlashHelperLimits());
  ~RuffleFlashHost() override;

  bool CanPlay() const override { return true; }
  bool Open(const QString& moviePath, QSize stage) override;
  bool IsLoading() override;
  bool StepsOwnClock() const override { return true; }
  bool FrameReady() override;
  bool Play() override;
  void Stop() override;
  bool IsPlaying() const override { return playing_; }
  FlashCallResult CallFunction(const QString& request) override;
  bool Capture(QImage& picture) override;

  // The helper's process id while it runs (tests); 0 otherwise.
  qint64 helperPid() const;
  bool failed() const { return failed_; }
  // Whether the movie plays on in the helper of an earlier host (tests).
  bool resumed() const { return resumed_; }
  // The resident memory of the helper's whole process tree, in bytes.
  int64_t memoryBytes() const;
  // The movie's frame rate, once loaded.
  double frameRate() const { return frameRate_ / 256.0; }

 private:
  void Fail();
  bool Send(uint8_t kind, const QByteArray& payload, int limitMs);
  // Takes the answers that have come, without waiting; fails the helper
  // past the time limit of the oldest request.
  void Poll();
  void Take(uint8_t asked, FlashAnswer answer);
  bool StepAsked() const;
  bool AskStep(QSize wanted);
  // Opens the movie in a helper of its own (the spare, or a new one).
  bool Load();

  FlashHelperLimits limits_;
  std::unique_ptr<FlashHelperProcess> helper_;
  std::deque<FlashRequestSent> sent_;
  QByteArray key_;
  QByteArray openPayload_;  // kept while the movie plays on in an earlier host's helper
  bool loading_ = false;
  bool failed_ = false;
  bool playing_ = false;
  bool resumed_ = false;
  uint32_t frameRate_ = 0;
  uint32_t lastStep_ = 0;
  bool stepped_ = false;
  int frames_ = 0;
  std::optional<FlashAnswer> frame_;  // the newest frame, not yet drawn
  QSize wanted_;      // the part of the stage the pictures take
  QSize stepWanted_;  // that of the frame on its way
  // The call on its way and, once come, its answer.
  QString call_;
  std::optional<FlashCallResult> callAnswer_;
  // The calls answered (kept with a parked movie), and those that an
  // earlier host of the same movie had answered and this one may take.
  std::vector<std::pair<QString, FlashCallResult>> calls_;
  std::deque<std::pair<QString, FlashCallResult>> answered_;
};

// The factory of the real backend: a RuffleFlashHost when the helper and
// the runtime are there and no helper has failed its greeting (asked
// without waiting; the first question starts the spare), else none, so that
// MakeFlashHost gives the unavailable host.
FlashHostFactory RuffleFlashHostFactory();
// Starts the spare ahead of a first movie (as the factory's first question does).
void StartFlashRuntimeProbe();

}  // namespace orvane
