#pragma once
// Whether anything of the show can be seen: not while the X server's own screen saver has blanked
// the screen (MIT-SCREEN-SAVER), the monitors are powered down (DPMS standby, suspend or off, where
// the server has that extension), or the show's window is fully covered or unmapped. A show that
// cannot be seen need not draw: the caller rests while Hidden() says so.
//
// Watched on a private connection: the server's two states are asked for (one round trip each,
// at the caller's pace), the window's are followed through its visibility and structure events,
// which any number of programs may select on the same window (a host's too).
#include <cstdint>
#include <memory>

namespace x11 {

class Connection;

// What DPMS says about the monitors: dark in standby, suspend and off, when DPMS is enabled.
// (The power levels are DPMS's own: 0 on, 1 standby, 2 suspend, 3 off.)
bool DpmsDark(bool capable, bool enabled, int powerLevel);

class SightWatch {
 public:
  // Connects to the display named by DISPLAY; none when there is none. `window` is the show's
  // window (0: only the screen is watched).
  static std::unique_ptr<SightWatch> Open(std::uint32_t window);
  ~SightWatch();
  SightWatch(const SightWatch&) = delete;
  SightWatch& operator=(const SightWatch&) = delete;

  struct Sight {
    bool saverOn = false;   // the server's screen saver is active
    bool dark = false;      // DPMS has powered the monitors down
    bool covered = false;   // the window is fully covered
    bool unmapped = false;  // the window is not mapped
    bool Hidden() const { return saverOn || dark || covered || unmapped; }
  };
  // The present state (asks the server; never waits for anything else).
  Sight Look();

 private:
  SightWatch(std::unique_ptr<Connection> connection, std::uint32_t window);
  std::unique_ptr<Connection> FConnection;
  std::uint32_t FWindow;
  bool FHasSaver = false, FHasDpms = false;
  bool FCovered = false, FUnmapped = false;
};

}  // namespace x11
