#pragma once
// The device of a display whose flipping chain belongs to a window's presenter: the SDL display
// (platform/sdl/Presenter.h) and the Wayland display (platform/wayland/Presenter.h) differ only in
// the presenter and window types, how a presenter is opened and when the chain counts as lost, so
// both are this one template (SdlBackend.cpp, WaylandBackend.cpp). The surfaces are memory; the
// presenter shows each flipped frame on the main thread.
#include <memory>
#include <vector>

#include "platform/display/Device.h"
#include "platform/forms/Forms.h"

namespace display::detail {

// The presenter's two buffers as the flipping chain. Only closing the presenter loses them; a
// backend whose presenter can lose its buffers otherwise says so in Lost and Restore.
template <class Presenter>
class PresenterChain : public Chain {
 public:
  explicit PresenterChain(std::shared_ptr<Presenter> presenter) : presenter_(std::move(presenter)) {}

  View Front() override { return ViewOf(presenter_->Front()); }
  View Back() override { return ViewOf(presenter_->Back()); }

  HRESULT Flip(const std::vector<RECT>* changed) override {
    switch (presenter_->Flip(changed)) {
      case Presenter::FlipResult::Done:
        return DD_OK;
      case Presenter::FlipResult::Busy:
        return DDERR_WASSTILLDRAWING;
      case Presenter::FlipResult::Closed:
        break;
    }
    return DDERR_SURFACELOST;
  }

  bool Lost() override { return presenter_->Closed(); }
  HRESULT Restore() override { return presenter_->Closed() ? DDERR_NOEXCLUSIVEMODE : DD_OK; }

  HRESULT BeginFrontWrite(View* view) override {
    std::uint32_t* p = presenter_->BeginFrontWrite();
    if (!p) return presenter_->Closed() ? DDERR_SURFACELOST : DDERR_WASSTILLDRAWING;
    *view = ViewOf(p);
    return DD_OK;
  }
  void EndFrontWrite() override { presenter_->EndFrontWrite(); }

 protected:
  View ViewOf(std::uint32_t* p) const {
    return View{p, presenter_->Width(), presenter_->Height(), presenter_->Width()};
  }

  std::shared_ptr<Presenter> presenter_;
};

// `ChainType` is the backend's chain over the presenter; `open` makes a presenter for a window on
// the device's display (-1: the default).
template <class Presenter, class Window, class ChainType>
class PresenterDevice final : public Device {
 public:
  using Opener = std::shared_ptr<Presenter> (*)(Window& window, int display);

  PresenterDevice(int display, Opener open) : display_(display), open_(open) {
    for (int i = 0; i < 256; ++i)
      ramp_.red[i] = ramp_.green[i] = ramp_.blue[i] = static_cast<std::uint16_t>(i * 257);
  }
  ~PresenterDevice() override { Close(); }

  HRESULT SetCooperativeLevel(forms::HWND window, std::uint32_t /*flags*/) override {
    Window* w = Window::From(window);
    if (!w) return DDERR_INVALIDPARAMS;  // only a form's window of this window system can go full screen
    if (presenter_ && w->Attached() == presenter_.get()) return DD_OK;
    if (w->Attached()) return DDERR_NOEXCLUSIVEMODE;  // another display has this window
    if (presenter_) presenter_->Close();
    presenter_ = open_(*w, display_);
    if (!presenter_) {
      // The reason has been told on stderr; a show without a window would wait for input that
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
    *out = std::make_shared<ChainType>(presenter_);
    return DD_OK;
  }

  // The ramp is applied as frames are shown, so it is always there and never touches the desktop.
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
  int display_;
  Opener open_;
  std::shared_ptr<Presenter> presenter_;
  DDGAMMARAMP ramp_;
};

}  // namespace display::detail
