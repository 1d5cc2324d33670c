#include "platform/storage/Registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <toml++/toml.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/storage/Home.h"

namespace storage {

namespace fs = std::filesystem;

namespace {

// A settings key is a dozen short values; anything this large is not one of ours.
constexpr std::size_t kMaxKeyFileBytes = 1 << 20;
// A writer holds the lock for one small file replacement (milliseconds, an fsync included); a
// holder that does not let go within this bound is stuck or slow beyond use, and the show must not
// wait on it: it goes on with what it has and a later start tries again. The bound leaves room for
// a busy machine, where several writers in a row each wait for an fsync.
constexpr auto kLockWait = std::chrono::seconds(5);
// The longest pause between two tries for the lock: short, so that a waiter is not passed over
// again and again by writers that happen to try just after the lock is let go.
constexpr auto kLockRetryPause = std::chrono::milliseconds(1);
// Writing values needs KEY_SET_VALUE, making a key KEY_CREATE_SUB_KEY.
constexpr std::uint32_t kSetValue = 0x2, kCreateSubKey = 0x4;

constexpr const char* kHeader =
    "# Sorvanta settings: one key of the current user's hive. Integers are 32-bit whole numbers,\n"
    "# texts are strings. The file is rewritten on every change; comments are not kept.\n\n";

// A line on stderr, said once per process: the show reads its key twice at start and a reason
// that holds for one read holds for the next.
void SayOnce(const std::string& line) {
  static std::mutex mutex;
  static std::set<std::string> said;
  std::lock_guard lock(mutex);
  if (!said.insert(line).second) return;
  std::fprintf(stderr, "%s\n", line.c_str());
}

[[noreturn]] void Raise(const char* what, std::string_view name) {
  throw ERegistryException(std::string(what) + " '" + std::string(name) + "'");
}

struct Location {
  std::vector<fs::path> folders;  // from the hive's folder down to the one holding the key file
  fs::path file, lock, subkeys;
};

// Room is left in the file system's 255 bytes for the files beside a key file (lock, temporary,
// kept damaged copy).
constexpr std::size_t kMaxName = 200;

bool UsableName(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || forms::Utf8FromAnsi(name).size() > kMaxName)
    return false;
  if (name.find('/') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
  if (name.size() >= 5 && name.substr(name.size() - 5) == ".toml") return false;
  return name.find(".toml.") == std::string_view::npos;
}

std::optional<Location> Locate(std::string_view keyPath) {
  const std::string_view named = keyPath;
  if (!keyPath.empty() && keyPath.front() == '\\') keyPath.remove_prefix(1);
  std::vector<std::string> names;
  for (;;) {
    const auto cut = keyPath.find('\\');
    const auto name = keyPath.substr(0, cut);
    if (!UsableName(name)) return std::nullopt;
    names.push_back(forms::Utf8FromAnsi(name));
    if (cut == std::string_view::npos) break;
    keyPath.remove_prefix(cut + 1);
  }
  const fs::path hive = HiveDirectory();
  if (hive.empty()) return std::nullopt;
  Location where;
  fs::path folder;
  for (const auto& part : hive) {
    folder /= part;
    if (folder != folder.root_path()) where.folders.push_back(folder);
  }
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    folder /= names[i];
    where.folders.push_back(folder);
  }
  where.file = folder / (names.back() + ".toml");
  where.lock = folder / (names.back() + ".toml.lock");
  where.subkeys = folder / names.back();
  // A key with a home of its own lives there instead (Home.h).
  if (const auto home = HomeOf(named, hive.parent_path().parent_path(), where.file);
      home && *home != where.file) {
    where.folders.clear();
    fs::path up;
    for (const auto& part : home->parent_path()) {
      up /= part;
      if (up != up.root_path()) where.folders.push_back(up);
    }
    where.file = *home;
    where.lock = home->string() + ".lock";
    where.subkeys = home->parent_path() / home->stem();
  }
  return where;
}

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return fd_; }
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // Closes and reports whether the close succeeded (a late write error shows up here).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

enum class FileRead { Ok, Missing, TooLarge, Failed };

// `why` says what failed when the result is Failed.
FileRead ReadWhole(const fs::path& file, std::string& text, std::string& why) {
  Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.Get() < 0) {
    if (errno == ENOENT) return FileRead::Missing;
    why = std::strerror(errno);
    return FileRead::Failed;
  }
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) {
    why = std::strerror(errno);
    return FileRead::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
    return FileRead::Failed;
  }
  text.clear();
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::strerror(errno);
      return FileRead::Failed;
    }
    if (n == 0) break;
    if (text.size() + static_cast<std::size_t>(n) > kMaxKeyFileBytes) return FileRead::TooLarge;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return FileRead::Ok;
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

// Exclusive lock on the file beside the key, held while the key file is read, changed and replaced.
class KeyLock {
 public:
  bool Acquire(const fs::path& lockFile) {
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
  // Why Acquire failed.
  const std::string& Why() const { return why_; }
  ~KeyLock() { Release(); }

 private:
  void Release() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
    fd_ = -1;
  }
  int fd_ = -1;
  std::string why_;
};

// A chain of symbolic links longer than this is a loop (the system's own limit is 40).
constexpr int kMaxLinks = 40;

// The file that `file` names in the end: itself, or, when it is a symbolic link (the user keeps the
// settings in a dotfiles folder, say), the file its chain of links ends at, relative links taken
// from their own folder. A key file is replaced, or set aside, there, in the target's own folder,
// so that the link stays a link and the target gets the new text. A target that does not exist yet
// is where the file is made. False (errno says why) when a link cannot be read or the chain loops.
bool FinalTarget(const fs::path& file, fs::path& target) {
  target = file;
  for (int links = 0;; ++links) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISLNK(st.st_mode)) return true;
    if (links == kMaxLinks) {
      errno = ELOOP;
      return false;
    }
    std::error_code error;
    const fs::path next = fs::read_symlink(target, error);
    if (error) {
      errno = error.value();
      return false;
    }
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
}

bool MakeFolders(const Location& where) {
  for (const auto& folder : where.folders) {
    if (::mkdir(folder.c_str(), 0700) == 0) continue;
    if (errno != EEXIST) return false;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  }
  return true;
}

bool FsyncFolder(const fs::path& folder) {
  Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return fd.Get() >= 0 && ::fsync(fd.Get()) == 0;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// True when `body` (the values as written) reads back as the same values. The TOML writer leaves
// some names bare that must be quoted (a name holding an apostrophe or a tab, as a hand-edited file
// may have): such a file would not read back, and the next reader would set the whole key aside.
// A value such as nan is never equal to itself: then the written forms are compared.
bool ReadsBack(const std::string& body, const toml::table& values) {
  try {
    const toml::table read = toml::parse(body);
    if (read == values) return true;
    std::ostringstream again;
    again << read << '\n';
    return again.str() == body;
  } catch (const toml::parse_error&) {
    return false;
  }
}

// Replaces the key file as a whole: a reader sees the old file or the new one, never a part. A key
// file that is a symbolic link is written through: its target is replaced in the target's folder
// and keeps its permissions. Nothing is written when the new text would not read back as `values`
// or would be larger than a reader accepts; `why` then says so.
bool WriteWhole(const Location& where, const toml::table& values, std::string* why = nullptr) {
  std::ostringstream out;
  out << values << '\n';
  if (!ReadsBack(out.str(), values)) {
    if (why) *why = "a value name in it cannot be written back (edit the file by hand)";
    errno = EINVAL;
    return false;
  }
  const std::string text = kHeader + out.str();
  // The next reader would set such a file aside as damaged, and every value with it.
  if (text.size() > kMaxKeyFileBytes) {
    if (why)
      *why = "the settings would take " + std::to_string(text.size()) + " bytes, more than the " +
             std::to_string(kMaxKeyFileBytes) + " a settings file may hold";
    errno = EFBIG;
    return false;
  }
  fs::path target;
  if (!FinalTarget(where.file, target)) return false;
  std::string temp = target.string() + ".tmp-XXXXXX";
  Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (fd.Get() < 0) return false;
  struct stat old {};
  const bool keepMode = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  const bool written = (!keepMode || ::fchmod(fd.Get(), old.st_mode & 0777) == 0) &&
                       WriteAll(fd.Get(), text) && ::fsync(fd.Get()) == 0 && fd.Close() &&
                       ::rename(temp.c_str(), target.c_str()) == 0;
  if (!written) {
    const int error = errno;  // the reason, for the caller's message
    ::unlink(temp.c_str());
    errno = error;
    return false;
  }
  return FsyncFolder(target.parent_path());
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
bool SetAside(const Location& where, std::string& why) {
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

enum class Load { Ok, Missing, Failed };

void SayUnreadable(const Location& where, const std::string& why) {
  SayOnce("sorvanta: the settings file \"" + where.file.string() + "\" cannot be read: " + why + ".");
}

// `why` says what failed when the result is Failed (and has been said on stderr).
Load LoadLocked(const Location& where, toml::table& values, std::string& why) {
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

// Readers need no lock (the file is only ever replaced whole); only a damaged file is dealt with
// under it, so that a writer's fresh file is never the one moved aside.
Load LoadUnlocked(const Location& where, toml::table& values) {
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

bool IsFolder(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::filesystem::path HiveDirectory() {
  fs::path base;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  if (config != nullptr && config[0] == '/') {
    base = config;
  } else if (home != nullptr && home[0] == '/') {
    base = fs::path(home) / ".config";
  } else {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
      base = fs::path(found->pw_dir) / ".config";
  }
  if (base.empty()) return {};
  return base.lexically_normal() / "sorvanta-registry" / "HKEY_CURRENT_USER";
}

std::optional<std::filesystem::path> KeyFile(std::string_view keyPath) {
  auto where = Locate(keyPath);
  if (!where) return std::nullopt;
  return where->file;
}

struct TRegistry::Key {
  Location where;
  toml::table values;
};

TRegistry::TRegistry(std::uint32_t access) : FAccess(access) {}

TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(HKEY key) {
  CloseKey();
  FRootKey = key;
}

bool TRegistry::OpenKey(std::string_view keyPath, bool canCreate) {
  CloseKey();
  auto where = Locate(keyPath);
  if (!where) return false;
  auto key = std::make_unique<Key>();
  key->where = std::move(*where);
  switch (LoadUnlocked(key->where, key->values)) {
    case Load::Failed:
      return false;
    case Load::Ok:
      break;
    case Load::Missing:
      if (IsFolder(key->where.subkeys)) break;  // a key with subkeys and no values yet
      if (!canCreate || (FAccess & kCreateSubKey) == 0) return false;
      if (!MakeFolders(key->where)) return false;
      {
        KeyLock lock;
        if (!lock.Acquire(key->where.lock)) return false;
        std::string why;
        const Load now = LoadLocked(key->where, key->values, why);
        if (now == Load::Failed) return false;
        if (now == Load::Missing && !WriteWhole(key->where, key->values)) return false;
      }
      break;
  }
  FKey = std::move(key);
  return true;
}

void TRegistry::CloseKey() {
  FKey.reset();
}

bool TRegistry::ValueExists(std::string_view name) const {
  return FKey != nullptr && FKey->values.contains(forms::Utf8FromAnsi(name));
}

std::int32_t TRegistry::ReadInteger(std::string_view name) const {
  const toml::node* node = FKey ? FKey->values.get(forms::Utf8FromAnsi(name)) : nullptr;
  if (node == nullptr) Raise("Failed to get data for", name);
  const auto* number = node->as_integer();
  if (number == nullptr || number->get() < std::numeric_limits<std::int32_t>::min() ||
      number->get() > std::numeric_limits<std::int32_t>::max())
    Raise("Invalid data type for", name);
  return static_cast<std::int32_t>(number->get());
}

std::string TRegistry::ReadString(std::string_view name) const {
  const toml::node* node = FKey ? FKey->values.get(forms::Utf8FromAnsi(name)) : nullptr;
  if (node == nullptr) return {};
  const auto* text = node->as_string();
  if (text == nullptr) Raise("Invalid data type for", name);
  return forms::AnsiFromUtf8(text->get());
}

namespace {

template <typename Value>
bool Store(const Location& where, const std::string& name, Value&& value, toml::table& values) {
  if (!MakeFolders(where)) return false;
  KeyLock lock;
  if (!lock.Acquire(where.lock)) return false;
  toml::table fresh;
  std::string why;
  if (LoadLocked(where, fresh, why) == Load::Failed) return false;
  fresh.insert_or_assign(name, std::forward<Value>(value));
  if (!WriteWhole(where, fresh)) return false;
  values = std::move(fresh);
  return true;
}

}  // namespace

void TRegistry::WriteInteger(std::string_view name, std::int32_t value) {
  if (FKey == nullptr || (FAccess & kSetValue) == 0 ||
      !Store(FKey->where, forms::Utf8FromAnsi(name), static_cast<std::int64_t>(value), FKey->values))
    Raise("Failed to set data for", name);
}

void TRegistry::WriteString(std::string_view name, std::string_view value) {
  if (FKey == nullptr || (FAccess & kSetValue) == 0 ||
      !Store(FKey->where, forms::Utf8FromAnsi(name), forms::Utf8FromAnsi(value), FKey->values))
    Raise("Failed to set data for", name);
}

WriteResult WriteValues(std::string_view keyPath, std::span<const NamedValue> values, Existing existing) {
  WriteResult result;
  const auto where = Locate(keyPath);
  if (!where) {
    result.reason = "the key path cannot name a settings file";
    return result;
  }
  result.file = where->file.string();
  if (!MakeFolders(*where)) {
    result.reason = std::string("its folder cannot be made: ") + std::strerror(errno);
    return result;
  }
  KeyLock lock;
  if (!lock.Acquire(where->lock)) {
    result.reason = lock.Why();
    return result;
  }
  toml::table fresh;
  if (LoadLocked(*where, fresh, result.reason) == Load::Failed) return result;
  for (const NamedValue& value : values) {
    const std::string name = forms::Utf8FromAnsi(value.name);
    if (existing == Existing::Keep && fresh.contains(name)) continue;
    if (const auto* number = std::get_if<std::int32_t>(&value.data))
      fresh.insert_or_assign(name, static_cast<std::int64_t>(*number));
    else
      fresh.insert_or_assign(name, forms::Utf8FromAnsi(std::get<std::string>(value.data)));
  }
  std::string unwritable;
  if (!WriteWhole(*where, fresh, &unwritable)) {
    result.reason =
        unwritable.empty() ? std::string("it cannot be replaced: ") + std::strerror(errno) : unwritable;
    return result;
  }
  result.written = true;
  return result;
}

}  // namespace storage
