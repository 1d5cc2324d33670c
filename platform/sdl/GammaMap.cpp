// The ramp turned into colour modulation or a lookup table, and the hand-over of a posted ramp.
#include "platform/sdl/GammaMap.h"

#include <algorithm>

namespace sdl {

GammaMap::GammaMap() {
  for (int i = 0; i < 256; ++i)
    posted_.red[i] = posted_.green[i] = posted_.blue[i] = static_cast<std::uint16_t>(i * 257);
}

void GammaMap::Post(const display::DDGAMMARAMP& ramp) {
  std::lock_guard lock(mutex_);
  posted_ = ramp;
  ++postedVersion_;
}

GammaMap::Stale GammaMap::TakePosted() {
  display::DDGAMMARAMP ramp;
  {
    std::lock_guard lock(mutex_);
    if (postedVersion_ == appliedVersion_) return {};
    ramp = posted_;
    appliedVersion_ = postedVersion_;
  }
  return Apply(ramp);
}

GammaMap::Stale GammaMap::Apply(const display::DDGAMMARAMP& ramp) {
  const std::array<const std::array<std::uint16_t, 256>*, 3> channels{&ramp.red, &ramp.green, &ramp.blue};
  std::array<std::array<std::uint8_t, 256>, 3> lut;
  bool needLut = false;
  std::uint8_t mod[3];
  for (int c = 0; c < 3; ++c) {
    bool identity = true, black = true;
    for (int i = 0; i < 256; ++i) {
      const auto v = static_cast<std::uint8_t>((*channels[c])[i] >> 8);
      lut[c][i] = v;
      identity = identity && v == i;
      black = black && v == 0;
    }
    // Colour modulation is exact only at its ends (x * 255 / 255 and x * 0); any other ramp goes
    // through the table, so every renderer shows exactly ramp[v] >> 8.
    mod[c] = black ? 0 : 255;
    needLut = needLut || (!identity && !black);
  }
  if (needLut) mod[0] = mod[1] = mod[2] = 255;
  Stale stale;
  stale.any = true;
  if (needLut != useLut_ || (needLut && lut != lut_)) stale.texture = true;
  // The window's own pixels have no colour modulation: any ramp but the identity maps through lut.
  const bool wasMapped = Maps();
  const bool mapped = needLut || mod[0] != 255 || mod[1] != 255 || mod[2] != 255;
  if (mapped != wasMapped || (mapped && lut != lut_)) stale.surface = true;
  useLut_ = needLut;
  lut_ = lut;
  std::copy(mod, mod + 3, mod_);
  return stale;
}

}  // namespace sdl
