#pragma once
// SDL's video subsystem, started lazily on the main thread, and the window system it serves to
// the forms: native windows for forms and the application's event pump.
#include <cstdint>

namespace sdl {

// The X server has gone away under the show: the frame timer is stopped, one line goes to stderr
// and the program ends at once with 0 (nothing of the window system may be used again). The lost
// server handler of the show's and the hack's window systems; also called when the hack's own watch
// on the host's window finds the server gone.
[[noreturn]] void EndForLostServer();

// Starts SDL video once; false when there is no display to show on.
bool EnsureVideo();
bool VideoReady();

// Makes forms' windows SDL windows and pumps SDL events in the application's message loop.
// False (and nothing installed) when there is no display.
bool InstallWindowSystem();

// The colour depth of the desktop (bits per pixel of its display mode, 24 for a true-colour X
// screen), 0 when it cannot be told. The show's pictures need true colour.
int DesktopColourBits();

// Wakes the event pump from any thread (at most one wake-up waits in SDL's queue at a time).
void WakePump();
// The pump's own event that WakePump posts, and the pump noting that it arrived.
std::uint32_t WakeEventType();
void WakeSeen();

// What the presenters have shown so far: presents (new frames and repaints), and when the first
// one was, in milliseconds since the program started (negative while none has been). MarkStats
// notes a moment (the end of the show's set-up). The hearth: the first shown frame that the frame
// cycle drew (flipped on the frame thread, not the black one the display opens with), the frames
// it drew that were shown since, the intervals between them as they reached the screen (median
// and 99th percentile) and the process's CPU time per such frame since the first.
struct PresentStats {
  std::uint64_t presented = 0;
  double firstPresentMs = -1;
  double markMs = -1;
  double firstHearthMs = -1;
  std::uint64_t hearthFrames = 0;
  double intervalMedianMs = -1, intervalP99Ms = -1;
  double cpuPerFrameMs = -1;
};
PresentStats Stats();
void MarkStats();

}  // namespace sdl
