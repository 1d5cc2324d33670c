// The weather and news readers on reply bodies: the documented cases, the failure values, and
// the mends (items and titles with attributes, RSS 1.0, Atom, encodings, plain text).
#include "feeds/Readers.h"

#include <gtest/gtest.h>

namespace {

using feeds::ReadNews;
using feeds::ReadWeather;
using feeds::WeatherValues;

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const std::string kForecasts =
    "<yweather:forecast day=\"Mon\" low=\"45\" high=\"60\" code=\"28\" />"
    "<yweather:forecast day=\"Tue\" low=\"41\" high=\"58\" code=\"30\" />";

TEST(ReadWeather, TheDocumentedReply) {
  const auto r =
      ReadWeather(kDecl + "<rss><channel><yweather:condition text=\"Cloudy\" code=\"26\" temp=\"52\" />" +
                  kForecasts + "<yweather:forecast low=\"1\" high=\"2\" code=\"3\" /></channel></rss>");
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.values, (WeatherValues{26, 30, "52", "58", "41"}));
  const auto cold = ReadWeather(kDecl + "<yweather:condition code=\"5\" temp=\"-3\"/>" + kForecasts);
  EXPECT_EQ(cold.values.TodayNow, "-3");
}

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
      kDecl + "<yweather:condition code=\"-1\" temp=\"52\"/>" + kForecasts,   // not a condition code
      kDecl +
          "<yweather:condition code=\"26\" temp=\"52\"/><yweather:forecast/><yweather:forecast low=\"1\"/>",
      kDecl + "<yweather:condition code=\"99999999999\" temp=\"52\"/>" + kForecasts,
  };
  for (const std::string& body : cases) {
    const auto r = ReadWeather(body);
    EXPECT_EQ(r.values, failure) << body;
    EXPECT_NE(r.error, "") << body;
  }
}

TEST(WeatherUrl, HostWithOrWithoutScheme) {
  EXPECT_EQ(feeds::WeatherUrl("", "20001", "f"), "http://weather.yahooapis.com/forecastrss?p=20001&u=f");
  EXPECT_EQ(feeds::WeatherUrl("http://127.0.0.1:99/", "AFXX0005", "c"),
            "http://127.0.0.1:99/forecastrss?p=AFXX0005&u=c");
}

struct NewsCase {
  std::string name;
  std::string body;
  std::string charset;
  std::optional<std::string> title, link;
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

TEST(ReadNews, NotAFeed) {
  const std::pair<std::string, std::string> cases[] = {
      {"<html><body>Error</body></html>", ""},
      {"", ""},
      {"<?xml version=\"1.0\" encoding=\"no-such-encoding\"?><rss/>", ""},
  };
  for (const auto& [body, charset] : cases) {
    const auto r = ReadNews(body, charset);
    EXPECT_NE(r.error, "") << body;
    EXPECT_FALSE(r.values.NameNews) << body;
    EXPECT_FALSE(r.values.NewsLink) << body;
    EXPECT_EQ(r.values.RssLine, "*** Not Available Now ***") << body;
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
  EXPECT_EQ(*r.values.NameNews, "A\xEF\xBF\xBD");
}

TEST(PlainText, TagsGoTextStays) {
  const std::pair<const char*, const char*> cases[] = {
      {"<b>bold</b>", "bold"},        {"Pastie << self", "Pastie << self"},
      {"x <!-- note --> y", "x  y"},  {"1 < 2", "1 < 2"},
      {"<3 you", "<3 you"},           {"<br/>line", "line"},
      {"unclosed <b", "unclosed <b"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(feeds::PlainText(in), out) << in;
}

}  // namespace
