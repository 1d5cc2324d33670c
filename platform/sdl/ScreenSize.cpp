/*
 * Finds the size a show's window will fill by trying, in turn, a foreign window's own size, the
 * widest monitor from XMonitors, then the bounds of the window's SDL display; the outputs are
 * written only when a positive size is found.
 */
#include "platform/sdl/ScreenSize.h"

#include <SDL.h>

#include "platform/sdl/Monitors.h"

namespace sdl {

bool ScreenSize(SDL_Window* window, std::int32_t* width, std::int32_t* height) {
  if (!window) return false;
  int w = 0, h = 0;
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FOREIGN) != 0) {
    SDL_GetWindowSize(window, &w, &h);
  } else if (const std::vector<SDL_Rect> monitors = XMonitors(window); WidestMonitor(monitors) >= 0) {
    // Across several monitors the picture takes the widest one's shape; the others narrow it.
    const SDL_Rect& m = monitors[static_cast<std::size_t>(WidestMonitor(monitors))];
    w = m.w;
    h = m.h;
  } else {
    SDL_Rect bounds;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
      w = bounds.w;
      h = bounds.h;
    }
  }
  // Both stay 0 when every source failed, so that case returns false.
  if (w <= 0 || h <= 0) return false;
  *width = w;
  *height = h;
  return true;
}

}  // namespace sdl
