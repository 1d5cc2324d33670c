#include "platform/sdl/Monitors.h"

#include <algorithm>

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

int WidestMonitor(const std::vector<SDL_Rect>& monitors) {
  int widest = -1;
  for (int i = 0; i < static_cast<int>(monitors.size()); ++i) {
    const SDL_Rect& m = monitors[static_cast<std::size_t>(i)];
    if (m.w <= 0 || m.h <= 0) continue;
    // m wider than the widest so far: m.w / m.h > b.w / b.h, in 64 bits.
    if (widest < 0) {
      widest = i;
    } else if (const SDL_Rect& b = monitors[static_cast<std::size_t>(widest)];
               static_cast<long long>(m.w) * b.h > static_cast<long long>(b.w) * m.h) {
      widest = i;
    }
  }
  return widest;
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

namespace sdl {

int MonitorPieces(const SDL_Rect& monitor, int w, int h, const Narrowing& n, Piece out[kMostPieces]) {
  const SDL_Rect whole{0, 0, w, h};
  int narrow = w;
  const bool declared = n.narrowest > 0 && n.narrowest <= w && n.barTop > 0 && n.barTop < h &&
                        n.rightKept > 0 && n.rightKept <= n.narrowest;
  if (declared && monitor.w > 0 && monitor.h > 0) {
    const long long shaped = static_cast<long long>(h) * monitor.w / monitor.h / 2 * 2;
    narrow = static_cast<int>(std::clamp<long long>(shaped, n.narrowest, w));
  }
  const SDL_Rect view = Letterbox(monitor, narrow, h);
  if (narrow == w) {
    out[0] = {whole, view};
    return 1;
  }
  // Picture columns and rows to monitor pixels, so that the pieces meet without a gap.
  const auto X = [&](int x) {
    return view.x + static_cast<int>(static_cast<long long>(x) * view.w / narrow);
  };
  const int split = view.y + static_cast<int>(static_cast<long long>(n.barTop) * view.h / h);
  const int bottom = view.y + view.h, barRows = h - n.barTop;
  int count = 0;
  // Above the bar: the middle of the picture (w and narrow are even, so it stands exactly there).
  out[count++] = {{(w - narrow) / 2, 0, narrow, n.barTop}, {view.x, view.y, view.w, split - view.y}};
  // The bar: its left part, then its right end.
  const int left = narrow - n.rightKept;
  if (left > 0)
    out[count++] = {{0, n.barTop, left, barRows}, {view.x, split, X(left) - view.x, bottom - split}};
  const int at = X(std::max(left, 0));
  out[count++] = {{w - n.rightKept, n.barTop, n.rightKept, barRows},
                  {at, split, view.x + view.w - at, bottom - split}};
  return count;
}

}  // namespace sdl
