#pragma once
// The X11 window the settings dialog belongs to, as `sorvanta /c:ID`, `sorvanta /c ID` and the
// settings program's argument give it: decimal digits only, at most 2^32 - 1. Anything else names
// no window (0), without an error: the dialog then simply has no owner.
#include <cstdint>
#include <string_view>

namespace app {

inline std::uint32_t ParseOwnerId(std::string_view s) {
  if (s.empty() || s.size() > 10) return 0;
  std::uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return v <= 0xFFFFFFFFu ? static_cast<std::uint32_t>(v) : 0;
}

}  // namespace app
