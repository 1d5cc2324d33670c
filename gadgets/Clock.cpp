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
  if (!FKss || !FKss->BackSurface()) return;
  const std::string_view text = timeText.substr(0, kTimeTextSize - 1);
  const std::int32_t L = FKss->WidthScreen() - kBoxLeftFromRight;
  const std::int32_t T = FKss->HeightScreen() - kTextTopFromBottom;

  display::Drawing dc(FKss->BackSurface());
  if (dc.Opened() != display::Result::Ok) return;  // no frame of the clock, no blink
  dc.Font("Arial", kFontHeight, kFontWeight);
  dc.TextColour(kMainColor);

  const std::int32_t d = (kBoxWidth - dc.Width(text)) / 2;
  std::string_view hours;
  const std::string_view rest = Parse1(text, "BEGIN", ":", hours);
  dc.Text(L + d, T, hours);
  const std::int32_t wh = dc.Width(hours);

  // The colon shows for the first 500 ms of every second.
  ++FBlinkCounter;
  FCurrentSecond = second;
  if (FCurrentSecond != FLastSecond) FBlinkCounter = 0;
  FLastSecond = FCurrentSecond;
  const std::int32_t delay = FKss->TimerDelay();
  // A frame interval of 0 has no blink window to divide: the colon then simply stays.
  if (delay <= 0 || FBlinkCounter < kBlinkWindowMs / delay) dc.Text(L + d + wh, T, ":");

  // Each piece is placed by measuring everything before it, the colon included, so the pieces
  // line up as one text whether the colon shows or not.
  std::copy(hours.begin(), hours.end(), FPiece);  // an empty piece may have no data at all
  std::size_t piece = hours.size();
  FPiece[piece++] = ':';
  const std::int32_t w1 = dc.Width({FPiece, piece});
  if (Characters(text) > kLongFormat) {
    std::string_view minutes;
    const std::string_view suffix = Parse1(rest, "BEGIN", " ", minutes);
    dc.Text(L + d + w1, T, minutes);
    dc.TextColour(kSuffixColor);
    std::copy(minutes.begin(), minutes.end(), FPiece + piece);
    piece += minutes.size();
    const std::int32_t w2 = dc.Width({FPiece, piece});
    FPiece[0] = ' ';
    std::copy(suffix.begin(), suffix.end(), FPiece + 1);
    dc.Text(L + d + w2, T, {FPiece, suffix.size() + 1});
  } else {
    dc.Text(L + d + w1, T, rest);
  }
}

}  // namespace gadgets
