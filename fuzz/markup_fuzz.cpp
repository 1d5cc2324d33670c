// libFuzzer target: the four markup routines on any bytes, with markers cut from the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "feeds/Markup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  // The first two bytes choose the markers' lengths; the rest is the text.
  const std::size_t a = size > 0 ? data[0] % 8 : 0;
  const std::size_t b = size > 1 ? data[1] % 8 : 0;
  const std::string_view rest = all.substr(std::min<std::size_t>(2, size));
  const std::string_view start = rest.substr(0, std::min(a, rest.size()));
  const std::string_view end = rest.substr(start.size(), std::min(b, rest.size() - start.size()));
  const std::string_view text = rest.substr(start.size() + end.size());
  std::string content = "unchanged", prefix;
  const std::string remainder = feeds::ExtractBetween(text, start, end, content);
  if (remainder.size() > text.size() && remainder != "FIN") __builtin_trap();
  bool found = false;
  const std::string split = feeds::SplitBetween(text, start, end, found, prefix, content);
  if (!found && split != text) __builtin_trap();
  (void)feeds::CutBetween(text, start, end);
  const std::string stripped = feeds::StripCData(all);
  if (stripped.size() > all.size()) __builtin_trap();
  const std::string decoded = feeds::DecodeEntities(all);
  for (char c : decoded)
    if (static_cast<unsigned char>(c) < 32) __builtin_trap();
  return 0;
}
