// What the crackle costs the audio thread: reading the built-in MS-ADPCM WAVE through the stream
// in the output's buffer size (2048 frames), round the loop, as the audio callback does; and the
// plain copy of the same 16-bit samples already decoded, the floor for any way of playing it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "assets/Assets.h"
#include "platform/sound/WaveStream.h"

namespace {

constexpr std::size_t kBuffer = 2048;

void ReadCrackle(benchmark::State& state) {
  auto stream = sound::WaveStream::Open(assets::Find("SoundName"));
  if (!stream) {
    state.SkipWithError("the built-in crackle is not in this build");
    return;
  }
  const std::size_t channels = static_cast<std::size_t>(stream->Channels());
  std::vector<std::int16_t> out(kBuffer * channels);
  for (auto _ : state) {
    std::size_t got = 0;
    while (got < kBuffer) {
      got += stream->Read(out.data() + got * channels, kBuffer - got);
      if (got < kBuffer) stream->Rewind();
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBuffer * channels));
}
BENCHMARK(ReadCrackle);

void CopyDecoded(benchmark::State& state) {
  auto stream = sound::WaveStream::Open(assets::Find("SoundName"));
  if (!stream) {
    state.SkipWithError("the built-in crackle is not in this build");
    return;
  }
  const std::size_t channels = static_cast<std::size_t>(stream->Channels());
  std::vector<std::int16_t> decoded(static_cast<std::size_t>(stream->Frames()) * channels);
  stream->Read(decoded.data(), static_cast<std::size_t>(stream->Frames()));
  std::vector<std::int16_t> out(kBuffer * channels);
  std::size_t at = 0;
  for (auto _ : state) {
    if (at + out.size() > decoded.size()) at = 0;
    std::memcpy(out.data(), decoded.data() + at, out.size() * sizeof out[0]);
    at += out.size();
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBuffer * channels));
}
BENCHMARK(CopyDecoded);

}  // namespace
