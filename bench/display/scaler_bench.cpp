// Scaling the 1024 x 768 picture into a window of another size, as the presenter does when it
// draws into the window's own pixels: the whole picture (a new or resized window), and the regions
// a typical frame of the hearth changes (the nine flames and the ticker's window, in whole 16-pixel
// tiles as the frame ledger hands them over), at 1920 x 1080 (letter-boxed) and 800 x 600, with
// and without a gamma table. Items processed are window pixels written. In the show the picture
// comes fresh from the frame thread and the window's pixels from the X server, so the flame
// regions are also scaled with both out of the caches ("cold": several pictures and windows in
// turn, more than the caches hold).
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

#include "platform/sdl/Scaler.h"
#include "support/FlameAreas.h"

namespace {

constexpr std::int32_t kW = 1024, kH = 768, kTile = 16;

// The rectangles a frame of the hearth changes: the flames (x, y, width, height) and the ticker's
// window, widened to whole tiles; runs of tiles a row, a run joined to the one above with the same
// columns, like the ledger's list.
std::vector<display::RECT> FlameRegions() {
  std::vector<testsupport::Area> changing(testsupport::kFlameAreas.begin(), testsupport::kFlameAreas.end());
  changing.push_back({15, 708, 545, 40});  // the ticker's window
  constexpr std::int32_t tw = kW / kTile, th = kH / kTile;
  std::vector<bool> open(static_cast<std::size_t>(tw * th), false);
  for (const testsupport::Area& c : changing)
    for (std::int32_t ty = c.y / kTile; ty <= (c.y + c.h - 1) / kTile && ty < th; ++ty)
      for (std::int32_t tx = c.x / kTile; tx <= (c.x + c.w - 1) / kTile && tx < tw; ++tx)
        open[static_cast<std::size_t>(ty * tw + tx)] = true;
  std::vector<display::RECT> out;
  for (std::int32_t ty = 0; ty < th; ++ty)
    for (std::int32_t tx = 0; tx < tw;) {
      if (!open[static_cast<std::size_t>(ty * tw + tx)]) {
        ++tx;
        continue;
      }
      std::int32_t end = tx;
      while (end < tw && open[static_cast<std::size_t>(ty * tw + end)]) ++end;
      const display::RECT run{tx * kTile, ty * kTile, end * kTile, (ty + 1) * kTile};
      bool joined = false;
      for (display::RECT& a : out)
        if (a.left == run.left && a.right == run.right && a.bottom == run.top) {
          a.bottom = run.bottom;
          joined = true;
          break;
        }
      if (!joined) out.push_back(run);
      tx = end;
    }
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
  for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{800, 600}})
    for (int table : {0, 1}) b->Args({w, h, table});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(Whole)->Apply(Sizes);
BENCHMARK(Flames)->Apply(Sizes);
BENCHMARK(FlamesCold)->Apply(Sizes);

}  // namespace
