// The looping sound: a WAVE from the program's data, decoded and converted to the output's rate
// and channels once (as 16-bit samples), then played by SDL's audio callback, which wraps around at
// the end for a gapless loop and scales each buffer by the sound's own volume. The output is always
// 16-bit signed samples in the machine's order (SDL converts further where the device wants
// another format), so the volume is one integer multiplication per sample, exact at full scale.
#include "platform/sound/Sound.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "assets/Assets.h"
#include "platform/base/Failure.h"
#include "platform/process/Memory.h"
#include "platform/sound/SoundSeat.h"

namespace sound {

namespace {

constexpr std::uint32_t kFullScale = 65535;

// A WAVE decoded to samples, in the format it was written in.
struct Decoded {
  SDL_AudioSpec spec{};
  std::vector<Uint8> pcm;
};

// The sound decoded ahead of its PlaySoundA by PrepareSoundA.
struct Prepared {
  std::mutex mutex;
  std::string name;
  std::thread worker;
  std::optional<Decoded> result;  // written by the worker, read after joining it
};

struct Player {
  std::mutex mutex;  // one PlaySound call at a time
  bool audioUp = false;
  SDL_AudioDeviceID device = 0;
  // The callback's data: written only while no device is open.
  std::vector<Uint8> samples;
  std::size_t position = 0;
  bool loop = false;
  Uint8 silence = 0;
  std::atomic<bool> done{true};
  // Read by the callback at every buffer; written from any thread.
  std::atomic<std::uint32_t> gain{kFullScale};
  std::atomic<bool> paused{false};  // changed under mutex
};

// Never destroyed: the audio thread may outlive static destruction at exit.
Player& TheSound() {
  static Player* player = new Player;
  return *player;
}

// A sound asked for while another Sorvanta holds the sound seat: played when the seat comes free.
struct Waiting {
  std::mutex mutex;
  std::string name;
  std::uint32_t flags = 0;
};

Waiting& TheWaiting() {
  static Waiting* waiting = new Waiting;
  return *waiting;
}

Prepared& ThePrepared() {
  static Prepared* prepared = new Prepared;
  return *prepared;
}

// The samples of a WAVE held in memory (PCM or MS-ADPCM); nothing when it is no playable WAVE.
std::optional<Decoded> Decode(std::span<const unsigned char> wave) {
  if (wave.empty() || wave.size() > INT_MAX) return std::nullopt;
  Decoded d;
  Uint8* pcm = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size()));
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &d.spec, &pcm, &length)) return std::nullopt;
  d.pcm.assign(pcm, pcm + length);
  SDL_FreeWAV(pcm);
  return d;
}

// The prepared samples of the built-in sound `name`, when they were prepared (waits for them);
// whatever was prepared is let go.
std::optional<Decoded> TakePrepared(const std::string& name) {
  Prepared& prepared = ThePrepared();
  std::lock_guard lock(prepared.mutex);
  if (prepared.worker.joinable()) prepared.worker.join();
  std::optional<Decoded> result;
  if (prepared.name == name) result = std::move(prepared.result);
  prepared.name.clear();
  prepared.result.reset();
  return result;
}

// Scales 16-bit samples by gain / 65535, rounding toward zero: full scale leaves them as they are.
void ApplyGain(Uint8* bytes, std::size_t length, std::uint32_t gain) {
  if (gain >= kFullScale) return;
  const std::size_t count = length / sizeof(Sint16);
  for (std::size_t i = 0; i < count; ++i) {
    Sint16 sample;
    std::memcpy(&sample, bytes + i * sizeof sample, sizeof sample);
    sample = static_cast<Sint16>(static_cast<std::int32_t>(sample) * static_cast<std::int32_t>(gain) /
                                 static_cast<std::int32_t>(kFullScale));
    std::memcpy(bytes + i * sizeof sample, &sample, sizeof sample);
  }
}

// The next `length` bytes of the sound, looped or followed by silence; true while it goes on.
bool Copy(Player& p, Uint8* stream, std::size_t left) {
  while (left > 0) {
    if (p.position >= p.samples.size()) {
      if (!p.loop || p.samples.empty()) {
        std::memset(stream, p.silence, left);
        return false;
      }
      p.position = 0;
    }
    const std::size_t n = std::min(left, p.samples.size() - p.position);
    std::memcpy(stream, p.samples.data() + p.position, n);
    p.position += n;
    stream += n;
    left -= n;
  }
  return true;
}

void SDLCALL Fill(void* user, Uint8* stream, int length) {
  auto& p = *static_cast<Player*>(user);
  const std::size_t bytes = static_cast<std::size_t>(length);
  if (!Copy(p, stream, bytes)) p.done = true;
  ApplyGain(stream, bytes, p.gain.load(std::memory_order_relaxed));
}

void Stop(Player& p) {
  if (p.device) SDL_CloseAudioDevice(p.device);  // waits for the callback to finish
  p.device = 0;
  p.samples.clear();
  p.samples.shrink_to_fit();
  p.position = 0;
  if (p.audioUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  p.audioUp = false;
  p.done = true;
}

// The decoded sound in the output's format, whole frames only; empty on failure.
std::vector<Uint8> Convert(Decoded&& sound, const SDL_AudioSpec& to) {
  const SDL_AudioSpec& from = sound.spec;
  const Uint8* data = sound.pcm.data();
  const std::size_t length = sound.pcm.size();
  std::vector<Uint8> out;
  if (from.format == to.format && from.channels == to.channels && from.freq == to.freq) {
    out = std::move(sound.pcm);
  } else {
    SDL_AudioStream* stream =
        SDL_NewAudioStream(from.format, from.channels, from.freq, to.format, to.channels, to.freq);
    if (!stream) return out;
    if (SDL_AudioStreamPut(stream, data, static_cast<int>(length)) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
      out.resize(static_cast<std::size_t>(std::max(SDL_AudioStreamAvailable(stream), 0)));
      const int got = out.empty() ? 0 : SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
      out.resize(static_cast<std::size_t>(std::max(got, 0)));
    }
    SDL_FreeAudioStream(stream);
  }
  const std::size_t frame = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(to.format) / 8) * to.channels;
  out.resize(frame ? out.size() / frame * frame : 0);
  return out;
}

bool Start(Player& p, std::optional<Decoded> sound, std::uint32_t flags) {
  if (!sound) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {  // no audio: the show runs silent
    platform::ReportFailure("SDL_InitSubSystem(audio)", SDL_GetError());
    return false;
  }
  p.audioUp = true;

  SDL_AudioSpec want = sound->spec, have{};
  want.format = AUDIO_S16SYS;  // the samples the volume scales; SDL converts for the device
  want.samples = 2048;
  want.callback = Fill;
  want.userdata = &p;
  p.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                 SDL_AUDIO_ALLOW_ANY_CHANGE & ~SDL_AUDIO_ALLOW_FORMAT_CHANGE);
  if (!p.device) platform::ReportFailure("SDL_OpenAudioDevice", SDL_GetError());
  if (p.device) p.samples = Convert(std::move(*sound), have);
  if (!p.device || p.samples.empty()) return false;

  p.position = 0;
  p.loop = (flags & SND_LOOP) != 0;
  p.silence = have.silence;
  p.done = false;
  SDL_PauseAudioDevice(p.device, p.paused ? 1 : 0);
  return true;
}

bool Play(std::span<const unsigned char> wave, std::optional<Decoded> prepared, std::uint32_t flags) {
  Player& p = TheSound();
  {
    std::lock_guard lock(p.mutex);
    Stop(p);                                                       // a new sound replaces the one playing
    if ((flags & SND_LOOP) && !(flags & SND_ASYNC)) return false;  // a loop that never returns
    if (!Start(p, prepared ? std::move(prepared) : Decode(wave), flags)) {
      Stop(p);
      return false;
    }
  }
  // A held sound would never end: the wait ends with the hold.
  if (!(flags & SND_ASYNC))
    while (!p.done && !p.paused) SDL_Delay(5);
  return true;
}

}  // namespace

bool PlaySoundData(std::span<const unsigned char> wave, std::uint32_t flags) {
  return Play(wave, std::nullopt, flags);
}

void PrepareSoundA(const char* name) {
  if (!name) return;
  Prepared& prepared = ThePrepared();
  std::lock_guard lock(prepared.mutex);
  if (prepared.worker.joinable()) prepared.worker.join();
  prepared.result.reset();
  prepared.name = name;
  const auto wave = assets::Find(name);
  if (wave.empty()) return;
  try {
    prepared.worker = std::thread([&prepared, wave] {
      prepared.result = Decode(wave);
      process::LetFilePagesGo(wave);  // built in and decoded: its bytes need not stay in memory
    });
  } catch (const std::system_error&) {
    prepared.name.clear();  // no thread: it is decoded when played
  }
}

bool PlaySoundA(const char* name, std::uint32_t flags) {
  {
    Waiting& waiting = TheWaiting();
    std::lock_guard lock(waiting.mutex);
    waiting.name.clear();  // any call replaces a sound still waiting for the seat
  }
  if (!name) {
    TakePrepared({});  // a sound prepared and never played is let go too
    Player& p = TheSound();
    {
      std::lock_guard lock(p.mutex);
      Stop(p);
    }
    LeaveSoundSeat();
    return true;
  }
  if ((flags & SND_RESOURCE) != SND_RESOURCE) return false;  // only the program's own sounds
  const auto wave = assets::Find(name);
  if (wave.empty()) {
    PlaySoundA(nullptr, SND_PURGE);
    return false;
  }
  if ((flags & SND_LOOP) && !TakeSoundSeat()) {
    // Another Sorvanta plays the crackle; this one waits for the seat, its prepared sound kept.
    Waiting& waiting = TheWaiting();
    std::lock_guard lock(waiting.mutex);
    waiting.name = name;
    waiting.flags = flags;
    return false;
  }
  const bool played = Play(wave, TakePrepared(name), flags);
  process::LetFilePagesGo(wave);  // built in and decoded: its bytes need not stay in memory
  return played;
}

void RetrySoundSeat() {
  std::string name;
  std::uint32_t flags = 0;
  {
    Waiting& waiting = TheWaiting();
    std::lock_guard lock(waiting.mutex);
    if (waiting.name.empty()) return;
    name = waiting.name;
    flags = waiting.flags;
  }
  if (TakeSoundSeat()) PlaySoundA(name.c_str(), flags);
}

void SetSoundVolume(std::uint32_t value) {
  TheSound().gain.store(std::min(value, kFullScale), std::memory_order_relaxed);
}

std::uint32_t SoundVolume() {
  return TheSound().gain.load(std::memory_order_relaxed);
}

void PauseSound(bool paused) {
  Player& p = TheSound();
  std::lock_guard lock(p.mutex);
  p.paused = paused;
  if (p.device) SDL_PauseAudioDevice(p.device, paused ? 1 : 0);
}

bool SoundPaused() {
  return TheSound().paused.load();
}

bool IsSoundPlaying() {
  Player& p = TheSound();
  return !p.done;
}

}  // namespace sound
