// The markup routines, as tables: each row one case of cutting, stripping or decoding.
#include "feeds/Markup.h"

#include <gtest/gtest.h>

namespace {

using feeds::DecodeEntities;
using feeds::ExtractBetween;
using feeds::SplitBetween;
using feeds::StripCData;

// One ExtractBetween case. "BEGIN" as the start stands for the beginning of the text and "END" as
// the end stands for its end. "FIN" as the expected remainder marks a case where nothing is
// extracted.
struct ExtractCase {
  const char* text;
  const char* start;
  const char* end;
  const char* content;    // expected content; the caller's value when not found
  const char* remainder;  // expected result
};

// Each call starts with "(before)" in content, so a case that finds nothing can show that content
// was left alone. The remainder starts one character into the end marker, so "</title>b" leaves
// "/title>b". An empty marker, a start that is not found (matching is case-sensitive) or a start
// with nothing after it gives "FIN".
TEST(ExtractBetween, Table) {
  const ExtractCase cases[] = {
      {"a<title>News</title>b", "<title>", "</title>", "News", "/title>b"},
      {"/title>b", "<title>", "</title>", "(before)", "FIN"},
      {"no start </title> here", "<title>", "</title>", "(before)", "FIN"},
      {"<title>x</title>", "", "</title>", "(before)", "FIN"},
      {"<title>x</title>", "<title>", "", "(before)", "FIN"},
      {"<rss version=", "<", " ", "rss", "version="},
      {"<?xml version=", "<", " ", "?xml", "version="},
      {"<?xml version=", "<?", " ", "xml", "version="},
      {"whole text", "BEGIN", "END", "whole text", ""},
      {"head:tail", "BEGIN", ":", "head", "tail"},
      {"x<a>rest", "<a>", "END", "rest", ""},
      {"x<a>", "<a>", "END", "(before)", "FIN"},
      {"</b> before <b>", "<b>", "</b>", "(before)", "FIN"},  // an end marker before the start is never seen
      {"<b></b>", "<b>", "</b>", "", "/b>"},
      {"<TITLE>x</TITLE>", "<title>", "</title>", "(before)", "FIN"},
      {"<t>FIN", "<t>", "F", "", "IN"},
  };
  for (const ExtractCase& c : cases) {
    std::string content = "(before)";
    EXPECT_EQ(ExtractBetween(c.text, c.start, c.end, content), c.remainder) << c.text;
    EXPECT_EQ(content, c.content) << c.text;
  }
}

// Each call continues from the previous remainder. After the third item the remainder "/i>" holds
// no "<i>", so the next call returns "FIN" and the walk ends.
TEST(ExtractBetween, WalkingADocumentStopsAtFin) {
  std::string body = "<i>1</i><i>2</i><i>3</i>", item, seen;
  for (;;) {
    body = ExtractBetween(body, "<i>", "</i>", item);
    if (body == "FIN") break;
    seen += item;
  }
  EXPECT_EQ(seen, "123");
}

// CutBetween returns the same content and rest inside an optional, which is empty when the start
// is not found.
TEST(CutBetween, AgreesWithExtractBetween) {
  const auto cut = feeds::CutBetween("a<title>News</title>b", "<title>", "</title>");
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->content, "News");
  EXPECT_EQ(cut->rest, "/title>b");
  EXPECT_FALSE(feeds::CutBetween("abc", "<x>", "</x>"));
}

// SplitBetween also returns the text before the start, and its remainder skips the whole end
// marker. When nothing is found, the whole text comes back as the remainder. found begins opposite
// to the expected value, so the check proves it was written.
TEST(SplitBetween, Table) {
  struct Case {
    const char* text;
    const char* start;
    const char* end;
    bool found;
    const char* prefix;
    const char* content;
    const char* remainder;
  };
  const Case cases[] = {
      {"Tom &amp; Jerry", "&", ";", true, "Tom ", "amp", " Jerry"},
      {"AT&T", "&", ";", false, "", "", "AT&T"},
      {"plain", "&", ";", false, "", "", "plain"},
      {"x;y", "BEGIN", ";", true, "", "x", "y"},
      {"a&b", "", ";", false, "", "", "a&b"},
  };
  for (const Case& c : cases) {
    bool found = !c.found;
    std::string prefix, content;
    EXPECT_EQ(SplitBetween(c.text, c.start, c.end, found, prefix, content), c.remainder) << c.text;
    EXPECT_EQ(found, c.found) << c.text;
    if (c.found) {
      EXPECT_EQ(prefix, c.prefix) << c.text;
      EXPECT_EQ(content, c.content) << c.text;
    }
  }
}

// StripCData removes CDATA wrappers, nested ones included. It turns both the three-byte quote in
// "It…s" and the double-escaped "&amp;#39;" into a plain apostrophe, and leaves an incomplete byte
// sequence as it was.
TEST(StripCData, Table) {
  const std::pair<const char*, const char*> cases[] = {
      {"<![CDATA[Fire & Ice]]>", "Fire & Ice"},
      {"It\xE2\x80\x99s", "It's"},
      {"Rock &amp;#39;n roll", "Rock 'n roll"},
      {"<![CDATA[<![CDATA[x]]>]]>", "x"},
      {"no wrapper", "no wrapper"},
      {"\xE2\x80", "\xE2\x80"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(StripCData(in), out) << in;
}

// The fixed table is case-sensitive. Line feeds and tabs become spaces, and an ampersand without a
// known name followed by ";" stays as it is.
TEST(DecodeEntities, FixedTableAndControlCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"Tom &amp; Jerry", "Tom & Jerry"},
      {"AT&T", "AT&T"},
      {"&#039;x&#39;", "'x'"},
      {"&QUOT;", "&QUOT;"},
      {"&quot;&apos;&lt;&gt;&#36;&#038;", "\"'<>$&"},
      {"&amp;lt;", "&lt;"},  // one pass: a replacement is never read again
      {"two\nwords", "two words"},
      {"tab at end\t", "tab at end "},
      {"caf\xC3\xA9", "caf\xC3\xA9"},  // bytes from 128 up stay
      {"&", "&"},
      {"trailing &amp", "trailing &amp"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(DecodeEntities(in), out) << in;
}

// Character references and the named entities of HTML are decoded after the fixed table; any
// other name stays exactly as it stood.
TEST(DecodeEntities, CharacterReferencesAndHtmlNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"Trump&#8217;s", "Trump\xE2\x80\x99s"},
      {"Trump&#x2019;s", "Trump\xE2\x80\x99s"},
      {"&#X41;&#65;", "AA"},
      {"a&nbsp;b",
       "a\xC2\xA0"
       "b"},
      {"&mdash;&hellip;&eacute;&euro;", "\xE2\x80\x94\xE2\x80\xA6\xC3\xA9\xE2\x82\xAC"},
      {"&#128512;", "\xF0\x9F\x98\x80"},
      {"&#10;", " "},            // a decoded line feed is a space too
      {"&#0;", "&#0;"},          // not a character
      {"&#xD800;", "&#xD800;"},  // a surrogate is not a character
      {"&#x110000;", "&#x110000;"},
      {"&#99999999999;", "&#99999999999;"},
      {"&#;", "&#;"},
      {"&#x;", "&#x;"},
      {"&#12a;", "&#12a;"},
      {"&QUOT;", "&QUOT;"},
      {"&Nbsp;", "&Nbsp;"},
      {"AT&T; x", "AT&T; x"},
      {"Tom & Jerry; more", "Tom & Jerry; more"},
      {"a & b &amp; c", "a & b & c"},
      {"&&amp;", "&&"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(DecodeEntities(in), out) << in;
}

TEST(DecodeEntities, ManyAmpersandsIsOnePass) {
  // A long line of stray ampersands and one far ";" decodes like a short one.
  std::string line(200000, '&');
  line += "amp;";
  const std::string out = DecodeEntities(line);
  // The 199999 stray ampersands stay, and the last one joins "amp;" to give one more, so the
  // output is 200000 of them. Printing only the size keeps the huge string out of a failure
  // message.
  EXPECT_TRUE(out == std::string(200000, '&')) << out.size();
}

}  // namespace
