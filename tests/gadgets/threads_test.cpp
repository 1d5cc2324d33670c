// The feed readers set gadget values on one thread while frames draw them on another: every value
// a frame takes is one that was set, whole. Run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "GadgetDisplay.h"
#include "gadgets/Ticker.h"
#include "gadgets/Weather.h"

namespace gadgets_test {
namespace {

// A text of one repeated letter: a torn value would mix letters or lengths.
std::string Uniform(int i) {
  return std::string(static_cast<std::size_t>(1 + i % 97), static_cast<char>('a' + i % 26));
}

bool IsUniform(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c != s[0]) return false;
  return s.size() == static_cast<std::size_t>(1 + (s.size() - 1) % 97) && s.size() <= 97;
}

TEST(Threads, ValuesCrossWholeWhileFramesDraw) {
  sprites_test::SpriteDisplay display;
  auto* strip = display.Make<sprites::TKMV>();
  strip->SetPicture(Decoded("KMV3Weather"));
  strip->SetStretching(true);
  strip->SetOriginalHeight(52);
  strip->CreateDXMovie();
  auto* weather = display.Make<gadgets::TKGW>();
  weather->SetStretching(true);
  weather->SetShowX(571);
  weather->SetShowY(698);
  weather->SetWeatherPicVCL(strip);
  auto* ticker = display.Make<gadgets::TKGR>();
  ticker->SetStretching(true);
  ticker->SetShowY(698);

  weather->SetTodayNow(Uniform(0));
  weather->SetTomorrowHi(Uniform(0));
  ticker->SetNameNews(Uniform(0));
  ticker->SetRssLine(Uniform(0));
  std::atomic<bool> stop{false};
  std::atomic<int> writes{0};
  std::thread feeds([&] {
    for (int i = 0; !stop.load(); ++i) {
      weather->SetTodayCode(i % 60 - 5);
      weather->SetTomorrowCode((i * 7) % 120);
      weather->SetTodayNow(Uniform(i));
      weather->SetTomorrowLow(Uniform(i + 1));
      weather->SetTomorrowHi(Uniform(i + 2));
      ticker->SetNameNews(Uniform(i + 3));
      ticker->SetRssLine(Uniform(i + 4));
      writes.fetch_add(1);
    }
  });
  int frames = 0;
  while (frames < 300 || writes.load() < 300) {
    weather->DrawGadgetWeather();
    ticker->DrawRssNews();
    // What a frame would take: each value whole.
    ASSERT_TRUE(IsUniform(weather->GetTodayNow()));
    ASSERT_TRUE(IsUniform(weather->GetTomorrowHi()));
    ASSERT_TRUE(IsUniform(ticker->GetRssLine()));
    ASSERT_TRUE(IsUniform(ticker->GetNameNews()));
    const int code = weather->GetTomorrowCode();
    ASSERT_TRUE((code >= 0 && code < 120)) << code;
    ++frames;
  }
  stop = true;
  feeds.join();
  EXPECT_GE(frames, 300);
}

}  // namespace
}  // namespace gadgets_test
