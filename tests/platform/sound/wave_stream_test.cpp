// The WAVE stream against SDL's own decoding of the same bytes (the built-in crackle and small
// ADPCM WAVEs made here, with random codes), read in odd pieces and round a loop; and the damaged
// WAVEs it must refuse without reading outside their bytes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "AdpcmWave.h"
#include "assets/Assets.h"
#include "platform/sound/WaveStream.h"
#include "support/AllocationCounter.h"

using sound::WaveStream;
using namespace adpcm_wave;

namespace {

// SDL's decoding of the whole WAVE, as 16-bit samples; as long as its fact chunk says (the frames
// beyond are the padding of the last block), which SDL heeds only when asked to.
std::vector<std::int16_t> DecodedBySdl(std::span<const unsigned char> wave) {
  SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "truncate");
  SDL_AudioSpec spec{};
  Uint8* pcm = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size())), 1, &spec, &pcm,
                      &length)) {
    ADD_FAILURE() << "SDL reads no WAVE: " << SDL_GetError();
    return {};
  }
  EXPECT_EQ(spec.format, AUDIO_S16SYS);
  std::vector<std::int16_t> samples(length / 2);
  std::memcpy(samples.data(), pcm, samples.size() * 2);
  SDL_FreeWAV(pcm);
  return samples;
}

// `rounds` times round the sound, read in pieces of odd sizes, as a looping output reads it.
std::vector<std::int16_t> ReadLooped(WaveStream& s, double rounds) {
  static const std::size_t kPieces[] = {1, 7, 333, 2, 4099, 64, 1023};
  const std::size_t ch = static_cast<std::size_t>(s.Channels());
  const std::size_t want = static_cast<std::size_t>(static_cast<double>(s.Frames()) * rounds);
  std::vector<std::int16_t> out(want * ch);
  std::size_t got = 0;
  for (std::size_t i = 0; got < want; ++i) {
    const std::size_t piece = std::min(kPieces[i % std::size(kPieces)], want - got);
    const std::size_t n = s.Read(out.data() + got * ch, piece);
    got += n;
    if (n < piece) s.Rewind();
  }
  return out;
}

void ExpectLoopedEqual(const std::vector<std::int16_t>& read, const std::vector<std::int16_t>& once) {
  ASSERT_FALSE(once.empty());
  for (std::size_t i = 0; i < read.size(); ++i)
    ASSERT_EQ(read[i], once[i % once.size()])
        << "sample " << i << " (" << i % once.size() << " in the sound)";
}

}  // namespace

TEST(WaveStream, TheCrackleReadsAsSdlDecodesIt) {
  const auto wave = assets::Find("SoundName");
  if (wave.empty()) GTEST_SKIP() << "the built-in crackle is not in this build";
  const auto once = DecodedBySdl(wave);
  auto s = WaveStream::Open(wave);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Channels(), 2);
  EXPECT_EQ(s->Rate(), 44100);
  EXPECT_EQ(s->Frames(), once.size() / 2);
  ExpectLoopedEqual(ReadLooped(*s, 2.3), once);
}

TEST(WaveStream, AdpcmWavesReadAsSdlDecodesThem) {
  const Adpcm cases[] = {
      {.channels = 1, .blockAlign = 32, .blocks = 9, .tail = 0, .fact = {}, .coefficients = 7, .seed = 1},
      {.channels = 2, .blockAlign = 64, .blocks = 7, .tail = 0, .fact = {}, .coefficients = 7, .seed = 2},
      {.channels = 1, .blockAlign = 7, .blocks = 20, .tail = 0, .fact = {}, .coefficients = 7, .seed = 3},
      {.channels = 2, .blockAlign = 256, .blocks = 3, .tail = 40, .fact = {}, .coefficients = 9, .seed = 4},
      {.channels = 1, .blockAlign = 100, .blocks = 4, .tail = 8, .fact = {}, .coefficients = 7, .seed = 5},
      {.channels = 2, .blockAlign = 64, .blocks = 6, .tail = 0, .fact = 300, .coefficients = 7, .seed = 6},
      {.channels = 2,
       .blockAlign = 2048,
       .blocks = 2,
       .tail = 2000,
       .fact = {},
       .coefficients = 12,
       .seed = 7},
  };
  for (const Adpcm& a : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << a.seed);
    const auto wave = MakeAdpcm(a);
    const auto once = DecodedBySdl(wave);
    auto s = WaveStream::Open(wave);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Channels(), a.channels);
    EXPECT_EQ(s->Rate(), 22050);
    ASSERT_EQ(s->Frames() * static_cast<unsigned>(a.channels), once.size());
    ExpectLoopedEqual(ReadLooped(*s, 2.5), once);
  }
}

TEST(WaveStream, PcmIsReadFromItsBytes) {
  std::vector<unsigned char> f = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  Put32(f, 16);
  for (unsigned x : {1u, 1u}) Put16(f, x);  // PCM, mono
  Put32(f, 8000);
  Put32(f, 16000);
  for (unsigned x : {2u, 16u}) Put16(f, x);
  for (char c : std::string("data")) f.push_back(static_cast<unsigned char>(c));
  Put32(f, 2 * 1001 + 1);  // an odd byte after the last sample
  for (int i = 0; i < 1001; ++i) Put16(f, static_cast<unsigned>(i * 97 - 30000) & 0xFFFF);
  f.push_back(0x55);
  f.push_back(0);
  Set32(f, 4, static_cast<std::uint32_t>(f.size() - 8));
  auto s = WaveStream::Open(f);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Frames(), 1001u);
  ExpectLoopedEqual(ReadLooped(*s, 3.2), DecodedBySdl(f));
}

TEST(WaveStream, DamagedWavesAreRefused) {
  const auto good = MakeAdpcm({});
  ASSERT_TRUE(WaveStream::Open(good));
  const std::size_t dataLength = good.size() - 64 * 5 - 4;  // where the data chunk's length sits
  ASSERT_EQ(std::string(good.begin() + static_cast<long>(dataLength) - 4,
                        good.begin() + static_cast<long>(dataLength)),
            "data");
  struct Case {
    const char* what;
    void (*damage)(std::vector<unsigned char>&, std::size_t dataLength);
  } cases[] = {
      {"empty", [](auto& w, std::size_t) { w.clear(); }},
      {"cut in the RIFF header", [](auto& w, std::size_t) { w.resize(11); }},
      {"not a WAVE", [](auto& w, std::size_t) { w[8] = 'X'; }},
      {"cut in the format chunk", [](auto& w, std::size_t) { w.resize(30); }},
      {"cut in the data chunk's header", [](auto& w, std::size_t at) { w.resize(at + 2); }},
      {"a format chunk longer than the file", [](auto& w, std::size_t) { Set32(w, 16, 0xFFFFFFF0); }},
      {"a data chunk longer than the file", [](auto& w, std::size_t at) { Set32(w, at, 64 * 5 + 1); }},
      {"a data chunk reaching to 4 GiB", [](auto& w, std::size_t at) { Set32(w, at, 0xFFFFFFFF); }},
      {"no data chunk", [](auto& w, std::size_t at) { w[at - 4] = 'x'; }},
      {"no sample in the data",
       [](auto& w, std::size_t at) {
         Set32(w, at, 0);
         w.resize(at + 4);
       }},
      {"a short format chunk", [](auto& w, std::size_t) { Set32(w, 16, 14); }},
      {"nBlockAlign 0", [](auto& w, std::size_t) { Set16(w, kBlockAlign, 0); }},
      {"nBlockAlign smaller than the block headers", [](auto& w, std::size_t) { Set16(w, kBlockAlign, 13); }},
      {"nBlockAlign huge", [](auto& w, std::size_t) { Set16(w, kBlockAlign, 0xFFFF); }},
      {"more samples per block than fit", [](auto& w, std::size_t) { Set16(w, kFramesPerBlock, 53); }},
      {"fewer samples per block than it holds", [](auto& w, std::size_t) { Set16(w, kFramesPerBlock, 51); }},
      {"no channel", [](auto& w, std::size_t) { Set16(w, kChannels, 0); }},
      {"three channels", [](auto& w, std::size_t) { Set16(w, kChannels, 3); }},
      {"8 bits a sample", [](auto& w, std::size_t) { Set16(w, kBits, 8); }},
      {"fewer than seven coefficient pairs", [](auto& w, std::size_t) { Set16(w, kCount, 6); }},
      {"more coefficients than the chunk holds", [](auto& w, std::size_t) { Set16(w, kCount, 8); }},
      {"no rate", [](auto& w, std::size_t) { Set32(w, 24, 0); }},
  };
  for (const Case& c : cases) {
    auto w = good;
    c.damage(w, dataLength);
    // A copy of exactly its size, so that a read past its end is a read outside the buffer.
    const std::vector<unsigned char> exact(w.begin(), w.end());
    EXPECT_FALSE(WaveStream::Open(exact)) << c.what;
  }
}

// Blocks stand alone: one whose predictor is not in the table is silence, the others are as they were.
TEST(WaveStream, ABlockWithAnUnknownPredictorIsSilence) {
  const Adpcm a{.channels = 2, .blockAlign = 64, .blocks = 4, .fact = {}};
  const auto good = MakeAdpcm(a);
  const auto once = DecodedBySdl(good);
  auto damaged = good;
  damaged[good.size() - 2 * 64 + 1] = 7;  // the third block's predictor for its second channel
  auto s = WaveStream::Open(damaged);
  ASSERT_TRUE(s);
  std::vector<std::int16_t> read(once.size());
  ASSERT_EQ(s->Read(read.data(), s->Frames()), s->Frames());
  const std::size_t perBlock = (64 - 14) + 2;
  for (std::size_t i = 0; i < read.size(); ++i)
    ASSERT_EQ(read[i], i / 2 / perBlock == 2 ? 0 : once[i]) << "sample " << i;
}

// The output's thread reads the sound: reading, round the loop too, allocates nothing.
TEST(WaveStream, ReadingAllocatesNothing) {
  const auto wave = MakeAdpcm({.channels = 2, .blockAlign = 256, .blocks = 3, .fact = {}, .seed = 9});
  auto s = WaveStream::Open(wave);
  ASSERT_TRUE(s);
  ASSERT_LT(s->Frames(), 1000u);
  std::vector<std::int16_t> out(2 * 1000);
  testsupport::StartCountingAllocations();
  std::uint64_t read = 0;
  for (int i = 0; i < 5; ++i) {
    read += s->Read(out.data(), 1000);  // to the end
    s->Rewind();
  }
  EXPECT_EQ(testsupport::StopCountingAllocations(), 0);
  EXPECT_EQ(read, 5 * s->Frames());
}
