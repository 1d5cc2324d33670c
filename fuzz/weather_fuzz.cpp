// libFuzzer target: the weather reader on any reply body.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "feeds/Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto r = feeds::ReadWeather(std::string_view(reinterpret_cast<const char*>(data), size));
  // Either the whole failure values with a reason, or read values without one.
  if (!r.error.empty() && !(r.values == feeds::WeatherValues{})) __builtin_trap();
  if (r.values.TodayCode < 0 || r.values.TomorrowCode < 0) __builtin_trap();
  return 0;
}
