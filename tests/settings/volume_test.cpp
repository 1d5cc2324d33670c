// The volume setting: the mixer value of a level, and the gain it gives the show's own crackle when
// the engine opens. The system's mixer is not touched (the program does not even link one).
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "assets/Assets.h"
#include "engine/Engine.h"
#include "platform/display/Backend.h"
#include "platform/forms/Forms.h"
#include "platform/sound/Sound.h"
#include "settings/Settings.h"
#include "support/TempHive.h"

TEST(MixerValue, LevelTimes65535ShiftedRightBy8In32Bits) {
  struct Case {
    std::uint32_t level, value;
  } cases[] = {{0, 0},
               {1, 255},
               {200, 51199},
               {255, 65279},
               {256, 65535},
               {257, 65790},
               {65536, 16776960},
               {65537, 16777215},
               {65538, 255},  // the product wraps
               {0xFFFFFFFFu, 16776960}};
  for (const auto& c : cases) EXPECT_EQ(settings::MixerValue(c.level), c.value) << c.level;
  static_assert(settings::MixerValue(200) == 51199);
}

namespace {

using namespace std::chrono_literals;

std::vector<unsigned char> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), {});
}

// The crackle's 16-bit samples scaled by gain / 65535, toward zero.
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

class Volume : public TempHive {
 protected:
  void SetUp() override {
    TempHive::SetUp();
    out_ = config_ / "audio.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out_.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    display::UseBackend(display::BackendKind::Memory);
  }
  void TearDown() override {
    sound::PlaySoundA(nullptr, sound::SND_PURGE);
    sound::SetSoundVolume(65535);
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempHive::TearDown();
  }

  // Opens an engine with the stored settings (as the show does before its sound starts), plays
  // the crackle through SDL's disk output and returns what was written, from the sound's start.
  std::vector<unsigned char> PlayAt(std::int32_t level, const std::vector<unsigned char>& want) {
    settings::Values values;
    values.SoundVolume = level;
    EXPECT_TRUE(settings::Save(settings::KeyPath(settings::kBrandName, settings::kSSName), values));
    forms::TForm form(nullptr);
    auto* kss = new engine::TKss(&form);
    kss->SetBrandName(std::string(settings::kBrandName));
    kss->SetSSName(std::string(settings::kSSName));
    kss->SetWidthScreen(320);
    kss->SetHeightScreen(240);
    kss->SetColorDepth(32);
    kss->SetEnabled(true);
    std::filesystem::remove(out_);
    EXPECT_TRUE(sound::PlaySoundA("SoundName", sound::SND_RESOURCE | sound::SND_LOOP | sound::SND_ASYNC));
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline &&
           (!std::filesystem::exists(out_) || std::filesystem::file_size(out_) < 3 * want.size()))
      std::this_thread::sleep_for(5ms);
    sound::PlaySoundA(nullptr, sound::SND_PURGE);
    kss->SetEnabled(false);
    auto written = ReadAll(out_);
    // The output starts with silence while the device opens: the sound begins where the first
    // byte it should make that is not silent lands, less that byte's place in the sound.
    const auto firstHeard = std::find_if(written.begin(), written.end(), [](unsigned char b) { return b; });
    const auto firstWanted = std::find_if(want.begin(), want.end(), [](unsigned char b) { return b; });
    if (firstHeard == written.end() || firstWanted == want.end()) return {};
    const auto start = (firstHeard - written.begin()) - (firstWanted - want.begin());
    if (start < 0) return {};
    written.erase(written.begin(), written.begin() + start);
    return written;
  }

  std::filesystem::path out_;
};

}  // namespace

TEST_F(Volume, TheSoundVolumeSettingScalesTheCrackleItself) {
  const auto wave = assets::Find("SoundName");
  if (wave.empty()) GTEST_SKIP() << "the built-in crackle is not in this build";
  SDL_AudioSpec spec{};
  Uint8* pcm = nullptr;
  Uint32 length = 0;
  ASSERT_NE(
      SDL_LoadWAV_RW(SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size())), 1, &spec, &pcm, &length),
      nullptr);
  const std::vector<unsigned char> decoded(pcm, pcm + length);
  SDL_FreeWAV(pcm);
  ASSERT_EQ(spec.format, AUDIO_S16LSB);

  // 256 is the sound as made; 100 is 100/256 of it (the mixer value 25599 over 65535); a level
  // past either end is that end.
  struct Case {
    std::int32_t level;
    std::uint32_t gain;
  } cases[] = {{256, 65535}, {100, 25599}, {1000, 65535}};
  for (const Case& c : cases) {
    const auto want = Scaled(decoded, c.gain);
    const auto heard = PlayAt(c.level, want);
    EXPECT_EQ(sound::SoundVolume(), c.gain) << c.level;
    ASSERT_GE(heard.size(), 2 * want.size()) << c.level;
    EXPECT_TRUE(std::equal(want.begin(), want.end(), heard.begin())) << c.level;
    EXPECT_TRUE(
        std::equal(want.begin(), want.end(), heard.begin() + static_cast<std::ptrdiff_t>(want.size())))
        << c.level;
  }
  // Silent at 0 (and below it).
  for (std::int32_t level : {0, -5}) {
    PlayAt(level, Scaled(decoded, 65535));
    EXPECT_EQ(sound::SoundVolume(), 0u) << level;
    const auto all = ReadAll(out_);
    EXPECT_GT(all.size(), decoded.size());
    EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](unsigned char b) { return b == 0; })) << level;
  }
}
