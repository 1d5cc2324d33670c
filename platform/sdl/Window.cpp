/*
 * Wraps each form's SDL window as a forms native window and keeps a main-thread registry from SDL
 * window id to wrapper, so event handling can find a Window through FromId. Construction registers
 * the wrapper; destruction first tells any attached presenter, then unregisters and destroys the
 * SDL window. Two factories make hidden, resizable windows after starting SDL video: MakeWindow
 * sizes from the form, while MakeOrdinaryWindow fits a 4:3 window to the desktop and returns a
 * subclass that ignores the form's border, size and pointer requests. Both return null when video
 * or window creation fails.
 */
#include "platform/sdl/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <unordered_map>

#include "platform/base/CodePage.h"
#include "platform/sdl/Failure.h"
#include "platform/sdl/Presenter.h"
#include "platform/sdl/Video.h"

namespace sdl {

namespace {
// Main thread only, like every window call.
std::unordered_map<std::uint32_t, Window*>& Registry() {
  // Function-local static, built on first use, so it exists before the first window registers.
  static std::unordered_map<std::uint32_t, Window*> windows;
  return windows;
}
}  // namespace

Window::Window(forms::TForm& form, SDL_Window* window)
    : form_(form), window_(window), id_(SDL_GetWindowID(window)) {
  // Keyed by the SDL id so FromId can map an event's window id back to this wrapper.
  Registry()[id_] = this;
}

Window::~Window() {
  // The presenter hears of it while the SDL window still exists, before it is destroyed below.
  if (presenter_) presenter_->WindowGone();
  Registry().erase(id_);
  SDL_DestroyWindow(window_);
}

void Window::Show() {
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
}
void Window::Hide() {
  SDL_HideWindow(window_);
}
void Window::SetBorderless(bool borderless) {
  SDL_SetWindowBordered(window_, borderless ? SDL_FALSE : SDL_TRUE);
}
void Window::SetSize(std::int32_t width, std::int32_t height) {
  // A zero or negative size is ignored rather than passed to SDL.
  if (width > 0 && height > 0) SDL_SetWindowSize(window_, width, height);
}
// SDL takes titles as UTF-8, the code page itself; only malformed bytes need mending.
void Window::SetCaption(const std::string& caption) {
  SDL_SetWindowTitle(window_, forms::ValidUtf8(caption).c_str());
}
void Window::SetCursorVisible(bool visible) {
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

std::uintptr_t Window::XWindowId() const {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) != SDL_TRUE) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return static_cast<std::uintptr_t>(info.info.x11.window);
#endif
  // 0 when SDL gives no window-manager info or the window is not an X11 one.
  return 0;
}

bool Window::ScreenPointer(int* x, int* y) {
#if defined(SDL_VIDEO_DRIVER_X11)
  // Any registered window will do: only its display connection is used, to query the root window.
  if (Registry().empty()) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(Registry().begin()->second->window_, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11)
    return false;
  ::Display* display = info.info.x11.display;
  ::Window root = 0, child = 0;
  int wx = 0, wy = 0;
  unsigned mask = 0;
  // x and y receive the pointer's position on the root window; the child window, the
  // window-relative position and the mask are discarded.
  return XQueryPointer(display, DefaultRootWindow(display), &root, &child, x, y, &wx, &wy, &mask) == True;
#else
  (void)x;
  (void)y;
  return false;
#endif
}

Window* Window::FromId(std::uint32_t id) {
  auto it = Registry().find(id);
  return it == Registry().end() ? nullptr : it->second;
}

namespace {
// The show's form asks for no border, its own size and a hidden pointer: fit for full screen, not
// for a window the user handles. Only showing, the caption and the id are the form's.
class OrdinaryWindow final : public Window {
 public:
  using Window::Window;
  void SetBorderless(bool) override {}
  void SetSize(std::int32_t, std::int32_t) override {}
  void SetCursorVisible(bool) override {}
  bool PlacedByOthers() const override { return true; }
};

// The window's first size: the picture's 4:3 shape at 1024 × 768, or smaller to fit the desktop.
constexpr int kOrdinaryWidth = 1024, kOrdinaryHeight = 768;
}  // namespace

std::unique_ptr<forms::NativeWindow> MakeOrdinaryWindow(forms::TForm& form) {
  if (!EnsureVideo()) return nullptr;
  int w = kOrdinaryWidth, h = kOrdinaryHeight;
  SDL_Rect usable;
  // Without usable bounds the window stays 1024 × 768.
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // Room for the window manager's frame around it.
    const int roomW = usable.w * 9 / 10, roomH = usable.h * 9 / 10;
    if (w > roomW || h > roomH) {
      // Cross-multiplied to compare the room's shape with 4:3 without division: a room of 900 ×
      // 600 gives 900 × 768 = 691200 > 600 × 1024 = 614400, so the height limits it, h = 600 and w
      // = 600 × 1024 / 768 = 800.
      if (roomW * kOrdinaryHeight <= roomH * kOrdinaryWidth)
        w = roomW, h = roomW * kOrdinaryHeight / kOrdinaryWidth;
      else
        h = roomH, w = roomH * kOrdinaryWidth / kOrdinaryHeight;
    }
  }
  const std::string& caption = form.Caption().empty() ? forms::Application().Title : form.Caption();
  SDL_Window* window =
      SDL_CreateWindow(forms::ValidUtf8(caption).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                       h, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!window) {
    ReportSdlFailure("SDL_CreateWindow");
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, 160, 120);
  return std::make_unique<OrdinaryWindow>(form, window);
}

std::unique_ptr<forms::NativeWindow> MakeWindow(forms::TForm& form) {
  if (!EnsureVideo()) return nullptr;
  const int w = form.Width() > 0 ? form.Width() : 640;
  const int h = form.Height() > 0 ? form.Height() : 480;
  const std::string& caption = form.Caption().empty() ? forms::Application().Title : form.Caption();
  SDL_Window* window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w,
                                        h, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!window) {
    ReportSdlFailure("SDL_CreateWindow");
    return nullptr;
  }
  return std::make_unique<Window>(form, window);
}

}  // namespace sdl
