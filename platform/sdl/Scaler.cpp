// Bilinear scaling of the picture into the window, table-driven; see Scaler.h.
#include "platform/sdl/Scaler.h"

#include <algorithm>

namespace sdl {

namespace {

// a and b mixed, b weighing w of 256; red and blue go together, each channel within its 16 bits.
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  const std::uint32_t v = 256 - w;
  const std::uint32_t rb = (((a & 0xFF00FF) * v + (b & 0xFF00FF) * w) >> 8) & 0xFF00FF;
  const std::uint32_t g = (((a & 0xFF00) * v + (b & 0xFF00) * w) >> 8) & 0xFF00;
  return rb | g;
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
  viewport_ = ddraw::RECT{x, y, x + static_cast<std::int32_t>(vw), y + static_cast<std::int32_t>(vh)};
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
  between_.assign(static_cast<std::size_t>(pictureW), 0);
  taps(pictureH, vh, rows_);
  return true;
}

ddraw::RECT Scaler::Reach(const ddraw::RECT& r) const {
  if (pw_ == 0) return ddraw::RECT{};
  // The window columns whose taps touch r's columns, found in the tables (they rise with i).
  const auto span = [](const std::vector<Tap>& taps, std::int32_t lo, std::int32_t hi, std::int32_t origin,
                       std::int32_t* a, std::int32_t* b) {
    const auto first =
        std::partition_point(taps.begin(), taps.end(), [&](const Tap& t) { return t.second < lo; });
    const auto last = std::partition_point(first, taps.end(), [&](const Tap& t) { return t.first < hi; });
    *a = origin + static_cast<std::int32_t>(first - taps.begin());
    *b = origin + static_cast<std::int32_t>(last - taps.begin());
  };
  ddraw::RECT w{};
  span(columns_, r.left, r.right, viewport_.left, &w.left, &w.right);
  span(rows_, r.top, r.bottom, viewport_.top, &w.top, &w.bottom);
  if (w.left >= w.right || w.top >= w.bottom) return ddraw::RECT{};
  return w;
}

void Scaler::Scale(const std::uint32_t* picture, std::uint32_t* window, std::int32_t pitch,
                   const ddraw::RECT& w, const std::uint8_t (*map)[256]) const {
  const std::int32_t x0 = std::max(w.left, viewport_.left), x1 = std::min(w.right, viewport_.right);
  const std::int32_t y0 = std::max(w.top, viewport_.top), y1 = std::min(w.bottom, viewport_.bottom);
  if (x0 >= x1) return;
  // The picture columns this span of the window reads.
  const std::int32_t c0 = columns_[static_cast<std::size_t>(x0 - viewport_.left)].first;
  const std::int32_t c1 = columns_[static_cast<std::size_t>(x1 - 1 - viewport_.left)].second + 1;
  std::uint32_t* mid = between_.data();
  for (std::int32_t y = y0; y < y1; ++y) {
    // First down (the two picture rows mixed over the columns read), then across.
    const Tap& ty = rows_[static_cast<std::size_t>(y - viewport_.top)];
    const std::uint32_t* upper = picture + static_cast<std::size_t>(ty.first) * pw_;
    const std::uint32_t* lower = picture + static_cast<std::size_t>(ty.second) * pw_;
    const std::uint32_t* row = upper;
    if (ty.weight != 0) {
      for (std::int32_t c = c0; c < c1; ++c) mid[c] = Mix(upper[c], lower[c], ty.weight);
      row = mid;
    }
    std::uint32_t* out = window + static_cast<std::size_t>(y) * pitch;
    const Tap* tx = columns_.data() + (x0 - viewport_.left);
    for (std::int32_t x = x0; x < x1; ++x, ++tx) {
      std::uint32_t p = Mix(row[tx->first], row[tx->second], tx->weight);
      if (map)
        p = (static_cast<std::uint32_t>(map[0][(p >> 16) & 0xFF]) << 16) |
            (static_cast<std::uint32_t>(map[1][(p >> 8) & 0xFF]) << 8) | map[2][p & 0xFF];
      out[x] = p;
    }
  }
}

}  // namespace sdl
