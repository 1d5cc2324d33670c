#include "platform/forms/Thread.h"

#include <thread>

#include "platform/forms/Forms.h"

namespace forms {

namespace {
// The count of running threads. Never destroyed: a thread may be ending while the program does.
struct Running {
  std::mutex mutex;
  std::condition_variable done;
  int count = 0;
};
Running& Threads() {
  static auto* running = new Running;
  return *running;
}
}  // namespace

TThread::~TThread() = default;

void TThread::Start() {
  {
    std::lock_guard lock(FMutex);
    if (FStarted) return;
    FStarted = true;
  }
  {
    std::lock_guard lock(Threads().mutex);
    ++Threads().count;
  }
  std::thread([this] { Run(); }).detach();
}

void TThread::Run() {
  try {
    Execute();
  } catch (...) {
    // An error inside Execute ends the thread, never the program.
  }
  if (FreeOnTerminate) {
    { std::lock_guard lock(FMutex); }  // a Terminate in progress has finished
    delete this;
  } else {
    // Under the lock, as WaitFor's caller may delete the object as soon as it sees the end.
    std::lock_guard lock(FMutex);
    FFinished = true;
    FWake.notify_all();
  }
  std::lock_guard lock(Threads().mutex);
  --Threads().count;
  Threads().done.notify_all();
}

void TThread::Terminate() {
  // Notified under the lock: a self-freeing thread takes the lock before it deletes itself, so it
  // cannot go while this call still touches it.
  std::lock_guard lock(FMutex);
  FTerminated = true;
  FWake.notify_all();
}

void TThread::WaitFor() {
  std::unique_lock lock(FMutex);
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
  std::unique_lock lock(Threads().mutex);
  return Threads().done.wait_for(lock, limit, [] { return Threads().count == 0; });
}

}  // namespace forms
