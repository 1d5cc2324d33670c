#pragma once
// The weather and news readers: a reply body in, the values the gadgets show out. Pure functions
// of the body (and its declared charset), so the fetch, the schedule and the parsing are tested
// and fuzzed apart; UpdateWeather/UpdateNews in Unit2thread1 join them to the HTTP client.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace feeds {

// What the weather gadget shows; default-made, the failure values (code 48 = not available).
struct WeatherValues {
  std::int32_t TodayCode = 48;
  std::int32_t TomorrowCode = 48;
  std::string TodayNow = "NA";
  std::string TomorrowHi = "NA";
  std::string TomorrowLow = "NA";
  bool operator==(const WeatherValues&) const = default;
};

// The reader's result: the values to write, and why they are the failure values ("" when not).
struct WeatherReading {
  WeatherValues values;
  std::string error;
};

// The weather document: an XML declaration, the first <yweather:condition .../> (code, temp), the
// second <yweather:forecast .../> (code, low, high). Anything missing, or a code that is not a
// whole number in 0 … 48, gives the failure values as a whole, never half-updated values.
WeatherReading ReadWeather(std::string_view body);

// "http://" + host + "/forecastrss?p=" + code + "&u=" + degree; a host given with its scheme
// ("http://127.0.0.1:8080") keeps it, a trailing "/" is dropped.
std::string WeatherUrl(std::string_view host, std::string_view weatherCode, std::string_view degree);
inline constexpr std::string_view kDefaultWeatherHost = "weather.yahooapis.com";

inline constexpr std::string_view kSeparator = "  ***  ";
inline constexpr std::string_view kNotAvailable = "*** Not Available Now ***";

// What the news reader writes; an absent value keeps what the target held.
struct NewsValues {
  std::optional<std::string> NameNews;
  std::optional<std::string> NewsLink;
  std::string RssLine;
};

struct NewsReading {
  NewsValues values;
  std::string error;  // "not a feed" when the ticker shows the failure line
};

// RSS 0.9x/2.0, RSS 1.0 (RDF) and Atom 1.0: the channel's title, the channel's link and every
// item's (entry's) title in document order, as plain UTF-8 text. `charset` is the one the HTTP
// reply declared; the document's own declaration wins over it.
NewsReading ReadNews(std::string_view body, const std::string& charset);

// Markup left in a decoded title (<b>, <a href="…">, </a>, comments) removed; a "<" or ">" that
// does not open a tag («Pastie << self», «a < b») stays.
std::string PlainText(std::string_view text);

}  // namespace feeds
