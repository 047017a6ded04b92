// A process-wide message queue in place of posting window messages.
//
// A host registers a notify target with a callback; the target belongs to the
// registering thread. Any thread may post (message, wParam, lParam) to a
// target; the message waits in the owning thread's queue until that thread
// dispatches, which it does whenever it waits through PumpMessagesFor or
// WaitDispatching (the way a window thread keeps dispatching while it waits).
#pragma once

#include <cstdint>
#include <functional>

namespace plat {

using NotifyProc = void (*)(void* context, uint32_t message, uintptr_t wParam, intptr_t lParam);
using NotifyHandle = uintptr_t;  // 0 is never a target

NotifyHandle RegisterNotifyTarget(NotifyProc proc, void* context);
// Drops the target and every message still queued for it.
void UnregisterNotifyTarget(NotifyHandle target);
bool IsNotifyTarget(NotifyHandle target);

// Queues the message for the target's thread. False when the target is 0 or
// not registered (the message is dropped, as posting to a closed window is).
bool PostNotify(NotifyHandle target, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Dispatches the messages queued for the calling thread's targets, then runs
// the pump hook (if any). Returns the number of messages dispatched.
int DispatchPendingMessages();

// A hook that every pump of the given process runs after dispatching; Tivrel
// uses it to keep a Qt event loop alive on the thread that owns it.
void SetPumpHook(void (*hook)());

// Waits ms milliseconds, dispatching messages as they arrive.
void PumpMessagesFor(int ms);

// Dispatches, then checks done(), every sliceMs milliseconds (waking early
// when a message arrives) until done() is true. With timeoutMs >= 0 it gives
// up after that long and returns false.
bool WaitDispatching(const std::function<bool()>& done, int sliceMs, int timeoutMs = -1);

}  // namespace plat
