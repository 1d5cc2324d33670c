// The worker's loop, the refresh schedule and the two readers' fetches.
#include "feeds/FeedWorker.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "feeds/Places.h"

namespace feeds {

namespace {

// The connection's time-out: no progress for this long ends a request.
constexpr std::int32_t kTimeOutMs = 5000;
// RefreshCount passes this many minute changes before the next refresh.
constexpr std::int32_t kRefreshMinutes = 30;

// The wall clock. For soak runs only, SORVANTA_TEST_MINUTE_MS (a whole number of milliseconds,
// 100 to 60000) makes a minute of the schedule that long, so the half-hourly refresh comes every
// 30 such minutes; unset, out of range or not a number, a minute is a minute.
class RealClock final : public FeedClock {
 public:
  RealClock() {
    if (const char* text = std::getenv("SORVANTA_TEST_MINUTE_MS")) {
      char* end = nullptr;
      const long ms = std::strtol(text, &end, 10);
      if (end != text && *end == '\0' && ms >= 100 && ms <= 60000) minuteMs_ = ms;
    }
  }
  std::int64_t LocalMs() override {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::int64_t localMs = ms + static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
    return minuteMs_ == 60000 ? localMs : localMs * 60000 / minuteMs_;
  }
  bool Wait(std::int64_t ms, const std::function<bool(std::int64_t)>& waitOnThread) override {
    return waitOnThread(minuteMs_ == 60000 ? ms : std::max<std::int64_t>(1, ms * minuteMs_ / 60000));
  }

 private:
  std::int64_t minuteMs_ = 60000;
};

bool Replied2xx(const http::TNMHTTP& client) {
  return client.StatusCode() >= 200 && client.StatusCode() < 300;
}

// Runs the GET; false (with the reason) on a socket failure, after which the client is reset.
bool Fetch(http::TNMHTTP& client, const FeedSettings& settings, const std::string& url,
           FeedOutcome& outcome) {
  try {
    SetUpConnection(client, settings);
    client.Get(url);
    outcome.replied = true;
    return true;
  } catch (const http::ESockError& e) {
    outcome.error = e.what();
    client.Disconnect();
    client.Abort();
    return false;
  }
}

}  // namespace

FeedClock& SystemClock() {
  static RealClock clock;
  return clock;
}

void SetUpConnection(http::TNMHTTP& client, const settings::Values& settings) {
  client.TimeOut = kTimeOutMs;
  client.InputFileMode = false;
  client.OutputFileMode = false;
  client.ReportLevel = 2;
  // A client used again (the dialog's) forgets the proxy of its last set-up.
  client.Proxy.clear();
  client.ProxyPort = 0;
  if (settings.UseProxy != 0) {
    const auto port = settings::ProxyPort(settings.Port);
    if (!port)
      throw http::ESockError("proxy port \"" + settings.Port + "\" is not a whole number in 1 … 65535");
    if (settings.Proxy.empty()) throw http::ESockError("no proxy host set");
    client.Proxy = settings.Proxy;
    client.ProxyPort = *port;
  }
}

FeedOutcome UpdateWeather(http::TNMHTTP& client, const FeedSettings& settings, const FeedTargets& targets) {
  FeedOutcome outcome;
  const bool openMeteo = UsesOpenMeteo(settings.WeatherService);
  if (openMeteo) {
    const std::optional<Place> place = PlaceOf(settings.WeatherCode);
    if (!place) {
      outcome.error = "unknown location code \"" + settings.WeatherCode + "\"";
      if (targets.SetWeather) targets.SetWeather(WeatherValues{});
      return outcome;
    }
    outcome.url = OpenMeteoUrl(settings.WeatherHost, place->Latitude, place->Longitude, settings.TDegree);
  } else {
    outcome.url = WeatherUrl(settings.WeatherHost, settings.WeatherCode, settings.TDegree);
  }
  if (!Fetch(client, settings, outcome.url, outcome)) return outcome;
  WeatherReading reading;
  if (Replied2xx(client)) {
    reading = openMeteo ? ReadOpenMeteo(client.Body()) : ReadWeather(client.Body());
  } else {
    reading.error = "HTTP status " + std::to_string(client.StatusCode());
    // Open-Meteo says why in its error object (a 400's bad parameter, a 429's limit).
    if (openMeteo) {
      const WeatherReading said = ReadOpenMeteo(client.Body());
      if (said.error.rfind(kServiceSays, 0) == 0)
        reading.error += " (" + said.error.substr(kServiceSays.size()) + ")";
    }
  }
  outcome.error = reading.error;
  if (targets.SetWeather) targets.SetWeather(reading.values);
  return outcome;
}

FeedOutcome UpdateNews(http::TNMHTTP& client, const FeedSettings& settings, const FeedTargets& targets) {
  FeedOutcome outcome;
  outcome.url = settings.RSS_Url;
  if (!Fetch(client, settings, outcome.url, outcome)) return outcome;
  NewsReading reading;
  if (Replied2xx(client)) {
    reading = ReadNews(client.Body(), client.Charset());
  } else {
    reading.values.RssLine = std::string(kNotAvailable);
    reading.error = "HTTP status " + std::to_string(client.StatusCode());
  }
  outcome.error = reading.error;
  if (targets.SetNews) targets.SetNews(reading.values);
  return outcome;
}

FeedTargets WeatherHTTP::Guarded() {
  FeedTargets guarded;
  guarded.RefreshCount = FContext.Targets.RefreshCount;
  if (FContext.Targets.SetWeather)
    guarded.SetWeather = [this](const WeatherValues& v) {
      std::lock_guard hold(FContext.Publishing);
      if (!Terminated()) FContext.Targets.SetWeather(v);
    };
  if (FContext.Targets.SetNews)
    guarded.SetNews = [this](const NewsValues& v) {
      std::lock_guard hold(FContext.Publishing);
      if (!Terminated()) FContext.Targets.SetNews(v);
    };
  return guarded;
}

void WeatherHTTP::RefreshFeeds() {
  // A pass that starts as the show ends does nothing.
  if (Terminated()) return;
  std::atomic<std::int32_t>& count =
      FContext.Targets.RefreshCount ? *FContext.Targets.RefreshCount : FOwnRefreshCount;
  if (count == 0) {
    const FeedSettings settings = FContext.Settings ? FContext.Settings() : FeedSettings{};
    if (FContext.NMHTTP1) {
      const FeedTargets targets = Guarded();
      if (settings.ShowWeather != 0) UpdateWeather(*FContext.NMHTTP1, settings, targets);
      // Ending the show during the weather request ends the refresh too.
      if (settings.ShowNews != 0 && !Terminated()) UpdateNews(*FContext.NMHTTP1, settings, targets);
    }
    count = 1;
  }
  const std::int32_t minute = MinuteOf(Clock().LocalMs());
  if (minute != LastMinute) ++count;
  if (count > kRefreshMinutes) count = 0;
  LastMinute = minute;
  FDue = count == 0;
}

void WeatherHTTP::Execute() {
  // The client is this thread's: a request waits on its sockets and ends once the show ends. The
  // hook goes with the thread.
  http::TNMHTTP* client = FContext.NMHTTP1;
  if (client) client->WaitHook = [this] { return !Terminated(); };
  struct Unhook {
    http::TNMHTTP* client;
    ~Unhook() {
      if (client) client->WaitHook = nullptr;
    }
  } unhook{client};
  while (!Terminated()) {
    RefreshFeeds();
    if (FDue) continue;  // a refresh is due: the next pass comes at once, as at the minute change
    // Between passes, nothing changes until the minute does.
    const int seen = MinuteOf(Clock().LocalMs());
    for (;;) {
      const std::int64_t now = Clock().LocalMs();
      if (MinuteOf(now) != seen || Terminated()) break;
      const std::int64_t toNext = 60000 - now % 60000 + 1;
      if (Clock().Wait(toNext,
                       [this](std::int64_t ms) { return WaitTerminated(std::chrono::milliseconds(ms)); }))
        return;
    }
  }
}

void StopWorker(WeatherHTTP* worker, FeedContext& context) {
  if (worker) worker->Terminate();
  std::lock_guard hold(context.Publishing);
}

}  // namespace feeds
