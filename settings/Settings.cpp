#include "settings/Settings.h"

#include <cstdio>

#include "platform/registry/Registry.h"

namespace settings {

std::string KeyPath(std::string_view brandName, std::string_view ssName) {
  std::string path = "SOFTWARE\\";
  path += brandName;
  path += '\\';
  path += ssName;
  return path;
}

bool ReadRKey(const std::string& keyPath, const std::string& name, std::int32_t& value) {
  registry::TRegistry reg(registry::KEY_ALL_ACCESS);
  if (!reg.OpenKey(keyPath, false)) return false;
  value = reg.ReadInteger(name);
  reg.CloseKey();
  return true;
}

bool ReadAKey(const std::string& keyPath, const std::string& name, std::string& value) {
  registry::TRegistry reg(registry::KEY_ALL_ACCESS);
  if (!reg.OpenKey(keyPath, false)) return false;
  value = reg.ReadString(name);
  reg.CloseKey();
  return true;
}

namespace {

template <typename Write>
bool WriteValue(const std::string& keyPath, Write&& write) {
  registry::TRegistry reg(registry::KEY_ALL_ACCESS);
  if (!reg.OpenKey(keyPath, true)) return false;
  try {
    write(reg);
  } catch (const registry::ERegistryException& e) {
    // The show goes on with what it has; the dialog learns of it from the result.
    std::fprintf(stderr, "sorvanta: %s\n", e.what());
    return false;
  }
  reg.CloseKey();
  return true;
}

}  // namespace

bool WriteRKey(const std::string& keyPath, const std::string& name, std::int32_t value) {
  return WriteValue(keyPath, [&](registry::TRegistry& reg) { reg.WriteInteger(name, value); });
}

bool WriteAKey(const std::string& keyPath, const std::string& name, const std::string& value) {
  return WriteValue(keyPath, [&](registry::TRegistry& reg) { reg.WriteString(name, value); });
}

bool Load(const std::string& keyPath, Values& values) {
  std::int32_t brightness = 0;
  if (!ReadRKey(keyPath, std::string(kFields[0].name), brightness)) {
    values = Values{};
    Save(keyPath, values);
    return false;
  }
  values.Brightness = brightness;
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

bool Save(const std::string& keyPath, const Values& values) {
  bool all = true;
  for (const Field& f : kFields) {
    const std::string name(f.name);
    all &= f.integer ? WriteRKey(keyPath, name, values.*f.integer) : WriteAKey(keyPath, name, values.*f.text);
  }
  return all;
}

}  // namespace settings
