/*
 * Supplies the Flash hosts that run no movie and the process-wide factory through which callers
 * get a host. The scripted host is driven by its captures: each one made while it is open and
 * playing advances a tick, and the tick alone picks the picture, the failure, the movie's call or
 * the stop. What it was asked goes into a shared log that outlives it.
 */
#include "render/flash_host.h"

#include <algorithm>

namespace orvane {

FlashCallResult UnavailableFlashHost::CallFunction(const QString&) {
  FlashCallResult result;
  result.error = QStringLiteral("no Flash runtime");
  return result;
}

ScriptedFlashHost::ScriptedFlashHost(FlashScript script, std::shared_ptr<FlashHostLog> log)
    : script_(std::move(script)), log_(log ? std::move(log) : std::make_shared<FlashHostLog>()) {}

// The property setters are not virtual and log nothing, so the final values are copied here.
ScriptedFlashHost::~ScriptedFlashHost() { log_->lastProperties = properties(); }

// Logged before the checks, so refused attempts show in the log too.
bool ScriptedFlashHost::Open(const QString& moviePath, QSize stage) {
  log_->opened.append(moviePath);
  log_->stages.push_back(stage);
  if (open_ || script_.openFails || stage.width() < 1 || stage.height() < 1) return false;
  stage_ = stage;
  open_ = true;
  return true;
}

bool ScriptedFlashHost::Play() {
  ++log_->plays;
  if (!open_) return false;
  playing_ = true;
  return true;
}

void ScriptedFlashHost::Stop() {
  ++log_->stops;
  playing_ = false;
}

bool ScriptedFlashHost::IsPlaying() const { return playing_; }

FlashCallResult ScriptedFlashHost::CallFunction(const QString& request) {
  log_->requests.append(request);
  FlashCallResult result;
  if (!open_ || script_.callFails) {
    result.error = QStringLiteral("the movie refused the call");
    return result;
  }
  result.ok = true;
  result.answer = QStringLiteral("<undefined/>");
  return result;
}

// Low byte in red, next byte in green: frame 258 (0x102) gives 0x020180.
uint32_t ScriptedFlashHost::ScriptedFrameColor(int frame) {
  // Never black, so that every frame differs from the checkerboard's black.
  return (uint32_t(frame & 0xFF) << 16) | (uint32_t((frame >> 8) & 0xFF) << 8) | 0x80;
}

bool ScriptedFlashHost::Capture(QImage& picture) {
  ++log_->captures;
  if (!open_ || !playing_) return false;
  ++ticks_;
  // The tick is already counted: with failCaptureAt 3, two captures succeed and the third fails,
  // leaving the picture untouched.
  if (script_.failCaptureAt > 0 && ticks_ >= script_.failCaptureAt) return false;
  const int w = std::min(picture.width(), stage_.width());
  const int h = std::min(picture.height(), stage_.height());
  if (ticks_ <= script_.blankTicks) {
    const QRgb blank = 0xFF000000u | script_.blankColor;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) picture.setPixel(x, y, blank);
  } else {
    // With blankTicks 2, tick 3 shows frame 1.
    const QRgb on = 0xFF000000u | ScriptedFrameColor(ticks_ - script_.blankTicks);
    const QRgb off = 0xFF000000u;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) picture.setPixel(x, y, ((x + y) & 1) ? off : on);
  }
  if (std::find(script_.callTicks.begin(), script_.callTicks.end(), ticks_) != script_.callTicks.end())
    DeliverCall(script_.callText);
  // Comes after the drawing and the call, so the stopping capture still succeeds and the next one
  // fails.
  if (script_.stopAfterTicks > 0 && ticks_ >= script_.stopAfterTicks) playing_ = false;
  return true;
}

namespace {

FlashHostFactory& Factory() {
  static FlashHostFactory factory;
  return factory;
}

}  // namespace

void SetFlashHostFactory(FlashHostFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<FlashHost> MakeFlashHost() {
  if (Factory()) {
    // A factory may return null; callers still get a host.
    if (auto host = Factory()()) return host;
  }
  return std::make_unique<UnavailableFlashHost>();
}

// Makes and destroys a host just to ask, so a scripted factory's log then holds that host's
// default lastProperties.
bool FlashHostCanPlay() { return MakeFlashHost()->CanPlay(); }

namespace {
std::vector<FlashHostFactory>& SavedFactories() {
  static std::vector<FlashHostFactory> saved;
  return saved;
}
}  // namespace

// Saved factories form a stack, so nested scopes must end in reverse order.
ScopedFlashHostFactory::ScopedFlashHostFactory(FlashHostFactory factory) {
  SavedFactories().push_back(Factory());
  Factory() = std::move(factory);
}

ScopedFlashHostFactory::~ScopedFlashHostFactory() {
  Factory() = std::move(SavedFactories().back());
  SavedFactories().pop_back();
}

FlashHostFactory ScriptedFlashHostFactory(FlashScript script, std::shared_ptr<FlashHostLog> log) {
  // Made once here, so that all hosts of this factory share one log.
  if (!log) log = std::make_shared<FlashHostLog>();
  return [script = std::move(script), log = std::move(log)]() -> std::unique_ptr<FlashHost> {
    return std::make_unique<ScriptedFlashHost>(script, log);
  };
}

}  // namespace orvane
