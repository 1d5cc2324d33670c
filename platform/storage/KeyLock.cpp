// Taking a key's lock with flock, trying again in short pauses up to a bound.
#include "platform/storage/KeyLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace storage::detail {

namespace {

// A writer holds the lock for one small file replacement (milliseconds, an fsync included); a
// holder that does not let go within this bound is stuck or slow beyond use, and the show must not
// wait on it: it goes on with what it has and a later start tries again. The bound leaves room for
// a busy machine, where several writers in a row each wait for an fsync.
constexpr auto kLockWait = std::chrono::seconds(5);
// The longest pause between two tries for the lock: short, so that a waiter is not passed over
// again and again by writers that happen to try just after the lock is let go.
constexpr auto kLockRetryPause = std::chrono::milliseconds(1);

}  // namespace

bool KeyLock::Acquire(const std::filesystem::path& lockFile) {
  fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd_ < 0) {
    why_ = "its lock file \"" + lockFile.string() + "\" cannot be opened: " + std::strerror(errno);
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  auto pause = std::chrono::microseconds(200);
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(pause);
    pause = std::min<std::chrono::microseconds>(pause * 2, kLockRetryPause);
  }
  why_ = errno == EWOULDBLOCK
             ? "another program has held its lock for more than " +
                   std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kLockWait).count()) +
                   " seconds"
             : std::string("its lock cannot be taken: ") + std::strerror(errno);
  Release();
  return false;
}

void KeyLock::Release() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
  fd_ = -1;
}

}  // namespace storage::detail
