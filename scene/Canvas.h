#pragma once
// The canvas the hearth is laid out on: 768 pixels high and as wide as the screen's shape asks,
// from 1024 (4:3) to kWidestCanvas (a little over 2.4:1, the widest monitors sold). The presenter
// scales the canvas to the screen as it always has; a screen wider than the widest canvas shows
// it with narrow boxes at the sides, a taller one (5:4, portrait) with boxes above and below,
// as 4:3 did before.
//
// On the canvas, the gadget bar's formulas take the canvas width as the screen width (the clock
// keeps to the right edge, the news ticker comes left of its neighbours), and the hearth with every
// sprite of the fire is centred: moved right by HearthShift. At 1024 nothing moves.
#include <cstdint>

namespace scene {

inline constexpr std::int32_t kCanvasHeight = 768;
inline constexpr std::int32_t kNarrowestCanvas = 1024;
// 1024 + 2 × 416: the side walls beyond the 4:3 picture are each 416 pixels wide (a whole number
// of 8 × 8 blocks in their JPEG), which reaches past 21:9 (2560 × 1080 asks 1820).
inline constexpr std::int32_t kSideWall = 416;
inline constexpr std::int32_t kWidestCanvas = kNarrowestCanvas + 2 * kSideWall;

// The canvas width for a screen of width × height: 768 × width / height rounded down to an even
// number (so the hearth stands exactly in the middle and the scaled canvas fits the screen's
// height), within [kNarrowestCanvas, kWidestCanvas]. A size that is not positive gives 1024.
std::int32_t CanvasWidthFor(std::int32_t width, std::int32_t height);

// How far the hearth moves right on a canvas of the given width.
constexpr std::int32_t HearthShift(std::int32_t canvasWidth) {
  return (canvasWidth - kNarrowestCanvas) / 2;
}

}  // namespace scene
