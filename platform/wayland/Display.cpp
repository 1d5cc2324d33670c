// The connection to the compositor, its outputs and shell, the forms' windows and the event pump
// (see Display.h); the seat's keyboard and pointer are in Seat.cpp. Everything here runs on the
// main thread except Wake.
#include "platform/wayland/Display.h"

#include <errno.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/process/StopSignals.h"
#include "platform/sound/Sound.h"
#include "platform/wayland/Connection.h"
#include "platform/wayland/Presenter.h"
#include "xdg-shell-client-protocol.h"

namespace wayland {

namespace {

// How long the compositor may take to answer while the connection is made: one that accepts the
// connection and then says nothing must not keep the show waiting without a window.
constexpr int kAnswerMs = 3000;

}  // namespace

namespace detail {

Connection* g_conn = nullptr;
std::vector<Window*> g_windows;

// The form whose window a surface of ours shows; none when the surface is not ours (any more).
forms::TForm* FormOf(wl_surface* surface) {
  if (!surface) return nullptr;
  Window* w = Presenter::WindowOf(surface);
  if (!w || std::find(g_windows.begin(), g_windows.end(), w) == g_windows.end()) return nullptr;
  return &w->Form();
}

}  // namespace detail

using namespace detail;

namespace {

// The compositor has gone away under the show: nothing of the connection may be used again, and
// no destructor may run while the frame thread could still draw. The frame timer is stopped first,
// then the program ends at once, with 0 like every other ending.
[[noreturn]] void OnCompositorLost() {
  sound::StopAllTimers();
  static const char line[] = "sorvanta: the Wayland compositor has gone away; the show ends.\n";
  [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, line, sizeof line - 1);
  ::_exit(0);
}

// --- outputs, shell ---

Output* OutputOf(wl_output* o) {
  for (Output& out : g_conn->outputs)
    if (out.output == o) return &out;
  return nullptr;
}

void OutputGeometry(void*, wl_output* o, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t,
                    std::int32_t, const char*, const char*, std::int32_t) {
  if (Output* out = OutputOf(o)) out->x = x, out->y = y;
}

void OutputMode(void*, wl_output* o, std::uint32_t flags, std::int32_t width, std::int32_t height,
                std::int32_t) {
  if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
  if (Output* out = OutputOf(o)) out->width = width, out->height = height;
}

// An output's first description is complete: one plugged in during the show gets its own surface.
void OutputDone(void*, wl_output* o) {
  Output* out = OutputOf(o);
  if (!out || out->described) return;
  out->described = true;
  if (g_conn->ready) Presenter::OutputAdded(*out);
}

void OutputScale(void*, wl_output* o, std::int32_t factor) {
  if (Output* out = OutputOf(o)) out->scale = std::max(1, factor);
}

void OutputText(void*, wl_output*, const char*) {}

const wl_output_listener kOutput = {OutputGeometry, OutputMode, OutputDone,
                                    OutputScale,    OutputText, OutputText};

void WmPing(void*, xdg_wm_base* base, std::uint32_t serial) {
  xdg_wm_base_pong(base, serial);
}

const xdg_wm_base_listener kWmBase = {WmPing};

void Global(void*, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
  const auto bind = [&](const wl_interface* i, std::uint32_t most) {
    return wl_registry_bind(registry, name, i, std::min(version, most));
  };
  if (std::strcmp(interface, wl_compositor_interface.name) == 0 && !g_conn->compositor) {
    g_conn->compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0 && !g_conn->shm) {
    g_conn->shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0 && !g_conn->wmBase) {
    g_conn->wmBase = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 2));
    xdg_wm_base_add_listener(g_conn->wmBase, &kWmBase, nullptr);
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !g_conn->seat) {
    g_conn->seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
    wl_seat_add_listener(g_conn->seat, &kSeat, nullptr);
  } else if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= 2) {
    Output out;
    out.name = name;
    out.output = static_cast<wl_output*>(bind(&wl_output_interface, 3));
    g_conn->outputs.push_back(out);
    wl_output_add_listener(out.output, &kOutput, nullptr);
  }
}

// A monitor unplugged during the show: its surface is the compositor's to take away; the others
// go on.
void GlobalRemove(void*, wl_registry*, std::uint32_t name) {
  auto& outs = g_conn->outputs;
  for (Output& o : outs)
    if (o.name == name) {
      Presenter::OutputRemoved(o.output);
      wl_output_destroy(o.output);
    }
  outs.erase(std::remove_if(outs.begin(), outs.end(), [name](const Output& o) { return o.name == name; }),
             outs.end());
}

const wl_registry_listener kRegistry = {Global, GlobalRemove};

// Waits for the compositor to answer everything asked so far, at most `ms`; false when it did not
// (or the connection failed).
bool RoundtripWithin(int ms) {
  bool done = false;
  wl_callback* cb = wl_display_sync(g_conn->display);
  static const wl_callback_listener kDone = {
      [](void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }};
  wl_callback_add_listener(cb, &kDone, &done);
  const int fd = wl_display_get_fd(g_conn->display);
  while (!done) {
    while (wl_display_prepare_read(g_conn->display) != 0)
      if (wl_display_dispatch_pending(g_conn->display) < 0) break;
    if (done) {
      wl_display_cancel_read(g_conn->display);
      break;
    }
    if (wl_display_flush(g_conn->display) < 0 && errno != EAGAIN) {
      wl_display_cancel_read(g_conn->display);
      break;
    }
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) {
      wl_display_cancel_read(g_conn->display);
      break;
    }
    if (wl_display_read_events(g_conn->display) < 0 || wl_display_dispatch_pending(g_conn->display) < 0)
      break;
  }
  if (!done) wl_callback_destroy(cb);
  return done;
}

class EventPump final : public forms::EventPump {
 public:
  bool Pump(int timeoutMs) override {
    if (!g_conn) return false;
    wl_display* d = g_conn->display;
    while (wl_display_prepare_read(d) != 0)
      if (wl_display_dispatch_pending(d) < 0) OnCompositorLost();
    if (wl_display_flush(d) < 0 && errno != EAGAIN) {
      wl_display_cancel_read(d);
      OnCompositorLost();
    }
    // A frame waiting for a surface that can show it is work: do not sleep.
    pollfd fds[3] = {
        {wl_display_get_fd(d), POLLIN, 0}, {g_conn->wake, POLLIN, 0}, {process::StopDescriptor(), POLLIN, 0}};
    const int n = ::poll(fds, fds[2].fd >= 0 ? 3 : 2, Presenter::AnyPending() ? 0 : timeoutMs);
    bool any = false;
    if (n > 0 && (fds[0].revents & (POLLIN | POLLERR | POLLHUP))) {
      if (wl_display_read_events(d) < 0) OnCompositorLost();
      any = true;
    } else {
      wl_display_cancel_read(d);
    }
    if (n > 0 && (fds[1].revents & POLLIN)) {
      std::uint64_t v = 0;
      [[maybe_unused]] const ssize_t r = ::read(g_conn->wake, &v, sizeof v);
      any = true;
    }
    if (wl_display_dispatch_pending(d) < 0) OnCompositorLost();
    Presenter::PresentAll();
    if (wl_display_flush(d) < 0 && errno != EAGAIN) OnCompositorLost();
    return any;
  }
  void Wake() override { wayland::Wake(); }
};

EventPump& ThePump() {
  static EventPump pump;
  return pump;
}

void Disconnect() {
  if (!g_conn) return;
  if (g_conn->display) wl_display_disconnect(g_conn->display);
  if (g_conn->xkb) xkb_context_unref(g_conn->xkb);
  if (g_conn->wake >= 0) ::close(g_conn->wake);
  delete g_conn;
  g_conn = nullptr;
}

}  // namespace

bool InstallWindowSystem(std::string* error) {
  if (g_conn) return true;
  const char* name = std::getenv("WAYLAND_DISPLAY");
  const std::string shown = name && *name ? name : "wayland-0";
  g_conn = new Connection;
  g_conn->display = wl_display_connect(nullptr);
  if (!g_conn->display) {
    const int e = errno;
    *error = "sorvanta: cannot reach the Wayland compositor \"" + shown + "\"" +
             (e ? std::string(": ") + std::strerror(e) : std::string());
    Disconnect();
    return false;
  }
  g_conn->registry = wl_display_get_registry(g_conn->display);
  wl_registry_add_listener(g_conn->registry, &kRegistry, nullptr);
  // The globals, then what the outputs and the seat say about themselves.
  if (!RoundtripWithin(kAnswerMs) || !RoundtripWithin(kAnswerMs)) {
    *error = "sorvanta: the Wayland compositor \"" + shown + "\" does not answer";
    Disconnect();
    return false;
  }
  const char* missing = !g_conn->compositor ? "wl_compositor"
                        : !g_conn->shm      ? "wl_shm"
                        : !g_conn->wmBase   ? "xdg_wm_base (xdg-shell)"
                                            : nullptr;
  if (missing) {
    *error = "sorvanta: the Wayland compositor \"" + shown + "\" offers no " + missing;
    Disconnect();
    return false;
  }
  g_conn->xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  g_conn->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (!g_conn->xkb || g_conn->wake < 0) {
    *error = "sorvanta: cannot set up the Wayland connection's keyboard or wake-up";
    Disconnect();
    return false;
  }
  forms::SetWindowFactory(
      [](forms::TForm& form) { return std::unique_ptr<forms::NativeWindow>(new Window(form)); });
  forms::Application().SetEventPump(&ThePump());
  g_conn->ready = true;
  return true;
}

bool Installed() {
  return g_conn != nullptr;
}

wl_display* Display() {
  return g_conn ? g_conn->display : nullptr;
}
wl_compositor* Compositor() {
  return g_conn ? g_conn->compositor : nullptr;
}
wl_shm* Shm() {
  return g_conn ? g_conn->shm : nullptr;
}
xdg_wm_base* WmBase() {
  return g_conn ? g_conn->wmBase : nullptr;
}
const std::vector<Output>& Outputs() {
  static const std::vector<Output> none;
  return g_conn ? g_conn->outputs : none;
}

void Wake() {
  // The descriptor lives as long as the program (the connection is never closed during the show).
  if (!g_conn || g_conn->wake < 0) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_conn->wake, &one, sizeof one);
}

void PointerEntered(std::uint32_t serial) {
  if (g_conn && g_conn->pointer && g_conn->cursorHidden)
    wl_pointer_set_cursor(g_conn->pointer, serial, nullptr, 0, 0);
}

Window::Window(forms::TForm& form) : form_(form) {
  g_windows.push_back(this);
}

Window::~Window() {
  g_windows.erase(std::remove(g_windows.begin(), g_windows.end(), this), g_windows.end());
  if (presenter_) presenter_->WindowGone();
}

void Window::Show() {
  shown_ = true;
  if (presenter_) presenter_->Map();
}

void Window::Hide() {
  shown_ = false;
  if (presenter_) presenter_->Unmap();
}

void Window::SetCursorVisible(bool visible) {
  if (!g_conn) return;
  g_conn->cursorHidden = !visible;
  // Over one of our surfaces already: hide it now. Shown again, the compositor's cursor returns
  // when the pointer next enters another client's surface (ours are going away).
  if (!visible && g_conn->pointerFocus && FormOf(g_conn->pointerFocus)) PointerEntered(g_conn->pointerSerial);
}

}  // namespace wayland
