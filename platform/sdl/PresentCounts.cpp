// The program's presentation figures: plain atomic counters, bumped by the main thread.
#include "platform/sdl/PresentCounts.h"

#include <atomic>
#include <chrono>

#include "platform/sdl/Presenter.h"
#include "platform/sdl/Video.h"

namespace sdl {

namespace {

std::atomic<std::uint64_t> g_presented{0}, g_full{0}, g_rows{0}, g_pixels{0}, g_sent{0};
// Taken while the program's statics start, which is as near to its start as we get.
const std::chrono::steady_clock::time_point g_programStart = std::chrono::steady_clock::now();
std::atomic<std::int64_t> g_firstPresentUs{-1}, g_markUs{-1}, g_firstAfterMarkUs{-1};

std::int64_t MicrosecondsSinceStart() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               g_programStart)
      .count();
}

}  // namespace

namespace counts {

void Presented() {
  if (g_presented++ == 0) g_firstPresentUs = MicrosecondsSinceStart();
  std::int64_t none = -1;
  if (g_markUs.load() >= 0) g_firstAfterMarkUs.compare_exchange_strong(none, MicrosecondsSinceStart());
}

void UploadedWhole() {
  ++g_full;
}

void Uploaded(std::uint64_t rows, std::uint64_t pixels) {
  g_rows += rows;
  g_pixels += pixels;
}

void Sent(std::uint64_t pixels) {
  g_sent += pixels;
}

}  // namespace counts

PresentStats Stats() {
  const auto ms = [](std::int64_t us) { return us < 0 ? -1.0 : static_cast<double>(us) / 1000.0; };
  return PresentStats{g_presented.load(), ms(g_firstPresentUs.load()), ms(g_markUs.load()),
                      ms(g_firstAfterMarkUs.load())};
}

void MarkStats() {
  g_markUs = MicrosecondsSinceStart();
}

Presenter::Totals Presenter::Counted() {
  return Totals{g_presented.load(), g_full.load(), g_rows.load(), g_pixels.load(), g_sent.load()};
}

}  // namespace sdl
