// The window system on the environment: an X server is tried only when Wayland is also there.
#include "platform/wayland/Choice.h"

#include <cstdlib>

#include "platform/x11/Connection.h"

namespace wayland {

bool X11Reachable() {
  if (!std::getenv("DISPLAY")) return false;
  x11::Connection c;
  return c.Ok();
}

WindowSystem ChosenWindowSystem() {
  return ChooseWindowSystem(std::getenv("SDL_VIDEODRIVER"), std::getenv("WAYLAND_DISPLAY"), X11Reachable);
}

}  // namespace wayland
