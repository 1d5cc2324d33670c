// What the three gadgets share: splitting a text at a separator, and the bold face they draw with.
#include "gadgets/Clock.h"

namespace gadgets {

std::string_view Parse1(std::string_view text, std::string_view startMarker, std::string_view separator,
                        std::string_view& part) {
  std::string_view from = text;
  if (startMarker != "BEGIN") {
    const std::size_t start = text.find(startMarker);
    from = start == std::string_view::npos ? std::string_view() : text.substr(start + startMarker.size());
  }
  const std::size_t at = separator.empty() ? std::string_view::npos : from.find(separator);
  if (at == std::string_view::npos) {
    part = {};
    return from;
  }
  part = from.substr(0, at);
  return from.substr(at + separator.size());
}

text::HFONT MyCreateFont(const char* faceName, int height, int weight, text::HDC dc) {
  text::HFONT font =
      text::CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, text::ANSI_CHARSET, text::OUT_DEFAULT_PRECIS,
                        text::CLIP_DEFAULT_PRECIS, text::PROOF_QUALITY, text::VARIABLE_PITCH, faceName);
  if (font) text::SelectObject(dc, font);
  return font;
}

}  // namespace gadgets
