#pragma once
// Watches a window of another program (a screen-saver host's) on a private connection: whether it
// exists, and whether it has been destroyed since. Only the structure events are selected, which
// any number of programs may select on the same window, so nothing the host holds (its keyboard,
// its mouse buttons) is taken from it.
#include <cstdint>
#include <memory>
#include <string>

namespace x11 {

class Connection;

class WindowWatch {
 public:
  // Connects to the display named by DISPLAY; none when there is no display to reach. Window 0
  // means the screen's root window.
  static std::unique_ptr<WindowWatch> Open(std::uint32_t window);
  ~WindowWatch();
  WindowWatch(const WindowWatch&) = delete;
  WindowWatch& operator=(const WindowWatch&) = delete;

  // The window watched (the root's id when 0 was asked for).
  std::uint32_t Id() const { return FId; }
  // False when there was no such window when the watch began.
  bool Existed() const { return FExisted; }
  // True once the window has been destroyed or the server has gone away. Never waits.
  bool Gone();
  // True once Gone() has found the server gone (not only the window).
  bool ServerLost() const;

 private:
  WindowWatch(std::unique_ptr<Connection> connection, std::uint32_t id);
  std::unique_ptr<Connection> FConnection;
  std::uint32_t FId;
  bool FExisted = false;
  bool FGone = false;
};

}  // namespace x11
