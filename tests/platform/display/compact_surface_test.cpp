// Surfaces kept compact (indices into a strip's exact palette): blits draw exactly what the 32-bit
// surface drew, keyed or not; a write takes the surface back to 32 bits without losing a pixel; a
// colour the palette lacks keeps the surface as it was, and a full palette takes no more colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "MemoryFixture.h"
#include "platform/display/Compact.h"

namespace display::testing {
namespace {

using CompactSurfaces = MemoryDisplay;

// A picture whose colours depend on `colours` distinct values, with the key colour 0 at the left.
void Paint(IDirectDrawSurface* s, std::int32_t w, std::int32_t h, std::uint32_t colours) {
  DDSURFACEDESC desc{};
  ASSERT_EQ(s->Lock(nullptr, &desc, 0, nullptr), DD_OK);
  auto* px = static_cast<std::uint32_t*>(desc.lpSurface);
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x)
      px[y * (desc.lPitch / 4) + x] = x == 0 ? 0u : (0x00010307u * (1 + (y * w + x) % colours)) & 0x00FFFFFFu;
  ASSERT_EQ(s->Unlock(nullptr), DD_OK);
}

std::vector<std::uint32_t> Colours(IDirectDrawSurface* s, std::int32_t w, std::int32_t h) {
  DDSURFACEDESC desc{};
  EXPECT_EQ(s->Lock(nullptr, &desc, 0, nullptr), DD_OK);
  std::vector<std::uint32_t> out;
  const auto* px = static_cast<const std::uint32_t*>(desc.lpSurface);
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) out.push_back(px[y * (desc.lPitch / 4) + x] & 0x00FFFFFFu);
  s->Unlock(nullptr);
  return out;
}

TEST_F(CompactSurfaces, BlitsDrawExactlyWhatTheFullColourSurfaceDrew) {
  constexpr std::int32_t w = 20, h = 60;
  // 200 colours (and the key) fit one byte an index; 1,000 take two.
  for (const std::uint32_t colours : {200u, 1000u}) {
    IDirectDrawSurface* full = Offscreen(w, h);
    IDirectDrawSurface* compact = Offscreen(w, h);
    Paint(full, w, h, colours);
    Paint(compact, w, h, colours);
    const DDCOLORKEY key{0, 0};
    ASSERT_EQ(full->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    ASSERT_EQ(compact->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    CompactPalette palette;
    const auto pixels = Colours(full, w, h);
    palette.Add(pixels.data(), static_cast<std::int32_t>(pixels.size()));
    ASSERT_TRUE(palette.Made());
    EXPECT_EQ(palette.IndexBytes(), colours <= 255 ? 1 : 2);
    ASSERT_TRUE(KeepCompact(compact, palette)) << colours;
    palette.Trim();
    EXPECT_TRUE(IsCompact(compact));
    for (const std::uint32_t flags : {DDBLTFAST_NOCOLORKEY, DDBLTFAST_SRCCOLORKEY}) {
      RECT part{1, 2, 17, 9};
      ASSERT_EQ(FillRect(back, 0x00445566), DD_OK);
      ASSERT_EQ(back->BltFast(3, 4, full, &part, flags), DD_OK);
      const auto want = MemoryDisplay::Pixels(back);
      ASSERT_EQ(FillRect(back, 0x00445566), DD_OK);
      ASSERT_EQ(back->BltFast(3, 4, compact, &part, flags), DD_OK);
      EXPECT_EQ(MemoryDisplay::Pixels(back), want) << colours << " colours, flags " << flags;
    }
    // Written on: 32 bits again, every pixel as it was, and the write stays.
    EXPECT_EQ(Colours(compact, w, h), pixels);
    EXPECT_FALSE(IsCompact(compact));
    RECT dot{5, 5, 6, 6};
    ASSERT_EQ(FillRect(compact, 0x00ABCDEF, &dot), DD_OK);
    EXPECT_EQ(PixelAt(compact, 5, 5), 0x00ABCDEFu);
  }
}

TEST_F(CompactSurfaces, AColourThePaletteLacksKeepsTheSurfaceAsItWasAndAFullPaletteTakesNoMore) {
  IDirectDrawSurface* s = Offscreen(8, 8);
  Paint(s, 8, 8, 30);
  CompactPalette partial;
  const auto pixels = Colours(s, 8, 8);
  partial.Add(pixels.data(), 32);  // only the upper half's colours
  ASSERT_TRUE(partial.Made());
  EXPECT_FALSE(KeepCompact(s, partial));
  EXPECT_FALSE(IsCompact(s));
  EXPECT_EQ(Colours(s, 8, 8), pixels);

  std::vector<std::uint32_t> many(CompactPalette::kMostColours + 1);
  for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<std::uint32_t>(i * 7);
  CompactPalette tooMany;
  EXPECT_FALSE(tooMany.Add(many.data(), static_cast<std::int32_t>(many.size()))) << "full";
  EXPECT_EQ(tooMany.Count(), CompactPalette::kMostColours);
  EXPECT_EQ(tooMany.Index(many.back()), -1) << "the colour past the last entry has none";
  EXPECT_EQ(tooMany.Index(many[5]), 5);
  EXPECT_FALSE(KeepCompact(back, partial)) << "only off-screen surfaces";
}

}  // namespace
}  // namespace display::testing

namespace display::testing {
namespace {

// A reduced palette names at most 256 colours, each pixel's entry within a few levels of its own
// colour (a wrong entry would be far off); a colour never surveyed has none. A surface kept with it
// blits those entries, and its content is new to the frame ledger.
TEST_F(CompactSurfaces, AReducedPaletteKeepsEveryColourCloseInOneByte) {
  const std::int32_t w = 64, h = 48;  // the back surface's size
  std::vector<std::uint32_t> pixels;
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x)
      pixels.push_back(static_cast<std::uint32_t>(x * 4) << 16 | static_cast<std::uint32_t>(y * 5) << 8 |
                       static_cast<std::uint32_t>(x + y) * 2);
  CompactPalette palette;
  palette.Survey(pixels.data(), static_cast<std::int32_t>(pixels.size()));
  ASSERT_TRUE(palette.Reduce());
  EXPECT_FALSE(palette.Exact());
  EXPECT_LE(palette.Count(), 256);
  EXPECT_EQ(palette.IndexBytes(), 1);
  const std::vector<std::uint32_t>& entries = *palette.Shared();
  const auto distance = [](std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16})
      d = std::max(d,
                   std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return d;
  };
  std::vector<std::uint32_t> shown;
  for (std::uint32_t p : pixels) {
    const std::int32_t e = palette.Index(p);
    ASSERT_GE(e, 0) << std::hex << p;
    shown.push_back(entries[static_cast<std::size_t>(e)]);
    EXPECT_LE(distance(p, shown.back()), 8) << std::hex << p;
  }
  EXPECT_EQ(palette.Index(0x00FF00FF), -1) << "never surveyed";

  IDirectDrawSurface* s = Offscreen(w, h);
  DDSURFACEDESC desc{};
  ASSERT_EQ(s->Lock(nullptr, &desc, 0, nullptr), DD_OK);
  for (std::int32_t y = 0; y < h; ++y)
    std::copy_n(pixels.begin() + y * w, w,
                static_cast<std::uint32_t*>(desc.lpSurface) + y * (desc.lPitch / 4));
  ASSERT_EQ(s->Unlock(nullptr), DD_OK);
  ASSERT_TRUE(KeepCompact(s, palette));
  RECT all{0, 0, w, h};
  ASSERT_EQ(back->BltFast(0, 0, s, &all, DDBLTFAST_NOCOLORKEY), DD_OK);
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x)
      ASSERT_EQ(PixelAt(back, x, y) & 0x00FFFFFFu, shown[static_cast<std::size_t>(y * w + x)])
          << x << ", " << y;
  EXPECT_EQ(Colours(s, w, h), shown) << "read back as shown";
}

}  // namespace
}  // namespace display::testing
