// The one place that picks the display backend.
#include "platform/display/Backend.h"

#include <atomic>
#include <cctype>
#include <cstdlib>

#include "platform/display/Device.h"
#include "platform/display/Memory.h"
#include "platform/wayland/Display.h"

namespace display {

namespace {
std::atomic<BackendKind> g_backend{BackendKind::Sdl};
// These are process-wide choices. The ledger default is read from the environment once, at static
// initialisation.
std::atomic<bool> g_ledger{std::getenv("SORVANTA_FULL_REDRAW") == nullptr};

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts to unsigned char keep tolower defined for bytes above 0x7F.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}
}  // namespace

void UseBackend(BackendKind kind) {
  g_backend = kind;
}
void UseFrameLedger(bool on) {
  g_ledger = on;
}
bool FrameLedgerOn() {
  return g_ledger;
}
BackendKind CurrentBackend() {
  return g_backend;
}

HRESULT DirectDrawCreate(const GUID* device, IDirectDraw** out, void* outer) {
  // *out is cleared before the remaining checks, so a failing call leaves it null. A non-null
  // outer is refused.
  if (out == nullptr) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  if (outer != nullptr) return DDERR_INVALIDPARAMS;
  // The memory backend makes its own display. Otherwise the Wayland device is used when
  // wayland::Installed(), else the SDL device, and the device is then wrapped by NewDisplay.
  if (CurrentBackend() == BackendKind::Memory) return detail::CreateMemoryDisplay(device, out);
  std::shared_ptr<detail::Device> made;
  // The window system the show was started on draws the real display (Wayland, or SDL on X11).
  const HRESULT hr = wayland::Installed() ? detail::CreateWaylandDevice(device, &made)
                                          : detail::CreateSdlDevice(device, &made);
  if (hr != DD_OK) return hr;
  *out = detail::NewDisplay(std::move(made));
  return DD_OK;
}

DirectDrawEnumerateExAFunc LoadEnumerateEx(std::string_view library) {
  // Only the name "ddraw.dll", in any case, yields an entry point.
  if (!SameName(library, "ddraw.dll")) return nullptr;
  if (CurrentBackend() == BackendKind::Memory)
    return memory::Control().EnumerationAvailable() ? &detail::MemoryEnumerate : nullptr;
  if (wayland::Installed()) return &detail::WaylandEnumerate;
  return &detail::SdlEnumerate;
}

int MonitorCount() {
  if (CurrentBackend() == BackendKind::Memory) return memory::Control().MonitorCount();
  if (wayland::Installed()) return detail::WaylandMonitorCount();
  return detail::SdlMonitorCount();
}

void DeclareNarrowing(std::int32_t narrowest, std::int32_t barTop, std::int32_t rightKept) {
  // The in-memory display has one screen: nothing to narrow for.
  if (CurrentBackend() == BackendKind::Sdl) detail::SdlDeclareNarrowing(narrowest, barTop, rightKept);
}

bool ScreenSize(forms::HWND window, std::int32_t* width, std::int32_t* height) {
  std::int32_t w = 0, h = 0;
  if (CurrentBackend() == BackendKind::Memory) {
    const memory::Mode screen = memory::Control().ScreenSize();
    w = static_cast<std::int32_t>(screen.width);
    h = static_cast<std::int32_t>(screen.height);
  } else if (!detail::SdlScreenSize(window, &w, &h)) {
    return false;
  }
  // A size of zero or less counts as a failure. *width and *height are written only on success.
  if (w <= 0 || h <= 0) return false;
  *width = w;
  *height = h;
  return true;
}

}  // namespace display
