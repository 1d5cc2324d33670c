#include "sprites/Cut.h"

#include "platform/forms/Graphics.h"

namespace sprites {

Span CutSpan(std::int32_t pos, std::int32_t length, std::int32_t limit) {
  // Sums in 64 bits: a position near the 32-bit limit must not wrap into view.
  const std::int64_t x = pos, w = length, W = limit;
  if (x > 0 && x + w < W) return {true, 0, length, pos};
  if (x > W - 2) return {};
  if (x + w > W - 1) {
    // The far side is cut; a picture that also starts before the near edge is cut there too.
    const std::int64_t first = x < 0 ? -x : 0, end = W - 1 - x;
    if (first >= end) return {};
    return {true, static_cast<std::int32_t>(first), static_cast<std::int32_t>(end), x < 0 ? 0 : pos};
  }
  if (x + w < 2) return {};
  return {true, static_cast<std::int32_t>(-x), length, 0};
}

CutBlit BlitCut(display::Surface& back, const display::Surface* source, std::int32_t x, std::int32_t y,
                const display::Rect& extent, bool keyed, std::int32_t width, std::int32_t height) {
  const Span h = CutSpan(x, extent.right - extent.left, width);
  if (!h.Draw) return {};
  const Span v = CutSpan(y, extent.bottom - extent.top, height);
  if (!v.Draw) return {};
  // A frame that has no surface is refused as the display refuses a copy from nothing.
  if (!source || !*source) return {true, display::Result::InvalidParams};
  const display::Rect part{extent.left + h.First, extent.top + v.First, extent.left + h.End,
                           extent.top + v.End};
  const auto copy = [&] {
    return keyed ? back.CopyKeyed(h.Dest, v.Dest, *source, part) : back.Copy(h.Dest, v.Dest, *source, part);
  };
  display::Result result = copy();
  for (int i = 0; result == display::Result::StillDrawing && i < kStillDrawingRetries; ++i) result = copy();
  return {true, result};
}

bool SurfaceSizeAllowed(std::int32_t width, std::int32_t height) {
  return forms::PictureSizeAllowed(width, height);
}

}  // namespace sprites
