#include "platform/sdl/Video.h"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/forms/Forms.h"
#include "platform/sdl/EventPump.h"
#include "platform/sdl/Failure.h"
#include "platform/sdl/Window.h"
#include "platform/sound/Sound.h"
#include "platform/x11/Connection.h"

namespace sdl {

namespace {
std::mutex g_videoMutex;
int g_videoState = 0;  // 0 not tried, 1 ready, -1 unavailable
std::atomic<bool> g_ready{false};
std::atomic<std::uint32_t> g_wakeType{0};
std::atomic<bool> g_wakePending{false};

bool HaveDisplay() {
  // Without a display server SDL could fall back to the console's display hardware; a screen
  // saver started without a display has nothing to show on.
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}
}  // namespace

// The X server has gone away under the window system (Xlib noticed it on the main thread, inside
// an SDL call). Nothing of the window system may be used again and no destructor may run while the
// frame thread could still draw: it is said, the frame timer is stopped, then the program ends at once,
// with 0 like every other ending. The server took the window and the cursor with it; the sound
// device goes with the process.
void EndForLostServer() {
  // Two connections may notice at once (the window's and a watcher's): the first says it, at once,
  // and ends the program; a later one waits for that ending (and ends it itself if that stalls).
  static std::atomic<bool> ending{false};
  if (ending.exchange(true)) {
    ::sleep(2);
    ::_exit(0);
  }
  static const char line[] = "sorvanta: the display server has gone away; the show ends.\n";
  [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, line, sizeof line - 1);
  sound::StopAllTimers();
  ::_exit(0);
}

bool EnsureVideo() {
  std::lock_guard lock(g_videoMutex);
  if (g_videoState == 0) {
    g_videoState = -1;
    if (HaveDisplay()) {
      SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
      SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER,
                  "1");  // we are the screen saver: leave the desktop's own alone
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        const Uint32 type = SDL_RegisterEvents(1);
        if (type != static_cast<Uint32>(-1)) {
          g_wakeType = type;
          g_videoState = 1;
          g_ready = true;
        } else {
          ReportSdlFailure("SDL_RegisterEvents");
          SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
      } else {
        ReportSdlFailure("SDL_InitSubSystem(video)");
      }
    }
  }
  return g_videoState == 1;
}

bool VideoReady() {
  return g_ready.load();
}

int DesktopColourBits() {
  if (!EnsureVideo()) return 0;
  const char* driver = SDL_GetCurrentVideoDriver();
  // SDL calls the format of a palette X screen unknown: ask the server itself.
  if (driver && std::strcmp(driver, "x11") == 0) return x11::DefaultColourDepth();
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
  // Other window systems: SDL's own word on the desktop's format.
  return SDL_BITSPERPIXEL(mode.format);
}

std::uint32_t WakeEventType() {
  return g_wakeType.load();
}

void WakePump() {
  if (!g_ready.load() || g_wakePending.exchange(true)) return;
  SDL_Event e{};
  e.type = g_wakeType.load();
  if (SDL_PushEvent(&e) != 1) g_wakePending = false;
}

void WakeSeen() {
  g_wakePending = false;
}

bool InstallWindowSystem(bool ordinary) {
  if (!EnsureVideo()) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) x11::SetLostServerHandler(EndForLostServer);
  if (ordinary)
    forms::SetWindowFactory([](forms::TForm& form) { return MakeOrdinaryWindow(form); });
  else
    forms::SetWindowFactory([](forms::TForm& form) { return MakeWindow(form); });
  forms::Application().SetEventPump(&ThePump());
  return true;
}

}  // namespace sdl
