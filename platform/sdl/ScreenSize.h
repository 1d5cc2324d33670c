#pragma once
// The size of the screen area a show fills in an SDL window, asked before the window goes full
// screen, so that the picture can be made in the screen's shape from the start.
#include <cstdint>

struct SDL_Window;

namespace sdl {

// A host's (foreign) window: its own size. Our own window: the monitor it covers when it goes full
// screen (of several, the one of the widest shape, from which the others' pictures are narrowed:
// Monitors.h), else the bounds of its display.
// False when none of these can be told.
bool ScreenSize(SDL_Window* window, std::int32_t* width, std::int32_t* height);

}  // namespace sdl
