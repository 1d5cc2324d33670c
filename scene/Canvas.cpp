#include "scene/Canvas.h"

#include <algorithm>

namespace scene {

std::int32_t CanvasWidthFor(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return kNarrowestCanvas;
  // In 64 bits: a host may hand any window size.
  const std::int64_t wide = std::int64_t{kCanvasHeight} * width / height / 2 * 2;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(wide, kNarrowestCanvas, kWidestCanvas));
}

}  // namespace scene
