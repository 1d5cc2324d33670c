#pragma once
// The Open-Meteo reader: the forecast API's JSON reply in, the weather gadget's five values out.
// Open-Meteo (free, no key, CC BY 4.0) takes the place of the retired forecast feed; it is asked by
// coordinates, which the location table gives for every location code (Places.h). Pure functions
// of the reply, so they are tested and fuzzed apart from the fetch (UpdateWeather).
#include <cstdint>
#include <string>
#include <string_view>

#include "feeds/Readers.h"

namespace feeds {

inline constexpr std::string_view kOpenMeteoHost = "https://api.open-meteo.com";

// The settings value "WeatherService" that chooses the historical feed; every other value
// (also none) chooses Open-Meteo.
inline constexpr std::string_view kForecastRssService = "forecastrss";
inline constexpr std::string_view kOpenMeteoService = "open-meteo";
bool UsesOpenMeteo(std::string_view weatherService);

// host + "/v1/forecast?latitude=…&longitude=…&current=…&daily=…&timezone=auto&forecast_days=2",
// with "&temperature_unit=fahrenheit" unless `degree` is exactly "c". An empty host is
// kOpenMeteoHost; a host without a scheme is reached over https; a trailing "/" is dropped.
std::string OpenMeteoUrl(std::string_view host, double latitude, double longitude, std::string_view degree);

// A coordinate as the request and the forecast page write it: plain decimal, at most `decimals`
// places, no exponent, no trailing zeros, never "-0" ("38.91206", "-77.02137", "0").
std::string CoordinateText(double degrees, int decimals = 5);

// The icon strip's condition code (0 … 47, 48 = not available) for a WMO weather code, by day
// or by night; a code that the table does not hold gives 48.
std::int32_t ConditionFromWmo(std::int32_t wmoCode, bool isDay);

// The reply read: the current temperature, weather code and day flag; index 1 (tomorrow) of the
// daily weather code, minimum and maximum. Temperatures are rounded to whole numbers (halves away
// from zero: «-2.5» gives «-3»). Whatever is missing, null or not a number shows its failure
// value ("NA", 48) and is named in `error`; a body that is not a JSON object, or Open-Meteo's
// error object ({"error":true,"reason":…}), gives the failure values as a whole.
WeatherReading ReadOpenMeteo(std::string_view body);
// How `error` begins when the reply is the service's error object; its reason follows.
inline constexpr std::string_view kServiceSays = "the service says: ";

}  // namespace feeds
