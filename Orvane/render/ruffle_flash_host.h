// RuffleFlashHost: the Flash host that plays movies in the helper program
// orvane_flashhost (the Flash runtime Ruffle in a sandboxed web engine
// page), one helper process per movie (a helper started ahead, the spare,
// is taken when there is one): a movie that upsets the runtime, or
// hangs it, ends its own helper and nothing else, and every limit is a
// limit of one process. The helper is spoken to over its standard input and
// output (render/flash_wire.h).
//
// Open sends the movie and returns at once; the movie is loading until the
// helper has run its first frame (IsLoading). Every request has a time
// limit; a helper that does not answer in time, answers wrongly, dies or
// grows beyond its memory limit is ended, and the movie fails (Open's load,
// Capture and CallFunction then fail; the recorders and players end it
// through their own failure paths).
//
// The movie's clock moves only in Capture: by the properties' frame step
// (a recording's tick) or, with no frame step, by the time since the last
// capture on the tick clock (the preview). Only the part of the stage that
// the picture takes (from its top left) is read back from the helper.
// User-interface thread only.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QProcess>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <memory>

#include "render/flash_host.h"

namespace orvane {

// One message of the helper, parsed.
struct FlashAnswer {
  uint8_t kind = 0;
  uint32_t version = 0;    // kFlashHello
  uint32_t frameRate = 0;  // kFlashOpened: frames a second x 256
  QString text;            // kFlashAnswer, kFlashError
  int width = 0;           // kFlashFrame
  int height = 0;
  QByteArray pixels;  // kFlashFrame: width x height x 4 (B, G, R, A), rows top down
  QStringList calls;  // kFlashFrame
};

// Parses one message of the helper (its kind byte and payload, without the
// length) strictly: false for anything that is not one whole, well-formed
// answer within the wire's bounds.
bool ParseFlashAnswer(QByteArrayView message, FlashAnswer* out);

struct FlashHelperLimits {
  QString helper;                             // empty: orvane_flashhost beside the executable
  QString runtime;                            // empty: "flashruntime" among the installed resources
  int greetingMs = 8000;                      // start to the greeting
  int loadMs = 30000;                         // open to the first frame
  int answerMs = 5000;                        // any other answer
  int64_t memoryBytes = int64_t{1536} << 20;  // the helper's whole process tree
};

// The helper and its runtime where the program looks for them.
QString FlashHelperPath();
QString FlashRuntimePath();

class FlashHelperProcess;

class RuffleFlashHost final : public FlashHost {
 public:
  explicit RuffleFlashHost(FlashHelperLimits limits = {});
  ~RuffleFlashHost() override;

  bool CanPlay() const override { return true; }
  bool Open(const QString& moviePath, QSize stage) override;
  bool IsLoading() override;
  bool StepsOwnClock() const override { return true; }
  bool Play() override;
  void Stop() override;
  bool IsPlaying() const override { return playing_; }
  FlashCallResult CallFunction(const QString& request) override;
  bool Capture(QImage& picture) override;

  // The helper's process id while it runs (tests); 0 otherwise.
  qint64 helperPid() const;
  bool failed() const { return failed_; }
  // The resident memory of the helper's whole process tree, in bytes.
  int64_t memoryBytes() const;
  // The movie's frame rate, once loaded.
  double frameRate() const { return frameRate_ / 256.0; }

 private:
  void Fail();
  // Waits for the answer to the oldest request not yet answered; false
  // (after Fail) past the deadline or on a wrong answer.
  bool Await(int timeoutMs, FlashAnswer* answer);
  bool Send(uint8_t kind, const QByteArray& payload);
  void TakeOpenAnswer(const FlashAnswer& answer);

  FlashHelperLimits limits_;
  std::unique_ptr<FlashHelperProcess> helper_;
  std::deque<uint8_t> expected_;  // kinds of the requests not yet answered
  bool loading_ = false;
  bool failed_ = false;
  bool playing_ = false;
  uint32_t frameRate_ = 0;
  uint32_t loadStart_ = 0;
  uint32_t lastCapture_ = 0;
  bool captured_ = false;
  int captures_ = 0;
};

// The factory of the real backend: a RuffleFlashHost when the helper and
// the runtime are there and a helper has answered a greeting within its
// time limit (asked once, at the first call or by StartFlashRuntimeProbe),
// else none, so that MakeFlashHost gives the unavailable host.
FlashHostFactory RuffleFlashHostFactory();
// Starts the greeting in the background (at the program's start), so that
// the first question does not wait for it.
void StartFlashRuntimeProbe();
// Whether the real backend is there (waits for a greeting still under way).
bool FlashRuntimeAvailable();

// The spare helper: started ahead and greeted, with no movie yet, so that
// the next RuffleFlashHost (with the program's own helper) opens its movie
// at once. At most one; the greeting's helper becomes the first, and the
// next is started once the movie that took the last one has loaded; unused
// for five minutes it ends. Its process id (0: none) and its end (tests,
// benchmarks).
qint64 SpareFlashHelperPid();
void EndSpareFlashHelper();

}  // namespace orvane
