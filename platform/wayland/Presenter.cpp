// The Wayland presenter's surfaces, buffers and frames (see Presenter.h). Main thread only, except
// Flip, EndFrontWrite and SetGamma, which hand over under FrameSlots' and GammaMap's own locks.
#include "platform/wayland/Presenter.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

#include "platform/base/Failure.h"
#include "platform/sdl/PresentCounts.h"
#include "platform/wayland/Display.h"
#include "xdg-shell-client-protocol.h"

namespace wayland {

namespace {

// Regions a list keeps before it holds their bounding box instead (a frame of the show changes a
// few dozen: the flames, the ticker, the clock).
constexpr std::size_t kRegionRoom = 256;

// Open adds a presenter and Close removes it; the static entry points (WindowOf, OutputAdded,
// OutputRemoved, AnyPending, PresentAll) all walk this list.
std::vector<Presenter*>& OpenPresenters() {
  static std::vector<Presenter*> presenters;
  return presenters;
}

// The result may be empty, which Empty detects: {-5, 10, 50, 20} in a 40-wide picture becomes {0,
// 10, 40, 20}.
display::RECT Clip(const display::RECT& r, std::int32_t w, std::int32_t h) {
  return display::RECT{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, w), std::min(r.bottom, h)};
}

bool Empty(const display::RECT& r) {
  return r.left >= r.right || r.top >= r.bottom;
}

}  // namespace

// Add treats the vector's capacity as the room left, so Reserve must run first; AddSurface does
// this for the damage list and for each buffer's stale list.
void Presenter::Regions::Reserve() {
  rects.reserve(kRegionRoom);
}

// Once the list is full, the new region and every kept one merge into a single bounding box. For
// example, a full list spanning {0,0,100,50} plus {10,10,20,20} becomes just {0,0,100,50}. clear
// keeps the capacity, so the list fills up again afterwards.
void Presenter::Regions::Add(const display::RECT& r) {
  if (all || Empty(r)) return;
  if (rects.size() < rects.capacity()) {
    rects.push_back(r);
    return;
  }
  display::RECT box = r;
  for (const display::RECT& q : rects) {
    box.left = std::min(box.left, q.left);
    box.top = std::min(box.top, q.top);
    box.right = std::max(box.right, q.right);
    box.bottom = std::max(box.bottom, q.bottom);
  }
  rects.clear();
  rects.push_back(box);
}

// A surface is made for each output known now, or a single one on no particular output when none
// is known. On failure the returned pointer is dropped, and the destructor's Close destroys the
// surfaces already made.
std::shared_ptr<Presenter> Presenter::Open(Window& window) {
  if (!Compositor() || !WmBase() || !Shm()) return nullptr;
  std::shared_ptr<Presenter> p(new Presenter(window));
  bool made = true;
  try {
    if (Outputs().empty()) {
      made = p->AddSurface(nullptr, 0, 0, 0, 0, 1);
    } else {
      for (const Output& o : Outputs())
        if (!p->AddSurface(o.output, o.x, o.y, o.width, o.height, o.scale)) made = false;
    }
  } catch (const std::bad_alloc&) {
    made = false;
  }
  if (!made) {
    platform::ReportFailure("xdg_toplevel", "the compositor's surfaces could not be made");
    return nullptr;
  }
  // Attach and register happen only once every surface exists, so the pump never sees a half-made
  // presenter.
  window.Attach(p.get());
  OpenPresenters().push_back(p.get());
  // Shown at once, as under X11: the display opens on a black screen before the set-up goes on.
  p->Map();
  // The flush lets the compositor see the first commits now rather than at the pump's next flush.
  wl_display_flush(Display());
  return p;
}

// Close returns at once when shut_ is set, so an explicit Close before destruction is harmless.
Presenter::~Presenter() {
  Close();
}

// The Surface lives on the heap, so the address given to its listeners stays valid while surfaces_
// grows. The fallback size is the output's mode. On failure the partly made objects are destroyed,
// and the unique_ptr frees the Surface.
bool Presenter::AddSurface(wl_output* output, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                           std::int32_t scale) {
  static const xdg_surface_listener kXdgSurface = {&Presenter::OnConfigure};
  static const xdg_toplevel_listener kToplevel = {
      &Presenter::OnToplevelConfigure, &Presenter::OnToplevelClose,
      [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {}, [](void*, xdg_toplevel*, wl_array*) {}};
  auto s = std::make_unique<Surface>();
  s->owner = this;
  s->output = output;
  s->originX = x;
  s->originY = y;
  s->fallbackW = w;
  s->fallbackH = h;
  s->scale = std::max(1, scale);
  s->damage.Reserve();
  for (Buffer& b : s->buffers) b.stale.Reserve();
  s->surface = wl_compositor_create_surface(Compositor());
  if (!s->surface) return false;
  s->xdg = xdg_wm_base_get_xdg_surface(WmBase(), s->surface);
  if (!s->xdg) {
    DestroySurface(*s);
    return false;
  }
  xdg_surface_add_listener(s->xdg, &kXdgSurface, s.get());
  s->toplevel = xdg_surface_get_toplevel(s->xdg);
  if (!s->toplevel) {
    DestroySurface(*s);
    return false;
  }
  xdg_toplevel_add_listener(s->toplevel, &kToplevel, s.get());
  // An empty caption gives the title "Sorvanta".
  xdg_toplevel_set_title(s->toplevel, window_->Caption().empty() ? "Sorvanta" : window_->Caption().c_str());
  xdg_toplevel_set_app_id(s->toplevel, "sorvanta");
  // A null output leaves it to the compositor which monitor the surface fills.
  xdg_toplevel_set_fullscreen(s->toplevel, output);
  surfaces_.push_back(std::move(s));
  return true;
}

// Each slot is freed and marked all-stale, so a buffer made later is drawn whole. last is cleared
// so that Draw never copies from unmapped memory.
void Presenter::DropBuffers(Surface& s) {
  for (Buffer& b : s.buffers) {
    if (b.buffer) wl_buffer_destroy(b.buffer);
    if (b.pixels) ::munmap(b.pixels, b.bytes);
    b.buffer = nullptr;
    b.pixels = nullptr;
    b.bytes = 0;
    b.busy = false;
    b.stale.SetAll();
  }
  s.last = nullptr;
}

// The frame callback and the xdg roles go first, and the wl_surface after them, as xdg-shell
// requires; then the buffers are freed.
void Presenter::DestroySurface(Surface& s) {
  if (s.frame) wl_callback_destroy(s.frame);
  s.frame = nullptr;
  if (s.toplevel) xdg_toplevel_destroy(s.toplevel);
  if (s.xdg) xdg_surface_destroy(s.xdg);
  if (s.surface) wl_surface_destroy(s.surface);
  s.toplevel = nullptr;
  s.xdg = nullptr;
  s.surface = nullptr;
  DropBuffers(s);
}

// The presenter leaves OpenPresenters before its surfaces are destroyed, so the pump's walks never
// reach a half-closed presenter. Closing frames_ makes SetMode refuse from then on.
void Presenter::Close() {
  if (shut_) return;
  shut_ = true;
  frames_.Close();
  auto& open = OpenPresenters();
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
  for (auto& s : surfaces_) DestroySurface(*s);
  surfaces_.clear();
  if (window_) window_->Attach(nullptr);
  window_ = nullptr;
  if (Display()) wl_display_flush(Display());
}

// behind forces a draw once the surface is configured. Surfaces already configured are not
// committed again. Wake makes the pump run Present.
void Presenter::Map() {
  for (auto& s : surfaces_) {
    if (s->mapped) continue;
    s->mapped = true;
    s->behind = true;
    // The first commit, without a buffer, asks the compositor for the surface's size.
    if (!s->configured) wl_surface_commit(s->surface);
  }
  Wake();
}

// Attaching no buffer and committing unmaps the surface. configured is cleared so that the next
// Map commits without a buffer and waits for a fresh configure. The pending frame callback is
// dropped so Ready does not wait for it, and every buffer is made stale.
void Presenter::Unmap() {
  for (auto& s : surfaces_) {
    if (!s->mapped) continue;
    s->mapped = false;
    s->configured = false;
    if (s->frame) wl_callback_destroy(s->frame);
    s->frame = nullptr;
    wl_surface_attach(s->surface, nullptr, 0, 0);
    wl_surface_commit(s->surface);
    for (Buffer& b : s->buffers) b.stale.SetAll();
    s->damage.SetAll();
  }
}

// Zeroing each buffer size makes Configured drop the buffers and resize the scaler. Surfaces not
// yet configured take the new size at their next configure.
bool Presenter::SetMode(std::int32_t width, std::int32_t height) {
  if (frames_.Closed() || width <= 0 || height <= 0) return false;
  if (!frames_.Reset(width, height)) {
    platform::ReportFailure("SetDisplayMode", "not enough memory for the frame buffers");
    return false;
  }
  width_ = width;
  height_ = height;
  for (auto& s : surfaces_) {
    s->bufferW = s->bufferH = 0;  // sized again for the new picture
    if (s->configured) Configured(*s);
  }
  Wake();
  return true;
}

// Called from the frame thread; the pump is woken only when a frame was actually handed over.
Presenter::FlipResult Presenter::Flip(const std::vector<display::RECT>* changed) {
  const FlipResult r = frames_.Flip(changed);
  if (r == FlipResult::Done) Wake();
  return r;
}

void Presenter::EndFrontWrite() {
  if (frames_.EndFrontWrite()) Wake();
}

void Presenter::SetGamma(const display::DDGAMMARAMP& ramp) {
  gamma_.Post(ramp);
  Wake();
}

// The size is only recorded here; it takes effect in OnConfigure, which closes each configure
// sequence.
void Presenter::OnToplevelConfigure(void* data, xdg_toplevel*, std::int32_t w, std::int32_t h, wl_array*) {
  auto* s = static_cast<Surface*>(data);
  s->pendingW = w;
  s->pendingH = h;
}

void Presenter::OnToplevelClose(void* data, xdg_toplevel*) {
  // The compositor asks the window to close (a shortcut, the output going away): the show ends
  // the way it ends on the form's own close.
  auto* s = static_cast<Surface*>(data);
  if (s->owner->window_) s->owner->window_->Form().Close();
}

// Every configure is acknowledged, even on an unmapped surface, whose size is then ignored.
void Presenter::OnConfigure(void* data, xdg_surface* xdg, std::uint32_t serial) {
  xdg_surface_ack_configure(xdg, serial);
  auto* s = static_cast<Surface*>(data);
  if (!s->mapped) return;
  s->configured = true;
  s->owner->Configured(*s);
}

// For example, an output of 3840x2160 at scale 2 with a size of 0x0 gives w=1920 and h=1080, so
// the buffer is 3840x2160; a 640x480 picture is then scaled. If the output's mode is unknown (0),
// the picture's own size is used instead.
void Presenter::Configured(Surface& s) {
  // A size of 0 leaves it to us: the output's mode, or the picture's own size.
  std::int32_t w = s.pendingW > 0 ? s.pendingW : s.fallbackW / s.scale;
  std::int32_t h = s.pendingH > 0 ? s.pendingH : s.fallbackH / s.scale;
  if (w <= 0 || h <= 0) w = width_, h = height_;
  if (w <= 0 || h <= 0 || width_ <= 0) return;
  const std::int32_t bw = w * s.scale, bh = h * s.scale;
  if (bw != s.bufferW || bh != s.bufferH) {
    DropBuffers(s);
    s.bufferW = bw;
    s.bufferH = bh;
    // If the scaler cannot be resized, bufferW is set to 0, so Ready stays false and this surface
    // shows nothing until the next configure or SetMode.
    s.scaled = bw != width_ || bh != height_;
    if (s.scaled) {
      try {
        if (!s.scaler.Resize(width_, height_, bw, bh)) s.bufferW = s.bufferH = 0;
      } catch (const std::bad_alloc&) {
        s.bufferW = s.bufferH = 0;
      }
    }
    // The buffer scale tells the compositor how many buffer pixels make one surface unit.
    wl_surface_set_buffer_scale(s.surface, s.scale);
  }
  s.damage.SetAll();
  s.behind = true;
}

// No commit is made while a frame callback is outstanding: at most one frame per compositor frame.
bool Presenter::Ready(const Surface& s) const {
  return !shut_ && s.mapped && s.configured && s.bufferW > 0 && !s.frame;
}

// The callback is cleared only if it is still the surface's current one.
void Presenter::OnFrameDone(void* data, wl_callback* cb, std::uint32_t) {
  auto* s = static_cast<Surface*>(data);
  wl_callback_destroy(cb);
  if (s->frame == cb) s->frame = nullptr;
}

// The compositor has finished reading the buffer; FreeBuffer may reuse it.
void Presenter::OnBufferRelease(void* data, wl_buffer*) {
  static_cast<Buffer*>(data)->busy = false;
}

// An existing buffer that is not busy is reused first; otherwise one is made in an empty slot. For
// example, a 1920x1080 buffer has a stride of 7680 bytes and takes 8,294,400 bytes.
Presenter::Buffer* Presenter::FreeBuffer(Surface& s) {
  for (Buffer& b : s.buffers)
    if (b.buffer && !b.busy) return &b;
  for (Buffer& b : s.buffers) {
    if (b.buffer) continue;
    // A new buffer: shared memory the compositor maps too, black until drawn (fresh pages are 0).
    const std::size_t stride = static_cast<std::size_t>(s.bufferW) * 4;
    const std::size_t bytes = stride * static_cast<std::size_t>(s.bufferH);
    const int fd = ::memfd_create("sorvanta-frame", MFD_CLOEXEC);
    if (fd < 0) {
      platform::ReportFailure("memfd_create", std::strerror(errno));
      return nullptr;
    }
    if (::ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
      platform::ReportFailure("ftruncate", std::strerror(errno));
      ::close(fd);
      return nullptr;
    }
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) {
      platform::ReportFailure("mmap", std::strerror(errno));
      ::close(fd);
      return nullptr;
    }
    // Once the buffer is made, the pool and the descriptor can go: the mapping stays in pixels
    // until DropBuffers unmaps it.
    wl_shm_pool* pool = wl_shm_create_pool(Shm(), fd, static_cast<std::int32_t>(bytes));
    b.buffer = wl_shm_pool_create_buffer(pool, 0, s.bufferW, s.bufferH, static_cast<std::int32_t>(stride),
                                         WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    ::close(fd);
    static const wl_buffer_listener kRelease = {&Presenter::OnBufferRelease};
    wl_buffer_add_listener(b.buffer, &kRelease, &b);
    b.pixels = static_cast<std::uint32_t*>(p);
    b.bytes = bytes;
    b.busy = false;
    b.stale.SetAll();
    return &b;
  }
  return nullptr;  // all three are with the compositor: drawn when one comes back
}

// A picture region is clipped to the picture, then mapped into buffer coordinates through the
// scaler when the surface is scaled. A region clipped to nothing becomes a zero rectangle, which
// Regions::Add ignores.
display::RECT Presenter::Reach(const Surface& s, const display::RECT& r) const {
  const display::RECT c = Clip(r, width_, height_);
  if (Empty(c)) return display::RECT{0, 0, 0, 0};
  return s.scaled ? s.scaler.Reach(c) : c;
}

// w is in buffer coordinates. The unscaled path copies rows, stepping width_ in the picture and
// bufferW in the buffer, and maps each pixel through the gamma table while one is active.
void Presenter::DrawRegion(Surface& s, Buffer& b, const std::uint32_t* picture, const display::RECT& w) {
  if (Empty(w)) return;
  const bool map = gamma_.Maps();
  if (s.scaled) {
    s.scaler.Scale(picture, b.pixels, s.bufferW, w, map ? gamma_.Table() : nullptr);
  } else {
    const auto n = static_cast<std::size_t>(w.right - w.left);
    for (std::int32_t y = w.top; y < w.bottom; ++y) {
      const std::uint32_t* in = picture + static_cast<std::size_t>(y) * width_ + w.left;
      std::uint32_t* out = b.pixels + static_cast<std::size_t>(y) * s.bufferW + w.left;
      if (map)
        for (std::size_t x = 0; x < n; ++x) out[x] = gamma_.Map(in[x]);
      else
        std::memcpy(out, in, n * 4);
    }
  }
  sdl::counts::Uploaded(
      static_cast<std::uint64_t>(w.bottom - w.top),
      static_cast<std::uint64_t>(w.right - w.left) * static_cast<std::uint64_t>(w.bottom - w.top));
}

// This is a buffer-to-buffer copy at equal size. No gamma is applied, since the source pixels were
// already mapped.
void Presenter::CopyRegion(Surface& s, Buffer& to, const Buffer& from, const display::RECT& w) {
  if (Empty(w)) return;
  const auto n = static_cast<std::size_t>(w.right - w.left) * 4;
  for (std::int32_t y = w.top; y < w.bottom; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * s.bufferW + w.left;
    std::memcpy(to.pixels + at, from.pixels + at, n);
  }
}

// A negative Showing means no frame yet. With no free buffer the surface stays behind and is drawn
// on a later Present.
void Presenter::Draw(Surface& s) {
  const int showing = frames_.Showing();
  if (showing < 0) return;
  Buffer* b = FreeBuffer(s);
  if (!b) return;
  const std::uint32_t* picture = frames_.Pixels(showing);
  std::uint64_t sent = 0;
  if (b->stale.all) {
    // The whole buffer: black around the picture, the picture in its place.
    std::fill_n(b->pixels, static_cast<std::size_t>(s.bufferW) * static_cast<std::size_t>(s.bufferH), 0u);
    // When scaled, only the viewport the picture covers is drawn; the rest stays black from the
    // fill.
    DrawRegion(s, *b, picture, s.scaled ? s.scaler.Viewport() : display::RECT{0, 0, width_, height_});
    sdl::counts::UploadedWhole();
  } else if (Buffer* last = s.last; last && last != b && last->pixels && !last->stale.all) {
    // The buffer committed last is up to date except where the frames since it changed: what
    // this one missed is copied from it, and only those newest changes are scaled again.
    for (const display::RECT& r : b->stale.rects) CopyRegion(s, *b, *last, r);
    for (const display::RECT& r : last->stale.rects) DrawRegion(s, *b, picture, r);
  } else {
    for (const display::RECT& r : b->stale.rects) DrawRegion(s, *b, picture, r);
  }
  b->stale.Clear();
  s.last = b;
  wl_surface_attach(s.surface, b->buffer, 0, 0);
  // Damage larger than the buffer is clipped by the compositor, so INT32_MAX covers the whole
  // buffer.
  if (s.damage.all) {
    wl_surface_damage_buffer(s.surface, 0, 0, INT32_MAX, INT32_MAX);
    sent = static_cast<std::uint64_t>(s.bufferW) * static_cast<std::uint64_t>(s.bufferH);
  } else {
    for (const display::RECT& r : s.damage.rects) {
      wl_surface_damage_buffer(s.surface, r.left, r.top, r.right - r.left, r.bottom - r.top);
      sent += static_cast<std::uint64_t>(r.right - r.left) * static_cast<std::uint64_t>(r.bottom - r.top);
    }
  }
  static const wl_callback_listener kFrame = {&Presenter::OnFrameDone};
  // Requested before the commit, so the callback belongs to this commit; Ready stays false until
  // it fires.
  s.frame = wl_surface_frame(s.surface);
  wl_callback_add_listener(s.frame, &kFrame, &s);
  wl_surface_commit(s.surface);
  // The buffer stays busy until OnBufferRelease.
  b->busy = true;
  s.damage.Clear();
  s.behind = false;
  sdl::counts::Presented();
  sdl::counts::Sent(sent);
}

// A gamma change makes every surface fully stale. A surface that is not ready keeps collecting
// damage and stale regions until it draws. Shown is called only after every surface has taken the
// frame's changes.
void Presenter::Present() {
  if (shut_ || width_ <= 0) return;
  if (const sdl::GammaMap::Stale stale = gamma_.TakePosted(); stale.any) {
    for (auto& s : surfaces_) {
      s->damage.SetAll();
      for (Buffer& b : s->buffers) b.stale.SetAll();
      s->behind = true;
    }
  }
  const bool anyReady =
      std::any_of(surfaces_.begin(), surfaces_.end(), [this](const auto& s) { return Ready(*s); });
  // While no surface can show a frame, none is taken: a sleeping output costs nothing.
  if (anyReady && frames_.Pending()) {
    const int take = frames_.Take();
    if (take >= 0) {
      const std::vector<display::RECT>* changed = nullptr;
      const bool known = frames_.TakenChanges(&changed);
      for (auto& s : surfaces_) {
        if (known) {
          for (const display::RECT& r : *changed) {
            const display::RECT w = Reach(*s, r);
            s->damage.Add(w);
            for (Buffer& b : s->buffers) b.stale.Add(w);
          }
        } else {
          s->damage.SetAll();
          for (Buffer& b : s->buffers) b.stale.SetAll();
        }
        s->behind = true;
      }
      frames_.Shown(take);
    }
  }
  for (auto& s : surfaces_)
    if (Ready(*s) && s->behind) Draw(*s);
}

void Presenter::PresentAll() {
  // A presenter may close while drawing (it never does today); walk a copy of the list.
  Presenter* list[8];
  // Only the first eight open presenters are presented in a pass.
  const std::size_t n = std::min<std::size_t>(OpenPresenters().size(), 8);
  std::copy_n(OpenPresenters().begin(), n, list);
  for (std::size_t i = 0; i < n; ++i) list[i]->Present();
}

// True makes the pump poll without sleeping. A free buffer is also required; without one the pump
// sleeps until a release event arrives on the display's descriptor.
bool Presenter::AnyPending() {
  for (Presenter* p : OpenPresenters())
    for (const auto& s : p->surfaces_)
      if (p->Ready(*s) && (s->behind || p->frames_.Pending()) &&
          std::any_of(s->buffers.begin(), s->buffers.end(), [](const Buffer& b) { return !b.busy; }))
        return true;
  return false;
}

// Returns null for a surface of no open presenter; FormOf also checks that the window is still in
// g_windows.
Window* Presenter::WindowOf(wl_surface* surface) {
  for (Presenter* p : OpenPresenters())
    for (const auto& s : p->surfaces_)
      if (s->surface == surface) return p->window_;
  return nullptr;
}

// The new surface is mapped only when the presenter already shows on some monitor. Its commit asks
// for a configure, and Configured then marks it behind.
void Presenter::OutputAdded(const Output& o) {
  for (Presenter* p : OpenPresenters()) {
    const bool mapped =
        std::any_of(p->surfaces_.begin(), p->surfaces_.end(), [](const auto& s) { return s->mapped; });
    try {
      if (!p->AddSurface(o.output, o.x, o.y, o.width, o.height, o.scale)) continue;
    } catch (const std::bad_alloc&) {
      continue;  // that monitor stays dark; the others go on
    }
    Surface& s = *p->surfaces_.back();
    if (mapped) {
      s.mapped = true;
      wl_surface_commit(s.surface);
    }
  }
}

// DestroySurface leaves surface null, which is what the erase below removes.
void Presenter::OutputRemoved(wl_output* output) {
  for (Presenter* p : OpenPresenters()) {
    auto& list = p->surfaces_;
    for (auto& s : list)
      if (s->output == output) p->DestroySurface(*s);
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& s) { return s->surface == nullptr; }),
               list.end());
  }
}

// Gives 0,0 for a surface no open presenter owns; otherwise the position of the surface's output
// in the compositor's space.
void Presenter::OriginOf(wl_surface* surface, std::int32_t* x, std::int32_t* y) {
  *x = *y = 0;
  for (Presenter* p : OpenPresenters())
    for (const auto& s : p->surfaces_)
      if (s->surface == surface) *x = s->originX, *y = s->originY;
}

}  // namespace wayland
