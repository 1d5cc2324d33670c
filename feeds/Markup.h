#pragma once
// The four text routines that read every feed and directory document without an XML parser: two
// cut the text between literal markers, one removes CDATA wrappers and folds two apostrophe forms,
// one decodes character entities. Pure functions on byte strings; every search is exact and
// case-sensitive, so the show and the dialog read a document the same way.
//
// Marker words: a start marker "BEGIN" means "from the first byte" (nothing consumed), an end
// marker "END" means "to the last byte"; "FIN" is the remainder ExtractBetween gives when it found
// nothing, and callers that walk a document stop when they see it.
#include <optional>
#include <string>
#include <string_view>

namespace feeds {

inline constexpr std::string_view kBegin = "BEGIN";
inline constexpr std::string_view kEnd = "END";
inline constexpr std::string_view kFin = "FIN";

// The text between the first start marker and the first end marker after it goes into `content`;
// the result is the text after the first byte of that end marker. "FIN" when either marker is
// missing (or the start marker is empty, or an "END" search area is empty): `content` is then left
// as it was.
std::string ExtractBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker,
                           std::string& content);

// The same search on views into `text`, for readers that walk a large body: no copies, and no
// "FIN" (an absent result is not-found; a remainder of the letters FIN is the caller's to judge).
struct Cut {
  std::string_view content;
  std::string_view rest;
};
std::optional<Cut> CutBetween(std::string_view text, std::string_view startMarker,
                              std::string_view endMarker);

// The same search, also giving the text before the start marker. When `found` comes back false
// the result is the whole text and `prefix` and `content` mean nothing.
std::string SplitBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker,
                         bool& found, std::string& prefix, std::string& content);

// In order, each pass over the previous one's result: the UTF-8 right single quotation mark and
// "&amp;#39;" become "'", then "<![CDATA[" and "]]>" are removed.
std::string StripCData(std::string_view text);

// One left-to-right pass replacing "&name;": first the fixed table (quot amp #039 apos lt gt #36
// #39 #038), then a character reference naming a Unicode character (&#8217; &#x2019;) or a named
// HTML entity that feeds use (&nbsp; &eacute; &mdash; ...) by its character in UTF-8; any other
// "&...;" stays as it stood. A replacement is never read again. Bytes below 32 become spaces.
std::string DecodeEntities(std::string_view text);

}  // namespace feeds
