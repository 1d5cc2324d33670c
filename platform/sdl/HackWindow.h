#pragma once
// The show inside a window that a screen-saver host made and owns (XScreenSaver, xfce4- and
// mate-screensaver make one per monitor). The form's native window is that foreign window: the
// display draws into it, letter-boxed to its size and following it when it is resized, but never
// shows, moves, raises, resizes or hides it, never changes its cursor, and selects only the
// structure and exposure events, which any number of programs may share: keys and the mouse stay
// the host's.
#include <cstdint>
#include <string>

namespace sdl {

// Starts SDL video and makes the next form's window the X window `window` (0: the root window).
// False, with a sentence for stderr in *error, when there is no display, the window system is not
// X11, or there is no such window.
bool InstallHackWindowSystem(std::uint32_t window, std::string* error);

// True once the host's window has been destroyed (main thread; never waits). When its X server has
// gone away the program ends there and then, as the show does (EndForLostServer).
bool HackWindowGone();

}  // namespace sdl
