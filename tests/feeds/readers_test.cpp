// The weather and news readers on reply bodies: the documented cases, the failure values, and
// the mends (items and titles with attributes, RSS 1.0, Atom, encodings, plain text).
#include "feeds/Readers.h"

#include <gtest/gtest.h>

#include "feeds/Markup.h"

namespace {

using feeds::ReadNews;
using feeds::ReadWeather;
using feeds::WeatherValues;

// Every reader case that expects success starts with this declaration; an uppercase "<?XML"
// variant is among the failure cases, so the check is expected to be case-sensitive.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// Two forecasts. The reader takes tomorrow's code and temperatures from the second one: code 30,
// high 58, low 41.
const std::string kForecasts =
    "<yweather:forecast day=\"Mon\" low=\"45\" high=\"60\" code=\"28\" />"
    "<yweather:forecast day=\"Tue\" low=\"41\" high=\"58\" code=\"30\" />";

TEST(ReadWeather, TheDocumentedReply) {
  const auto r =
      ReadWeather(kDecl + "<rss><channel><yweather:condition text=\"Cloudy\" code=\"26\" temp=\"52\" />" +
                  kForecasts + "<yweather:forecast low=\"1\" high=\"2\" code=\"3\" /></channel></rss>");
  EXPECT_EQ(r.error, "");
  // The fields run in this order: condition code, second forecast's code, temperature now,
  // tomorrow's high, tomorrow's low. So 26 and "52" come from the condition, and 30, "58", "41"
  // from the second forecast.
  EXPECT_EQ(r.values, (WeatherValues{26, 30, "52", "58", "41"}));
  // No rss or channel wrapper and no text attribute are needed, and a negative temperature passes
  // through as text.
  const auto cold = ReadWeather(kDecl + "<yweather:condition code=\"5\" temp=\"-3\"/>" + kForecasts);
  EXPECT_EQ(cold.values.TodayNow, "-3");
}

// A reply without a condition, without a temperature, with fewer than two forecasts, or with a
// code that is not a whole number yields a default WeatherValues and a non-empty error, never a
// partial mix.
TEST(ReadWeather, AnythingMissingGivesTheFailureValuesWhole) {
  const WeatherValues failure;
  const std::string cases[] = {
      "<html><body>Not found</body></html>",
      "",
      "<?XML version=\"1.0\"?><yweather:condition code=\"26\" temp=\"52\"/>" + kForecasts,
      kDecl +
          "<rss><channel><title>Yahoo! Weather - Error</title><item><title>City not found</title></item>"
          "</channel></rss>",
      kDecl + kForecasts,  // no condition
      kDecl +
          "<yweather:condition code=\"26\" temp=\"52\"/><yweather:forecast low=\"1\" high=\"2\" code=\"3\"/>",
      kDecl + "<yweather:condition code=\"26\"/>" + kForecasts,               // no temp
      kDecl + "<yweather:condition code=\"x26\" temp=\"52\"/>" + kForecasts,  // code not a number
      kDecl + "<yweather:condition code=\"-\" temp=\"52\"/>" + kForecasts,    // a sign alone
      kDecl + "<yweather:condition code=\"5-\" temp=\"52\"/>" + kForecasts,   // not a number
      kDecl +
          "<yweather:condition code=\"26\" temp=\"52\"/><yweather:forecast/><yweather:forecast low=\"1\"/>",
  };
  for (const std::string& body : cases) {
    const auto r = ReadWeather(body);
    EXPECT_EQ(r.values, failure) << body;
    EXPECT_NE(r.error, "") << body;
  }
}

// A whole number that names no condition (negative, or past the table) keeps the temperatures that
// were read; the gadget shows its not-available icon for it.
TEST(ReadWeather, ACodeOutsideTheTableKeepsTheTemperatures) {
  const std::pair<std::string, std::int32_t> cases[] = {
      {"-5", -5}, {"-0", 0}, {"48", 48}, {"3200", 3200}, {"99999999999", 48}, {"-99999999999", 48}};
  for (const auto& [code, read] : cases) {
    // The same code goes into the condition and the second forecast, so both code fields of the
    // result must equal the read value.
    const auto r = ReadWeather(kDecl + "<yweather:condition code=\"" + code + "\" temp=\"52\"/>" +
                               "<yweather:forecast low=\"45\" high=\"60\" code=\"28\"/>" +
                               "<yweather:forecast low=\"41\" high=\"58\" code=\"" + code + "\"/>");
    EXPECT_EQ(r.error, "") << code;
    EXPECT_EQ(r.values, (WeatherValues{read, read, "52", "58", "41"})) << code;
  }
}

// However long a temperature the reply writes, the gadget gets a text it can show.
TEST(ReadWeather, ALongTemperatureIsCut) {
  // One million digits, far beyond any limit, in the temperature now and in both of tomorrow's
  // temperatures.
  const std::string digits(1'000'000, '7');
  const auto r =
      ReadWeather(kDecl + "<yweather:condition code=\"26\" temp=\"" + digits + "\"/>" +
                  "<yweather:forecast low=\"1\" high=\"2\" code=\"3\"/>" + "<yweather:forecast low=\"-" +
                  digits + "\" high=\"\xC3\xA9" + digits + "\" code=\"30\"/>");
  EXPECT_EQ(r.error, "");
  // The cut counts bytes, including the three-byte ellipsis: kMaxTemperatureBytes - 3 digits plus
  // the ellipsis is exactly kMaxTemperatureBytes.
  EXPECT_EQ(r.values.TodayNow, std::string(feeds::kMaxTemperatureBytes - 3, '7') + "\xE2\x80\xA6");
  // The leading minus takes one byte, so only kMaxTemperatureBytes - 4 digits fit before the
  // ellipsis.
  EXPECT_EQ(r.values.TomorrowLow, "-" + std::string(feeds::kMaxTemperatureBytes - 4, '7') + "\xE2\x80\xA6");
  // The two-byte accented letter is kept whole, leaving kMaxTemperatureBytes - 5 digits. The total
  // stays at kMaxTemperatureBytes and no UTF-8 sequence is split.
  EXPECT_EQ(r.values.TomorrowHi,
            "\xC3\xA9" + std::string(feeds::kMaxTemperatureBytes - 5, '7') + "\xE2\x80\xA6");
  EXPECT_EQ(r.values.TodayCode, 26);
}

TEST(WeatherUrl, HostWithOrWithoutScheme) {
  // An empty host falls back to the default host with an http scheme. The location and unit are
  // appended as the p and u query parameters.
  EXPECT_EQ(feeds::WeatherUrl("", "20001", "f"), "http://weather.yahooapis.com/forecastrss?p=20001&u=f");
  // A host that already carries a scheme, port and trailing slash is used as given, with no second
  // slash added.
  EXPECT_EQ(feeds::WeatherUrl("http://127.0.0.1:99/", "AFXX0005", "c"),
            "http://127.0.0.1:99/forecastrss?p=AFXX0005&u=c");
}

struct NewsCase {
  std::string name;
  std::string body;
  std::string charset;
  // The title and link are optional so the tests can tell "absent" apart from "present but empty".
  std::optional<std::string> title, link;
  // The expected ticker text: a separator, then each headline followed by another separator.
  std::string line;
};

TEST(ReadNews, Table) {
  const std::string world =
      "<rss version=\"2.0\"><channel><title>World</title><link>L</link>"
      "<item><title>A</title></item><item><title>B &amp; C</title></item><item><title>D</title></item>"
      "</channel></rss>";
  const NewsCase cases[] = {
      {"documented channel", kDecl + world, "", "World", "L", "  ***  A  ***  B & C  ***  D  ***  "},
      {"rss without declaration", world, "", "World", "L", "  ***  A  ***  B & C  ***  D  ***  "},
      {"no items", kDecl + "<rss><channel><title>T</title><link>L</link></channel></rss>", "", "T", "L",
       "  ***  "},
      {"cdata title",
       kDecl +
           "<rss><title>T</title><link>L</link><item><title><![CDATA[Markets rise]]></title></item></rss>",
       "", "T", "L", "  ***  Markets rise  ***  "},
      {"twice escaped",
       kDecl + "<rss><title>Q&amp;amp;A</title><link>L</link><item><title>Q&amp;amp;A</title></item></rss>",
       "", "Q&amp;A", "L", "  ***  Q&A  ***  "},
      {"link keeps its entity", kDecl + "<rss><title>T</title><link><![CDATA[/x?a=1&amp;b=2]]></link></rss>",
       "", "T", "/x?a=1&amp;b=2", "  ***  "},
      {"line breaks",
       kDecl + "<rss><title>T</title><link>L</link><item><title>two\nlines</title></item></rss>", "", "T",
       "L", "  ***  two lines  ***  "},
      {"no title", kDecl + "<rss><channel></channel></rss>", "", "", std::nullopt, "  ***  "},
      {"no link", kDecl + "<rss><title>T</title><item><title>A</title></item></rss>", "", "T", std::nullopt,
       "  ***  "},
      {"items with attributes, <items> is none",
       kDecl + "<rss><title>T</title><link>L</link><items>x</items><item xmlns:atom=\"a\"><title "
               "type=\"text\">A</title>"
               "</item><item\nrdf:about=\"u\"><title>B</title></item></rss>",
       "", "T", "L", "  ***  A  ***  B  ***  "},
      {"item without title adds nothing",
       kDecl + "<rss><title>T</title><link>L</link><item><title>A</title></item><item><link>x</link></item>"
               "<item><title>B</title></item></rss>",
       "", "T", "L", "  ***  A  ***  B  ***  "},
      {"rss 1.0",
       "<?xml version=\"1.0\"?><rdf:RDF xmlns:rdf=\"r\"><channel rdf:about=\"c\"><title>Slash</title>"
       "<link>http://s/</link><items><rdf:Seq><rdf:li resource=\"1\"/></rdf:Seq></items></channel>"
       "<item rdf:about=\"1\"><title>One</title><link>http://s/1</link></item>"
       "<item rdf:about=\"2\"><title>Two</title></item></rdf:RDF>",
       "", "Slash", "http://s/", "  ***  One  ***  Two  ***  "},
      {"atom",
       "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title type=\"text\">Atom News</title>"
       "<link rel=\"self\" href=\"http://a/feed\"/><link rel=\"alternate\" href=\"http://a/\"/>"
       "<entry><title>First</title><link href=\"http://a/1\"/></entry>"
       "<entry><title type=\"html\">&lt;b&gt;Second&lt;/b&gt;</title></entry></feed>",
       "", "Atom News", "http://a/", "  ***  First  ***  Second  ***  "},
      {"declared windows-1251",
       "<?xml version=\"1.0\" "
       "encoding=\"windows-1251\"?><rss><title>\xcd\xee\xe2\xee\xf1\xf2\xe8</title><link>L</link>"
       "<item><title>\xc4\xe0</title></item></rss>",
       "utf-8", "\xd0\x9d\xd0\xbe\xd0\xb2\xd0\xbe\xd1\x81\xd1\x82\xd0\xb8", "L",
       "  ***  \xd0\x94\xd0\xb0  ***  "},
      {"http charset", "<rss><title>caf\xe9</title><link>L</link></rss>", "iso-8859-1", "caf\xc3\xa9", "L",
       "  ***  "},
      {"plain text",
       kDecl + "<rss><title>T</title><link>L</link><item><title>&lt;a href=\"x\"&gt;Pastie&lt;/a&gt; "
               "&lt;&lt; self"
               "</title></item><item><title>a &lt; b &gt; c</title></item></rss>",
       "", "T", "L", "  ***  Pastie << self  ***  a < b > c  ***  "},
      {"pretty-printed link",
       kDecl + "<rss><title>T</title><link>\n    https://n/x?a=1&amp;b=2\n  </link></rss>", "", "T",
       "https://n/x?a=1&b=2", "  ***  "},
      {"link with a blank in cdata",
       kDecl + "<rss><title>T</title><link> <![CDATA[ http://n/ ]]>\t</link></rss>", "", "T", "http://n/",
       "  ***  "},
      {"atom href with an entity",
       "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>A</title>"
       "<link href=\" http://a/?x=1&amp;y=&#50; \"/><entry><title>E</title></entry></feed>",
       "", "A", "http://a/?x=1&y=2", "  ***  E  ***  "},
      {"numeric reference",
       kDecl + "<rss><title>T</title><link>L</link><item><title>Trump&amp;#8217;s</title></item></rss>", "",
       "T", "L", "  ***  Trump\xe2\x80\x99s  ***  "},
  };
  for (const NewsCase& c : cases) {
    const auto r = ReadNews(c.body, c.charset);
    EXPECT_EQ(r.error, "") << c.name;
    EXPECT_EQ(r.values.NameNews, c.title) << c.name;
    EXPECT_EQ(r.values.NewsLink, c.link) << c.name;
    EXPECT_EQ(r.values.RssLine, c.line) << c.name;
  }
}

// These failures report an error, absent title and link, and the fixed failure line, which has
// different spacing from the separator.
TEST(ReadNews, NotAFeed) {
  const std::pair<std::string, std::string> cases[] = {
      {"<html><body>Error</body></html>", ""},
      {"", ""},
      {"<?xml version=\"1.0\" encoding=\"no-such-encoding\"?><rss/>", ""},
      {"<?xml version=\"1.0\" encoding=\"" + std::string(1u << 20, 'x') + "\"?><rss/>", ""},
  };
  for (const auto& [body, charset] : cases) {
    const auto r = ReadNews(body, charset);
    EXPECT_NE(r.error, "") << body.substr(0, 80);
    EXPECT_LE(r.error.size(), 200u);  // the reason is printed: never the document itself
    EXPECT_FALSE(r.values.NameNews) << body.substr(0, 80);
    EXPECT_FALSE(r.values.NewsLink) << body.substr(0, 80);
    EXPECT_EQ(r.values.RssLine, "*** Not Available Now ***") << body.substr(0, 80);
  }
}

// A byte that is not valid in the declared encoding costs that character, not the whole feed.
TEST(ReadNews, AByteInvalidInItsEncodingBecomesTheReplacementCharacter) {
  const auto r = ReadNews(
      "<?xml version=\"1.0\" encoding=\"shift_jis\"?><rss><channel><title>A\x81</title>"
      "<item><title>B</title></item></channel></rss>",
      "");
  EXPECT_EQ(r.error, "");
  ASSERT_TRUE(r.values.NameNews);
  // Only the invalid byte is replaced, by the three-byte UTF-8 replacement character; the rest of
  // the title survives.
  EXPECT_EQ(*r.values.NameNews, "A\xEF\xBF\xBD");
}

// A feed of any size gives texts the gadgets can show: the title and each headline cut (ending in
// "…"), the line made of whole headlines up to its limit, the items after that not read.
TEST(ReadNews, LongTextsAreCutBeforeTheyAreReadFurther) {
  const std::string ellipsis = "\xE2\x80\xA6";
  const std::string sep(feeds::kSeparator);
  // 8 MiB of one letter, for both the title and a headline.
  const std::string huge(8u << 20, 'x');
  {
    const auto r = ReadNews(kDecl + "<rss><title>" + huge + "</title><link>L</link><item><title>" + huge +
                                "</title></item></rss>",
                            "");
    const std::string cut = std::string(feeds::kMaxTitleBytes - 3, 'x') + ellipsis;
    EXPECT_EQ(r.values.NameNews, cut);
    // A single headline is cut to the same limit as the title.
    EXPECT_EQ(r.values.RssLine, sep + cut + sep);
  }
  {
    // 200,000 headlines with an accent: whole ones up to the line's limit.
    std::string body = kDecl + "<rss><title>T</title><link>L</link>";
    // Two hundred thousand headlines add up to far more than the line can hold.
    for (int i = 0; i < 200'000; ++i)
      body += "<item><title>Caf\xC3\xA9 " + std::to_string(i) + "</title></item>";
    const auto r = ReadNews(body + "</rss>", "");
    const std::string& line = r.values.RssLine;
    EXPECT_LE(line.size(), feeds::kMaxLineBytes);
    // The line ends within 32 bytes of its limit, so headlines are added until the next one would
    // not fit.
    EXPECT_GT(line.size(), feeds::kMaxLineBytes - 32);
    // The first headline is "Caf", a two-byte accent, a blank and "0": 7 bytes between the first
    // two separators.
    EXPECT_EQ(line.substr(0, 2 * sep.size() + 7), sep + "Caf\xC3\xA9 0" + sep);
    EXPECT_EQ(line.substr(line.size() - sep.size()), sep);
    // No ellipsis anywhere: headlines that do not fit are dropped whole, never cut.
    EXPECT_EQ(line.find(ellipsis), std::string::npos);
  }
  {
    // Markup that shrinks to nothing still costs one bounded read per element.
    std::string tags;
    for (int i = 0; i < 400'000; ++i) tags += "&lt;b&gt;";
    const auto r = ReadNews(kDecl + "<rss><title>" + tags + "</title><link>L</link><item><title>" + tags +
                                "z</title></item></rss>",
                            "");
    // What is left is at most the piece the cut fell into, and the ellipsis.
    ASSERT_TRUE(r.values.NameNews);
    // At most 8 bytes, of which the ellipsis takes 3.
    EXPECT_LE(r.values.NameNews->size(), 8u);
    EXPECT_EQ(r.values.NameNews->substr(r.values.NameNews->size() - 3), ellipsis);
    // The line holds at most one such cut headline between its two separators.
    EXPECT_LE(r.values.RssLine.size(), 2 * sep.size() + 8);
  }
  {
    const auto r = ReadNews(kDecl + "<rss><title>T</title><link>http://l/" + huge + "</link></rss>", "");
    // An over-long link is present but empty, not nullopt.
    EXPECT_EQ(r.values.NewsLink, "");  // no address is that long: not one to open
  }
}

// Unclosed tags, comments without an end and stray ampersands, megabytes of them, are read in one
// pass (a rescan of the rest of the text per "<" took minutes here, with the show frozen).
TEST(PlainText, HostileMarkupIsReadInOnePass) {
  const std::size_t n = 8u << 20;
  auto repeat = [n](const std::string& piece) {
    std::string s;
    // Reserving the extra piece keeps the final append, which may pass n, from reallocating.
    s.reserve(n + piece.size());
    while (s.size() < n) s += piece;
    return s;
  };
  const std::string open = repeat("<a ");
  EXPECT_EQ(feeds::PlainText(open), open);
  // Each "<" is followed by another "<" before any ">", so only the final "<a " with the appended
  // ">" forms a tag: exactly 3 bytes go.
  EXPECT_EQ(feeds::PlainText(open + ">"), open.substr(0, open.size() - 3));  // only the last is a tag
  const std::string closes = repeat("</b <i x=1 ");
  EXPECT_EQ(feeds::PlainText(closes), closes);
  const std::string comments = repeat("<!--");
  EXPECT_EQ(feeds::PlainText(comments), comments);
  const std::string amps = repeat("&a");
  // A stray ampersand with no known name stays as typed, including the last one before the
  // semicolon.
  EXPECT_EQ(feeds::DecodeEntities(amps + ";"), amps + ";");
  // An unterminated CDATA opener is left as plain text.
  EXPECT_EQ(feeds::StripCData(repeat("<![CDATA")), repeat("<![CDATA"));
}

TEST(PlainText, TagsGoTextStays) {
  const std::pair<const char*, const char*> cases[] = {
      {"<b>bold</b>", "bold"},
      {"Pastie << self", "Pastie << self"},
      {"x <!-- note --> y", "x  y"},
      {"1 < 2", "1 < 2"},
      {"<3 you", "<3 you"},
      {"<br/>line", "line"},
      {"unclosed <b", "unclosed <b"},
      {"<a <b>c", "<a c"},
      {"<a x>b<c", "b<c"},
      {"<!-- a --><!-- b", "<!-- b"},
      {"x<!--a-->y<!--b-->z", "xyz"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(feeds::PlainText(in), out) << in;
}

}  // namespace
