// What the three gadgets share: splitting a text at a separator.
#include "gadgets/Clock.h"

namespace gadgets {

std::string_view Parse1(std::string_view text, std::string_view startMarker, std::string_view separator,
                        std::string_view& part) {
  std::string_view from = text;
  if (startMarker != "BEGIN") {
    const std::size_t start = text.find(startMarker);
    // A marker that never occurs leaves nothing to split, so both the part and the result come
    // back empty.
    from = start == std::string_view::npos ? std::string_view() : text.substr(start + startMarker.size());
  }
  // An empty separator counts as not found instead of matching at position 0, so the whole
  // remaining text is returned.
  const std::size_t at = separator.empty() ? std::string_view::npos : from.find(separator);
  if (at == std::string_view::npos) {
    part = {};
    return from;
  }
  part = from.substr(0, at);
  // For example, "12:34 PM" split at ":" gives the part "12" and the result "34 PM".
  return from.substr(at + separator.size());
}

}  // namespace gadgets
