// The hive's paths: the hive's folder from the environment or the account, a key path's names
// checked and turned into folders and a file, and a key with a home of its own sent there.
#include "platform/storage/KeyPlace.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/storage/Home.h"
#include "platform/storage/Registry.h"

namespace storage {

namespace fs = std::filesystem;

namespace {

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

}  // namespace

namespace detail {

std::optional<KeyPlace> Locate(std::string_view keyPath) {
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
  KeyPlace where;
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

bool MakeFolders(const KeyPlace& where) {
  for (const auto& folder : where.folders) {
    if (::mkdir(folder.c_str(), 0700) == 0) continue;
    if (errno != EEXIST) return false;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  }
  return true;
}

}  // namespace detail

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
  auto where = detail::Locate(keyPath);
  if (!where) return std::nullopt;
  return where->file;
}

}  // namespace storage
