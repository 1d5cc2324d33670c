// libFuzzer target: the Open-Meteo reader (and the JSON facility under it) on any reply body.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "feeds/OpenMeteo.h"

namespace {

// "NA" or a whole number as std::to_string writes it.
bool IsTemperature(const std::string& t) {
  if (t == "NA") return true;
  std::size_t i = t.size() > 1 && t[0] == '-' ? 1 : 0;
  if (i == t.size() || t.size() > 6) return false;
  for (; i < t.size(); ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto r = feeds::ReadOpenMeteo(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto& v = r.values;
  if (v.TodayCode < 0 || v.TodayCode > 48 || v.TomorrowCode < 0 || v.TomorrowCode > 48) __builtin_trap();
  if (!IsTemperature(v.TodayNow) || !IsTemperature(v.TomorrowLow) || !IsTemperature(v.TomorrowHi))
    __builtin_trap();
  // A value that shows its failure value is named in the reason.
  if ((v.TodayNow == "NA" || v.TomorrowLow == "NA" || v.TomorrowHi == "NA") && r.error.empty())
    __builtin_trap();
  return 0;
}
