/*
 * Watches one window's existence over its own Connection. Open picks the window, using the root
 * for 0; the constructor checks that the window exists and selects its structure events; Gone
 * drains the queue looking for that window's DestroyNotify. FGone latches: once true, it stays
 * true.
 */
#include "platform/x11/WindowWatch.h"

#include "platform/x11/Connection.h"

namespace x11 {

std::unique_ptr<WindowWatch> WindowWatch::Open(std::uint32_t window) {
  auto connection = std::make_unique<Connection>();
  if (!connection->Ok()) return nullptr;
  const std::uint32_t id =
      window != 0 ? window : static_cast<std::uint32_t>(DefaultRootWindow(connection->Get()));
  return std::unique_ptr<WindowWatch>(new WindowWatch(std::move(connection), id));
}

WindowWatch::WindowWatch(std::unique_ptr<Connection> connection, std::uint32_t id)
    : FConnection(std::move(connection)), FId(id) {
  // A missing window makes both Gone() and the negation of Existed() true from the start.
  if (!FConnection->WindowExists(FId)) {
    FGone = true;
    return;
  }
  // Selected after the test: a window destroyed in between makes the selection fail, which the
  // error count tells.
  XSelectInput(FConnection->Get(), FId, StructureNotifyMask);
  FExisted = FConnection->SyncErrors() == 0 && FConnection->Ok();
  FGone = !FExisted;
}

WindowWatch::~WindowWatch() = default;

bool WindowWatch::Gone() {
  if (FGone) return true;
  // A connection that is no longer Alive latches Gone as well.
  if (!FConnection->Alive()) return FGone = true;
  ::Display* d = FConnection->Get();
  while (XPending(d) > 0) {
    XEvent event;
    XNextEvent(d, &event);
    // Other events are read and ignored.
    if (event.type == DestroyNotify && event.xdestroywindow.window == FId) FGone = true;
  }
  // A connection that is no longer Ok is reported as gone but not latched.
  return FGone || !FConnection->Ok();
}

bool WindowWatch::ServerLost() const {
  return !FConnection->Ok();
}

}  // namespace x11
