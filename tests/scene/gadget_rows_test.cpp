// The gadget bar in the scene: which gadgets are set up for which settings, where they stand for
// every combination, their start values, and what a frame of the full bar shows.
#include <array>

#include "SceneFixture.h"

namespace scene::testing {
namespace {

using display::memory::Control;

TEST(GadgetPlaces, EveryCombinationOfClockAndWeather) {
  struct Case {
    std::int32_t showTime, showWeather, weatherX, newsX;
  } cases[] = {{0, 0, 688, 453},
               {0, 1, 688, 117},
               {1, 0, 571, 336},
               {1, 1, 571, 0},
               // A switch stored as another non-zero number is on, like 1.
               {2, 1, 571, 0},
               {1, -1, 571, 0}};
  for (const Case& c : cases) {
    const GadgetPlaces p = GadgetPlacesFor(c.showTime, c.showWeather);
    EXPECT_EQ(p.clockX, 907);
    EXPECT_EQ(p.weatherX, c.weatherX) << c.showTime << c.showWeather;
    EXPECT_EQ(p.newsX, c.newsX) << c.showTime << c.showWeather;
  }
}

TEST_F(SceneTest, GadgetsAreSetUpOnlyWhenShownAndStandAtTheirPlaces) {
  for (int mask = 0; mask < 8; ++mask) {
    const std::int32_t time = mask & 1, weather = (mask >> 1) & 1, news = (mask >> 2) & 1;
    SCOPED_TRACE(::testing::Message()
                 << "ShowTime " << time << " ShowWeather " << weather << " ShowNews " << news);
    Store({{"ShowTime", time}, {"ShowWeather", weather}, {"ShowNews", news}});
    Create();
    EXPECT_EQ(static_cast<bool>(form->KGC1->Surface()), time != 0);
    EXPECT_EQ(static_cast<bool>(form->KGW1->Surface()), weather != 0);
    EXPECT_EQ(form->KMV3Weather->CountFrame(), weather != 0 ? 49 : 0);
    EXPECT_EQ(static_cast<bool>(form->KGR1->Surface()), news != 0);
    EXPECT_EQ(form->KGW1->WeatherPicVCL(), form->KMV3Weather);
    if (time) {
      EXPECT_EQ(form->KGC1->GetShowX(), 907);
    }
    if (weather) {
      EXPECT_EQ(form->KGW1->GetShowX(), 688 - 117 * time);
    }
    if (news) {
      EXPECT_EQ(form->KGR1->GetShowX(), 453 - 117 * time - 336 * weather);
    }
    for (sprites::TKIM* g : {static_cast<sprites::TKIM*>(form->KGC1), static_cast<sprites::TKIM*>(form->KGW1),
                             static_cast<sprites::TKIM*>(form->KGR1)})
      if (g->Surface()) {
        EXPECT_EQ(g->GetShowY(), 698);
        EXPECT_TRUE(g->Transparency());
      }
    form.reset();
  }
}

TEST_F(SceneTest, TheFullBarShowsItsGadgetsWithTheirStartValues) {
  Store({{"ShowTime", 1}, {"ShowWeather", 1}, {"ShowNews", 1}, {"ShowBlack", 0}});
  Create();
  EXPECT_EQ(form->KGW1->GetTodayNow(), "NA");
  EXPECT_EQ(form->KGW1->GetTomorrowLow(), "NA");
  EXPECT_EQ(form->KGW1->GetTomorrowHi(), "NA");
  EXPECT_EQ(form->KGR1->GetRssLine(), "*** Not Available Now ***");
  Tick();
  const auto shown = Control().Shown();
  const auto icons = Decoded("KMV3Weather");
  // Both icons are N/A, drawn opaque at (665, 706) and (777, 706).
  for (int x : {665, 777})
    for (auto [ix, iy] : {std::pair{0, 0}, std::pair{26, 26}, std::pair{51, 51}, std::pair{10, 40}})
      EXPECT_EQ(shown.At(x + ix, 706 + iy), At(icons, ix, 48 * 52 + iy)) << x;
  // The boxes sit where their pictures say, keyed over the panel; a point inside each box that
  // no text reaches shows the box's own colour.
  const auto clock = Decoded("KGC1");
  const auto weather = Decoded("KGW1");
  const auto news = Decoded("KGR1");
  EXPECT_EQ(shown.At(907 + 60, 698 + 24), At(clock, 60, 24));
  EXPECT_EQ(shown.At(571 + 180, 698 + 62), At(weather, 180, 62));
  EXPECT_EQ(shown.At(0 + 300, 698 + 52), At(news, 300, 52));
  const auto panel = Decoded("KIM2GadgetPanel");
  EXPECT_EQ(shown.At(907 + 1, 698 + 5), At(panel, 907 + 1, 5));  // outside the clock's box: the panel
  // The ticker moved 2 pixels in its first frame.
  EXPECT_EQ(form->KGR1->ScrollOffset(), 2);
  Tick();
  EXPECT_EQ(form->KGR1->ScrollOffset(), 4);
}

TEST_F(SceneTest, GadgetsOffAreNeverDrawn) {
  Store({{"ShowTime", 0}, {"ShowWeather", 0}, {"ShowNews", 0}});
  Create();
  form->KGW1->SetTodayCode(100);
  Tick();
  const auto shown = Control().Shown();
  const auto background = Decoded("KIM1");
  for (int x = 0; x < 1023; x += 7)
    for (int y = 698; y < 767; y += 5)
      if (x < 433 || x >= 433 + 166) {  // the ember bed's flame reaches into the bar
        ASSERT_EQ(shown.At(x, y), At(background, x, y)) << x << "," << y;
      }
  EXPECT_EQ(form->KGW1->GetTodayCode(), 100);  // never drawn, never clamped
  EXPECT_EQ(form->KGR1->ScrollOffset(), 0);
}

}  // namespace
}  // namespace scene::testing
