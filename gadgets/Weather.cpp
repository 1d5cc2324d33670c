#include "gadgets/Weather.h"

#include "engine/Engine.h"
#include "gadgets/Clock.h"

namespace gadgets {

TKGW::TKGW(forms::TComponent* AOwner) : TKIM(AOwner) {
  FText.reserve(64);  // room for any ordinary temperature pair, made once
}

void TKGW::SetTodayCode(std::int32_t Value) {
  FTodayCode.store(Value, std::memory_order_release);
}
void TKGW::SetTomorrowCode(std::int32_t Value) {
  FTomorrowCode.store(Value, std::memory_order_release);
}
void TKGW::SetTodayNow(const std::string& Value) {
  FTodayNow.Set(Value);
}
void TKGW::SetTomorrowHi(const std::string& Value) {
  FTomorrowHi.Set(Value);
}
void TKGW::SetTomorrowLow(const std::string& Value) {
  FTomorrowLow.Set(Value);
}

void TKGW::DrawIcon(std::atomic<std::int32_t>& code, std::int32_t x, std::int32_t y) {
  FWeatherPicVCL->SetShowX(x);
  FWeatherPicVCL->SetShowY(y);
  std::int32_t value = code.load(std::memory_order_acquire);
  if (value > kLastWeatherCode) {
    // The code keeps 48 afterwards, unless the feed has set a new one meanwhile: that one stays.
    code.compare_exchange_strong(value, kWeatherNotAvailable, std::memory_order_acq_rel);
    value = kWeatherNotAvailable;
  }
  FWeatherPicVCL->SetNumberFrame(WeatherIconFrame(value));
  FWeatherPicVCL->DrawMovie();
}

void TKGW::DrawGadgetWeather() {
  const std::int32_t x = FShowX, y = FShowY;
  FKss = Engine();
  if (!FWeatherPicVCL) return;
  DrawIcon(FTodayCode, x + kTodayIconX, y + kIconY);
  DrawIcon(FTomorrowCode, x + kTomorrowIconX, y + kIconY);

  if (!FKss || !FKss->BackSurface()) return;
  display::Drawing dc(FKss->BackSurface());
  if (dc.Opened() != display::Result::Ok) return;  // the icons without their texts
  // Each value is taken whole once: a feed that sets new ones meanwhile changes the next frame.
  const TSharedText::Value now = FTodayNow.Load();
  const TSharedText::Value low = FTomorrowLow.Load();
  const TSharedText::Value high = FTomorrowHi.Load();

  dc.Font("Arial", kFontHeight, kFontWeight);
  dc.TextColour(kTextColor);
  FText.assign(*now).append(kDegreeSign);
  dc.Text(x + kTodayTextX, y + kTextY, FText);
  FText.assign(*low).append("...").append(*high).append(kDegreeSign);
  dc.Text(x + kTomorrowTextX, y + kTextY, FText);
}

}  // namespace gadgets
