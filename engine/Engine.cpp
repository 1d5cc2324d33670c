// TKss: the component, opening and closing the display, the activation hooks and error reporting.
#include "engine/Engine.h"

#include <algorithm>

#include "platform/display/Backend.h"
#include "platform/sound/Sound.h"

namespace engine {

namespace {

// The application's event slots hold these, so that the engine can tell its own hooks from
// anyone else's and take only its own away.
struct IdleHook {
  TKss* engine;
  void operator()(forms::TObject* Sender, bool& Done) const { engine->GameLoop(Sender, Done); }
};
struct ActivateHook {
  TKss* engine;
  void operator()(forms::TObject* Sender) const { engine->AppActivate(Sender); }
};
struct DeactivateHook {
  TKss* engine;
  void operator()(forms::TObject* Sender) const { engine->AppDeactivate(Sender); }
};

template <class Hook, class Slot>
bool HookedBy(const Slot& slot, const TKss* engine) {
  const Hook* hook = slot.template target<Hook>();
  return hook != nullptr && hook->engine == engine;
}

}  // namespace

TKss::TKss(forms::TForm* AOwner) : forms::TPanel(AOwner), FOwnerForm(AOwner) {}

TKss::TKss(forms::TComponent* AOwner) : forms::TPanel(AOwner) {}

TKss::~TKss() {
  // The owner disables the engine before it goes. Should it not have, the timer thread and the
  // application's hooks must still not outlive the engine they call.
  SetTimerEnabled(false);
  if (FEnabled) {
    FEnabled = false;
    CloseDirectDraw();
  }
  UnhookAll();
}

void TKss::SetWidthScreen(std::int32_t Value) {
  FWidthScreen = Value;
  SetWidth(Value);
}

void TKss::SetHeightScreen(std::int32_t Value) {
  FHeightScreen = Value;
  SetHeight(Value);
}

bool TKss::ScreenSize(std::int32_t* Width, std::int32_t* Height) {
  forms::HWND window = FOwnerForm != nullptr ? FOwnerForm->Handle() : nullptr;
  return display::ScreenSize(window, Width, Height);
}

void TKss::DeclareNarrowing(std::int32_t Narrowest, std::int32_t BarTop, std::int32_t RightKept) {
  display::DeclareNarrowing(Narrowest, BarTop, RightKept);
}

void TKss::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  if (!Value) {
    FEnabled = false;
    CloseDirectDraw();
    return;
  }
  FEnabled = true;
  SetRegistry();
  OpenDirectDraw();
  ClearBackSurface();
  FlipSurfaces();
  // The dialog's fader stores 0 to 256, 256 being full brightness with the display's own ramp
  // left alone; any other level is written, so a dimmed setting takes effect. A hand-edited level
  // outside that range is shown as the nearest end of it (a level far above 256 would wash the
  // hearth out to white); the stored level itself stays as the user wrote it.
  const std::int32_t stored = FSettings.Brightness;
  const std::int32_t shown = std::clamp<std::int32_t>(stored, 0, 256);
  if (shown != 256) SetRGB(shown);
  FSettings.Brightness = stored;
  // Likewise the volume: a hand-edited level past either end is that end (a negative one would
  // otherwise wrap round to the loudest).
  SetMasterMixVolume(static_cast<std::uint32_t>(std::clamp<std::int32_t>(FSettings.SoundVolume, 0, 256)));
}

void TKss::OpenDirectDraw() {
  if (FUseIdle) HookIdle();
  HookActivation();

  if (FOwnerForm != nullptr) {
    FOwnerForm->SetBorderStyle(forms::TBorderStyle::bsNone);
    FOwnerForm->Color = forms::TColor::clBlack;
  }
  Color = forms::TColor::clBlack;
  Hide();

  if (FDualMonitor) {
    if (display::MonitorCount() < 2) {
      Report("This program work only in dual monitor system!", false);
      return;
    }
    FDeviceCount = 0;
    FDeviceKept = false;
    FDeviceGuid = display::DeviceId{};
    if (EnumerateScreens() == display::Result::Failed) Report("ERROR EnumerateScreens", false);
    const display::DeviceId kept = FDeviceGuid;
    if (display::Display::Open(FDeviceKept ? &kept : nullptr, &FDD) != display::Result::Ok) {
      Report("Error DirectDrawCreate on secondary monitor", true);
      return;
    }
  } else if (display::Display::Open(nullptr, &FDD) != display::Result::Ok) {
    Report("Error DirectDrawCreate", true);
    return;
  }

  if (!FDefineFormHandle || FDDForm == nullptr) FDDForm = FOwnerForm;
  forms::HWND window = FDDForm != nullptr ? FDDForm->Handle() : nullptr;
  if (FDD.TakeWindow(window) != display::Result::Ok) {
    Report("Error SetCooperativeLevel", true);
    return;
  }
  if (FDD.SetMode(static_cast<std::uint32_t>(FWidthScreen.load()),
                  static_cast<std::uint32_t>(FHeightScreen.load()),
                  static_cast<std::uint32_t>(FColorDepth)) != display::Result::Ok) {
    Report("Error SetDisplayMode", true);
    return;
  }

  if (FDD.OpenChain(&FDDPRIM) != display::Result::Ok) {
    Report("Error CreatePrimarySurface", true);
    return;
  }

  if (FDDPRIM.BackBuffer(&FDDBACK) != display::Result::Ok) Report("Error CreateBackSurface", true);
}

display::Result TKss::EnumerateScreens() {
  return display::ListDevices(&TKss::EnumerateCallback, this);
}

bool TKss::EnumerateCallback(const display::DeviceId* device, void* context) {
  auto* self = static_cast<TKss*>(context);
  ++self->FDeviceCount;
  if (self->FDeviceCount == 3 && device != nullptr) {
    self->FDeviceGuid = *device;
    self->FDeviceKept = true;
  }
  return true;  // go on
}

void TKss::CloseDirectDraw() {
  SetTimerEnabled(false);  // returns once a running tick has finished
  UnhookIdle();
  ReleaseSprites();
  // A gamma control outlives no display: the next display would otherwise be written through
  // the control of this one.
  SetBrightnessEnabled(false);
  FDDBACK.Reset();
  FDDPRIM.Reset();
  FDD.Reset();
}

void TKss::SetErrorResult(const std::string& Value) {
  FErrorResult = Value;
}

std::string TKss::GetErrorResult() const {
  return FErrorResult;
}

void TKss::Report(const std::string& Text, bool CloseFirst) {
  SetErrorResult(Text);
  if (CloseFirst) CloseDirectDraw();
  if (OnError) OnError(this);
}

void TKss::HookIdle() {
  forms::Application().OnIdle = IdleHook{this};
}

void TKss::UnhookIdle() {
  auto& app = forms::Application();
  if (HookedBy<IdleHook>(app.OnIdle, this)) app.OnIdle = nullptr;
}

void TKss::HookActivation() {
  auto& app = forms::Application();
  app.OnDeactivate = DeactivateHook{this};
  app.OnActivate = ActivateHook{this};
}

void TKss::UnhookAll() {
  UnhookIdle();
  auto& app = forms::Application();
  if (HookedBy<ActivateHook>(app.OnActivate, this)) app.OnActivate = nullptr;
  if (HookedBy<DeactivateHook>(app.OnDeactivate, this)) app.OnDeactivate = nullptr;
}

void TKss::AppDeactivate(forms::TObject*) {
  FActive = false;
  UnhookIdle();
  SetTimerEnabled(false);
}

void TKss::AppActivate(forms::TObject*) {
  FActive = true;
  if (FUseIdle) HookIdle();
  SetTimerEnabled(true);
}

void TKss::FullExit() {
  if (FOwnerForm == nullptr) return;
  FOwnerForm->Hide();
  FOwnerForm->SetBorderStyle(forms::TBorderStyle::bsSizeable);
  FOwnerForm->SetHeight(20);
  FOwnerForm->SetWidth(20);
  FOwnerForm->Close();
}

}  // namespace engine
