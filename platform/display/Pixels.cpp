#include "platform/display/Pixels.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace display::detail {

namespace {

// One row of a keyed copy, left to right: every source pixel whose colour is not `key` is written.
// The gadget boxes and the bar panel are keyed pictures drawn every frame, so four pixels are
// tested at once: runs that are all drawn or all keyed cost one store or none.
void KeyedRow(std::uint32_t* d, const std::uint32_t* s, std::int32_t w, std::uint32_t key) {
  std::int32_t c = 0;
#if defined(__SSE2__)
  const __m128i k = _mm_set1_epi32(static_cast<int>(key));
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  for (; c + 4 <= w; c += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + c));
    const __m128i keyed = _mm_cmpeq_epi32(_mm_and_si128(sv, colour), k);
    const int m = _mm_movemask_epi8(keyed);
    if (m == 0xFFFF) continue;
    __m128i out = sv;
    if (m != 0) {
      const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + c));
      out = _mm_or_si128(_mm_and_si128(keyed, dv), _mm_andnot_si128(keyed, sv));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + c), out);
  }
#endif
  for (; c < w; ++c)
    if ((s[c] & 0x00FFFFFFu) != key) d[c] = s[c];
}

// One row of a compact source: each index's colour.
template <class I>
void Expand(std::uint32_t* d, const I* s, std::int32_t w, const std::uint32_t* palette) {
  for (std::int32_t c = 0; c < w; ++c) d[c] = palette[s[c]];
}

template <class I>
void ExpandKeyed(std::uint32_t* d, const I* s, std::int32_t w, const std::uint32_t* palette,
                 std::uint32_t key) {
  for (std::int32_t c = 0; c < w; ++c) {
    const std::uint32_t p = palette[s[c]];
    if (p != key) d[c] = p;  // palette colours have a top byte of 0
  }
}

}  // namespace

bool Inside(const RECT& r, std::int32_t width, std::int32_t height) {
  return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom && r.right <= width &&
         r.bottom <= height;
}

bool Moved(const RECT& r, std::int32_t x, std::int32_t y, RECT* out) {
  const std::int64_t w = static_cast<std::int64_t>(r.right) - r.left;
  const std::int64_t h = static_cast<std::int64_t>(r.bottom) - r.top;
  const std::int64_t right = x + w, bottom = y + h;
  if (w < 0 || h < 0 || right > INT32_MAX || bottom > INT32_MAX) return false;
  *out = RECT{x, y, static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)};
  return true;
}

RECT Whole(const View& v) {
  return RECT{0, 0, v.width, v.height};
}

void Fill(const View& dst, const RECT& r, std::uint32_t color) {
  const std::int32_t w = r.right - r.left;
  if (w <= 0) return;
  for (std::int32_t y = r.top; y < r.bottom; ++y) std::fill_n(dst.Row(y) + r.left, w, color);
}

void Copy(const View& dst, std::int32_t x, std::int32_t y, const View& src, const RECT& r) {
  const std::int32_t w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  if (src.index) {
    // A compact source: each index names its colour (never the destination's own memory).
    for (std::int32_t i = 0; i < h; ++i) {
      std::uint32_t* d = dst.Row(y + i) + x;
      if (src.indexBytes == 1)
        Expand(d, src.IndexRow(r.top + i) + r.left, w, src.palette);
      else
        Expand(d, reinterpret_cast<const std::uint16_t*>(src.IndexRow(r.top + i)) + r.left, w, src.palette);
    }
    return;
  }
  const std::size_t bytes = static_cast<std::size_t>(w) * sizeof(std::uint32_t);
  // Rows go bottom-up when copying downwards within one surface, so no row is read after it was written.
  const bool upwards = dst.pixels == src.pixels && y > r.top;
  for (std::int32_t i = 0; i < h; ++i) {
    const std::int32_t row = upwards ? h - 1 - i : i;
    std::memmove(dst.Row(y + row) + x, src.Row(r.top + row) + r.left, bytes);
  }
}

void CopyKeyed(const View& dst, std::int32_t x, std::int32_t y, const View& src, const RECT& r,
               std::uint32_t key) {
  const std::int32_t w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  key &= 0x00FFFFFFu;
  if (src.index) {
    for (std::int32_t i = 0; i < h; ++i) {
      std::uint32_t* d = dst.Row(y + i) + x;
      if (src.indexBytes == 1)
        ExpandKeyed(d, src.IndexRow(r.top + i) + r.left, w, src.palette, key);
      else
        ExpandKeyed(d, reinterpret_cast<const std::uint16_t*>(src.IndexRow(r.top + i)) + r.left, w,
                    src.palette, key);
    }
    return;
  }
  const bool upwards = dst.pixels == src.pixels && y > r.top;
  const bool leftwards = dst.pixels == src.pixels && y == r.top && x > r.left;
  for (std::int32_t i = 0; i < h; ++i) {
    const std::int32_t row = upwards ? h - 1 - i : i;
    const std::uint32_t* s = src.Row(r.top + row) + r.left;
    std::uint32_t* d = dst.Row(y + row) + x;
    if (leftwards) {
      for (std::int32_t c = w - 1; c >= 0; --c)
        if ((s[c] & 0x00FFFFFFu) != key) d[c] = s[c];
    } else if (dst.pixels == src.pixels && y == r.top && x < r.left && r.left - x < 4) {
      // Within one row, a destination a few pixels left of its source must see each source
      // pixel before it is overwritten: one at a time.
      for (std::int32_t c = 0; c < w; ++c)
        if ((s[c] & 0x00FFFFFFu) != key) d[c] = s[c];
    } else {
      KeyedRow(d, s, w, key);
    }
  }
}

void Scramble(const View& dst, std::uint32_t seed) {
  std::uint32_t state = seed * 2654435761u + 0x9E3779B9u;
  for (std::int32_t y = 0; y < dst.height; ++y) {
    std::uint32_t* row = dst.Row(y);
    for (std::int32_t x = 0; x < dst.width; ++x) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      row[x] = (state & 0x00FFFFFFu) | 0x00010101u;  // never pure black, so a colour key never hides it
    }
  }
}

}  // namespace display::detail
