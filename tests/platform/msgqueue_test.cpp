/*
 * Exercises the notification queue: worker threads post to a registered target, and the callback
 * runs only when the owning thread dispatches. Each delivery is written into a Received on the
 * test's stack, so the target is unregistered before that object goes away. The later tests cover
 * the condition wait, the pump hook and the shortest time a pump may take.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/msgqueue.h"

namespace {

// The three vectors run in parallel: index i is the same delivery in each. They need no lock,
// because Record runs on the dispatching thread, which also reads them.
struct Received {
  std::vector<uint32_t> messages;
  std::vector<std::thread::id> threads;
  std::vector<intptr_t> lParams;
};

void Record(void* context, uint32_t message, uintptr_t, intptr_t lParam) {
  auto* r = static_cast<Received*>(context);
  r->messages.push_back(message);
  r->threads.push_back(std::this_thread::get_id());
  r->lParams.push_back(lParam);
}

TEST(MessageQueue, MessagesPostedByWorkersArriveInOrderOnTheOwningThread) {
  Received r;
  const plat::NotifyHandle target = plat::RegisterNotifyTarget(&Record, &r);
  ASSERT_NE(target, 0u);
  std::thread worker([&] {
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(plat::PostNotify(target, 1000 + i, 0, -i));
  });
  // Joining first means all 50 posts are queued, so one dispatch must return exactly 50.
  worker.join();
  EXPECT_TRUE(r.messages.empty()) << "nothing is delivered before the owner dispatches";
  EXPECT_EQ(plat::DispatchPendingMessages(), 50);
  ASSERT_EQ(r.messages.size(), 50u);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(r.messages[i], 1000u + i);
    EXPECT_EQ(r.lParams[i], -i);
    EXPECT_EQ(r.threads[i], std::this_thread::get_id());
  }
  plat::UnregisterNotifyTarget(target);
}

TEST(MessageQueue, ClosedOrUnknownTargetsDropMessages) {
  Received r;
  const plat::NotifyHandle target = plat::RegisterNotifyTarget(&Record, &r);
  ASSERT_TRUE(plat::PostNotify(target, 1, 0, 0));
  // Message 1 was accepted while the target was open, yet closing discards it: the dispatch below
  // counts 0.
  plat::UnregisterNotifyTarget(target);
  EXPECT_FALSE(plat::PostNotify(target, 2, 0, 0));
  EXPECT_FALSE(plat::PostNotify(0, 3, 0, 0));
  EXPECT_EQ(plat::DispatchPendingMessages(), 0);
  EXPECT_TRUE(r.messages.empty());
  // A missing callback yields handle 0, the same value PostNotify refuses above.
  EXPECT_EQ(plat::RegisterNotifyTarget(nullptr, nullptr), 0u);
}

TEST(MessageQueue, WaitDispatchingDeliversWhileWaitingAndHonoursItsTimeout) {
  Received r;
  const plat::NotifyHandle target = plat::RegisterNotifyTarget(&Record, &r);
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    for (int i = 0; i < 5; ++i) {
      plat::PostNotify(target, 7, 0, i);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    finished = true;
  });
  // Both parts are needed: the worker can set the flag while its last message is still queued.
  EXPECT_TRUE(plat::WaitDispatching([&] { return finished.load() && r.messages.size() == 5; }, 10, 10000));
  worker.join();
  EXPECT_EQ(r.messages.size(), 5u);
  EXPECT_FALSE(plat::WaitDispatching([] { return false; }, 1, 20));
  plat::UnregisterNotifyTarget(target);
}

TEST(MessageQueue, PumpRunsTheHook) {
  static std::atomic<int> hookRuns{0};
  plat::SetPumpHook([] { ++hookRuns; });
  plat::PumpMessagesFor(15);
  // The hook is set through a free function and would outlast this test if it were not cleared.
  plat::SetPumpHook(nullptr);
  EXPECT_GT(hookRuns.load(), 0);
}

}  // namespace

namespace {

TEST(MessageQueue, PumpWaitsAtLeastTheTimeAsked) {
  // A pump that returned early would make the fixed pauses between blocks short.
  for (int i = 0; i < 20; ++i) {
    // The steady clock cannot be set back, so a clock change cannot fake a short pump.
    const auto start = std::chrono::steady_clock::now();
    plat::PumpMessagesFor(3);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3));
  }
}

}  // namespace
