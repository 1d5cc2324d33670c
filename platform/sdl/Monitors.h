#pragma once
// The monitors of the X server a window is on, as the server reports them through Xinerama (which
// RandR answers with its monitors, so a screen split into monitors counts too). SDL lists
// RandR's outputs instead, which a virtual server or a split screen does not have.
//
// A show spanning several monitors composes one picture in the shape of the widest of them. The
// others take their own shape from it by the narrowing the scene declares (Narrowing): the rows
// above the bar cut out around the middle (the hearth stands centred and its walls reach the
// sides), the bar's rows put together from the bar's left part and its right end (where the
// gadgets stand, anchored to the right edge). The picture is composed once and sent once; only
// the copies to the monitors differ, a fixed list of pieces made when the sizes change.
#include <SDL.h>

#include <vector>

namespace sdl {

// The monitors' rectangles in screen coordinates; empty when the window system is not X11 or the
// server reports no monitors.
std::vector<SDL_Rect> XMonitors(SDL_Window* window);

// The monitor with the widest shape (width / height), the first of equals; -1 for none.
int WidestMonitor(const std::vector<SDL_Rect>& monitors);

// Where a picture of w × h stands in `area`: as large as fits, centred (letter-boxed).
SDL_Rect Letterbox(const SDL_Rect& area, int w, int h);

// How a picture may be made narrower for a monitor of a narrower shape; all zero: it may not (the
// picture is letter-boxed whole, as on one monitor).
struct Narrowing {
  int narrowest = 0;  // the narrowest picture (a taller monitor gets it letter-boxed)
  int barTop = 0;     // the first row of the bar
  int rightKept = 0;  // the bar's columns kept whole at its right end
};

// One copy of a part of the picture to a part of a monitor.
struct Piece {
  SDL_Rect from, to;
};
inline constexpr int kMostPieces = 3;

// The pieces that show a picture of w × h on `monitor`: the picture narrowed to the monitor's
// shape (h × monitor.w / monitor.h rounded down to an even width, within [n.narrowest, w]), then
// letter-boxed and scaled. The picture whole when no narrowing is declared or none is needed.
// Returns how many of `out` it filled.
int MonitorPieces(const SDL_Rect& monitor, int w, int h, const Narrowing& n, Piece out[kMostPieces]);

}  // namespace sdl
