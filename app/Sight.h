#pragma once
// The show rests while nothing of it can be seen: the X server's screen saver active, the
// monitors powered down, or the show's window covered or unmapped (platform/x11/SightWatch.h).
// Looked at from the main loop a few times a second, so the show draws again within a second of
// the screen waking, from where the fire was.
#include <chrono>
#include <cstdint>
#include <memory>

namespace x11 {
class SightWatch;
}
namespace scene {
class TForm1;
}

namespace app {

class SightKeeper {
 public:
  // Watches `window` (its X id; 0 for the screen only) for `form`. Without an X display it does
  // nothing.
  SightKeeper(scene::TForm1& form, std::uint32_t window);
  ~SightKeeper();
  SightKeeper(const SightKeeper&) = delete;
  SightKeeper& operator=(const SightKeeper&) = delete;

  // Main thread: looks when it is time to, and lets the show rest or go on when that changed.
  void Look();

 private:
  // Four looks a second: awake again well within a second, a round trip or two each.
  static constexpr std::chrono::milliseconds kInterval{250};
  // The message loop wakes for every frame, input and call handed to it; between them it wakes
  // only to see a stop asked for by a signal. Awake, once a frame's time (each wake-up costs
  // a round of the X connection's reads); resting, a tenth of a second, which still answers a
  // host's SIGTERM at once and leaves the looks their pace.
  static constexpr int kRestingWaitMs = 100, kAwakeWaitMs = 40;
  scene::TForm1& FForm;
  std::unique_ptr<x11::SightWatch> FWatch;
  std::chrono::steady_clock::time_point FNext{};
  bool FHidden = false;
  int FWaitBefore;  // the message loop's wait before the show set its own
};

}  // namespace app
