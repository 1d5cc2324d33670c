#include "gadgets/Clock.h"

#include <algorithm>
#include <cstring>

#include "engine/Engine.h"

namespace gadgets {

namespace {

// Characters of a UTF-8 text (the bytes that do not continue a character).
std::size_t Characters(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::int32_t TextWidth(text::HDC dc, std::string_view text) {
  text::SIZE size;
  if (!text::GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size)) return 0;
  return size.cx;
}

void Write(text::HDC dc, std::int32_t x, std::int32_t y, std::string_view text) {
  text::TextOutA(dc, x, y, text.data(), static_cast<int>(text.size()));
}

}  // namespace

TKGC::TKGC(forms::TComponent* AOwner) : TKIM(AOwner) {}

void TKGC::DrawGadgetClock() {
  // One reading of the clock serves the text and the blink, so the two always agree.
  locale::SYSTEMTIME now;
  FLocalTime(&now);
  const locale::LCID timeLocale = FTimeLocale ? FTimeLocale : locale::GetThreadLocale();
  const int n = locale::GetTimeFormatA(timeLocale, locale::LOCALE_NOUSEROVERRIDE | locale::TIME_NOSECONDS,
                                       &now, nullptr, FTimeText, kTimeTextSize);
  const std::string_view text =
      n > 0 ? std::string_view(FTimeText, static_cast<std::size_t>(n - 1)) : std::string_view();
  DrawTimeText(text, now.wSecond);
}

void TKGC::DrawTimeText(std::string_view timeText, std::int32_t second) {
  FKss = Engine();
  if (!FKss || !FKss->FDDBACK) return;
  const std::string_view text = timeText.substr(0, kTimeTextSize - 1);
  const std::int32_t L = FKss->WidthScreen() - kBoxLeftFromRight;
  const std::int32_t T = FKss->HeightScreen() - kTextTopFromBottom;

  text::HDC dc = nullptr;
  if (FKss->FDDBACK->GetDC(&dc) != display::DD_OK || !dc) return;  // no frame of the clock, no blink
  text::HFONT font = MyCreateFont("Arial", kFontHeight, kFontWeight, dc);
  text::SetBkMode(dc, text::TRANSPARENT);
  text::SetTextColor(dc, kMainColor);

  const std::int32_t d = (kBoxWidth - TextWidth(dc, text)) / 2;
  std::string_view hours;
  const std::string_view rest = Parse1(text, "BEGIN", ":", hours);
  Write(dc, L + d, T, hours);
  const std::int32_t wh = TextWidth(dc, hours);

  // The colon shows for the first 500 ms of every second.
  ++FBlinkCounter;
  FCurrentSecond = second;
  if (FCurrentSecond != FLastSecond) FBlinkCounter = 0;
  FLastSecond = FCurrentSecond;
  const std::int32_t delay = FKss->TimerDelay();
  // A frame interval of 0 has no blink window to divide: the colon then simply stays.
  if (delay <= 0 || FBlinkCounter < kBlinkWindowMs / delay) Write(dc, L + d + wh, T, ":");

  // Each piece is placed by measuring everything before it, the colon included, so the pieces
  // line up as one text whether the colon shows or not.
  std::copy(hours.begin(), hours.end(), FPiece);  // an empty piece may have no data at all
  std::size_t piece = hours.size();
  FPiece[piece++] = ':';
  const std::int32_t w1 = TextWidth(dc, {FPiece, piece});
  if (Characters(text) > kLongFormat) {
    std::string_view minutes;
    const std::string_view suffix = Parse1(rest, "BEGIN", " ", minutes);
    Write(dc, L + d + w1, T, minutes);
    text::SetTextColor(dc, kSuffixColor);
    std::copy(minutes.begin(), minutes.end(), FPiece + piece);
    piece += minutes.size();
    const std::int32_t w2 = TextWidth(dc, {FPiece, piece});
    FPiece[0] = ' ';
    std::copy(suffix.begin(), suffix.end(), FPiece + 1);
    Write(dc, L + d + w2, T, {FPiece, suffix.size() + 1});
  } else {
    Write(dc, L + d + w1, T, rest);
  }

  text::DeleteObject(font);
  FKss->FDDBACK->ReleaseDC(dc);
}

}  // namespace gadgets
