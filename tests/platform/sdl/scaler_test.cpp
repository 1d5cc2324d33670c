// Scaling the picture into a window of another size: the letter-box, one to one at the picture's
// own size, a flat picture stays flat, and scaling only what a changed region reaches gives the
// window a whole scale gives, with and without a gamma table. Every window pixel is also checked
// against the rule worked out one channel at a time.
#include "platform/sdl/Scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace sdl {
namespace {

TEST(Scaler, LetterBoxesThePictureInTheMiddle) {
  struct Case {
    std::int32_t w, h;
    display::RECT viewport;
  } cases[] = {{1920, 1080, {240, 0, 1680, 1080}},
               {800, 600, {0, 0, 800, 600}},
               {1024, 768, {0, 0, 1024, 768}},
               {1280, 1024, {0, 32, 1280, 992}}};
  for (const Case& c : cases) {
    Scaler s;
    ASSERT_TRUE(s.Resize(1024, 768, c.w, c.h));
    const display::RECT v = s.Viewport();
    EXPECT_EQ(v.left, c.viewport.left) << c.w;
    EXPECT_EQ(v.top, c.viewport.top) << c.w;
    EXPECT_EQ(v.right, c.viewport.right) << c.w;
    EXPECT_EQ(v.bottom, c.viewport.bottom) << c.w;
  }
  Scaler s;
  EXPECT_FALSE(s.Resize(1024, 768, 0, 600));
}

TEST(Scaler, AtThePicturesOwnSizeEveryPixelIsItself) {
  std::vector<std::uint32_t> picture(64 * 48), window(64 * 48, 0);
  std::mt19937 rng(3);
  for (auto& p : picture) p = rng() & 0xFFFFFF;
  Scaler s;
  ASSERT_TRUE(s.Resize(64, 48, 64, 48));
  s.Scale(picture.data(), window.data(), 64, s.Viewport(), nullptr);
  EXPECT_EQ(window, picture);
}

TEST(Scaler, AFlatPictureStaysFlat) {
  std::vector<std::uint32_t> picture(64 * 48, 0x00FF8001), window(100 * 90, 0);
  Scaler s;
  ASSERT_TRUE(s.Resize(64, 48, 100, 90));
  s.Scale(picture.data(), window.data(), 100, s.Viewport(), nullptr);
  const display::RECT v = s.Viewport();
  for (std::int32_t y = v.top; y < v.bottom; ++y)
    for (std::int32_t x = v.left; x < v.right; ++x)
      ASSERT_EQ(window[y * 100 + x], 0x00FF8001u) << x << "," << y;
}

TEST(Scaler, ScalingWhatChangedGivesTheWholeScale) {
  constexpr std::int32_t kW = 128, kH = 96;
  std::uint8_t table[3][256];
  for (int i = 0; i < 256; ++i) table[0][i] = table[1][i] = table[2][i] = static_cast<std::uint8_t>(255 - i);
  for (auto [ww, wh] : {std::pair{240, 135}, std::pair{100, 75}, std::pair{333, 200}}) {
    for (bool mapped : {false, true}) {
      SCOPED_TRACE(::testing::Message() << ww << "x" << wh << (mapped ? " mapped" : ""));
      const auto* map = mapped ? table : nullptr;
      Scaler s;
      ASSERT_TRUE(s.Resize(kW, kH, ww, wh));
      std::mt19937 rng(ww);
      std::vector<std::uint32_t> picture(kW * kH);
      for (auto& p : picture) p = rng() & 0xFFFFFF;
      std::vector<std::uint32_t> regions(ww * wh, 0), whole(ww * wh, 0);
      s.Scale(picture.data(), regions.data(), ww, s.Viewport(), map);
      for (int frame = 0; frame < 40; ++frame) {
        const std::int32_t x = static_cast<std::int32_t>(rng() % kW),
                           y = static_cast<std::int32_t>(rng() % kH);
        const display::RECT r{x, y, std::min(kW, x + 1 + static_cast<std::int32_t>(rng() % 20)),
                              std::min(kH, y + 1 + static_cast<std::int32_t>(rng() % 20))};
        for (std::int32_t py = r.top; py < r.bottom; ++py)
          for (std::int32_t px = r.left; px < r.right; ++px) picture[py * kW + px] = rng() & 0xFFFFFF;
        s.Scale(picture.data(), regions.data(), ww, s.Reach(r), map);
        s.Scale(picture.data(), whole.data(), ww, s.Viewport(), map);
        ASSERT_EQ(regions, whole) << frame;
      }
    }
  }
}

// The rule, one pixel and one channel at a time: window pixel i of m over n picture pixels centres
// on picture position (i + 0.5) * n / m - 0.5, in 1/256ths rounded down and kept inside the
// picture; the two rows around it are mixed first, then the two columns, each mix rounded down.
std::uint32_t ByTheRule(const std::vector<std::uint32_t>& picture, std::int32_t pw, std::int32_t ph,
                        std::int32_t vw, std::int32_t vh, std::int32_t i, std::int32_t j) {
  struct Tap {
    std::int64_t first, second, weight;
  };
  const auto tap = [](std::int64_t n, std::int64_t m, std::int64_t k) {
    const std::int64_t pos =
        std::clamp<std::int64_t>(((2 * k + 1) * n * 256) / (2 * m) - 128, 0, (n - 1) * 256);
    return Tap{pos / 256, std::min(pos / 256 + 1, n - 1), pos % 256};
  };
  const Tap tx = tap(pw, vw, i), ty = tap(ph, vh, j);
  const auto mix = [](std::uint32_t a, std::uint32_t b, std::int64_t w) {
    return static_cast<std::uint32_t>((a * (256 - w) + b * w) / 256);
  };
  std::uint32_t out = 0;
  for (int shift : {0, 8, 16}) {
    const auto at = [&](std::int64_t x, std::int64_t y) {
      return (picture[static_cast<std::size_t>(y * pw + x)] >> shift) & 0xFF;
    };
    const std::uint32_t left = mix(at(tx.first, ty.first), at(tx.first, ty.second), ty.weight);
    const std::uint32_t right = mix(at(tx.second, ty.first), at(tx.second, ty.second), ty.weight);
    out |= mix(left, right, tx.weight) << shift;
  }
  return out;
}

TEST(Scaler, EveryWindowPixelFollowsTheRule) {
  std::uint8_t table[3][256];
  for (int i = 0; i < 256; ++i) {
    table[0][i] = static_cast<std::uint8_t>(i / 2);
    table[1][i] = static_cast<std::uint8_t>(255 - i);
    table[2][i] = static_cast<std::uint8_t>(i * i / 255);
  }
  struct Case {
    std::int32_t pw, ph, ww, wh;
  } cases[] = {{1024, 768, 1920, 1080}, {1024, 768, 800, 600}, {1024, 768, 1280, 1024}, {37, 23, 101, 77},
               {37, 23, 23, 61},        {1, 5, 7, 40},         {6, 1, 13, 3},           {5, 7, 3, 2}};
  for (const Case& c : cases) {
    for (bool mapped : {false, true}) {
      SCOPED_TRACE(::testing::Message()
                   << c.pw << "x" << c.ph << " in " << c.ww << "x" << c.wh << (mapped ? " mapped" : ""));
      std::mt19937 rng(static_cast<unsigned>(c.ww * 7 + c.pw));
      // The top byte is not part of the colour: it must not reach the window.
      std::vector<std::uint32_t> picture(static_cast<std::size_t>(c.pw * c.ph));
      for (auto& p : picture) p = rng();
      Scaler s;
      ASSERT_TRUE(s.Resize(c.pw, c.ph, c.ww, c.wh));
      const display::RECT v = s.Viewport();
      std::vector<std::uint32_t> window(static_cast<std::size_t>(c.ww * c.wh), 0xDEADBEEF);
      s.Scale(picture.data(), window.data(), c.ww, v, mapped ? table : nullptr);
      std::int64_t wrong = 0;
      for (std::int32_t y = 0; y < c.wh; ++y)
        for (std::int32_t x = 0; x < c.ww; ++x) {
          const std::uint32_t got = window[static_cast<std::size_t>(y * c.ww + x)];
          const bool inside = x >= v.left && x < v.right && y >= v.top && y < v.bottom;
          std::uint32_t want = 0xDEADBEEF;  // outside the picture nothing is written
          if (inside) {
            want = ByTheRule(picture, c.pw, c.ph, v.right - v.left, v.bottom - v.top, x - v.left, y - v.top);
            if (mapped)
              want = (std::uint32_t{table[0][(want >> 16) & 0xFF]} << 16) |
                     (std::uint32_t{table[1][(want >> 8) & 0xFF]} << 8) | table[2][want & 0xFF];
          }
          if (got != want && ++wrong <= 3)
            ADD_FAILURE() << x << "," << y << ": " << std::hex << got << " " << want;
        }
      EXPECT_EQ(wrong, 0);
    }
  }
}

}  // namespace
}  // namespace sdl
