#pragma once
// The picture scaled to a window of another size, letter-boxed, region by region: every window
// pixel is the same function of the picture (bilinear, in 8-bit fixed point, through the gamma
// table when one is given), so scaling only the window pixels that a changed region of the
// picture reaches gives exactly the window a whole scale would. The tables are made when the
// sizes change; scaling allocates nothing. Pure functions on memory, testable without a screen;
// one caller at a time (the presenter's main thread).
//
// Each window row is made in two passes over memory: the two picture rows it lies between are
// mixed into one (four pixels at a time), then each window pixel mixes the two pixels of that row
// it lies between (a pixel pair at a time, every channel in its own 16-bit lane, with the pair's
// weights ready in the column table). Both passes round every channel down after each mix, the
// same as one channel at a time would, so the picture does not depend on the processor.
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
  display::RECT Viewport() const { return viewport_; }
  // The window pixels that depend on the picture's rectangle r (cut to the viewport).
  display::RECT Reach(const display::RECT& r) const;
  // Writes the window pixels of w (inside the viewport) from the picture; `window` has `pitch`
  // pixels a row; `map` (256 entries a channel) is applied to each result when given.
  void Scale(const std::uint32_t* picture, std::uint32_t* window, std::int32_t pitch, const display::RECT& w,
             const std::uint8_t (*map)[256]) const;

 private:
  struct Tap {
    std::int32_t first = 0;    // the left (upper) source pixel
    std::int32_t second = 0;   // the right (lower) one, the same at the edge
    std::uint32_t weight = 0;  // of the second, 0 … 256 (0 wherever second is first)
  };
  // A window column's weights for the pixel pair (first, first + 1) as it lies in memory, one per
  // byte: the first's four bytes weigh 256 - weight, the next pixel's four weigh weight.
  struct alignas(16) PairWeights {
    std::uint16_t lane[8];
  };
  std::int32_t pw_ = 0, ph_ = 0;
  display::RECT viewport_{};
  std::vector<Tap> columns_, rows_;  // per window column and row of the viewport
  std::vector<PairWeights> pairs_;   // per window column of the viewport
  // One picture row, two rows mixed (one caller at a time), with a pixel to spare at the end: a
  // pair at the right edge reads one past the last pixel, with weight 0.
  mutable std::vector<std::uint32_t> between_;
};

}  // namespace sdl
