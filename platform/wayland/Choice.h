#pragma once
// Which window system the show is drawn through: the X server (directly, or XWayland) or the
// Wayland compositor itself. SDL_VIDEODRIVER=wayland or =x11 forces one; otherwise a reachable X
// server is used, and Wayland when WAYLAND_DISPLAY is set and there is none.
namespace wayland {

enum class WindowSystem { X11, Wayland };

// The rule, on its inputs (null: not set); x11Works is asked only when the rule needs it.
template <class X11Works>
WindowSystem ChooseWindowSystem(const char* videoDriver, const char* waylandDisplay, X11Works&& x11Works);

// The rule on the environment (may open a short connection to the X server).
WindowSystem ChosenWindowSystem();
// Whether DISPLAY names an X server that answers (a short connection is opened and closed).
bool X11Reachable();

}  // namespace wayland

#include <cstring>

namespace wayland {

template <class X11Works>
WindowSystem ChooseWindowSystem(const char* videoDriver, const char* waylandDisplay, X11Works&& x11Works) {
  if (videoDriver && std::strcmp(videoDriver, "wayland") == 0) return WindowSystem::Wayland;
  if (videoDriver && std::strcmp(videoDriver, "x11") == 0) return WindowSystem::X11;
  if (!waylandDisplay || !*waylandDisplay) return WindowSystem::X11;
  return x11Works() ? WindowSystem::X11 : WindowSystem::Wayland;
}

}  // namespace wayland
