#pragma once
// The weather and news readers: a reply body in, the values the gadgets show out. Pure functions
// of the body (and its declared charset), so the fetch, the schedule and the parsing are tested
// and fuzzed apart; UpdateWeather/UpdateNews in FeedWorker join them to the HTTP client.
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

// What the gadgets can show, and so the most a reader hands them. Every text is cut (at a
// character's start, ending in "…") before it leaves the reader, so a hostile feed costs the frame
// no more than an ordinary one and the text layer never shapes more than this.
//   - a title: more than the widest screen shows of the ticker's caption, and a long headline;
//   - the ticker line: more than scrolls by (50 pixels a second) between two refreshes; whole titles
//     are taken until the next would not fit, and the items after it are not read;
//   - a temperature: room for any reading with sign and decimals; with "..." and "°" both of
//     tomorrow's fit the weather gadget's kept buffer, so a frame never allocates for them;
//   - a link: longer than any browser takes; a longer one is not an address (a cut one would open a
//     different page), so it is dropped rather than cut.
inline constexpr std::size_t kMaxTitleBytes = 1024;
inline constexpr std::size_t kMaxLineBytes = 24 * 1024;
inline constexpr std::size_t kMaxTemperatureBytes = 16;
inline constexpr std::size_t kMaxLinkBytes = 8 * 1024;
// How much of an element's raw text is read at all: entities and tags shrink a text, so this is a
// few times the shown length; the rest of a longer element is never looked at.
inline constexpr std::size_t kMaxRawTextBytes = 16 * 1024;

// `text` unchanged when it has at most `maxBytes` bytes; otherwise cut at a character's start so
// that, with "…" after it, it has at most `maxBytes`.
std::string FitText(std::string_view text, std::size_t maxBytes);

// The weather document: an XML declaration, the first <yweather:condition .../> (code, temp), the
// second <yweather:forecast .../> (code, low, high). Anything missing, or a code that is not a
// whole number, gives the failure values as a whole, never half-updated values. A whole number
// outside the condition table (negative, or past 47) is passed on as it is (one beyond 32 bits as
// 48): the gadget shows the not-available icon for it, beside the temperatures that were read.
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

// RSS 0.9x/2.0, RSS 1.0 (RDF) and Atom 1.0: the channel's title, the channel's link and the
// items' (entries') titles in document order, as plain UTF-8 text, each within the limits above.
// `charset` is the one the HTTP reply declared; the document's own declaration wins over it.
NewsReading ReadNews(std::string_view body, const std::string& charset);

// Markup left in a decoded title (<b>, <a href="…">, </a>, comments) removed; a "<" or ">" that
// does not open a tag («Pastie << self», «a < b») stays. One pass: each byte is looked at a bounded
// number of times, however the "<" and ">" stand.
std::string PlainText(std::string_view text);

// A link as the markup means it: CDATA sections kept as written, the entities outside them
// decoded («a=1&amp;b=2» is «a=1&b=2»), and the blanks and line breaks around it dropped.
std::string LinkText(std::string_view raw);

}  // namespace feeds
