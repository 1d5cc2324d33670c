// Reading a key file whole and replacing it atomically (WholeFile.h): open without following into
// a device or a pipe, write to a temporary file beside the target, fsync, rename, fsync the folder.
#include "platform/storage/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace storage::detail {

namespace fs = std::filesystem;

namespace {

constexpr const char* kHeader =
    "# Sorvanta settings: one key of the current user's hive. Integers are 32-bit whole numbers,\n"
    "# texts are strings. The file is rewritten on every change; comments are not kept.\n\n";

// A chain of symbolic links longer than this is a loop (the system's own limit is 40).
constexpr int kMaxLinks = 40;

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

}  // namespace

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

bool WriteWhole(const KeyPlace& where, const toml::table& values, std::string* why) {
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

}  // namespace storage::detail
