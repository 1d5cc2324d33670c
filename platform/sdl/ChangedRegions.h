#pragma once
// Which parts of a frame changed since the frame shown before it: rows are compared whole, a
// changed row is narrowed to the columns that differ, and changed rows closer than kMergeGap rows
// make one region. Pure functions on two pictures of the same size, testable without a screen;
// the presenter uploads each region it is given (see Presenter.h).
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace sdl {

// Changed rows closer than this are uploaded as one region.
inline constexpr std::int32_t kMergeGap = 8;

// Where rows a and b of n pixels, known to differ, first differ.
std::int32_t FirstDifference(const std::uint32_t* a, const std::uint32_t* b, std::int32_t n);
// One past where rows a and b of n pixels, known to differ, last differ.
std::int32_t LastDifference(const std::uint32_t* a, const std::uint32_t* b, std::int32_t n);

// Calls emit(x0, y0, x1, y1) (half-open) for every region of `now` that differs from `was`, top to
// bottom. Both are width × height pixels, rows packed. Allocates nothing.
template <class Emit>
void ForEachChangedRegion(const std::uint32_t* now, const std::uint32_t* was, std::int32_t width,
                          std::int32_t height, Emit&& emit) {
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  std::int32_t top = -1, bottom = 0, left = 0, right = 0, lastDirty = -1;
  for (std::int32_t y = 0; y < height; ++y) {
    const std::uint32_t* a = now + static_cast<std::size_t>(y) * width;
    const std::uint32_t* b = was + static_cast<std::size_t>(y) * width;
    if (std::memcmp(a, b, rowBytes) == 0) continue;
    const std::int32_t l = FirstDifference(a, b, width), r = LastDifference(a, b, width);
    if (top >= 0 && y - lastDirty > kMergeGap) {
      emit(left, top, right, bottom);
      top = -1;
    }
    if (top < 0) {
      top = y;
      left = l;
      right = r;
    } else {
      left = std::min(left, l);
      right = std::max(right, r);
    }
    bottom = y + 1;
    lastDirty = y;
  }
  if (top >= 0) emit(left, top, right, bottom);
}

}  // namespace sdl
