#pragma once
// Where each of the hearth's nine flames stands on the 1024 x 768 design screen, and the size of
// one frame of its film strip. The hearth places its flames from this table; the show's tests and
// the scaling benchmark read from it where the frame changes (every other pixel of the hearth
// stands still from frame to frame), so there is one table and no copy to drift.
#include <array>
#include <cstdint>

namespace scene {

struct FlamePlace {
  const char* asset;
  std::int32_t x, y;
  std::int32_t frameWidth;   // the strip picture's width (the picture gives it; the table tells it)
  std::int32_t frameHeight;  // the strip holds 56 frames of this height, one above the other
};

inline constexpr std::array<FlamePlace, 9> kFlamePlaces{{
    {"KMV2flame1", 418, 252, 182, 397},
    {"KMV2flame2", 433, 667, 166, 101},
    {"KMV2flame3", 260, 307, 125, 149},
    {"KMV2flame4", 612, 307, 152, 149},
    {"KMV2flame5", 260, 456, 52, 108},
    {"KMV2flame6", 718, 456, 46, 108},
    {"KMV2flame7", 198, 598, 35, 51},
    {"KMV2flame8", 183, 217, 43, 49},
    {"KMV2flame9", 797, 218, 44, 38},
}};

}  // namespace scene
