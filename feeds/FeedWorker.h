#pragma once
// The feed worker WeatherHTTP and the refresh it paces. Three threads meet here:
//
//   worker                                   main thread              frame thread
//   ──────                                   ───────────              ────────────
//   RefreshFeeds: schedule, GET, read ──┐    input, Terminate         reads the gadget values
//   publish whole values (short lock) ──┴──────────────────────────►  (whole values)
//   wait for the next change of the minute, or Terminate
//
// The worker fetches and reads on its own thread and hands finished values over (the gadgets'
// texts are immutable strings swapped whole, their codes atomic), so the main thread never waits
// on the network and never parses: input and a stop are answered at once, also during a request.
// A request waits on its sockets in short steps and ends as soon as the worker is terminated.
// RefreshFeeds runs once at the start and then once per change of the minute (not every
// millisecond), so the schedule costs nothing; it counts minute changes in RefreshCount and reads
// both feeds when it is 0: at the start and then every 30 changes of the minute.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "feeds/OpenMeteo.h"
#include "feeds/Readers.h"
#include "platform/forms/Thread.h"
#include "platform/http/HttpClient.h"
#include "settings/Settings.h"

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

// The settings the feeds read, current at the moment of use: the stored values (their defaults
// from the settings table) and the weather service's choice, which tests and soak runs store
// beside them ("WeatherService", "WeatherHost") and which no dialog shows.
struct FeedSettings : settings::Values {
  std::string WeatherService;  // "forecastrss" for the historical feed; anything else Open-Meteo
  std::string WeatherHost;     // the chosen service's base address; "" = its own
};

// Where the readers write: the weather gadget's values and RefreshCount, the ticker's caption
// and line, the scene's NewsLink. The scene wires these to KGW1, KGR1 and itself; the worker calls
// them on its own thread, so each must replace its values whole (the frame thread draws them).
struct FeedTargets {
  std::function<void(const WeatherValues&)> SetWeather;
  std::function<void(const NewsValues&)> SetNews;
  std::atomic<std::int32_t>* RefreshCount = nullptr;
};

// One reader's run, for the diagnostic: the address, and the failure's reason ("" when none).
struct FeedOutcome {
  std::string url;
  bool replied = false;  // a reply came (whatever it held)
  std::string error;
};

// The connection set-up before every request, the show's and the dialog's: time-out 5000 ms,
// in-memory mode, and with UseProxy the proxy host and port, else no proxy. A port that
// settings::ProxyPort refuses (or no proxy host) raises ESockError, so that the request ends like
// a socket failure, with the reason.
void SetUpConnection(http::TNMHTTP& client, const settings::Values& settings);

// Fetch and read. A socket failure writes nothing. A reply with a success status (2xx) is read
// and its values written, the failure values when it is not the expected document (Readers.h,
// OpenMeteo.h). A reply with an error status (a 404 page, a proxy's 502, a 500 whose body looks
// like a feed) is not read as one: it writes the failure values ("*** Not Available Now ***" for
// the ticker) and says "HTTP status N"; only Open-Meteo's own error object is read, for its reason.
// With Open-Meteo, a location code that no row of the location table carries writes the failure
// values without a request.
FeedOutcome UpdateWeather(http::TNMHTTP& client, const FeedSettings& settings, const FeedTargets& targets);
FeedOutcome UpdateNews(http::TNMHTTP& client, const FeedSettings& settings, const FeedTargets& targets);

// What RefreshFeeds needs, all owned by the scene and used by the worker's thread while it runs:
// the settings are a copy taken before it starts (the show does not change them), the HTTP
// client is the worker's alone, the targets are written under `Publishing`.
struct FeedContext {
  std::function<FeedSettings()> Settings;
  http::TNMHTTP* NMHTTP1 = nullptr;
  FeedTargets Targets;
  FeedClock* Clock = nullptr;  // null: the system clock
  // Held by the worker while it writes the targets, and only then. StopWorker takes it after
  // Terminate: once it has it, no write is under way and none will follow.
  std::mutex Publishing;
};

class WeatherHTTP : public forms::TThread {
 public:
  // `context` belongs to the scene and must outlive the thread (the scene waits for it).
  WeatherHTTP(bool CreateSuspended, FeedContext& context)
      : TThread(CreateSuspended), FContext(context), FClock(context.Clock ? *context.Clock : SystemClock()) {}

  // On the worker's thread (tests may call it on theirs): the schedule, and the readers when a
  // refresh is due.
  void RefreshFeeds();
  std::int32_t GetLastMinute() const { return LastMinute; }
  // True after a pass that left a refresh due (RefreshCount 0): the next pass comes at once.
  bool RefreshDue() const { return FDue; }

 protected:
  void Execute() override;

 private:
  FeedClock& Clock() { return FClock; }
  // The targets as the worker writes them: under the context's lock, and not after Terminate.
  FeedTargets Guarded();
  FeedContext& FContext;
  FeedClock& FClock;
  std::int32_t LastMinute = 0;
  std::atomic<std::int32_t> FOwnRefreshCount{0};  // when the targets give none
  std::atomic<bool> FDue{false};
};

// Ends `worker` (which may free itself at once): Terminate, then wait until a write of the
// targets under way has finished. Afterwards the worker writes nothing into `context`'s targets;
// its request ends within a few milliseconds.
void StopWorker(WeatherHTTP* worker, FeedContext& context);

}  // namespace feeds
