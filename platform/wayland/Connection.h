#pragma once
// What the connection's two halves share: Display.cpp (the connection, outputs, shell, windows and
// the event pump) and Seat.cpp (the seat's keyboard and pointer). Main thread only.
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <vector>

#include "platform/wayland/Display.h"

struct xdg_wm_base;

namespace wayland::detail {

struct Connection {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wmBase = nullptr;
  wl_seat* seat = nullptr;
  wl_keyboard* keyboard = nullptr;
  wl_pointer* pointer = nullptr;
  std::vector<Output> outputs;
  int wake = -1;
  bool ready = false;  // installed: outputs that appear from now on are new monitors

  xkb_context* xkb = nullptr;
  xkb_keymap* keymap = nullptr;
  xkb_state* keys = nullptr;
  wl_surface* keyboardFocus = nullptr;
  wl_surface* pointerFocus = nullptr;
  std::uint32_t pointerSerial = 0;
  bool pointerInside = false;
  bool leftButton = false;
  bool cursorHidden = false;
};

extern Connection* g_conn;
extern std::vector<Window*> g_windows;

// The form whose window a surface of ours shows; none when the surface is not ours (any more).
forms::TForm* FormOf(wl_surface* surface);

// The seat's listener: it takes the keyboard and the pointer as the seat offers them (Seat.cpp).
extern const wl_seat_listener kSeat;

}  // namespace wayland::detail
