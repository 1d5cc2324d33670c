// The markup routines. ExtractBetween, SplitBetween and CutBetween share one search (Locate);
// DecodeEntities walks the text as SplitBetween would and looks each name up in three places in
// turn: the fixed table, character references, the named entities of HTML that feeds carry.
#include "feeds/Markup.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/base/CodePage.h"

namespace feeds {

namespace {

// Where a marker pair stands in a text: the search area's start, the end marker's offset.
struct Span {
  std::size_t startAt = 0;     // offset of the start marker (0 for "BEGIN")
  std::size_t areaAt = 0;      // first byte of the search area
  std::size_t contentEnd = 0;  // first byte after the content
  std::size_t restAt = 0;      // first byte of the remainder
};

enum class Miss { None, Start, End };

Miss Locate(std::string_view text, std::string_view start, std::string_view end, Span& span) {
  if (start == kBegin) {
    span.startAt = span.areaAt = 0;
  } else {
    // An empty marker finds nothing: a caller walking a document would otherwise never move on.
    if (start.empty()) return Miss::Start;
    const std::size_t at = text.find(start);
    if (at == std::string_view::npos) return Miss::Start;
    span.startAt = at;
    span.areaAt = at + start.size();
  }
  if (end == kEnd) {
    if (span.areaAt >= text.size()) return Miss::End;
    span.contentEnd = span.restAt = text.size();
    return Miss::None;
  }
  if (end.empty()) return Miss::End;
  const std::size_t at = text.find(end, span.areaAt);
  if (at == std::string_view::npos) return Miss::End;
  span.contentEnd = at;
  span.restAt = at + 1;  // the remainder keeps the end marker less its first byte
  return Miss::None;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (;;) {
    const std::size_t at = text.find(from, pos);
    if (at == std::string_view::npos) break;
    out.append(text.substr(pos, at - pos));
    out.append(to);
    pos = at + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

// The fixed table, tried first and in this order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kFixedEntities{{
    {"quot", "\""},
    {"amp", "&"},
    {"#039", "'"},
    {"apos", "'"},
    {"lt", "<"},
    {"gt", ">"},
    {"#36", "$"},
    {"#39", "'"},
    {"#038", "&"},
}};

// "#" + decimal digits or "#x" + hex digits naming a Unicode scalar value other than NUL.
std::optional<char32_t> CharacterReference(std::string_view name) {
  if (name.size() < 2 || name[0] != '#') return std::nullopt;
  std::string_view digits = name.substr(1);
  int base = 10;
  if (digits[0] == 'x' || digits[0] == 'X') {
    base = 16;
    digits.remove_prefix(1);
  }
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  std::uint32_t value = 0;
  for (char ch : digits) {
    int d;
    if (ch >= '0' && ch <= '9')
      d = ch - '0';
    else if (base == 16 && ch >= 'a' && ch <= 'f')
      d = ch - 'a' + 10;
    else if (base == 16 && ch >= 'A' && ch <= 'F')
      d = ch - 'A' + 10;
    else
      return std::nullopt;
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
    if (value > 0x10FFFF) return std::nullopt;
  }
  if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return static_cast<char32_t>(value);
}

// HTML's Latin-1 entities, U+00A0 to U+00FF in order.
constexpr std::array<std::string_view, 96> kLatin1Entities{
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
    "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
    "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
    "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
    "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
    "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
    "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

// The other HTML entities that news titles use: typography, currency, arrows.
constexpr std::array<std::pair<std::string_view, char32_t>, 41> kOtherEntities{{
    {"OElig", 0x152},   {"oelig", 0x153},   {"Scaron", 0x160},  {"scaron", 0x161},  {"Yuml", 0x178},
    {"fnof", 0x192},    {"circ", 0x2C6},    {"tilde", 0x2DC},   {"ensp", 0x2002},   {"emsp", 0x2003},
    {"thinsp", 0x2009}, {"zwnj", 0x200C},   {"zwj", 0x200D},    {"lrm", 0x200E},    {"rlm", 0x200F},
    {"ndash", 0x2013},  {"mdash", 0x2014},  {"lsquo", 0x2018},  {"rsquo", 0x2019},  {"sbquo", 0x201A},
    {"ldquo", 0x201C},  {"rdquo", 0x201D},  {"bdquo", 0x201E},  {"dagger", 0x2020}, {"Dagger", 0x2021},
    {"bull", 0x2022},   {"hellip", 0x2026}, {"permil", 0x2030}, {"prime", 0x2032},  {"Prime", 0x2033},
    {"lsaquo", 0x2039}, {"rsaquo", 0x203A}, {"oline", 0x203E},  {"euro", 0x20AC},   {"trade", 0x2122},
    {"larr", 0x2190},   {"uarr", 0x2191},   {"rarr", 0x2192},   {"darr", 0x2193},   {"harr", 0x2194},
    {"minus", 0x2212},
}};

std::optional<char32_t> NamedEntity(std::string_view name) {
  for (std::size_t i = 0; i < kLatin1Entities.size(); ++i)
    if (kLatin1Entities[i] == name) return static_cast<char32_t>(0xA0 + i);
  for (const auto& [n, c] : kOtherEntities)
    if (n == name) return c;
  return std::nullopt;
}

// The replacement of a name, or false when the name is not known.
bool Decode(std::string_view name, std::string& out) {
  for (const auto& [n, replacement] : kFixedEntities) {
    if (n == name) {
      out.append(replacement);
      return true;
    }
  }
  std::optional<char32_t> c = CharacterReference(name);
  if (!c) c = NamedEntity(name);
  if (!c) return false;
  forms::AppendUtf8(out, *c);
  return true;
}

}  // namespace

std::optional<Cut> CutBetween(std::string_view text, std::string_view startMarker,
                              std::string_view endMarker) {
  Span span;
  if (Locate(text, startMarker, endMarker, span) != Miss::None) return std::nullopt;
  return Cut{text.substr(span.areaAt, span.contentEnd - span.areaAt), text.substr(span.restAt)};
}

std::string ExtractBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker,
                           std::string& content) {
  Span span;
  if (Locate(text, startMarker, endMarker, span) != Miss::None) return std::string(kFin);
  content.assign(text.substr(span.areaAt, span.contentEnd - span.areaAt));
  return std::string(text.substr(span.restAt));
}

std::string SplitBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker,
                         bool& found, std::string& prefix, std::string& content) {
  Span span;
  found = Locate(text, startMarker, endMarker, span) == Miss::None;
  if (!found) return std::string(text);
  prefix.assign(text.substr(0, span.startAt));
  content.assign(text.substr(span.areaAt, span.contentEnd - span.areaAt));
  return std::string(text.substr(span.restAt));
}

std::string StripCData(std::string_view text) {
  std::string s = ReplaceAll(text, "\xE2\x80\x99", "'");
  s = ReplaceAll(s, "&amp;#39;", "'");
  s = ReplaceAll(s, "<![CDATA[", "");
  return ReplaceAll(s, "]]>", "");
}

std::string DecodeEntities(std::string_view text) {
  // The walk SplitBetween(text, "&", ";") describes, kept on offsets so that a long line full of
  // ampersands costs one pass: the next ";" is looked for again only once the scan has passed it.
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  std::size_t semi = 0;
  bool semiKnown = false;
  for (;;) {
    const std::size_t amp = text.find('&', pos);
    if (amp == std::string_view::npos) break;
    if (!semiKnown || semi <= amp) {
      semi = text.find(';', amp + 1);
      semiKnown = true;
    }
    if (semi == std::string_view::npos) break;
    out.append(text.substr(pos, amp - pos));
    if (Decode(text.substr(amp + 1, semi - amp - 1), out)) {
      pos = semi + 1;
    } else {
      // Not a name we know: the "&" stays as it stood and the scan goes on right after it, so an
      // entity inside the stretch («a & b &amp; c») is still decoded.
      out += '&';
      pos = amp + 1;
    }
  }
  out.append(text.substr(pos));
  for (char& ch : out)
    if (static_cast<unsigned char>(ch) < 32) ch = ' ';
  return out;
}

}  // namespace feeds
