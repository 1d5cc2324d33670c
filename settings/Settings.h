#pragma once
// The settings store: the key of the show and the dialog, the one table of its twelve values (their
// names, types and defaults), the proxy port's rule, the four value operations and the mixer value
// of a volume level. The show, the feed worker and the dialog take all of these from here.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/Registry.h"

namespace settings {

inline constexpr std::string_view kBrandName = "Korvane Software";
inline constexpr std::string_view kSSName = "Sorvanta";
// The aggregator's world-news feed at its current address (the older one answers with a single
// "deprecated" item). Only a first run writes it; a stored address is never changed.
inline constexpr std::string_view kDefaultRSS_Url =
    "https://news.google.com/rss/headlines/section/topic/WORLD?hl=en-US&gl=US&ceid=US:en";

// "SOFTWARE\" + brand + "\" + screen saver name, under the current user's hive.
std::string KeyPath(std::string_view brandName, std::string_view ssName);

// Each opens the key itself and closes it again: the reads without creating it, the writes creating
// it when missing. False when the key cannot be opened (an out value is then left as it was).
// Read errors of the registry layer ("Failed to get data for '%s'", "Invalid data type for '%s'")
// are not caught. A write that fails after the key opened ("Failed to set data for '%s'") is said
// on stderr and gives false; the stored key stays as it was.
bool ReadRKey(const std::string& keyPath, const std::string& name, std::int32_t& value);
bool WriteRKey(const std::string& keyPath, const std::string& name, std::int32_t value);
// A missing text value reads as empty.
bool ReadAKey(const std::string& keyPath, const std::string& name, std::string& value);
bool WriteAKey(const std::string& keyPath, const std::string& name, const std::string& value);

// The one table of the settings: Values gives each of the twelve its type and its first-run
// default (a default-made Values holds them all), kFields its stored name and its place in the
// order. The show, the feed worker and the dialog all read, write and fall back through these two.
struct Values {
  std::int32_t Brightness = 256;
  std::int32_t SoundVolume = 200;
  std::string TDegree = "f";
  std::string WeatherCode = "20001";
  std::string RSS_Url{kDefaultRSS_Url};
  std::int32_t ShowTime = 0;
  std::int32_t ShowWeather = 0;
  std::int32_t ShowNews = 0;
  std::int32_t ShowBlack = 0;
  std::int32_t UseProxy = 0;
  std::string Proxy;
  std::string Port;
};

// The twelve values in the order they are read and written, each with its name and its member of
// Values (an integer or a text): the one list that loading, saving, the engine and the dialog walk.
struct Field {
  std::string_view name;
  std::int32_t Values::*integer = nullptr;
  std::string Values::*text = nullptr;
};
inline constexpr std::array<Field, 12> kFields{{
    {"Brightness", &Values::Brightness, nullptr},
    {"SoundVolume", &Values::SoundVolume, nullptr},
    {"TDegree", nullptr, &Values::TDegree},
    {"WeatherCode", nullptr, &Values::WeatherCode},
    {"RSS_Url", nullptr, &Values::RSS_Url},
    {"ShowTime", &Values::ShowTime, nullptr},
    {"ShowWeather", &Values::ShowWeather, nullptr},
    {"ShowNews", &Values::ShowNews, nullptr},
    {"ShowBlack", &Values::ShowBlack, nullptr},
    {"UseProxy", &Values::UseProxy, nullptr},
    {"Proxy", nullptr, &Values::Proxy},
    {"Port", nullptr, &Values::Port},
}};

// The field stored under `name`. Evaluated while compiling, so a name the table does not hold is
// a compile error, never a value quietly read from nowhere.
consteval const Field& FieldNamed(std::string_view name) {
  for (const Field& f : kFields)
    if (f.name == name) return f;
  throw "no setting of that name";
}

// The proxy port as stored (a text) as a port number: one to five decimal digits, nothing else,
// whose value is in 1 … 65535; nothing otherwise. The one rule for the show and the dialog.
std::optional<std::int32_t> ProxyPort(std::string_view text);

// The twelve as named values, in their order.
std::vector<storage::NamedValue> Named(const Values& values);

// Writes `values` into the key as one change (a reader sees all of them or none; see
// storage::WriteValues). On failure nothing is written and stderr says why, naming the file;
// the result carries the reason too, for a dialog to show.
storage::WriteResult WriteValues(const std::string& keyPath, std::span<const storage::NamedValue> values);

// Reads "Brightness"; when the key exists, it and then the other eleven in their order go into
// `values` (true). Otherwise it is a first run: `values` takes the defaults, which are written as
// one change (a value another program has written meanwhile is kept); when they cannot be written
// the show goes on with them in memory, stderr says so, and the next start tries again (false).
// A read error stops at that value and propagates, with a line on stderr naming the settings file
// and how to rewrite it: the values read before it are in `values`, the later ones keep what they held.
bool Load(const std::string& keyPath, Values& values);

// Writes all twelve as one change; true when written.
bool Save(const std::string& keyPath, const Values& values);

// The mixer value 0 … 65535 of a volume level 0 … 256 (the gain of the show's own sound, over
// 65535): (level × 65535) >> 8 in unsigned 32-bit arithmetic, so 256 gives 65535 and 200 gives 51199 (levels
// past 65536 wrap around).
constexpr std::uint32_t MixerValue(std::uint32_t level) {
  return (level * 65535u) >> 8;
}

}  // namespace settings
