// The display object and the surfaces both backends hand out. A surface is 32-bit memory; the
// backend's Device and Chain decide where the flipping chain lives, how a flip is shown and when
// memory counts as lost. Flip is one step of the frame cycle mapped in FrameMap.md.
// Drawing on the back buffer goes through its FrameLedger, which does only the pixel work whose
// result is not already there and tells the flip what changed; every other surface is drawn
// directly and carries a content version that names its pixels in the ledger's lists.
#include <atomic>
#include <new>
#include <vector>

#include "platform/display/Backend.h"
#include "platform/display/Compact.h"
#include "platform/display/Device.h"
#include "platform/display/FrameLedger.h"
#include "platform/text/Gdi.h"

namespace display::detail {

namespace {

constexpr std::int32_t kMaxSide = 16384;
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;  // 256 MB of pixels

// Content versions: every change of a surface's pixels takes a new one, unique in the process.
std::atomic<std::uint64_t> g_versions{0};
std::uint64_t NewVersion() {
  return ++g_versions;
}

class Surface;

// The primary surface's gamma control; it lives inside the surface and shares its references.
class GammaControl final : public IDirectDrawGammaControl {
 public:
  explicit GammaControl(Surface* owner) : owner_(owner) {}
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;
  HRESULT GetGammaRamp(std::uint32_t flags, DDGAMMARAMP* ramp) override;
  HRESULT SetGammaRamp(std::uint32_t flags, const DDGAMMARAMP* ramp) override;

 private:
  Surface* owner_;
};

class Surface final : public IDirectDrawSurface {
 public:
  // A surface of the flipping chain.
  Surface(std::shared_ptr<Device> device, Kind kind, std::shared_ptr<Chain> chain,
          std::shared_ptr<FrameLedger> ledger)
      : device_(std::move(device)), kind_(kind), chain_(std::move(chain)), ledger_(std::move(ledger)) {
    device_->CountSurface(1);
  }
  // An off-screen surface; throws std::bad_alloc when there is no memory for it.
  Surface(std::shared_ptr<Device> device, std::int32_t width, std::int32_t height)
      : device_(std::move(device)), kind_(Kind::Offscreen) {
    memory_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    own_ = View{memory_.data(), width, height, width};
    epoch_ = device_->OffscreenEpoch();
    device_->Undefined(own_);
    device_->CountSurface(1);
  }

  void Attach(Surface* back) { back_ = back; }

  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override {
    const std::uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT Flip(IDirectDrawSurface* target, std::uint32_t flags) override {
    if (kind_ != Kind::Primary) return DDERR_NOTFLIPPABLE;
    if ((target != nullptr && target->Own() != back_) || (flags & ~DDFLIP_WAIT) != 0)
      return DDERR_INVALIDPARAMS;
    if (chain_->Lost()) return DDERR_SURFACELOST;
    if (Busy() || back_->Busy()) return DDERR_SURFACEBUSY;
    if (!ledger_) return chain_->Flip(nullptr);
    const View drawn = chain_->Back();
    const HRESULT hr = chain_->Flip(&ledger_->Finish(drawn, chain_->Front()));
    if (hr == DD_OK) ledger_->Commit(drawn);
    return hr;
  }

  HRESULT Blt(const RECT* dst, IDirectDrawSurface* src, const RECT* srcRect, std::uint32_t flags,
              const DDBLTFX* fx) override {
    if ((flags & DDBLT_COLORFILL) == 0) return DDERR_UNSUPPORTED;  // only colour fills are offered
    if ((flags & ~(DDBLT_COLORFILL | DDBLT_WAIT)) != 0 || src != nullptr || srcRect != nullptr ||
        fx == nullptr || fx->dwSize != sizeof(DDBLTFX))
      return DDERR_INVALIDPARAMS;
    if (Lost()) return DDERR_SURFACELOST;
    if (Busy()) return DDERR_SURFACEBUSY;
    const View here = Pixels();
    const RECT r = dst ? *dst : Whole(here);
    if (!Inside(r, here.width, here.height)) return DDERR_INVALIDRECT;
    View view;
    if (HRESULT hr = BeginWrite(&view); hr != DD_OK) return hr;
    if (Ledgered())
      ledger_->Fill(view, chain_->Front(), r, fx->dwFillColor);
    else
      detail::Fill(view, r, fx->dwFillColor);
    EndWrite();
    return DD_OK;
  }

  HRESULT BltFast(std::int32_t x, std::int32_t y, IDirectDrawSurface* src, const RECT* srcRect,
                  std::uint32_t trans) override {
    if (src == nullptr || (trans & ~(DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT)) != 0)
      return DDERR_INVALIDPARAMS;
    IDirectDrawSurface* own = src->Own();
    if (own == nullptr) return DDERR_INVALIDOBJECT;
    auto* source = static_cast<Surface*>(own);  // only a Surface answers itself
    if (Lost() || source->Lost()) return DDERR_SURFACELOST;
    if (Busy() || source->Busy()) return DDERR_SURFACEBUSY;
    const bool keyed = (trans & DDBLTFAST_SRCCOLORKEY) != 0;
    if (keyed && !source->hasKey_) return DDERR_NOCOLORKEY;
    // Read the source before a copy-on-write of our own memory, so a blit within the primary sees
    // the picture it started from.
    const View from = source->Pixels();
    const RECT r = srcRect ? *srcRect : Whole(from);
    RECT to;
    if (!Inside(r, from.width, from.height) || !Moved(r, x, y, &to)) return DDERR_INVALIDRECT;
    const View here = Pixels();
    if (!Inside(to, here.width, here.height)) return DDERR_INVALIDRECT;
    View view;
    if (HRESULT hr = BeginWrite(&view); hr != DD_OK) return hr;
    const View read = source == this ? view : from;
    if (Ledgered() && source->kind_ == Kind::Offscreen) {
      ledger_->Blit(view, chain_->Front(), x, y, FrameLedger::Source{from, source->version_.load()}, r, keyed,
                    source->key_);
    } else {
      // From the flipping chain itself: what it reads and writes must first be the frame as drawn.
      if (Ledgered()) {
        if (source == this) ledger_->Write(view, chain_->Front(), r);
        ledger_->Write(view, chain_->Front(), to);
      }
      if (keyed)
        CopyKeyed(view, x, y, read, r, source->key_);
      else
        Copy(view, x, y, read, r);
    }
    EndWrite();
    return DD_OK;
  }

  HRESULT IsLost() override { return Lost() ? DDERR_SURFACELOST : DD_OK; }

  HRESULT Restore() override {
    if (Busy()) return DDERR_SURFACEBUSY;
    if (kind_ != Kind::Offscreen) {
      const HRESULT hr = chain_->Restore();
      if (ledger_) ledger_->Forget();
      return hr;
    }
    const std::uint64_t now = device_->OffscreenEpoch();
    if (epoch_.exchange(now) != now) {
      if (palette_ && !Expand()) return DDERR_OUTOFMEMORY;
      device_->Undefined(own_);
      version_ = NewVersion();
    }
    return DD_OK;
  }

  HRESULT GetDC(HDC* dc) override {
    if (dc == nullptr) return DDERR_INVALIDPARAMS;
    *dc = nullptr;
    if (Lost()) return DDERR_SURFACELOST;
    if (dcOut_) return DDERR_DCALREADYCREATED;
    if (locked_) return DDERR_SURFACEBUSY;
    View view;
    if (HRESULT hr = BeginWrite(&view); hr != DD_OK) return hr;
    dc_ = text::DC{};
    dc_.bits = text::Bits{view.pixels, view.width, view.height, view.pitch};
    if (Ledgered()) {
      dc_.beforeWrite = &Surface::BeforeDcWrite;
      dc_.context = this;
    }
    dcOut_ = true;
    *dc = &dc_;
    return DD_OK;
  }

  HRESULT ReleaseDC(HDC dc) override {
    if (!dcOut_ || dc != &dc_) return DDERR_INVALIDPARAMS;
    dcOut_ = false;
    dc_.bits = text::Bits{};
    EndWrite();
    return DD_OK;
  }

  HRESULT SetColorKey(std::uint32_t flags, const DDCOLORKEY* key) override {
    if (flags != DDCKEY_SRCBLT) return DDERR_UNSUPPORTED;  // source keys only
    if (key == nullptr) {
      hasKey_ = false;
      return DD_OK;
    }
    if (key->dwColorSpaceLowValue != key->dwColorSpaceHighValue) return DDERR_UNSUPPORTED;  // one value only
    key_ = key->dwColorSpaceLowValue;
    hasKey_ = true;
    return DD_OK;
  }

  HRESULT Lock(const RECT* rect, DDSURFACEDESC* desc, std::uint32_t /*flags*/, void* event) override {
    if (desc == nullptr || desc->dwSize != sizeof(DDSURFACEDESC) || event != nullptr)
      return DDERR_INVALIDPARAMS;
    if (Lost()) return DDERR_SURFACELOST;
    if (locked_ || dcOut_) return DDERR_SURFACEBUSY;
    const View here = Pixels();
    const RECT r = rect ? *rect : Whole(here);
    if (!Inside(r, here.width, here.height)) return DDERR_INVALIDRECT;
    View view;
    if (HRESULT hr = BeginWrite(&view); hr != DD_OK) return hr;
    if (Ledgered()) ledger_->Write(view, chain_->Front(), r);
    Describe(desc, view);
    desc->lpSurface = view.Row(r.top) + r.left;
    locked_ = true;
    return DD_OK;
  }

  HRESULT Unlock(void* /*rect*/) override {
    if (!locked_) return DDERR_NOTLOCKED;
    locked_ = false;
    EndWrite();
    return DD_OK;
  }

  HRESULT GetAttachedSurface(const DDSCAPS* caps, IDirectDrawSurface** out) override {
    if (caps == nullptr || out == nullptr) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (kind_ != Kind::Primary || (caps->dwCaps & DDSCAPS_BACKBUFFER) == 0) return DDERR_NOTFOUND;
    back_->AddRef();
    *out = back_;
    return DD_OK;
  }

  HRESULT QueryInterface(const GUID& iid, void** out) override {
    if (out == nullptr) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!(iid == IID_IDirectDrawGammaControl)) return E_NOINTERFACE;
    if (kind_ != Kind::Primary || !device_->GammaAvailable()) return E_NOINTERFACE;
    AddRef();
    *out = static_cast<IDirectDrawGammaControl*>(&gamma_);
    return DD_OK;
  }

  HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) override {
    if (desc == nullptr || desc->dwSize != sizeof(DDSURFACEDESC)) return DDERR_INVALIDPARAMS;
    Describe(desc, Pixels());
    return DD_OK;
  }

  IDirectDrawSurface* Own() override { return this; }
  Device& GetDevice() { return *device_; }

  // Holds the pixels as indices into the palette's colours (see Compact.h).
  bool Compact(CompactPalette& palette) {
    if (kind_ != Kind::Offscreen || Busy() || Lost() || !palette.Made() || palette_) return false;
    const auto& colours = palette.Shared();
    if (!colours) return false;
    if (shadow_ && shadow_ == colours) {
      // Taken out of its compact form only to be read (a key looked up): the indices still hold.
      bool same = true;
      for (std::size_t i = 0; i < memory_.size() && same; ++i) same = memory_[i] == ShadowColour(i);
      if (same) {
        palette_ = std::move(shadow_);
        std::vector<std::uint32_t>().swap(memory_);
        own_.pixels = nullptr;
        return true;  // the same pixels: the content version stays
      }
    }
    const int bytes = palette.IndexBytes();
    std::vector<std::uint8_t> index;
    try {
      index.resize(memory_.size() * static_cast<std::size_t>(bytes));
    } catch (const std::bad_alloc&) {
      return false;
    }
    std::uint32_t last = 0;
    std::int32_t e = -1;
    for (std::size_t i = 0; i < memory_.size(); ++i) {
      if (e < 0 || (memory_[i] & 0x00FFFFFFu) != last) {  // runs of one colour are looked up once
        last = memory_[i] & 0x00FFFFFFu;
        e = palette.Index(last);
      }
      if (e < 0) return false;  // a colour the palette lacks: the surface stays as it is
      if (bytes == 1)
        index[i] = static_cast<std::uint8_t>(e);
      else
        reinterpret_cast<std::uint16_t*>(index.data())[i] = static_cast<std::uint16_t>(e);
    }
    index_.swap(index);
    indexBytes_ = bytes;
    shadow_.reset();
    palette_ = colours;
    std::vector<std::uint32_t>().swap(memory_);
    own_.pixels = nullptr;
    // With an exact palette only the top byte can have changed (it is 0 in the palette), which no
    // blit reads: the content version stays. A reduced one moved colours a little: a new version.
    if (!palette.Exact()) version_ = NewVersion();
    return true;
  }
  bool Compacted() const { return palette_ != nullptr; }

 private:
  ~Surface() override {
    if (back_) back_->Release();
    device_->CountSurface(-1);
  }

  bool Busy() const { return locked_ || dcOut_; }
  bool Ledgered() const { return kind_ == Kind::Back && ledger_ != nullptr; }
  // The text layer is about to write r of the back buffer through our context.
  static void BeforeDcWrite(void* context, const RECT& r) {
    auto* self = static_cast<Surface*>(context);
    self->ledger_->Write(self->Pixels(), self->chain_->Front(), r);
  }
  bool Lost() { return kind_ == Kind::Offscreen ? epoch_ != device_->OffscreenEpoch() : chain_->Lost(); }

  View Pixels() {
    switch (kind_) {
      case Kind::Primary:
        return chain_->Front();
      case Kind::Back:
        return chain_->Back();
      case Kind::Offscreen:
        break;
    }
    if (palette_) {
      View compact = own_;
      compact.index = index_.data();
      compact.indexBytes = indexBytes_;
      compact.palette = palette_->data();
      return compact;
    }
    return own_;
  }
  // A compact surface back in 32-bit pixels (its palette's colours); false without the memory.
  bool Expand() {
    if (!palette_) return true;
    try {
      memory_.resize(index_.size() / static_cast<std::size_t>(indexBytes_));
    } catch (const std::bad_alloc&) {
      return false;
    }
    shadow_ = std::move(palette_);
    for (std::size_t i = 0; i < memory_.size(); ++i) memory_[i] = ShadowColour(i);
    own_.pixels = memory_.data();
    // The indices stay until the surface is made compact again, which then only checks them.
    return true;
  }
  std::uint32_t ShadowColour(std::size_t i) const {
    const std::size_t e =
        indexBytes_ == 1 ? index_[i] : reinterpret_cast<const std::uint16_t*>(index_.data())[i];
    return (*shadow_)[e];
  }
  HRESULT BeginWrite(View* view) {
    if (palette_ && !Expand()) return DDERR_OUTOFMEMORY;
    if (kind_ != Kind::Back) version_ = NewVersion();
    if (kind_ == Kind::Primary) {
      if (ledger_) ledger_->Forget();  // the newest frame is no longer the one the ledger made
      return chain_->BeginFrontWrite(view);
    }
    *view = Pixels();
    return DD_OK;
  }
  void EndWrite() {
    if (kind_ != Kind::Back) version_ = NewVersion();
    if (kind_ == Kind::Primary) chain_->EndFrontWrite();
  }

  void Describe(DDSURFACEDESC* desc, const View& view) const {
    desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc->dwWidth = static_cast<std::uint32_t>(view.width);
    desc->dwHeight = static_cast<std::uint32_t>(view.height);
    desc->lPitch = view.pitch * static_cast<std::int32_t>(sizeof(std::uint32_t));
    desc->ddpfPixelFormat = DDPIXELFORMAT{};
    desc->dwBackBufferCount = 0;
    switch (kind_) {
      case Kind::Primary:
        desc->dwFlags |= DDSD_BACKBUFFERCOUNT;
        desc->dwBackBufferCount = 1;
        desc->ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FRONTBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        break;
      case Kind::Back:
        desc->ddsCaps.dwCaps = DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        break;
      case Kind::Offscreen:
        desc->ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        break;
    }
  }

  std::atomic<std::uint32_t> refs_{1};
  std::shared_ptr<Device> device_;
  Kind kind_;
  std::shared_ptr<Chain> chain_;
  std::shared_ptr<FrameLedger> ledger_;  // the chain's, when drawing on the back buffer is ledgered
  std::atomic<std::uint64_t> version_{NewVersion()};
  Surface* back_ = nullptr;  // the primary's back buffer, one reference held
  std::vector<std::uint32_t> memory_;
  View own_;
  // Compact: one byte a pixel into the palette's colours, and memory_ empty (see Compact.h).
  std::vector<std::uint8_t> index_;
  int indexBytes_ = 1;
  std::shared_ptr<const std::vector<std::uint32_t>> palette_;
  std::shared_ptr<const std::vector<std::uint32_t>> shadow_;  // expanded: the palette index_ still follows
  std::atomic<std::uint64_t> epoch_{0};                       // off-screen: the loss epoch last restored in
  bool hasKey_ = false;
  std::uint32_t key_ = 0;
  bool locked_ = false, dcOut_ = false;
  text::DC dc_;
  GammaControl gamma_{this};
};

std::uint32_t GammaControl::AddRef() {
  return owner_->AddRef();
}
std::uint32_t GammaControl::Release() {
  return owner_->Release();
}

HRESULT GammaControl::GetGammaRamp(std::uint32_t /*flags*/, DDGAMMARAMP* ramp) {
  if (ramp == nullptr) return DDERR_INVALIDPARAMS;
  return owner_->GetDevice().GetGammaRamp(ramp);
}

HRESULT GammaControl::SetGammaRamp(std::uint32_t /*flags*/, const DDGAMMARAMP* ramp) {
  if (ramp == nullptr) return DDERR_INVALIDPARAMS;
  return owner_->GetDevice().SetGammaRamp(*ramp);
}

class Display final : public IDirectDraw {
 public:
  explicit Display(std::shared_ptr<Device> device) : device_(std::move(device)) {}

  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override {
    const std::uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT SetCooperativeLevel(forms::HWND window, std::uint32_t flags) override {
    if (flags != (DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)) return DDERR_INVALIDPARAMS;  // full screen only
    if (HRESULT hr = device_->SetCooperativeLevel(window, flags); hr != DD_OK) return hr;
    exclusive_ = true;
    return DD_OK;
  }

  HRESULT SetDisplayMode(std::uint32_t width, std::uint32_t height, std::uint32_t bpp) override {
    if (!exclusive_) return DDERR_NOEXCLUSIVEMODE;
    // Every depth is served by 32-bit memory: the picture is composed at 32 bits and shown as such.
    if (bpp != 16 && bpp != 24 && bpp != 32) return DDERR_INVALIDMODE;
    if (width == 0 || height == 0 || width > 8192 || height > 8192) return DDERR_INVALIDMODE;
    if (!chain_.expired()) return DDERR_SURFACEBUSY;  // the chain has the old mode's size
    if (HRESULT hr = device_->SetDisplayMode(width, height, bpp); hr != DD_OK) return hr;
    width_ = static_cast<std::int32_t>(width);
    height_ = static_cast<std::int32_t>(height);
    return DD_OK;
  }

  HRESULT CreateSurface(const DDSURFACEDESC* desc, IDirectDrawSurface** out, void* outer) override {
    if (out == nullptr) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (desc == nullptr || desc->dwSize != sizeof(DDSURFACEDESC) || outer != nullptr)
      return DDERR_INVALIDPARAMS;
    const std::uint32_t caps = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps : 0;
    if (caps & DDSCAPS_PRIMARYSURFACE) return CreatePrimary(*desc, caps, out);
    return CreateOffscreen(*desc, caps, out);
  }

  HRESULT GetCaps(DDCAPS* driver, DDCAPS* emulation) override {
    if ((driver == nullptr && emulation == nullptr) || (driver && driver->dwSize != sizeof(DDCAPS)) ||
        (emulation && emulation->dwSize != sizeof(DDCAPS)))
      return DDERR_INVALIDPARAMS;
    const std::uint32_t caps = DDCAPS_BLT | DDCAPS_BLTCOLORFILL | DDCAPS_COLORKEY;
    const std::uint32_t caps2 = device_->GammaAvailable() ? DDCAPS2_PRIMARYGAMMA : 0;
    for (DDCAPS* record : {driver, emulation}) {
      if (!record) continue;
      record->dwCaps = caps;
      record->dwCaps2 = caps2;
    }
    return DD_OK;
  }

 private:
  ~Display() override { device_->Close(); }

  HRESULT CreatePrimary(const DDSURFACEDESC& desc, std::uint32_t caps, IDirectDrawSurface** out) {
    if (!exclusive_) return DDERR_NOCOOPERATIVELEVELSET;
    if (width_ == 0) return DDERR_INVALIDMODE;
    if ((caps & (DDSCAPS_FLIP | DDSCAPS_COMPLEX)) != (DDSCAPS_FLIP | DDSCAPS_COMPLEX) ||
        (desc.dwFlags & DDSD_BACKBUFFERCOUNT) == 0)
      return DDERR_UNSUPPORTED;  // only the flipping chain is offered
    if (desc.dwBackBufferCount != 1 || (desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != 0)
      return DDERR_INVALIDPARAMS;
    if (!chain_.expired()) return DDERR_PRIMARYSURFACEALREADYEXISTS;
    std::shared_ptr<Chain> chain;
    if (HRESULT hr = device_->CreateChain(width_, height_, &chain); hr != DD_OK) return hr;
    Surface* primary = nullptr;
    Surface* back = nullptr;
    try {
      std::shared_ptr<FrameLedger> ledger;
      if (FrameLedgerOn()) ledger = std::make_shared<FrameLedger>(width_, height_);
      primary = new Surface(device_, Kind::Primary, chain, ledger);
      back = new Surface(device_, Kind::Back, chain, ledger);
    } catch (const std::bad_alloc&) {
      if (primary) primary->Release();
      return DDERR_OUTOFMEMORY;
    }
    primary->Attach(back);
    chain_ = chain;
    *out = primary;
    return DD_OK;
  }

  HRESULT CreateOffscreen(const DDSURFACEDESC& desc, std::uint32_t caps, IDirectDrawSurface** out) {
    if ((caps & ~DDSCAPS_OFFSCREENPLAIN) != 0) return DDERR_INVALIDPARAMS;
    if ((desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT)) return DDERR_INVALIDPARAMS;
    if (desc.dwWidth == 0 || desc.dwHeight == 0 || desc.dwWidth > kMaxSide || desc.dwHeight > kMaxSide ||
        static_cast<std::int64_t>(desc.dwWidth) * desc.dwHeight > kMaxPixels)
      return DDERR_INVALIDPARAMS;
    try {
      *out = new Surface(device_, static_cast<std::int32_t>(desc.dwWidth),
                         static_cast<std::int32_t>(desc.dwHeight));
    } catch (const std::bad_alloc&) {
      return DDERR_OUTOFMEMORY;
    }
    return DD_OK;
  }

  std::atomic<std::uint32_t> refs_{1};
  std::shared_ptr<Device> device_;
  bool exclusive_ = false;
  std::int32_t width_ = 0, height_ = 0;
  std::weak_ptr<Chain> chain_;
};

}  // namespace

IDirectDraw* NewDisplay(std::shared_ptr<Device> device) {
  return new Display(std::move(device));
}

GUID DeviceGuid(int index) {
  GUID g{0x534F5256u, static_cast<std::uint16_t>(index), 0x4444, {'S', 'o', 'r', 'v', 'a', 'n', 't', 'a'}};
  return g;
}

int DeviceIndex(const GUID& guid) {
  GUID probe = DeviceGuid(guid.Data2);
  return probe == guid ? guid.Data2 : -1;
}

}  // namespace display::detail

namespace display {

// Only the display's own surfaces answer themselves (a stand-in passes the question on).
bool KeepCompact(IDirectDrawSurface* surface, CompactPalette& palette) {
  IDirectDrawSurface* own = surface ? surface->Own() : nullptr;
  return own != nullptr && static_cast<detail::Surface*>(own)->Compact(palette);
}

bool IsCompact(IDirectDrawSurface* surface) {
  IDirectDrawSurface* own = surface ? surface->Own() : nullptr;
  return own != nullptr && static_cast<detail::Surface*>(own)->Compacted();
}

}  // namespace display
