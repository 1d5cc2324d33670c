// libFuzzer target: the settings file reader on any bytes. Each input becomes the key file of
// SOFTWARE\Korvane Software\Sorvanta in a private hive; the key is opened and the twelve values are
// read as the show reads them, then one value is written and read back. A damaged file must end
// in the registry's own errors or in the file being set aside, never in a crash, and the write
// must leave a file that reads back whole.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/Registry.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kKey = "SOFTWARE\\Korvane Software\\Sorvanta";
fs::path gFile;

// Every value as the show reads it, or the registry's error for it; RSS_Url is left out (it is
// the one the write changes).
std::vector<std::string> ReadAll(const storage::TRegistry& reg) {
  std::vector<std::string> seen;
  for (const char* name :
       {"Brightness", "SoundVolume", "ShowTime", "ShowWeather", "ShowNews", "ShowBlack", "UseProxy"}) {
    try {
      seen.push_back(std::to_string(reg.ReadInteger(name)));
    } catch (const storage::ERegistryException& e) {
      seen.push_back(e.what());
    }
  }
  for (const char* name : {"TDegree", "WeatherCode", "Proxy", "Port", "WeatherHost"}) {
    try {
      seen.push_back("'" + reg.ReadString(name));
    } catch (const storage::ERegistryException& e) {
      seen.push_back(e.what());
    }
  }
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // In memory when the machine has /dev/shm: every write syncs its file, which a disk makes slow.
  char folder[] = "/dev/shm/sorvanta-settings-fuzz-XXXXXX";
  char fallback[] = "/tmp/sorvanta-settings-fuzz-XXXXXX";
  const char* made = ::mkdtemp(folder);
  if (made == nullptr) made = ::mkdtemp(fallback);
  if (made == nullptr) std::abort();
  ::setenv("XDG_CONFIG_HOME", made, 1);
  gFile = *storage::KeyFile(kKey);
  fs::create_directories(gFile.parent_path());
  // The folder goes when the run ends normally; a crash leaves it for a look.
  static const std::string keep = made;
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(keep, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(gFile.parent_path(), ec)) fs::remove_all(entry.path(), ec);
  {
    std::ofstream out(gFile, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::optional<std::vector<std::string>> before;
  {
    storage::TRegistry reg(storage::KEY_READ);
    if (reg.OpenKey(kKey, false)) before = ReadAll(reg);
  }
  // A write keeps every other value the file held and leaves a file that parses.
  const storage::NamedValue value{"RSS_Url", std::string("http://127.0.0.1/rss")};
  const auto written = storage::WriteValues(kKey, {&value, 1});
  if (!written.written) return 0;
  storage::TRegistry reg(storage::KEY_READ);
  if (!reg.OpenKey(kKey, false)) __builtin_trap();
  if (reg.ReadString("RSS_Url") != "http://127.0.0.1/rss") __builtin_trap();
  if (before && ReadAll(reg) != *before) __builtin_trap();
  return 0;
}
