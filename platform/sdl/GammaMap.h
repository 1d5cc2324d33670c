#pragma once
// The gamma ramp as the presenter applies it when a frame is shown, like a hardware ramp at
// scan-out: colour modulation where that is exact (the identity, or a channel turned black),
// a lookup table otherwise. A ramp is posted from any thread and taken up by the main thread
// before it shows the next frame (see Presenter.h).
#include <array>
#include <cstdint>
#include <mutex>

#include "platform/base/Types.h"

namespace sdl {

class GammaMap {
 public:
  GammaMap();

  // Any thread: the ramp for the frames shown from now on.
  void Post(const display::DDGAMMARAMP& ramp);

  // Main thread, from here on. Takes up a ramp posted since the last call; what it made stale.
  struct Stale {
    bool texture = false;  // the texture's pixels (mapped through the table, or not)
    bool surface = false;  // the window's own pixels (mapped through any ramp but the identity)
    bool any = false;      // something changed: the picture must be drawn again
  };
  Stale TakePosted();

  // Whether a texture needs the table (modulation is not exact for the ramp).
  bool UsesTable() const { return useLut_; }
  // Whether the picture differs from its pixels at all (the window's own pixels have no modulation).
  bool Maps() const { return useLut_ || mod_[0] != 255 || mod_[1] != 255 || mod_[2] != 255; }
  const std::uint8_t* Modulation() const { return mod_; }
  // The table (red, green, blue), for whole regions at a time.
  const std::uint8_t (*Table() const)[256] {
    return reinterpret_cast<const std::uint8_t(*)[256]>(lut_.data());
  }
  // One pixel through the table.
  std::uint32_t Map(std::uint32_t p) const {
    return (static_cast<std::uint32_t>(lut_[0][(p >> 16) & 0xFF]) << 16) |
           (static_cast<std::uint32_t>(lut_[1][(p >> 8) & 0xFF]) << 8) | lut_[2][p & 0xFF];
  }

 private:
  Stale Apply(const display::DDGAMMARAMP& ramp);

  std::mutex mutex_;  // guards the posted ramp and its version
  display::DDGAMMARAMP posted_{};
  std::uint64_t postedVersion_ = 0;

  // Main thread only.
  std::uint64_t appliedVersion_ = 0;
  bool useLut_ = false;
  std::array<std::array<std::uint8_t, 256>, 3> lut_{};
  std::uint8_t mod_[3] = {255, 255, 255};
};

}  // namespace sdl
