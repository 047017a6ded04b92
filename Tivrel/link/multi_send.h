// Program, file and settings transfers to one or many targets: one worker
// per network target, one worker for the serial targets in turn, while the
// calling thread waits and dispatches its messages.
#pragma once

#include <functional>
#include <thread>

namespace tivrel {

// The pause between the starts of two program-send workers.
constexpr int kProgramWorkerSpacingMs = 33;

// Starts a worker thread into out; false when no thread can be had. Tests
// put a starter of their own here to see what a failed start does.
using WorkerStarter = bool (*)(std::thread& out, std::function<void()> job);
WorkerStarter& StartWorker();

}  // namespace tivrel
