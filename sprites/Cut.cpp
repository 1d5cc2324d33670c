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

CutBlit BlitCut(display::IDirectDrawSurface* back, display::IDirectDrawSurface* source, std::int32_t x,
                std::int32_t y, const display::RECT& extent, std::uint32_t flags, std::int32_t width,
                std::int32_t height) {
  const Span h = CutSpan(x, extent.right - extent.left, width);
  if (!h.Draw) return {};
  const Span v = CutSpan(y, extent.bottom - extent.top, height);
  if (!v.Draw) return {};
  // A frame that has no surface is refused as the display refuses a blit from nothing.
  if (!source) return {true, display::DDERR_INVALIDPARAMS};
  const display::RECT rect{extent.left + h.First, extent.top + v.First, extent.left + h.End,
                           extent.top + v.End};
  display::HRESULT result = back->BltFast(h.Dest, v.Dest, source, &rect, flags);
  for (int i = 0; result == display::DDERR_WASSTILLDRAWING && i < kStillDrawingRetries; ++i)
    result = back->BltFast(h.Dest, v.Dest, source, &rect, flags);
  return {true, result};
}

const char* BltErrorName(display::HRESULT code) {
  switch (code) {
    case display::DDERR_UNSUPPORTED:
      return "DDERR_UNSUPPORTED";
    case display::DDERR_GENERIC:
      return "DDERR_GENERIC";
    case display::DDERR_INVALIDPARAMS:
      return "DERR_INVALIDPARAMS";
    case display::DDERR_EXCEPTION:
      return "DDERR_EXCEPTION";
    case display::DDERR_INVALIDOBJECT:
      return "DDERR_INVALIDOBJECT";
    case display::DDERR_INVALIDRECT:
      return "DDERR_INVALIDRECT";
    case display::DDERR_SURFACEBUSY:
      return "DDERR_SURFACEBUSY";
    case display::DDERR_NOBLTHW:
      return "DDERR_NOBLTHW";
    default:
      return "";
  }
}

bool SurfaceSizeAllowed(std::int32_t width, std::int32_t height) {
  return forms::PictureSizeAllowed(width, height);
}

display::DDSURFACEDESC OffscreenDesc(std::int32_t width, std::int32_t height) {
  display::DDSURFACEDESC desc{};
  desc.dwFlags = display::DDSD_CAPS | display::DDSD_HEIGHT | display::DDSD_WIDTH;
  desc.ddsCaps.dwCaps = display::DDSCAPS_OFFSCREENPLAIN;
  desc.dwWidth = static_cast<std::uint32_t>(width);
  desc.dwHeight = static_cast<std::uint32_t>(height);
  return desc;
}

}  // namespace sprites
