// The renderer choice and the X server queries it rests on. X11 is asked through SDL's own
// connection to the server, so no second connection is opened.
#include "platform/sdl/RendererChoice.h"

#include <SDL.h>

#include <cstring>
#include <initializer_list>

// Last: Xlib's macros (None, Bool ...) would clash with names above.
#include <SDL_syswm.h>
#include <X11/Xatom.h>

namespace sdl {

namespace {

// Whether the renderer is OpenGL rasterised on the processor (Mesa's llvmpipe, softpipe, swrast).
bool SoftwareOpenGL(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (std::strstr(name, soft)) return true;
  return false;
}

// Whether the X server can draw OpenGL on a graphics card (direct rendering). Without it OpenGL is
// drawn by the processor, and merely starting it costs a third of a second; SDL's own software
// path is then the better one. Other window systems are left to SDL's choice.
bool DirectRendering(SDL_Window* w) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(w, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return true;
  int opcode = 0, event = 0, error = 0;
  return XQueryExtension(info.info.x11.display, "DRI3", &opcode, &event, &error) ||
         XQueryExtension(info.info.x11.display, "DRI2", &opcode, &event, &error);
}

}  // namespace

// Whether a window manager runs on the window's X server (it announces itself on the root window).
// Without one a full-screen request is answered by nobody, and SDL waits a tenth of a second for
// the answer; the window covering the display as a plain window is then the whole of it.
bool WindowManagerRunning(SDL_Window* w) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(w, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == 0) return false;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                        &type, &format, &count, &after, &data);
  const bool announced = status == Success && type == XA_WINDOW && format == 32 && count == 1;
  if (data) XFree(data);
  return announced;
}

bool DrawsIntoWindow(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "software") != 0) return false;
  const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  return hint && (std::strcmp(hint, "0") == 0 || SDL_strcasecmp(hint, "false") == 0);
}

SDL_Renderer* ChooseRenderer(SDL_Window* w, bool* owns) {
  *owns = false;
  SDL_Renderer* renderer = SDL_GetRenderer(w);
#if defined(__SANITIZE_THREAD__)
  // Mesa's software OpenGL synchronises its worker threads in ways ThreadSanitizer cannot see.
  if (!renderer && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the window's own pixels without OpenGL too
  }
#endif
  if (!renderer && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && !DirectRendering(w)) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (!renderer) {
    renderer = SDL_CreateRenderer(w, -1, 0);
    if (renderer && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && SoftwareOpenGL(renderer)) {
      // OpenGL drawn by the processor (a virtual X server, no graphics card) costs far more than
      // SDL's own software path: a full frame takes about three times as long under Xvfb.
      SDL_DestroyRenderer(renderer);
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer = nullptr;
    }
    if (!renderer) renderer = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    *owns = renderer != nullptr;
  }
  return renderer;
}

}  // namespace sdl
