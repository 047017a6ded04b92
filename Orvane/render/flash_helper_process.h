// One Flash helper process (orvane_flashhost): started in a process group
// of its own with an environment of only what it needs, its messages
// framed by their length (render/flash_wire.h). Nothing here waits for the
// helper: requests are queued and written as the pipe takes them, answers
// are read as they come, and a helper that is ended is reaped later.
// User-interface thread only.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <cstdint>
#include <optional>

class QProcess;

namespace orvane {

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
// Whether the helper and runtime that limits name are there (nothing is run).
bool FlashHelperInstalled(const FlashHelperLimits& limits);

// The helper's environment taken from the program's: the names it needs to
// find its libraries, fonts, locale and temporary folder, and nothing else,
// least of all what would switch the engine's sandbox off or open it to a
// debugger.
QProcessEnvironment FlashHelperEnvironment(const QProcessEnvironment& from);

// The resident memory of a process and all its descendants, in bytes.
int64_t ProcessTreeMemory(qint64 pid);

class FlashHelperProcess {
 public:
  FlashHelperProcess();
  ~FlashHelperProcess();  // Kill
  FlashHelperProcess(const FlashHelperProcess&) = delete;
  FlashHelperProcess& operator=(const FlashHelperProcess&) = delete;

  // Starts the helper; false when it is not there or cannot be run.
  bool Start(const FlashHelperLimits& limits);
  // Whether the helper runs the same program and runtime that limits name.
  bool Runs(const FlashHelperLimits& limits) const;

  // Queues a message; false when the helper has ended.
  bool Send(uint8_t kind, const QByteArray& payload);
  // The next whole message, if one has come; error set for a damaged or
  // oversized message or a helper that has ended.
  std::optional<QByteArray> Next(bool* error);
  // Ends the helper and its whole group at once; it is reaped later.
  void Kill();

  // Sends the greeting once; its answer is still to come.
  bool Greet();
  bool greetSent() const { return greetSent_; }
  // The greeting has been answered (by whoever read the answer).
  bool greeted = false;

  qint64 pid() const;
  // Told when the helper has written something or ended (nullptr once
  // ended by Kill).
  QProcess* process() const { return process_; }

 private:
  // Writes what the pipe takes now and reads what has come, without waiting.
  void Pump();

  QProcess* process_ = nullptr;
  QByteArray buffer_;
  QString helper_;
  QString runtime_;
  int64_t memoryBytes_ = 0;
  bool greetSent_ = false;
};

}  // namespace orvane
