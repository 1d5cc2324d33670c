#include "platform/sdl/ScreenSize.h"

#include <SDL.h>

#include "platform/sdl/Monitors.h"

namespace sdl {

bool ScreenSize(SDL_Window* window, std::int32_t* width, std::int32_t* height) {
  if (!window) return false;
  int w = 0, h = 0;
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FOREIGN) != 0) {
    SDL_GetWindowSize(window, &w, &h);
  } else if (const std::vector<SDL_Rect> monitors = XMonitors(window); !monitors.empty()) {
    w = monitors.front().w;
    h = monitors.front().h;
  } else {
    SDL_Rect bounds;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
      w = bounds.w;
      h = bounds.h;
    }
  }
  if (w <= 0 || h <= 0) return false;
  *width = w;
  *height = h;
  return true;
}

}  // namespace sdl
