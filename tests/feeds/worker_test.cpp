// The feed worker and its schedule with a replaced clock (an hour and more runs in milliseconds),
// the readers end to end against the test server, and the proxy.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "feeds/FeedWorker.h"
#include "platform/forms/Forms.h"
#include "support/FeedServer.h"

namespace {

using feeds::FeedContext;
using feeds::FeedSettings;
using feeds::WeatherHTTP;

constexpr std::int64_t At(int h, int m, int s) {
  return ((h * 60 + m) * 60 + s) * 1000LL;
}

// Time moves only when the worker waits, and stops at `until`: there the worker waits for real
// until it is stopped, so it never runs a pass at or past the end of the test's hour.
class TestClock final : public feeds::FeedClock {
 public:
  TestClock(std::int64_t start, std::int64_t until) : now(start), until(until) {}
  std::int64_t LocalMs() override { return now.load(); }
  bool Wait(std::int64_t ms, const std::function<bool(std::int64_t)>& waitOnThread) override {
    if (now + ms >= until) {
      now = until;  // the test ends here: no pass runs at `until` itself
      return waitOnThread(60000);
    }
    now += ms;
    return waitOnThread(0);
  }
  std::atomic<std::int64_t> now;
  const std::int64_t until;
};

// Time stands still: the worker waits for a minute change that never comes, until it is stopped.
class StillClock final : public feeds::FeedClock {
 public:
  std::int64_t LocalMs() override { return At(10, 17, 30); }
  bool Wait(std::int64_t ms, const std::function<bool(std::int64_t)>& waitOnThread) override {
    return waitOnThread(ms);
  }
};

// Stops the worker and waits until it is gone, letting any call it handed to this thread run.
void StopAndWait(WeatherHTTP* worker, FeedContext& context) {
  feeds::StopWorker(worker, context);
  while (!forms::TThread::WaitForThreads(std::chrono::milliseconds(10)))
    forms::Application().ProcessMessages();
  delete worker;
}

const char* kWeather =
    "<?xml version=\"1.0\"?><yweather:condition code=\"26\" temp=\"52\"/>"
    "<yweather:forecast low=\"45\" high=\"60\" code=\"28\"/><yweather:forecast low=\"41\" high=\"58\" "
    "code=\"30\"/>";
const char* kNews = "<rss><title>World</title><link>http://w/</link><item><title>A</title></item></rss>";

class Worker : public ::testing::Test {
 protected:
  Worker() {
    forms::Application().Initialize();
    server.Put("/forecastrss", kWeather, "text/xml");
    server.Put("/news.xml", kNews);
    settings.WeatherService = "forecastrss";
    settings.WeatherHost = server.Url("");
    settings.RSS_Url = server.Url("/news.xml");
    context.Settings = [this] { return settings; };
    context.NMHTTP1 = &client;
    context.Targets.RefreshCount = &refreshCount;
    context.Targets.SetWeather = [this](const feeds::WeatherValues& v) {
      weather = v;
      if (clock) refreshes.push_back(clock->LocalMs());
    };
    context.Targets.SetNews = [this](const feeds::NewsValues& v) { news = v; };
  }

  // Runs the worker on the replaced clock until `until`, the main thread pumping as in the show.
  void RunUntil(std::int64_t start, std::int64_t until) {
    clock = std::make_unique<TestClock>(start, until);
    context.Clock = clock.get();
    auto* worker = new WeatherHTTP(false, context);
    worker->Start();
    while (clock->LocalMs() < until) forms::Application().ProcessMessages();
    worker->Terminate();
    while (!forms::TThread::WaitForThreads(std::chrono::milliseconds(1)))
      forms::Application().ProcessMessages();
    delete worker;
  }

  testsupport::FeedServer server;
  http::TNMHTTP client{nullptr};
  FeedSettings settings;
  FeedContext context;
  std::unique_ptr<TestClock> clock;
  std::atomic<std::int32_t> refreshCount{0};
  std::vector<std::int64_t> refreshes;
  feeds::WeatherValues weather;
  feeds::NewsValues news;
};

TEST_F(Worker, RefreshesAtStartThenEveryThirtyMinuteChanges) {
  settings.ShowWeather = 1;
  RunUntil(At(10, 17, 30), At(11, 50, 0));
  ASSERT_EQ(refreshes.size(), 4u);
  EXPECT_EQ(refreshes[0], At(10, 17, 30));
  // Each later one within a few milliseconds after the minute change.
  EXPECT_EQ(refreshes[1] / 60000, At(10, 46, 0) / 60000);
  EXPECT_LT(refreshes[1] % 60000, 10);
  EXPECT_EQ(refreshes[2] / 60000, At(11, 16, 0) / 60000);
  EXPECT_EQ(refreshes[3] / 60000, At(11, 46, 0) / 60000);
  EXPECT_EQ(weather, (feeds::WeatherValues{26, 30, "52", "58", "41"}));
}

TEST_F(Worker, StartedInMinuteZeroTheFirstIntervalIsFull) {
  settings.ShowWeather = 1;
  RunUntil(At(10, 0, 30), At(11, 5, 0));
  ASSERT_EQ(refreshes.size(), 3u);
  EXPECT_EQ(refreshes[0], At(10, 0, 30));
  EXPECT_EQ(refreshes[1] / 60000, At(10, 30, 0) / 60000);
  EXPECT_EQ(refreshes[2] / 60000, At(11, 0, 0) / 60000);
}

TEST_F(Worker, BothGadgetsOffSendNothingButTheScheduleRuns) {
  RunUntil(At(10, 17, 30), At(10, 47, 0));
  EXPECT_EQ(server.RequestCount(), 0);
  EXPECT_TRUE(refreshes.empty());
  EXPECT_EQ(refreshCount, 1);  // reset at 10:46 and counted again by the refresh that followed
}

TEST_F(Worker, BothRequestsGoThroughTheProxyAlsoWithTheWeatherOff) {
  testsupport::FeedServer proxy;
  proxy.Put("/forecastrss", kWeather, "text/xml");
  proxy.Put("/news.xml", kNews);
  settings.UseProxy = 1;
  settings.Proxy = "127.0.0.1";
  settings.Port = std::to_string(proxy.Port());
  settings.ShowWeather = 1;
  settings.ShowNews = 1;
  feeds::UpdateWeather(client, settings, context.Targets);
  feeds::UpdateNews(client, settings, context.Targets);
  settings.ShowWeather = 0;
  feeds::UpdateNews(client, settings, context.Targets);
  EXPECT_EQ(server.RequestCount(), 0);
  const auto targets = proxy.Targets();
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_EQ(targets[0], server.Url("/forecastrss?p=20001&u=f"));
  EXPECT_EQ(targets[1], server.Url("/news.xml"));
  EXPECT_EQ(news.RssLine, "  ***  A  ***  ");
}

// One client set up again (the dialog keeps its own across its requests): with the proxy turned
// off, the next request goes direct and not to the proxy of the set-up before.
TEST_F(Worker, ASetUpWithoutTheProxyForgetsTheOneBefore) {
  testsupport::FeedServer proxy;
  proxy.Put("/news.xml", kNews);
  settings.UseProxy = 1;
  settings.Proxy = "127.0.0.1";
  settings.Port = std::to_string(proxy.Port());
  feeds::UpdateNews(client, settings, context.Targets);
  settings.UseProxy = 0;
  feeds::UpdateNews(client, settings, context.Targets);
  EXPECT_EQ(proxy.Targets(), std::vector<std::string>{server.Url("/news.xml")});
  EXPECT_EQ(server.Targets(), std::vector<std::string>{"/news.xml"});
}

TEST_F(Worker, ABadProxyPortEndsTheRefreshLikeASocketFailure) {
  settings.UseProxy = 1;
  settings.Proxy = "127.0.0.1";
  for (const char* port : {"", "abc", "0", "65536", "80x", "-1"}) {
    settings.Port = port;
    const auto outcome = feeds::UpdateNews(client, settings, context.Targets);
    EXPECT_FALSE(outcome.replied) << port;
    EXPECT_NE(outcome.error.find("proxy port"), std::string::npos) << port;
    EXPECT_FALSE(news.NameNews) << port;
  }
}

// The worker fetches and reads on its own thread and hands the values over: the main thread is
// never asked to run a request or a parse, so it may be busy (or blocked) for the whole refresh.
TEST_F(Worker, FetchesAndReadsOnItsOwnThread) {
  settings.ShowWeather = 1;
  settings.ShowNews = 1;
  std::atomic<bool> read{false};
  std::thread::id readOn;
  context.Targets.SetNews = [&](const feeds::NewsValues& v) {
    news = v;
    readOn = std::this_thread::get_id();
    read = true;
  };
  StillClock still;
  context.Clock = &still;
  auto* worker = new WeatherHTTP(false, context);
  worker->Start();
  // No message is processed here while the worker runs.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!read && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const bool readAlone = read;
  StopAndWait(worker, context);
  ASSERT_TRUE(readAlone) << "the refresh waited for the main thread";
  EXPECT_NE(readOn, std::this_thread::get_id());
  EXPECT_EQ(news.RssLine, "  ***  A  ***  ");
  EXPECT_EQ(weather, (feeds::WeatherValues{26, 30, "52", "58", "41"}));
}

// Stopping the worker ends a request that waits on a server that never answers at once, and after
// the stop nothing more is written.
TEST_F(Worker, StopEndsARequestInProgressAndWritesNothingAfter) {
  settings.ShowWeather = 1;
  settings.ShowNews = 1;
  server.Misbehave("/forecastrss?p=20001&u=f", "/never");
  std::atomic<int> writes{0};
  context.Targets.SetWeather = [&](const feeds::WeatherValues&) { ++writes; };
  context.Targets.SetNews = [&](const feeds::NewsValues&) { ++writes; };
  StillClock still;
  context.Clock = &still;
  auto* worker = new WeatherHTTP(false, context);
  worker->Start();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (server.RequestCount() == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(server.RequestCount(), 1);
  feeds::StopWorker(worker, context);
  // Well before the request's 5 s time-out (a bound for a hang, not a measurement).
  const bool ended = forms::TThread::WaitForThreads(std::chrono::seconds(3));
  EXPECT_TRUE(ended) << "the request went on after the stop";
  StopAndWait(worker, context);
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(server.RequestCount(), 1);  // and the news was not fetched
}

// A reply with an error status is not read as a feed, even when its body is one: the gadgets get
// the failure values and the reason is the status.
TEST_F(Worker, AReplyWithAnErrorStatusIsNotRead) {
  testsupport::FeedServer failing;
  failing.PutStatus("/forecastrss", 503, kWeather, "text/xml");
  failing.PutStatus("/news.xml", 500, kNews, "application/rss+xml");
  settings.WeatherHost = failing.Url("");
  settings.RSS_Url = failing.Url("/news.xml");
  weather = feeds::WeatherValues{1, 2, "3", "4", "5"};
  news.NameNews = "kept";
  const auto w = feeds::UpdateWeather(client, settings, context.Targets);
  EXPECT_TRUE(w.replied);
  EXPECT_EQ(w.error, "HTTP status 503");
  EXPECT_EQ(weather, feeds::WeatherValues{});
  const auto n = feeds::UpdateNews(client, settings, context.Targets);
  EXPECT_TRUE(n.replied);
  EXPECT_EQ(n.error, "HTTP status 500");
  EXPECT_FALSE(news.NameNews);
  EXPECT_FALSE(news.NewsLink);
  EXPECT_EQ(news.RssLine, "*** Not Available Now ***");
}

TEST_F(Worker, MisbehavingServersLeaveTheGadgetsOrShowNotAvailable) {
  struct Case {
    std::string path;
    bool replied;
  };
  const Case cases[] = {{"/never", false},     {"/loop", false},    {"/to-file", false},
                        {"/close-mid", false}, {"/endless", false}, {"/status/404", true},
                        {"/status/500", true}, {"/empty", true}};
  for (const Case& c : cases) {
    news = {};
    news.RssLine = "unchanged";
    settings.RSS_Url = server.Url(c.path);
    const auto outcome = feeds::UpdateNews(client, settings, context.Targets);
    EXPECT_EQ(outcome.replied, c.replied) << c.path;
    EXPECT_NE(outcome.error, "") << c.path;
    EXPECT_EQ(news.RssLine, c.replied ? "*** Not Available Now ***" : "unchanged") << c.path;
    EXPECT_FALSE(news.NameNews) << c.path;
  }
}

}  // namespace
