#pragma once
// The picture scaled to a window of another size, letter-boxed, region by region: every window
// pixel is the same function of the picture (bilinear, in 8-bit fixed point, through the gamma
// table when one is given), so scaling only the window pixels that a changed region of the
// picture reaches gives exactly the window a whole scale would. The tables are made when the
// sizes change; scaling allocates nothing. Pure functions on memory, testable without a screen;
// one caller at a time (the presenter's main thread).
#include <cstdint>
#include <vector>

#include "platform/base/Types.h"

namespace sdl {

class Scaler {
 public:
  // The picture's size and the window's; false (and nothing to scale) when either is empty.
  // Throws std::bad_alloc when there is no memory for the tables.
  bool Resize(std::int32_t pictureW, std::int32_t pictureH, std::int32_t windowW, std::int32_t windowH);

  // Where the picture stands in the window (the rest is black).
  ddraw::RECT Viewport() const { return viewport_; }
  // The window pixels that depend on the picture's rectangle r (cut to the viewport).
  ddraw::RECT Reach(const ddraw::RECT& r) const;
  // Writes the window pixels of w (inside the viewport) from the picture; `window` has `pitch`
  // pixels a row; `map` (256 entries a channel) is applied to each result when given.
  void Scale(const std::uint32_t* picture, std::uint32_t* window, std::int32_t pitch, const ddraw::RECT& w,
             const std::uint8_t (*map)[256]) const;

 private:
  struct Tap {
    std::int32_t first = 0;    // the left (upper) source pixel
    std::int32_t second = 0;   // the right (lower) one, the same at the edge
    std::uint32_t weight = 0;  // of the second, 0 … 256
  };
  std::int32_t pw_ = 0, ph_ = 0;
  ddraw::RECT viewport_{};
  std::vector<Tap> columns_, rows_;             // per window column and row of the viewport
  mutable std::vector<std::uint32_t> between_;  // one picture row, two rows mixed (one caller at a time)
};

}  // namespace sdl
