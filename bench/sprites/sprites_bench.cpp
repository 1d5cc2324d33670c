// What a sprite costs: one frame's blit (full screen, and a keyed flame frame), the set-up of a
// 56-frame JPEG strip, and plain memcpy of the same bytes as the memory-bandwidth bound.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "assets/Assets.h"
#include "engine/Engine.h"
#include "platform/display/Backend.h"
#include "platform/display/Memory.h"
#include "platform/forms/Graphics.h"
#include "sprites/FilmSprite.h"
#include "sprites/StillSprite.h"

namespace {

using namespace display;

// An engine with an open 1024 × 768 in-memory display.
struct OpenDisplay {
  // Each step builds on the one before it. The memory backend is chosen and reset before the
  // engine exists. The device opens on the engine's own device object and takes no window. The
  // 1024 × 768 × 32 mode is set before the flip chain opens on the primary surface. The back
  // surface is attached to the primary last.
  OpenDisplay() {
    UseBackend(BackendKind::Memory);
    memory::Control().Reset();
    engine = new engine::TKss(&owner);
    engine->SetWidthScreen(1024);
    engine->SetHeightScreen(768);
    display::Display::Open(nullptr, &engine->DisplayDevice());
    engine->DisplayDevice().TakeWindow(nullptr);
    engine->DisplayDevice().SetMode(1024, 768, 32);
    engine->DisplayDevice().OpenChain(&engine->PrimarySurface());
    engine->PrimarySurface().BackBuffer(&engine->BackSurface());
  }
  // Deletes the owner's components from the last one back until one is left, so the sprites a
  // benchmark made go while the engine still exists. The surfaces and the device are then reset in
  // the reverse of the order they were opened.
  ~OpenDisplay() {
    while (owner.ComponentCount() > 1) delete owner.Components(owner.ComponentCount() - 1);
    engine->BackSurface().Reset();
    engine->PrimarySurface().Reset();
    engine->DisplayDevice().Reset();
  }
  forms::TComponent owner{nullptr};
  engine::TKss* engine = nullptr;
};

// A fixed seed makes every run draw the same picture. Each pixel keeps 24 bits of the generator's
// state (bits 8 to 31, masked), so its top byte is always 0. From seed 12345 the state becomes
// 87628868, and the first pixel is 87628868 >> 8 = 342300.
forms::TBitmap Noise(std::int32_t width, std::int32_t height) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(width) * height);
  std::uint32_t state = 12345;
  for (auto& p : px) {
    state = state * 1664525u + 1013904223u;
    p = (state >> 8) & 0xFFFFFF;
  }
  forms::TBitmap b;
  b.SetPixels(width, height, std::move(px));
  return b;
}

// Bytes are counted as 1023 × 767 pixels of 4 bytes per draw, the same size BM_MemcpyRows is
// given, so their byte rates can be compared. The error text is checked once, after every draw.
void BM_BlitBackground1024x768(benchmark::State& state) {
  OpenDisplay d;
  auto* kim = new sprites::TKIM(&d.owner);
  kim->SetParent(d.engine);
  forms::TBitmap picture = Noise(1024, 768);
  kim->Picture()->SetGraphic(&picture);
  kim->CreateDXImage();
  for (auto _ : state) kim->DrawImage();
  if (!kim->ErrorResult().empty()) state.SkipWithError(kim->ErrorResult().c_str());
  state.SetBytesProcessed(state.iterations() * 1023 * 767 * 4);
}
BENCHMARK(BM_BlitBackground1024x768);

// The strip holds four 397-row frames of noise, drawn keyed at (418, 252). Transparency is
// switched on after the movie is cut.
void BM_BlitKeyedFlame182x397(benchmark::State& state) {
  OpenDisplay d;
  auto* kmv = new sprites::TKMV(&d.owner);
  kmv->SetParent(d.engine);
  forms::TBitmap strip = Noise(182, 397 * 4);
  kmv->Picture()->SetGraphic(&strip);
  kmv->SetShowX(418);
  kmv->SetShowY(252);
  kmv->SetYOffsetFrame(397);
  kmv->CreateDXMovie();
  kmv->SetTransparency(true);
  std::int32_t n = 0;
  for (auto _ : state) {
    kmv->SetNumberFrame(n);
    kmv->DrawMovie();
    // The frame number runs 0, 1, 2, 3 and wraps: (3 + 1) & 3 = 0.
    n = (n + 1) & 3;
  }
  if (!kmv->ErrorResult().empty()) state.SkipWithError(kmv->ErrorResult().c_str());
  state.SetBytesProcessed(state.iterations() * 182 * 397 * 4);
}
BENCHMARK(BM_BlitKeyedFlame182x397);

// Set-up of the largest flame as the scene does it: decode, copy into the DIB, cut 56 frames.
void BM_SetupJpegStrip182x22232(benchmark::State& state) {
  // Each iteration builds a fresh sprite and deletes it, so the owner does not grow. 56 frames of
  // 397 rows make the strip's 22232 rows. The sprite is deleted before `jpeg`, whose bitmap it was
  // given, goes out of scope.
  OpenDisplay d;
  const auto data = assets::Find("KMV2flame1");
  if (data.empty()) {
    state.SkipWithError("KMV2flame1 is not built in");
    return;
  }
  for (auto _ : state) {
    auto* kmv = new sprites::TKMV(&d.owner);
    kmv->SetParent(d.engine);
    kmv->Picture()->LoadFromData(data, "KMV2flame1");
    kmv->SetYOffsetFrame(397);
    forms::TJPEGImage jpeg;
    jpeg.Assign(*static_cast<const forms::TJPEGImage*>(kmv->Picture()->Graphic()));
    jpeg.DIBNeeded();
    kmv->SetFDibBitmap(&jpeg.Bitmap());
    kmv->CreateDXMovie();
    if (kmv->CountFrame() != 56 || !kmv->ErrorResult().empty()) state.SkipWithError("strip not cut");
    delete kmv;
  }
  state.SetItemsProcessed(state.iterations() * 56);
}
BENCHMARK(BM_SetupJpegStrip182x22232)->Unit(benchmark::kMillisecond);

// The decode alone, for comparison with the whole set-up.
void BM_DecodeJpegStrip182x22232(benchmark::State& state) {
  // No display is opened here; only the decoder's work is timed, and the pixel data is kept alive
  // so that work is not dropped.
  const auto data = assets::Find("KMV2flame1");
  if (data.empty()) {
    state.SkipWithError("KMV2flame1 is not built in");
    return;
  }
  for (auto _ : state) {
    forms::TJPEGImage jpeg;
    jpeg.LoadFromData(data, "KMV2flame1");
    benchmark::DoNotOptimize(jpeg.Pixels().Data);
  }
}
BENCHMARK(BM_DecodeJpegStrip182x22232)->Unit(benchmark::kMillisecond);

// The bound: the same bytes copied with memcpy, row by row as a blit copies them.
void BM_MemcpyRows(benchmark::State& state) {
  // Rows always start 1024 pixels apart, as on the 1024-wide surface, whatever `width` is. Only
  // `width` × 4 bytes of each row are copied.
  const auto width = static_cast<std::size_t>(state.range(0)),
             height = static_cast<std::size_t>(state.range(1));
  std::vector<std::uint32_t> src(1024 * 768, 0x123456), dst(1024 * 768);
  for (auto _ : state) {
    for (std::size_t y = 0; y < height; ++y) std::memcpy(&dst[y * 1024], &src[y * 1024], width * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * width * height * 4));
}
BENCHMARK(BM_MemcpyRows)->Args({1023, 767})->Args({182, 397});

}  // namespace
