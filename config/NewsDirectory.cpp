// Reading the news directory's documents, and serving them from the built-in data file
// (assets/directory/NewsDirectory.xml) when no directory host is set.
#include "config/NewsDirectory.h"

#include "assets/Assets.h"
#include "feeds/Markup.h"

namespace config {

namespace {

constexpr std::string_view kChannelListPrefix = "/rssdir/rsslist.php?category_id=";

// The text between `start` and `end` in `item`, or an empty text when it has none.
std::string Field(std::string_view item, std::string_view start, std::string_view end) {
  const auto cut = feeds::CutBetween(item, start, end);
  return cut ? std::string(cut->content) : std::string();
}

std::optional<std::vector<TDirectoryEntry>> ReadList(std::string_view body, std::string_view root,
                                                     std::string_view textTag, std::string_view valueTag) {
  if (!IsDirectoryDocument(body, root)) return std::nullopt;
  const std::string textStart = "<" + std::string(textTag) + ">", textEnd = "</" + std::string(textTag) + ">";
  const std::string valueStart = "<" + std::string(valueTag) + ">",
                    valueEnd = "</" + std::string(valueTag) + ">";
  std::vector<TDirectoryEntry> entries;
  // Walks the items on views of the body: a long list costs one pass, never a copy per item.
  for (std::string_view rest = body; entries.size() < kMaxDirectoryEntries;) {
    const auto item = feeds::CutBetween(rest, "<item>", "</item>");
    if (!item || item->rest == feeds::kFin) break;
    entries.push_back({Field(item->content, textStart, textEnd), Field(item->content, valueStart, valueEnd)});
    rest = item->rest;
  }
  return entries;
}

std::string_view BuiltInData() {
  const auto bytes = assets::Find("NewsDirectory");
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The element of `data` that starts with `startTag` and ends with `endTag`, both included.
std::string Element(std::string_view data, std::string_view startTag, std::string_view endTag) {
  const std::size_t at = data.find(startTag);
  if (at == std::string_view::npos) return {};
  const std::size_t end = data.find(endTag, at + startTag.size());
  if (end == std::string_view::npos) return {};
  return std::string(data.substr(at, end + endTag.size() - at));
}

}  // namespace

std::string ChannelListPath(std::string_view id) {
  return std::string(kChannelListPrefix) + std::string(id);
}

std::string DirectoryUrl(std::string_view host, std::string_view path) {
  std::string base(host);
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (base.find("://") == std::string::npos) base = "http://" + base;
  return base + std::string(path);
}

bool IsDirectoryDocument(std::string_view body, std::string_view root) {
  const auto cut = feeds::CutBetween(body, "<", " ");
  return cut && cut->content == root;
}

std::optional<std::vector<TDirectoryEntry>> ReadCategoryList(std::string_view body) {
  return ReadList(body, "categories", "category", "id");
}

std::optional<std::vector<TDirectoryEntry>> ReadChannelList(std::string_view body) {
  return ReadList(body, "rsslist", "title", "url");
}

std::string BuiltInDirectoryDocument(std::string_view pathAndQuery) {
  const std::string_view data = BuiltInData();
  if (pathAndQuery == kCategoryListPath) return Element(data, "<categories ", "</categories>");
  if (pathAndQuery.substr(0, kChannelListPrefix.size()) != kChannelListPrefix) return {};
  const std::string_view id = pathAndQuery.substr(kChannelListPrefix.size());
  // An id that could reach outside its attribute names no list.
  if (id.empty() || id.find_first_of("\"<>") != std::string_view::npos) return {};
  return Element(data, "<rsslist category_id=\"" + std::string(id) + "\">", "</rsslist>");
}

}  // namespace config
