#pragma once
// TKGW, the weather gadget of the gadget bar: a still-image sprite whose picture is the gadget's
// box; each frame, after the box is drawn, DrawGadgetWeather draws the icons for now and for
// tomorrow from the icon strip (WeatherPicVCL) and writes the two temperature texts.
//
// The feed readers set the codes and texts on the main thread while the frame thread draws them:
// the codes are atomic whole numbers and the texts immutable strings swapped in whole
// (TSharedText), so a frame never reads a torn value and never waits for the writer.
#include <atomic>
#include <cstdint>
#include <string>

#include "gadgets/SharedText.h"
#include "sprites/FilmSprite.h"
#include "sprites/StillSprite.h"

namespace gadgets {

// The icon of "not available"; every code above the service's last (47) shows it.
inline constexpr std::int32_t kWeatherNotAvailable = 48;
inline constexpr std::int32_t kLastWeatherCode = 47;

// The frame of the icon strip for a condition code: the code itself for 0 … 47, the N/A icon for
// anything else (above 47 as the service's table has no such condition; below 0 as it names none).
constexpr std::int32_t WeatherIconFrame(std::int32_t code) {
  return code >= 0 && code <= kLastWeatherCode ? code : kWeatherNotAvailable;
}

// The degree sign that follows each temperature (U+00B0 in UTF-8).
inline constexpr const char* kDegreeSign = "\xC2\xB0";

class TKGW : public sprites::TKIM {
 public:
  // Where the icons and texts sit in the gadget, and the look of the texts.
  static constexpr std::int32_t kTodayIconX = 94, kTomorrowIconX = 206, kIconY = 8;
  static constexpr std::int32_t kTodayTextX = 153, kTomorrowTextX = 265, kTextY = 29;
  static constexpr int kFontHeight = 20;
  static constexpr int kFontWeight = 700;
  static constexpr display::Colour kTextColor = display::Rgb(255, 255, 255);

  explicit TKGW(forms::TComponent* AOwner);
  const char* ClassName() const override { return "TKGW"; }

  // One frame, on the frame thread, after DrawImage: the two icons, then the two texts. Without an
  // icon strip nothing is drawn; without a device context the icons are drawn and the texts not.
  void DrawGadgetWeather();

  // --- published properties; the setters store only a changed value ---
  sprites::TKMV* WeatherPicVCL() const { return FWeatherPicVCL; }
  void SetWeatherPicVCL(sprites::TKMV* Value) { FWeatherPicVCL = Value; }

  std::int32_t GetTodayCode() const { return FTodayCode.load(std::memory_order_acquire); }
  std::int32_t GetTomorrowCode() const { return FTomorrowCode.load(std::memory_order_acquire); }
  void SetTodayCode(std::int32_t Value);
  void SetTomorrowCode(std::int32_t Value);

  std::string GetTodayNow() const { return FTodayNow.Get(); }
  std::string GetTomorrowHi() const { return FTomorrowHi.Get(); }
  std::string GetTomorrowLow() const { return FTomorrowLow.Get(); }
  void SetTodayNow(const std::string& Value);
  void SetTomorrowHi(const std::string& Value);
  void SetTomorrowLow(const std::string& Value);

  // The feed worker's refresh schedule (minute changes counted on the worker's thread); the
  // gadget never reads it.
  std::atomic<std::int32_t> RefreshCount{0};

 private:
  void DrawIcon(std::atomic<std::int32_t>& code, std::int32_t x, std::int32_t y);

  sprites::TKMV* FWeatherPicVCL = nullptr;
  std::atomic<std::int32_t> FTodayCode{kWeatherNotAvailable};
  std::atomic<std::int32_t> FTomorrowCode{kWeatherNotAvailable};
  TSharedText FTodayNow{"NA"};
  TSharedText FTomorrowHi{"NA"};
  TSharedText FTomorrowLow{"NA"};
  // The texts are put together here each frame (low + "..." + high + "°"); its storage is kept,
  // so a frame allocates only when a value longer than any before arrives.
  std::string FText;
};

}  // namespace gadgets
