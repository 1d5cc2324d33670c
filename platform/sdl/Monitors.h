#pragma once
// The monitors of the X server a window is on, as the server reports them through Xinerama (which
// RandR answers with its monitors, so a screen split into monitors counts too). SDL lists
// RandR's outputs instead, which a virtual server or a split screen does not have.
#include <SDL.h>

#include <vector>

namespace sdl {

// The monitors' rectangles in screen coordinates; empty when the window system is not X11 or the
// server reports no monitors.
std::vector<SDL_Rect> XMonitors(SDL_Window* window);

// Where a picture of w × h stands in `area`: as large as fits, centred (letter-boxed).
SDL_Rect Letterbox(const SDL_Rect& area, int w, int h);

}  // namespace sdl
