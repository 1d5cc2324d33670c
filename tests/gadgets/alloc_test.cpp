// A frame of the whole gadget bar allocates nothing: the clock's time text, the weather's icons
// and texts, and a ticker line of 5,000 characters, once their values are set.
#include <gtest/gtest.h>

#include <string>

#include "GadgetDisplay.h"
#include "Locales.h"
#include "gadgets/Clock.h"
#include "gadgets/Ticker.h"
#include "gadgets/Weather.h"
#include "support/AllocationCounter.h"

using testsupport::StartCountingAllocations;
using testsupport::StopCountingAllocations;

namespace gadgets_test {
namespace {

std::string LongLine(std::size_t characters) {
  std::string line;
  while (line.size() < characters) line += "Sorvanta news of the day  ***  ";
  line.resize(characters);
  return line;
}

TEST(Alloc, AFrameOfTheGadgetBarAllocatesNothing) {
  for (const char* name : {"en_US.UTF-8", "de_DE.UTF-8"}) {
    SCOPED_TRACE(name);
    TimeLocaleScope scope(name);
    ASSERT_TRUE(scope.ok());
    sprites_test::SpriteDisplay display;
    auto* strip = display.Make<sprites::TKMV>();
    strip->SetPicture(Decoded("KMV3Weather"));
    strip->SetStretching(true);
    strip->SetOriginalHeight(52);
    strip->CreateDXMovie();
    auto* clock = display.Make<gadgets::TKGC>();
    auto* weather = display.Make<gadgets::TKGW>();
    weather->SetStretching(true);
    weather->SetShowX(571);
    weather->SetShowY(698);
    weather->SetWeatherPicVCL(strip);
    weather->SetTodayCode(100);
    weather->SetTodayNow("72");
    weather->SetTomorrowLow("55");
    weather->SetTomorrowHi("75");
    auto* ticker = display.Make<gadgets::TKGR>();
    ticker->SetStretching(true);
    ticker->SetShowY(698);
    ticker->SetNameNews("Sorvanta World News");
    ticker->SetRssLine(LongLine(5000));
    auto frame = [&] {
      clock->DrawGadgetClock();
      weather->DrawGadgetWeather();
      ticker->DrawRssNews();
    };
    frame();  // the first frame finds the locale and the fonts

    StartCountingAllocations();
    for (int i = 0; i < 50; ++i) frame();
    EXPECT_EQ(StopCountingAllocations(), 0);
  }
  // The counter does count.
  StartCountingAllocations();
  std::string probe(100, 'x');
  EXPECT_GT(StopCountingAllocations(), 0);
}

}  // namespace
}  // namespace gadgets_test
