#include "gadgets/Ticker.h"

#include <limits>

#include "engine/Engine.h"
#include "gadgets/Clock.h"

namespace gadgets {

namespace {

int Length(std::string_view text) {
  return static_cast<int>(std::min<std::size_t>(text.size(), std::numeric_limits<int>::max()));
}

}  // namespace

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
  if (!FKss || !FKss->FDDBACK) return;
  text::HDC dc = nullptr;
  if (FKss->FDDBACK->GetDC(&dc) != display::DD_OK || !dc) return;
  const TSharedText::Value title = FNameNews.Load();
  text::HFONT font = MyCreateFont("Arial", kFontHeight, kFontWeight, dc);
  text::SetBkMode(dc, text::TRANSPARENT);
  text::SetTextColor(dc, kTitleColor);
  text::TextOutA(dc, X, Y, title->data(), Length(*title));  // not clipped: a long title runs on
  text::DeleteObject(font);
  FKss->FDDBACK->ReleaseDC(dc);
}

void TKGR::CreepingLine(std::string_view Text, std::int32_t X, std::int32_t Y, std::int32_t Width) {
  const display::RECT window{X, Y - kWindowHalfHeight, X + Width, Y + kWindowHalfHeight};
  FKss = Engine();
  if (!FKss || !FKss->FDDBACK) return;
  text::HDC dc = nullptr;
  if (FKss->FDDBACK->GetDC(&dc) != display::DD_OK || !dc) return;  // the line pauses
  text::HFONT font = MyCreateFont("Arial", kFontHeight, kFontWeight, dc);
  text::SIZE size;
  const std::int32_t w = text::GetTextExtentPoint32A(dc, Text.data(), Length(Text), &size) ? size.cx : 0;
  FOffset = NextScrollOffset(FOffset, Width, w);
  text::SetBkMode(dc, text::TRANSPARENT);
  text::SetTextColor(dc, kLineColor);
  // The whole line goes to the text layer, which draws only what falls inside the window.
  text::ExtTextOutA(dc, X + Width - FOffset, Y, text::ETO_CLIPPED, &window, Text.data(),
                    static_cast<std::uint32_t>(Length(Text)), nullptr);
  text::DeleteObject(font);
  FKss->FDDBACK->ReleaseDC(dc);
}

}  // namespace gadgets
