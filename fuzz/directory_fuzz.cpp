// libFuzzer target: the news directory's two lists on any reply body, and the built-in directory's
// answer to any address. Each list keeps its entries within the cap, and no path reaches outside
// the built-in documents.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/NewsDirectory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  for (const auto& list : {config::ReadCategoryList(body), config::ReadChannelList(body)})
    if (list && list->size() > config::kMaxDirectoryEntries) __builtin_trap();
  const std::string document = config::BuiltInDirectoryDocument(body);
  if (!document.empty() && document.rfind("<categories ", 0) != 0 && document.rfind("<rsslist ", 0) != 0)
    __builtin_trap();
  return 0;
}
