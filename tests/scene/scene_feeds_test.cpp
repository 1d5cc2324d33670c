// The scene with its feed worker: FormCreate starts it, the first pass reads both feeds from the
// test server into the weather gadget, the ticker and NewsLink while frames draw, and ExitSaver
// stops it.
#include <chrono>

#include "SceneFixture.h"
#include "settings/Settings.h"
#include "support/FeedServer.h"

namespace scene::testing {
namespace {

using namespace std::chrono_literals;

class SceneFeeds : public SceneTest {
 protected:
  void StoreFeeds(const std::string& rssPath) {
    Store({{"ShowWeather", 1}, {"ShowNews", 1}, {"ShowTime", 1}});
    const std::string key = settings::KeyPath(settings::kBrandName, settings::kSSName);
    ASSERT_TRUE(settings::WriteAKey(key, "WeatherService", "forecastrss"));
    ASSERT_TRUE(settings::WriteAKey(key, "WeatherHost", server.Url("")));
    ASSERT_TRUE(settings::WriteAKey(key, "RSS_Url", server.Url(rssPath)));
  }
  // Runs the main thread's messages (and a frame each time) until `done` or 20 s.
  template <class Done>
  bool PumpUntil(Done done) {
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (!done() && std::chrono::steady_clock::now() < until) {
      forms::Application().ProcessMessages();
      Tick();
      std::this_thread::sleep_for(2ms);
    }
    return done();
  }
  testsupport::FeedServer server;
};

TEST_F(SceneFeeds, TheFirstPassFillsTheGadgetsAndExitSaverStopsTheWorker) {
  server.Put("/forecastrss",
             "<?xml version=\"1.0\"?><yweather:condition code=\"26\" temp=\"52\"/>"
             "<yweather:forecast low=\"45\" high=\"60\" code=\"28\"/>"
             "<yweather:forecast low=\"41\" high=\"58\" code=\"30\"/>",
             "text/xml");
  server.Put("/news.xml",
             "<rss><title>World</title><link>http://w/</link><item><title>A</title></item></rss>");
  StoreFeeds("/news.xml");
  Create();
  ASSERT_NE(form->Worker(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return form->KGR1->GetRssLine() == "  ***  A  ***  "; }));
  EXPECT_EQ(form->KGW1->GetTodayCode(), 26);
  EXPECT_EQ(form->KGW1->GetTomorrowCode(), 30);
  EXPECT_EQ(form->KGW1->GetTodayNow(), "52");
  EXPECT_EQ(form->KGW1->GetTomorrowLow(), "41");
  EXPECT_EQ(form->KGW1->GetTomorrowHi(), "58");
  EXPECT_EQ(form->KGR1->GetNameNews(), "World");
  EXPECT_EQ(form->GetNewsLink(), "http://w/");
  // Refreshed (1), then the first pass counts a change of the minute unless it ran in minute 0.
  EXPECT_GE(form->KGW1->RefreshCount, 1);
  EXPECT_LE(form->KGW1->RefreshCount, 2);
  EXPECT_EQ(server.RequestCount(), 2);
  form->ExitSaver();
  EXPECT_EQ(form->Worker(), nullptr);
  EXPECT_TRUE(PumpUntil([] { return forms::TThread::WaitForThreads(0ms); }));
}

TEST_F(SceneFeeds, AFailedRefreshLeavesTheStartValues) {
  StoreFeeds("/never");
  server.Put("/forecastrss", "<html>gone</html>", "text/html");
  Create();
  ASSERT_TRUE(PumpUntil([&] { return server.RequestCount() == 2; }));
  EXPECT_EQ(form->KGW1->GetTodayCode(), 48);  // an HTML page: the failure values
  EXPECT_EQ(form->KGW1->GetTodayNow(), "NA");
  EXPECT_EQ(form->KGR1->GetRssLine(), "*** Not Available Now ***");
  EXPECT_EQ(form->GetNewsLink(), "");
  form->ExitSaver();
}

// The readers write while the frame thread draws the gadgets (run under ThreadSanitizer too).
TEST_F(SceneFeeds, RefreshesWhileFramesDrawOnTheFrameThread) {
  server.Put("/forecastrss",
             "<?xml version=\"1.0\"?><yweather:condition code=\"12\" temp=\"-3\"/>"
             "<yweather:forecast low=\"1\" high=\"2\" code=\"3\"/><yweather:forecast low=\"4\" high=\"5\" "
             "code=\"6\"/>",
             "text/xml");
  server.Put("/news.xml",
             "<rss><title>T</title><link>http://t/</link><item><title>Headline</title></item></rss>");
  StoreFeeds("/news.xml");
  Create();
  form->Kss1->AppActivate(nullptr);
  form->Kss1->SetTimerEnabled(true);
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (form->KGR1->GetRssLine() != "  ***  Headline  ***  " && std::chrono::steady_clock::now() < until) {
    forms::Application().ProcessMessages();
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_EQ(form->KGR1->GetRssLine(), "  ***  Headline  ***  ");
  EXPECT_EQ(form->KGW1->GetTodayNow(), "-3");
  std::this_thread::sleep_for(200ms);  // a few frames with the new values
  form->ExitSaver();
}

}  // namespace
}  // namespace scene::testing
