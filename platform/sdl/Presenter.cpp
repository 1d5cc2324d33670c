// The presenter's frame of steps: opening on a window, the picture's size, the flip handed to the
// main thread, the present's order (take the frame, take up the ramp, choose the way, show), window
// events and the list of open presenters. The parts are listed in Presenter.h.
#include "platform/sdl/Presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "platform/base/Failure.h"
#include "platform/forms/Forms.h"
#include "platform/sdl/Failure.h"
#include "platform/sdl/Monitors.h"
#include "platform/sdl/PresentCounts.h"
#include "platform/sdl/RendererChoice.h"
#include "platform/sdl/Video.h"
#include "platform/sdl/Window.h"

namespace sdl {

namespace {

// Main thread only.
std::vector<Presenter*>& Open() {
  static std::vector<Presenter*> presenters;
  return presenters;
}

// Main thread only: none until the scene declares one.
Narrowing& DeclaredNarrowing() {
  static Narrowing narrowing;
  return narrowing;
}

}  // namespace

std::shared_ptr<Presenter> Presenter::Open(Window& window, int display) {
  SDL_Window* w = window.Get();
  // Another program's window (a screen-saver host's) is only drawn into: its owner shows, places
  // and sizes it. An ordinary window (sorvanta -window) is shown, and the user places and sizes it.
  const bool foreign = (SDL_GetWindowFlags(w) & SDL_WINDOW_FOREIGN) != 0;
  const bool placed = foreign || window.PlacedByOthers();
  if (!foreign) SDL_ShowWindow(w);
  // The renderer first: making one may recreate the native window, which forgets its placement.
  bool owns = false;
  SDL_Renderer* renderer = ChooseRenderer(w, &owns);
  if (!renderer) {
    ReportSdlFailure("SDL_CreateRenderer");
    return nullptr;
  }
  // On the default display with several monitors, the window spans them all and each shows the
  // picture in its own shape (MakePieces); a full-screen request would cover only one.
  std::vector<SDL_Rect> monitors;
  SDL_Rect bounds;
  if (!placed && display < 0) monitors = XMonitors(w);
  const bool spanning = monitors.size() > 1;
  if (spanning) {
    bounds = monitors[0];
    for (const SDL_Rect& m : monitors) SDL_UnionRect(&bounds, &m, &bounds);
    for (SDL_Rect& m : monitors) m.x -= bounds.x, m.y -= bounds.y;
  }
  if (display < 0) display = SDL_GetWindowDisplayIndex(w);
  // Cover the display as a plain window first: full screen is a request to the window manager,
  // and without one (a bare X server) the window would keep its old place and size.
  if (!placed && (spanning || (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0))) {
    SDL_SetWindowBordered(w, SDL_FALSE);
    SDL_SetWindowPosition(w, bounds.x, bounds.y);
    SDL_SetWindowSize(w, bounds.w, bounds.h);
  }
  if (!placed) SDL_RaiseWindow(w);
  if (!placed && !spanning && WindowManagerRunning(w) &&
      SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    ReportSdlFailure("SDL_SetWindowFullscreen");
    if (owns) SDL_DestroyRenderer(renderer);
    return nullptr;
  }
  std::shared_ptr<Presenter> p(new Presenter(window, renderer, owns));
  p->software_ = owns && DrawsIntoWindow(renderer);
  if (spanning) {
    p->monitors_ = std::move(monitors);
    p->MakePieces();
  }
  // For side-by-side measurements: frames compared whole, other sizes scaled by the renderer.
  p->compareOnly_ = std::getenv("SORVANTA_FULL_PRESENT") != nullptr;
  p->repaints_ = kSettle;
  window.Attach(p.get());
  sdl::Open().push_back(p.get());
  return p;
}

Presenter::Presenter(Window& window, SDL_Renderer* renderer, bool ownsRenderer)
    : window_(&window), sdlWindow_(window.Get()), renderer_(renderer), ownsRenderer_(ownsRenderer) {}

Presenter::~Presenter() {
  Close();
}

void Presenter::Close() {
  if (shut_) return;
  shut_ = true;
  frames_.Close();
  auto& open = sdl::Open();
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  if (renderer_ && ownsRenderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  surface_ = nullptr;  // the window's own; SDL frees it with the window
  if (window_) {
    SDL_SetWindowFullscreen(sdlWindow_, 0);
    window_->Attach(nullptr);
  }
  window_ = nullptr;
  sdlWindow_ = nullptr;
}

void Presenter::WindowGone() {
  Close();
}

void Presenter::DropRenderer() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  if (renderer_ && ownsRenderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  textureValid_ = false;
}

bool Presenter::MakeRenderer() {
  renderer_ = SDL_CreateRenderer(sdlWindow_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    // Asked again at every present while it fails: told only the first time.
    if (!rendererFailureTold_) ReportSdlFailure("SDL_CreateRenderer");
    rendererFailureTold_ = true;
    return false;
  }
  ownsRenderer_ = true;
  FitRenderer();
  return MakeTexture();
}

void Presenter::FitRenderer() {
  // One monitor: the renderer letter-boxes the picture itself. Several: each is drawn from its pieces.
  if (monitors_.size() > 1)
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
  else
    SDL_RenderSetLogicalSize(renderer_, width_, height_);
}

void Presenter::MakePieces() {
  pieces_.clear();
  if (monitors_.size() < 2 || width_ <= 0 || height_ <= 0) return;
  try {
    pieces_.reserve(monitors_.size() * kMostPieces);
  } catch (const std::bad_alloc&) {
    return;  // each monitor then shows the picture whole, letter-boxed
  }
  for (const SDL_Rect& m : monitors_) {
    Piece made[kMostPieces];
    const int n = MonitorPieces(m, width_, height_, DeclaredNarrowing(), made);
    pieces_.insert(pieces_.end(), made, made + n);
  }
}

void Presenter::SetNarrowing(const Narrowing& narrowing) {
  DeclaredNarrowing() = narrowing;
  for (Presenter* p : sdl::Open()) {
    p->MakePieces();
    p->repaints_ = kSettle;
  }
}

bool Presenter::ChoosePath() {
  if (software_ && !surfaceFailed_) {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdlWindow_, &w, &h);
    // A window across several monitors shows the picture on each, and a host's window changes its
    // size behind SDL's back: those take the renderer.
    const bool foreign = (SDL_GetWindowFlags(sdlWindow_) & SDL_WINDOW_FOREIGN) != 0;
    if ((w == width_ && h == height_) || (!compareOnly_ && monitors_.empty() && !foreign)) {
      // The window's own pixels are drawn into (scaled when the window has another size), which a
      // renderer on the window would own, so it goes first. The surface is asked for every time:
      // SDL makes a new one after the window changed size.
      if (renderer_) DropRenderer();
      SDL_Surface* s = SDL_GetWindowSurface(sdlWindow_);
      const bool same = s && s->w == width_ && s->h == height_;
      // Scaled pixels are written as 32-bit XRGB; another window format keeps the renderer.
      const bool scalable = s && s->format->format == SDL_PIXELFORMAT_RGB888 && s->w > 0 && s->h > 0;
      if (same || scalable) {
        if (s != surface_) surfaceValid_ = false;
        if (!same && (s != surface_ || !scaled_ || s->w != scaledW_ || s->h != scaledH_)) {
          surfaceValid_ = false;
          scaledW_ = s->w;
          scaledH_ = s->h;
          try {
            scaler_.Resize(width_, height_, s->w, s->h);
          } catch (const std::bad_alloc&) {
            surfaceFailed_ = true;
            s = nullptr;
          }
        }
        if (s) {
          scaled_ = !same;
          surface_ = s;
          return true;
        }
      }
      if (!s || !scalable) surfaceFailed_ = true;
    }
  }
  surface_ = nullptr;
  surfaceValid_ = false;
  if (!renderer_ && (!software_ || !MakeRenderer())) return false;
  return texture_ != nullptr;
}

bool Presenter::MakeTexture() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (!renderer_) return false;
  texture_ =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
  if (!texture_) {
    ReportSdlFailure("SDL_CreateTexture");
    return false;
  }
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
  textureValid_ = false;
  repaints_ = kSettle;
  return true;
}

void Presenter::MakeScratch() {
  // Mapped regions are at most the whole picture. Without the memory the picture is sent unmapped
  // (at full brightness) rather than not at all.
  const std::size_t n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  if (!gamma_.Maps() || scratch_.size() >= n) return;
  try {
    scratch_.resize(n);
  } catch (const std::bad_alloc&) {
    scratch_ = {};
  }
}

bool Presenter::SetMode(std::int32_t width, std::int32_t height) {
  if (frames_.Closed() || width <= 0 || height <= 0) return false;
  try {
    scratch_ = {};  // made again for the new size when the ramp needs it
    rects_.clear();
    // One a row where frames are compared, or as many as a take can hand on.
    rects_.reserve(std::max(static_cast<std::size_t>(height), FrameSlots::MostChanges(height)));
  } catch (const std::bad_alloc&) {
    scratch_ = {};
    platform::ReportFailure("SetDisplayMode", "not enough memory for the frame buffers");
    return false;
  }
  if (!frames_.Reset(width, height)) {
    platform::ReportFailure("SetDisplayMode", "not enough memory for the frame buffers");
    return false;
  }
  width_ = width;
  height_ = height;
  MakePieces();
  MakeScratch();
  surfaceValid_ = false;
  repaints_ = kSettle;
  // Without a renderer (the window is drawn into directly) the next present picks the way anew.
  if (renderer_) {
    FitRenderer();
    if (!MakeTexture()) return false;
  }
  WakePump();
  return true;
}

std::uint32_t* Presenter::Back() {
  return frames_.Back();
}

std::uint32_t* Presenter::Front() {
  return frames_.Front();
}

Presenter::FlipResult Presenter::Flip(const std::vector<display::RECT>* changed) {
  if (const FlipResult r = frames_.Flip(changed); r != FlipResult::Done) return r;
  // A frame flipped on the main thread itself (the black one the display opens with) is shown at
  // once: the message loop may not run again until the whole set-up is done.
  if (forms::Application().IsMainThread())
    Present();
  else
    WakePump();
  return FlipResult::Done;
}

std::uint32_t* Presenter::BeginFrontWrite() {
  return frames_.BeginFrontWrite();
}

void Presenter::EndFrontWrite() {
  if (frames_.EndFrontWrite()) WakePump();
}

void Presenter::SetGamma(const display::DDGAMMARAMP& ramp) {
  gamma_.Post(ramp);
  WakePump();
}

bool Presenter::Present() {
  if (frames_.Closed() || width_ <= 0 || !ChoosePath()) return false;
  // Comparing frames whole (SORVANTA_FULL_PRESENT) needs the one shown kept until the next is up.
  const int take = frames_.Take(compareOnly_);
  if (const GammaMap::Stale stale = gamma_.TakePosted(); stale.any) {
    if (stale.texture) textureValid_ = false;
    if (stale.surface) surfaceValid_ = false;
    repaints_ = kSettle;
    MakeScratch();
  }
  const bool valid = surface_ ? surfaceValid_ : textureValid_;
  if (take < 0 && repaints_ == 0 && valid) return false;

  const bool shown = surface_ ? PresentToSurface(take) : PresentWithRenderer(take);
  if (shown) counts::Presented();
  if (repaints_ > 0) --repaints_;
  if (take >= 0) frames_.Shown(take);
  return true;
}

void Presenter::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      minimized_ = true;
      ++lossEpoch_;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      minimized_ = false;
      surfaceValid_ = false;
      repaints_ = kSettle;
      break;
    // Uncovered: the window's pixels are still ours and are sent out whole again.
    case SDL_WINDOWEVENT_EXPOSED:
      repaints_ = kSettle;
      break;
    // A new size gets new window pixels, drawn whole (and the way to draw is chosen again).
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      surfaceValid_ = false;
      repaints_ = kSettle;
      break;
    default:
      break;
  }
}

void Presenter::HandleRenderReset(bool deviceLost) {
  ++lossEpoch_;
  textureValid_ = false;
  surfaceValid_ = false;
  repaints_ = kSettle;
  if (deviceLost && renderer_) MakeTexture();
}

void Presenter::PresentAll() {
  // A presenter may close while drawing (it never does today); walk a copy of the list.
  Presenter* list[8];
  const std::size_t n = std::min<std::size_t>(sdl::Open().size(), 8);
  std::copy_n(sdl::Open().begin(), n, list);
  for (std::size_t i = 0; i < n; ++i) list[i]->Present();
}

bool Presenter::AnyPending() {
  for (Presenter* p : sdl::Open())
    if (p->frames_.Pending()) return true;
  return false;
}

void Presenter::RenderResetAll(bool deviceLost) {
  for (Presenter* p : sdl::Open()) p->HandleRenderReset(deviceLost);
}

}  // namespace sdl
