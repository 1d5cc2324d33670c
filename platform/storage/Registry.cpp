// The hive's keys as the program sees them: typed values (32-bit integers and texts) read from a
// key's TOML table, and changes written as a whole under the key's lock. Where a key lives
// (KeyPlace), its lock (KeyLock), whole-file reads and atomic replacement (WholeFile) and the
// setting aside of damaged files (KeyLoad) each have a file of their own.
#include "platform/storage/Registry.h"

#include <sys/stat.h>
#include <toml++/toml.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/base/CodePage.h"
#include "platform/storage/KeyLoad.h"
#include "platform/storage/KeyLock.h"
#include "platform/storage/KeyPlace.h"
#include "platform/storage/WholeFile.h"

namespace storage {

namespace fs = std::filesystem;
using detail::KeyLock;
using detail::Load;
using detail::LoadLocked;
using detail::LoadUnlocked;
using detail::Locate;
using detail::MakeFolders;
using detail::WriteWhole;

namespace {

// Writing values needs KEY_SET_VALUE, making a key KEY_CREATE_SUB_KEY.
constexpr std::uint32_t kSetValue = 0x2, kCreateSubKey = 0x4;

// The message quotes the value's name as the caller gave it, before any conversion to UTF-8.
[[noreturn]] void Raise(const char* what, std::string_view name) {
  throw ERegistryException(std::string(what) + " '" + std::string(name) + "'");
}

// stat follows symbolic links, so a link to a folder counts as a folder here.
bool IsFolder(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// The open key's paths and its values as last loaded or written; reads use this table and never
// reread the file.
struct TRegistry::Key {
  detail::KeyPlace where;
  toml::table values;
};

TRegistry::TRegistry(std::uint32_t access) : FAccess(access) {}

TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(HKEY key) {
  CloseKey();
  FRootKey = key;
}

// Any open key is closed first, so every false return leaves no key open. A missing key whose
// subkeys folder exists opens with an empty table and no file is written for it.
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
        // The file is read again under the lock: another program may have made it since the
        // unlocked read, and its values are then kept instead of being replaced by an empty table.
        const Load now = LoadLocked(key->where, key->values, why);
        if (now == Load::Failed) return false;
        if (now == Load::Missing && !WriteWhole(key->where, key->values)) return false;
      }
      break;
  }
  // FKey is set only here, after every step has succeeded.
  FKey = std::move(key);
  return true;
}

void TRegistry::CloseKey() {
  FKey.reset();
}

// Names are kept in the file as UTF-8, so each lookup converts the caller's ANSI name first.
bool TRegistry::ValueExists(std::string_view name) const {
  return FKey != nullptr && FKey->values.contains(forms::Utf8FromAnsi(name));
}

// A missing value throws. TOML integers are 64-bit, so a stored 3000000000 fails the range check
// and throws instead of wrapping.
std::int32_t TRegistry::ReadInteger(std::string_view name) const {
  const toml::node* node = FKey ? FKey->values.get(forms::Utf8FromAnsi(name)) : nullptr;
  if (node == nullptr) Raise("Failed to get data for", name);
  const auto* number = node->as_integer();
  if (number == nullptr || number->get() < std::numeric_limits<std::int32_t>::min() ||
      number->get() > std::numeric_limits<std::int32_t>::max())
    Raise("Invalid data type for", name);
  return static_cast<std::int32_t>(number->get());
}

// Unlike ReadInteger, a missing value gives an empty string; only a value of another type throws.
std::string TRegistry::ReadString(std::string_view name) const {
  const toml::node* node = FKey ? FKey->values.get(forms::Utf8FromAnsi(name)) : nullptr;
  if (node == nullptr) return {};
  const auto* text = node->as_string();
  if (text == nullptr) Raise("Invalid data type for", name);
  return forms::AnsiFromUtf8(text->get());
}

namespace {

// The file is reloaded under the lock and only this one value is changed in that copy, so values
// another program wrote since OpenKey survive. The cached table is replaced only after the write
// succeeds; on failure it stays as it was.
template <typename Value>
bool Store(const detail::KeyPlace& where, const std::string& name, Value&& value, toml::table& values) {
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

// Stored widened to 64 bits, the integer type TOML holds. No open key, no KEY_SET_VALUE in the
// access mask, or a failed store all throw.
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

// All the values go in through one locked read, change and replacement. With Existing::Keep a name
// already in the file is left untouched, so defaults can be filled in without overwriting a user's
// setting.
WriteResult WriteValues(std::string_view keyPath, std::span<const NamedValue> values, Existing existing) {
  WriteResult result;
  const auto where = Locate(keyPath);
  if (!where) {
    result.reason = "the key path cannot name a settings file";
    return result;
  }
  // The file is recorded as soon as it is known, so every later failure can name it.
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
  // A damaged file has been set aside by now and the key starts from an empty table; on failure
  // LoadLocked has already filled in the reason.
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
  // A reason from WriteWhole itself is preferred; when it leaves none, the errno of the failed
  // replacement is reported.
  if (!WriteWhole(*where, fresh, &unwritable)) {
    result.reason =
        unwritable.empty() ? std::string("it cannot be replaced: ") + std::strerror(errno) : unwritable;
    return result;
  }
  result.written = true;
  return result;
}

}  // namespace storage
