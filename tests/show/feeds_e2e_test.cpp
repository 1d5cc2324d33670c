// The feeds end to end: `sorvanta --check-feeds` against the test server, and Escape during a
// request that never gets an answer ending the show at once (on a private X server).
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "settings/Settings.h"
#include "support/Child.h"
#include "support/FeedServer.h"
#include "support/XServer.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const char* kWeather =
    "<?xml version=\"1.0\"?><yweather:condition code=\"26\" temp=\"52\"/>"
    "<yweather:forecast low=\"45\" high=\"60\" code=\"28\"/><yweather:forecast low=\"41\" high=\"58\" "
    "code=\"30\"/>";
const char* kNews =
    "<?xml version=\"1.0\"?><rss><channel><title>World</title><link>http://w/</link>"
    "<item><title>A</title></item><item><title>B &amp; C</title></item></channel></rss>";

class FeedsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sorvanta-feeds-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    server.Put("/forecastrss", kWeather, "text/xml");
    server.Put("/news.xml", kNews);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // The stored settings: defaults, then these values.
  void Store(const std::string& rssUrl, std::int32_t showNews = 0, const std::string& service = "forecastrss",
             const std::string& weatherCode = "20001") {
    const std::string key = settings::KeyPath(settings::kBrandName, settings::kSSName);
    settings::Values values;
    values.RSS_Url = rssUrl;
    values.ShowNews = showNews;
    values.WeatherCode = weatherCode;
    ASSERT_TRUE(settings::Save(key, values));
    if (!service.empty()) {
      ASSERT_TRUE(settings::WriteAKey(key, "WeatherService", service));
    }
    ASSERT_TRUE(settings::WriteAKey(key, "WeatherHost", server.Url("")));
  }

  testsupport::EnvChanges Env() const {
    return {{"XDG_CONFIG_HOME", (dir_ / "config").string()},
            {"LSAN_OPTIONS", "suppressions=" SORVANTA_SOURCE_DIR "/tests/show/lsan.supp"}};
  }

  fs::path dir_;
  testsupport::FeedServer server;
};

TEST_F(FeedsEndToEnd, CheckFeedsPrintsWhatTheGadgetsWouldShow) {
  Store(server.Url("/news.xml"));  // the gadgets are off: the diagnostic reads both anyway
  const auto r = testsupport::RunSorvanta({"--check-feeds"}, Env());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "weather.url: " + server.Url("/forecastrss?p=20001&u=f") +
                       "\n"
                       "weather.today: 26 52\n"
                       "weather.tomorrow: 30 41 58\n"
                       "news.url: " +
                       server.Url("/news.xml") +
                       "\n"
                       "news.title: World\n"
                       "news.link: http://w/\n"
                       "news.line:   ***  A  ***  B & C  ***  \n");
}

TEST_F(FeedsEndToEnd, CheckFeedsReadsOpenMeteoByTheLocationTable) {
  server.Put(
      "/v1/forecast",
      R"({"current":{"temperature_2m":-0.4,"weather_code":2,"is_day":0},)"
      R"("daily":{"weather_code":[3,95],"temperature_2m_max":[3.1,7.5],"temperature_2m_min":[-1,-4.5]}})",
      "application/json");
  Store(server.Url("/news.xml"), 0, "");  // no service named: Open-Meteo
  const auto r = testsupport::RunSorvanta({"--check-feeds"}, Env());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find("news.url")),
            "weather.url: " +
                server.Url("/v1/forecast?latitude=38.91206&longitude=-77.02137&current=temperature_2m,"
                           "weather_code,is_day&daily=weather_code,temperature_2m_max,temperature_2m_min"
                           "&timezone=auto&forecast_days=2&temperature_unit=fahrenheit") +
                "\n"
                "weather.today: 29 0\n"
                "weather.tomorrow: 4 -5 8\n");
}

TEST_F(FeedsEndToEnd, CheckFeedsSaysWhatTheWeatherLacks) {
  server.Put("/v1/forecast", R"({"current":{"temperature_2m":null,"weather_code":3}})", "application/json");
  Store(server.Url("/news.xml"), 0, "open-meteo");
  auto r = testsupport::RunSorvanta({"--check-feeds"}, Env());
  EXPECT_NE(r.out.find("weather.today: 26 NA\nweather.tomorrow: 48 NA NA\nweather.error: no value for "
                       "current.temperature_2m, daily.weather_code[1]"),
            std::string::npos)
      << r.out;
  Store(server.Url("/news.xml"), 0, "open-meteo", "ZZXX9999");
  r = testsupport::RunSorvanta({"--check-feeds"}, Env());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out.substr(0, r.out.find("news.url")),
            "weather.today: 48 NA\nweather.tomorrow: 48 NA NA\nweather.error: unknown location code "
            "\"ZZXX9999\"\n");
  // Both runs read the news; only the first asked for the weather.
  ASSERT_EQ(server.Targets().size(), 3u);
  EXPECT_EQ(server.Targets().back(), "/news.xml");
}

TEST_F(FeedsEndToEnd, CheckFeedsSaysWhyAFeedFailed) {
  const std::pair<std::string, std::string> cases[] = {
      {server.Url("/status/404"), "news.error: HTTP status 404\n"},
      {"file:///etc/passwd", "news.error: refused scheme (only http and https are fetched)\n"},
      {server.Url("/loop"), "news.error: too many redirects\n"},
  };
  for (const auto& [url, line] : cases) {
    Store(url);
    const auto r = testsupport::RunSorvanta({"--check-feeds"}, Env());
    EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("root:"), std::string::npos);  // nothing local in the output
    EXPECT_EQ(r.exitCode, url.rfind("http", 0) == 0 && url.find("status") != std::string::npos ? 0 : 1)
        << url;
  }
}

// A stop signal while a request waits on a server that never answers: --check-feeds is gone within
// a second, and the news is not fetched after the stopped weather request.
TEST_F(FeedsEndToEnd, CheckFeedsEndsAtOnceOnAStopSignalDuringARequest) {
  server.Misbehave("/forecastrss?p=20001&u=f", "/never");
  Store(server.Url("/news.xml"));
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    const int before = server.RequestCount();
    testsupport::Child check({SORVANTA_EXE, "--check-feeds"}, Env());
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (server.RequestCount() == before && check.Running() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(10ms);
    ASSERT_EQ(server.RequestCount(), before + 1) << signal;
    std::this_thread::sleep_for(200ms);  // well inside the request's 5 s
    ASSERT_EQ(::kill(check.Pid(), signal), 0);
    const auto result = check.Wait(1s);
    EXPECT_TRUE(result.exited) << "still running a second after signal " << signal;
    EXPECT_EQ(result.exitCode, 1) << signal;
    EXPECT_EQ(result.out.find("news."), std::string::npos) << result.out;
    EXPECT_EQ(server.RequestCount(), before + 1) << "the news was fetched after signal " << signal;
  }
}

// A reply as large as the client takes, made of markup that once cost a rescan per "<": read in a
// moment, and what is printed is no longer than what the ticker shows.
TEST_F(FeedsEndToEnd, CheckFeedsReadsAHostileEightMegabyteReplyAtOnce) {
  const std::string head = "<?xml version=\"1.0\"?><rss><channel><title>";
  const std::string tail = "</title><link>http://w/</link><item><title>A</title></item></channel></rss>";
  std::string soup;
  while (soup.size() + head.size() + tail.size() + 6 < (8u << 20)) soup += "&lt;a ";
  server.Put("/soup.xml", head + soup + tail);
  Store(server.Url("/soup.xml"));
  const auto r = testsupport::RunSorvanta({"--check-feeds"}, Env(), 20s);
  EXPECT_TRUE(r.exited) << "still reading after 20 s";
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::size_t at = r.out.find("news.title: <a <a ");
  ASSERT_NE(at, std::string::npos) << r.out.substr(0, 400);
  EXPECT_LE(r.out.find('\n', at) - at, 1100u);
  EXPECT_NE(r.out.find("news.line:   ***  A  ***  \n"), std::string::npos);
}

// Values from a hostile server reach the terminal as text: no escape sequence, no forged line.
TEST_F(FeedsEndToEnd, CheckFeedsPrintsNoControlCharacters) {
  server.Put("/forecastrss",
             "<?xml version=\"1.0\"?><yweather:condition code=\"26\" temp=\"\x1b]0;owned\x07\"/>"
             "<yweather:forecast low=\"1\" high=\"2\" code=\"3\"/>"
             "<yweather:forecast low=\"\x1b[2J\" high=\"\xC2\x9B"
             "31m\x7f\" code=\"30\"/>",
             "text/xml");
  server.Put("/news.xml",
             "<?xml version=\"1.0\"?><rss><channel><title>T\xC2\x85x\x9By</title>"
             "<link><![CDATA[http://w/\nnews.line: forged]]></link>"
             "<item><title>A</title></item></channel></rss>");
  Store(server.Url("/news.xml"));
  const auto r = testsupport::RunSorvanta({"--check-feeds"}, Env());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "weather.url: " + server.Url("/forecastrss?p=20001&u=f") +
                       "\n"
                       "weather.today: 26  ]0;owned \n"
                       "weather.tomorrow: 30  [2J  31m \n"
                       "news.url: " +
                       server.Url("/news.xml") +
                       "\n"
                       "news.title: T x\xEF\xBF\xBDy\n"
                       "news.link: http://w/ news.line: forged\n"
                       "news.line:   ***  A  ***  \n");
}

// The show reads a feed on its worker's thread: a title of megabytes of tag soup leaves the main
// thread free, and SIGTERM while it is read ends the show within a second.
TEST_F(FeedsEndToEnd, AHostileFeedLeavesTheShowFreeToEnd) {
  testsupport::XServer x("1024x768x24");
  ASSERT_TRUE(x.Ok()) << "cannot start Xvfb";
  std::string soup;
  while (soup.size() < (3u << 20)) soup += "&lt;a ";
  std::string items;
  for (int i = 0; i < 2500; ++i)
    items += "<item><title>Caf\xC3\xA9 " + soup.substr(0, 600) + "</title></item>";
  server.Put("/soup.xml", "<?xml version=\"1.0\"?><rss><channel><title>" + soup +
                              "</title><link>http://w/</link>" + items + "</channel></rss>");
  Store(server.Url("/soup.xml"), 1);
  auto env = Env();
  env["DISPLAY"] = x.Name();
  env["SDL_AUDIODRIVER"] = "dummy";
  testsupport::Child show({SORVANTA_EXE, "/s"}, env);
  const auto until = std::chrono::steady_clock::now() + 60s;
  while (server.RequestCount() == 0 && show.Running() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(20ms);
  ASSERT_EQ(server.RequestCount(), 1);
  std::this_thread::sleep_for(300ms);  // the reply is being read
  ASSERT_EQ(::kill(show.Pid(), SIGTERM), 0);
  const auto result = show.Wait(1s);
  EXPECT_TRUE(result.exited) << "the show was still running a second after SIGTERM; stderr: " << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST_F(FeedsEndToEnd, EscapeDuringARequestThatNeverEndsEndsTheShowAtOnce) {
  testsupport::XServer x("1024x768x24");
  ASSERT_TRUE(x.Ok()) << "cannot start Xvfb";
  Store(server.Url("/never"), 1);
  auto env = Env();
  env["DISPLAY"] = x.Name();
  env["SDL_AUDIODRIVER"] = "dummy";
  testsupport::Child show({SORVANTA_EXE, "/s"}, env);
  // The request is under way once the server has it.
  const auto until = std::chrono::steady_clock::now() + 60s;
  while (server.RequestCount() == 0 && show.Running() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(20ms);
  ASSERT_EQ(server.RequestCount(), 1);
  std::this_thread::sleep_for(300ms);  // well inside the request's 5 s
  testsupport::Child key({"xdotool", "key", "Escape"}, {{"DISPLAY", x.Name()}});
  ASSERT_EQ(key.Wait(10s).exitCode, 0);
  // Gone within one second of the key, not after the request's time-out.
  const auto result = show.Wait(1s);
  EXPECT_TRUE(result.exited) << "the show was still running a second after Escape; stderr: " << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace
