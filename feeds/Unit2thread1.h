#pragma once
// The feed worker WeatherHTTP and the refresh it paces. Three threads meet here:
//
//   worker          main thread                         frame thread
//   ──────          ───────────                         ────────────
//   Synchronize ──► RefreshFeeds: schedule, GET,        reads the gadget values
//   (waits)         parse, write the targets ────────►  (whole values)
//   wait for the next change of the minute, or Terminate
//
// The worker does no network work: it hands RefreshFeeds to the main thread once at the start
// and then once per change of the minute (not every millisecond), so the schedule costs nothing.
// RefreshFeeds counts minute changes in RefreshCount and reads both feeds when it is 0: at the
// start and then every 30 changes of the minute.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "feeds/OpenMeteo.h"
#include "feeds/Readers.h"
#include "platform/http/NMHTTP.h"
#include "platform/vcl/Thread.h"

namespace feeds {

// The local wall clock, replaceable in tests so an hour of schedule runs in milliseconds.
class FeedClock {
 public:
  virtual ~FeedClock() = default;
  // Local time in milliseconds, counted so that (ms / 60000) % 60 is the minute of the hour.
  virtual std::int64_t LocalMs() = 0;
  // Lets `ms` pass. `waitOnThread(ms)` is the worker's own wait, which ends early (true) on
  // Terminate: the system clock calls it with `ms`, a test clock moves its time and calls it with 0.
  virtual bool Wait(std::int64_t ms, const std::function<bool(std::int64_t)>& waitOnThread) = 0;
};
FeedClock& SystemClock();

inline int MinuteOf(std::int64_t localMs) {
  return static_cast<int>((localMs / 60000) % 60);
}

// The settings the feeds read, current at the moment of use.
struct FeedSettings {
  std::int32_t ShowWeather = 0;
  std::int32_t ShowNews = 0;
  std::int32_t UseProxy = 0;
  std::string Proxy;
  std::string Port;
  std::string WeatherCode = "20001";
  std::string TDegree = "f";
  std::string RSS_Url;
  std::string WeatherService;  // "forecastrss" for the historical feed; anything else Open-Meteo
  std::string WeatherHost;     // the chosen service's base address; "" = its own
};

// Where the readers write: the weather gadget's values and RefreshCount, the ticker's caption
// and line, the scene's NewsLink. The scene wires these to KGW1, KGR1 and itself.
struct FeedTargets {
  std::function<void(const WeatherValues&)> SetWeather;
  std::function<void(const NewsValues&)> SetNews;
  std::int32_t* RefreshCount = nullptr;
};

// One reader's run, for the diagnostic: the address, and the failure's reason ("" when none).
struct FeedOutcome {
  std::string url;
  bool replied = false;  // a reply came (whatever it held)
  std::string error;
};

// The connection set-up before every request: time-out 5000 ms, in-memory mode, and with
// UseProxy the proxy host and port. A port that is not a whole number in 1 … 65535 (or no proxy
// host) raises ESockError, so that refresh ends like a socket failure.
void SetUpConnection(http::TNMHTTP& client, const FeedSettings& settings);

// Fetch and read. A socket failure writes nothing; a reply (also an error status) is read and
// its values written, the failure values when it is not the expected document (Readers.h,
// OpenMeteo.h). With Open-Meteo, a location code that no row of the location table carries
// writes the failure values without a request.
FeedOutcome UpdateWeather(http::TNMHTTP& client, const FeedSettings& settings, const FeedTargets& targets);
FeedOutcome UpdateNews(http::TNMHTTP& client, const FeedSettings& settings, const FeedTargets& targets);

// What RefreshFeeds needs, all owned by the scene.
struct FeedContext {
  std::function<FeedSettings()> Settings;
  http::TNMHTTP* NMHTTP1 = nullptr;
  FeedTargets Targets;
  FeedClock* Clock = nullptr;  // null: the system clock
};

class WeatherHTTP : public vcl::TThread {
 public:
  // `context` belongs to the scene and is used on the main thread only (inside RefreshFeeds); the
  // worker itself keeps only the clock.
  WeatherHTTP(bool CreateSuspended, FeedContext& context)
      : TThread(CreateSuspended), FContext(context), FClock(context.Clock ? *context.Clock : SystemClock()) {}

  // On the main thread: the schedule, and the readers when a refresh is due.
  void RefreshFeeds();
  std::int32_t GetLastMinute() const { return LastMinute; }
  // True after a pass that left a refresh due (RefreshCount 0): the next pass comes at once.
  bool RefreshDue() const { return FDue; }

 protected:
  void Execute() override;

 private:
  FeedClock& Clock() { return FClock; }
  FeedContext& FContext;
  FeedClock& FClock;
  std::int32_t LastMinute = 0;
  std::int32_t FOwnRefreshCount = 0;  // when the targets give none
  std::atomic<bool> FDue{false};
};

}  // namespace feeds
