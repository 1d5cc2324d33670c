#pragma once
// TKGC, the clock of the gadget bar: a still-image sprite whose picture is the clock's box; each
// frame, after the box is drawn, DrawGadgetClock writes the local time without seconds in the
// user's locale convention, centred in the box, with a blinking colon and any suffix after the
// minutes (the 12-hour marker) in grey. The text is placed from the engine's screen size, so the
// scene puts the box at the bottom-right corner where the text lands.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/locale/TimeFormat.h"
#include "sprites/StillSprite.h"

namespace gadgets {

// Splits `text` at the first `separator`: `part` is what comes before it, the result what comes
// after it. Without the separator the part is empty and the result is the whole text. The start
// marker "BEGIN" means: search from the first character (the only marker the gadgets use; any
// other marker is searched for first, and the text after it is split).
std::string_view Parse1(std::string_view text, std::string_view startMarker, std::string_view separator,
                        std::string_view& part);

class TKGC : public sprites::TKIM {
 public:
  // The box's place from the screen's bottom-right corner and the look of the text.
  static constexpr std::int32_t kBoxLeftFromRight = 113;
  static constexpr std::int32_t kTextTopFromBottom = 42;
  static constexpr std::int32_t kBoxWidth = 106;
  static constexpr int kFontHeight = 22;
  static constexpr int kFontWeight = 700;
  static constexpr display::Colour kMainColor = display::Rgb(255, 255, 255);
  static constexpr display::Colour kSuffixColor = display::Rgb(128, 128, 128);
  static constexpr std::int32_t kBlinkWindowMs = 500;  // the colon shows this long after each second
  static constexpr std::size_t kLongFormat = 5;        // a longer time text has a suffix
  static constexpr int kTimeTextSize = 256;

  explicit TKGC(forms::TComponent* AOwner);
  const char* ClassName() const override { return "TKGC"; }

  // One frame, on the frame thread, after DrawImage: reads the local time once, formats it in the
  // locale for times and draws it. Without a device context nothing is drawn and the blink
  // counter holds.
  void DrawGadgetClock();

  // The drawing of one frame's time text, given the local time's seconds (DrawGadgetClock's second
  // half; the tests give it the texts of locales this machine does not have).
  void DrawTimeText(std::string_view timeText, std::int32_t second);

  // The locale whose time format the clock uses; nullptr (the default) follows the calling
  // thread's locale for times, as the show does.
  void SetTimeLocale(locale::LCID Value) { FTimeLocale = Value; }
  // Where the local time comes from (the platform's clock unless a test sets another).
  void SetLocalTimeSource(void (*Source)(locale::SYSTEMTIME*)) { FLocalTime = Source; }

  // --- what the tests look at ---
  std::int32_t BlinkCounter() const { return FBlinkCounter; }
  std::int32_t LastSecond() const { return FLastSecond; }

 private:
  std::int32_t FBlinkCounter = 0;
  std::int32_t FCurrentSecond = 0;
  std::int32_t FLastSecond = 0;
  locale::LCID FTimeLocale = nullptr;
  void (*FLocalTime)(locale::SYSTEMTIME*) = locale::GetLocalTime;
  char FTimeText[kTimeTextSize] = {};
  char FPiece[kTimeTextSize + 2] = {};  // hours with their colon and minutes, measured piece by piece
};

}  // namespace gadgets
