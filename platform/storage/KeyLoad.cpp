// Loading a key file and setting a damaged one aside (KeyLoad.h).
#include "platform/storage/KeyLoad.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>

#include "platform/storage/KeyLock.h"
#include "platform/storage/WholeFile.h"

namespace storage::detail {

namespace fs = std::filesystem;

namespace {

// A line on stderr, said once per process: the show reads its key twice at start and a reason
// that holds for one read holds for the next.
void SayOnce(const std::string& line) {
  static std::mutex mutex;
  static std::set<std::string> said;
  std::lock_guard lock(mutex);
  if (!said.insert(line).second) return;
  std::fprintf(stderr, "%s\n", line.c_str());
}

void SayUnreadable(const KeyPlace& where, const std::string& why) {
  SayOnce("sorvanta: the settings file \"" + where.file.string() + "\" cannot be read: " + why + ".");
}

bool Parse(const std::string& text, const fs::path& file, toml::table& values, std::string& why) {
  try {
    values = toml::parse(text, file.string());
    return true;
  } catch (const toml::parse_error& e) {
    why = std::string(e.description()) + " (line " + std::to_string(e.source().begin.line) + ")";
    return false;
  }
}

bool MoveWithoutReplacing(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the no-replace rename: a hard link cannot replace either.
  return ::link(from.c_str(), to.c_str()) == 0 && ::unlink(from.c_str()) == 0;
}

// A key file that exists but is not a key is somebody's data: keep it under a new name and say so.
// Called with the lock held. False when it could not be moved (then nothing may replace it); `why`
// then also says why it could not be moved.
bool SetAside(const KeyPlace& where, std::string& why) {
  // Behind a link the damaged file is its target: that is kept, and the link then leads to where
  // the next write makes the new file.
  fs::path target;
  if (!FinalTarget(where.file, target)) target = where.file;
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  for (int attempt = 1; attempt <= 100; ++attempt) {
    fs::path kept = target.string() + ".damaged-" + stamp;
    if (attempt > 1) kept += "-" + std::to_string(attempt);
    if (MoveWithoutReplacing(target, kept)) {
      std::fprintf(stderr,
                   "sorvanta: the settings file \"%s\" cannot be read: %s. It is kept as \"%s\"; "
                   "the key is treated as new.\n",
                   target.c_str(), why.c_str(), kept.c_str());
      return true;
    }
    if (errno != EEXIST) break;
  }
  why += ", and it cannot be moved aside: ";
  why += std::strerror(errno);
  SayOnce("sorvanta: the settings file \"" + target.string() + "\" cannot be read: " + why + ".");
  return false;
}

}  // namespace

Load LoadLocked(const KeyPlace& where, toml::table& values, std::string& why) {
  std::string text;
  switch (ReadWhole(where.file, text, why)) {
    case FileRead::Missing:
      values = toml::table{};
      return Load::Missing;
    case FileRead::Failed:
      SayUnreadable(where, why);
      return Load::Failed;
    case FileRead::TooLarge:
      why = "larger than " + std::to_string(kMaxKeyFileBytes) + " bytes";
      break;
    case FileRead::Ok:
      if (Parse(text, where.file, values, why)) return Load::Ok;
      break;
  }
  if (!SetAside(where, why)) return Load::Failed;
  values = toml::table{};
  return Load::Missing;
}

Load LoadUnlocked(const KeyPlace& where, toml::table& values) {
  std::string text, why;
  switch (ReadWhole(where.file, text, why)) {
    case FileRead::Missing:
      return Load::Missing;
    case FileRead::Failed:
      SayUnreadable(where, why);
      return Load::Failed;
    case FileRead::Ok:
      if (Parse(text, where.file, values, why)) return Load::Ok;
      break;
    case FileRead::TooLarge:
      why = "larger than " + std::to_string(kMaxKeyFileBytes) + " bytes";
      break;
  }
  KeyLock lock;
  if (!lock.Acquire(where.lock)) {
    SayOnce("sorvanta: the settings file \"" + where.file.string() + "\" cannot be read (" + why +
            ") and cannot be set aside now: " + lock.Why() + ". It is left as it is.");
    return Load::Failed;
  }
  return LoadLocked(where, values, why);
}

}  // namespace storage::detail
