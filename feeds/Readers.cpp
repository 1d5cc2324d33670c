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

// A weather condition code: a whole decimal number, 0 or more (48 and beyond show as not
// available in the gadget).
std::optional<std::int32_t> ConditionCode(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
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

std::string Line(std::string line) {
  return PlainText(DecodeEntities(DecodeEntities(StripCData(line))));
}

void AppendItemTitle(std::string& line, std::string_view item) {
  const auto title = FindElement(item, "title");
  if (!title || title->content.empty()) return;  // no empty slot between two separators
  line.append(title->content);
  line.append(kSeparator);
}

NewsValues ReadRss(std::string_view body) {
  NewsValues v;
  const auto title = FindElement(body, "title");
  if (!title) {
    v.NameNews = "";
    v.RssLine = std::string(kSeparator);
    return v;
  }
  v.NameNews = PlainText(DecodeEntities(StripCData(title->content)));
  const auto link = FindElement(title->rest, "link");
  std::string line(kSeparator);
  if (link) {
    v.NewsLink = StripCData(link->content);
    for (std::string_view rest = link->rest;;) {
      const auto item = FindElement(rest, "item");
      if (!item) break;
      AppendItemTitle(line, item->content);
      rest = item->rest;
    }
  }
  v.RssLine = Line(std::move(line));
  return v;
}

NewsValues ReadAtom(std::string_view body) {
  NewsValues v;
  const auto first = FindElement(body, "entry");
  const std::size_t firstEntry = first ? static_cast<std::size_t>(first->attributes.data() - body.data()) - 6
                                       : body.size();  // at "<entry"
  const std::string_view head = body.substr(0, firstEntry);
  const auto title = FindElement(head, "title");
  v.NameNews = title ? PlainText(DecodeEntities(StripCData(title->content))) : std::string();
  // The feed's own page: its link with rel="alternate", or with no rel at all.
  for (std::string_view rest = head;;) {
    const auto link = FindElement(rest, "link");
    if (!link) break;
    const auto rel = Attribute(link->attributes, "rel");
    const auto href = Attribute(link->attributes, "href");
    if (href && (!rel || *rel == "alternate")) {
      v.NewsLink = StripCData(*href);
      break;
    }
    rest = link->rest;
  }
  std::string line(kSeparator);
  for (std::string_view rest = body.substr(firstEntry);;) {
    const auto entry = FindElement(rest, "entry");
    if (!entry) break;
    AppendItemTitle(line, entry->content);
    rest = entry->rest;
  }
  v.RssLine = Line(std::move(line));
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
  r.values = WeatherValues{*c1, *c2, *temp, *high, *low};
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
  const std::optional<std::string> text = vcl::ToUtf8(body, encoding.empty() ? "utf-8" : encoding);
  if (!text) {
    r.error = "not a feed (its encoding \"" + encoding + "\" cannot be read)";
    return r;
  }
  r.values = RootName(*text) == "feed" ? ReadAtom(*text) : ReadRss(*text);
  return r;
}

std::string PlainText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      if (text.compare(i, 4, "<!--") == 0) {
        const std::size_t end = text.find("-->", i + 4);
        if (end != std::string_view::npos) {
          i = end + 3;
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
          const std::size_t gt = text.find('>', k);
          const std::size_t lt = text.find('<', k);
          if (gt != std::string_view::npos && (lt == std::string_view::npos || gt < lt)) {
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

}  // namespace feeds
