#pragma once
// What the presenters have done, counted for the program as a whole (inside platform/sdl only):
// the figures describe the program's output since it started, across every presenter it opens
// and closes, and are read after the show's presenters are gone (Video.h: Stats, MarkStats).
#include <cstdint>

namespace sdl::counts {

void Presented();  // a frame put on the screen (also times the first ones)
// A new frame reached the screen; `cycle`: the frame cycle drew it on the frame thread.
void FrameShown(bool cycle);
void UploadedWhole();
void Uploaded(std::uint64_t rows, std::uint64_t pixels);
void Sent(std::uint64_t pixels);

}  // namespace sdl::counts
