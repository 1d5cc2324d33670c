// sorvanta --check-feeds: reads both feeds once with the stored settings, whatever the gadget
// switches say, and prints what the gadgets would show, one value per line. For users asking
// "why is my ticker empty" and for us.
//
// Every printed value comes from outside (the network, a hand-editable file), so it is printed as
// one line of text: control characters become blanks, malformed UTF-8 the replacement character.
// SIGINT, SIGTERM and SIGHUP end a request in progress at once, and no further feed is fetched.
#include <cstdio>
#include <string>
#include <string_view>

#include "app/Modes.h"
#include "feeds/FeedWorker.h"
#include "platform/base/CodePage.h"
#include "platform/process/StopSignals.h"
#include "settings/Settings.h"

namespace app {

namespace {

void Print(const char* key, const std::string& value) {
  const std::string line = PrintableValue(value);
  std::printf("%s: %s\n", key, line.c_str());
}

}  // namespace

std::string PrintableValue(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const forms::Utf8Char c = forms::DecodeUtf8(text.data() + i, text.size() - i);
    if (c.code < 0x20 || (c.code >= 0x7F && c.code < 0xA0))
      out += ' ';  // C0, DEL and C1: a terminal would obey them
    else if (!c.valid)
      forms::AppendUtf8(out, forms::kReplacementCharacter);
    else
      out.append(text.substr(i, c.length));
    i += c.length;
  }
  return out;
}

int RunCheckFeeds() {
  const std::string key = settings::KeyPath(settings::kBrandName, settings::kSSName);
  // The stored values, or the defaults when nothing is stored yet (nothing is written).
  feeds::FeedSettings s;
  std::int32_t probe = 0;
  try {
    if (settings::ReadRKey(key, "Brightness", probe)) settings::Load(key, s);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sorvanta: the stored settings cannot be read: %s\n", e.what());
    return 1;
  }
  s.ShowWeather = 1;
  s.ShowNews = 1;
  settings::ReadAKey(key, "WeatherService", s.WeatherService);
  settings::ReadAKey(key, "WeatherHost", s.WeatherHost);

  http::TNMHTTP client(nullptr);
  // No message loop here: a request waits until it ends or a stop signal arrives.
  client.WaitHook = [] { return !process::StopRequested(); };
  feeds::WeatherValues weather;
  bool weatherWritten = false;
  feeds::NewsValues news;
  feeds::FeedTargets targets;
  targets.SetWeather = [&](const feeds::WeatherValues& v) {
    weather = v;
    weatherWritten = true;
  };
  targets.SetNews = [&](const feeds::NewsValues& v) { news = v; };

  const feeds::FeedOutcome w = feeds::UpdateWeather(client, s, targets);
  if (!w.url.empty()) Print("weather.url", w.url);
  // What the gadget would show, also when part of it is the failure values; then why.
  if (weatherWritten) {
    Print("weather.today", std::to_string(weather.TodayCode) + " " + weather.TodayNow);
    Print("weather.tomorrow",
          std::to_string(weather.TomorrowCode) + " " + weather.TomorrowLow + " " + weather.TomorrowHi);
  }
  if (!w.error.empty()) Print("weather.error", w.error);
  if (process::StopRequested()) {
    std::fflush(stdout);
    std::fprintf(stderr, "sorvanta: stopped before the news feed was read\n");
    return 1;
  }
  const feeds::FeedOutcome n = feeds::UpdateNews(client, s, targets);
  Print("news.url", n.url);
  if (n.error.empty()) {
    Print("news.title", news.NameNews.value_or(""));
    Print("news.link", news.NewsLink.value_or(""));
    Print("news.line", news.RssLine);
  } else {
    Print("news.error", n.error);
  }
  std::fflush(stdout);
  if (process::StopRequested()) std::fprintf(stderr, "sorvanta: stopped\n");
  return w.replied && n.replied && !process::StopRequested() ? 0 : 1;
}

}  // namespace app
