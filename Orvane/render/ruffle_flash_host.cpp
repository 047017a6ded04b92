/*
 * Plays a Flash movie by exchanging messages with a helper process, without blocking on the
 * replies. Each request is queued in sent_ and each reply is matched with the oldest entry, so the
 * queue must mirror exactly what the helper still owes. Open and Load start the exchange; the
 * other calls go through Poll, which reads what has come and has Take store it as frame, call
 * answer or loading state for a later call to pick up. A failure is final for the host: Fail kills
 * the helper and failed_ is not cleared again.
 */
#include "render/ruffle_flash_host.h"

#include <QCryptographicHash>
#include <algorithm>

#include "render/flash_wire.h"
#include "render/tick_clock.h"

namespace orvane {

RuffleFlashHost::RuffleFlashHost(FlashHelperLimits limits) : limits_(std::move(limits)) {}

RuffleFlashHost::~RuffleFlashHost() {
  // A previewed movie that plays well waits for the next loop of its item.
  Poll();
  // Poll has just run, so a dead or late helper is already known here. A call under way, or
  // recorded answers not yet taken, also prevent parking, since calls_ would then not tell all
  // that the movie has been asked.
  if (!helper_ || failed_ || loading_ || properties().frameStep != 0 || !helper_->Runs(DefaultFlashHelperLimits()) ||
      helper_->pid() <= 0 || !call_.isEmpty() || !answered_.empty())
    return;
  ParkedFlashMovie movie;
  movie.helper = std::move(helper_);
  movie.key = key_;
  // The helper still owes these replies, so the next host has to inherit the queue to match them.
  movie.sent = std::move(sent_);
  movie.frameRate = frameRate_;
  movie.stepWanted = stepWanted_;
  movie.calls = std::move(calls_);
  ParkFlashMovie(std::move(movie));
}

qint64 RuffleFlashHost::helperPid() const { return helper_ ? helper_->pid() : 0; }

int64_t RuffleFlashHost::memoryBytes() const {
  const qint64 pid = helperPid();
  return pid > 0 ? ProcessTreeMemory(pid) : 0;
}

// The killed helper object is kept, so later methods must test failed_ as well as helper_.
// Clearing the queue also ends the loop in Poll.
void RuffleFlashHost::Fail() {
  failed_ = true;
  loading_ = false;
  playing_ = false;
  sent_.clear();
  frame_.reset();
  if (helper_) helper_->Kill();
}

bool RuffleFlashHost::Send(uint8_t kind, const QByteArray& payload, int limitMs) {
  if (failed_ || !helper_ || !helper_->Send(kind, payload)) {
    Fail();
    return false;
  }
  // Only the oldest request's clock runs; the others hold an unused timer until Poll brings them
  // to the front. A play request queued behind a slow open therefore does not use up its own limit
  // while waiting.
  sent_.push_back({kind, limitMs, sent_.empty() ? QDeadlineTimer(limitMs) : QDeadlineTimer()});
  return true;
}

bool RuffleFlashHost::Open(const QString& moviePath, QSize stage) {
  if (helper_ || failed_) return false;
  std::optional<QByteArray> payload = FlashOpenPayload(moviePath, stage, properties());
  if (!payload) return false;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(*payload);
  // The zero character keeps the two paths apart, so that ab with c and a with bc give different
  // keys. Since the open payload is hashed too, only a movie opened alike takes over a parked one.
  hash.addData(limits_.helper.toUtf8() + '\0' + limits_.runtime.toUtf8());
  key_ = hash.result();
  if (properties().frameStep == 0) {
    if (std::optional<ParkedFlashMovie> parked = TakeParkedFlashMovie(key_)) {
      helper_ = std::move(parked->helper);
      sent_ = std::move(parked->sent);
      frameRate_ = parked->frameRate;
      stepWanted_ = parked->stepWanted;
      answered_.assign(parked->calls.begin(), parked->calls.end());
      // Kept because CallFunction may have to load the movie afresh when its calls differ from the
      // recorded ones.
      if (!answered_.empty()) openPayload_ = std::move(*payload);
      resumed_ = true;
      wanted_ = stage;
      return true;
    }
  }
  openPayload_ = std::move(*payload);
  wanted_ = stage;
  return Load();
}

bool RuffleFlashHost::Load() {
  resumed_ = false;
  answered_.clear();
  helper_ = TakeSpareFlashHelper(limits_);
  if (!helper_) {
    helper_ = std::make_unique<FlashHelperProcess>();
    if (!helper_->Start(limits_)) {
      helper_.reset();
      failed_ = true;
      return false;
    }
  }
  loading_ = true;
  // A spare may have been greeted already.
  if (!helper_->greetSent() && !helper_->Greet()) {
    Fail();
    return false;
  }
  // The greeting's reply comes before the open's, so its entry must be queued first, even when the
  // greeting was sent before this host took the helper.
  if (!helper_->greeted)
    sent_.push_back({kFlashHello, limits_.greetingMs,
                     sent_.empty() ? QDeadlineTimer(limits_.greetingMs) : QDeadlineTimer()});
  const QByteArray payload = std::move(openPayload_);
  openPayload_.clear();
  if (!Send(kFlashOpen, payload, limits_.loadMs)) return false;
  // True only when a movie already playing is loaded anew; the new helper has not been told to
  // play.
  if (playing_) return Send(kFlashPlay, {}, limits_.answerMs);
  return true;
}

void RuffleFlashHost::Take(uint8_t asked, FlashAnswer answer) {
  switch (asked) {
    case kFlashHello: helper_->greeted = true; break;
    case kFlashOpen:
      if (answer.kind != kFlashOpened) return Fail();
      frameRate_ = answer.frameRate;
      loading_ = false;
      // The next movie finds a helper ready (the program's own helper only).
      if (helper_->Runs(DefaultFlashHelperLimits())) StartSpareFlashHelper();
      break;
    case kFlashCall: {
      FlashCallResult result;
      // A call the movie refuses is a result with an error text, not a failure of the host.
      result.ok = answer.kind == kFlashAnswer;
      (result.ok ? result.answer : result.error) = answer.text;
      callAnswer_ = result;
      break;
    }
    case kFlashStep:
      // stepWanted_ describes this reply because no second step is sent while one is under way. A
      // frame larger than asked for fails the movie before any pixel is used.
      if (answer.kind != kFlashFrame || answer.width > stepWanted_.width() ||
          answer.height > stepWanted_.height())
        return Fail();
      frame_ = std::move(answer);
      break;
    default: break;
  }
}

void RuffleFlashHost::Poll() {
  while (helper_ && !failed_ && !sent_.empty()) {
    bool error = false;
    const std::optional<QByteArray> message = helper_->Next(&error);
    if (!message) {
      // The time limit is tested only when no message is waiting, so a reply that arrived before
      // this poll still counts.
      if (error || sent_.front().due.hasExpired()) Fail();
      return;
    }
    FlashAnswer answer;
    const uint8_t asked = sent_.front().kind;
    sent_.pop_front();
    // The next request's time starts now: with limits of 5 seconds each, the second may take 5
    // seconds from the moment the first reply is read.
    if (!sent_.empty()) sent_.front().due = QDeadlineTimer(sent_.front().limitMs);
    if (!ParseFlashAnswer(*message, &answer) || !FlashAnswerFits(asked, answer)) return Fail();
    Take(asked, std::move(answer));
  }
}

bool RuffleFlashHost::IsLoading() {
  Poll();
  return loading_ && !failed_;
}

bool RuffleFlashHost::Play() {
  if (!helper_ || failed_) return false;
  playing_ = Send(kFlashPlay, {}, limits_.answerMs);
  return playing_;
}

void RuffleFlashHost::Stop() {
  if (helper_ && !failed_ && playing_) Send(kFlashStop, {}, limits_.answerMs);
  playing_ = false;
}

// The caller repeats the same request until the result is no longer pending. One call runs at a
// time: a different request meanwhile is answered as pending and is not sent.
FlashCallResult RuffleFlashHost::CallFunction(const QString& request) {
  FlashCallResult result;
  result.error = QStringLiteral("the Flash host has ended");
  Poll();
  if (failed_ || !helper_) return result;
  if (!answered_.empty() && call_.isEmpty()) {
    if (answered_.front().first == request) {
      // What the movie, playing on, has taken already.
      std::pair<QString, FlashCallResult> done = std::move(answered_.front());
      answered_.pop_front();
      // Taken answers are recorded again, so that the next parking hands on the whole sequence and
      // not just the new calls.
      calls_.push_back(done);
      return done.second;
    }
    // The movie is asked something else than before: it starts anew in a
    // helper of its own.
    helper_.reset();
    sent_.clear();
    frame_.reset();
    if (!Load()) return result;
  }
  result.pending = true;
  result.error = QStringLiteral("the movie is still loading");
  // Its callbacks exist only once its first frame has run.
  if (loading_) return result;
  if (!call_.isEmpty()) {
    if (call_ != request || !callAnswer_) return result;
    result = *callAnswer_;
    calls_.push_back({call_, result});
    call_.clear();
    callAnswer_.reset();
    return result;
  }
  if (!Send(kFlashCall, FlashCallPayload(request), limits_.answerMs)) {
    result.pending = false;
    result.error = QStringLiteral("the Flash host has ended");
    return result;
  }
  call_ = request;
  result.error = QStringLiteral("the movie has not answered yet");
  return result;
}

bool RuffleFlashHost::StepAsked() const {
  return std::any_of(sent_.begin(), sent_.end(), [](const FlashRequestSent& r) { return r.kind == kFlashStep; });
}

bool RuffleFlashHost::AskStep(QSize wanted) {
  const uint32_t now = GetTickCount();
  int step = properties().frameStep;
  // Without a frame step the movie advances by the time since the last request, at most 250 ms:
  // requests at 1000 and 1040 give 40, and one at 3000 then gives 250 instead of 1960. The first
  // request gives 0.
  if (step <= 0) step = stepped_ ? static_cast<int>(std::min<uint32_t>(now - lastStep_, 250)) : 0;
  lastStep_ = now;
  stepped_ = true;
  stepWanted_ = wanted;
  return Send(kFlashStep,
              FlashStepPayload(static_cast<uint32_t>(step), static_cast<uint32_t>(wanted.width()),
                               static_cast<uint32_t>(wanted.height())),
              limits_.answerMs);
}

bool RuffleFlashHost::FrameReady() {
  Poll();
  // A failed movie counts as ready so that a waiting caller goes on to Capture, which reports the
  // failure.
  if (failed_ || !helper_) return true;
  if (loading_ || frame_) return !loading_;
  if (!StepAsked()) AskStep(wanted_);
  Poll();
  return failed_ || frame_.has_value();
}

// True means only that the movie is well: while it loads or no frame has come, the picture is left
// untouched.
bool RuffleFlashHost::Capture(QImage& picture) {
  Poll();
  if (failed_ || !helper_) return false;
  if (loading_) return true;
  // Only the part of the stage that the picture takes comes back.
  const QSize wanted(std::clamp(picture.width(), 1, static_cast<int>(kFlashWireMaxSide)),
                     std::clamp(picture.height(), 1, static_cast<int>(kFlashWireMaxSide)));
  if (!frame_) {
    if (!StepAsked() && !AskStep(wanted)) return false;
    return true;
  }
  const FlashAnswer frame = std::move(*frame_);
  // A moved-from optional still holds a value, so without the reset the emptied frame would pass
  // for a new one.
  frame_.reset();
  // Now and then: the memory of the whole tree.
  if ((++frames_ & 15) == 0 && memoryBytes() > limits_.memoryBytes) {
    Fail();
    return false;
  }
  const int w = std::min(picture.width(), frame.width), h = std::min(picture.height(), frame.height);
  const auto* src = reinterpret_cast<const uint8_t*>(frame.pixels.constData());
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    const uint8_t* s = src + qsizetype(y) * frame.width * 4;
    // The frame's rows are packed with four bytes a pixel, blue first, and the fourth byte is
    // ignored: in a frame 100 pixels wide, row 2 starts at byte 800. Writing QRgb values needs a
    // picture with 32 bits a pixel.
    for (int x = 0; x < w; ++x, s += 4) row[x] = qRgb(s[2], s[1], s[0]);
  }
  // The preview's next frame is on its way while this one is shown; a
  // recording asks when it is ready for the next tick.
  wanted_ = wanted;
  if (properties().frameStep <= 0 && !AskStep(wanted)) return false;
  // The movie's own calls go out last, from the local copy, once the picture is complete and the
  // next request is queued.
  for (const QString& call : frame.calls) DeliverCall(call);
  return true;
}

// ---- The factory

void StartFlashRuntimeProbe() { FlashRuntimeAvailable(); }

// The runtime is asked about at each use of the factory, not when it is made, so a later movie can
// get a host where an earlier one got none.
FlashHostFactory RuffleFlashHostFactory() {
  return []() -> std::unique_ptr<FlashHost> {
    if (!FlashRuntimeAvailable()) return nullptr;
    return std::make_unique<RuffleFlashHost>();
  };
}

}  // namespace orvane
