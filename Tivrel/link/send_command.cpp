// SendCommand and the block loop's shared rules.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <system_error>
#include <thread>

#include "link/cancel.h"
#include "link/links.h"
#include "platform/msgqueue.h"

namespace tivrel {
namespace {

// The parameter block of a worker that the calling thread waits for.
struct WorkerBlock {
  const std::function<int()>* job = nullptr;
  std::atomic<int> result{RESULT_PENDING};
  // Set after the result: a controller may send any status, RESULT_PENDING's
  // value included, so the slot alone cannot tell that the worker is done.
  std::atomic<bool> done{false};
  plat::NotifyHandle wake = 0;  // the waiting thread's, told when done
};

void LinkThreadProc(WorkerBlock* block) {
  block->result.store((*block->job)());
  block->done.store(true);
  plat::PostNotify(block->wake, 0, 0, 0);
}

void IgnoreWake(void*, uint32_t, uintptr_t, intptr_t) {}

// How often the waiting thread looks in between messages: it is woken at
// once by every message and by the worker's end, so this only paces the
// host's own event loop (the pump hook).
constexpr int kWaitSliceMs = 5;

}  // namespace

int RunOnWorker(const std::function<int()>& job) {
  WorkerBlock block;
  block.job = &job;
  block.wake = plat::RegisterNotifyTarget(&IgnoreWake, nullptr);
  std::thread worker;
  try {
    worker = std::thread(LinkThreadProc, &block);
  } catch (const std::system_error&) {
    plat::UnregisterNotifyTarget(block.wake);
    return job();  // no thread to be had: the job runs here
  }
  plat::WaitDispatching([&] { return block.done.load(); }, kWaitSliceMs);
  worker.join();
  plat::UnregisterNotifyTarget(block.wake);
  return block.result.load();
}

int SendCommand(uint8_t* replyBuffer, int* replyLength, const CommTarget* target, uint16_t command,
                const uint8_t* payload, size_t length, int wantReply, int synchronous) {
  // A cancel requested before this point does not concern this command.
  return SendCommandSince(CancelGeneration(), replyBuffer, replyLength, target, command, payload, length, wantReply,
                          synchronous);
}

int SendCommandSince(uint64_t generation, uint8_t* replyBuffer, int* replyLength, const CommTarget* target,
                     uint16_t command, const uint8_t* payload, size_t length, int wantReply, int synchronous,
                     int payloadFile) {
  if (!target) return KX_ERR_INVALID_ARGUMENT;
  const int type = target->linkType;
  if (type == LINK_NONE) return 0;
  if (type < LINK_TCP || type > LINK_USB_DISK) return KX_ERR_LINK_TYPE;
  if (length > std::numeric_limits<uint32_t>::max()) return KX_ERR_OUT_OF_RANGE;
  if (length && !payload) return KX_ERR_INVALID_ARGUMENT;
  if (wantReply && (!replyBuffer || !replyLength || *replyLength < static_cast<int>(kMinReply)))
    return KX_ERR_INVALID_ARGUMENT;

  LinkCall call;
  call.target = *target;
  call.command = command;
  call.payload = payload;
  call.length = static_cast<uint32_t>(length);
  call.wantReply = wantReply != 0;
  if (call.wantReply) {
    call.replyBuffer = replyBuffer;
    call.replyLength = replyLength;
    call.replyCapacity = static_cast<size_t>(*replyLength);
  }
  call.cancelGeneration = generation;
  call.payloadFile = payloadFile;

  const LinkProc link = Links().byType[type];
  if (synchronous == 1 && type != LINK_USB_DISK) return RunOnWorker([&] { return link(call); });
  return link(call);
}

BlockTransfer::BlockTransfer(const LinkCall& call)
    : call_(call),
      blocks_(static_cast<uint32_t>(BlockCount(call.length))),
      capacity_(call.wantReply ? call.replyCapacity : kOwnReplyBuffer) {}

size_t BlockTransfer::Packet(uint32_t index, uint8_t* out) const {
  return BuildPacket(out, call_.target.cardAddress, call_.command, index, call_.payload, call_.length);
}

int BlockTransfer::Accept(size_t length) {
  if (call_.wantReply) *call_.replyLength = static_cast<int>(std::min(length, capacity_));
  return CheckReply(replyBuffer(), length, !call_.wantReply);
}

int BlockTransfer::Acknowledged(uint32_t index) {
  if (call_.target.notifyWindow) {
    const int percent = static_cast<int>((uint64_t(index) + 1) * 100 / blocks_);
    if (percent != lastPercent_) {
      lastPercent_ = percent;
      plat::PostNotify(call_.target.notifyWindow, call_.target.progressMessage, call_.target.messageParam, percent);
    }
  }
  return CancelRequestedSince(call_.cancelGeneration) ? KX_ERR_CANCELLED : 0;
}

void BlockPause() {
  // One wait of 10 ms that dispatches whatever arrives meanwhile; the pause
  // is never shorter, and longer only when messages arrive for this thread.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(10);
  plat::WaitDispatching([end] { return std::chrono::steady_clock::now() >= end; }, 10);
}

}  // namespace tivrel
