/*
 * Reads and writes the show's settings under "SOFTWARE\<brand>\<name>" through storage::TRegistry.
 * Single values go through ReadRKey, ReadAKey, WriteRKey and WriteAKey. Load and Save go through
 * kFields, which pairs each setting's name with a member pointer of Values. Load also treats an
 * unopenable key as a first run and stores the defaults.
 */
#include "settings/Settings.h"

#include <cstdio>

#include "platform/storage/Registry.h"

namespace settings {

std::string KeyPath(std::string_view brandName, std::string_view ssName) {
  std::string path = "SOFTWARE\\";
  path += brandName;
  path += '\\';
  path += ssName;
  return path;
}

// Returns false only when the key cannot be opened, and `value` is then left as it was. A value
// that is missing or not an integer prints where to look and rethrows, so the caller sees the
// exception.
bool ReadRKey(const std::string& keyPath, const std::string& name, std::int32_t& value) {
  storage::TRegistry reg(storage::KEY_ALL_ACCESS);
  if (!reg.OpenKey(keyPath, false)) return false;
  try {
    value = reg.ReadInteger(name);
  } catch (const storage::ERegistryException&) {
    // The message box names only the value; the user also needs the file and the way out.
    const auto file = storage::KeyFile(keyPath);
    std::fprintf(stderr,
                 "sorvanta: \"%s\" in the settings file \"%s\" is missing or not a whole number; "
                 "`sorvanta /c` and OK rewrite the file.\n",
                 name.c_str(), file ? file->c_str() : keyPath.c_str());
    throw;
  }
  reg.CloseKey();
  return true;
}

// Unlike ReadRKey, nothing is caught here, so any exception from ReadString reaches the caller
// unchanged.
bool ReadAKey(const std::string& keyPath, const std::string& name, std::string& value) {
  storage::TRegistry reg(storage::KEY_ALL_ACCESS);
  if (!reg.OpenKey(keyPath, false)) return false;
  value = reg.ReadString(name);
  reg.CloseKey();
  return true;
}

namespace {

template <typename Write>
bool WriteValue(const std::string& keyPath, Write&& write) {
  storage::TRegistry reg(storage::KEY_ALL_ACCESS);
  // Opening with true creates the key if it is absent. A registry exception thrown by the writer
  // is printed and turned into a false result.
  if (!reg.OpenKey(keyPath, true)) return false;
  try {
    write(reg);
  } catch (const storage::ERegistryException& e) {
    // The show goes on with what it has; the dialog learns of it from the result.
    std::fprintf(stderr, "sorvanta: %s\n", e.what());
    return false;
  }
  reg.CloseKey();
  return true;
}

}  // namespace

bool WriteRKey(const std::string& keyPath, const std::string& name, std::int32_t value) {
  return WriteValue(keyPath, [&](storage::TRegistry& reg) { reg.WriteInteger(name, value); });
}

bool WriteAKey(const std::string& keyPath, const std::string& name, const std::string& value) {
  return WriteValue(keyPath, [&](storage::TRegistry& reg) { reg.WriteString(name, value); });
}

// Takes one to five ASCII digits in the range 1–65535. So "08080" gives 8080, while "0", "65536",
// " 80" and "" give nothing. Five digits reach at most 99999, so the sum cannot overflow.
std::optional<std::int32_t> ProxyPort(std::string_view text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  std::int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return std::nullopt;
  return value;
}

// Produces one entry per kFields row, in table order. Each row has exactly one of its integer or
// text member pointers, and that one decides the value's type.
std::vector<storage::NamedValue> Named(const Values& v) {
  std::vector<storage::NamedValue> named;
  named.reserve(kFields.size());
  for (const Field& f : kFields) {
    if (f.integer)
      named.push_back({std::string(f.name), v.*f.integer});
    else
      named.push_back({std::string(f.name), v.*f.text});
  }
  return named;
}

namespace {

storage::WriteResult Write(const std::string& keyPath, std::span<const storage::NamedValue> values,
                           storage::Existing existing, const char* consequence) {
  storage::WriteResult result = storage::WriteValues(keyPath, values, existing);
  if (!result.written)
    std::fprintf(stderr, "sorvanta: the settings could not be saved to \"%s\": %s. %s\n",
                 result.file.empty() ? keyPath.c_str() : result.file.c_str(), result.reason.c_str(),
                 consequence);
  return result;
}

}  // namespace

storage::WriteResult WriteValues(const std::string& keyPath, std::span<const storage::NamedValue> values) {
  return Write(keyPath, values, storage::Existing::Replace, "Nothing was changed.");
}

// The first field (Brightness) is the only read whose failure is checked. If the key cannot be
// opened, the values become the defaults, are written with Existing::Keep, and Load returns false.
bool Load(const std::string& keyPath, Values& values) {
  std::int32_t brightness = 0;
  if (!ReadRKey(keyPath, std::string(kFields[0].name), brightness)) {
    values = Values{};
    // A first run started at the same moment, or the dialog, may have written the key since it
    // was found missing: what they wrote stays.
    Write(keyPath, Named(values), storage::Existing::Keep,
          "The show goes on with the default settings; the next start tries again.");
    return false;
  }
  values.Brightness = brightness;
  // The remaining fields' results are ignored: each read fails only when the key cannot be opened,
  // and the key was just opened for Brightness.
  for (std::size_t i = 1; i < kFields.size(); ++i) {
    const Field& f = kFields[i];
    const std::string name(f.name);
    if (f.integer) {
      ReadRKey(keyPath, name, values.*f.integer);
    } else {
      ReadAKey(keyPath, name, values.*f.text);
    }
  }
  return true;
}

// Writes every field at once with Existing::Replace. On failure the reason is printed, and only
// the written flag comes back.
bool Save(const std::string& keyPath, const Values& values) {
  const auto named = Named(values);
  return WriteValues(keyPath, named).written;
}

}  // namespace settings
