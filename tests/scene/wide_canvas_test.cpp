// The hearth on a canvas of the screen's shape: the canvas width a screen asks, the wide still
// pictures put together from the built-in ones, and the scene laid out on a 16:9 canvas (the
// hearth and its flames centred, the bar's gadgets placed by the formulas with the canvas width),
// while 4:3 and 5:4 screens keep exactly the 1024 × 768 scene.
#include <array>
#include <limits>

#include "SceneFixture.h"
#include "scene/Canvas.h"
#include "scene/WideHearth.h"

namespace scene::testing {
namespace {

using display::memory::Control;

// The table maps screen sizes to canvas widths. Screens of 4:3 or narrower, and zero or negative
// sizes, keep 1024; wider screens get a wider canvas up to kWidestCanvas. For 1920 × 1080, 1920 ·
// 768 / 1080 ≈ 1365.3 and the case expects 1364, the even number below it. 1025 × 768 likewise
// expects 1024.
TEST(Canvas, TheWidthFollowsTheScreensShape) {
  // A huge width over a height of 1 must come out as kWidestCanvas and not overflow.
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    std::int32_t width, height, canvas;
  } cases[] = {
      {1024, 768, 1024},
      {800, 600, 1024},
      {1600, 1200, 1024},  // 4:3
      {1280, 1024, 1024},
      {1080, 1920, 1024},  // taller: boxed as before
      {1920, 1080, 1364},
      {1366, 768, 1366},
      {3840, 2160, 1364},  // 16:9
      {1680, 1050, 1228},
      {1920, 1200, 1228},  // 16:10
      {2560, 1080, 1820},
      {3440, 1440, 1834},           // 21:9
      {3840, 1080, kWidestCanvas},  // 32:9: the widest, boxed
      {1025, 768, 1024},
      {kMax, 1, kWidestCanvas},  // rounding down; no overflow
      {0, 0, 1024},
      {-1920, 1080, 1024},
      {1920, -1080, 1024},
  };
  for (const Case& c : cases) {
    const std::int32_t w = CanvasWidthFor(c.width, c.height);
    EXPECT_EQ(w, c.canvas) << c.width << "x" << c.height;
    // Even widths let HearthShift split the extra columns equally between the two sides.
    EXPECT_EQ(w % 2, 0);
  }
  EXPECT_EQ(kWidestCanvas, 1856);
  EXPECT_EQ(HearthShift(1024), 0);
  // (1364 − 1024) / 2 = 170 columns on each side of the hearth.
  EXPECT_EQ(HearthShift(1364), 170);
}

// For W = 1364 with clock and weather on: clock 1364 − 117 = 1247, weather 1247 − 336 = 911, news
// 911 − 571 = 340.
TEST(GadgetPlaces, TheFormulasTakeTheCanvasWidthAsTheScreenWidth) {
  for (std::int32_t W : {1024, 1228, 1364, 1856}) {
    for (int mask = 0; mask < 4; ++mask) {
      const std::int32_t time = mask & 1, weather = mask >> 1;
      const GadgetPlaces p = GadgetPlacesFor(time, weather, W);
      EXPECT_EQ(p.clockX + 117, W);  // the clock at the right edge
      EXPECT_EQ(p.weatherX + 336, time ? p.clockX : W);
      EXPECT_EQ(p.newsX + 571, weather ? p.weatherX : time ? p.clockX : W);
    }
  }
}

// Each pixel holds tag | ((x << 8) ^ y), so pixels at different places, and in pictures with
// different tags, read differently. For (3, 5) with tag 0x1000000 the value is 0x1000305. Even x =
// 1855 shifted by 8 stays below the tag bits.
forms::TBitmap Numbered(std::int32_t w, std::int32_t h, std::uint32_t tag) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) pixels[static_cast<std::size_t>(y) * w + x] = tag | ((x << 8) ^ y);
  forms::TBitmap b;
  b.SetPixels(w, h, std::move(pixels));
  return b;
}

// No bounds check: x and y must lie inside b.
std::uint32_t PixelOf(const forms::TBitmap& b, std::int32_t x, std::int32_t y) {
  return b.ScanLine(y)[x];
}

TEST(WideHearth, TheBackgroundIsTheHearthBetweenTheInnerPartsOfItsSideWalls) {
  const forms::TBitmap hearth = Numbered(1024, 768, 0x1000000),
                       sides = Numbered(2 * kSideWall, 768, 0x2000000);
  // W = 1024 gives a shift of 0 and so no wall columns; 1026 gives one wall column on each side.
  for (std::int32_t W : {1024, 1026, 1364, kWidestCanvas}) {
    SCOPED_TRACE(W);
    const forms::TBitmap wide = WideBackground(hearth, sides, W);
    ASSERT_EQ(wide.Width(), W);
    ASSERT_EQ(wide.Height(), 768);
    const std::int32_t s = HearthShift(W);
    for (std::int32_t y : {0, 333, 767}) {
      for (std::int32_t x = 0; x < W; ++x) {
        // sides holds the left wall in its first kSideWall columns and the right wall after them.
        // The left s columns take the left wall's innermost columns, and the columns past the
        // hearth take the right wall's first columns. For s = 170, x = 0 reads column kSideWall −
        // 170.
        const std::uint32_t want = x < s          ? PixelOf(sides, kSideWall - s + x, y)
                                   : x < s + 1024 ? PixelOf(hearth, x - s, y)
                                                  : PixelOf(sides, kSideWall + (x - s - 1024), y);
        ASSERT_EQ(PixelOf(wide, x, y), want) << x << "," << y;
      }
    }
  }
}

TEST(WideHearth, TheBarKeepsItsLeftPartAndItsWholeRightEnd) {
  const forms::TBitmap widest = Numbered(kWidestCanvas, 70, 0x3000000);
  for (std::int32_t W : {1024, 1364, kWidestCanvas}) {
    SCOPED_TRACE(W);
    const forms::TBitmap bar = WidePanel(widest, W);
    ASSERT_EQ(bar.Width(), W);
    ASSERT_EQ(bar.Height(), 70);
    for (std::int32_t y : {0, 69})
      for (std::int32_t x = 0; x < W; ++x) {
        // The last kPanelEnd columns come from the widest bar's right end, so x = W − 1 reads
        // column kWidestCanvas − 1; the columns before them are copied in place.
        const std::int32_t from = x < W - kPanelEnd ? x : kWidestCanvas - (W - x);
        ASSERT_EQ(PixelOf(bar, x, y), PixelOf(widest, from, y)) << x;
      }
  }
}

// The rejected canvas widths 1022 and kWidestCanvas + 2 are even, so they are refused for their
// range and not for parity.
TEST(WideHearth, PicturesOfOtherSizesAndCanvasesOutOfRangeAreRefused) {
  const forms::TBitmap hearth = Numbered(1024, 768, 0), sides = Numbered(2 * kSideWall, 768, 0);
  const forms::TBitmap widest = Numbered(kWidestCanvas, 70, 0);
  EXPECT_THROW(WideBackground(Numbered(1023, 768, 0), sides, 1364), forms::Exception);
  EXPECT_THROW(WideBackground(hearth, Numbered(2 * kSideWall, 767, 0), 1364), forms::Exception);
  EXPECT_THROW(WideBackground(hearth, sides, 1022), forms::Exception);
  EXPECT_THROW(WideBackground(hearth, sides, kWidestCanvas + 2), forms::Exception);
  EXPECT_THROW(WideBackground(forms::TBitmap(), sides, 1364), forms::Exception);
  EXPECT_THROW(WidePanel(Numbered(1024, 70, 0), 1364), forms::Exception);
  EXPECT_THROW(WidePanel(widest, kWidestCanvas + 2), forms::Exception);
  EXPECT_THROW(WidePanel(widest, kPanelEnd - 1), forms::Exception);
}

TEST(WideHearth, TheBuiltInPicturesHaveTheSizesTheCanvasNeeds) {
  const forms::TPicture sides = SceneTest::Decoded("KIM1Sides"),
                        bar = SceneTest::Decoded("KIM2GadgetPanelWide");
  EXPECT_EQ(sides.Width(), 2 * kSideWall);
  EXPECT_EQ(sides.Height(), 768);
  EXPECT_EQ(bar.Width(), kWidestCanvas);
  EXPECT_EQ(bar.Height(), 70);
  // The bar's ends are cut out in the key colour (black), its boards are not.
  EXPECT_EQ(SceneTest::At(bar, 0, 0), 0u);
  EXPECT_EQ(SceneTest::At(bar, kWidestCanvas - 1, 69), 0u);
  EXPECT_NE(SceneTest::At(bar, kWidestCanvas / 2, 35), 0u);
}

TEST_F(SceneTest, OnA16To9ScreenTheHearthIsCentredAndTheBarSpansTheCanvas) {
  Store({{"ShowTime", 1}, {"ShowWeather", 1}, {"ShowNews", 1}, {"ShowBlack", 1}});
  // The screen size must be set before Create, because the canvas width is chosen when the scene
  // is built.
  Control().SetScreenSize(1920, 1080);
  Create();
  Tick();
  // From the Canvas cases, 1920 × 1080 gives a canvas of 1364 and a shift of 170.
  const std::int32_t W = 1364, s = 170;
  EXPECT_EQ(form->CanvasWidth(), W);
  EXPECT_EQ(Control().DisplayMode().width, static_cast<std::uint32_t>(W));
  EXPECT_EQ(Control().DisplayMode().height, 768u);
  const auto shown = Control().Shown();
  ASSERT_EQ(shown.width, W);
  const auto hearth = Decoded("KIM1"), sides = Decoded("KIM1Sides"), bar = Decoded("KIM2GadgetPanelWide");
  // The wall: the 4:3 picture in the middle, the side walls beside it, up to the last column,
  // which is never drawn on.
  for (std::int32_t y : {5, 200, 690}) {
    // Column s − 1 reads the left wall's innermost column, and s + 1024 reads the right wall's
    // first column.
    EXPECT_EQ(shown.At(0, y), At(sides, kSideWall - s, y));
    EXPECT_EQ(shown.At(s - 1, y), At(sides, kSideWall - 1, y));
    EXPECT_EQ(shown.At(s, y), At(hearth, 0, y));
    EXPECT_EQ(shown.At(s + 1023, y), At(hearth, 1023, y));
    EXPECT_EQ(shown.At(s + 1024, y), At(sides, kSideWall, y));
    EXPECT_EQ(shown.At(W - 2, y), At(sides, kSideWall + s - 2, y));
    EXPECT_EQ(shown.At(W - 1, y), 0u);
  }
  // The flames move with the hearth.
  EXPECT_EQ(form->KMV2flame1->GetShowX(), 418 + s);
  EXPECT_EQ(form->KMV2flame9->GetShowX(), 797 + s);
  const auto flame = Decoded("KMV2flame1");
  // Row 397 + 10 lies in frame 1, the frame shown after one tick.
  EXPECT_EQ(shown.At(418 + s + 90, 252 + 10), At(flame, 90, 397 + 10));  // frame 1
  // The bar spans the canvas, opaque (ShowBlack), with its right end at the right edge.
  EXPECT_EQ(form->KIM2GadgetPanel->GetShowX(), 0);
  EXPECT_EQ(shown.At(3, 698 + 40), At(bar, 3, 40));
  // The gadgets stand where the formulas put them with W = 1364.
  EXPECT_EQ(form->KGC1->GetShowX(), W - 117);
  EXPECT_EQ(form->KGW1->GetShowX(), W - 336 - 117);
  EXPECT_EQ(form->KGR1->GetShowX(), W - 571 - 117 - 336);
  const auto clock = Decoded("KGC1");
  EXPECT_EQ(shown.At(W - 117 + 60, 698 + 24), At(clock, 60, 24));
  const auto icons = Decoded("KMV3Weather");
  // W − 453 = 911 is the weather gadget's X; the icon is read 94 + 26 columns to the right and 26
  // rows below 706.
  EXPECT_EQ(shown.At(W - 453 + 94 + 26, 706 + 26), At(icons, 26, 48 * 52 + 26));
  EXPECT_TRUE(form->Kss1->GetErrorResult().empty()) << form->Kss1->GetErrorResult();
}

TEST_F(SceneTest, FourThreeAndTallerScreensKeepThe1024Scene) {
  // The list includes a portrait screen, 768 × 1024.
  for (auto [w, h] : {std::pair{1024, 768}, std::pair{1280, 1024}, std::pair{768, 1024}}) {
    SCOPED_TRACE(w);
    Control().SetScreenSize(w, h);
    Create();
    Tick();
    EXPECT_EQ(form->CanvasWidth(), 1024);
    EXPECT_EQ(Control().DisplayMode().width, 1024u);
    EXPECT_EQ(Control().Shown().width, 1024);
    EXPECT_EQ(form->KMV2flame1->GetShowX(), 418);
    EXPECT_EQ(Control().Shown().At(5, 5), At(Decoded("KIM1"), 5, 5));
    form.reset();
  }
}

TEST_F(SceneTest, AScreenOfUnknownSizeGetsThe1024Scene) {
  Control().SetScreenSize(0, 0);
  Create();
  EXPECT_EQ(form->CanvasWidth(), 1024);
  EXPECT_EQ(Control().DisplayMode().width, 1024u);
}

TEST_F(SceneTest, AWideHearthComesBackWholeAfterALostDisplay) {
  // The canvas is 1820, so s = 398 and the hearth spans columns 398 to 1421. Every column the test
  // compares lies in a side wall, and 1818 is the last column drawn on.
  Control().SetScreenSize(2560, 1080);
  Create();
  Tick();
  const auto before = Control().Shown();
  ASSERT_EQ(before.width, 1820);
  Control().LoseDisplay();
  Tick();
  Tick();
  const auto after = Control().Shown();
  for (std::int32_t y : {10, 400, 740})
    for (std::int32_t x : {0, 200, 1600, 1818}) EXPECT_EQ(after.At(x, y), before.At(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace scene::testing
