// The Open-Meteo reader. Map:
//   1. the WMO table: one row per documented code, with the icon by day and by night
//   2. the request's address and its coordinates
//   3. the reply: values read one by one, each with its own failure value
#include "feeds/OpenMeteo.h"

#include <array>
#include <charconv>
#include <cmath>

#include "platform/json/Json.h"

namespace feeds {

namespace {

// ---- 1. WMO weather codes onto the icon strip ----------------------------------------------

struct WmoRow {
  std::int32_t wmo;
  std::int32_t day;
  std::int32_t night;
};

// The strip's frames follow the historical service's condition table (32 sunny, 31 clear night,
// 26 cloudy, 20 foggy …). Only the clear and partly cloudy skies have night pictures; rain, snow
// and storms look the same at night.
constexpr std::array<WmoRow, 28> kWmoTable{{
    {0, 32, 31},   // clear sky: sunny / clear night
    {1, 34, 33},   // mainly clear: fair by day / fair by night
    {2, 30, 29},   // partly cloudy: partly cloudy by day / by night
    {3, 26, 26},   // overcast: cloudy
    {45, 20, 20},  // fog: foggy
    {48, 20, 20},  // depositing rime fog: foggy
    {51, 9, 9},    // light drizzle: drizzle
    {53, 9, 9},    // moderate drizzle: drizzle
    {55, 9, 9},    // dense drizzle: drizzle
    {56, 8, 8},    // light freezing drizzle: freezing drizzle
    {57, 8, 8},    // dense freezing drizzle: freezing drizzle
    {61, 11, 11},  // slight rain: showers
    {63, 12, 12},  // moderate rain: showers
    {65, 12, 12},  // heavy rain: showers
    {66, 10, 10},  // light freezing rain: freezing rain
    {67, 10, 10},  // heavy freezing rain: freezing rain
    {71, 13, 13},  // slight snow fall: snow flurries
    {73, 16, 16},  // moderate snow fall: snow
    {75, 41, 41},  // heavy snow fall: heavy snow
    {77, 13, 13},  // snow grains: snow flurries (small, light grains)
    {80, 40, 40},  // slight rain showers: scattered showers
    {81, 11, 11},  // moderate rain showers: showers
    {82, 12, 12},  // violent rain showers: showers
    {85, 14, 14},  // slight snow showers: light snow showers
    {86, 46, 46},  // heavy snow showers: snow showers
    {95, 4, 4},    // thunderstorm, slight or moderate: thunderstorms
    {96, 3, 3},    // thunderstorm with slight hail: severe thunderstorms
    {99, 3, 3},    // thunderstorm with heavy hail: severe thunderstorms
}};

constexpr std::int32_t kNoCondition = 48;

// ---- 3. reading the reply ------------------------------------------------------------------

// A temperature beyond any measured on Earth (in either unit) is not one.
constexpr double kMaxTemperature = 1000.0;

std::optional<std::string> Rounded(std::optional<double> t) {
  if (!t || !std::isfinite(*t) || std::fabs(*t) > kMaxTemperature) return std::nullopt;
  return std::to_string(std::lround(*t));  // a long: «-0.4» gives «0», never «-0»
}

// A WMO code is a whole number; anything else is not in the table.
std::int32_t Condition(std::optional<double> code, bool isDay) {
  if (!code || !std::isfinite(*code) || std::trunc(*code) != *code || std::fabs(*code) > 1000.0)
    return kNoCondition;
  return ConditionFromWmo(static_cast<std::int32_t>(*code), isDay);
}

// The service's own words, as a line that is safe to print: control characters become blanks,
// and a long reason is cut (at a character's start) to kMaxReason bytes.
constexpr std::size_t kMaxReason = 200;
std::string Reason(std::string text) {
  if (text.size() > kMaxReason) {
    std::size_t cut = kMaxReason;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    text += "…";
  }
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return text;
}

void Lacks(std::string& error, const char* what) {
  error += error.empty() ? "no value for " : ", ";
  error += what;
}

}  // namespace

bool UsesOpenMeteo(std::string_view weatherService) {
  return weatherService != kForecastRssService;
}

std::int32_t ConditionFromWmo(std::int32_t wmoCode, bool isDay) {
  for (const WmoRow& row : kWmoTable)
    if (row.wmo == wmoCode) return isDay ? row.day : row.night;
  return kNoCondition;
}

// ---- 2. the request ------------------------------------------------------------------------

std::string CoordinateText(double degrees, int decimals) {
  if (!std::isfinite(degrees)) return "0";
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), degrees,
                                    std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return "0";
  std::string text(buffer.data(), result.ptr);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

std::string OpenMeteoUrl(std::string_view host, double latitude, double longitude, std::string_view degree) {
  std::string base(host.empty() ? kOpenMeteoHost : host);
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (base.find("://") == std::string::npos) base = "https://" + base;
  std::string url = base + "/v1/forecast?latitude=" + CoordinateText(latitude) +
                    "&longitude=" + CoordinateText(longitude) +
                    "&current=temperature_2m,weather_code,is_day"
                    "&daily=weather_code,temperature_2m_max,temperature_2m_min"
                    "&timezone=auto&forecast_days=2";
  if (degree != "c") url += "&temperature_unit=fahrenheit";
  return url;
}

WeatherReading ReadOpenMeteo(std::string_view body) {
  WeatherReading r;
  const std::optional<json::Document> doc = json::Document::Parse(body);
  if (!doc || !doc->IsObject()) {
    r.error = "not a JSON reply";
    return r;
  }
  if (doc->Bool({"error"}).value_or(false)) {
    r.error = std::string(kServiceSays) + Reason(doc->String({"reason"}).value_or("(no reason given)"));
    return r;
  }
  // Night only when the service says so; a missing flag shows the day's picture.
  const bool isDay = doc->Number({"current", "is_day"}).value_or(1.0) != 0.0;
  const auto todayCode = doc->Number({"current", "weather_code"});
  const auto now = Rounded(doc->Number({"current", "temperature_2m"}));
  const auto tomorrowCode = doc->Number({"daily", "weather_code", 1u});
  const auto low = Rounded(doc->Number({"daily", "temperature_2m_min", 1u}));
  const auto high = Rounded(doc->Number({"daily", "temperature_2m_max", 1u}));

  if (todayCode)
    r.values.TodayCode = Condition(todayCode, isDay);
  else
    Lacks(r.error, "current.weather_code");
  if (now)
    r.values.TodayNow = *now;
  else
    Lacks(r.error, "current.temperature_2m");
  if (tomorrowCode)
    r.values.TomorrowCode = Condition(tomorrowCode, true);
  else
    Lacks(r.error, "daily.weather_code[1]");
  if (low)
    r.values.TomorrowLow = *low;
  else
    Lacks(r.error, "daily.temperature_2m_min[1]");
  if (high)
    r.values.TomorrowHi = *high;
  else
    Lacks(r.error, "daily.temperature_2m_max[1]");
  return r;
}

}  // namespace feeds
