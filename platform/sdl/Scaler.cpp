// Bilinear scaling of the picture into the window, table-driven; see Scaler.h. The two passes run
// on SSE2 where the processor has it (every x86-64 does), one pixel at a time elsewhere; both give
// the same pixels: each channel is (a × (256 − w) + b × w) / 256 rounded down, which never leaves
// 16 bits (at most 255 × 256), and the unused top byte is 0.
#include "platform/sdl/Scaler.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sdl {

namespace {

// How far ahead the picture's rows are fetched: two window rows (measured best in
// bench/display/scaler_bench's cold cases, at 1920 x 1080 and 800 x 600); the cache line size.
constexpr std::int32_t kRowsAhead = 2;
constexpr std::ptrdiff_t kCacheLine = 64;

// a and b mixed, b weighing w of 256; red and blue go together, each channel within its 16 bits.
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  const std::uint32_t v = 256 - w;
  const std::uint32_t rb = (((a & 0xFF00FF) * v + (b & 0xFF00FF) * w) >> 8) & 0xFF00FF;
  const std::uint32_t g = (((a & 0xFF00) * v + (b & 0xFF00) * w) >> 8) & 0xFF00;
  return rb | g;
}

// out[c] for c in [c0, c1): upper[c] and lower[c] mixed, lower weighing w.
void MixRows(const std::uint32_t* upper, const std::uint32_t* lower, std::uint32_t w, std::uint32_t* out,
             std::int32_t c0, std::int32_t c1) {
  std::int32_t c = c0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
  const __m128i vu = _mm_set1_epi16(static_cast<short>(256 - w)), vl = _mm_set1_epi16(static_cast<short>(w));
  for (; c + 4 <= c1; c += 4) {
    const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + c));
    const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + c));
    const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(u, zero), vu),
                                                    _mm_mullo_epi16(_mm_unpacklo_epi8(l, zero), vl)),
                                      8);
    const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(u, zero), vu),
                                                    _mm_mullo_epi16(_mm_unpackhi_epi8(l, zero), vl)),
                                      8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + c), _mm_and_si128(_mm_packus_epi16(lo, hi), rgb));
  }
#endif
  for (; c < c1; ++c) out[c] = Mix(upper[c], lower[c], w);
}

}  // namespace

bool Scaler::Resize(std::int32_t pictureW, std::int32_t pictureH, std::int32_t windowW,
                    std::int32_t windowH) {
  if (pictureW <= 0 || pictureH <= 0 || windowW <= 0 || windowH <= 0) {
    pw_ = ph_ = 0;
    return false;
  }
  pw_ = pictureW;
  ph_ = pictureH;
  // The largest picture of the same shape that fits, centred.
  std::int64_t vw = windowW, vh = static_cast<std::int64_t>(windowW) * pictureH / pictureW;
  if (vh > windowH) {
    vh = windowH;
    vw = static_cast<std::int64_t>(windowH) * pictureW / pictureH;
  }
  vw = std::max<std::int64_t>(vw, 1);
  vh = std::max<std::int64_t>(vh, 1);
  const auto x = static_cast<std::int32_t>((windowW - vw) / 2),
             y = static_cast<std::int32_t>((windowH - vh) / 2);
  viewport_ = display::RECT{x, y, x + static_cast<std::int32_t>(vw), y + static_cast<std::int32_t>(vh)};
  // Window pixel i of m, over n picture pixels, centres on picture position (i + 0.5) * n / m - 0.5,
  // counted in 1/256ths; its taps are the two pixels around it.
  const auto taps = [](std::int32_t n, std::int64_t m, std::vector<Tap>& out) {
    out.resize(static_cast<std::size_t>(m));
    for (std::int64_t i = 0; i < m; ++i) {
      const std::int64_t pos = ((2 * i + 1) * n * 256) / (2 * m) - 128;  // in 1/256ths
      const std::int64_t clamped = std::clamp<std::int64_t>(pos, 0, static_cast<std::int64_t>(n - 1) * 256);
      Tap t;
      t.first = static_cast<std::int32_t>(clamped >> 8);
      t.second = std::min(t.first + 1, n - 1);
      t.weight = static_cast<std::uint32_t>(clamped & 255);
      out[static_cast<std::size_t>(i)] = t;
    }
  };
  taps(pictureW, vw, columns_);
  pairs_.resize(columns_.size());
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const auto w = static_cast<std::uint16_t>(columns_[i].weight);
    for (int b = 0; b < 4; ++b) {
      pairs_[i].lane[b] = static_cast<std::uint16_t>(256 - w);
      pairs_[i].lane[4 + b] = w;
    }
  }
  between_.assign(static_cast<std::size_t>(pictureW) + 1, 0);
  taps(pictureH, vh, rows_);
  return true;
}

display::RECT Scaler::Reach(const display::RECT& r) const {
  if (pw_ == 0) return display::RECT{};
  // The window columns whose taps touch r's columns, found in the tables (they rise with i).
  const auto span = [](const std::vector<Tap>& taps, std::int32_t lo, std::int32_t hi, std::int32_t origin,
                       std::int32_t* a, std::int32_t* b) {
    const auto first =
        std::partition_point(taps.begin(), taps.end(), [&](const Tap& t) { return t.second < lo; });
    const auto last = std::partition_point(first, taps.end(), [&](const Tap& t) { return t.first < hi; });
    *a = origin + static_cast<std::int32_t>(first - taps.begin());
    *b = origin + static_cast<std::int32_t>(last - taps.begin());
  };
  display::RECT w{};
  span(columns_, r.left, r.right, viewport_.left, &w.left, &w.right);
  span(rows_, r.top, r.bottom, viewport_.top, &w.top, &w.bottom);
  if (w.left >= w.right || w.top >= w.bottom) return display::RECT{};
  return w;
}

void Scaler::Scale(const std::uint32_t* picture, std::uint32_t* window, std::int32_t pitch,
                   const display::RECT& w, const std::uint8_t (*map)[256]) const {
  const std::int32_t x0 = std::max(w.left, viewport_.left), x1 = std::min(w.right, viewport_.right);
  const std::int32_t y0 = std::max(w.top, viewport_.top), y1 = std::min(w.bottom, viewport_.bottom);
  if (x0 >= x1) return;
  // The picture columns this span of the window reads.
  const std::int32_t c0 = columns_[static_cast<std::size_t>(x0 - viewport_.left)].first;
  const std::int32_t c1 = columns_[static_cast<std::size_t>(x1 - 1 - viewport_.left)].second + 1;
  std::uint32_t* mid = between_.data();
  const Tap* columns = columns_.data() + (x0 - viewport_.left);
  const PairWeights* pairs = pairs_.data() + (x0 - viewport_.left);
  const std::int32_t n = x1 - x0;
  for (std::int32_t y = y0; y < y1; ++y) {
    // First down (the two picture rows mixed over the columns read), then across.
    const Tap& ty = rows_[static_cast<std::size_t>(y - viewport_.top)];
#if defined(__SSE2__)
    // The picture comes fresh from the frame thread, out of this core's caches, and a region is
    // too narrow for the processor to see the rows coming: the lower row of the window row two
    // further down is asked for now (the rows between are read already or asked for before).
    {
      const std::int32_t ahead = std::min(y + kRowsAhead, viewport_.bottom - 1);
      const auto* line = reinterpret_cast<const char*>(
          picture +
          static_cast<std::size_t>(rows_[static_cast<std::size_t>(ahead - viewport_.top)].second) * pw_ + c0);
      const auto* end = line + static_cast<std::size_t>(c1 - c0) * 4;
      for (; line < end; line += kCacheLine) _mm_prefetch(line, _MM_HINT_T0);
    }
#endif
    MixRows(picture + static_cast<std::size_t>(ty.first) * pw_,
            picture + static_cast<std::size_t>(ty.second) * pw_, ty.weight, mid, c0, c1);
    std::uint32_t* out = window + static_cast<std::size_t>(y) * pitch + x0;
    std::int32_t i = 0;
#if defined(__SSE2__)
    // Four window pixels at a time, each from the pair at its first tap (the second is the next
    // pixel, or weighs nothing at the edge).
    const __m128i zero = _mm_setzero_si128();
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
    const auto pair = [&](std::int32_t k) {
      const __m128i p = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mid + columns[k].first));
      return _mm_mullo_epi16(_mm_unpacklo_epi8(p, zero),
                             _mm_load_si128(reinterpret_cast<const __m128i*>(pairs[k].lane)));
    };
    for (; i + 4 <= n; i += 4) {
      const __m128i p0 = pair(i), p1 = pair(i + 1), p2 = pair(i + 2), p3 = pair(i + 3);
      const __m128i s01 =
          _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(p0, p1), _mm_unpackhi_epi64(p0, p1)), 8);
      const __m128i s23 =
          _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(p2, p3), _mm_unpackhi_epi64(p2, p3)), 8);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_and_si128(_mm_packus_epi16(s01, s23), rgb));
    }
#endif
    for (; i < n; ++i) out[i] = Mix(mid[columns[i].first], mid[columns[i].second], columns[i].weight);
    if (map)
      for (std::int32_t k = 0; k < n; ++k) {
        const std::uint32_t p = out[k];
        out[k] = (static_cast<std::uint32_t>(map[0][(p >> 16) & 0xFF]) << 16) |
                 (static_cast<std::uint32_t>(map[1][(p >> 8) & 0xFF]) << 8) | map[2][p & 0xFF];
      }
  }
}

}  // namespace sdl
