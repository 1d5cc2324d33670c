// Scaling the picture into a window of another size: the letter-box, one to one at the picture's
// own size, a flat picture stays flat, and scaling only what a changed region reaches gives the
// window a whole scale gives, with and without a gamma table.
#include "platform/sdl/Scaler.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace sdl {
namespace {

// For a 1024x768 picture: in 1920x1080 the height limits, so the width is 1080*4/3 = 1440 and left
// = (1920-1440)/2 = 240, right = 1680; in 1280x1024 the width limits, so the height is 960 and top
// = (1024-960)/2 = 32, bottom = 992; same-size windows fill completely.
TEST(Scaler, LetterBoxesThePictureInTheMiddle) {
  struct Case {
    std::int32_t w, h;
    ddraw::RECT viewport;
  } cases[] = {{1920, 1080, {240, 0, 1680, 1080}},
               {800, 600, {0, 0, 800, 600}},
               {1024, 768, {0, 0, 1024, 768}},
               {1280, 1024, {0, 32, 1280, 992}}};
  for (const Case& c : cases) {
    Scaler s;
    ASSERT_TRUE(s.Resize(1024, 768, c.w, c.h));
    const ddraw::RECT v = s.Viewport();
    EXPECT_EQ(v.left, c.viewport.left) << c.w;
    EXPECT_EQ(v.top, c.viewport.top) << c.w;
    EXPECT_EQ(v.right, c.viewport.right) << c.w;
    EXPECT_EQ(v.bottom, c.viewport.bottom) << c.w;
  }
  Scaler s;
  // A zero-width window is refused.
  EXPECT_FALSE(s.Resize(1024, 768, 0, 600));
}

TEST(Scaler, AtThePicturesOwnSizeEveryPixelIsItself) {
  std::vector<std::uint32_t> picture(64 * 48), window(64 * 48, 0);
  std::mt19937 rng(3);
  // The top byte is masked off so the pixels are 24-bit colours that can be compared exactly.
  for (auto& p : picture) p = rng() & 0xFFFFFF;
  Scaler s;
  ASSERT_TRUE(s.Resize(64, 48, 64, 48));
  // With equal sizes the viewport is the whole 64-pixel-wide window, so the window must equal the
  // picture pixel for pixel.
  s.Scale(picture.data(), window.data(), 64, s.Viewport(), nullptr);
  EXPECT_EQ(window, picture);
}

TEST(Scaler, AFlatPictureStaysFlat) {
  std::vector<std::uint32_t> picture(64 * 48, 0x00FF8001), window(100 * 90, 0);
  Scaler s;
  ASSERT_TRUE(s.Resize(64, 48, 100, 90));
  s.Scale(picture.data(), window.data(), 100, s.Viewport(), nullptr);
  const ddraw::RECT v = s.Viewport();
  // Only the viewport is checked; the bars outside it are not part of the picture.
  for (std::int32_t y = v.top; y < v.bottom; ++y)
    for (std::int32_t x = v.left; x < v.right; ++x)
      ASSERT_EQ(window[y * 100 + x], 0x00FF8001u) << x << "," << y;
}

TEST(Scaler, ScalingWhatChangedGivesTheWholeScale) {
  constexpr std::int32_t kW = 128, kH = 96;
  std::uint8_t table[3][256];
  // The table inverts every channel, so the mapped runs really pass through the gamma path.
  for (int i = 0; i < 256; ++i) table[0][i] = table[1][i] = table[2][i] = static_cast<std::uint8_t>(255 - i);
  // 240x135 is wider than the 4:3 picture, 100x75 is exactly 4:3, and 333x200 gives uneven
  // factors.
  for (auto [ww, wh] : {std::pair{240, 135}, std::pair{100, 75}, std::pair{333, 200}}) {
    for (bool mapped : {false, true}) {
      SCOPED_TRACE(::testing::Message() << ww << "x" << wh << (mapped ? " mapped" : ""));
      const auto* map = mapped ? table : nullptr;
      Scaler s;
      ASSERT_TRUE(s.Resize(kW, kH, ww, wh));
      // Seeding with the window width lets the unmapped and mapped runs of one size see the same
      // pictures and changes.
      std::mt19937 rng(ww);
      std::vector<std::uint32_t> picture(kW * kH);
      for (auto& p : picture) p = rng() & 0xFFFFFF;
      std::vector<std::uint32_t> regions(ww * wh, 0), whole(ww * wh, 0);
      // Both buffers must start from the same full scale; `whole` is rescaled completely each
      // frame, `regions` only where Reach says.
      s.Scale(picture.data(), regions.data(), ww, s.Viewport(), map);
      for (int frame = 0; frame < 40; ++frame) {
        const std::int32_t x = static_cast<std::int32_t>(rng() % kW),
                           y = static_cast<std::int32_t>(rng() % kH);
        // Each changed rectangle is 1 to 20 pixels a side, clipped to the picture, with right and
        // bottom exclusive.
        const ddraw::RECT r{x, y, std::min(kW, x + 1 + static_cast<std::int32_t>(rng() % 20)),
                            std::min(kH, y + 1 + static_cast<std::int32_t>(rng() % 20))};
        for (std::int32_t py = r.top; py < r.bottom; ++py)
          for (std::int32_t px = r.left; px < r.right; ++px) picture[py * kW + px] = rng() & 0xFFFFFF;
        // Reach(r) must cover every window pixel whose value depends on a changed picture pixel,
        // or `regions` drifts from `whole`.
        s.Scale(picture.data(), regions.data(), ww, s.Reach(r), map);
        s.Scale(picture.data(), whole.data(), ww, s.Viewport(), map);
        ASSERT_EQ(regions, whole) << frame;
      }
    }
  }
}

}  // namespace
}  // namespace sdl
