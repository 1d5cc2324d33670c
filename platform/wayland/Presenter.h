#pragma once
// Shows the display's finished frames on a Wayland compositor: one full-screen xdg_toplevel on
// every output, each drawn by the processor into wl_shm buffers. Frames are composed in memory on
// the frame thread and handed over through FrameSlots (the same hand-over as under X11, with the
// regions each flip changed); the main thread scales only those regions into a free buffer of each
// output (Scaler, letter-boxed; a plain copy where the output has the picture's size), tells the
// compositor exactly those regions (wl_surface.damage_buffer) and commits.
//
// Pacing: a surface is drawn again only after the compositor's frame callback for its last commit,
// so frames follow the show's 40 ms rhythm on a display that can show them, and an output that
// sleeps or hides the surface gets no work at all: while no surface can take a frame, none is
// taken. A buffer that the compositor still reads is never written; each buffer remembers the
// regions it has missed since it was last drawn, so a surface behind by several frames catches up
// with one drawing of their union; what the buffer committed last already holds is copied from it
// rather than scaled again.
//
// Why xdg_toplevel and not wlr-layer-shell: xdg-shell is in Debian's wayland-protocols and every
// desktop compositor has it (GNOME's too, which has no layer shell); a full-screen toplevel gets the
// keyboard the ordinary way and covers the panels of sway, Hyprland, KDE and labwc.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Types.h"
#include "platform/sdl/FrameSlots.h"
#include "platform/sdl/GammaMap.h"
#include "platform/sdl/Scaler.h"

struct wl_surface;
struct wl_buffer;
struct wl_callback;
struct wl_output;
struct xdg_surface;
struct xdg_toplevel;
struct wl_array;

namespace wayland {

class Window;
struct Output;

class Presenter {
 public:
  using FlipResult = sdl::FlipResult;

  // Main thread: a full-screen surface on every output for the window's form. None when the
  // compositor cannot make one (the reason is told on stderr).
  static std::shared_ptr<Presenter> Open(Window& window);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Main thread: the picture's size; makes the frame buffers. False when it cannot.
  bool SetMode(std::int32_t width, std::int32_t height);
  // Main thread: the surfaces go; frames are no longer shown.
  void Close();
  void WindowGone() { Close(); }
  // Main thread: the form is shown or hidden.
  void Map();
  void Unmap();

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }

  // The composing side (the frame thread, or whoever draws).
  std::uint32_t* Back() { return frames_.Back(); }
  std::uint32_t* Front() { return frames_.Front(); }
  FlipResult Flip(const std::vector<display::RECT>* changed = nullptr);
  std::uint32_t* BeginFrontWrite() { return frames_.BeginFrontWrite(); }
  void EndFrontWrite();
  bool Closed() const { return frames_.Closed(); }
  void SetGamma(const display::DDGAMMARAMP& ramp);

  // Main thread: shows the newest frame on every surface that can take one.
  void Present();
  static void PresentAll();
  // Whether a frame waits that a surface could show now.
  static bool AnyPending();
  // The window one of our surfaces shows, and where that surface's output lies (none, 0: not ours).
  static Window* WindowOf(wl_surface* surface);
  static void OriginOf(wl_surface* surface, std::int32_t* x, std::int32_t* y);
  // Main thread: a monitor plugged in during the show gets a surface of every open presenter; one
  // unplugged loses its surfaces.
  static void OutputAdded(const Output& output);
  static void OutputRemoved(wl_output* output);

 private:
  // A list of regions with a fixed room; once full it holds their bounding box.
  struct Regions {
    std::vector<display::RECT> rects;
    bool all = true;
    void Reserve();
    void Add(const display::RECT& r);
    void Clear() { rects.clear(), all = false; }
    void SetAll() { rects.clear(), all = true; }
  };
  struct Buffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    std::size_t bytes = 0;
    bool busy = false;  // the compositor reads it
    Regions stale;      // what it has missed since it was last drawn
  };
  struct Surface {
    Presenter* owner = nullptr;
    wl_output* output = nullptr;
    std::int32_t originX = 0, originY = 0;
    std::int32_t scale = 1;
    wl_surface* surface = nullptr;
    xdg_surface* xdg = nullptr;
    xdg_toplevel* toplevel = nullptr;
    std::int32_t pendingW = 0, pendingH = 0;    // from the toplevel's configure
    std::int32_t fallbackW = 0, fallbackH = 0;  // the output's mode, when the compositor leaves it to us
    bool configured = false;
    bool mapped = false;
    std::int32_t bufferW = 0, bufferH = 0;
    bool scaled = false;
    sdl::Scaler scaler;
    wl_callback* frame = nullptr;  // the compositor has not yet asked for the next frame
    std::array<Buffer, 3> buffers;
    Buffer* last = nullptr;  // the buffer committed last
    Regions damage;          // changed since the last commit
    bool behind = true;      // a frame was taken since the last commit
  };

  explicit Presenter(Window& window) : window_(&window) {}
  bool AddSurface(wl_output* output, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                  std::int32_t scale);
  void DestroySurface(Surface& s);
  void DropBuffers(Surface& s);
  // Main thread: a configure arrived; sizes the buffers when the size changed.
  void Configured(Surface& s);
  bool Ready(const Surface& s) const;
  // Draws the frame shown into a free buffer of s and commits it.
  void Draw(Surface& s);
  Buffer* FreeBuffer(Surface& s);
  void DrawRegion(Surface& s, Buffer& b, const std::uint32_t* picture, const display::RECT& w);
  // Copies a region from one buffer of s to another.
  static void CopyRegion(Surface& s, Buffer& to, const Buffer& from, const display::RECT& w);
  // The surface pixels a picture region reaches.
  display::RECT Reach(const Surface& s, const display::RECT& r) const;

  static void OnConfigure(void* data, xdg_surface* xdg, std::uint32_t serial);
  static void OnToplevelConfigure(void* data, xdg_toplevel*, std::int32_t w, std::int32_t h, wl_array*);
  static void OnToplevelClose(void* data, xdg_toplevel*);
  static void OnFrameDone(void* data, wl_callback* cb, std::uint32_t);
  static void OnBufferRelease(void* data, wl_buffer*);

  Window* window_;
  std::vector<std::unique_ptr<Surface>> surfaces_;
  std::int32_t width_ = 0, height_ = 0;
  sdl::FrameSlots frames_;
  sdl::GammaMap gamma_;
  bool shut_ = false;
};

}  // namespace wayland
