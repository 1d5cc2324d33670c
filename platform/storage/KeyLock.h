#pragma once
// The lock of one key: an exclusive lock on the file beside the key file, held while the key file
// is read, changed and replaced, so two programs writing at once never lose or tear a value. A
// holder that does not let go within a few seconds is stuck: the waiter gives up and says why,
// rather than keep the show from starting.
#include <filesystem>
#include <string>

namespace storage::detail {

class KeyLock {
 public:
  KeyLock() = default;
  KeyLock(const KeyLock&) = delete;
  KeyLock& operator=(const KeyLock&) = delete;
  ~KeyLock() { Release(); }

  // Takes the lock on `lockFile` (made when missing), waiting a short while for another holder.
  bool Acquire(const std::filesystem::path& lockFile);
  // Why Acquire failed.
  const std::string& Why() const { return why_; }

 private:
  void Release();
  int fd_ = -1;
  std::string why_;
};

}  // namespace storage::detail
