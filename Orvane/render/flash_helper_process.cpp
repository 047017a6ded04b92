#include "render/flash_helper_process.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "core/app_paths.h"
#include "platform/byte_reader.h"
#include "platform/process_memory.h"
#include "render/flash_messages.h"
#include "render/flash_wire.h"

namespace orvane {
namespace {

QString HelperOf(const FlashHelperLimits& limits) {
  return limits.helper.isEmpty() ? FlashHelperPath() : limits.helper;
}
QString RuntimeOf(const FlashHelperLimits& limits) {
  return limits.runtime.isEmpty() ? FlashRuntimePath() : limits.runtime;
}

}  // namespace

QString FlashHelperPath() { return ExecutableFolder() + QStringLiteral("orvane_flashhost"); }
QString FlashRuntimePath() { return InstalledResourceFolder() + QStringLiteral("flashruntime"); }

bool FlashHelperInstalled(const FlashHelperLimits& limits) {
  const QFileInfo info(HelperOf(limits));
  return info.isAbsolute() && info.isFile() && info.isExecutable() &&
         QFileInfo(RuntimeOf(limits) + QStringLiteral("/ruffle.js")).isFile();
}

QProcessEnvironment FlashHelperEnvironment(const QProcessEnvironment& from) {
  // The helper sets its own home, display and engine switches; it needs the
  // program's search paths (a build's or an installation's libraries), its
  // fonts and locale, and, in the program's sanitizer builds, their options.
  static const char* const kNames[] = {
      "PATH",           "LD_LIBRARY_PATH", "TMPDIR",          "TZ",          "LANG",        "LANGUAGE",
      "LC_ALL",         "LC_CTYPE",        "LC_MESSAGES",     "LC_NUMERIC",  "LC_TIME",     "LC_COLLATE",
      "FONTCONFIG_FILE", "FONTCONFIG_PATH", "ASAN_OPTIONS",   "LSAN_OPTIONS", "UBSAN_OPTIONS",
      "ORVANE_FLASHHOST_DEBUG"};
  QProcessEnvironment env;
  for (const char* name : kNames) {
    const QString key = QString::fromLatin1(name);
    if (from.contains(key)) env.insert(key, from.value(key));
  }
  return env;
}

int64_t ProcessTreeMemory(qint64 pid) { return plat::ProcessTreeResident(static_cast<long>(pid)); }

FlashHelperProcess::FlashHelperProcess() = default;

FlashHelperProcess::~FlashHelperProcess() { Kill(); }

bool FlashHelperProcess::Start(const FlashHelperLimits& limits) {
  if (process_ || !FlashHelperInstalled(limits)) return false;
  helper_ = HelperOf(limits);
  runtime_ = RuntimeOf(limits);
  memoryBytes_ = limits.memoryBytes;
  process_ = new QProcess;
  process_->setProgram(helper_);
  // The helper holds the same limit itself from its start, so that a movie
  // that swells while it loads (before any capture is asked) ends it too.
  process_->setArguments({QStringLiteral("--runtime"), runtime_, QStringLiteral("--memory-limit"),
                          QString::number(memoryBytes_)});
  process_->setProcessEnvironment(FlashHelperEnvironment(QProcessEnvironment::systemEnvironment()));
  if (!qEnvironmentVariableIsSet("ORVANE_FLASHHOST_DEBUG"))
    process_->setStandardErrorFile(QProcess::nullDevice());
  else
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_->setChildProcessModifier([] {
    setsid();
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
  });
  // Started now (the fork and exec), not waited for: a helper that does not
  // run fails its first request.
  process_->start(QIODevice::ReadWrite);
  return process_->state() != QProcess::NotRunning;
}

bool FlashHelperProcess::Runs(const FlashHelperLimits& limits) const {
  return helper_ == HelperOf(limits) && runtime_ == RuntimeOf(limits) && memoryBytes_ == limits.memoryBytes;
}

bool FlashHelperProcess::Greet() {
  if (greetSent_) return true;
  greetSent_ = Send(kFlashHello, {});
  return greetSent_;
}

void FlashHelperProcess::Kill() {
  QProcess* process = process_;
  process_ = nullptr;
  if (!process) return;
  if (process->state() == QProcess::NotRunning) {
    delete process;
    return;
  }
  const qint64 pid = process->processId();
  if (pid > 0) ::kill(static_cast<pid_t>(-pid), SIGKILL);
  process->kill();
  // Reaped once it has ended, on the event loop; what is left at the
  // application's end goes with it.
  QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
  if (QCoreApplication* app = QCoreApplication::instance()) process->setParent(app);
}

void FlashHelperProcess::Pump() {
  if (!process_) return;
  // Zero time limits: only what the pipes take or hold now.
  if (process_->bytesToWrite() > 0) process_->waitForBytesWritten(0);
  process_->waitForReadyRead(0);
}

bool FlashHelperProcess::Send(uint8_t kind, const QByteArray& payload) {
  if (!process_ || process_->state() == QProcess::NotRunning) return false;
  const QByteArray message = FlashMessage(kind, payload);
  if (process_->write(message) != message.size()) return false;
  Pump();
  return true;
}

std::optional<QByteArray> FlashHelperProcess::Next(bool* error) {
  *error = false;
  if (!process_) {
    *error = true;
    return std::nullopt;
  }
  Pump();
  buffer_ += process_->readAllStandardOutput();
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
  if (process_->state() == QProcess::NotRunning) *error = true;
  return std::nullopt;
}

qint64 FlashHelperProcess::pid() const {
  return process_ && process_->state() != QProcess::NotRunning ? process_->processId() : 0;
}

}  // namespace orvane
