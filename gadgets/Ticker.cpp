#include "gadgets/Ticker.h"

#include "engine/Engine.h"
#include "gadgets/Clock.h"

namespace gadgets {

TKGR::TKGR(forms::TComponent* AOwner) : TKIM(AOwner) {}

void TKGR::DrawRssNews() {
  const std::int32_t x = FShowX, y = FShowY;
  FKss = Engine();
  ShowRssTitle(x + kTitleX, y + kTitleY);
  // The line is taken once for the whole frame: a new RssLine set meanwhile shows from the next.
  const TSharedText::Value line = FRssLine.Load();
  CreepingLine(*line, x + kWindowLeft, y + kLineTop, kWindowWidth);
}

void TKGR::ShowRssTitle(std::int32_t X, std::int32_t Y) {
  FKss = Engine();
  if (!FKss || !FKss->BackSurface()) return;
  display::Drawing dc(FKss->BackSurface());
  if (dc.Opened() != display::Result::Ok) return;
  const TSharedText::Value title = FNameNews.Load();
  dc.Font("Arial", kFontHeight, kFontWeight);
  dc.TextColour(kTitleColor);
  dc.Text(X, Y, *title);  // not clipped: a long title runs on
}

void TKGR::CreepingLine(std::string_view Text, std::int32_t X, std::int32_t Y, std::int32_t Width) {
  const display::Rect window{X, Y - kWindowHalfHeight, X + Width, Y + kWindowHalfHeight};
  FKss = Engine();
  if (!FKss || !FKss->BackSurface()) return;
  display::Drawing dc(FKss->BackSurface());
  if (dc.Opened() != display::Result::Ok) return;  // the line pauses
  dc.Font("Arial", kFontHeight, kFontWeight);
  const std::int32_t w = dc.Width(Text);
  FOffset = NextScrollOffset(FOffset, Width, w);
  dc.TextColour(kLineColor);
  // The whole line goes to the text layer, which draws only what falls inside the window.
  dc.Text(X + Width - FOffset, Y, Text, window);
}

}  // namespace gadgets
