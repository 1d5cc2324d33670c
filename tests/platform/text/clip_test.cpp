/*
 * Checks that text drawing through the device context touches only the pixels it may. ExtTextOutA
 * with ETO_CLIPPED must change exactly what TextOutA changes inside the rectangle and nothing
 * outside it. Text past a canvas edge must match the same text on a larger canvas. Extreme
 * positions and a megabyte-long string must leave the guard rows intact. Bad arguments must fail
 * without writing, and SetPixel and GetPixel must work only inside the surface. Canvases are
 * mostly patterned first, so any stray write shows up as a changed pixel.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Canvas.h"
#include "platform/display/DDraw.h"
#include "platform/text/Gdi.h"

using namespace text;
using namespace text_test;

namespace {

// Text colour and bkColor differ from each other and from most pattern values, so a wrong choice
// between them shows in the comparisons. bkColor is set on the field directly.
void Prepare(Canvas& c, int mode, int height = 22) {
  SelectObject(&c.dc, Arial(height));
  SetBkMode(&c.dc, mode);
  c.dc.bkColor = RGB(0, 0, 255);
  SetTextColor(&c.dc, RGB(250, 240, 10));
}

}  // namespace

TEST(Clip, ClippedTextChangesOnlyPixelsInsideTheRectangle) {
  // The cases cover a rectangle inside the canvas, the whole canvas, parts hanging off each
  // corner, an empty one (left equals right), an inverted one and ones reaching the int limits.
  // For {40,20,10,5}, x >= 40 && x < 10 is never true, so no pixel may change.
  const display::RECT rects[] = {{10, 5, 30, 20},  {0, 0, 64, 32},          {-10, -10, 5, 5},
                                 {20, 10, 20, 30}, {40, 20, 10, 5},         {-100, -100, 999, 999},
                                 {50, 25, 80, 40}, {INT_MIN, 0, INT_MAX, 9}};
  const std::string text = "22:35\xC2\xB0";
  for (int mode : {TRANSPARENT, OPAQUE})
    for (const auto& r : rects) {
      Canvas whole(64, 32), clipped(64, 32);
      whole.Pattern();
      clipped.Pattern();
      // The copy constructor re-points dc at the copy's own store, so this is an independent
      // snapshot.
      const Canvas before = clipped;
      Prepare(whole, mode);
      Prepare(clipped, mode);
      ASSERT_TRUE(TextOutA(&whole.dc, 2, 3, text.data(), static_cast<int>(text.size())));
      ASSERT_TRUE(ExtTextOutA(&clipped.dc, 2, 3, ETO_CLIPPED, &r, text.data(),
                              static_cast<std::uint32_t>(text.size()), nullptr));
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
          // Right and bottom are exclusive, matching RECT's half-open convention.
          const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
          ASSERT_EQ(clipped.At(x, y), inside ? whole.At(x, y) : before.At(x, y))
              << "mode " << mode << " rect " << r.left << "," << r.top << "," << r.right << "," << r.bottom
              << " pixel " << x << "," << y;
        }
      // Besides the visible pixels, the rows above and below and the pitch padding must be
      // untouched.
      EXPECT_TRUE(clipped.GuardIntact());
    }
}

// ExtTextOutA with flag 0 ignores the rectangle and must equal TextOutA. ETO_CLIPPED with a null
// rectangle must not clip. Both canvases then draw twice, so whole stores stay comparable.
TEST(Clip, RectangleCountsOnlyWithTheClippedOption) {
  Canvas plain(64, 32), ext(64, 32);
  Prepare(plain, TRANSPARENT);
  Prepare(ext, TRANSPARENT);
  const display::RECT r{0, 0, 5, 5};
  ASSERT_TRUE(TextOutA(&plain.dc, 1, 1, "47", 2));
  ASSERT_TRUE(ExtTextOutA(&ext.dc, 1, 1, 0, &r, "47", 2, nullptr));
  EXPECT_EQ(plain.store, ext.store);
  ASSERT_TRUE(ExtTextOutA(&ext.dc, 1, 1, ETO_CLIPPED, nullptr, "47", 2, nullptr));  // no rectangle: no clip
  ASSERT_TRUE(TextOutA(&plain.dc, 1, 1, "47", 2));
  EXPECT_EQ(plain.store, ext.store);
}

// Text that runs over an edge shows exactly the part that a larger surface shows there.
TEST(Clip, TextOverTheEdgesIsCutCleanly) {
  struct Case {
    int dx, dy;
  } cases[] = {{-5, -5}, {-30, 2}, {25, 10}, {30, -15}, {38, 18}, {-3, 12}};
  // The 100-pixel margin keeps every case's text away from big's edges, so the region copied from
  // small shows the uncut result.
  constexpr int kW = 40, kH = 20, kOff = 100;
  const std::string text =
      "Wg\xC3\x81\xC2\xB0"
      "5";
  for (int mode : {TRANSPARENT, OPAQUE})
    for (const auto& c : cases) {
      Canvas small(kW, kH), big(kW + 2 * kOff, kH + 2 * kOff);
      small.Pattern();
      Prepare(small, mode);
      Prepare(big, mode);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) big.At(x + kOff, y + kOff) = small.At(x, y);
      ASSERT_TRUE(TextOutA(&small.dc, c.dx, c.dy, text.data(), static_cast<int>(text.size())));
      ASSERT_TRUE(TextOutA(&big.dc, c.dx + kOff, c.dy + kOff, text.data(), static_cast<int>(text.size())));
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          ASSERT_EQ(small.At(x, y), big.At(x + kOff, y + kOff))
              << c.dx << "," << c.dy << " at " << x << "," << y;
      EXPECT_TRUE(small.GuardIntact());
    }
}

TEST(Clip, FarAwayAndEndlessTextsNeverWriteOutsideTheSurface) {
  struct Case {
    int x, y;
  } cases[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MAX - 5, 0}, {0, INT_MIN}, {INT_MIN + 3, 5},
               {0, INT_MAX - 10},  {-20, -10},         {-1000, 3},       {63, 31},     {0, 0}};
  // The string is 1,048,576 bytes. The first 256 multiples of 7 (up to index 1785) get every byte
  // value 0 to 255, so zero bytes and stray non-ASCII bytes occur.
  std::string endless(1 << 20, 'W');
  for (int i = 0; i < 256; ++i) endless[i * 7] = static_cast<char>(i);
  const display::RECT all{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  for (int mode : {TRANSPARENT, OPAQUE})
    for (const auto& c : cases) {
      Canvas canvas(64, 32);
      // A 40-pixel cell is taller than the 32-pixel canvas, so every line overruns it.
      Prepare(canvas, mode, 40);
      EXPECT_TRUE(TextOutA(&canvas.dc, c.x, c.y, endless.data(), static_cast<int>(endless.size())));
      EXPECT_TRUE(ExtTextOutA(&canvas.dc, c.x, c.y, ETO_CLIPPED, &all, endless.data(),
                              static_cast<std::uint32_t>(endless.size()), nullptr));
      SIZE size;
      EXPECT_TRUE(GetTextExtentPoint32A(&canvas.dc, endless.data(), static_cast<int>(endless.size()), &size));
      // The measured width of a string that is mostly 'W' must come out positive.
      EXPECT_GT(size.cx, 0);
      EXPECT_TRUE(canvas.GuardIntact()) << c.x << "," << c.y;
    }
}

TEST(Clip, BadArgumentsFailWithoutDrawing) {
  Canvas c(32, 16);
  c.Pattern();
  const Canvas before = c;
  Prepare(c, OPAQUE);
  // A null string with a count of 0 succeeds, while a null string with a positive count or a
  // negative count fails.
  EXPECT_TRUE(TextOutA(&c.dc, 0, 0, nullptr, 0));  // nothing to draw is no failure
  EXPECT_TRUE(ExtTextOutA(&c.dc, 0, 0, 0, nullptr, nullptr, 0, nullptr));
  EXPECT_FALSE(TextOutA(&c.dc, 0, 0, nullptr, 3));
  EXPECT_FALSE(TextOutA(&c.dc, 0, 0, "abc", -1));
  EXPECT_FALSE(TextOutA(nullptr, 0, 0, "abc", 3));
  EXPECT_FALSE(ExtTextOutA(&c.dc, 0, 0, ETO_CLIPPED, nullptr, nullptr, 4, nullptr));
  EXPECT_FALSE(ExtTextOutA(nullptr, 0, 0, 0, nullptr, "abc", 3, nullptr));
  // The store comparison covers the guard rows too, so failed calls wrote nowhere.
  EXPECT_EQ(c.store, before.store);

  SIZE size{-1, -1};
  EXPECT_FALSE(GetTextExtentPoint32A(&c.dc, "abc", 3, nullptr));
  EXPECT_FALSE(GetTextExtentPoint32A(&c.dc, nullptr, 2, &size));
  EXPECT_FALSE(GetTextExtentPoint32A(&c.dc, "abc", -2, &size));
  EXPECT_FALSE(GetTextExtentPoint32A(nullptr, "abc", 3, &size));
  // An empty text still reports the selected font's 22-pixel cell as its height.
  ASSERT_TRUE(GetTextExtentPoint32A(&c.dc, nullptr, 0, &size));
  EXPECT_EQ(size.cx, 0);
  EXPECT_EQ(size.cy, 22);
}

TEST(Clip, ContextsWithoutUsableMemoryDrawNothing) {
  std::vector<std::uint32_t> store(64, kGuard);
  // Bits holds pixels, width, height and pitch. The cases are a null pointer, zero width, negative
  // height, a pitch of 6 below a width of 8, and a negative width.
  const Bits cases[] = {{nullptr, 8, 8, 8},
                        {store.data(), 0, 4, 8},
                        {store.data(), 8, -1, 8},
                        {store.data(), 8, 4, 6},
                        {store.data(), -8, 4, 8}};
  for (const Bits& b : cases) {
    DC dc;
    dc.bits = b;
    SetTextColor(&dc, RGB(255, 255, 255));
    // Drawing into such a context still reports success but writes nothing, as the final store
    // check shows.
    EXPECT_TRUE(TextOutA(&dc, 0, 0, "88", 2));
    EXPECT_EQ(SetPixel(&dc, 1, 1, RGB(1, 1, 1)), CLR_INVALID);
    EXPECT_EQ(GetPixel(&dc, 1, 1), CLR_INVALID);
  }
  EXPECT_EQ(store, std::vector<std::uint32_t>(64, kGuard));
}

// A 16×8 canvas is filled with 0x00123456. Cases include one past each edge, (16,0) and (0,8), and
// the int limits.
TEST(Pixel, SetAndGetInsideOnlyInColourOrder) {
  struct Case {
    int x, y;
    bool inside;
  } cases[] = {{0, 0, true},        {15, 7, true},       {16, 0, false},
               {0, 8, false},       {-1, 0, false},      {0, -1, false},
               {INT_MIN, 0, false}, {0, INT_MAX, false}, {INT_MAX, INT_MIN, false},
               {3, 5, true}};
  for (const auto& c : cases) {
    Canvas canvas(16, 8, 0x00123456);
    const COLORREF color = RGB(0x11, 0x22, 0x33);
    if (c.inside) {
      EXPECT_EQ(GetPixel(&canvas.dc, c.x, c.y), RGB(0x12, 0x34, 0x56));
      EXPECT_EQ(SetPixel(&canvas.dc, c.x, c.y, color), color);
      // The pixel word holds red, green and blue from high to low byte, so RGB(0x11,0x22,0x33) is
      // stored as 0x00112233 whatever order the COLORREF uses.
      EXPECT_EQ(canvas.At(c.x, c.y), 0x00112233u);
      EXPECT_EQ(GetPixel(&canvas.dc, c.x, c.y), color);
    } else {
      const Canvas before = canvas;
      EXPECT_EQ(GetPixel(&canvas.dc, c.x, c.y), CLR_INVALID);
      EXPECT_EQ(SetPixel(&canvas.dc, c.x, c.y, color), CLR_INVALID);
      EXPECT_EQ(canvas.store, before.store) << c.x << "," << c.y;
    }
    EXPECT_TRUE(canvas.GuardIntact());
  }
  EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(nullptr, 0, 0, 0), CLR_INVALID);
}
