#include "platform/sound/Sound.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "AdpcmWave.h"
#include "assets/Assets.h"

using namespace sound;
using namespace std::chrono_literals;

namespace {

using adpcm_wave::Put16;
using adpcm_wave::Put32;

// A 16-bit stereo PCM WAVE at 44100 Hz whose samples never repeat within it.
struct Wave {
  std::vector<unsigned char> file, pcm;
};
Wave MakeWave(int frames) {
  Wave w;
  for (int i = 0; i < frames; ++i) {
    Put16(w.pcm, static_cast<unsigned>(1000 + i * 3) & 0x7FFF);
    Put16(w.pcm, static_cast<unsigned>(-(1000 + i * 5)) & 0xFFFF);
  }
  auto& f = w.file;
  f = {'R', 'I', 'F', 'F'};
  Put32(f, static_cast<std::uint32_t>(36 + w.pcm.size()));
  for (char c : std::string("WAVEfmt ")) f.push_back(c);
  Put32(f, 16);
  Put16(f, 1);  // PCM
  Put16(f, 2);
  Put32(f, 44100);
  Put32(f, 44100 * 4);
  Put16(f, 4);
  Put16(f, 16);
  for (char c : std::string("data")) f.push_back(c);
  Put32(f, static_cast<std::uint32_t>(w.pcm.size()));
  f.insert(f.end(), w.pcm.begin(), w.pcm.end());
  return w;
}

std::vector<unsigned char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<unsigned char> bytes(in ? static_cast<std::size_t>(in.tellg()) : 0);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

std::uintmax_t SizeOf(const std::string& path) {
  std::error_code ec;
  const auto n = std::filesystem::file_size(path, ec);
  return ec ? 0 : n;
}

// The output writes silence while the device opens, and it may write one more buffer of silence
// when it is closed while its thread waits to fill the next one. What was heard is what lies
// between: from the first sample that is not silent (every sound here starts with one) to the last.
std::vector<unsigned char> Heard(const std::string& path) {
  auto w = ReadAll(path);
  const auto start = std::find_if(w.begin(), w.end(), [](unsigned char b) { return b != 0; });
  w.erase(w.begin(), start - (start - w.begin()) % 4);  // whole stereo frames
  while (!w.empty() && w.back() == 0) w.pop_back();
  return w;
}

template <class Pred>
bool WaitFor(Pred pred) {
  for (int i = 0; i < 30000 && !pred(); ++i) std::this_thread::sleep_for(1ms);
  return pred();
}

// Waits until at least `bytes` of the sound have reached the output, however long it took to open.
bool WaitToHear(const std::string& path, std::size_t bytes) {
  constexpr std::size_t kSlack = 64;  // trailing bytes of the sound that happen to be zero
  return WaitFor([&] { return SizeOf(path) >= bytes + kSlack && Heard(path).size() >= bytes + kSlack; });
}

// Sends the sound to a file through SDL's disk driver, written about as fast as it is read.
class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* d = std::getenv("SDL_AUDIODRIVER")) savedDriver = d;
    out = (std::filesystem::temp_directory_path() / ("sorvanta-sound-" + std::to_string(getpid()) + ".raw"))
              .string();
    std::filesystem::remove(out);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
  }
  void TearDown() override {
    PlaySoundA(nullptr, SND_PURGE);
    std::filesystem::remove(out);
    if (savedDriver.empty())
      unsetenv("SDL_AUDIODRIVER");
    else
      setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
  }
  std::string out, savedDriver;
};

}  // namespace

TEST_F(Sound, LoopsWithoutAGapUntilStopped) {
  const Wave w = MakeWave(4410);
  ASSERT_TRUE(PlaySoundData(w.file, SND_LOOP | SND_ASYNC));
  EXPECT_TRUE(IsSoundPlaying());
  ASSERT_TRUE(WaitToHear(out, 4 * w.pcm.size()));
  EXPECT_TRUE(PlaySoundA(nullptr, SND_PURGE));
  EXPECT_FALSE(IsSoundPlaying());

  const auto written = Heard(out);
  ASSERT_GE(written.size(), 4 * w.pcm.size());
  for (std::size_t i = 0; i < written.size(); ++i)
    ASSERT_EQ(written[i], w.pcm[i % w.pcm.size()]) << "byte " << i;

  // Stopped means stopped: nothing more reaches the output.
  const auto size = SizeOf(out);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(SizeOf(out), size);
}

TEST_F(Sound, WithoutLoopItPlaysOnceThenFallsSilent) {
  const Wave w = MakeWave(3000);
  ASSERT_TRUE(PlaySoundData(w.file, SND_ASYNC));
  ASSERT_TRUE(WaitFor([&] { return !IsSoundPlaying(); }));
  const auto ended = SizeOf(out);  // the output goes on while the device is open
  ASSERT_TRUE(WaitFor([&] { return SizeOf(out) >= ended + 2 * w.pcm.size(); }));
  PlaySoundA(nullptr, SND_PURGE);
  EXPECT_EQ(Heard(out), w.pcm);  // once, and silence from there on (the sound ends with no zero)

  ASSERT_TRUE(PlaySoundData(w.file, 0));  // played to the end before it returns
  EXPECT_FALSE(IsSoundPlaying());
  EXPECT_GE(SizeOf(out), w.pcm.size());
}

TEST_F(Sound, ANewSoundReplacesThePlayingOne) {
  const Wave a = MakeWave(2000), b = MakeWave(1500);
  ASSERT_TRUE(PlaySoundData(a.file, SND_LOOP | SND_ASYNC));
  ASSERT_TRUE(PlaySoundData(b.file, SND_LOOP | SND_ASYNC));  // the output starts afresh
  ASSERT_TRUE(WaitToHear(out, 3 * b.pcm.size()));
  PlaySoundA(nullptr, SND_PURGE);
  const auto written = Heard(out);
  for (std::size_t i = 0; i < written.size(); ++i) ASSERT_EQ(written[i], b.pcm[i % b.pcm.size()]) << i;
}

TEST_F(Sound, WhatIsNoPlayableSoundIsRefused) {
  const Wave w = MakeWave(100);
  std::vector<unsigned char> noData(w.file.begin(), w.file.begin() + 44);  // header, samples cut off
  std::vector<unsigned char> cut(w.file.begin(), w.file.begin() + 30);
  std::vector<unsigned char> garbage(4096);
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<unsigned char>(i * 37 + 11);
  std::vector<unsigned char> lying = w.file;
  for (std::size_t i = 40; i < 44 && i < lying.size(); ++i)
    lying[i] = 0xFF;  // a data chunk longer than the file
  std::vector<unsigned char> badFormat = w.file;
  badFormat[22] = 0;  // no channels
  for (const auto* bytes : {&noData, &cut, &garbage, &badFormat, &lying}) {
    PlaySoundData(*bytes, SND_LOOP | SND_ASYNC);  // refused, or plays what is there: never a crash
    PlaySoundA(nullptr, SND_PURGE);
  }
  EXPECT_FALSE(PlaySoundData({}, SND_LOOP | SND_ASYNC));
  EXPECT_FALSE(PlaySoundData(cut, SND_LOOP | SND_ASYNC));
  EXPECT_FALSE(PlaySoundData(garbage, SND_LOOP | SND_ASYNC));
  EXPECT_FALSE(PlaySoundData(badFormat, SND_LOOP | SND_ASYNC));
  EXPECT_FALSE(PlaySoundData(w.file, SND_LOOP));  // a loop must be asynchronous
  EXPECT_FALSE(PlaySoundA("NoSuchSound", SND_RESOURCE | SND_LOOP | SND_ASYNC));
  EXPECT_FALSE(PlaySoundA("SoundName", SND_LOOP | SND_ASYNC));  // not from the program's data
  EXPECT_FALSE(IsSoundPlaying());
}

TEST_F(Sound, WithoutAnAudioDeviceTheShowRunsSilent) {
  const Wave w = MakeWave(100);
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(PlaySoundData(w.file, SND_LOOP | SND_ASYNC));
  EXPECT_FALSE(PlaySoundA("SoundName", SND_RESOURCE | SND_LOOP | SND_ASYNC));
  EXPECT_FALSE(IsSoundPlaying());
  EXPECT_TRUE(PlaySoundA(nullptr, SND_PURGE));
  setenv("SDL_AUDIODRIVER", "disk", 1);
  EXPECT_TRUE(PlaySoundData(w.file, SND_LOOP | SND_ASYNC));  // and recovers once there is one
}

TEST_F(Sound, TheHearthsCrackleLoops) {
  const auto wave = assets::Find("SoundName");
  if (wave.empty()) GTEST_SKIP() << "the built-in crackle is not in this build";
  // Decoded on its own, for comparison.
  SDL_AudioSpec spec{};
  Uint8* pcm = nullptr;
  Uint32 length = 0;
  ASSERT_NE(
      SDL_LoadWAV_RW(SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size())), 1, &spec, &pcm, &length),
      nullptr);
  const std::vector<unsigned char> decoded(pcm, pcm + length);
  SDL_FreeWAV(pcm);
  ASSERT_GT(decoded.size(), 0u);

  PrepareSoundA("SoundName");  // decoded ahead, as the show does: the same sound plays
  ASSERT_TRUE(PlaySoundA("SoundName", SND_RESOURCE | SND_LOOP | SND_ASYNC));
  ASSERT_GT(decoded[0] | decoded[1] | decoded[2] | decoded[3], 0);  // it starts with a sound
  ASSERT_TRUE(WaitToHear(out, 2 * decoded.size()));
  PlaySoundA(nullptr, SND_PURGE);
  const auto written = Heard(out);
  ASSERT_GE(written.size(), 2 * decoded.size());
  // The disk output takes the sound's own format, so it is the decoded sound, over and over.
  EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), written.begin()));
  EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), written.begin() + decoded.size()));
  std::size_t loud = 0;
  for (std::size_t i = 0; i + 1 < decoded.size(); i += 2)
    loud += std::abs(static_cast<int>(static_cast<std::int16_t>(decoded[i] | decoded[i + 1] << 8))) > 256;
  EXPECT_GT(loud, decoded.size() / 200);  // not silent
}

namespace {
// The sound's frames as they reached the output, the silent frames left out (the waves made here
// have none of their own).
std::vector<unsigned char> Sounding(const std::string& path) {
  const auto bytes = ReadAll(path);
  std::vector<unsigned char> frames;
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4)
    if (bytes[i] | bytes[i + 1] | bytes[i + 2] | bytes[i + 3])
      frames.insert(frames.end(), &bytes[i], &bytes[i + 4]);
  return frames;
}

// The 16-bit samples scaled as the volume scales them: gain / 65535, toward zero.
std::vector<unsigned char> Scaled(const std::vector<unsigned char>& pcm, std::uint32_t gain) {
  std::vector<unsigned char> out(pcm.size());
  for (std::size_t i = 0; i + 1 < pcm.size(); i += 2) {
    const auto s = static_cast<std::int16_t>(pcm[i] | pcm[i + 1] << 8);
    const auto v =
        static_cast<std::uint16_t>(static_cast<std::int16_t>(s * static_cast<std::int32_t>(gain) / 65535));
    out[i] = static_cast<unsigned char>(v & 0xFF);
    out[i + 1] = static_cast<unsigned char>(v >> 8);
  }
  return out;
}
}  // namespace

// The volume is the gain of this sound's own samples: exact at full scale, scaled below it, and
// silence at 0. Nothing of the system's mixer is involved.
TEST_F(Sound, TheVolumeScalesTheSoundsOwnSamples) {
  const Wave w = MakeWave(4410);
  struct Case {
    std::uint32_t gain;
  } cases[] = {{65535}, {32768}, {51199}, {70000}};  // past full scale: full scale
  for (const Case& c : cases) {
    SetSoundVolume(c.gain);
    std::filesystem::remove(out);
    ASSERT_TRUE(PlaySoundData(w.file, SND_LOOP | SND_ASYNC));
    ASSERT_TRUE(WaitToHear(out, 2 * w.pcm.size()));
    PlaySoundA(nullptr, SND_PURGE);
    const auto want = Scaled(w.pcm, std::min<std::uint32_t>(c.gain, 65535));
    const auto heard = Sounding(out);
    ASSERT_GE(heard.size(), 2 * want.size()) << c.gain;
    for (std::size_t i = 0; i < heard.size(); ++i)
      ASSERT_EQ(heard[i], want[i % want.size()]) << c.gain << " byte " << i;
  }
  EXPECT_EQ(SoundVolume(), 65535u);
  SetSoundVolume(0);
  std::filesystem::remove(out);
  ASSERT_TRUE(PlaySoundData(w.file, SND_LOOP | SND_ASYNC));
  ASSERT_TRUE(WaitFor([&] { return SizeOf(out) > 4 * w.pcm.size(); }));
  PlaySoundA(nullptr, SND_PURGE);
  EXPECT_TRUE(Sounding(out).empty()) << "volume 0 is not silent";
  SetSoundVolume(65535);
}

// Held, the output gets silence; let go, the sound goes on from where it was held.
TEST_F(Sound, AHeldSoundGoesOnFromWhereItWas) {
  const Wave w = MakeWave(4410);
  ASSERT_TRUE(PlaySoundData(w.file, SND_LOOP | SND_ASYNC));
  ASSERT_TRUE(WaitToHear(out, w.pcm.size()));
  PauseSound(true);
  EXPECT_TRUE(SoundPaused());
  const std::size_t heldAt = Sounding(out).size();
  const auto held = SizeOf(out);
  ASSERT_TRUE(WaitFor([&] { return SizeOf(out) > held + 2 * w.pcm.size(); })) << "the output stopped";
  std::this_thread::sleep_for(50ms);  // a buffer filled before the hold may still arrive
  const std::size_t during = Sounding(out).size();
  EXPECT_LE(during, heldAt + 2 * 2048 * 4) << "the sound went on while held";
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(Sounding(out).size(), during) << "the sound went on while held";
  PauseSound(false);
  ASSERT_TRUE(WaitFor([&] { return Sounding(out).size() > during + 2 * w.pcm.size(); }));
  PlaySoundA(nullptr, SND_PURGE);
  const auto heard = Sounding(out);
  for (std::size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], w.pcm[i % w.pcm.size()]) << "byte " << i;
  EXPECT_FALSE(SoundPaused());

  // A sound started while held starts held.
  PauseSound(true);
  std::filesystem::remove(out);
  ASSERT_TRUE(PlaySoundData(w.file, SND_LOOP | SND_ASYNC));
  ASSERT_TRUE(WaitFor([&] { return SizeOf(out) > 2 * w.pcm.size(); }));
  EXPECT_TRUE(Sounding(out).empty());
  EXPECT_TRUE(PlaySoundData(w.file, 0));  // returns: waiting for a held sound's end would never end
  PauseSound(false);
}

// A caller's WAVE is its own once it is played: the sound goes on unchanged after the caller has
// reused its bytes. Stereo and mono alike reach the output as the sound's own samples.
TEST_F(Sound, ACallersWavePlaysOnAfterItsBytesAreGone) {
  for (const int channels : {2, 1}) {
    SCOPED_TRACE(testing::Message() << channels << " channels");
    std::filesystem::remove(out);
    auto wave =
        adpcm_wave::MakeAdpcm({.channels = channels, .blockAlign = 512, .blocks = 4, .fact = {}, .seed = 11});
    SDL_AudioSpec spec{};
    Uint8* pcm = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size())), 1, &spec, &pcm,
                             &length),
              nullptr);
    const std::vector<unsigned char> decoded(pcm, pcm + length);
    SDL_FreeWAV(pcm);
    ASSERT_NE(decoded[0] | decoded[1] | decoded[2] | decoded[3], 0);  // heard from its first frame
    ASSERT_NE(decoded.back(), 0);

    ASSERT_TRUE(PlaySoundData(wave, SND_LOOP | SND_ASYNC));
    for (std::size_t i = 60; i < wave.size(); ++i) wave[i] = static_cast<unsigned char>(i * 131 + 7);
    ASSERT_TRUE(WaitToHear(out, 3 * decoded.size()));
    PlaySoundA(nullptr, SND_PURGE);
    const auto written = Heard(out);
    ASSERT_GE(written.size(), 3 * decoded.size());
    for (std::size_t i = 0; i < written.size(); ++i)
      ASSERT_EQ(written[i], decoded[i % decoded.size()]) << "byte " << i;
  }
}

// A format read only by SDL (here 8-bit samples) plays as 16-bit samples, the volume's format.
TEST_F(Sound, EightBitSamplesPlayAsSixteen) {
  std::vector<unsigned char> f = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  Put32(f, 16);
  Put16(f, 1);  // PCM
  Put16(f, 2);
  Put32(f, 44100);
  Put32(f, 44100 * 2);
  Put16(f, 2);
  Put16(f, 8);
  for (char c : std::string("data")) f.push_back(static_cast<unsigned char>(c));
  const std::vector<unsigned char> eight = [] {
    std::vector<unsigned char> v;
    for (int i = 0; i < 3000; ++i) v.push_back(static_cast<unsigned char>(i % 2 ? 7 + i % 97 : 250 - i % 89));
    return v;
  }();
  Put32(f, static_cast<std::uint32_t>(eight.size()));
  f.insert(f.end(), eight.begin(), eight.end());
  f[4] = static_cast<unsigned char>(f.size() - 8);
  f[5] = static_cast<unsigned char>((f.size() - 8) >> 8);
  ASSERT_TRUE(PlaySoundData(f, SND_LOOP | SND_ASYNC));
  ASSERT_TRUE(WaitToHear(out, 4 * eight.size()));
  PlaySoundA(nullptr, SND_PURGE);
  const auto written = Heard(out);
  ASSERT_GE(written.size(), 4 * eight.size());
  // Unsigned 8-bit to signed 16-bit: centred on 0 and scaled up (SDL's conversion rounds a little).
  for (std::size_t i = 0; i + 1 < written.size(); i += 2) {
    const int heard = static_cast<std::int16_t>(written[i] | written[i + 1] << 8);
    const int want = (eight[i / 2 % eight.size()] - 128) * 256;
    ASSERT_NEAR(heard, want, 256) << "sample " << i / 2;
  }
}
