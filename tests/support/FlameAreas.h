#pragma once
// Where the nine flames move on the 1024 x 768 design screen: every other pixel of the hearth
// stands still from frame to frame. The show's tests and the scaling benchmark check or reproduce
// the frame's changing places from the hearth's own table of flames (scene/FlamePlaces.h), and
// compare screens of the hearth with the helpers below.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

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

// Within a few pixels of a flame (design space): the scaling blends its pixels into their neighbours.
inline bool NearFlame(int x, int y) {
  for (const Area& r : kFlameAreas)
    if (Area{r.x - 4, r.y - 4, r.w + 8, r.h + 8}.Contains(x, y)) return true;
  return false;
}

// How far apart two 0x00RRGGBB colours are: the differences of the channels, summed.
inline int Diff(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int shift : {0, 8, 16})
    d += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
  return d;
}

// Where the 1024 x 768 picture stands on a screen of w x h: as large as fits, centred.
inline Area Letterbox(int w, int h) {
  if (w * 768 <= h * 1024) {
    const int ph = w * 768 / 1024;
    return {0, (h - ph) / 2, w, ph};
  }
  const int pw = h * 1024 / 768;
  return {(w - pw) / 2, 0, pw, h};
}

}  // namespace testsupport
