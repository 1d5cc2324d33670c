#pragma once
// TKGR, the news ticker of the gadget bar: a still-image sprite whose picture is the ticker's box;
// each frame, after the box is drawn, DrawRssNews writes the channel's title in grey and lets the
// news line creep from right to left through a fixed window, two pixels a frame, starting again
// from the right once it has passed.
//
// The news reader sets NameNews and RssLine on the main thread while the frame thread draws them:
// both are immutable strings swapped in whole (TSharedText); a frame takes each once and draws
// that value, whatever is set meanwhile.
#include <cstdint>
#include <string>
#include <string_view>

#include "gadgets/SharedText.h"
#include "sprites/StillSprite.h"

namespace gadgets {

// The text the ticker scrolls until the first news arrives.
inline constexpr const char* kRssLineNotAvailable = "*** Not Available Now ***";

// One step of the scroll: the offset after a frame, for a window `width` wide and a line `w`
// pixels wide. The offset grows by 2 and goes back to 0 at the first frame it would pass width + w.
constexpr std::int32_t NextScrollOffset(std::int32_t offset, std::int32_t width, std::int32_t w) {
  const std::int64_t next = static_cast<std::int64_t>(offset) + 2;
  return next > static_cast<std::int64_t>(width) + w ? 0 : static_cast<std::int32_t>(next);
}

class TKGR : public sprites::TKIM {
 public:
  // Where the title and the window sit in the gadget, and the look of the texts.
  static constexpr std::int32_t kTitleX = 90, kTitleY = 7;
  static constexpr std::int32_t kWindowLeft = 15, kWindowWidth = 545, kLineTop = 30;
  static constexpr std::int32_t kWindowHalfHeight = 20;  // the window: 20 rows above and below the line's top
  static constexpr std::int32_t kStep = 2;
  static constexpr int kFontHeight = 16;
  static constexpr int kFontWeight = 700;
  static constexpr display::Colour kTitleColor = display::Rgb(153, 153, 153);
  static constexpr display::Colour kLineColor = display::Rgb(255, 255, 255);

  explicit TKGR(forms::TComponent* AOwner);
  const char* ClassName() const override { return "TKGR"; }

  // One frame, on the frame thread, after DrawImage: the title, then the creeping line.
  void DrawRssNews();
  // Writes NameNews with its top-left corner at (X, Y), unclipped.
  void ShowRssTitle(std::int32_t X, std::int32_t Y);
  // Advances the scroll and writes `Text` in the window from X to X + Width around the line's top
  // Y. Without a device context nothing moves: the line pauses.
  void CreepingLine(std::string_view Text, std::int32_t X, std::int32_t Y, std::int32_t Width);

  // --- published properties; the setters store only a changed value ---
  std::string GetRssLine() const { return FRssLine.Get(); }
  std::string GetNameNews() const { return FNameNews.Get(); }
  void SetRssLine(const std::string& Value) { FRssLine.Set(Value); }
  void SetNameNews(const std::string& Value) { FNameNews.Set(Value); }

  // --- what the tests look at ---
  std::int32_t ScrollOffset() const { return FOffset; }
  void SetScrollOffset(std::int32_t Value) { FOffset = Value; }

 private:
  TSharedText FRssLine{kRssLineNotAvailable};
  TSharedText FNameNews{""};
  std::int32_t FOffset = 0;  // frame thread only
};

}  // namespace gadgets
