// The Open-Meteo reader: the WMO table by day and by night, the request's address, recorded
// replies read into the five gadget values, and the whole fetch against a local server (the exact
// path and query, error objects, a 429, a body that is not JSON, an unknown location code).
#include "feeds/OpenMeteo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "feeds/FeedWorker.h"
#include "feeds/Places.h"
#include "platform/forms/Forms.h"
#include "support/FeedServer.h"

namespace {

// Reads a recorded reply from the source tree in binary mode. A missing file fails the current
// test and yields an empty string.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(SORVANTA_SOURCE_DIR) + "/tests/feeds/openmeteo/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Every code Open-Meteo documents, with the icon strip's frame by day and by night.
TEST(OpenMeteoTable, EveryDocumentedWmoCodeByDayAndByNight) {
  struct Row {
    int wmo, day, night;
  } rows[] = {
      {0, 32, 31},  {1, 34, 33},  {2, 30, 29},  {3, 26, 26},  {45, 20, 20}, {48, 20, 20}, {51, 9, 9},
      {53, 9, 9},   {55, 9, 9},   {56, 8, 8},   {57, 8, 8},   {61, 11, 11}, {63, 12, 12}, {65, 12, 12},
      {66, 10, 10}, {67, 10, 10}, {71, 13, 13}, {73, 16, 16}, {75, 41, 41}, {77, 13, 13}, {80, 40, 40},
      {81, 11, 11}, {82, 12, 12}, {85, 14, 14}, {86, 46, 46}, {95, 4, 4},   {96, 3, 3},   {99, 3, 3},
  };
  // Only codes 0, 1 and 2 have a night frame that differs from the day frame.
  for (const Row& r : rows) {
    EXPECT_EQ(feeds::ConditionFromWmo(r.wmo, true), r.day) << "WMO " << r.wmo << " by day";
    EXPECT_EQ(feeds::ConditionFromWmo(r.wmo, false), r.night) << "WMO " << r.wmo << " by night";
  }
}

// Every unlisted code maps to frame 48 by day and by night. This includes gaps between listed
// codes, such as 4, 47 and 60, as well as the int maximum.
TEST(OpenMeteoTable, CodesOutsideTheTableAreNotAvailable) {
  for (int wmo : {-1, 4, 10, 47, 49, 50, 60, 100, 2147483647})
    for (bool day : {true, false}) EXPECT_EQ(feeds::ConditionFromWmo(wmo, day), 48) << wmo;
}

TEST(OpenMeteoRequest, PathAndQueryAreExact) {
  const std::string common =
      "/v1/forecast?latitude=38.91206&longitude=-77.02137&current=temperature_2m,weather_code,is_day"
      "&daily=weather_code,temperature_2m_max,temperature_2m_min&timezone=auto&forecast_days=2";
  EXPECT_EQ(feeds::OpenMeteoUrl("", 38.91206, -77.02137, "f"),
            "https://api.open-meteo.com" + common + "&temperature_unit=fahrenheit");
  EXPECT_EQ(feeds::OpenMeteoUrl("", 38.91206, -77.02137, "c"), "https://api.open-meteo.com" + common);
  // Only exactly "c" is Celsius.
  for (const char* degree : {"C", "", "celsius", "c "})
    EXPECT_EQ(feeds::OpenMeteoUrl("http://127.0.0.1:9/", 38.91206, -77.02137, degree),
              "http://127.0.0.1:9" + common + "&temperature_unit=fahrenheit")
        << degree;
  EXPECT_EQ(feeds::OpenMeteoUrl("api.example.org", 0, 0, "c").substr(0, 59),
            "https://api.example.org/v1/forecast?latitude=0&longitude=0&");
}

// Coordinates print with five decimals by default and no trailing zeros. Anything that rounds to
// zero, negative zero included, prints "0", as does infinity (1.0 / 0.0). The second argument sets
// the number of decimals, so 38.91206 at 4 gives 38.9121.
TEST(OpenMeteoRequest, CoordinatesArePlainDecimals) {
  const std::pair<double, std::string> cases[] = {
      {38.91206, "38.91206"},  {-77.02137, "-77.02137"}, {0.0, "0"},   {-0.0, "0"},
      {-0.000001, "0"},        {1e-5, "0.00001"},        {90.0, "90"}, {-179.5, "-179.5"},
      {12.345678, "12.34568"}, {1.0 / 0.0, "0"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(feeds::CoordinateText(value), text) << value;
  EXPECT_EQ(feeds::CoordinateText(38.91206, 4), "38.9121");
}

// The lookup is exact: case, length and trailing spaces or newlines all count, and the empty code
// finds nothing.
TEST(OpenMeteoPlaces, TheFirstRowWithTheCodeGivesThePlace) {
  const auto washington = feeds::PlaceOf("20001");  // two rows carry it: the first wins
  ASSERT_TRUE(washington);
  EXPECT_DOUBLE_EQ(washington->Latitude, 38.91206);
  EXPECT_DOUBLE_EQ(washington->Longitude, -77.02137);
  const auto bost = feeds::PlaceOf("AFXX0005");
  ASSERT_TRUE(bost);
  EXPECT_DOUBLE_EQ(bost->Longitude, 64.37161);
  for (const char* unknown : {"", "ZZXX9999", "afxx0005", "AFXX000", "AFXX00050", "AFXX0005 ", "20001\n",
                              "A VERY LONG CODE THAT NO FIELD HOLDS"})
    EXPECT_FALSE(feeds::PlaceOf(unknown)) << unknown;
}

// WeatherValues lists today's code, tomorrow's code, the current temperature and tomorrow's high
// and low, rounded to whole degrees. A missing code gives 48 and a missing temperature "NA", and
// the error names each missing field. Replies that hold only an error, or are not JSON, give the
// default values.
TEST(OpenMeteoReply, RecordedRepliesGiveTheGadgetValues) {
  struct Case {
    const char* file;
    feeds::WeatherValues values;
    std::string error;
  } cases[] = {
      {"day_celsius.json", {30, 11, "12", "10", "5"}, ""},
      {"night_fahrenheit.json", {31, 16, "28", "31", "-3"}, ""},  // clear night; halves away from 0
      {"frost_celsius.json", {13, 41, "0", "-1", "-13"}, ""},     // «-0.4» is «0», never «-0»
      {"nulls.json",
       {20, 48, "NA", "NA", "-1"},
       "no value for current.temperature_2m, daily.weather_code[1], daily.temperature_2m_max[1]"},
      {"error.json", {}, "the service says: Latitude must be in range of -90 to 90°. Given: 91.0."},
      {"limit.json",
       {},
       "the service says: Minutely API request limit exceeded. Please try again in one minute."},
      {"gateway.html", {}, "not a JSON reply"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const feeds::WeatherReading r = feeds::ReadOpenMeteo(Fixture(c.file));
    EXPECT_EQ(r.values, c.values);
    EXPECT_EQ(r.error, c.error);
  }
}

// Each case replaces only the "current" object and keeps tomorrow fixed (code 2 gives frame 30,
// high "2"), so today is checked alone. A temperature given as a string or out of range, such as
// 5000, gives "NA". A code that is fractional, negative or too large gives 48, and a missing or
// non-numeric is_day picks the day frame.
TEST(OpenMeteoReply, OddValuesShowTheirFailureValues) {
  const std::string daily =
      R"("daily":{"weather_code":[0,2],"temperature_2m_max":[1,2],"temperature_2m_min":[0,1]})";
  struct Case {
    std::string current;
    std::int32_t code;
    std::string now;
  } cases[] = {
      {R"({"temperature_2m":"12","weather_code":0,"is_day":1})", 32, "NA"},  // a string is not a number
      {R"({"temperature_2m":5000,"weather_code":0,"is_day":1})", 32, "NA"},
      {R"({"temperature_2m":-2.6,"weather_code":2.5,"is_day":1})", 48, "-3"},  // not a whole code
      {R"({"temperature_2m":2,"weather_code":-3,"is_day":0})", 48, "2"},
      {R"({"temperature_2m":2,"weather_code":1e300,"is_day":0})", 48, "2"},
      {R"({"temperature_2m":2,"weather_code":1})", 34, "2"},  // no day flag: the day's picture
      {R"({"temperature_2m":2,"weather_code":1,"is_day":false})", 34, "2"},
      {R"([1,2,3])", 48, "NA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    const auto r = feeds::ReadOpenMeteo(R"({"current":)" + c.current + "," + daily + "}");
    EXPECT_EQ(r.values.TodayCode, c.code);
    EXPECT_EQ(r.values.TodayNow, c.now);
    EXPECT_EQ(r.values.TomorrowCode, 30);
    EXPECT_EQ(r.values.TomorrowHi, "2");
  }
  // Bodies that are not one JSON object give the failure values as a whole.
  for (const std::string& body :
       {std::string(), std::string("null"), std::string("[]"), std::string("42"),
        std::string("{\"current\":"), std::string(100000, '['),
        std::string(R"({"current":{"temperature_2m":1e400}})"), std::string(R"({"error":true})")}) {
    // The 100000 open brackets check that deep nesting ends in a failed read. The exponent 1e400,
    // beyond the range of a double, also fails the whole body.
    const auto r = feeds::ReadOpenMeteo(body);
    EXPECT_EQ(r.values, feeds::WeatherValues{}) << body.substr(0, 20);
    EXPECT_FALSE(r.error.empty());
  }
  // The service's reason is printed by --check-feeds: one line, of a bounded length.
  const auto said = feeds::ReadOpenMeteo("{\"error\":true,\"reason\":\"bad\\u001b[2J\\nthing " +
                                         std::string(300, 'x') + "\"}");
  // The escape character and the newline both become spaces, which leaves "[2J" as plain text. The
  // 18 in the bound is the length of "the service says: ".
  EXPECT_EQ(said.error.substr(0, 32), "the service says: bad [2J thing ");
  EXPECT_EQ(said.error.find('\n'), std::string::npos);
  EXPECT_LE(said.error.size(), 18u + 200u + 3u);
  // A tomorrow that the reply does not have.
  const auto r = feeds::ReadOpenMeteo(
      R"({"current":{"temperature_2m":1,"weather_code":3},"daily":{"weather_code":[3],"temperature_2m_max":[4],"temperature_2m_min":[]}})");
  EXPECT_EQ(r.values, (feeds::WeatherValues{26, 48, "1", "NA", "NA"}));
}

// The fixture points the weather host at the local server and records every SetWeather call.
// weather starts with values no reply produces, so a write of the default values shows up in the
// comparisons.
class OpenMeteoFetch : public ::testing::Test {
 protected:
  OpenMeteoFetch() {
    forms::Application().Initialize();
    settings.ShowWeather = 1;
    settings.WeatherHost = server.Url("");
    targets.SetWeather = [this](const feeds::WeatherValues& v) {
      weather = v;
      ++writes;
    };
  }
  feeds::FeedOutcome Update() { return feeds::UpdateWeather(client, settings, targets); }

  testsupport::FeedServer server;
  http::TNMHTTP client{nullptr};
  feeds::FeedSettings settings;  // no WeatherService: Open-Meteo
  feeds::FeedTargets targets;
  feeds::WeatherValues weather{1, 2, "x", "y", "z"};
  int writes = 0;
};

// The default settings ask for 38.91206, -77.02137 in Celsius. The second fetch names the service
// "open-meteo" and asks for AFXX0005 in Fahrenheit. The server's targets accumulate, so the second
// request is Targets()[1].
TEST_F(OpenMeteoFetch, AsksByTheCodesCoordinatesAndFillsTheGadget) {
  server.Put("/v1/forecast", Fixture("day_celsius.json"), "application/json; charset=utf-8");
  settings.TDegree = "c";
  const auto outcome = Update();
  EXPECT_EQ(outcome.error, "");
  EXPECT_TRUE(outcome.replied);
  ASSERT_EQ(server.Targets().size(), 1u);
  EXPECT_EQ(server.Targets()[0],
            "/v1/forecast?latitude=38.91206&longitude=-77.02137&current=temperature_2m,weather_code,is_day"
            "&daily=weather_code,temperature_2m_max,temperature_2m_min&timezone=auto&forecast_days=2");
  EXPECT_EQ(weather, (feeds::WeatherValues{30, 11, "12", "10", "5"}));

  server.Put("/v1/forecast", Fixture("night_fahrenheit.json"), "application/json");
  settings.TDegree = "f";
  settings.WeatherCode = "AFXX0005";
  settings.WeatherService = "open-meteo";
  EXPECT_EQ(Update().error, "");
  EXPECT_EQ(server.Targets()[1],
            "/v1/forecast?latitude=31.59382&longitude=64.37161&current=temperature_2m,weather_code,is_day"
            "&daily=weather_code,temperature_2m_max,temperature_2m_min&timezone=auto&forecast_days=2"
            "&temperature_unit=fahrenheit");
  EXPECT_EQ(weather, (feeds::WeatherValues{31, 16, "28", "31", "-3"}));
}

// A non-200 status gives "HTTP status N", followed by the service's reason in brackets when the
// body is a JSON error. A 200 carrying an error object or HTML gives the reply-level error
// instead. Every case still counts as replied and writes the default values.
TEST_F(OpenMeteoFetch, ErrorsShowTheFailureValues) {
  struct Case {
    int status;
    const char* file;
    const char* type;
    std::string error;
  } cases[] = {
      {429, "limit.json", "application/json",
       "HTTP status 429 (Minutely API request limit exceeded. Please try again in one minute.)"},
      {400, "error.json", "application/json",
       "HTTP status 400 (Latitude must be in range of -90 to 90°. Given: 91.0.)"},
      {200, "error.json", "application/json",
       "the service says: Latitude must be in range of -90 to 90°. Given: 91.0."},
      {502, "gateway.html", "text/html", "HTTP status 502"},
      {200, "gateway.html", "text/html", "not a JSON reply"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + std::string(" ") + std::to_string(c.status));
    server.PutStatus("/v1/forecast", c.status, Fixture(c.file), c.type);
    weather = {1, 2, "x", "y", "z"};
    const auto outcome = Update();
    EXPECT_TRUE(outcome.replied);
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_EQ(weather, feeds::WeatherValues{});
  }
}

// An unknown code is caught before any request is made: the default values are written once and
// replied stays false.
TEST_F(OpenMeteoFetch, AnUnknownLocationCodeShowsTheFailureValuesWithoutARequest) {
  settings.WeatherCode = "ZZXX9999";
  const auto outcome = Update();
  EXPECT_EQ(outcome.error, "unknown location code \"ZZXX9999\"");
  EXPECT_FALSE(outcome.replied);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(weather, feeds::WeatherValues{});
  EXPECT_EQ(server.RequestCount(), 0);
}

// A connection that cannot be made writes nothing, so the gadget keeps its earlier values.
TEST_F(OpenMeteoFetch, ASocketFailureKeepsTheValues) {
  settings.WeatherHost = "http://127.0.0.1:1";  // nothing listens there
  const auto outcome = Update();
  EXPECT_FALSE(outcome.replied);
  EXPECT_FALSE(outcome.error.empty());
  EXPECT_EQ(writes, 0);
}

// The "forecastrss" service reads today from the condition element and tomorrow from the second
// forecast element. That gives code 26 and 52 now, then code 30 with high 58 and low 41. It sends
// the code unchanged as p, together with u=f.
TEST_F(OpenMeteoFetch, TheHistoricalServiceIsStillThereByName) {
  server.Put("/forecastrss",
             "<?xml version=\"1.0\"?><yweather:condition code=\"26\" temp=\"52\"/>"
             "<yweather:forecast low=\"45\" high=\"60\" code=\"28\"/>"
             "<yweather:forecast low=\"41\" high=\"58\" code=\"30\"/>",
             "text/xml");
  settings.WeatherService = "forecastrss";
  settings.WeatherCode = "ZZXX9999";  // that service takes any code
  EXPECT_EQ(Update().error, "");
  EXPECT_EQ(server.Targets().at(0), "/forecastrss?p=ZZXX9999&u=f");
  EXPECT_EQ(weather, (feeds::WeatherValues{26, 30, "52", "58", "41"}));
}

}  // namespace
