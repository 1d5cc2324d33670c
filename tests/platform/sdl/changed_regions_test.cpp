// The presenter's search for what changed between two frames: regions narrowed to the columns
// that differ, rows closer than the merge gap joined, nothing reported for equal frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/sdl/ChangedRegions.h"

namespace {

using Region = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>;
constexpr std::int32_t kW = 64, kH = 40;

struct Case {
  const char* name;
  std::vector<std::pair<std::int32_t, std::int32_t>> changed;  // (x, y) pixels that differ
  // Expected regions as (x0, y0, x1, y1) with exclusive right and bottom edges: the single pixel
  // at (5, 7) gives {5, 7, 6, 8}.
  std::vector<Region> regions;
};

TEST(ChangedRegions, FindsTheRegionsThatDiffer) {
  const Case cases[] = {
      {"equal frames", {}, {}},
      {"one pixel", {{5, 7}}, {{5, 7, 6, 8}}},
      {"first and last column of a row", {{0, 3}, {kW - 1, 3}}, {{0, 3, kW, 4}}},
      {"rows within the gap are one region",
       {{10, 2}, {20, 2 + sdl::kMergeGap}},
       {{10, 2, 21, 3 + sdl::kMergeGap}}},
      {"rows past the gap are two",
       {{10, 2}, {20, 3 + sdl::kMergeGap}},
       {{10, 2, 11, 3}, {20, 3 + sdl::kMergeGap, 21, 4 + sdl::kMergeGap}}},
      {"the last row", {{kW - 1, kH - 1}}, {{kW - 1, kH - 1, kW, kH}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both frames start equal; XOR with 0x00FFFFFF alters only the listed pixels and always leaves
    // them different from 0x00102030.
    std::vector<std::uint32_t> was(kW * kH, 0x00102030), now = was;
    for (auto [x, y] : c.changed) now[y * kW + x] ^= 0x00FFFFFF;
    std::vector<Region> found;
    sdl::ForEachChangedRegion(now.data(), was.data(), kW, kH,
                              [&](std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
                                found.emplace_back(x0, y0, x1, y1);
                              });
    // Order and count must match, not just the pixels covered.
    EXPECT_EQ(found, c.regions);
  }
}

TEST(ChangedRegions, RowScansFindTheEndsInAndAcrossBlocks) {
  for (std::int32_t first : {0, 1, 15, 16, 17, 40, kW - 1}) {
    // last takes first itself, its neighbour and the row's final column; first + 1 passes the row
    // when first is kW - 1, so that pair is skipped.
    for (std::int32_t last : {first, first + 1, kW - 1}) {
      if (last >= kW) continue;
      SCOPED_TRACE(testing::Message() << first << ".." << last);
      std::vector<std::uint32_t> a(kW, 7), b(kW, 7);
      b[first] = 8;
      b[last] = 9;
      // LastDifference returns one past the last differing index: first 15 and last 16 give 15 and
      // 17.
      EXPECT_EQ(sdl::FirstDifference(a.data(), b.data(), kW), first);
      EXPECT_EQ(sdl::LastDifference(a.data(), b.data(), kW), last + 1);
    }
  }
}

}  // namespace
