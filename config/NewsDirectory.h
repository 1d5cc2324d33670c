#pragma once
// The news directory's two documents and how the "RSS News" page reads them: the category list
// ("/rssdir/category.php") and the channel list of one category ("/rssdir/rsslist.php?category_id="
// + the id as received). No toolkit here, so the rules are tested and fuzzed on their own.
//
// Rules of both documents:
//   - the text between the body's first "<" and the next blank must be the root's name exactly
//     ("categories", "rsslist"): the root start tag comes before any other markup and its name is
//     followed by a blank, so a body with an XML declaration in front is not accepted;
//   - every "<item>" … "</item>" is one entry, holding its text and its value between literal tags
//     (category list: <category> and <id>; channel list: <title> and <url>), in either order;
//   - texts and values are used as they stand: no CDATA removal, no entity decoding, no trimming;
//     an item that lacks one of them gives an empty text there, so each entry still has both.
//
// Without a directory host the documents come from the program's own data (BuiltInDirectory),
// written in the same two forms and read by the same code.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace config {

inline constexpr std::string_view kCategoryListPath = "/rssdir/category.php";
// The category list's own first entry, which stands for an address the user typed.
inline constexpr std::string_view kUserDefined = "User Defined";
inline constexpr std::string_view kUserDefinedId = "0";

// A list beyond this many entries is cut there: the lists are picked from by hand, and a
// directory that sends more is not one (it would only make the drop-down lists crawl).
inline constexpr std::size_t kMaxDirectoryEntries = 2000;

// "/rssdir/rsslist.php?category_id=" + id, the id exactly as received (no escaping).
std::string ChannelListPath(std::string_view id);

// The full address of a directory document: "http://" + host + path; a host given with its scheme
// ("http://127.0.0.1:8080") keeps it, and a trailing "/" is dropped.
std::string DirectoryUrl(std::string_view host, std::string_view path);

// True when the text between the first "<" and the next blank is exactly `root`.
bool IsDirectoryDocument(std::string_view body, std::string_view root);

struct TDirectoryEntry {
  std::string text;   // the category's name, the channel's title
  std::string value;  // the category's id, the channel's address
};

// The entries of a category list, in document order; none when the body is not one.
std::optional<std::vector<TDirectoryEntry>> ReadCategoryList(std::string_view body);
// The entries of a channel list, in document order; none when the body is not one.
std::optional<std::vector<TDirectoryEntry>> ReadChannelList(std::string_view body);

// The built-in directory's document at `pathAndQuery`, as a directory host would answer it: the
// category list, or the channel list of a category; an empty body for any other address.
std::string BuiltInDirectoryDocument(std::string_view pathAndQuery);

}  // namespace config
