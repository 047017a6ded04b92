// FlashHost: the one place that would play a Flash movie. Flash files,
// Flash backgrounds and word art are movies that only a Flash runtime can
// play, and there is none on this platform; everything around the movie
// (the recordings, the backgrounds' parameter files, the word-art requests)
// is built over this interface so that a backend can be put in later.
//
// A host plays one movie on a stage of a given size: it is opened once, given
// its properties, played, captured into pictures and asked to stop. The
// movie can be called (CallFunction) and can call back; its calls reach the
// handler installed with SetCallHandler, on the caller's thread, from within
// Capture.
//
// Backends:
//  - UnavailableFlashHost, the default: Open, Play and CallFunction fail at
//    once and nothing is read or run; it makes no window.
//  - RuffleFlashHost (render/ruffle_flash_host.h), the real one: the movie
//    plays in a sandboxed helper process; the program installs its factory
//    at its start when the helper is there.
//  - ScriptedFlashHost, for tests: plays a script of numbered frames after a
//    blank phase and makes the movie's calls at given ticks (one tick = one
//    capture after Play).
// A backend that needs a window of its own must never activate it, nor let
// the operator reach it. A real backend must run the movie (a project's file,
// so outside input) in a sandbox.
// User-interface thread only.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace orvane {

// The control's properties, as the callers set them.
struct FlashProperties {
  bool menu = true;            // the movie's context menu
  int scaleMode = 0;           // 0 show all, 2 stretch to the stage
  int64_t backgroundColor = -1;  // 0x00RRGGBB, or -1 for the movie's own
  bool loop = true;
  // Movie time per Capture, in milliseconds, for a host whose movie moves
  // only in Capture (StepsOwnClock); 0: the time since the last capture.
  int frameStep = 0;
  // The movie may read the files of its own folder (a background package
  // reads its "back.xml"); otherwise it reads nothing but itself.
  bool packageFolder = false;
};

// The answer of CallFunction: ok with the movie's answer, or an error.
struct FlashCallResult {
  bool ok = false;
  // The call is on its way: ask again with the same request later.
  bool pending = false;
  QString answer;
  QString error;
};

class FlashHost {
 public:
  using CallHandler = std::function<void(const QString& request)>;

  virtual ~FlashHost() = default;

  // False when the backend cannot play movies at all (nothing will open).
  virtual bool CanPlay() const = 0;

  // Loads the movie on a stage of the given size; false when it cannot be
  // loaded. One movie per host.
  virtual bool Open(const QString& moviePath, QSize stage) = 0;

  // True while an opened movie is still loading: a capture then draws
  // nothing and moves no clock. A load that fails ends it (Capture fails).
  virtual bool IsLoading() { return false; }
  // True when the movie's time moves only in Capture, so that a recording
  // need not wait for its tick on the clock.
  virtual bool StepsOwnClock() const { return false; }
  // False while the next frame is still on its way from a host that plays
  // its movie elsewhere: a Capture now would draw nothing new (a recording
  // waits for it; the preview keeps its picture). A failed host is ready:
  // its Capture fails.
  virtual bool FrameReady() { return true; }

  void SetMenu(bool on) { properties_.menu = on; }
  void SetScaleMode(int mode) { properties_.scaleMode = mode; }
  void SetBackgroundColor(int64_t rgb) { properties_.backgroundColor = rgb; }
  void SetLoop(bool on) { properties_.loop = on; }
  void SetFrameStep(int ms) { properties_.frameStep = ms; }
  void SetPackageFolder(bool on) { properties_.packageFolder = on; }
  const FlashProperties& properties() const { return properties_; }

  virtual bool Play() = 0;
  virtual void Stop() = 0;
  virtual bool IsPlaying() const = 0;

  // Hands the movie an invocation text (an "<invoke ...>" request). A
  // pending answer is asked for again with the same request.
  virtual FlashCallResult CallFunction(const QString& request) = 0;

  // Draws what the stage shows now into picture (top-left aligned; the
  // picture keeps its size, parts outside the stage are left as they were);
  // a host that plays its movie elsewhere draws the newest frame that has
  // come, and nothing while none has (FrameReady). False when the capture
  // fails; the picture is then left as it was.
  virtual bool Capture(QImage& picture) = 0;

  // Receives the movie's calls to its container.
  void SetCallHandler(CallHandler handler) { onCall_ = std::move(handler); }

 protected:
  void DeliverCall(const QString& request) {
    if (onCall_) onCall_(request);
  }

 private:
  FlashProperties properties_;
  CallHandler onCall_;
};

// No Flash runtime: every movie fails to open, no call reaches a movie.
class UnavailableFlashHost final : public FlashHost {
 public:
  bool CanPlay() const override { return false; }
  bool Open(const QString&, QSize) override { return false; }
  bool Play() override { return false; }
  void Stop() override {}
  bool IsPlaying() const override { return false; }
  FlashCallResult CallFunction(const QString& request) override;
  bool Capture(QImage&) override { return false; }
};

// What a scripted movie does.
struct FlashScript {
  bool openFails = false;
  bool callFails = false;     // CallFunction answers with an error
  int failCaptureAt = 0;      // this capture (1-based) and later ones fail; 0 never
  int blankTicks = 0;         // the first captures show a uniform picture
  uint32_t blankColor = 0;    // 0x00RRGGBB of the blank phase
  int stopAfterTicks = 0;     // the movie stops by itself after this many captures; 0 never
  std::vector<int> callTicks; // a call to the container after each of these captures
  QString callText = QStringLiteral("<invoke name=\"lineDone\"/>");
};

// What a scripted host was asked to do, kept after the host is gone.
struct FlashHostLog {
  QStringList opened;          // movie paths
  std::vector<QSize> stages;
  QStringList requests;        // CallFunction texts
  int plays = 0;
  int stops = 0;
  int captures = 0;
  FlashProperties lastProperties;
};

// Plays a script without any movie: the movie file is neither read nor run
// (it need not exist). After the blank phase, tick n shows frame
// n - blankTicks: a checkerboard of ScriptedFrameColor(frame) and black,
// whose top-left pixel is the coloured one.
class ScriptedFlashHost final : public FlashHost {
 public:
  explicit ScriptedFlashHost(FlashScript script, std::shared_ptr<FlashHostLog> log = nullptr);
  ~ScriptedFlashHost() override;

  bool CanPlay() const override { return true; }
  bool Open(const QString& moviePath, QSize stage) override;
  bool Play() override;
  void Stop() override;
  bool IsPlaying() const override;
  FlashCallResult CallFunction(const QString& request) override;
  bool Capture(QImage& picture) override;

  int ticks() const { return ticks_; }

  // 0x00RRGGBB of frame n (1-based): red and green carry the number.
  static uint32_t ScriptedFrameColor(int frame);

 private:
  FlashScript script_;
  std::shared_ptr<FlashHostLog> log_;
  QSize stage_;
  bool open_ = false;
  bool playing_ = false;
  int ticks_ = 0;
};

// How callers get a host: the installed factory, UnavailableFlashHost when
// none is installed.
using FlashHostFactory = std::function<std::unique_ptr<FlashHost>()>;
void SetFlashHostFactory(FlashHostFactory factory);  // empty: back to Unavailable
std::unique_ptr<FlashHost> MakeFlashHost();
// Whether the installed backend can play movies.
bool FlashHostCanPlay();

// Installs a factory for its lifetime (tests).
class ScopedFlashHostFactory {
 public:
  explicit ScopedFlashHostFactory(FlashHostFactory factory);
  ~ScopedFlashHostFactory();
  ScopedFlashHostFactory(const ScopedFlashHostFactory&) = delete;
  ScopedFlashHostFactory& operator=(const ScopedFlashHostFactory&) = delete;
};

// A factory of scripted hosts that all play the same script and log into log.
FlashHostFactory ScriptedFlashHostFactory(FlashScript script, std::shared_ptr<FlashHostLog> log = nullptr);

}  // namespace orvane
