// The keyed copy that draws the bar panel and the gadget boxes: four pixels at a time where it can,
// pixel by pixel otherwise, and always the same result as the plain rule (a source pixel is drawn
// unless its colour is the key), for every row length and for copies within one surface.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/display/Pixels.h"

namespace {

using display::RECT;
using display::detail::CopyKeyed;
using display::detail::View;

// The rule, one pixel at a time, on copies of the memory (so overlaps read the original).
std::vector<std::uint32_t> Rule(std::vector<std::uint32_t> dst, const std::vector<std::uint32_t>& src,
                                int pitch, int x, int y, const RECT& r, std::uint32_t key) {
  for (int row = 0; row < r.bottom - r.top; ++row)
    for (int c = 0; c < r.right - r.left; ++c) {
      const std::uint32_t s = src[(r.top + row) * pitch + r.left + c];
      if ((s & 0xFFFFFF) != key) dst[(y + row) * pitch + x + c] = s;
    }
  return dst;
}

std::vector<std::uint32_t> Pattern(int n, std::uint32_t seed, std::uint32_t key) {
  std::vector<std::uint32_t> p(static_cast<std::size_t>(n));
  std::uint32_t s = seed * 2654435761u + 1;
  for (auto& v : p) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // About a third keyed, some with a high byte set (which the key ignores).
    v = (s % 3 == 0) ? (key | (s & 0xFF000000u)) : s;
  }
  return p;
}

TEST(KeyedCopy, EveryRowLengthGivesTheRulesPixels) {
  constexpr int kPitch = 40, kRows = 4;
  const std::uint32_t key = 0;
  for (int w = 1; w <= 21; ++w)
    for (int x : {0, 1, 3, 7}) {
      const auto src = Pattern(kPitch * kRows, static_cast<std::uint32_t>(w * 31 + x), key);
      auto dst = Pattern(kPitch * kRows, 99, 0x123456);
      const RECT r{2, 1, 2 + w, 3};
      const auto expected = Rule(dst, src, kPitch, x, 0, r, key);
      CopyKeyed(View{dst.data(), kPitch, kRows, kPitch}, x, 0,
                View{const_cast<std::uint32_t*>(src.data()), kPitch, kRows, kPitch}, r, key);
      ASSERT_EQ(dst, expected) << "width " << w << " at " << x;
    }
}

TEST(KeyedCopy, WithinOneSurfaceEveryOverlapReadsTheOriginal) {
  constexpr int kPitch = 48, kRows = 6;
  for (int dx = -9; dx <= 9; ++dx)
    for (int dy : {-1, 0, 1}) {
      auto mem = Pattern(kPitch * kRows, static_cast<std::uint32_t>(dx * 7 + dy + 50), 0);
      const RECT r{12, 2, 30, 4};
      const auto expected = Rule(mem, mem, kPitch, 12 + dx, 2 + dy, r, 0);
      const View v{mem.data(), kPitch, kRows, kPitch};
      CopyKeyed(v, 12 + dx, 2 + dy, v, r, 0);
      ASSERT_EQ(mem, expected) << dx << "," << dy;
    }
}

}  // namespace
