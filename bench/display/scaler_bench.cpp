// Scaling the 1024 x 768 picture into a window of another size, as the presenter does when it
// draws into the window's own pixels: the whole picture (a new or resized window), and the regions
// a typical frame of the hearth changes (the nine flames and the ticker's window, in exact columns
// and whole bands of 16 rows as the frame ledger hands them over), at 3840 x 2160 and 1920 x 1080
// (letter-boxed) and 800 x 600, with and without a gamma table. Items processed are window pixels written. In
// the show the picture comes fresh from the frame thread and the window's pixels from the X server, so the
// flame regions are also scaled with both out of the caches ("cold": several pictures and windows in turn,
// more than the caches hold).
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

#include "platform/base/Bands.h"
#include "platform/sdl/Scaler.h"
#include "support/FlameAreas.h"

namespace {

constexpr std::int32_t kW = 1024, kH = 768;

// The rectangles a frame of the hearth changes: the flames (x, y, width, height) and the ticker's
// window, their rows widened to whole bands of 16, as the frame ledger hands them over.
std::vector<display::RECT> FlameRegions() {
  std::vector<testsupport::Area> changing(testsupport::kFlameAreas.begin(), testsupport::kFlameAreas.end());
  changing.push_back({15, 708, 545, 40});  // the ticker's window
  display::Bands places;
  places.Reset(kW, kH, 16);
  for (const testsupport::Area& c : changing) places.Add(display::RECT{c.x, c.y, c.x + c.w, c.y + c.h});
  std::vector<display::RECT> out;
  out.reserve(static_cast<std::size_t>(places.Count()) * display::Bands::kMaxSpans);
  places.Rectangles(&out);
  return out;
}

struct Setup {
  std::vector<std::uint32_t> picture = std::vector<std::uint32_t>(static_cast<std::size_t>(kW) * kH);
  std::vector<std::uint32_t> window;
  sdl::Scaler scaler;
  std::uint8_t table[3][256];
  std::int32_t ww, wh;

  Setup(std::int32_t w, std::int32_t h) : window(static_cast<std::size_t>(w) * h), ww(w), wh(h) {
    std::mt19937 rng(7);
    for (auto& p : picture) p = rng() & 0xFFFFFF;
    for (int i = 0; i < 256; ++i)
      for (auto& channel : table) channel[i] = static_cast<std::uint8_t>(i * 200 / 255);
    scaler.Resize(kW, kH, w, h);
  }
  static std::int64_t Pixels(const display::RECT& r) {
    return static_cast<std::int64_t>(r.right - r.left) * (r.bottom - r.top);
  }
};

void Whole(benchmark::State& state) {
  Setup s(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)));
  const auto* map = state.range(2) ? s.table : nullptr;
  const display::RECT v = s.scaler.Viewport();
  for (auto _ : state) {
    s.scaler.Scale(s.picture.data(), s.window.data(), s.ww, v, map);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * Setup::Pixels(v));
}

void Flames(benchmark::State& state) {
  Setup s(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)));
  const auto* map = state.range(2) ? s.table : nullptr;
  std::vector<display::RECT> reach;
  std::int64_t pixels = 0;
  for (const display::RECT& r : FlameRegions()) {
    reach.push_back(s.scaler.Reach(r));
    pixels += Setup::Pixels(reach.back());
  }
  for (auto _ : state) {
    for (const display::RECT& w : reach) s.scaler.Scale(s.picture.data(), s.window.data(), s.ww, w, map);
    benchmark::ClobberMemory();
  }
  state.counters["regions"] = static_cast<double>(reach.size());
  state.SetItemsProcessed(state.iterations() * pixels);
}

void FlamesCold(benchmark::State& state) {
  constexpr int kCopies = 4;
  std::vector<Setup> copies;
  copies.reserve(kCopies);
  for (int i = 0; i < kCopies; ++i)
    copies.emplace_back(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)));
  const auto* map = state.range(2) ? copies[0].table : nullptr;
  std::vector<display::RECT> reach;
  std::int64_t pixels = 0;
  for (const display::RECT& r : FlameRegions()) {
    reach.push_back(copies[0].scaler.Reach(r));
    pixels += Setup::Pixels(reach.back());
  }
  int turn = 0;
  for (auto _ : state) {
    Setup& s = copies[static_cast<std::size_t>(turn++ % kCopies)];
    for (const display::RECT& w : reach) s.scaler.Scale(s.picture.data(), s.window.data(), s.ww, w, map);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * pixels);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"w", "h", "table"});
  for (const auto& [w, h] : {std::pair{3840, 2160}, std::pair{1920, 1080}, std::pair{800, 600}})
    for (int table : {0, 1}) b->Args({w, h, table});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(Whole)->Apply(Sizes);
BENCHMARK(Flames)->Apply(Sizes);
BENCHMARK(FlamesCold)->Apply(Sizes);

}  // namespace
