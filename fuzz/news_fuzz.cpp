// libFuzzer target: the news reader on any reply body, with and without a declared charset, and
// the two text routines it shows titles and links with. Whatever the body, the texts stay within
// what the gadgets show.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "feeds/Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const char* charsets[] = {"", "iso-8859-1", "windows-1251"};
  const auto r = feeds::ReadNews(body, charsets[size % 3]);
  if (!r.error.empty() && (r.values.NameNews || r.values.NewsLink)) __builtin_trap();
  for (char c : r.values.RssLine)
    if (static_cast<unsigned char>(c) < 32) __builtin_trap();
  if (r.values.RssLine.size() > feeds::kMaxLineBytes) __builtin_trap();
  if (r.values.NameNews && r.values.NameNews->size() > feeds::kMaxTitleBytes) __builtin_trap();
  if (r.values.NewsLink && r.values.NewsLink->size() > feeds::kMaxLinkBytes) __builtin_trap();

  if (feeds::PlainText(body).size() > size) __builtin_trap();
  const std::string link = feeds::LinkText(body);
  if (!link.empty() &&
      (link.front() == ' ' || link.back() == ' ' || link.front() == '\n' || link.back() == '\n'))
    __builtin_trap();
  if (feeds::FitText(body, size % 64).size() > size % 64) __builtin_trap();
  return 0;
}
