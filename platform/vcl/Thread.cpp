/*
 * Runs each TThread's Execute on a detached thread. Completion and termination requests are kept
 * under the object's own mutex and announced through its condition variable. A process-wide count
 * of running threads lets WaitForThreads block until every started thread has left Run.
 */
#include "platform/vcl/Thread.h"

#include <thread>

#include "platform/vcl/Forms.h"

namespace vcl {

namespace {
std::mutex gFreeMutex;
std::condition_variable gFreeDone;
int gFreeRunning = 0;
}  // namespace

TThread::~TThread() = default;

void TThread::Start() {
  {
    std::lock_guard lock(FMutex);
    if (FStarted) return;
    FStarted = true;
  }
  {
    std::lock_guard lock(gFreeMutex);
    ++gFreeRunning;
  }
  // Nothing joins the detached thread, so Run's own bookkeeping is the only sign that it ended.
  std::thread([this] { Run(); }).detach();
}

void TThread::Run() {
  try {
    Execute();
  } catch (...) {
    // An error inside Execute ends the thread, never the program.
  }
  if (FreeOnTerminate) {
    // After this no member may be touched, which is why the running count below is global.
    delete this;
  } else {
    {
      std::lock_guard lock(FMutex);
      FFinished = true;
    }
    FWake.notify_all();
  }
  {
    std::lock_guard lock(gFreeMutex);
    --gFreeRunning;
  }
  gFreeDone.notify_all();
}

void TThread::Terminate() {
  {
    std::lock_guard lock(FMutex);
    FTerminated = true;
  }
  FWake.notify_all();
}

void TThread::WaitFor() {
  std::unique_lock lock(FMutex);
  // Returns at once for a thread that was never started.
  FWake.wait(lock, [&] { return FFinished || !FStarted; });
}

bool TThread::WaitTerminated(std::chrono::milliseconds timeout) {
  std::unique_lock lock(FMutex);
  return FWake.wait_for(lock, timeout, [&] { return FTerminated.load(); });
}

void TThread::Synchronize(const std::function<void()>& call) {
  Application().Synchronize(call);
}

bool TThread::WaitForThreads(std::chrono::milliseconds limit) {
  std::unique_lock lock(gFreeMutex);
  return gFreeDone.wait_for(lock, limit, [] { return gFreeRunning == 0; });
}

}  // namespace vcl
