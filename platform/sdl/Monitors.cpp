#include "platform/sdl/Monitors.h"

// Last: Xlib's macros (None, Bool ...) would clash with names above.
#include <SDL_syswm.h>
#include <X11/extensions/Xinerama.h>

namespace sdl {

std::vector<SDL_Rect> XMonitors(SDL_Window* window) {
  std::vector<SDL_Rect> monitors;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return monitors;
  Display* display = info.info.x11.display;
  int event = 0, error = 0, count = 0;
  if (!XineramaQueryExtension(display, &event, &error) || !XineramaIsActive(display)) return monitors;
  XineramaScreenInfo* screens = XineramaQueryScreens(display, &count);
  for (int i = 0; i < count; ++i) {
    const SDL_Rect r{screens[i].x_org, screens[i].y_org, screens[i].width, screens[i].height};
    bool seen = false;  // a cloned monitor shows the same rectangle: drawn once
    for (const SDL_Rect& m : monitors) seen = seen || SDL_RectEquals(&m, &r);
    if (!seen && r.w > 0 && r.h > 0) monitors.push_back(r);
  }
  if (screens) XFree(screens);
  return monitors;
}

SDL_Rect Letterbox(const SDL_Rect& area, int w, int h) {
  if (w <= 0 || h <= 0) return area;
  SDL_Rect r = area;
  if (static_cast<long long>(area.w) * h <= static_cast<long long>(area.h) * w) {
    r.h = static_cast<int>(static_cast<long long>(area.w) * h / w);
  } else {
    r.w = static_cast<int>(static_cast<long long>(area.h) * w / h);
  }
  r.x = area.x + (area.w - r.w) / 2;
  r.y = area.y + (area.h - r.h) / 2;
  return r;
}

}  // namespace sdl
