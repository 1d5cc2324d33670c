// libFuzzer target: the weather reader on any reply body.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "feeds/Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto r = feeds::ReadWeather(std::string_view(reinterpret_cast<const char*>(data), size));
  // Either the whole failure values with a reason, or read values without one.
  if (!r.error.empty() && !(r.values == feeds::WeatherValues{})) __builtin_trap();
  // A code is any whole number the reply wrote (the gadget shows N/A outside 0 … 47); a text is
  // never longer than the gadget shows.
  for (const auto* text : {&r.values.TodayNow, &r.values.TomorrowLow, &r.values.TomorrowHi})
    if (text->size() > feeds::kMaxTemperatureBytes) __builtin_trap();
  return 0;
}
