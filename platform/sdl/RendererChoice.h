#pragma once
// How the show's window is drawn: which SDL renderer to make for it, whether a window manager will
// answer a full-screen request, and whether the window's own pixels can be drawn into. Asked once,
// on the main thread, when a presenter opens (see Presenter.h).
struct SDL_Window;
struct SDL_Renderer;

namespace sdl {

// The window's renderer, or a new one: SDL's choice, except that OpenGL drawn by the processor
// (no graphics card) gives way to SDL's own software path. `owns` says whether it was made here.
// None when SDL can make none.
SDL_Renderer* ChooseRenderer(SDL_Window* window, bool* owns);

// Whether a window manager runs on the window's X server (true on other window systems).
bool WindowManagerRunning(SDL_Window* window);

// Whether this is SDL's own software renderer over the window's own pixels (not a texture of
// another renderer): such a window can be drawn into directly.
bool DrawsIntoWindow(SDL_Renderer* renderer);

}  // namespace sdl
