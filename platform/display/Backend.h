#pragma once
// Chooses the display backend behind DirectDrawCreate, in one place.
#include <cstdint>
#include <string_view>

#include "platform/display/DDraw.h"

namespace display {

enum class BackendKind { Sdl, Memory };
void UseBackend(BackendKind kind);
BackendKind CurrentBackend();

// The run-time lookup of the enumeration entry point in the named library ("ddraw.dll"): the
// backend's enumeration, or none when the facility cannot be loaded.
DirectDrawEnumerateExAFunc LoadEnumerateEx(std::string_view library);

// Whether drawing on a back buffer made from now on goes through its ledger (FrameLedger.h), which
// does only the work whose result is not already there; off, every call is carried out in full
// (the straightforward way, kept for comparison). On unless SORVANTA_FULL_REDRAW is set.
void UseFrameLedger(bool on);
bool FrameLedgerOn();

// The number of monitors the window system reports.
int MonitorCount();

// The size of the screen area that a show drawn in `window` fills: a host's window as it is, or the
// monitor the window goes full screen on (of several, the one of the widest shape). False when it
// cannot be told (no window system, a window of no size).
bool ScreenSize(forms::HWND window, std::int32_t* width, std::int32_t* height);

// How a picture may be made narrower for a monitor of a narrower shape than the one it was
// composed for, when a show spans several: the rows above `barTop` cut out around the middle,
// the rows from `barTop` down put together from their left part and their right `rightKept`
// columns; never narrower than `narrowest`. Declared once by the scene, before or after the display
// opens; without it every monitor shows the picture whole, letter-boxed.
void DeclareNarrowing(std::int32_t narrowest, std::int32_t barTop, std::int32_t rightKept);

}  // namespace display
