#pragma once
// The periodic timer, the millisecond clock, the looping sound and its volume.
#include <cstdint>
#include <span>

namespace sound {

using MMRESULT = std::uint32_t;
inline constexpr MMRESULT TIMERR_NOERROR = 0, MMSYSERR_ERROR = 1;
inline constexpr std::uint32_t TIME_PERIODIC = 1;

using LPTIMECALLBACK = void (*)(std::uint32_t timerId, std::uint32_t msg, std::uintptr_t user,
                                std::uintptr_t reserved1, std::uintptr_t reserved2);

// Starts a periodic timer whose callback runs on a thread of its own: ticks never overlap, and a
// tick that runs longer than `delayMs` delays the next. Returns its identifier (never 0), or 0.
std::uint32_t timeSetEvent(std::uint32_t delayMs, std::uint32_t resolution, LPTIMECALLBACK callback,
                           std::uintptr_t user, std::uint32_t flags);
// Stops the timer; returns only after a running tick has finished. Called from within a tick
// it stops the timer without waiting for itself.
MMRESULT timeKillEvent(std::uint32_t timerId);
// Asks for the timer's next tick now, not at the end of its period (a running tick is followed at
// once by one more); the ticks after it keep the period from it. For a first frame wanted on the
// screen as soon as it can be drawn.
MMRESULT timeTickSoon(std::uint32_t timerId);
// Stops every running timer, each as timeKillEvent does; for an ending that has no time to find
// its owners (the display server gone).
void StopAllTimers();
// Milliseconds since an arbitrary start, wrapping at 2^32.
std::uint32_t timeGetTime();

// Looping sound from the program's own data.
inline constexpr std::uint32_t SND_ASYNC = 0x1, SND_LOOP = 0x8, SND_PURGE = 0x40, SND_RESOURCE = 0x40004;
// Plays the built-in WAVE named `name` (flags SND_RESOURCE | SND_LOOP | SND_ASYNC), or with no
// name and SND_PURGE stops what plays. Without an audio device nothing plays and it returns false.
bool PlaySoundA(const char* name, std::uint32_t flags);
// Plays a WAVE held in memory (PCM, MS-ADPCM or another format SDL reads) with SND_LOOP and
// SND_ASYNC as PlaySoundA takes them; without SND_ASYNC it returns when the sound has played. The
// sound keeps what it needs of the bytes: the caller may reuse them at once. False when the data
// is no playable WAVE or there is no audio device.
bool PlaySoundData(std::span<const unsigned char> wave, std::uint32_t flags);
// Makes the built-in WAVE named `name` ready, so that a PlaySoundA of it soon after starts at
// once (a WAVE read as it plays needs only its header read; one decoded whole is decoded on a
// thread of its own); nothing is played. A second call replaces the first; stopping the sound
// (no name, SND_PURGE) lets a prepared one go.
void PrepareSoundA(const char* name);
// True while a sound plays (a looping one until it is stopped).
bool IsSoundPlaying();

// The volume of Sorvanta's own sound: its samples are scaled by value / 65535 (a larger value is
// full scale) before they reach the output, from the next buffer on. The system's mixer is never
// read or written: on Linux its "Master" is every program's volume, and the user's own. Full
// scale until set.
void SetSoundVolume(std::uint32_t value);
std::uint32_t SoundVolume();
// Holds the sound where it is (true) or lets it go on from there (false): a screen that cannot be
// seen is not heard either. A sound started while held starts held.
void PauseSound(bool paused);
bool SoundPaused();

}  // namespace sound
