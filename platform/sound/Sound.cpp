// The looping sound: a WAVE from the program's data played by SDL's audio callback, which reads
// it a buffer at a time, wraps around at the end for a gapless loop and scales each buffer by the
// sound's own volume. The built-in crackle (MS-ADPCM) stays in its compact form, inside the
// program file, and is decoded block by block just ahead of the output; the pages of it that have
// been played are let go again, so the sound costs a few kilobytes of memory, not megabytes.
// Other formats are decoded whole by SDL. Samples leave the callback as 16-bit signed samples in
// the machine's order at the sound's own rate and channels; SDL converts them further where the
// device wants something else, so the volume is one integer multiplication per sample, exact at
// full scale.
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
#include "platform/sound/WaveStream.h"

namespace sound {

namespace {

constexpr std::uint32_t kFullScale = 65535;
// The played part of a built-in sound is let go from memory in steps of this many bytes.
constexpr std::size_t kLetGoStep = 128 * 1024;

// A sound ready to play: read from its bytes, or from samples SDL decoded. Moved, never copied:
// the stream reads the buffers it owns.
struct Source {
  Source() = default;
  Source(Source&&) = default;
  Source& operator=(Source&&) = default;
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  std::vector<unsigned char> bytes;        // a copy of a caller's WAVE (a built-in one is not copied)
  std::span<const unsigned char> builtIn;  // a built-in WAVE the stream reads in place
  std::vector<std::int16_t> decoded;
  std::optional<WaveStream> stream;
};

// The sound prepared ahead of its PlaySoundA by PrepareSoundA.
struct Prepared {
  std::mutex mutex;
  std::string name;
  std::thread worker;
  std::optional<Source> result;  // written by the worker, read after joining it
};

struct Player {
  std::mutex mutex;  // one PlaySound call at a time
  bool audioUp = false;
  SDL_AudioDeviceID device = 0;
  // The callback's data: written only while no device is open (or by the callback).
  std::optional<Source> source;
  std::size_t letGoFrom = 0;  // the built-in bytes before this are already let go
  bool loop = false;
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

// The samples of a WAVE SDL reads (any format it knows) as 16-bit samples in the machine's order,
// at most two channels; nothing when it is no playable WAVE.
std::optional<Source> DecodeWhole(std::span<const unsigned char> wave) {
  if (wave.empty() || wave.size() > INT_MAX) return std::nullopt;
  SDL_AudioSpec spec{};
  Uint8* pcm = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size()));
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &pcm, &length)) return std::nullopt;
  Source s;
  const int channels = std::min<int>(spec.channels, 2);
  if (spec.format == AUDIO_S16SYS && spec.channels == channels) {
    s.decoded.resize(length / sizeof(std::int16_t));
    std::memcpy(s.decoded.data(), pcm, s.decoded.size() * sizeof(std::int16_t));
  } else if (SDL_AudioStream* convert = SDL_NewAudioStream(spec.format, spec.channels, spec.freq,
                                                           AUDIO_S16SYS, channels, spec.freq)) {
    if (length <= INT_MAX && SDL_AudioStreamPut(convert, pcm, static_cast<int>(length)) == 0 &&
        SDL_AudioStreamFlush(convert) == 0) {
      s.decoded.resize(static_cast<std::size_t>(std::max(SDL_AudioStreamAvailable(convert), 0)) /
                       sizeof(std::int16_t));
      const int got = s.decoded.empty()
                          ? 0
                          : SDL_AudioStreamGet(convert, s.decoded.data(),
                                               static_cast<int>(s.decoded.size() * sizeof(std::int16_t)));
      s.decoded.resize(static_cast<std::size_t>(std::max(got, 0)) / sizeof(std::int16_t));
    }
    SDL_FreeAudioStream(convert);
  }
  SDL_FreeWAV(pcm);
  s.stream = WaveStream::OverSamples(s.decoded, channels, spec.freq);
  if (!s.stream) return std::nullopt;
  return s;
}

// A WAVE ready to play: 16-bit PCM and MS-ADPCM are read from their bytes as they play (a
// built-in WAVE in place, a caller's from a copy), any other format SDL knows is decoded whole.
std::optional<Source> Load(std::span<const unsigned char> wave, bool builtIn) {
  bool ownFormat = false;
  if (auto stream = WaveStream::Open(wave, &ownFormat)) {
    Source s;
    if (builtIn) {
      s.builtIn = wave;
      s.stream = std::move(stream);
    } else {
      s.bytes.assign(wave.begin(), wave.end());
      s.stream = WaveStream::Open(s.bytes);
    }
    return s;
  }
  if (ownFormat) return std::nullopt;  // damaged: another reader would make no more of it
  auto s = DecodeWhole(wave);
  if (s && builtIn) process::LetFilePagesGo(wave);  // decoded: its bytes need not stay in memory
  return s;
}

// The prepared sound of the built-in WAVE `name`, when it was prepared (waits for it); whatever
// was prepared is let go.
std::optional<Source> TakePrepared(const std::string& name) {
  Prepared& prepared = ThePrepared();
  std::lock_guard lock(prepared.mutex);
  if (prepared.worker.joinable()) prepared.worker.join();
  std::optional<Source> result;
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

// Lets the pages of a built-in sound that have been played go from memory: from `letGoFrom` up to
// `upTo`, once that is a step's worth.
void LetPlayedPagesGo(Player& p, std::size_t upTo, bool evenASmallStep) {
  const std::span<const unsigned char> wave = p.source->builtIn;
  if (wave.empty() || upTo <= p.letGoFrom || (!evenASmallStep && upTo - p.letGoFrom < kLetGoStep)) return;
  process::LetFilePagesGo(wave.subspan(p.letGoFrom, std::min(upTo, wave.size()) - p.letGoFrom));
  p.letGoFrom = upTo;
}

// The next `frames` sample frames of the sound, looped or followed by silence; true while it goes on.
bool Copy(Player& p, std::int16_t* out, std::size_t frames) {
  WaveStream& stream = *p.source->stream;
  const std::size_t channels = static_cast<std::size_t>(stream.Channels());
  std::size_t got = 0;
  while (got < frames) {
    got += stream.Read(out + got * channels, frames - got);
    if (got == frames || !p.loop) break;
    LetPlayedPagesGo(p, p.source->builtIn.size(), true);  // every byte was read: round again
    p.letGoFrom = 0;
    stream.Rewind();  // a stream holds at least one frame, so this goes on
  }
  LetPlayedPagesGo(p, stream.BytesDone(), false);
  std::fill(out + got * channels, out + frames * channels, std::int16_t{0});
  return got == frames;
}

void SDLCALL Fill(void* user, Uint8* stream, int length) {
  auto& p = *static_cast<Player*>(user);
  const std::size_t bytes = static_cast<std::size_t>(length);
  // SDL's buffer is allocated for samples of the format asked for, so it is aligned for them.
  auto* samples = reinterpret_cast<std::int16_t*>(stream);
  const std::size_t frame = sizeof(std::int16_t) * static_cast<std::size_t>(p.source->stream->Channels());
  if (!Copy(p, samples, bytes / frame)) p.done = true;
  ApplyGain(stream, bytes, p.gain.load(std::memory_order_relaxed));
}

void Stop(Player& p) {
  if (p.device) SDL_CloseAudioDevice(p.device);  // waits for the callback to finish
  p.device = 0;
  p.source.reset();
  p.letGoFrom = 0;
  if (p.audioUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  p.audioUp = false;
  p.done = true;
}

bool Start(Player& p, std::optional<Source> sound, std::uint32_t flags) {
  if (!sound) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {  // no audio: the show runs silent
    platform::ReportFailure("SDL_InitSubSystem(audio)", SDL_GetError());
    return false;
  }
  p.audioUp = true;

  p.source = std::move(sound);
  p.letGoFrom = 0;
  p.loop = (flags & SND_LOOP) != 0;
  const WaveStream& stream = *p.source->stream;
  SDL_AudioSpec want{}, have{};
  want.freq = stream.Rate();
  want.format = AUDIO_S16SYS;  // the samples the volume scales
  want.channels = static_cast<Uint8>(stream.Channels());
  want.samples = 2048;
  want.callback = Fill;
  want.userdata = &p;
  // Nothing may change: where the device wants another rate, channels or format, SDL converts
  // the samples a buffer at a time as they pass.
  p.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!p.device) {
    platform::ReportFailure("SDL_OpenAudioDevice", SDL_GetError());
    return false;
  }
  p.done = false;
  SDL_PauseAudioDevice(p.device, p.paused ? 1 : 0);
  return true;
}

bool Play(std::optional<Source> sound, std::uint32_t flags) {
  Player& p = TheSound();
  {
    std::lock_guard lock(p.mutex);
    Stop(p);                                                       // a new sound replaces the one playing
    if ((flags & SND_LOOP) && !(flags & SND_ASYNC)) return false;  // a loop that never returns
    if (!Start(p, std::move(sound), flags)) {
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
  return Play(Load(wave, false), flags);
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
  bool ownFormat = false;
  if (WaveStream::Open(wave, &ownFormat) || ownFormat) {
    prepared.result = Load(wave, true);  // only its header is read: nothing to do ahead
    return;
  }
  try {
    prepared.worker = std::thread([&prepared, wave] { prepared.result = Load(wave, true); });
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
  auto sound = TakePrepared(name);
  return Play(sound ? std::move(sound) : Load(wave, true), flags);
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
