#pragma once
// Where a screen-saver host asks Sorvanta to draw: a window it made (one per monitor), or the
// root window. The hosts say so with "--root" / "-root" (the window in XSCREENSAVER_WINDOW when
// that is set, else the root), "--window-id ID" / "-window-id ID", or XSCREENSAVER_WINDOW alone.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct HackTarget {
  bool root = false;         // the screen's root window (no window was named)
  std::uint32_t window = 0;  // the window named, when not root
};

// The outcome of reading the hack options: a target, nothing (no hack option and no window in the
// environment), or an error text for stderr (exit code 2).
struct HackRequest {
  std::optional<HackTarget> target;
  std::string error;
};

// An X window id written as a decimal number or as 0x hexadecimal; none for anything else, zero,
// or a value beyond 32 bits.
std::optional<std::uint32_t> ParseWindowId(std::string_view text);

// Reads the hack options among `args` (every argument after the program's name) and the value of
// XSCREENSAVER_WINDOW (null when unset). --window-id wins over the environment, which wins over
// the root. With `hackOption` false only the environment is looked at (the plain show's case).
HackRequest ReadHackRequest(const std::vector<std::string_view>& args, const char* environmentWindow,
                            bool hackOption);

}  // namespace app
