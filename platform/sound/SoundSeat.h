#pragma once
// One crackle per desktop. A screen-saver host runs one Sorvanta per monitor; sharing the seat,
// only the first of them to start plays the looping sound, the others stay silent, and when the
// one playing ends, the next to ask takes the seat over. The seat is an advisory lock on a file in
// the user's runtime directory ($XDG_RUNTIME_DIR, else the temporary directory with the user's
// id in the name), which the system releases with the process, however it ends.
namespace sound {

// Turns sharing on (the hack mode) or off (the show, which is alone on the screen). With sharing
// on, PlaySoundA of a sound plays only while this process holds the seat; the request is kept and
// RetrySoundSeat plays it once the seat comes free.
void ShareSoundSeat(bool share);
bool SoundSeatShared();
// Takes the seat if it is free or already ours; true when this process holds it.
bool TakeSoundSeat();
// Gives the seat up (stopping the sound does so).
void LeaveSoundSeat();
// With a sound asked for and not playing for want of the seat: takes the seat if it has come free
// and starts the sound. Main thread; never waits.
void RetrySoundSeat();

}  // namespace sound
