/*
 * Tells whether the show can be seen, over its own Connection. The constructor notes which of the
 * screen-saver and DPMS extensions the server offers and selects the window's visibility and
 * structure events. Each Look drains the queued events into the remembered covered and unmapped
 * flags, which persist between calls, then asks the server afresh for the saver and DPMS states.
 */
#include "platform/x11/SightWatch.h"

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

#include "platform/x11/Connection.h"

namespace x11 {

// All three conditions are needed; any power level other than on counts as dark.
bool DpmsDark(bool capable, bool enabled, int powerLevel) {
  return capable && enabled && powerLevel != DPMSModeOn;
}

std::unique_ptr<SightWatch> SightWatch::Open(std::uint32_t window) {
  auto connection = std::make_unique<Connection>();
  if (!connection->Ok()) return nullptr;
  return std::unique_ptr<SightWatch>(new SightWatch(std::move(connection), window));
}

SightWatch::SightWatch(std::unique_ptr<Connection> connection, std::uint32_t window)
    : FConnection(std::move(connection)), FWindow(window) {
  ::Display* d = FConnection->Get();
  int event = 0, error = 0;
  // The event and error bases are filled in but not used.
  FHasSaver = XScreenSaverQueryExtension(d, &event, &error) == True;
  FHasDpms = DPMSQueryExtension(d, &event, &error) == True && DPMSCapable(d) == True;
  if (FWindow != 0) {
    XWindowAttributes attributes;
    // The map state is read once here, since events only report changes; covered stays false until
    // the first VisibilityNotify.
    if (XGetWindowAttributes(d, FWindow, &attributes) != 0) {
      FUnmapped = attributes.map_state == IsUnmapped;
      XSelectInput(d, FWindow, VisibilityChangeMask | StructureNotifyMask);
    }
    // When the set-up raised errors, the window is dropped and only the server states are
    // reported.
    if (FConnection->SyncErrors() != 0) FWindow = 0;  // gone already: only the screen is watched
  }
}

SightWatch::~SightWatch() = default;

SightWatch::Sight SightWatch::Look() {
  Sight sight;
  // All four states stay false, so Hidden() is false.
  if (!FConnection->Alive()) return sight;  // nothing to tell: the show goes on as it would
  ::Display* d = FConnection->Get();
  while (XPending(d) > 0) {
    XEvent event;
    XNextEvent(d, &event);
    switch (event.type) {
      case VisibilityNotify:
        // A partly covered window counts as visible.
        FCovered = event.xvisibility.state == VisibilityFullyObscured;
        break;
      case UnmapNotify:
        FUnmapped = true;
        break;
      case MapNotify:
        FUnmapped = false;
        break;
      case DestroyNotify:
        FUnmapped = true;
        break;
      default:
        break;
    }
  }
  if (FHasSaver) {
    XScreenSaverInfo info{};
    if (XScreenSaverQueryInfo(d, DefaultRootWindow(d), &info) != 0)
      sight.saverOn = info.state == ScreenSaverOn;
  }
  if (FHasDpms) {
    // Level and enabled keep their defaults unless DPMSInfo succeeds.
    CARD16 level = DPMSModeOn;
    BOOL enabled = False;
    if (DPMSInfo(d, &level, &enabled) == True) sight.dark = DpmsDark(true, enabled == True, level);
  }
  // Settles errors from the queries and from events on a window that may be gone.
  FConnection->SyncErrors();
  sight.covered = FCovered;
  sight.unmapped = FUnmapped;
  return sight;
}

}  // namespace x11
