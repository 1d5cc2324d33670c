// The Wayland display: a full-screen surface on every output of the compositor. Surfaces are
// memory; the flipping chain's buffers belong to the presenter, which shows each flipped frame on
// the main thread (platform/wayland/Presenter.h).
#include <atomic>

#include "platform/display/Device.h"
#include "platform/forms/Forms.h"
#include "platform/wayland/Display.h"
#include "platform/wayland/Presenter.h"

namespace display::detail {

namespace {

class WaylandChain final : public Chain {
 public:
  explicit WaylandChain(std::shared_ptr<wayland::Presenter> presenter) : presenter_(std::move(presenter)) {}

  View Front() override { return ViewOf(presenter_->Front()); }
  View Back() override { return ViewOf(presenter_->Back()); }

  HRESULT Flip(const std::vector<RECT>* changed) override {
    switch (presenter_->Flip(changed)) {
      case wayland::Presenter::FlipResult::Done:
        return DD_OK;
      case wayland::Presenter::FlipResult::Busy:
        return DDERR_WASSTILLDRAWING;
      case wayland::Presenter::FlipResult::Closed:
        break;
    }
    return DDERR_SURFACELOST;
  }

  // The buffers are ours for the whole show: only closing loses them.
  bool Lost() override { return presenter_->Closed(); }
  HRESULT Restore() override { return presenter_->Closed() ? DDERR_NOEXCLUSIVEMODE : DD_OK; }

  HRESULT BeginFrontWrite(View* view) override {
    std::uint32_t* p = presenter_->BeginFrontWrite();
    if (!p) return presenter_->Closed() ? DDERR_SURFACELOST : DDERR_WASSTILLDRAWING;
    *view = ViewOf(p);
    return DD_OK;
  }
  void EndFrontWrite() override { presenter_->EndFrontWrite(); }

 private:
  View ViewOf(std::uint32_t* p) const {
    return View{p, presenter_->Width(), presenter_->Height(), presenter_->Width()};
  }

  std::shared_ptr<wayland::Presenter> presenter_;
};

class WaylandDevice final : public Device {
 public:
  WaylandDevice() {
    for (int i = 0; i < 256; ++i)
      ramp_.red[i] = ramp_.green[i] = ramp_.blue[i] = static_cast<std::uint16_t>(i * 257);
  }
  ~WaylandDevice() override { Close(); }

  HRESULT SetCooperativeLevel(forms::HWND window, std::uint32_t /*flags*/) override {
    wayland::Window* w = wayland::Window::From(window);
    if (!w) return DDERR_INVALIDPARAMS;  // only a form's window can go full screen
    if (presenter_ && w->Attached() == presenter_.get()) return DD_OK;
    if (w->Attached()) return DDERR_NOEXCLUSIVEMODE;  // another display has this window
    if (presenter_) presenter_->Close();
    presenter_ = wayland::Presenter::Open(*w);
    if (!presenter_) {
      // The reason has been told on stderr; a show without a surface would wait for input that
      // can never come, so the application ends instead.
      forms::Application().Terminate();
      return DDERR_GENERIC;
    }
    presenter_->SetGamma(ramp_);
    return DD_OK;
  }

  HRESULT SetDisplayMode(std::uint32_t width, std::uint32_t height, std::uint32_t /*bpp*/) override {
    if (!presenter_ || presenter_->Closed()) return DDERR_NOEXCLUSIVEMODE;
    return presenter_->SetMode(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height))
               ? DD_OK
               : DDERR_OUTOFMEMORY;
  }

  HRESULT CreateChain(std::int32_t width, std::int32_t height, std::shared_ptr<Chain>* out) override {
    if (!presenter_ || presenter_->Closed()) return DDERR_NOEXCLUSIVEMODE;
    if (presenter_->Width() != width || presenter_->Height() != height) return DDERR_INVALIDMODE;
    *out = std::make_shared<WaylandChain>(presenter_);
    return DD_OK;
  }

  // The ramp is applied as frames are shown, as under X11.
  bool GammaAvailable() override { return true; }
  HRESULT GetGammaRamp(DDGAMMARAMP* ramp) override {
    *ramp = ramp_;
    return DD_OK;
  }
  HRESULT SetGammaRamp(const DDGAMMARAMP& ramp) override {
    ramp_ = ramp;
    if (presenter_) presenter_->SetGamma(ramp);
    return DD_OK;
  }

  void Undefined(const View& view) override { Fill(view, Whole(view), 0); }

  void Close() override {
    if (presenter_) presenter_->Close();
    presenter_.reset();
  }

 private:
  std::shared_ptr<wayland::Presenter> presenter_;
  DDGAMMARAMP ramp_;
};

}  // namespace

HRESULT CreateWaylandDevice(const GUID* device, std::shared_ptr<Device>* out) {
  // Every output shows the picture; a particular monitor's device is not offered.
  if (device != nullptr && DeviceIndex(*device) != 0) return DDERR_INVALIDPARAMS;
  *out = std::make_shared<WaylandDevice>();
  return DD_OK;
}

HRESULT WaylandEnumerate(LPDDENUMCALLBACKEXA callback, void* context, std::uint32_t /*flags*/) {
  if (callback == nullptr) return DDERR_INVALIDPARAMS;
  // One device that shows the picture on every output.
  char description[] = "Primary Display Driver";
  char name[] = "display";
  callback(nullptr, description, name, context, nullptr);
  return DD_OK;
}

int WaylandMonitorCount() {
  return static_cast<int>(wayland::Outputs().size());
}

}  // namespace display::detail
