// Keys with a home of their own, and the one move of an earlier version's key file (Home.h).
#include "platform/storage/Home.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

namespace storage {

namespace {

namespace fs = std::filesystem;

// The keys with a home, below the configuration folder.
struct KeyHome {
  std::string_view keyPath, file;
};
constexpr KeyHome kHomes[] = {
    {"SOFTWARE\\Korvane Software\\Sorvanta", "sorvanta/sorvanta.toml"},
};

// Hive files whose failed move stderr has heard of, with the reason (once per run each).
struct Told {
  std::mutex mutex;
  std::set<std::string> stuck;
};

Told& TheTold() {
  static Told* told = new Told;  // never destroyed: used until the very end
  return *told;
}

std::string_view Bare(std::string_view keyPath) {
  if (!keyPath.empty() && keyPath.front() == '\\') keyPath.remove_prefix(1);
  return keyPath;
}

bool Exists(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Moves `from` to `to` unless something is at `to` already: one step, so the file is at one
// place or the other. 0, or the errno of the failure.
int MoveWithoutReplacing(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without that rename: a second name, then the first one goes.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  if (::unlink(from.c_str()) != 0) {
    const int e = errno;
    ::unlink(to.c_str());  // still where it was: one place only
    return e;
  }
  return 0;
}

}  // namespace

std::optional<fs::path> HomeOf(std::string_view keyPath, const fs::path& config, const fs::path& hiveFile) {
  fs::path home;
  for (const KeyHome& k : kHomes)
    if (k.keyPath == Bare(keyPath)) home = config / k.file;
  if (home.empty()) return std::nullopt;
  if (Exists(home) || !Exists(hiveFile)) return home;

  // Only the earlier version's file: moved home once. A link (to a file kept with the user's other
  // dotfiles, say) is used where it is: moved, a relative one would point nowhere.
  struct stat st {};
  int error = 0;
  if (::lstat(hiveFile.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) error = ELOOP;
  if (error == 0 && ::mkdir(home.parent_path().c_str(), 0700) != 0 && errno != EEXIST) error = errno;
  if (error == 0) error = MoveWithoutReplacing(hiveFile, home);
  if (error == 0) {
    std::fprintf(stderr, "sorvanta: the settings moved from \"%s\" to \"%s\"\n", hiveFile.c_str(),
                 home.c_str());
    return home;
  }
  if (Exists(home)) return home;  // another program moved it first
  Told& told = TheTold();
  std::lock_guard lock(told.mutex);
  if (told.stuck.insert(hiveFile.string() + '\n' + std::to_string(error)).second)
    std::fprintf(stderr, "sorvanta: the settings stay in \"%s\": they cannot be moved to \"%s\" (%s)\n",
                 hiveFile.c_str(), home.c_str(),
                 error == ELOOP ? "it is a symbolic link; move it yourself" : std::strerror(error));
  return hiveFile;
}

}  // namespace storage
