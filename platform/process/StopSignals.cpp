#include "platform/process/StopSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace process {

namespace {

std::atomic<bool> gStop{false};
int gPipe[2] = {-1, -1};
std::once_flag gInstalled;

static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

void OnStopSignal(int) {
  const int saved = errno;
  gStop.store(true);
  const char byte = 1;
  // A full pipe already says the same; the result does not matter.
  [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

void InstallStopHandlers() {
  std::call_once(gInstalled, [] {
    if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) gPipe[0] = gPipe[1] = -1;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t held;
    sigemptyset(&held);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
      ::sigaction(signal, &action, nullptr);
      sigaddset(&held, signal);
    }
    // A program that replaced itself with this one held them back (RunHelperInstead): one that
    // came meanwhile arrives now, at the handler.
    ::pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
  });
}

void IgnoreBrokenPipes() {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGPIPE, &action, nullptr);
}

bool StopRequested() {
  return gStop.load();
}

int StopDescriptor() {
  return gPipe[0];
}

}  // namespace process
