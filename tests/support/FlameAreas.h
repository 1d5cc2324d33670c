#pragma once
// Where the nine flames move on the 1024 x 768 design screen: every other pixel of the hearth
// stands still from frame to frame. The show's tests and the scaling benchmark check or reproduce
// the frame's changing places from the hearth's own table of flames (scene/FlamePlaces.h).
#include <array>
#include <cstddef>

#include "scene/FlamePlaces.h"

namespace testsupport {

struct Area {
  int x, y, w, h;
  bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

inline constexpr std::array<Area, 9> kFlameAreas = [] {
  std::array<Area, 9> areas{};
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const scene::FlamePlace& p = scene::kFlamePlaces[i];
    areas[i] = {p.x, p.y, p.frameWidth, p.frameHeight};
  }
  return areas;
}();

}  // namespace testsupport
