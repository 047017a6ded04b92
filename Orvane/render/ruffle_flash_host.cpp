#include "render/ruffle_flash_host.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <optional>

#include "core/app_paths.h"
#include "platform/byte_reader.h"
#include "render/flash_wire.h"
#include "render/tick_clock.h"

namespace orvane {
namespace {

// The reader of the helper's messages, with the texts and blocks as Qt
// takes them.
class WireReader : public plat::ByteReader {
 public:
  explicit WireReader(QByteArrayView bytes) : ByteReader(bytes.data(), static_cast<size_t>(bytes.size())) {}
  bool Text(QString* text) {
    uint32_t n = 0;
    const char* at = nullptr;
    if (!U32(&n) || n > kFlashWireMaxText || !(at = Span(n))) return false;
    *text = QString::fromUtf8(at, n);
    return true;
  }
  bool Bytes(QByteArray* out, size_t n) {
    const char* at = Span(n);
    if (!at) return false;
    *out = QByteArray(at, static_cast<qsizetype>(n));
    return true;
  }
};

void PutU32(QByteArray& out, uint32_t v) {
  uint8_t b[4];
  plat::PutLE32(b, v);
  out.append(reinterpret_cast<const char*>(b), 4);
}

void PutText(QByteArray& out, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  PutU32(out, static_cast<uint32_t>(utf8.size()));
  out += utf8;
}

void PutBytes(QByteArray& out, const QByteArray& bytes) {
  PutU32(out, static_cast<uint32_t>(bytes.size()));
  out += bytes;
}

// A file of at most kFlashWireMaxMovie bytes, read whole; nothing for a
// missing, unreadable, empty or larger one.
std::optional<QByteArray> ReadSmallFile(const QString& path) {
  QFile f(path);
  if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly) || f.size() < 1 || f.size() > kFlashWireMaxMovie)
    return std::nullopt;
  QByteArray bytes = f.read(kFlashWireMaxMovie + 1);
  if (bytes.isEmpty() || bytes.size() > kFlashWireMaxMovie) return std::nullopt;
  return bytes;
}

// A movie's header: "FWS" (plain), "CWS" (zlib) or "ZWS" (LZMA), a version,
// and the length of the whole movie once unpacked, which a plain movie's
// file must hold. Anything else is refused before it reaches the runtime.
bool LooksLikeMovie(const QByteArray& bytes) {
  if (bytes.size() < 8) return false;
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
  const bool plain = p[0] == 'F', packed = p[0] == 'C' || p[0] == 'Z';
  if ((!plain && !packed) || p[1] != 'W' || p[2] != 'S' || p[3] < 1) return false;
  const uint32_t length = plat::GetLE32(p + 4);
  return length >= 8 + 9 && (!plain || length <= static_cast<uint64_t>(bytes.size()));
}

// The resident memory of a process and all its descendants, in bytes.
int64_t TreeMemory(qint64 pid, int depth = 0) {
  if (depth > 8) return 0;
  int64_t total = 0;
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (status.open(QIODevice::ReadOnly))
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("VmRSS:")) total += line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
  const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile children(tasks.filePath(task) + QStringLiteral("/children"));
    if (!children.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& child : children.readAll().split(' '))
      if (const qint64 c = child.trimmed().toLongLong(); c > 0) total += TreeMemory(c, depth + 1);
  }
  return total;
}

}  // namespace

bool ParseFlashAnswer(QByteArrayView message, FlashAnswer* out) {
  WireReader in(message);
  FlashAnswer a;
  if (!in.U8(&a.kind)) return false;
  switch (a.kind) {
    case kFlashHello:
      if (!in.U32(&a.version)) return false;
      break;
    case kFlashOpened:
      if (!in.U32(&a.frameRate)) return false;
      break;
    case kFlashDone: break;
    case kFlashAnswer:
    case kFlashError:
      if (!in.Text(&a.text)) return false;
      break;
    case kFlashFrame: {
      uint32_t w = 0, h = 0, n = 0;
      if (!in.U32(&w) || !in.U32(&h) || w < 1 || h < 1 || w > kFlashWireMaxSide || h > kFlashWireMaxSide) return false;
      if (!in.Bytes(&a.pixels, size_t{w} * h * 4) || !in.U32(&n) || n > kFlashWireMaxCalls) return false;
      a.width = static_cast<int>(w);
      a.height = static_cast<int>(h);
      for (uint32_t i = 0; i < n; ++i) {
        QString call;
        if (!in.Text(&call)) return false;
        a.calls.append(call);
      }
      break;
    }
    default: return false;
  }
  if (!in.AtEnd()) return false;
  *out = std::move(a);
  return true;
}

QString FlashHelperPath() { return ExecutableFolder() + QStringLiteral("orvane_flashhost"); }
QString FlashRuntimePath() { return InstalledResourceFolder() + QStringLiteral("flashruntime"); }

namespace {

// The helper and the runtime that limits name.
QString HelperOf(const FlashHelperLimits& limits) {
  return limits.helper.isEmpty() ? FlashHelperPath() : limits.helper;
}
QString RuntimeOf(const FlashHelperLimits& limits) {
  return limits.runtime.isEmpty() ? FlashRuntimePath() : limits.runtime;
}

}  // namespace

// The helper process: started in a process group of its own, so that its
// whole tree ends with it; its messages framed by their length.
class FlashHelperProcess {
 public:
  static constexpr int kWriteMs = 10000;

  bool Start(const FlashHelperLimits& limits) {
    const QString helper = HelperOf(limits);
    const QString runtime = RuntimeOf(limits);
    const QFileInfo info(helper);
    if (!info.isAbsolute() || !info.isFile() || !info.isExecutable() ||
        !QFileInfo(runtime + QStringLiteral("/ruffle.js")).isFile())
      return false;
    process_.setProgram(helper);
    process_.setArguments({QStringLiteral("--runtime"), runtime});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The engine's sandbox is never turned off from outside.
    for (const char* name : {"QTWEBENGINE_DISABLE_SANDBOX", "QTWEBENGINE_CHROMIUM_FLAGS", "LD_PRELOAD"})
      env.remove(QString::fromLatin1(name));
    process_.setProcessEnvironment(env);
    if (!qEnvironmentVariableIsSet("ORVANE_FLASHHOST_DEBUG"))
      process_.setStandardErrorFile(QProcess::nullDevice());
    else
      process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setChildProcessModifier([] {
      setsid();
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
    });
    process_.start(QIODevice::ReadWrite);
    helper_ = helper;
    runtime_ = runtime;
    return process_.waitForStarted(limits.greetingMs);
  }

  // Whether the helper runs the same program and runtime that limits name.
  bool Runs(const FlashHelperLimits& limits) const {
    return helper_ == HelperOf(limits) && runtime_ == RuntimeOf(limits);
  }
  // Sends the greeting once; its answer is still to come.
  bool Greet() {
    if (greetSent_) return true;
    greetSent_ = Send(kFlashHello, {});
    return greetSent_;
  }
  bool greetSent() const { return greetSent_; }
  // The greeting has been answered (by whoever read the answer).
  bool greeted = false;

  ~FlashHelperProcess() { Kill(); }

  void Kill() {
    if (process_.state() == QProcess::NotRunning) return;
    const qint64 pid = process_.processId();
    if (pid > 0) ::kill(static_cast<pid_t>(-pid), SIGKILL);
    process_.kill();
    process_.waitForFinished(3000);
  }

  bool Send(uint8_t kind, const QByteArray& payload) {
    if (process_.state() != QProcess::Running) return false;
    QByteArray message;
    PutU32(message, static_cast<uint32_t>(payload.size() + 1));
    message.append(static_cast<char>(kind));
    message += payload;
    if (process_.write(message) != message.size()) return false;
    // Written out now: the program may not return to its event loop before
    // it waits for the answer.
    const QDeadlineTimer deadline(kWriteMs);
    while (process_.bytesToWrite() > 0)
      if (deadline.hasExpired() || !process_.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
        return false;
    return true;
  }

  // The next message, within timeoutMs (0: only what is there already).
  // Nothing on timeout; error set for a damaged or oversized message or a
  // helper that has ended.
  std::optional<QByteArray> Next(int timeoutMs, bool* error) {
    *error = false;
    const QDeadlineTimer deadline(timeoutMs);
    bool polled = false;
    for (;;) {
      buffer_ += process_.readAllStandardOutput();
      if (buffer_.size() >= 4) {
        const uint32_t length = plat::GetLE32(reinterpret_cast<const uint8_t*>(buffer_.constData()));
        if (length < 1 || length > kFlashWireMaxMessage) {
          *error = true;
          return std::nullopt;
        }
        if (static_cast<uint64_t>(buffer_.size() - 4) >= length) {
          QByteArray message = buffer_.mid(4, length);
          buffer_.remove(0, 4 + length);
          return message;
        }
      }
      if (process_.state() != QProcess::Running) {
        *error = true;
        return std::nullopt;
      }
      // Looked at the pipe at least once, even with no time to wait.
      if (polled && deadline.hasExpired()) return std::nullopt;
      process_.waitForReadyRead(static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 0, 50)));
      polled = true;
    }
  }

  void Wait(int ms) { process_.waitForReadyRead(ms); }

  qint64 pid() const { return process_.state() == QProcess::Running ? process_.processId() : 0; }

 private:
  QProcess process_;
  QByteArray buffer_;
  QString helper_;
  QString runtime_;
  bool greetSent_ = false;
};

namespace {

bool IsGreeting(const std::optional<QByteArray>& message) {
  FlashAnswer answer;
  return message && ParseFlashAnswer(*message, &answer) && answer.kind == kFlashHello &&
         answer.version == kFlashWireVersion;
}

// ---- The spare helper
//
// Starting a helper (its engine, page and runtime) takes seconds; a helper
// started ahead and greeted, with no movie yet, lets the next movie start
// at once. There is at most one, it has never played a movie (each helper
// plays one movie only, as ever), and the next one is started only once the
// movie that took the last one has loaded, so that the two starts do not
// compete. Unused for kSpareIdleMs, it ends. It costs one idle helper's
// memory: its engine's processes hold about 320 MB resident, about 120 MB
// of it their own (the rest shared libraries).
constexpr int kSpareIdleMs = 5 * 60 * 1000;

struct Spare {
  std::unique_ptr<FlashHelperProcess> helper;
  QTimer* idle = nullptr;  // ends the spare when it has not been taken for a while
  bool hooked = false;
};

Spare& TheSpare() {
  static Spare spare;
  return spare;
}

void DropSpare() {
  Spare& spare = TheSpare();
  spare.helper.reset();
  delete spare.idle;
  spare.idle = nullptr;
  spare.hooked = false;
}

void KeepSpare(std::unique_ptr<FlashHelperProcess> helper) {
  Spare& spare = TheSpare();
  if (!QCoreApplication::instance()) return;
  spare.helper = std::move(helper);
  // The processes end before the application object does.
  if (!spare.hooked) {
    qAddPostRoutine(DropSpare);
    spare.hooked = true;
  }
  if (!spare.idle) {
    spare.idle = new QTimer;
    spare.idle->setSingleShot(true);
    QObject::connect(spare.idle, &QTimer::timeout, [] { TheSpare().helper.reset(); });
  }
  spare.idle->start(kSpareIdleMs);
}

// Starts a spare unless there is one.
void StartSpare() {
  Spare& spare = TheSpare();
  if (spare.helper && spare.helper->pid() > 0) return;
  auto helper = std::make_unique<FlashHelperProcess>();
  if (!helper->Start(FlashHelperLimits{}) || !helper->Greet()) return;
  KeepSpare(std::move(helper));
}

// The spare, when it runs what limits name and is alive; it has been
// greeted, or its greeting is on its way.
std::unique_ptr<FlashHelperProcess> TakeSpare(const FlashHelperLimits& limits) {
  Spare& spare = TheSpare();
  std::unique_ptr<FlashHelperProcess> helper = std::move(spare.helper);
  if (spare.idle) spare.idle->stop();
  if (!helper || !helper->Runs(limits) || helper->pid() <= 0 || !helper->greetSent()) return nullptr;
  // A spare that has ended is left for a new helper. Its greeting, when it
  // is there already, is checked now; one still to come is checked with the
  // movie's load. Nothing else may have come.
  bool error = false;
  const std::optional<QByteArray> message = helper->Next(0, &error);
  if (error || (message && (helper->greeted || !IsGreeting(message)))) return nullptr;
  if (message) helper->greeted = true;
  return helper;
}

}  // namespace

RuffleFlashHost::RuffleFlashHost(FlashHelperLimits limits) : limits_(std::move(limits)) {}

RuffleFlashHost::~RuffleFlashHost() = default;

qint64 RuffleFlashHost::helperPid() const { return helper_ ? helper_->pid() : 0; }

int64_t RuffleFlashHost::memoryBytes() const {
  const qint64 pid = helperPid();
  return pid > 0 ? TreeMemory(pid) : 0;
}

void RuffleFlashHost::Fail() {
  failed_ = true;
  loading_ = false;
  playing_ = false;
  expected_.clear();
  if (helper_) helper_->Kill();
}

bool RuffleFlashHost::Send(uint8_t kind, const QByteArray& payload) {
  if (failed_ || !helper_ || !helper_->Send(kind, payload)) {
    Fail();
    return false;
  }
  expected_.push_back(kind);
  return true;
}

bool RuffleFlashHost::Open(const QString& moviePath, QSize stage) {
  if (helper_ || failed_ || stage.width() < 1 || stage.height() < 1 ||
      stage.width() > static_cast<int>(kFlashWireMaxSide) || stage.height() > static_cast<int>(kFlashWireMaxSide))
    return false;
  const QFileInfo movieInfo(moviePath);
  const std::optional<QByteArray> movie = ReadSmallFile(moviePath);
  if (!movie || !LooksLikeMovie(*movie)) return false;
  QByteArray payload;
  PutU32(payload, static_cast<uint32_t>(stage.width()));
  PutU32(payload, static_cast<uint32_t>(stage.height()));
  const FlashProperties& p = properties();
  payload.append(static_cast<char>(p.scaleMode == 2 ? 2 : 0));
  payload.append(static_cast<char>((p.loop ? kFlashOpenLoop : 0) | (p.menu ? kFlashOpenMenu : 0)));
  uint8_t background[8];
  plat::PutLE64(background, static_cast<uint64_t>(p.backgroundColor < 0 ? -1 : (p.backgroundColor & 0xFFFFFF)));
  payload.append(reinterpret_cast<const char*>(background), 8);
  // The helper knows the movie by a plain name of its own, the one its
  // package's files are beside.
  const QString name = IsPlainFileName(movieInfo.fileName()) ? movieInfo.fileName() : QStringLiteral("movie.swf");
  PutText(payload, name);
  PutBytes(payload, *movie);
  QByteArray files;
  uint32_t count = 0;
  qint64 total = movie->size();
  if (p.packageFolder) {
    const QDir folder = movieInfo.absoluteDir();
    for (const QFileInfo& f : folder.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name)) {
      if (f.fileName() == movieInfo.fileName() || !IsPlainFileName(f.fileName())) continue;
      const std::optional<QByteArray> bytes = ReadSmallFile(f.absoluteFilePath());
      if (!bytes || count >= kFlashWireMaxFiles || total + bytes->size() > kFlashWireMaxMovie) continue;
      total += bytes->size();
      PutText(files, f.fileName());
      PutBytes(files, *bytes);
      ++count;
    }
  }
  PutU32(payload, count);
  payload += files;

  helper_ = TakeSpare(limits_);
  if (!helper_) {
    helper_ = std::make_unique<FlashHelperProcess>();
    if (!helper_->Start(limits_)) {
      helper_.reset();
      failed_ = true;
      return false;
    }
  }
  loadStart_ = GetTickCount();
  loading_ = true;
  // A spare may have been greeted already.
  if (!helper_->Greet()) {
    Fail();
    return false;
  }
  if (!helper_->greeted) expected_.push_back(kFlashHello);
  return Send(kFlashOpen, payload);
}

void RuffleFlashHost::TakeOpenAnswer(const FlashAnswer& answer) {
  if (answer.kind != kFlashOpened) {
    Fail();
    return;
  }
  frameRate_ = answer.frameRate;
  loading_ = false;
  // The next movie finds a helper ready (the program's own helper only).
  if (helper_ && helper_->Runs(FlashHelperLimits{})) StartSpare();
}

bool RuffleFlashHost::Await(int timeoutMs, FlashAnswer* answer) {
  if (failed_ || expected_.empty()) return false;
  bool error = false;
  const std::optional<QByteArray> message = helper_->Next(timeoutMs, &error);
  FlashAnswer a;
  if (!message || !ParseFlashAnswer(*message, &a)) {
    Fail();
    return false;
  }
  const uint8_t asked = expected_.front();
  expected_.pop_front();
  static constexpr struct {
    uint8_t asked, answered;
  } kAnswers[] = {{kFlashHello, kFlashHello}, {kFlashOpen, kFlashOpened}, {kFlashPlay, kFlashDone},
                  {kFlashStop, kFlashDone},   {kFlashCall, kFlashAnswer}, {kFlashStep, kFlashFrame}};
  bool fits = a.kind == kFlashError && asked != kFlashHello && asked != kFlashPlay && asked != kFlashStop;
  for (const auto& pair : kAnswers) fits = fits || (pair.asked == asked && pair.answered == a.kind);
  if (!fits || (asked == kFlashHello && a.version != kFlashWireVersion)) {
    Fail();
    return false;
  }
  *answer = std::move(a);
  return true;
}

bool RuffleFlashHost::IsLoading() {
  if (!loading_ || failed_) return false;
  // The answers of the greeting and the open, as far as they have come.
  const uint32_t elapsed = GetTickCount() - loadStart_;
  const int limit = static_cast<int>(elapsed) >= limits_.loadMs ? 0 : limits_.loadMs - static_cast<int>(elapsed);
  while (loading_ && !failed_) {
    bool error = false;
    const std::optional<QByteArray> message = helper_->Next(0, &error);
    if (!message) {
      if (error || limit == 0) Fail();
      break;
    }
    FlashAnswer a;
    const uint8_t asked = expected_.empty() ? 0 : expected_.front();
    if (!ParseFlashAnswer(*message, &a) || (asked != kFlashHello && asked != kFlashOpen)) {
      Fail();
      break;
    }
    expected_.pop_front();
    if (asked == kFlashHello) {
      if (a.kind != kFlashHello || a.version != kFlashWireVersion)
        Fail();
      else
        helper_->greeted = true;
    } else {
      TakeOpenAnswer(a);
    }
  }
  return loading_;
}

bool RuffleFlashHost::Play() {
  if (!helper_ || failed_) return false;
  playing_ = Send(kFlashPlay, {});
  return playing_;
}

void RuffleFlashHost::Stop() {
  if (helper_ && !failed_ && playing_) Send(kFlashStop, {});
  playing_ = false;
}

FlashCallResult RuffleFlashHost::CallFunction(const QString& request) {
  FlashCallResult result;
  result.error = QStringLiteral("the Flash host has ended");
  // A call right after the open waits for the movie to load: its callbacks
  // exist only once its first frame has run.
  while (IsLoading()) helper_->Wait(50);
  QByteArray payload;
  PutText(payload, request.left(kFlashWireMaxText / 4));
  if (failed_ || !helper_ || !Send(kFlashCall, payload)) return result;
  FlashAnswer answer;
  while (!expected_.empty()) {
    const bool last = expected_.size() == 1;
    if (!Await(limits_.answerMs, &answer)) return result;
    if (last) break;
  }
  result.ok = answer.kind == kFlashAnswer;
  (result.ok ? result.answer : result.error) = answer.text;
  return result;
}

bool RuffleFlashHost::Capture(QImage& picture) {
  if (failed_ || !helper_) return false;
  if (IsLoading()) return true;
  if (failed_) return false;
  const uint32_t now = GetTickCount();
  int step = properties().frameStep;
  if (step <= 0) step = captured_ ? static_cast<int>(std::min<uint32_t>(now - lastCapture_, 250)) : 0;
  lastCapture_ = now;
  captured_ = true;
  QByteArray payload;
  PutU32(payload, static_cast<uint32_t>(step));
  // Only the part of the stage that the picture takes comes back.
  const int wantW = std::clamp(picture.width(), 1, static_cast<int>(kFlashWireMaxSide));
  const int wantH = std::clamp(picture.height(), 1, static_cast<int>(kFlashWireMaxSide));
  PutU32(payload, static_cast<uint32_t>(wantW));
  PutU32(payload, static_cast<uint32_t>(wantH));
  if (!Send(kFlashStep, payload)) return false;
  FlashAnswer frame;
  while (!expected_.empty()) {
    const bool last = expected_.size() == 1;
    if (!Await(limits_.answerMs, &frame)) return false;
    if (last) break;
  }
  if (frame.kind != kFlashFrame || frame.width > wantW || frame.height > wantH) {
    Fail();
    return false;
  }
  // Now and then: the memory of the whole tree.
  if ((++captures_ & 15) == 0 && memoryBytes() > limits_.memoryBytes) {
    Fail();
    return false;
  }
  const int w = std::min({picture.width(), frame.width}), h = std::min(picture.height(), frame.height);
  const auto* src = reinterpret_cast<const uint8_t*>(frame.pixels.constData());
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    const uint8_t* s = src + qsizetype(y) * frame.width * 4;
    for (int x = 0; x < w; ++x, s += 4) row[x] = qRgb(s[2], s[1], s[0]);
  }
  for (const QString& call : frame.calls) DeliverCall(call);
  return true;
}

// ---- The factory

namespace {

struct Probe {
  std::unique_ptr<FlashHelperProcess> helper;
  uint32_t start = 0;
  std::optional<bool> available;
};

Probe& TheProbe() {
  static Probe probe;
  return probe;
}

void Settle(Probe& probe, int timeoutMs) {
  if (probe.available) return;
  if (!probe.helper) {
    probe.available = false;
    return;
  }
  bool error = false;
  const std::optional<QByteArray> message = probe.helper->Next(timeoutMs, &error);
  if (!message && !error) return;  // still waiting
  probe.available = IsGreeting(message);
  // The helper that answered is kept as the spare.
  if (*probe.available) {
    probe.helper->greeted = true;
    KeepSpare(std::move(probe.helper));
  }
  probe.helper.reset();
}

}  // namespace

void StartFlashRuntimeProbe() {
  Probe& probe = TheProbe();
  if (probe.available || probe.helper) return;
  FlashHelperLimits limits;
  probe.helper = std::make_unique<FlashHelperProcess>();
  probe.start = GetTickCount();
  if (!probe.helper->Start(limits) || !probe.helper->Greet()) {
    probe.helper.reset();
    probe.available = false;
  }
}

bool FlashRuntimeAvailable() {
  Probe& probe = TheProbe();
  if (!probe.available && !probe.helper) StartFlashRuntimeProbe();
  const int limit = FlashHelperLimits{}.greetingMs;
  const int waited = static_cast<int>(GetTickCount() - probe.start);
  Settle(probe, std::max(limit - waited, 0));
  if (!probe.available) {
    probe.helper.reset();
    probe.available = false;
  }
  return *probe.available;
}

qint64 SpareFlashHelperPid() {
  const Spare& spare = TheSpare();
  return spare.helper ? spare.helper->pid() : 0;
}

void EndSpareFlashHelper() { TheSpare().helper.reset(); }

FlashHostFactory RuffleFlashHostFactory() {
  return []() -> std::unique_ptr<FlashHost> {
    if (!FlashRuntimeAvailable()) return nullptr;
    return std::make_unique<RuffleFlashHost>();
  };
}

}  // namespace orvane
