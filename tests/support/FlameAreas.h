#pragma once
// Where the nine flames move on the 1024 x 768 design screen: every other pixel of the hearth
// stands still from frame to frame. The show's tests and the scaling benchmark check or reproduce
// the frame's changing places from this one table.
#include <array>

namespace testsupport {

struct Area {
  int x, y, w, h;
  bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

inline constexpr std::array<Area, 9> kFlameAreas{{{418, 252, 182, 397},
                                                  {433, 667, 166, 101},
                                                  {260, 307, 125, 149},
                                                  {612, 307, 152, 149},
                                                  {260, 456, 52, 108},
                                                  {718, 456, 46, 108},
                                                  {198, 598, 35, 51},
                                                  {183, 217, 43, 49},
                                                  {797, 218, 44, 38}}};

}  // namespace testsupport
