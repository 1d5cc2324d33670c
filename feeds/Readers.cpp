// The two readers. Map:
//   1. element and attribute helpers (tags with or without attributes)
//   2. weather: the XML test, the condition, the second forecast
//   3. news: the feed test, the encoding, RSS (0.9x, 1.0, 2.0) and Atom walks, plain text
#include "feeds/Readers.h"

#include <cctype>
#include <limits>

#include "feeds/Markup.h"
#include "platform/base/CodePage.h"

namespace feeds {

namespace {

// ---- 1. elements and attributes ----------------------------------------------------------

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The first element `name` in `text`, written "<name>" or with attributes ("<name a=…>"); its
// attribute text, its content up to "</name>", and the text after that end tag's "<". An
// element closed in its own tag ("<name/>") has empty content.
struct Element {
  std::string_view attributes;
  std::string_view content;
  std::string_view rest;
};

std::optional<Element> FindElement(std::string_view text, std::string_view name) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t lt = text.find('<', from);
    if (lt == std::string_view::npos) return std::nullopt;
    from = lt + 1;
    if (text.compare(lt + 1, name.size(), name) != 0) continue;
    const std::size_t after = lt + 1 + name.size();
    if (after >= text.size()) return std::nullopt;
    const char next = text[after];
    if (next != '>' && next != '/' && !IsSpace(next)) continue;  // "<items>" is not "<item"
    const std::size_t gt = text.find('>', after);
    if (gt == std::string_view::npos) return std::nullopt;
    Element e;
    if (gt > after && text[gt - 1] == '/') {
      e.attributes = text.substr(after, gt - 1 - after);
      e.rest = text.substr(gt + 1);
      return e;
    }
    e.attributes = text.substr(after, gt - after);
    const std::string close = "</" + std::string(name) + ">";
    const std::size_t end = text.find(close, gt + 1);
    if (end == std::string_view::npos) return std::nullopt;
    e.content = text.substr(gt + 1, end - gt - 1);
    e.rest = text.substr(end + 1);
    return e;
  }
}

// The value of `name="…"` in an attribute text: the first place the name, "=" and a double
// quote stand together, up to the next double quote.
std::optional<std::string> Attribute(std::string_view attributes, std::string_view name) {
  const auto cut = CutBetween(attributes, std::string(name) + "=\"", "\"");
  if (!cut) return std::nullopt;
  return std::string(cut->content);
}

// A weather condition code: a whole decimal number, with a "-" before it when negative. One past
// 32 bits names no condition either way: 48, not available.
std::optional<std::int32_t> ConditionCode(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    if (value <= std::numeric_limits<std::int32_t>::max()) value = value * 10 + (c - '0');
  }
  if (value > std::numeric_limits<std::int32_t>::max()) return 48;
  return static_cast<std::int32_t>(negative ? -value : value);
}

// The first `max` bytes of `text`, or fewer so that the cut falls at a character's start.
std::string_view CutAt(std::string_view text, std::size_t max) {
  if (text.size() <= max) return text;
  std::size_t cut = max;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // …

// An element's text as the ticker shows it: at most kMaxRawTextBytes of it read, CDATA removed,
// entities decoded `decodes` times, markup left in it removed, and cut to kMaxTitleBytes.
std::string ShownText(std::string_view raw, int decodes) {
  const bool cut = raw.size() > kMaxRawTextBytes;
  std::string text = StripCData(CutAt(raw, kMaxRawTextBytes));
  for (int i = 0; i < decodes; ++i) text = DecodeEntities(text);
  text = PlainText(text);
  if (cut) {
    text = std::string(CutAt(text, kMaxTitleBytes - kEllipsis.size()));
    text += kEllipsis;
    return text;
  }
  return FitText(text, kMaxTitleBytes);
}

// ---- 2. weather --------------------------------------------------------------------------

bool HasXmlDeclaration(std::string_view body) {
  const auto cut = CutBetween(body, "<?", " ");
  return cut && cut->content == "xml";
}

// ---- 3. news -----------------------------------------------------------------------------

// The name of the document's first element after the declaration, comments and doctype.
std::string_view RootName(std::string_view body) {
  std::size_t at = 0;
  for (;;) {
    at = body.find('<', at);
    if (at == std::string_view::npos || at + 1 >= body.size()) return {};
    const char next = body[at + 1];
    if (next == '?' || next == '!') {
      const std::string_view close = body.compare(at, 4, "<!--") == 0 ? "-->" : ">";
      const std::size_t end = body.find(close, at + 2);
      if (end == std::string_view::npos) return {};
      at = end + close.size();
      continue;
    }
    std::size_t end = at + 1;
    while (end < body.size() && !IsSpace(body[end]) && body[end] != '>' && body[end] != '/') ++end;
    return body.substr(at + 1, end - at - 1);
  }
}

bool PassesFeedTest(std::string_view body) {
  if (HasXmlDeclaration(body)) return true;
  const auto cut = CutBetween(body, "<", " ");
  if (cut && cut->content == "rss") return true;
  const std::string_view root = RootName(body.substr(0, 4096));
  return root == "rss" || root == "feed" || root == "rdf:RDF";
}

// The encoding named in the XML declaration, or "".
std::string DeclaredEncoding(std::string_view body) {
  if (body.compare(0, 5, "<?xml") != 0) return {};
  const std::size_t end = body.find("?>");
  const std::string_view decl = body.substr(0, end);
  const std::size_t at = decl.find("encoding=");
  if (at == std::string_view::npos || at + 10 > decl.size()) return {};
  const char quote = decl[at + 9];
  if (quote != '"' && quote != '\'') return {};
  const std::size_t close = decl.find(quote, at + 10);
  if (close == std::string_view::npos) return {};
  return std::string(decl.substr(at + 10, close - at - 10));
}

// Appends an item's title and a separator to the ticker line; false, with the line left as it was,
// when they would not fit in kMaxLineBytes (the reading stops there). An item without a title, or
// whose title is nothing once read, adds nothing: no empty slot between two separators.
bool AppendItemTitle(std::string& line, std::string_view item) {
  const auto title = FindElement(item, "title");
  if (!title || title->content.empty()) return true;
  const std::string text = ShownText(title->content, 2);  // entities escaped twice come out plain
  if (text.empty()) return true;
  if (line.size() + text.size() + kSeparator.size() > kMaxLineBytes) return false;
  line.append(text);
  line.append(kSeparator);
  return true;
}

// The link's value, or "" when it is longer than any address (Readers.h).
std::string Link(std::string_view raw) {
  if (raw.size() > kMaxRawTextBytes) return {};
  std::string link = LinkText(raw);
  if (link.size() > kMaxLinkBytes) link.clear();
  return link;
}

NewsValues ReadRss(std::string_view body) {
  NewsValues v;
  const auto title = FindElement(body, "title");
  if (!title) {
    v.NameNews = "";
    v.RssLine = std::string(kSeparator);
    return v;
  }
  v.NameNews = ShownText(title->content, 1);
  const auto link = FindElement(title->rest, "link");
  std::string line(kSeparator);
  if (link) {
    v.NewsLink = Link(link->content);
    for (std::string_view rest = link->rest;;) {
      const auto item = FindElement(rest, "item");
      if (!item || !AppendItemTitle(line, item->content)) break;
      rest = item->rest;
    }
  }
  v.RssLine = std::move(line);
  return v;
}

NewsValues ReadAtom(std::string_view body) {
  NewsValues v;
  const auto first = FindElement(body, "entry");
  const std::size_t firstEntry = first ? static_cast<std::size_t>(first->attributes.data() - body.data()) - 6
                                       : body.size();  // at "<entry"
  const std::string_view head = body.substr(0, firstEntry);
  const auto title = FindElement(head, "title");
  v.NameNews = title ? ShownText(title->content, 1) : std::string();
  // The feed's own page: its link with rel="alternate", or with no rel at all.
  for (std::string_view rest = head;;) {
    const auto link = FindElement(rest, "link");
    if (!link) break;
    const auto rel = Attribute(link->attributes, "rel");
    const auto href = Attribute(link->attributes, "href");
    if (href && (!rel || *rel == "alternate")) {
      v.NewsLink = Link(*href);
      break;
    }
    rest = link->rest;
  }
  std::string line(kSeparator);
  for (std::string_view rest = body.substr(firstEntry);;) {
    const auto entry = FindElement(rest, "entry");
    if (!entry || !AppendItemTitle(line, entry->content)) break;
    rest = entry->rest;
  }
  v.RssLine = std::move(line);
  return v;
}

}  // namespace

WeatherReading ReadWeather(std::string_view body) {
  WeatherReading r;
  if (!HasXmlDeclaration(body)) {
    r.error = "not a weather document";
    return r;
  }
  const auto condition = CutBetween(body, "<yweather:condition", "/>");
  if (!condition) {
    r.error = "no current conditions in the reply";
    return r;
  }
  const auto today = CutBetween(condition->rest, "<yweather:forecast", "/>");
  const auto tomorrow = today ? CutBetween(today->rest, "<yweather:forecast", "/>") : std::nullopt;
  if (!tomorrow) {
    r.error = "no forecast for tomorrow in the reply";
    return r;
  }
  const auto todayCode = Attribute(condition->content, "code");
  const auto temp = Attribute(condition->content, "temp");
  const auto tomorrowCode = Attribute(tomorrow->content, "code");
  const auto low = Attribute(tomorrow->content, "low");
  const auto high = Attribute(tomorrow->content, "high");
  if (!todayCode || !temp || !tomorrowCode || !low || !high) {
    r.error = "an attribute is missing in the reply";
    return r;
  }
  const auto c1 = ConditionCode(*todayCode), c2 = ConditionCode(*tomorrowCode);
  if (!c1 || !c2) {
    r.error = "a condition code is not a whole number";
    return r;
  }
  r.values = WeatherValues{*c1, *c2, FitText(*temp, kMaxTemperatureBytes),
                           FitText(*high, kMaxTemperatureBytes), FitText(*low, kMaxTemperatureBytes)};
  return r;
}

std::string WeatherUrl(std::string_view host, std::string_view weatherCode, std::string_view degree) {
  std::string base(host.empty() ? kDefaultWeatherHost : host);
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (base.find("://") == std::string::npos) base = "http://" + base;
  return base + "/forecastrss?p=" + std::string(weatherCode) + "&u=" + std::string(degree);
}

NewsReading ReadNews(std::string_view body, const std::string& charset) {
  NewsReading r;
  r.values.RssLine = std::string(kNotAvailable);
  if (!PassesFeedTest(body)) {
    r.error = "not a feed";
    return r;
  }
  std::string encoding = DeclaredEncoding(body);
  if (encoding.empty()) encoding = charset;
  // A body that names no encoding is UTF-8, as XML says.
  const std::optional<std::string> text = forms::ToUtf8(body, encoding.empty() ? "utf-8" : encoding);
  if (!text) {
    // The name comes from the document: no longer in the reason than any charset's name.
    r.error =
        "not a feed (its encoding \"" + FitText(encoding, forms::kMaxCharsetName) + "\" cannot be read)";
    return r;
  }
  r.values = RootName(*text) == "feed" ? ReadAtom(*text) : ReadRss(*text);
  return r;
}

std::string FitText(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  if (maxBytes < kEllipsis.size()) return std::string(CutAt(text, maxBytes));
  std::string out(CutAt(text, maxBytes - kEllipsis.size()));
  out += kEllipsis;
  return out;
}

std::string PlainText(std::string_view text) {
  // A tag is "<", an optional "/", a name, then ">", "/" or a blank, up to the next ">" when no
  // "<" comes first. The next ">" and "<" after a point are kept once found and looked for again
  // only when the walk has passed them, so a text of unclosed tags («<a <a <a …») costs one pass;
  // likewise a comment without its end is known to have none for the rest of the text.
  constexpr std::size_t npos = std::string_view::npos;
  std::string out;
  out.reserve(text.size());
  std::size_t nextGt = 0, nextLt = 0;  // valid while at or after the point they were found from
  bool gtKnown = false, ltKnown = false;
  std::size_t commentEnd = 0;
  bool commentKnown = false;
  const auto after = [&](char c, std::size_t from, std::size_t& at, bool& known) {
    if (!known || (at != npos && at < from)) {
      at = text.find(c, from);
      known = true;
    }
    return at;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      if (text.compare(i, 4, "<!--") == 0) {
        if (!commentKnown || (commentEnd != npos && commentEnd < i + 4)) {
          commentEnd = text.find("-->", i + 4);
          commentKnown = true;
        }
        if (commentEnd != npos) {
          i = commentEnd + 3;
          continue;
        }
      }
      std::size_t j = i + 1;
      if (j < text.size() && text[j] == '/') ++j;
      if (j < text.size() && std::isalpha(static_cast<unsigned char>(text[j]))) {
        std::size_t k = j;
        while (k < text.size() &&
               (std::isalnum(static_cast<unsigned char>(text[k])) || text[k] == ':' || text[k] == '-'))
          ++k;
        if (k < text.size() && (text[k] == '>' || text[k] == '/' || IsSpace(text[k]))) {
          const std::size_t gt = after('>', k, nextGt, gtKnown);
          const std::size_t lt = after('<', k, nextLt, ltKnown);
          if (gt != npos && (lt == npos || gt < lt)) {
            i = gt + 1;  // a tag: gone
            continue;
          }
        }
      }
    }
    out += text[i++];
  }
  return out;
}

std::string LinkText(std::string_view raw) {
  std::string link;
  for (;;) {
    const std::size_t open = raw.find("<![CDATA[");
    const std::size_t close = open == std::string_view::npos ? open : raw.find("]]>", open + 9);
    if (close == std::string_view::npos) break;
    link += DecodeEntities(raw.substr(0, open));
    link.append(raw.substr(open + 9, close - open - 9));
    raw.remove_prefix(close + 3);
  }
  link += DecodeEntities(raw);
  const std::size_t first = link.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const std::size_t last = link.find_last_not_of(" \t\r\n");
  return link.substr(first, last - first + 1);
}

}  // namespace feeds
