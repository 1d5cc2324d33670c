#pragma once
// TThread, the class library's thread: Execute runs on its own thread; Terminate asks it to end
// (and wakes WaitTerminated); Synchronize hands a call to the main thread and waits for it; with
// FreeOnTerminate the object deletes itself when Execute returns.
//
// A thread starts when Start is called on the finished object (a virtual Execute cannot run
// before the derived object exists); NewThread<T>(args…) makes one and starts it at once.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace forms {

class TThread {
 public:
  explicit TThread(bool CreateSuspended) : FCreateSuspended(CreateSuspended) {}
  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  void Start();
  void Terminate();
  bool Terminated() const { return FTerminated.load(); }
  std::atomic<bool> FreeOnTerminate{false};
  bool CreateSuspended() const { return FCreateSuspended; }
  // For a thread without FreeOnTerminate: waits until Execute has returned.
  void WaitFor();

  // Threads of ours still running; the program's end waits for them (bounded), so no thread
  // outlives the objects it uses. True when none is left.
  static bool WaitForThreads(std::chrono::milliseconds limit);

 protected:
  virtual void Execute() = 0;
  // Runs `call` on the main thread and waits; returns at once when the application has ended.
  void Synchronize(const std::function<void()>& call);
  // Waits up to `timeout` or until Terminate; true when terminated.
  bool WaitTerminated(std::chrono::milliseconds timeout);

 private:
  void Run();
  bool FCreateSuspended;
  std::atomic<bool> FTerminated{false};
  std::mutex FMutex;
  std::condition_variable FWake;
  bool FFinished = false;
  bool FStarted = false;
};

template <class T, class... Args>
T* NewThread(Args&&... args) {
  T* t = new T(std::forward<Args>(args)...);
  if (!t->CreateSuspended()) t->Start();
  return t;
}

}  // namespace forms
