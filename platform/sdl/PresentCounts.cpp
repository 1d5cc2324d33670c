// The program's presentation figures: plain atomic counters, bumped by the main thread.
#include "platform/sdl/PresentCounts.h"

#include <time.h>

#include <array>
#include <atomic>
#include <chrono>

#include "platform/sdl/Presenter.h"
#include "platform/sdl/Video.h"

namespace sdl {

namespace {

std::atomic<std::uint64_t> g_presented{0}, g_full{0}, g_rows{0}, g_pixels{0}, g_sent{0};
// Taken while the program's statics start, which is as near to its start as we get.
const std::chrono::steady_clock::time_point g_programStart = std::chrono::steady_clock::now();
std::atomic<std::int64_t> g_firstPresentUs{-1}, g_markUs{-1};

// The frame cycle's frames on the screen (main thread only, read by Stats on the main thread).
// Intervals are counted in bins of 0.1 ms up to one second, the last bin holding the longer ones.
constexpr std::size_t kIntervalBins = 10001;
constexpr double kBinMs = 0.1;
std::array<std::uint32_t, kIntervalBins> g_intervals{};
std::int64_t g_firstHearthUs = -1, g_lastHearthUs = -1;
std::uint64_t g_hearthFrames = 0, g_intervalCount = 0;
double g_cpuAtHearthMs = 0;

double ProcessCpuMs() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The interval below which the given share of all intervals lie (upper edge of its bin).
double IntervalQuantile(double share) {
  if (g_intervalCount == 0) return -1;
  const auto want = static_cast<std::uint64_t>(share * static_cast<double>(g_intervalCount - 1)) + 1;
  std::uint64_t seen = 0;
  for (std::size_t i = 0; i < kIntervalBins; ++i) {
    seen += g_intervals[i];
    if (seen >= want) return static_cast<double>(i) * kBinMs;
  }
  return static_cast<double>(kIntervalBins - 1) * kBinMs;
}

std::int64_t MicrosecondsSinceStart() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               g_programStart)
      .count();
}

}  // namespace

namespace counts {

void Presented() {
  if (g_presented++ == 0) g_firstPresentUs = MicrosecondsSinceStart();
}

void FrameShown(bool cycle) {
  if (!cycle) return;
  const std::int64_t now = MicrosecondsSinceStart();
  if (g_firstHearthUs < 0) {
    g_firstHearthUs = now;
    g_cpuAtHearthMs = ProcessCpuMs();
  } else {
    const auto bin = static_cast<std::size_t>(static_cast<double>(now - g_lastHearthUs) / (kBinMs * 1000.0));
    ++g_intervals[std::min(bin, kIntervalBins - 1)];
    ++g_intervalCount;
    ++g_hearthFrames;
  }
  g_lastHearthUs = now;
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
  PresentStats s;
  s.presented = g_presented.load();
  s.firstPresentMs = ms(g_firstPresentUs.load());
  s.markMs = ms(g_markUs.load());
  s.firstHearthMs = ms(g_firstHearthUs);
  s.hearthFrames = g_hearthFrames;
  s.intervalMedianMs = IntervalQuantile(0.5);
  s.intervalP99Ms = IntervalQuantile(0.99);
  if (g_hearthFrames > 0)
    s.cpuPerFrameMs = (ProcessCpuMs() - g_cpuAtHearthMs) / static_cast<double>(g_hearthFrames);
  return s;
}

void MarkStats() {
  g_markUs = MicrosecondsSinceStart();
}

Presenter::Totals Presenter::Counted() {
  return Totals{g_presented.load(), g_full.load(), g_rows.load(), g_pixels.load(), g_sent.load()};
}

}  // namespace sdl
