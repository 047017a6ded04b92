// KX_Send and the multi-target exports.
//
// Every target has an entry with a result slot and a done flag of its own:
// a controller may answer with any status, the pending marker's value
// included, so the slot alone cannot tell that a worker has finished. A
// worker writes its slot and then the flag as its last acts; the calling
// thread waits for every flag and joins every worker before it returns, so
// no worker outlives the caller's arrays.
//
// A call takes the cancel generation when it starts, and every one of its
// targets keeps to it: a cancel made during the call ends each target that
// has not finished, whether it is generating its data, waiting for its turn
// on the serial worker or in its block loop. A call that starts after the
// cancel runs normally.
#include "link/multi_send.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <system_error>
#include <vector>

#include "generator/program_set.h"
#include "link/cancel.h"
#include "link/links.h"
#include "link/settings.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/msgqueue.h"
#include "link/export_guard.h"

namespace tivrel {
namespace {

// Which statuses and results are posted: program sends post whenever the
// target names a notify target; file and settings transfers only when it
// also names a result message.
enum class Posting { Program, File };

struct SendEntry {
  CommTarget target{};
  ProgramSet* set = nullptr;
  const uint8_t* data = nullptr;
  size_t size = 0;
  uint64_t cancelGeneration = 0;  // the call's
  std::atomic<int> result{RESULT_PENDING};
  std::atomic<bool> done{false};
};

void Post(const SendEntry& e, Posting posting, int value) {
  const CommTarget& t = e.target;
  if (!t.notifyWindow || (posting == Posting::File && t.resultMessage == 0)) return;
  plat::PostNotify(t.notifyWindow, t.resultMessage, t.messageParam, value);
}

// The last acts of a target's work: the result is posted, then stored, then
// the entry is marked done and the waiting thread woken.
void Finish(SendEntry& e, Posting posting, int result, plat::NotifyHandle wake) {
  Post(e, posting, result);
  e.result.store(result);
  e.done.store(true);
  plat::PostNotify(wake, 0, 0, 0);
}

bool Cancelled(const SendEntry& e) { return CancelRequestedSince(e.cancelGeneration); }

void SendProgram(SendEntry& e, plat::NotifyHandle wake) {
  if (IsRefusedHandle(e.set)) {
    Finish(e, Posting::Program, KX_ERR_INVALID_HANDLE, wake);
    return;
  }
  if (Cancelled(e)) {
    Finish(e, Posting::Program, KX_ERR_CANCELLED, wake);
    return;
  }
  Post(e, Posting::Program, SEND_STATUS_GENERATING);
  int rc = KX_GenerateProgramData(e.set);
  if (rc == 0 && Cancelled(e)) rc = KX_ERR_CANCELLED;  // generating takes long; nothing is sent then
  if (rc == 0) {
    Post(e, Posting::Program, SEND_STATUS_SENDING);
    // A disk takes the data file's bytes straight from the file: copying them
    // through the mapping would fault every page of it in.
    const plat::Fd dataFile(e.target.linkType == LINK_USB_DISK ? e.set->mapping.OpenMappedFile() : -1);
    rc = SendCommandSince(e.cancelGeneration, nullptr, nullptr, &e.target, CMD_SEND_PROGRAM, e.set->data(),
                          e.set->dataSize(), 0, 0, dataFile.get());
  }
  Finish(e, Posting::Program, rc, wake);
}

void SendData(SendEntry& e, uint16_t command, plat::NotifyHandle wake) {
  if (Cancelled(e)) {
    Finish(e, Posting::File, KX_ERR_CANCELLED, wake);
    return;
  }
  Post(e, Posting::File, SEND_STATUS_SENDING);
  const int rc = SendCommandSince(e.cancelGeneration, nullptr, nullptr, &e.target, command, e.data, e.size, 0, 0);
  Finish(e, Posting::File, rc, wake);
}

void IgnoreWake(void*, uint32_t, uintptr_t, intptr_t) {}

bool StartThread(std::thread& out, std::function<void()> job) {
  try {
    out = std::thread(std::move(job));
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

// The entries, workers and wait of one multi-target call.
class Batch {
 public:
  Batch(const CommTarget* targets, int count, Posting posting)
      : entries_(std::make_unique<SendEntry[]>(size_t(count))), count_(count), posting_(posting) {
    const uint64_t generation = CancelGeneration();
    for (int i = 0; i < count; ++i) {
      entries_[size_t(i)].target = targets[i];
      entries_[size_t(i)].cancelGeneration = generation;
    }
    wake_ = plat::RegisterNotifyTarget(&IgnoreWake, nullptr);
  }
  ~Batch() {
    JoinAll();
    plat::UnregisterNotifyTarget(wake_);
  }
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

  int count() const { return count_; }
  SendEntry& operator[](int i) { return entries_[size_t(i)]; }
  void Finish(SendEntry& e, int result) { tivrel::Finish(e, posting_, result, wake_); }
  void FinishAll(int result) {
    for (int i = 0; i < count_; ++i) Finish((*this)[i], result);
  }
  plat::NotifyHandle wake() const { return wake_; }

  // Starts a worker that serves the given entries; when none can be had
  // they get their result at once.
  void Start(std::function<void()> job, const std::vector<SendEntry*>& serves) {
    std::thread t;
    if (StartWorker()(t, std::move(job))) {
      threads_.push_back(std::move(t));
      return;
    }
    for (SendEntry* e : serves) Finish(*e, KX_ERR_NO_WORKER);
  }

  // Waits until every entry is done, dispatching the calling thread's
  // messages (the last results too), joins the workers and copies the results.
  void Complete(int* results) {
    plat::WaitDispatching(
        [this] {
          for (int i = 0; i < count_; ++i)
            if (!entries_[size_t(i)].done.load()) return false;
          return true;
        },
        2);
    plat::DispatchPendingMessages();
    JoinAll();
    if (results)
      for (int i = 0; i < count_; ++i) results[i] = entries_[size_t(i)].result.load();
  }

 private:
  void JoinAll() {
    for (std::thread& t : threads_)
      if (t.joinable()) t.join();
    threads_.clear();
  }

  std::unique_ptr<SendEntry[]> entries_;
  int count_;
  Posting posting_;
  plat::NotifyHandle wake_ = 0;
  std::vector<std::thread> threads_;
};

bool RefusedForGroups(int linkType) { return linkType == LINK_UDP || linkType > LINK_SERIAL; }

std::vector<SendEntry*> SerialEntries(Batch& batch) {
  std::vector<SendEntry*> serial;
  for (int i = 0; i < batch.count(); ++i)
    if (batch[i].target.linkType == LINK_SERIAL) serial.push_back(&batch[i]);
  return serial;
}

int RefuseCall(int* results, int count, int code) {
  if (results)
    for (int i = 0; i < count; ++i) results[i] = code;
  return code;
}

// Runs a multi-target call; memory that cannot be had for its arrays or
// buffers ends it with a code for every target instead of an exception
// through the C interface (a batch joins its workers even then).
template <class Fn>
int Guarded(int* results, int count, Fn&& call) {
  try {
    return call();
  } catch (const std::bad_alloc&) {
    return RefuseCall(results, count, KX_ERR_OUT_OF_RANGE);
  }
}

// Program sends: sets[i] for target i, or one set for all.
int SendPrograms(const CommTarget* targets, ProgramSet* const* sets, ProgramSet* one, int* results, int count) {
  if (count <= 0) return 0;
  if (!targets) return RefuseCall(results, count, KX_ERR_INVALID_ARGUMENT);
  Batch batch(targets, count, Posting::Program);
  for (int i = 0; i < count; ++i) {
    SendEntry& e = batch[i];
    e.set = sets ? sets[i] : one;
    const int type = e.target.linkType;
    if (RefusedForGroups(type)) {
      batch.Finish(e, KX_ERR_NO_GROUP_SEND);
      continue;
    }
    if (type == LINK_SERIAL) continue;
    batch.Start([&e, wake = batch.wake()] { SendProgram(e, wake); }, {&e});
    // Spread the connects (and the generating) of the network targets.
    if (i + 1 < count) plat::PumpMessagesFor(kProgramWorkerSpacingMs);
  }
  const std::vector<SendEntry*> serial = SerialEntries(batch);
  if (!serial.empty())
    batch.Start(
        [serial, wake = batch.wake()] {
          for (SendEntry* e : serial) SendProgram(*e, wake);
        },
        serial);
  batch.Complete(results);
  return 0;
}

// A payload to every accepted target. serialTogether: one worker serves the
// serial targets in turn; otherwise each target has its own.
int SendPayload(Batch& batch, const std::vector<uint8_t>& payload, uint16_t command, int groupMode,
                bool serialTogether, int* results) {
  for (int i = 0; i < batch.count(); ++i) {
    SendEntry& e = batch[i];
    const int type = e.target.linkType;
    if (groupMode != 0 && RefusedForGroups(type)) {
      batch.Finish(e, KX_ERR_NO_GROUP_SEND);
      continue;
    }
    e.data = payload.data();
    e.size = payload.size();
    if (type == LINK_SERIAL && serialTogether) continue;
    batch.Start([&e, command, wake = batch.wake()] { SendData(e, command, wake); }, {&e});
  }
  if (serialTogether) {
    std::vector<SendEntry*> serial;
    for (SendEntry* e : SerialEntries(batch))
      if (!e->done.load()) serial.push_back(e);
    if (!serial.empty())
      batch.Start(
          [serial, command, wake = batch.wake()] {
            for (SendEntry* e : serial) SendData(*e, command, wake);
          },
          serial);
  }
  batch.Complete(results);
  return 0;
}

// Reads the file of a file export: 0, -12 (missing, unreadable, not a
// regular file, or changed while read) or KX_ERR_FILE_TOO_LARGE.
int ReadPayloadFile(const kxchar* path, uint64_t maxBytes, std::vector<uint8_t>& out) {
  if (!path) return KX_ERR_OPEN_FILE;
  const std::string file = PathFromWide(std::u16string_view(path, plat::Utf16Length(path)));
  struct stat st {};
  if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return KX_ERR_OPEN_FILE;
  if (static_cast<uint64_t>(st.st_size) > maxBytes) return KX_ERR_FILE_TOO_LARGE;
  if (!plat::ReadWholeFile(file, out, static_cast<size_t>(maxBytes))) return KX_ERR_OPEN_FILE;
  if (out.size() != static_cast<uint64_t>(st.st_size)) return KX_ERR_OPEN_FILE;
  return 0;
}

int SendFile(const CommTarget* targets, const kxchar* path, int* results, int count, int groupMode,
             uint16_t command, uint64_t maxBytes, bool serialTogether) {
  if (count <= 0) return 0;
  if (!targets) return RefuseCall(results, count, KX_ERR_INVALID_ARGUMENT);
  Batch batch(targets, count, Posting::File);
  std::vector<uint8_t> data;
  if (int rc = ReadPayloadFile(path, maxBytes, data)) {
    batch.FinishAll(rc);
    batch.Complete(results);
    return 0;
  }
  return SendPayload(batch, data, command, groupMode, serialTogether, results);
}

}  // namespace

WorkerStarter& StartWorker() {
  static WorkerStarter starter = &StartThread;
  return starter;
}

}  // namespace tivrel

using namespace tivrel;

KX_API int KX_Send(const CommTarget* target, ProgramSet* set) {
  return tivrel::Guarded([&]() -> int {
    if (!target) return KX_ERR_INVALID_ARGUMENT;
    SendEntry entry;
    entry.cancelGeneration = CancelGeneration();
    entry.target = *target;
    entry.set = set;
    const int rc = RunOnWorker([&entry] {
      SendProgram(entry, 0);
      return entry.result.load();
    });
    plat::DispatchPendingMessages();  // the result message too reaches the caller within the call
    return rc;
  });
}

KX_API int KX_MultiSend(const CommTarget* targets, ProgramSet* const* sets, int* results, int count) {
  return tivrel::Guarded([&]() -> int {
    return Guarded(results, count, [&] { return SendPrograms(targets, sets, nullptr, results, count); });
  });
}

KX_API int KX_MultiSendOne(const CommTarget* targets, ProgramSet* set, int* results, int count) {
  return tivrel::Guarded([&]() -> int {
    return Guarded(results, count, [&] { return SendPrograms(targets, nullptr, set, results, count); });
  });
}

KX_API int KX_MultiUpdateCPU(const CommTarget* targets, const kxchar* path, int* results, int count, int groupMode) {
  return tivrel::Guarded([&]() -> int {
    return Guarded(results, count, [&] {
      return SendFile(targets, path, results, count, groupMode, CMD_UPDATE_CPU, std::numeric_limits<uint32_t>::max(),
                      true);
    });
  });
}

KX_API int KX_MultiUpdateFPGA(const CommTarget* targets, const kxchar* path, int* results, int count, int groupMode) {
  return tivrel::Guarded([&]() -> int {
    return Guarded(results, count, [&] {
      return SendFile(targets, path, results, count, groupMode, CMD_UPDATE_FPGA, KX_FPGA_MAX_BYTES, false);
    });
  });
}

KX_API int KX_MultiSendFont(const CommTarget* targets, const kxchar* path, int* results, int count, int groupMode) {
  return tivrel::Guarded([&]() -> int {
    return Guarded(results, count, [&] {
      return SendFile(targets, path, results, count, groupMode, CMD_SEND_FONT, std::numeric_limits<uint32_t>::max(),
                      true);
    });
  });
}

KX_API int KX_SetLedAllSettingInfo(const CommTarget* targets, const AllSettingsRecord* record, int* results, int count,
                                   int groupMode) {
  return tivrel::Guarded([&]() -> int {
    if (count <= 0) return 0;
    if (!targets || !record) return RefuseCall(results, count, KX_ERR_INVALID_ARGUMENT);
    return Guarded(results, count, [&] {
      const std::vector<uint8_t> payload = BuildSettingsPayload(*record, LocalTimeNow());
      Batch batch(targets, count, Posting::File);
      return SendPayload(batch, payload, CMD_SET_PARAMS, groupMode, true, results);
    });
  });
}
