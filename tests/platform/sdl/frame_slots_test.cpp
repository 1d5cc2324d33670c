// The hand-over of finished frames between the composing side and the main thread: which buffers
// carry the frames, and which stay untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/sdl/FrameSlots.h"

namespace {

using sdl::FlipResult;
using sdl::FrameSlots;

constexpr std::int32_t kW = 32, kH = 16;

// Draws frame `n` (every pixel n) on the back buffer and flips it with or without its regions.
FlipResult DrawAndFlip(FrameSlots& slots, std::uint32_t n, bool saysWhere, std::set<const void*>* used) {
  std::uint32_t* back = slots.Back();
  if (!back) return FlipResult::Closed;
  used->insert(back);
  std::fill_n(back, kW * kH, n);
  const std::vector<display::RECT> changed{{0, 0, kW, kH}};
  return slots.Flip(saysWhere ? &changed : nullptr);
}

bool Holds(const FrameSlots& slots, int slot, std::uint32_t n) {
  const std::uint32_t* p = slots.Pixels(slot);
  return std::all_of(p, p + kW * kH, [n](std::uint32_t v) { return v == n; });
}

// Frames whose flips say where they changed travel through three buffers whatever the order of
// flips and presents; the frame taken is always the newest one flipped.
TEST(FrameSlots, FramesThatSayWhereTheyChangedTravelThroughThreeBuffers) {
  FrameSlots slots;
  ASSERT_TRUE(slots.Reset(kW, kH));
  std::set<const void*> used;
  std::uint32_t n = 0;
  // Steps: 'f' a flip, 't' take, 's' the frame taken is shown; a flip between take and shown is a
  // frame finished while the main thread presents.
  const char* steps = "ftsfftsftfsffftsfftffs";
  int taken = -1;
  std::uint32_t newest = 0;
  for (int round = 0; round < 5; ++round)
    for (const char* c = steps; *c; ++c) {
      if (*c == 'f') {
        ASSERT_EQ(DrawAndFlip(slots, ++n, true, &used), FlipResult::Done) << n;
        newest = n;
      } else if (*c == 't') {
        taken = slots.Take();
        ASSERT_GE(taken, 0);
        EXPECT_TRUE(Holds(slots, taken, newest));
      } else {
        slots.Shown(taken);
      }
    }
  EXPECT_EQ(used.size(), 3u);  // of four: the fourth is never written
}

// A frame that does not say where it changed is compared with the one shown, which therefore
// stays untouched until the new one is up; so does any frame when the presenter asks to keep it.
TEST(FrameSlots, TheOneShownStaysForAComparison) {
  for (const bool saysWhere : {false, true}) {
    SCOPED_TRACE(saysWhere ? "kept on request" : "no regions");
    FrameSlots slots;
    ASSERT_TRUE(slots.Reset(kW, kH));
    std::set<const void*> used;
    ASSERT_EQ(DrawAndFlip(slots, 1, saysWhere, &used), FlipResult::Done);
    int shown = slots.Take(saysWhere);
    slots.Shown(shown);
    for (std::uint32_t n = 2; n < 12; ++n) {
      ASSERT_EQ(DrawAndFlip(slots, n, saysWhere, &used), FlipResult::Done);
      const int taken = slots.Take(saysWhere);
      ASSERT_GE(taken, 0);
      // Another frame is finished while this one is being shown: never over the one shown.
      ASSERT_EQ(DrawAndFlip(slots, 100 + n, saysWhere, &used), FlipResult::Done);
      EXPECT_TRUE(Holds(slots, shown, n - 1)) << n;
      EXPECT_TRUE(Holds(slots, taken, n)) << n;
      slots.Shown(taken);
      shown = taken;
    }
  }
}

TEST(FrameSlots, ACopyOfTheFrontIsDrawnOnAndShownWhole) {
  FrameSlots slots;
  ASSERT_TRUE(slots.Reset(kW, kH));
  std::set<const void*> used;
  ASSERT_EQ(DrawAndFlip(slots, 7, true, &used), FlipResult::Done);
  std::uint32_t* copy = slots.BeginFrontWrite();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy[kW * kH - 1], 7u);
  copy[0] = 9;
  EXPECT_TRUE(slots.EndFrontWrite());
  const int taken = slots.Take();
  ASSERT_GE(taken, 0);
  EXPECT_EQ(slots.Pixels(taken)[0], 9u);
  EXPECT_EQ(slots.Pixels(taken)[1], 7u);
  const std::vector<display::RECT>* changed = nullptr;
  EXPECT_FALSE(slots.TakenChanges(&changed));  // drawn outside the frame cycle: anywhere
}

}  // namespace

bool Covers(const std::vector<display::RECT>& rects, const display::RECT& r) {
  for (std::int32_t y = r.top; y < r.bottom; ++y)
    for (std::int32_t x = r.left; x < r.right; ++x)
      if (std::none_of(rects.begin(), rects.end(), [&](const display::RECT& c) {
            return x >= c.left && x < c.right && y >= c.top && y < c.bottom;
          }))
        return false;
  return true;
}

// The regions of every flip since the last take come with the next take: their exact columns, their
// rows out to whole bands of 16; more places apart in one band than it keeps still all arrive.
TEST(FrameSlots, ATakeGathersTheRegionsOfTheFlipsSinceTheLast) {
  FrameSlots slots;
  ASSERT_TRUE(slots.Reset(400, 40));
  const std::vector<display::RECT> first{{10, 3, 20, 5}}, second{{30, 18, 40, 20}};
  ASSERT_EQ(slots.Flip(&first), FlipResult::Done);
  ASSERT_GE(slots.Take(), 0);  // the first frame: anywhere
  ASSERT_EQ(slots.Flip(&first), FlipResult::Done);
  ASSERT_EQ(slots.Flip(&second), FlipResult::Done);
  ASSERT_GE(slots.Take(), 0);
  const std::vector<display::RECT>* changed = nullptr;
  ASSERT_TRUE(slots.TakenChanges(&changed));
  ASSERT_EQ(changed->size(), 2u);
  EXPECT_EQ((*changed)[0].left, 10);
  EXPECT_EQ((*changed)[0].top, 0);
  EXPECT_EQ((*changed)[0].right, 20);
  EXPECT_EQ((*changed)[0].bottom, 16);
  EXPECT_EQ((*changed)[1].left, 30);
  EXPECT_EQ((*changed)[1].top, 16);
  EXPECT_EQ((*changed)[1].right, 40);
  EXPECT_EQ((*changed)[1].bottom, 32);

  std::vector<display::RECT> specks;
  for (std::int32_t i = 0; i < 60; ++i) specks.push_back(display::RECT{3 + 6 * i, 33, 5 + 6 * i, 35});
  for (const display::RECT& r : specks) {
    const std::vector<display::RECT> one{r};
    ASSERT_EQ(slots.Flip(&one), FlipResult::Done);
  }
  ASSERT_GE(slots.Take(), 0);
  ASSERT_TRUE(slots.TakenChanges(&changed));
  EXPECT_LE(changed->size(), FrameSlots::MostChanges(40));
  for (const display::RECT& r : specks) EXPECT_TRUE(Covers(*changed, r)) << r.left;
  EXPECT_FALSE(Covers(*changed, display::RECT{0, 0, 400, 16})) << "the first take's places stayed";
}
