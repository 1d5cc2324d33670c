// The SDL display: one full-screen window on the desktop (PresenterDevice.h), the device list and
// the screen's size as SDL reports them.
#include <SDL.h>

#include <atomic>
#include <string>

#include "platform/display/PresenterDevice.h"
#include "platform/sdl/Presenter.h"
#include "platform/sdl/ScreenSize.h"
#include "platform/sdl/Video.h"
#include "platform/sdl/Window.h"

namespace display::detail {

namespace {

// SDL's presenter also loses its buffers when its renderer is reset, and a minimized window has
// nothing to show on until it is back.
class SdlChain final : public PresenterChain<sdl::Presenter> {
 public:
  explicit SdlChain(std::shared_ptr<sdl::Presenter> presenter)
      : PresenterChain(std::move(presenter)), epoch_(presenter_->LossEpoch()) {}

  bool Lost() override { return presenter_->Closed() || epoch_ != presenter_->LossEpoch(); }

  HRESULT Restore() override {
    if (presenter_->Closed()) return DDERR_NOEXCLUSIVEMODE;
    if (presenter_->Minimized()) return DDERR_WRONGMODE;
    epoch_ = presenter_->LossEpoch();
    return DD_OK;
  }

 private:
  std::atomic<std::uint64_t> epoch_;  // read by IsLost on any thread, written by Restore
};

using SdlDevice = PresenterDevice<sdl::Presenter, sdl::Window, SdlChain>;

}  // namespace

HRESULT CreateSdlDevice(const GUID* device, std::shared_ptr<Device>* out) {
  if (!sdl::EnsureVideo()) return DDERR_GENERIC;
  int display = -1;
  if (device != nullptr) {
    display = DeviceIndex(*device);
    if (display < 0 || display >= SDL_GetNumVideoDisplays()) return DDERR_INVALIDPARAMS;
  }
  *out = std::make_shared<SdlDevice>(
      display, [](sdl::Window& window, int screen) { return sdl::Presenter::Open(window, screen); });
  return DD_OK;
}

HRESULT SdlEnumerate(LPDDENUMCALLBACKEXA callback, void* context, std::uint32_t /*flags*/) {
  if (callback == nullptr) return DDERR_INVALIDPARAMS;
  char description[] = "Primary Display Driver";
  char name[] = "display";
  if (callback(nullptr, description, name, context, nullptr) == 0) return DD_OK;
  const int displays = sdl::EnsureVideo() ? SDL_GetNumVideoDisplays() : 0;
  for (int i = 0; i < displays; ++i) {
    GUID guid = DeviceGuid(i);
    const char* label = SDL_GetDisplayName(i);
    const std::string desc = label ? label : "Display " + std::to_string(i + 1);
    const std::string id = "display" + std::to_string(i + 1);
    void* monitor = reinterpret_cast<void*>(static_cast<std::uintptr_t>(i + 1));
    if (callback(&guid, desc.c_str(), id.c_str(), context, monitor) == 0) break;
  }
  return DD_OK;
}

bool SdlScreenSize(forms::HWND window, std::int32_t* width, std::int32_t* height) {
  sdl::Window* w = sdl::Window::From(window);
  return w != nullptr && sdl::ScreenSize(w->Get(), width, height);
}

void SdlDeclareNarrowing(std::int32_t narrowest, std::int32_t barTop, std::int32_t rightKept) {
  sdl::Presenter::SetNarrowing(sdl::Narrowing{narrowest, barTop, rightKept});
}

int SdlMonitorCount() {
  if (!sdl::EnsureVideo()) return 0;
  const int n = SDL_GetNumVideoDisplays();
  return n > 0 ? n : 0;
}

}  // namespace display::detail
