// The main thread's side of the show: SDL's events to the forms, and the frames the frame thread
// flipped shown by the presenters (the frame cycle is described in platform/display/FrameMap.md).
#include "platform/sdl/EventPump.h"

#include <SDL.h>

#include <cstring>

#include "platform/base/CodePage.h"
#include "platform/sdl/Presenter.h"
#include "platform/sdl/Video.h"
#include "platform/sdl/Window.h"

namespace sdl {

namespace {

forms::TShiftState Shift(Uint32 buttons) {
  const SDL_Keymod mod = SDL_GetModState();
  forms::TShiftState s = 0;
  if (mod & KMOD_SHIFT) s |= forms::ssShift;
  if (mod & KMOD_ALT) s |= forms::ssAlt;
  if (mod & KMOD_CTRL) s |= forms::ssCtrl;
  if (buttons & SDL_BUTTON_LMASK) s |= forms::ssLeft;
  return s;
}

// The form an input event is for: its window's, or the main form's when SDL names no window
// (keyboard input without a focused window).
forms::TForm* FormOf(std::uint32_t windowId) {
  if (Window* w = Window::FromId(windowId)) return &w->Form();
  if (windowId == 0) return forms::Application().MainForm;
  return nullptr;
}

}  // namespace

std::uint16_t VirtualKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<std::uint16_t>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<std::uint16_t>(key);
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<std::uint16_t>(112 + (key - SDLK_F1));
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<std::uint16_t>(97 + (key - SDLK_KP_1));
  switch (key) {
    case SDLK_ESCAPE:
      return forms::VK_ESCAPE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return 13;
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_TAB:
      return 9;
    case SDLK_SPACE:
      return 32;
    case SDLK_PAGEUP:
      return 33;
    case SDLK_PAGEDOWN:
      return 34;
    case SDLK_END:
      return 35;
    case SDLK_HOME:
      return 36;
    case SDLK_LEFT:
      return 37;
    case SDLK_UP:
      return 38;
    case SDLK_RIGHT:
      return 39;
    case SDLK_DOWN:
      return 40;
    case SDLK_INSERT:
      return 45;
    case SDLK_DELETE:
      return 46;
    case SDLK_KP_0:
      return 96;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return 17;
    case SDLK_LALT:
    case SDLK_RALT:
      return 18;
    default:
      return 0;
  }
}

char ControlCharacter(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
      return 27;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return 13;
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_TAB:
      return 9;
    default:
      return 0;
  }
}

int ToCodePage(const char* utf8, char* out, int capacity) {
  int n = 0;
  const std::size_t size = std::strlen(utf8);
  for (std::size_t i = 0; i < size;) {
    const forms::Utf8Char c = forms::DecodeUtf8(utf8 + i, size - i);
    if (c.valid && n + static_cast<int>(c.length) <= capacity) {
      std::memcpy(out + n, utf8 + i, c.length);
      n += static_cast<int>(c.length);
    }
    i += c.length;
  }
  return n;
}

// The first motion event only notes where the pointer rests. A window that appears, goes full
// screen or moves under a resting pointer is reported as motion too, with stale coordinates, and a
// screen saver must not take that for the user. The X server is asked itself (SDL's own idea of
// the global position is cached between raw pointer events). Without X every motion counts.
bool EventPump::PointerMoved() {
  int x = 0, y = 0;
  if (!Window::ScreenPointer(&x, &y)) return true;
  const bool moved = pointerKnown_ && (x != lastX_ || y != lastY_);
  pointerKnown_ = true;
  lastX_ = x;
  lastY_ = y;
  return moved;
}

void Dispatch(const SDL_Event& e) {
  if (e.type == WakeEventType()) {
    WakeSeen();
    return;
  }
  switch (e.type) {
    case SDL_KEYDOWN: {
      forms::TForm* form = FormOf(e.key.windowID);
      if (!form) return;
      if (std::uint16_t vk = VirtualKey(e.key.keysym.sym))
        form->DoKeyDown(vk, Shift(SDL_GetMouseState(nullptr, nullptr)));
      // Forms may be closed by the key; look the window up again before the character.
      form = FormOf(e.key.windowID);
      if (char c = ControlCharacter(e.key.keysym.sym); c && form) form->DoKeyPress(c);
      break;
    }
    case SDL_TEXTINPUT: {
      char bytes[sizeof(e.text.text)];
      const int n = ToCodePage(e.text.text, bytes, static_cast<int>(sizeof(bytes)));
      for (int i = 0; i < n; ++i)
        if (forms::TForm* form = FormOf(e.text.windowID)) form->DoKeyPress(bytes[i]);
      break;
    }
    case SDL_MOUSEMOTION:
      // Only a pointer that moved on the screen is a movement: a window that appears, grows to
      // full screen or moves under a resting pointer reports motion too, with stale coordinates.
      if (!ThePump().PointerMoved()) break;
      if (forms::TForm* form = FormOf(e.motion.windowID))
        form->DoMouseMove(Shift(e.motion.state), e.motion.x, e.motion.y);
      break;
    case SDL_WINDOWEVENT: {
      Window* w = Window::FromId(e.window.windowID);
      if (!w) return;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          forms::Application().SetActive(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          forms::Application().SetActive(false);
          break;
        case SDL_WINDOWEVENT_CLOSE:
          w->Form().Close();
          break;
        default:
          if (Presenter* p = w->Attached()) p->HandleWindowEvent(e.window);
          break;
      }
      break;
    }
    case SDL_RENDER_TARGETS_RESET:
      Presenter::RenderResetAll(false);
      break;
    case SDL_RENDER_DEVICE_RESET:
      Presenter::RenderResetAll(true);
      break;
    case SDL_QUIT:
      if (forms::Application().MainForm)
        forms::Application().MainForm->Close();
      else
        forms::Application().Terminate();
      break;
    default:
      break;
  }
}

bool EventPump::Pump(int timeoutMs) {
  if (!VideoReady()) return false;
  bool any = false;
  SDL_Event e;
  // A frame waiting to be shown is work: do not sleep on the queue.
  if (SDL_WaitEventTimeout(&e, Presenter::AnyPending() ? 0 : timeoutMs) == 1) {
    any = true;
    Dispatch(e);
    while (SDL_PollEvent(&e) == 1) Dispatch(e);
  }
  Presenter::PresentAll();
  return any;
}

void EventPump::Wake() {
  WakePump();
}

EventPump& ThePump() {
  static EventPump pump;
  return pump;
}

}  // namespace sdl
