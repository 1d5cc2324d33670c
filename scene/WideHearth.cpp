/*
 * Builds the wide background and bar as plain pixel buffers. Each result starts as a zeroed width
 * × height buffer and is filled by whole-column copies from the decoded pictures. The callers read
 * a picture's size and pixels first. Any size other than the expected one throws forms::Exception
 * before anything is copied.
 */
#include "scene/WideHearth.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/forms/SysUtils.h"
#include "scene/Canvas.h"

namespace scene {

namespace {

// Copies `count` columns of every row of `from`, starting at column `x0`, to column `x1` of `to`.
void CopyColumns(const forms::TPixels& from, std::int32_t x0, std::vector<std::uint32_t>& to,
                 std::int32_t toWidth, std::int32_t x1, std::int32_t count) {
  // Rows are addressed through Pitch, counted in pixels because Data is a uint32_t pointer. `to`
  // must hold from.Height rows of toWidth pixels. A count of 0 copies nothing, which is what
  // happens on a 1024 canvas where the shift is 0.
  for (std::int32_t y = 0; y < from.Height; ++y) {
    const std::uint32_t* row = from.Data + static_cast<std::ptrdiff_t>(y) * from.Pitch + x0;
    std::copy_n(row, count, to.data() + static_cast<std::ptrdiff_t>(y) * toWidth + x1);
  }
}

void Require(bool ok, const std::string& what) {
  if (!ok) throw forms::Exception("Cannot widen the hearth: " + what);
}

}  // namespace

forms::TBitmap WideBackground(const forms::TGraphic& hearth, const forms::TGraphic& sides,
                              std::int32_t width) {
  // An odd width is accepted here. For example, 1025 gives a shift of 0 and a right wall one
  // column wide.
  Require(width >= kNarrowestCanvas && width <= kWidestCanvas, "no canvas of width " + std::to_string(width));
  const forms::TPixels h = hearth.Pixels(), s = sides.Pixels();
  Require(h.Data && h.Width == kNarrowestCanvas && h.Height == kCanvasHeight, "the hearth is not 1024 x 768");
  Require(s.Data && s.Width == 2 * kSideWall && s.Height == kCanvasHeight,
          "the side walls are not 832 x 768");
  // Traced for width 1280 (shift 128): side-wall columns 288–415 go to columns 0–127, the hearth
  // fills 128–1151, and side-wall columns 416–543 fill 1152–1279. The left wall is therefore
  // always taken from its inner edge outward.
  const std::int32_t shift = HearthShift(width);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * kCanvasHeight, 0);
  CopyColumns(s, kSideWall - shift, pixels, width, 0, shift);
  CopyColumns(h, 0, pixels, width, shift, kNarrowestCanvas);
  CopyColumns(s, kSideWall, pixels, width, shift + kNarrowestCanvas, width - shift - kNarrowestCanvas);
  forms::TBitmap out;
  out.SetPixels(width, kCanvasHeight, std::move(pixels));
  return out;
}

forms::TBitmap WidePanel(const forms::TGraphic& widest, std::int32_t width) {
  const forms::TPixels p = widest.Pixels();
  Require(p.Data && p.Width == kWidestCanvas && p.Height > 0, "the wide bar is not 1856 pixels wide");
  // Traced for width 1280: bar columns 0–1179 are copied as they are, then the bar's last 100
  // columns (1756–1855) land at 1180–1279.
  Require(width >= kPanelEnd && width <= kWidestCanvas, "no canvas of width " + std::to_string(width));
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(p.Height), 0);
  CopyColumns(p, 0, pixels, width, 0, width - kPanelEnd);
  CopyColumns(p, kWidestCanvas - kPanelEnd, pixels, width, width - kPanelEnd, kPanelEnd);
  forms::TBitmap out;
  out.SetPixels(width, p.Height, std::move(pixels));
  return out;
}

}  // namespace scene
