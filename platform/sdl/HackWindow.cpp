#include "platform/sdl/HackWindow.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/sdl/EventPump.h"
#include "platform/sdl/Video.h"
#include "platform/sdl/Window.h"
#include "platform/x11/Connection.h"
#include "platform/x11/WindowWatch.h"

// Last: Xlib's macros (None, Bool ...) would clash with names above.
#include <SDL_syswm.h>

namespace sdl {

namespace {

// The host's window as a form's window: everything that would change the window itself is left
// to its owner.
class HackWindow final : public Window {
 public:
  using Window::Window;
  void Show() override {}
  void Hide() override {}
  void SetBorderless(bool) override {}
  void SetSize(std::int32_t, std::int32_t) override {}
  void SetCaption(const std::string&) override {}
  // The host hides the pointer over its windows itself; a cursor of ours would outlive us there.
  void SetCursorVisible(bool) override {}
};

std::unique_ptr<x11::WindowWatch> g_watch;  // main thread
SDL_Window* g_window = nullptr;             // handed to the first form that asks
std::atomic<unsigned long> g_foreignId{0};
std::atomic<bool> g_lost{false};
XErrorHandler g_previousError = nullptr;

// The host may destroy its window while a frame is on its way to it. The errors that follow name
// that window; they mean "gone", not a fault that ends the process. Every other error goes on to
// the handler that was there before.
int ForeignWindowErrors(Display* display, XErrorEvent* event) {
  const unsigned long id = g_foreignId.load();
  if (id != 0 && event->resourceid == id &&
      (event->error_code == BadWindow || event->error_code == BadDrawable)) {
    g_lost = true;
    return 0;
  }
  return g_previousError ? g_previousError(display, event) : 0;
}

// The structure events (resizes, destruction) and exposures reach SDL's own connection, so that it
// follows the window's size; whatever SDL had selected there stays selected.
void SelectStructureEvents(SDL_Window* window, unsigned long id) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, id, &attributes) == 0) return;
  XSelectInput(display, id, attributes.your_event_mask | StructureNotifyMask | ExposureMask);
  XFlush(display);
}

}  // namespace

bool InstallHackWindowSystem(std::uint32_t window, std::string* error) {
  // SDL's own software path draws into any window the host made, whatever its visual; OpenGL would
  // need a window made for it.
  if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER)) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  if (!SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display || !EnsureVideo()) {
    *error = "sorvanta: no display to show on (DISPLAY is not set, or its X server cannot be reached)";
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || SDL_strcmp(driver, "x11") != 0) {
    *error = "sorvanta: a screen saver's window can only be drawn into on X11";
    return false;
  }
  // A server that goes away ends the program with 0 and one line, as it ends the show; Xlib's own
  // ending would say "X connection ... broken" and end it with 1.
  x11::SetLostServerHandler(EndForLostServer);
  g_watch = x11::WindowWatch::Open(window);
  if (!g_watch) {
    *error = "sorvanta: no display to show on (DISPLAY is not set, or its X server cannot be reached)";
    return false;
  }
  char text[160];
  if (!g_watch->Existed()) {
    std::snprintf(text, sizeof text, "sorvanta: there is no window 0x%lx on this display",
                  static_cast<unsigned long>(g_watch->Id()));
    *error = text;
    g_watch.reset();
    return false;
  }
  const unsigned long id = g_watch->Id();
  g_foreignId = id;
  static const bool installed = [] {
    g_previousError = XSetErrorHandler(ForeignWindowErrors);
    return true;
  }();
  (void)installed;
  g_window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(id)));
  if (!g_window || g_lost.load()) {
    std::snprintf(text, sizeof text, "sorvanta: cannot draw into window 0x%lx: %s", id,
                  g_window ? "it is gone" : SDL_GetError());
    *error = text;
    return false;
  }
  SelectStructureEvents(g_window, id);
  forms::SetWindowFactory([](forms::TForm& form) -> std::unique_ptr<forms::NativeWindow> {
    SDL_Window* w = g_window;
    g_window = nullptr;  // one host window, one form
    if (!w) return nullptr;
    return std::make_unique<HackWindow>(form, w);
  });
  forms::Application().SetEventPump(&ThePump());
  return true;
}

bool HackWindowGone() {
  if (g_lost.load()) return true;
  if (!g_watch || !g_watch->Gone()) return false;
  // The server itself is gone: nothing of the window system may be used for an ordinary end.
  if (g_watch->ServerLost()) EndForLostServer();
  return true;
}

}  // namespace sdl
