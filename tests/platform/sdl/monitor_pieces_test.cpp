// The pieces a picture composed for the widest monitor is shown from on each monitor of a show
// across several: every monitor is filled in its own shape (no black columns beyond rounding),
// the rows above the bar are the picture's middle, the bar ends with the picture's right end, and
// the pieces tile the monitor's view without a gap or an overlap.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl/Monitors.h"

namespace {

// The scene's: never narrower than 1024, the bar from row 698, its last 1024 columns kept whole.
constexpr sdl::Narrowing kScene{1024, 698, 1024};

struct Case {
  const char* name;
  SDL_Rect monitor;
  int w;          // the picture's width (its height is 768)
  int narrow;     // the width the monitor's picture should have
  SDL_Rect view;  // where it should stand on the monitor
};

class MonitorPiecesTest : public ::testing::TestWithParam<Case> {};

TEST_P(MonitorPiecesTest, TheMonitorGetsAPictureOfItsShapeFromTheMiddleAndTheBarsEnds) {
  const Case c = GetParam();
  sdl::Piece p[sdl::kMostPieces];
  const int n = sdl::MonitorPieces(c.monitor, c.w, 768, kScene, p);
  ASSERT_GE(n, 1);
  ASSERT_LE(n, sdl::kMostPieces);
  if (c.narrow == c.w) {
    // The picture's own shape: the picture whole, letter-boxed.
    ASSERT_EQ(n, 1);
    const SDL_Rect whole{0, 0, c.w, 768};
    EXPECT_TRUE(SDL_RectEquals(&p[0].from, &whole));
    const SDL_Rect box = sdl::Letterbox(c.monitor, c.w, 768);
    EXPECT_TRUE(SDL_RectEquals(&p[0].to, &box));
    EXPECT_TRUE(SDL_RectEquals(&p[0].to, &c.view));
    return;
  }
  // Above the bar: the middle `narrow` columns, over the whole view's width.
  EXPECT_EQ(p[0].from.x, (c.w - c.narrow) / 2);
  EXPECT_EQ(p[0].from.w, c.narrow);
  EXPECT_EQ(p[0].from.y, 0);
  EXPECT_EQ(p[0].from.h, 698);
  EXPECT_EQ(p[0].to.x, c.view.x);
  EXPECT_EQ(p[0].to.y, c.view.y);
  EXPECT_EQ(p[0].to.w, c.view.w);
  // The bar: its left part (none when the monitor's picture is no wider than what is kept), then
  // the picture's right end, side by side from the view's left edge to its right edge.
  int source = 0, x = c.view.x;
  for (int i = 1; i < n; ++i) {
    EXPECT_EQ(p[i].from.y, 698);
    EXPECT_EQ(p[i].from.h, 70);
    EXPECT_EQ(p[i].to.y, p[0].to.y + p[0].to.h) << "the bar follows the hearth without a gap";
    EXPECT_EQ(p[i].to.y + p[i].to.h, c.view.y + c.view.h);
    EXPECT_EQ(p[i].to.x, x) << "piece " << i;
    x += p[i].to.w;
    source += p[i].from.w;
  }
  EXPECT_EQ(x, c.view.x + c.view.w) << "the bar reaches the view's right edge";
  EXPECT_EQ(source, c.narrow);
  EXPECT_EQ(p[n - 1].from.x + p[n - 1].from.w, c.w) << "the bar ends with the picture's right end";
  EXPECT_EQ(p[n - 1].from.w, 1024);
  if (n == 3) {
    EXPECT_EQ(p[1].from.x, 0) << "and starts with its left end";
  }
  EXPECT_EQ(n, c.narrow > 1024 ? 3 : 2);
  // Scaled alike: the hearth's and the bar's pieces keep the picture's proportions.
  EXPECT_LE(std::abs(p[0].to.h * 768 - c.view.h * 698), 768);
}

// Views: Letterbox(monitor, narrow, 768).
INSTANTIATE_TEST_SUITE_P(
    Monitors, MonitorPiecesTest,
    ::testing::Values(
        Case{"SameShape", {0, 0, 1920, 1080}, 1364, 1364, {1, 0, 1918, 1080}},
        Case{"FourThreeBesideSixteenNine", {1920, 0, 1440, 1080}, 1364, 1024, {1920, 0, 1440, 1080}},
        Case{"OneToOne", {0, 0, 1024, 768}, 1364, 1024, {0, 0, 1024, 768}},
        Case{"SixteenTenBesideTwentyOneNine", {0, 0, 1680, 1050}, 1820, 1228, {1, 0, 1678, 1050}},
        Case{"SixteenNineBesideTwentyOneNine", {2560, 0, 1920, 1080}, 1820, 1364, {2561, 0, 1918, 1080}},
        Case{"FiveFourIsBoxedAboveAndBelow", {0, 0, 1280, 1024}, 1364, 1024, {0, 32, 1280, 960}},
        Case{"Portrait", {0, 0, 1080, 1920}, 1364, 1024, {0, 555, 1080, 810}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MonitorPieces, WithoutANarrowingEveryMonitorShowsThePictureWhole) {
  sdl::Piece p[sdl::kMostPieces];
  const SDL_Rect monitor{100, 0, 1024, 768};
  ASSERT_EQ(sdl::MonitorPieces(monitor, 1364, 768, sdl::Narrowing{}, p), 1);
  const SDL_Rect box = sdl::Letterbox(monitor, 1364, 768);
  EXPECT_TRUE(SDL_RectEquals(&p[0].to, &box));
  // A narrowing that does not fit the picture (its bar below the picture) is not used either.
  ASSERT_EQ(sdl::MonitorPieces(monitor, 1364, 768, sdl::Narrowing{1024, 900, 1024}, p), 1);
  EXPECT_TRUE(SDL_RectEquals(&p[0].to, &box));
}

TEST(MonitorPieces, ThePictureTakesTheWidestMonitorsShape) {
  EXPECT_EQ(sdl::WidestMonitor({}), -1);
  EXPECT_EQ(sdl::WidestMonitor({{0, 0, 1024, 768}, {1024, 0, 1920, 1080}, {2944, 0, 1280, 1024}}), 1);
  EXPECT_EQ(sdl::WidestMonitor({{0, 0, 1920, 1080}, {1920, 0, 1280, 720}}), 0) << "the first of equals";
  EXPECT_EQ(sdl::WidestMonitor({{0, 0, 0, 0}, {0, 0, 1080, 1920}}), 1);
}

}  // namespace
