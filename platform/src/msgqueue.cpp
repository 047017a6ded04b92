/*
 * Delivers posted messages to callbacks on the thread that registered them. Registration records
 * the calling thread as owner and gives it a queue; a post looks up the target and appends to its
 * owner's queue. The owner must then call DispatchPendingMessages, directly or through
 * PumpMessagesFor or WaitDispatching, because posting alone runs no callback. One registry mutex
 * guards targets, queues and messages, and it is released before a callback runs.
 */
#include "platform/msgqueue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace plat {
namespace {

struct Message {
  NotifyHandle target;
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
};

struct ThreadQueue {
  std::deque<Message> messages;
  std::condition_variable arrived;
};

struct Target {
  NotifyProc proc;
  void* context;
  std::thread::id owner;
};

struct Registry {
  // Also the mutex that arrived is waited on with, so a post cannot slip in between the check for
  // messages and the sleep.
  std::mutex mutex;
  std::unordered_map<NotifyHandle, Target> targets;
  std::unordered_map<std::thread::id, std::shared_ptr<ThreadQueue>> queues;
  // Counts up for each target, so 0 stays free to mean "no target".
  NotifyHandle next = 0x1000;
};

Registry& Reg() {
  static Registry* r = new Registry;  // never destroyed: workers may post during exit
  return *r;
}

std::atomic<void (*)()> g_pumpHook{nullptr};

// Drops the queue of a thread that ends without owning a target, so that
// short-lived worker threads leave nothing behind.
struct ThreadQueueReaper {
  ~ThreadQueueReaper() {
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    const auto id = std::this_thread::get_id();
    // A target that is still registered keeps its owner's queue, with the messages already posted
    // to it.
    for (const auto& [handle, target] : r.targets)
      if (target.owner == id) return;
    r.queues.erase(id);
  }
};

// Called by a thread before it gets a queue of its own.
void ArmQueueReaper() { thread_local ThreadQueueReaper reaper; }

std::shared_ptr<ThreadQueue> QueueOf(Registry& r, std::thread::id id) {
  auto& q = r.queues[id];
  if (!q) q = std::make_shared<ThreadQueue>();
  return q;
}

}  // namespace

NotifyHandle RegisterNotifyTarget(NotifyProc proc, void* context) {
  if (!proc) return 0;
  ArmQueueReaper();
  Registry& r = Reg();
  std::lock_guard lock(r.mutex);
  NotifyHandle h = r.next++;
  r.targets[h] = Target{proc, context, std::this_thread::get_id()};
  QueueOf(r, std::this_thread::get_id());
  return h;
}

void UnregisterNotifyTarget(NotifyHandle target) {
  Registry& r = Reg();
  std::lock_guard lock(r.mutex);
  auto it = r.targets.find(target);
  if (it == r.targets.end()) return;
  auto q = QueueOf(r, it->second.owner);
  // Messages still queued for this target are dropped with it, so the owner does not dispatch them
  // later.
  std::erase_if(q->messages, [&](const Message& m) { return m.target == target; });
  r.targets.erase(it);
}

bool IsNotifyTarget(NotifyHandle target) {
  Registry& r = Reg();
  std::lock_guard lock(r.mutex);
  return r.targets.count(target) != 0;
}

bool PostNotify(NotifyHandle target, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (!target) return false;
  Registry& r = Reg();
  std::lock_guard lock(r.mutex);
  auto it = r.targets.find(target);
  if (it == r.targets.end()) return false;
  auto q = QueueOf(r, it->second.owner);
  q->messages.push_back(Message{target, message, wParam, lParam});
  q->arrived.notify_all();
  return true;
}

// Loops until the queue is empty, so messages that callbacks post to their own thread are handled
// in the same call. The count covers callbacks run, not messages discarded because their target is
// gone.
int DispatchPendingMessages() {
  Registry& r = Reg();
  int count = 0;
  for (;;) {
    Message m;
    Target t;
    {
      std::lock_guard lock(r.mutex);
      auto qit = r.queues.find(std::this_thread::get_id());
      if (qit == r.queues.end() || qit->second->messages.empty()) break;
      m = qit->second->messages.front();
      qit->second->messages.pop_front();
      auto tit = r.targets.find(m.target);
      if (tit == r.targets.end()) continue;
      t = tit->second;
    }
    // Runs from copies and without the mutex, which is not recursive: a callback that posts or
    // registers would otherwise deadlock. The message is already off the queue, so a nested
    // dispatch does not repeat it.
    t.proc(t.context, m.message, m.wParam, m.lParam);
    ++count;
  }
  if (auto hook = g_pumpHook.load()) hook();
  return count;
}

void SetPumpHook(void (*hook)()) { g_pumpHook.store(hook); }

namespace {

// Sleeps up to the given time, waking early when a message arrives for this thread.
void WaitForMessage(std::chrono::steady_clock::duration wait) {
  if (wait <= std::chrono::steady_clock::duration::zero()) return;
  ArmQueueReaper();
  Registry& r = Reg();
  std::unique_lock lock(r.mutex);
  auto q = QueueOf(r, std::this_thread::get_id());
  // The predicate returns at once if a message is already queued, and goes back to sleep after a
  // spurious wakeup.
  q->arrived.wait_for(lock, wait, [&] { return !q->messages.empty(); });
}

void WaitForMessage(int ms) { WaitForMessage(std::chrono::milliseconds(ms)); }

}  // namespace

// Dispatches at least once, even when ms is 0 or negative.
void PumpMessagesFor(int ms) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    DispatchPendingMessages();
    const auto left = end - Clock::now();
    if (left <= Clock::duration::zero()) break;
    // With a pump hook (a GUI event loop) we must come back often.
    WaitForMessage(g_pumpHook.load() ? std::min<Clock::duration>(left, std::chrono::milliseconds(5)) : left);
  }
}

// Tests done before the time limit, so a condition met during the last slice still counts. The
// slice bounds how long a change that posts no message goes unnoticed. With sliceMs 50, timeoutMs
// 120 and no messages, the checks fall at about 0, 50, 100 and 150 ms, and the last returns false.
// A negative timeoutMs waits without limit.
bool WaitDispatching(const std::function<bool()>& done, int sliceMs, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  if (sliceMs < 1) sliceMs = 1;
  for (;;) {
    DispatchPendingMessages();
    if (done()) return true;
    if (timeoutMs >= 0 && Clock::now() - start >= std::chrono::milliseconds(timeoutMs)) return false;
    WaitForMessage(sliceMs);
  }
}

}  // namespace plat
