// The Wayland display: a full-screen surface on every output of the compositor
// (PresenterDevice.h), and the one device it offers.
#include "platform/display/PresenterDevice.h"
#include "platform/wayland/Display.h"
#include "platform/wayland/Presenter.h"

namespace display::detail {

namespace {

// The buffers are ours for the whole show: only closing loses them.
using WaylandChain = PresenterChain<wayland::Presenter>;
using WaylandDevice = PresenterDevice<wayland::Presenter, wayland::Window, WaylandChain>;

}  // namespace

HRESULT CreateWaylandDevice(const GUID* device, std::shared_ptr<Device>* out) {
  // Every output shows the picture; a particular monitor's device is not offered.
  if (device != nullptr && DeviceIndex(*device) != 0) return DDERR_INVALIDPARAMS;
  *out = std::make_shared<WaylandDevice>(
      -1, [](wayland::Window& window, int) { return wayland::Presenter::Open(window); });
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
