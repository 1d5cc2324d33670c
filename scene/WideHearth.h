#pragma once
// The hearth's still pictures on a canvas wider than 4:3 (Canvas.h), put together once at set-up
// (and again after a display loss) from the built-in pictures, so that each frame still draws one
// background and one bar, as on 1024:
//
//   background  the 4:3 picture KIM1 unchanged in the middle, and beside it the inner parts of the
//               side walls from KIM1Sides (the left wall in its left half, the right wall in its
//               right half, each kSideWall wide, made by the same generator to continue the
//               stone, the beam's wall and the hearth slab across the joins);
//   bar         KIM2GadgetPanelWide, made as wide as the widest canvas: its left part up to the
//               canvas width less kPanelEnd, then its own right end (kPanelEnd wide, starting at a
//               board joint), so the rounded ends and the cut-outs stand at both canvas edges.
//
// Pictures of other sizes than these are refused (forms::Exception): a wrong asset must not be cut
// into a wrong picture.
#include <cstdint>

#include "platform/forms/Graphics.h"

namespace scene {

// The right end of the wide bar that is kept whole, measured from its right edge; the column where
// it starts is a joint between two boards.
inline constexpr std::int32_t kPanelEnd = 100;

// A canvas-wide background (width × 768) from the 4:3 picture and the side walls.
forms::TBitmap WideBackground(const forms::TGraphic& hearth, const forms::TGraphic& sides,
                              std::int32_t width);

// A canvas-wide bar (width × its height) from the widest bar.
forms::TBitmap WidePanel(const forms::TGraphic& widest, std::int32_t width);

}  // namespace scene
