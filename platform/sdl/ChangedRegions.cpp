// The row scans of the changed-region search, in blocks so that the compiler can vectorise them.
#include "platform/sdl/ChangedRegions.h"

namespace sdl {

namespace {
// The rows compared are scanned from either end in blocks of this many pixels.
constexpr std::int32_t kScanBlock = 16;
}  // namespace

std::int32_t FirstDifference(const std::uint32_t* a, const std::uint32_t* b, std::int32_t n) {
  std::int32_t i = 0;
  for (; i + kScanBlock <= n; i += kScanBlock) {
    std::uint32_t d = 0;
    for (std::int32_t k = 0; k < kScanBlock; ++k) d |= a[i + k] ^ b[i + k];
    if (d) break;
  }
  while (a[i] == b[i]) ++i;
  return i;
}

std::int32_t LastDifference(const std::uint32_t* a, const std::uint32_t* b, std::int32_t n) {
  std::int32_t i = n;
  for (; i >= kScanBlock; i -= kScanBlock) {
    std::uint32_t d = 0;
    for (std::int32_t k = 1; k <= kScanBlock; ++k) d |= a[i - k] ^ b[i - k];
    if (d) break;
  }
  while (a[i - 1] == b[i - 1]) --i;
  return i;
}

}  // namespace sdl
