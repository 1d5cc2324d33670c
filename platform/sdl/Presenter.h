#pragma once
// Shows the display's finished frames in a full-screen SDL window. Frames are composed in memory on
// the frame thread; Flip hands the finished buffer over through a small mailbox (a short lock,
// never a wait for the screen) with the regions the frame changed, and the main thread uploads
// what changed since the frame it showed last, scaled and letter-boxed to the window, with the
// gamma ramp applied at scan-out. Drawn by the processor (no graphics card), the changed regions
// go straight into the window's own pixels (scaled by Scaler where the window has another size)
// and only they are sent to the screen; a new or resized window gets one whole frame.
// The frame cycle across the threads is described in platform/display/FrameMap.md.
//
// The parts, each with one owner:
//   RendererChoice  which renderer draws the window (main thread, at Open)
//   FrameSlots      the hand-over of finished frames (the composing side and the main thread,
//                   under its one short lock)
//   GammaMap        the ramp as it is applied when a frame is shown (posted from any thread,
//                   applied by the main thread)
//   ChangedRegions  which regions of a frame changed since the one shown, by comparing them, for
//                   frames whose flip did not say (pure functions)
//   Scaler          the picture scaled into a window of another size, region by region
//   PresenterShow   the upload of those regions and the two ways of showing a frame: through a
//                   renderer's texture, or straight into the window's own pixels (main thread)
//   Presenter       opening, the picture's size, window events, and the order of the steps.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Types.h"
#include "platform/sdl/FrameSlots.h"
#include "platform/sdl/GammaMap.h"
#include "platform/sdl/Monitors.h"
#include "platform/sdl/Scaler.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_WindowEvent;

namespace sdl {

class Window;

class Presenter {
 public:
  using FlipResult = sdl::FlipResult;
  struct Totals {
    std::uint64_t presented = 0;     // frames put on the screen
    std::uint64_t fullUploads = 0;   // frames uploaded whole
    std::uint64_t rowsUploaded = 0;  // rows of changed regions uploaded
    std::uint64_t pixelsUploaded = 0;
    std::uint64_t pixelsSent = 0;  // window pixels sent to the screen
  };

  // Main thread: takes the window full screen on the desktop (no mode switch) on the given display
  // (-1: where it is) and makes the renderer. None when that fails.
  static std::shared_ptr<Presenter> Open(Window& window, int display);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Main thread: the picture's size; makes the buffers and the texture. False when it cannot.
  bool SetMode(std::int32_t width, std::int32_t height);
  // Main thread: gives the window back as a normal window; frames are no longer shown.
  void Close();
  // Main thread: the window is being destroyed.
  void WindowGone();

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }

  // The composing side (the frame thread, or whoever draws).
  std::uint32_t* Back();
  std::uint32_t* Front();
  FlipResult Flip(const std::vector<display::RECT>* changed = nullptr);
  // A copy of the front to draw on (nullptr while no buffer is free), shown by EndFrontWrite.
  std::uint32_t* BeginFrontWrite();
  void EndFrontWrite();
  // Lost while the window is minimised or the renderer was reset, until the chain is restored.
  std::uint64_t LossEpoch() const { return lossEpoch_.load(); }
  bool Minimized() const { return minimized_.load(); }
  bool Closed() const { return frames_.Closed(); }
  void SetGamma(const display::DDGAMMARAMP& ramp);

  // Main thread: shows the newest frame (or repaints after an exposure); true if it drew.
  bool Present();
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void HandleRenderReset(bool deviceLost);

  // Main thread: every open presenter.
  static void PresentAll();
  static bool AnyPending();
  static void RenderResetAll(bool deviceLost);
  static Totals Counted();
  // Main thread: how the picture may be narrowed for a monitor of a narrower shape (Monitors.h),
  // for every presenter open now or later.
  static void SetNarrowing(const Narrowing& narrowing);

 private:
  // After the window changed size or was uncovered, the next presents may still go to the old
  // drawable (X servers without a window manager do this), so the picture is drawn this many times.
  static constexpr int kSettle = 3;

  Presenter(Window& window, SDL_Renderer* renderer, bool ownsRenderer);
  bool MakeTexture();
  // Main thread: the way the next present reaches the window; false when there is none.
  bool ChoosePath();
  void DropRenderer();
  bool MakeRenderer();
  // The renderer's logical size: the picture's on one monitor, none when each monitor gets a copy.
  void FitRenderer();
  // The pieces each monitor is drawn from, made again when the sizes or the narrowing change.
  void MakePieces();
  // PresenterShow.cpp: the upload of what changed, and the two ways of showing.
  void Upload(const std::uint32_t* now, const std::uint32_t* was);
  // Into a window of another size: the window pixels that the regions reach (all: whole).
  void UploadScaled(const std::uint32_t* now, bool whole);
  void UploadRect(const std::uint32_t* now, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                  std::int32_t y1);
  // Makes scratch_ when the ramp maps the picture and it is not there yet (main thread).
  void MakeScratch();
  // The rectangle r of now, mapped through the gamma table when map (into scratch_); its pitch.
  const std::uint32_t* Mapped(const std::uint32_t* now, const SDL_Rect& r, bool map, int* pitch);
  void CopyToSurface(const std::uint32_t* now, const SDL_Rect& r);
  bool PresentToSurface(int take);
  bool PresentWithRenderer(int take);

  Window* window_;
  SDL_Window* sdlWindow_;
  SDL_Renderer* renderer_;
  bool ownsRenderer_;
  // Drawn by SDL's own software path: a window of the picture's size is drawn into directly.
  bool software_ = false;
  SDL_Texture* texture_ = nullptr;
  std::int32_t width_ = 0, height_ = 0;

  FrameSlots frames_;
  GammaMap gamma_;

  std::atomic<bool> minimized_{false};
  std::atomic<std::uint64_t> lossEpoch_{0};

  // Main thread only.
  bool shut_ = false;
  bool textureValid_ = false;  // the texture holds the slot shown as the current ramp maps it
  int repaints_ = 0;           // presents still owed after the window changed
  // Regions mapped through the ramp before they are sent; made only while the ramp changes the
  // picture (most shows run at full brightness and never need it).
  std::vector<std::uint32_t> scratch_;
  // The window's own pixels while they are drawn into (no renderer then).
  SDL_Surface* surface_ = nullptr;
  bool surfaceValid_ = false;   // the surface holds the slot shown as the current ramp maps it
  bool surfaceFailed_ = false;  // the window has no pixels of its own to draw into: keep the renderer
  bool rendererFailureTold_ = false;
  std::vector<SDL_Rect> rects_;  // the regions copied this present (room for one a row)
  // The monitors the window spans, in window coordinates, when there are several; each shows the
  // picture in its own shape, drawn from pieces_ (all monitors' pieces, made by MakePieces).
  std::vector<SDL_Rect> monitors_;
  std::vector<Piece> pieces_;
  Scaler scaler_;                  // when the window's pixels have another size than the picture
  bool scaled_ = false;            // the window's pixels are drawn through scaler_
  int scaledW_ = 0, scaledH_ = 0;  // the window size scaler_ was made for
  bool compareOnly_ = false;       // SORVANTA_FULL_PRESENT: the way frames were shown before (comparison)
};

}  // namespace sdl
