// TKss: brightness through the display's gamma ramp.
#include <algorithm>

#include "engine/Engine.h"

namespace engine {

namespace {

// Entry i of a ramp with the given step. It saturates at full output: a ramp that wrapped past
// 65535 would fall back towards black in the middle and garble the picture.
std::uint16_t RampEntry(int i, std::int32_t step) {
  const std::int64_t value = static_cast<std::int64_t>(i) * step;
  return static_cast<std::uint16_t>(std::clamp<std::int64_t>(value, 0, 65535));
}

}  // namespace

void TKss::SetBrightnessEnabled(bool Value) {
  if (Value == FBrightnessEnabled) return;
  if (!Value) {
    FBrightnessEnabled = false;
    FGammaControl.Reset();
    return;
  }
  // No display (a failed open): no gamma control either.
  if (!FDD || !FDDPRIM) {
    FBrightnessEnabled = false;
    return;
  }
  if (FDDPRIM.Lost()) {
    FBrightnessEnabled = false;
    Report("Lost surface", false);
    return;
  }
  if (!FDD.GammaOffered()) return;
  FBrightnessEnabled = true;
  if (FDDPRIM.OpenGamma(&FGammaControl) != display::Result::Ok) FBrightnessEnabled = false;
}

void TKss::SetRGB(std::int32_t Value) {
  SetBrightnessEnabled(true);
  if (!FBrightnessEnabled) return;
  FSettings.Brightness = Value;
  WriteRamp(Value, Value, Value);
}

void TKss::SetLinearRGB(std::int32_t Red, std::int32_t Green, std::int32_t Blue) {
  SetBrightnessEnabled(true);
  if (!FBrightnessEnabled) return;
  WriteRamp(Red, Green, Blue);
}

void TKss::WriteRamp(std::int32_t Red, std::int32_t Green, std::int32_t Blue) {
  display::GammaRamp ramp{};
  // Only proves that the control answers; the ramp read is not used.
  if (FGammaControl.Read(&ramp) != display::Result::Ok) {
    Report("Cannot GetGammaRamp", true);
    return;
  }
  for (int i = 0; i < 256; ++i) {
    ramp.red[i] = RampEntry(i, Red);
    ramp.green[i] = RampEntry(i, Green);
    ramp.blue[i] = RampEntry(i, Blue);
  }
  if (FGammaControl.Write(ramp) != display::Result::Ok) {
    Report("Cannot SetGammaRamp", true);
    return;
  }
  SetBrightnessEnabled(false);
}

}  // namespace engine
