// The in-memory display: surfaces without a window, steered by tests through memory::Control().
#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "platform/display/Device.h"
#include "platform/display/Memory.h"

namespace display {

namespace memory {

namespace {
// Slot turns one target bit into its column in calls_, and a mask with several bits (such as
// kAnySurface) into -1. For example, kBack (2) gives 1 and kAnySurface (7) gives -1. Hit counts a
// -1 in column 0 and lets any armed fault apply to it, whatever the fault's `on`.
int Slot(unsigned target) {
  switch (target) {
    case kPrimary:
      return 0;
    case kBack:
      return 1;
    case kOffscreen:
      return 2;
    default:
      return -1;  // display-object operations count in the first slot
  }
}
}  // namespace

// Each of the 256 entries stretches i over the 16-bit range by multiplying by 257, so 0 gives 0
// and 255 gives 255 × 257 = 65535. All three channels get the same ramp.
DDGAMMARAMP ControlPanel::Identity() {
  DDGAMMARAMP ramp;
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<std::uint16_t>(i * 257);
    ramp.red[i] = ramp.green[i] = ramp.blue[i] = v;
  }
  return ramp;
}

// Sets every scripted and recorded value back to the field defaults under the lock. The two epochs
// and the live counts are left alone, so surfaces that still exist keep their lost state and their
// tally.
void ControlPanel::Reset() {
  std::lock_guard lock(mutex_);
  for (Script& s : scripts_) s = Script{};
  for (auto& c : calls_) c[0] = c[1] = c[2] = 0;
  gamma_ = true;
  gammaWrites_ = 0;
  ramp_ = Identity();
  devices_ = 1;
  monitors_ = 1;
  screen_ = Mode{1024, 768, 32};
  enumeration_ = true;
  chainBuffers_ = 2;
  shown_ = Frame{};
  window_ = nullptr;
  flags_ = 0;
  mode_ = Mode{};
}

// Arms a fresh script with seen at zero and replaces any earlier one for op, so `after` counts
// from the next matching call.
void ControlPanel::Fail(Op op, Fault fault) {
  std::lock_guard lock(mutex_);
  scripts_[static_cast<int>(op)] = Script{fault, true, 0};
}

// A default Script is unarmed, so Hit lets every later call through while still counting it.
void ControlPanel::Heal(Op op) {
  std::lock_guard lock(mutex_);
  scripts_[static_cast<int>(op)] = Script{};
}

// Sums the columns the mask picks. Display-object operations are kept only in column 0, so they
// show under any mask that has kPrimary, the default kAnySurface included, but not under kBack or
// kOffscreen alone.
int ControlPanel::Calls(Op op, unsigned on) const {
  std::lock_guard lock(mutex_);
  const auto& c = calls_[static_cast<int>(op)];
  int n = 0;
  if (on & kPrimary) n += c[0];
  if (on & kBack) n += c[1];
  if (on & kOffscreen) n += c[2];
  return n;
}

// The call is counted before the script is consulted, so failed calls count too. Only matching
// calls (a display-object call, or a target bit inside fault.on) advance seen. For example, with
// after = 2 and times = 1, matching calls 0 and 1 pass, call 2 returns code, and call 3 onward
// passes. With times < 0, every call from index 2 on fails.
HRESULT ControlPanel::Hit(Op op, unsigned target) {
  std::lock_guard lock(mutex_);
  const int slot = Slot(target);
  ++calls_[static_cast<int>(op)][slot < 0 ? 0 : slot];
  Script& s = scripts_[static_cast<int>(op)];
  if (!s.armed || (slot >= 0 && (s.fault.on & target) == 0)) return DD_OK;
  const int index = s.seen++;
  if (index < s.fault.after) return DD_OK;
  if (s.fault.times >= 0 && index >= s.fault.after + s.fault.times) return DD_OK;
  return s.fault.code;
}

// Losing only bumps an epoch. Each chain compares its saved epochs in Lost, so no list of surfaces
// is kept. MemoryDevice also reports this epoch as OffscreenEpoch, so off-screen surfaces follow
// it as well.
void ControlPanel::LoseDisplay() {
  ++displayEpoch_;
}
void ControlPanel::LosePrimary() {
  ++chainEpoch_;
}

void ControlPanel::SetGammaAvailable(bool available) {
  std::lock_guard lock(mutex_);
  gamma_ = available;
}
bool ControlPanel::GammaAvailable() const {
  std::lock_guard lock(mutex_);
  return gamma_;
}
int ControlPanel::GammaWrites() const {
  std::lock_guard lock(mutex_);
  return gammaWrites_;
}
DDGAMMARAMP ControlPanel::LastGammaRamp() const {
  std::lock_guard lock(mutex_);
  return ramp_;
}
void ControlPanel::RecordGamma(const DDGAMMARAMP& ramp) {
  std::lock_guard lock(mutex_);
  ramp_ = ramp;
  ++gammaWrites_;
}

void ControlPanel::SetDeviceCount(int devices) {
  std::lock_guard lock(mutex_);
  // Negative counts are clamped to zero, here and for monitors below.
  devices_ = std::max(0, devices);
}
int ControlPanel::DeviceCount() const {
  std::lock_guard lock(mutex_);
  return devices_;
}
void ControlPanel::SetMonitorCount(int monitors) {
  std::lock_guard lock(mutex_);
  monitors_ = std::max(0, monitors);
}
int ControlPanel::MonitorCount() const {
  std::lock_guard lock(mutex_);
  return monitors_;
}
void ControlPanel::SetScreenSize(std::int32_t width, std::int32_t height) {
  std::lock_guard lock(mutex_);
  // Negative sizes clamp to 0, which gives the 0 × 0 "cannot be told" case.
  screen_.width = static_cast<std::uint32_t>(std::max(0, width));
  screen_.height = static_cast<std::uint32_t>(std::max(0, height));
}
Mode ControlPanel::ScreenSize() const {
  std::lock_guard lock(mutex_);
  return screen_;
}
void ControlPanel::SetEnumerationAvailable(bool available) {
  std::lock_guard lock(mutex_);
  enumeration_ = available;
}
bool ControlPanel::EnumerationAvailable() const {
  std::lock_guard lock(mutex_);
  return enumeration_;
}

void ControlPanel::SetChainBuffers(int buffers) {
  std::lock_guard lock(mutex_);
  // Any request above 2 becomes 3 and anything else becomes 2. The value is read only when a
  // MemoryChain is constructed, so existing chains keep their buffer count.
  chainBuffers_ = buffers > 2 ? 3 : 2;
}

int ControlPanel::ChainBuffers() const {
  std::lock_guard lock(mutex_);
  return chainBuffers_;
}

Frame ControlPanel::Shown() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

// With no changed list, the whole frame is recorded as changed. Rows are copied one by one because
// the source's pitch (in pixels) may exceed its width, while shown_ is packed at width per row.
void ControlPanel::RecordShown(const std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                               std::int32_t pitch, const std::vector<RECT>* changed) {
  std::lock_guard lock(mutex_);
  if (changed)
    shown_.changed.assign(changed->begin(), changed->end());
  else
    shown_.changed.assign(1, RECT{0, 0, width, height});
  // Same size as last time (every frame but the first): the copy reuses the vector's memory.
  shown_.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  shown_.width = width;
  shown_.height = height;
  // Each row copies width × 4 bytes, four bytes per 32-bit pixel.
  for (std::int32_t y = 0; y < height; ++y)
    std::memcpy(shown_.pixels.data() + static_cast<std::size_t>(y) * width,
                pixels + static_cast<std::size_t>(y) * pitch, static_cast<std::size_t>(width) * 4);
  ++shown_.serial;
}

forms::HWND ControlPanel::CooperativeWindow() const {
  std::lock_guard lock(mutex_);
  return window_;
}
std::uint32_t ControlPanel::CooperativeFlags() const {
  std::lock_guard lock(mutex_);
  return flags_;
}
Mode ControlPanel::DisplayMode() const {
  std::lock_guard lock(mutex_);
  return mode_;
}
void ControlPanel::RecordCooperativeLevel(forms::HWND window, std::uint32_t flags) {
  std::lock_guard lock(mutex_);
  window_ = window;
  flags_ = flags;
}
void ControlPanel::RecordMode(const Mode& mode) {
  std::lock_guard lock(mutex_);
  mode_ = mode;
}

// A function-local static: one panel for the whole process, built on first use, with
// initialisation that is thread-safe under C++11.
ControlPanel& Control() {
  static ControlPanel panel;
  return panel;
}

}  // namespace memory

namespace detail {

namespace {

// Incremented atomically on each use, so no two Undefine calls scramble with the same seed.
std::atomic<std::uint32_t> g_scrambleSeed{1};

// Fills the view with scrambled pixels, so nothing may rely on what a new or restored buffer
// holds.
void Undefine(const View& view) {
  Scramble(view, g_scrambleSeed++);
}

// Two or three pixel vectors swapped at each flip. display_ and chain_ hold the panel's epochs as
// of construction or the last successful Restore.
class MemoryChain final : public Chain {
 public:
  MemoryChain(std::int32_t width, std::int32_t height)
      : width_(width),
        height_(height),
        front_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)),
        back_(front_.size()),
        spare_(memory::Control().ChainBuffers() > 2 ? front_.size() : 0),
        display_(memory::Control().DisplayEpoch()),
        chain_(memory::Control().ChainEpoch()) {
    Undefine(Front());
    Undefine(Back());
    UndefineSpare();
  }

  View Front() override { return View{front_.data(), width_, height_, width_}; }
  View Back() override { return View{back_.data(), width_, height_, width_}; }

  // The vectors are swapped, not their pixels. Trace with front A, back B, spare C: after the
  // flip, front is B, back is C and spare is A. After the next flip, front is C, back is A and
  // spare is B. So with three buffers the back holds the frame before last. The newly shown front
  // is then copied into the panel.
  HRESULT Flip(const std::vector<RECT>* changed) override {
    front_.swap(back_);
    if (!spare_.empty()) back_.swap(spare_);  // the oldest of three is drawn on next
    memory::Control().RecordShown(front_.data(), width_, height_, width_, changed);
    return DD_OK;
  }

  // Either LoseDisplay or LosePrimary makes the chain lost, because both epochs are compared.
  bool Lost() override {
    return display_ != memory::Control().DisplayEpoch() || chain_ != memory::Control().ChainEpoch();
  }

  // A chain that is not lost keeps its pixels. A lost one re-reads both epochs and scrambles every
  // buffer, since restored contents are undefined.
  HRESULT Restore() override {
    if (!Lost()) return DD_OK;
    display_ = memory::Control().DisplayEpoch();
    chain_ = memory::Control().ChainEpoch();
    Undefine(Front());
    Undefine(Back());
    UndefineSpare();
    return DD_OK;
  }

  // Front writes go straight to the front vector, so EndFrontWrite has nothing to release.
  HRESULT BeginFrontWrite(View* view) override {
    *view = Front();
    return DD_OK;
  }
  void EndFrontWrite() override {}

 private:
  void UndefineSpare() {
    if (!spare_.empty()) Undefine(View{spare_.data(), width_, height_, width_});
  }

  std::int32_t width_, height_;
  std::vector<std::uint32_t> front_, back_, spare_;
  // Read by IsLost on any thread, written by Restore.
  std::atomic<std::uint64_t> display_, chain_;
};

// Counts itself among the live displays for its lifetime. Its own calls record into the panel and
// return DD_OK; scripted failures come from the wrappers below.
class MemoryDevice final : public Device {
 public:
  MemoryDevice() { memory::Control().CountDisplay(1); }
  ~MemoryDevice() override { memory::Control().CountDisplay(-1); }

  HRESULT SetCooperativeLevel(forms::HWND window, std::uint32_t flags) override {
    memory::Control().RecordCooperativeLevel(window, flags);
    return DD_OK;
  }
  HRESULT SetDisplayMode(std::uint32_t width, std::uint32_t height, std::uint32_t bpp) override {
    memory::Control().RecordMode(memory::Mode{width, height, bpp});
    return DD_OK;
  }
  // Allocating the buffers may throw std::bad_alloc, which is reported as DDERR_OUTOFMEMORY with
  // *out left unchanged.
  HRESULT CreateChain(std::int32_t width, std::int32_t height, std::shared_ptr<Chain>* out) override {
    try {
      *out = std::make_shared<MemoryChain>(width, height);
    } catch (const std::bad_alloc&) {
      return DDERR_OUTOFMEMORY;
    }
    return DD_OK;
  }
  bool GammaAvailable() override { return memory::Control().GammaAvailable(); }
  HRESULT GetGammaRamp(DDGAMMARAMP* ramp) override {
    *ramp = memory::Control().LastGammaRamp();
    return DD_OK;
  }
  HRESULT SetGammaRamp(const DDGAMMARAMP& ramp) override {
    memory::Control().RecordGamma(ramp);
    return DD_OK;
  }
  std::uint64_t OffscreenEpoch() override { return memory::Control().DisplayEpoch(); }
  void Undefined(const View& view) override { Undefine(view); }
  void CountSurface(int delta) override { memory::Control().CountSurface(delta); }
  void Close() override {}
};

// The stand-ins the tests' script plays in: each call is counted and may be made to fail with a
// chosen code (memory::Control().Fail) before it reaches the display's own object, which then
// does exactly what it does on a real display.
using memory::Op;

// Every wrapped call passes through here: counted, and failed if a matching script says so.
HRESULT Hit(Op op, unsigned target) {
  return memory::Control().Hit(op, target);
}

// Owns one reference to inner, released when the wrapper's own count reaches zero. The count
// starts at 1 for whoever receives the wrapper.
class ScriptedGamma final : public IDirectDrawGammaControl {
 public:
  ScriptedGamma(IDirectDrawGammaControl* inner, unsigned target) : inner_(inner), target_(target) {}
  std::uint32_t AddRef() override { return ++refs_; }
  // The destructor is private, so reaching zero here is the only way a wrapper is destroyed.
  std::uint32_t Release() override {
    const std::uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT GetGammaRamp(std::uint32_t flags, DDGAMMARAMP* ramp) override {
    if (HRESULT hr = Hit(Op::GetGammaRamp, target_); hr != DD_OK) return hr;
    return inner_->GetGammaRamp(flags, ramp);
  }
  HRESULT SetGammaRamp(std::uint32_t flags, const DDGAMMARAMP* ramp) override {
    if (HRESULT hr = Hit(Op::SetGammaRamp, target_); hr != DD_OK) return hr;
    return inner_->SetGammaRamp(flags, ramp);
  }

 private:
  ~ScriptedGamma() override { inner_->Release(); }
  IDirectDrawGammaControl* inner_;
  unsigned target_;
  std::atomic<std::uint32_t> refs_{1};
};

// Wraps one surface and scripts its calls under its target: primary, back buffer or off-screen.
class ScriptedSurface final : public IDirectDrawSurface {
 public:
  // Takes over one reference to `inner`.
  ScriptedSurface(IDirectDrawSurface* inner, unsigned target) : inner_(inner), target_(target) {}

  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override {
    const std::uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  // Own goes straight to the inner surface without being counted.
  IDirectDrawSurface* Own() override { return inner_->Own(); }

  HRESULT Flip(IDirectDrawSurface* target, std::uint32_t flags) override {
    if (HRESULT hr = Hit(Op::Flip, target_); hr != DD_OK) return hr;
    return inner_->Flip(target, flags);
  }
  HRESULT Blt(const RECT* dst, IDirectDrawSurface* src, const RECT* srcRect, std::uint32_t flags,
              const DDBLTFX* fx) override {
    // Every Blt is counted and scripted as Op::Fill, whatever its flags.
    if (HRESULT hr = Hit(Op::Fill, target_); hr != DD_OK) return hr;
    return inner_->Blt(dst, src, srcRect, flags, fx);
  }
  HRESULT BltFast(std::int32_t x, std::int32_t y, IDirectDrawSurface* src, const RECT* srcRect,
                  std::uint32_t trans) override {
    if (HRESULT hr = Hit(Op::BltFast, target_); hr != DD_OK) return hr;
    return inner_->BltFast(x, y, src, srcRect, trans);
  }
  HRESULT IsLost() override {
    if (HRESULT hr = Hit(Op::IsLost, target_); hr != DD_OK) return hr;
    return inner_->IsLost();
  }
  HRESULT Restore() override {
    if (HRESULT hr = Hit(Op::Restore, target_); hr != DD_OK) return hr;
    return inner_->Restore();
  }
  HRESULT GetDC(HDC* dc) override {
    if (HRESULT hr = Hit(Op::GetDC, target_); hr != DD_OK) return hr;
    return inner_->GetDC(dc);
  }
  // ReleaseDC and Unlock are never scripted, so the second half of a GetDC or Lock pair always
  // reaches the inner surface.
  HRESULT ReleaseDC(HDC dc) override { return inner_->ReleaseDC(dc); }
  HRESULT SetColorKey(std::uint32_t flags, const DDCOLORKEY* key) override {
    if (HRESULT hr = Hit(Op::SetColorKey, target_); hr != DD_OK) return hr;
    return inner_->SetColorKey(flags, key);
  }
  HRESULT Lock(const RECT* rect, DDSURFACEDESC* desc, std::uint32_t flags, void* event) override {
    if (HRESULT hr = Hit(Op::Lock, target_); hr != DD_OK) return hr;
    return inner_->Lock(rect, desc, flags, event);
  }
  HRESULT Unlock(void* rect) override { return inner_->Unlock(rect); }
  HRESULT GetAttachedSurface(const DDSCAPS* caps, IDirectDrawSurface** out) override {
    if (HRESULT hr = Hit(Op::GetAttachedSurface, target_); hr != DD_OK) return hr;
    const HRESULT hr = inner_->GetAttachedSurface(caps, out);
    if (hr != DD_OK) return hr;
    // One stand-in for the back buffer, as there is one back buffer: kept while this one lives.
    if (back_ == nullptr)
      back_ = new ScriptedSurface(*out, memory::kBack);
    else
      (*out)->Release();
    back_->AddRef();
    *out = back_;
    return DD_OK;
  }
  // Only the gamma interface is offered. Other iids fail before Hit, so they are neither counted
  // nor scriptable. On success, the inner's reference moves into the new wrapper.
  HRESULT QueryInterface(const GUID& iid, void** out) override {
    if (out == nullptr) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!(iid == IID_IDirectDrawGammaControl)) return E_NOINTERFACE;
    if (HRESULT hr = Hit(Op::QueryGamma, target_); hr != DD_OK) return hr;
    const HRESULT hr = inner_->QueryInterface(iid, out);
    if (hr == DD_OK)
      *out = static_cast<IDirectDrawGammaControl*>(
          new ScriptedGamma(static_cast<IDirectDrawGammaControl*>(*out), target_));
    return hr;
  }
  HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) override { return inner_->GetSurfaceDesc(desc); }

 private:
  ~ScriptedSurface() override {
    if (back_) back_->Release();
    inner_->Release();
  }
  IDirectDrawSurface* inner_;
  unsigned target_;
  ScriptedSurface* back_ = nullptr;  // the primary's: its back buffer's stand-in
  std::atomic<std::uint32_t> refs_{1};
};

// Display-object calls use kAnySurface, which Slot maps to -1. They are therefore counted in
// column 0 and hit by any armed fault for their op.
class ScriptedDisplay final : public IDirectDraw {
 public:
  explicit ScriptedDisplay(IDirectDraw* inner) : inner_(inner) {}
  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override {
    const std::uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT SetCooperativeLevel(forms::HWND window, std::uint32_t flags) override {
    if (HRESULT hr = Hit(Op::CooperativeLevel, memory::kAnySurface); hr != DD_OK) return hr;
    return inner_->SetCooperativeLevel(window, flags);
  }
  HRESULT SetDisplayMode(std::uint32_t width, std::uint32_t height, std::uint32_t bpp) override {
    if (HRESULT hr = Hit(Op::DisplayMode, memory::kAnySurface); hr != DD_OK) return hr;
    return inner_->SetDisplayMode(width, height, bpp);
  }
  // Bad arguments are rejected before Hit, so such calls are not counted. A surface is primary
  // only when DDSD_CAPS is set and its caps have DDSCAPS_PRIMARYSURFACE; otherwise it counts as
  // off-screen.
  HRESULT CreateSurface(const DDSURFACEDESC* desc, IDirectDrawSurface** out, void* outer) override {
    if (out == nullptr) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (desc == nullptr || desc->dwSize != sizeof(DDSURFACEDESC) || outer != nullptr)
      return DDERR_INVALIDPARAMS;
    const std::uint32_t caps = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps : 0;
    const bool primary = (caps & DDSCAPS_PRIMARYSURFACE) != 0;
    const unsigned target = primary ? memory::kPrimary : memory::kOffscreen;
    if (HRESULT hr = Hit(primary ? Op::CreatePrimary : Op::CreateOffscreen, target); hr != DD_OK) return hr;
    const HRESULT hr = inner_->CreateSurface(desc, out, outer);
    if (hr == DD_OK) *out = new ScriptedSurface(*out, target);
    return hr;
  }
  HRESULT GetCaps(DDCAPS* driver, DDCAPS* emulation) override {
    if (HRESULT hr = Hit(Op::GetCaps, memory::kAnySurface); hr != DD_OK) return hr;
    return inner_->GetCaps(driver, emulation);
  }

 private:
  ~ScriptedDisplay() override { inner_->Release(); }
  IDirectDraw* inner_;
  std::atomic<std::uint32_t> refs_{1};
};

}  // namespace

// Create is counted first. A null device means the default driver. A device GUID must map to an
// index below DeviceCount: with one device, index 0 is accepted and index 1 fails with
// DDERR_INVALIDPARAMS.
HRESULT CreateMemoryDisplay(const GUID* device, IDirectDraw** out) {
  if (HRESULT hr = memory::Control().Hit(memory::Op::Create, memory::kAnySurface); hr != DD_OK) return hr;
  if (device != nullptr) {
    const int index = DeviceIndex(*device);
    if (index < 0 || index >= memory::Control().DeviceCount()) return DDERR_INVALIDPARAMS;
  }
  *out = new ScriptedDisplay(NewDisplay(std::make_shared<MemoryDevice>()));
  return DD_OK;
}

// The default driver is reported first with a null GUID, then one entry per device. A callback
// returning 0 ends the enumeration early, still with DD_OK. The flags are ignored.
HRESULT MemoryEnumerate(LPDDENUMCALLBACKEXA callback, void* context, std::uint32_t /*flags*/) {
  if (callback == nullptr) return DDERR_INVALIDPARAMS;
  char primaryDescription[] = "Primary Display Driver";
  char primaryName[] = "display";
  if (callback(nullptr, primaryDescription, primaryName, context, nullptr) == 0) return DD_OK;
  const int devices = memory::Control().DeviceCount();
  for (int i = 0; i < devices; ++i) {
    GUID guid = DeviceGuid(i);
    const std::string description = "Memory Display " + std::to_string(i + 1);
    const std::string name = "memory" + std::to_string(i + 1);
    // The monitor handle is the number i + 1 cast to a pointer, so the first device gets 1 and no
    // handle is null.
    void* monitor = reinterpret_cast<void*>(static_cast<std::uintptr_t>(i + 1));
    if (callback(&guid, description.c_str(), name.c_str(), context, monitor) == 0) break;
  }
  return DD_OK;
}

}  // namespace detail

}  // namespace display
