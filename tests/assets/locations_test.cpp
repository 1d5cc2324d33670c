// Checks the built-in weather location table: that it is the committed data file, and every fact
// the "Weather" page and the weather service rely on (order, counts, the rows users know, the
// forms of names and codes, shared ZIP codes, coordinates).
#include "locations/Locations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "locations/Coordinates.h"

namespace {

using locations::kCities;
using locations::kCityCount;
using locations::kCountries;
using locations::kCountryCount;

// Root of the shipped assets, from a macro the build must define; the tab-separated tables are
// read from its locations directory.
const std::string kDir = SORVANTA_ASSET_DIR;

// The countries in the order users have always seen them.
const char* const kCountryList =
    "Afghanistan; Albania; Algeria; American Samoa; Andorra; Angola; Anguilla; Antarctica; "
    "Antigua and Barbuda; Argentina; Armenia; Aruba; Ascension Island; Australia; Austria; "
    "Azerbaijan; Bahamas; Bahrain; Bangladesh; Barbados; Belarus; Belgium; Belize; Benin; "
    "Bermuda; Bhutan; Bolivia; Bosnia and Herzegovina; Botswana; Brazil; British Virgin Islands; "
    "Brunei; Bulgaria; Burkina Faso; Burundi; Cambodia; Cameroon; Canada; Cape Verde; "
    "Cayman Islands; Central African Republic; Chad; Chile; China; Christmas Island; Colombia; "
    "Comoros; Congo (Brazzaville); Congo, Democratic Republic of; Cook Islands; Costa Rica; "
    "Cote D'Ivoire; Croatia; Cuba; Cyprus; Czech Republic; Denmark; Djibouti; Dominica; "
    "Dominican Republic; Ecuador; Egypt; El Salvador; Equatorial Guinea; Eritrea; Estonia; "
    "Ethiopia; Falkland Islands; Fiji; Finland; France; French Guiana; French Polynesia; Gabon; "
    "Gambia; Georgia; Germany; Ghana; Gibraltar; Greece; Greenland; Grenada; Guadeloupe; Guam; "
    "Guatemala; Guinea; Guinea-Bissau; Guyana; Haiti; Honduras; Hungary; Iceland; India; "
    "Indonesia; Iran; Iraq; Ireland; Isle of Man; Israel; Italy; Jamaica; Japan; Jordan; "
    "Kazakhstan; Kenya; Kiribati; Korea, North; Kuwait; Kwajalein; Kyrgyzstan; Laos; Latvia; "
    "Lebanon; Lesotho; Liberia; Libya; Liechtenstein; Lithuania; Luxembourg; "
    "Macedonia, Former Yugoslav Republic of; Madagascar; Malawi; Malaysia; Maldives; Mali; "
    "Malta; Marshall Islands; Martinique; Mauritania; Mauritius; Mayotte; Mexico; "
    "Micronesia, Federated States of; Moldova; Monaco; Mongolia; Morocco; Mozambique; Myanmar; "
    "Namibia; Nauru; Nepal; Netherlands; Netherlands Antilles; New Caledonia; New Zealand; "
    "Nicaragua; Niger; Nigeria; Northern Mariana Islands; Norway; Oman; Pakistan; Palau; "
    "Palestinian Authority; Panama; Papua New Guinea; Paraguay; Peru; Philippines; Poland; "
    "Portugal; Puerto Rico; Qatar; Reunion; Romania; Russia; Rwanda; "
    "S. Georgia and S. Sandwich Islands; Saint Kitts and Nevis; Saint Lucia; San Marino; "
    "Sao Tome and Principe; Saudi Arabia; Senegal; Seychelles; Sierra Leone; Singapore; "
    "Slovakia; Slovenia; Solomon Islands; Somalia; South Africa; South Korea; Spain; Sri Lanka; "
    "Sudan; Suriname; Swaziland; Sweden; Switzerland; Syria; Taiwan; Tajikistan; Tanzania; "
    "Thailand; Togo; Tonga; Trinidad and Tobago; Tunisia; Turkey; Turkmenistan; "
    "Turks and Caicos Islands; Tuvalu; U.S. Virgin Islands; Uganda; Ukraine; "
    "United Arab Emirates; United Kingdom; Uruguay; USA; Uzbekistan; Vanuatu; Venezuela; "
    "Vietnam; Wake Island; Western Sahara; Yemen; Yugoslavia; Zambia; Zimbabwe";

// Splits on every occurrence of by and keeps empty pieces. The text after the last separator is
// always pushed, so "a; b" gives {"a", "b"} and an empty text gives one empty string.
std::vector<std::string> Split(const std::string& text, const std::string& by) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(by, from);
    // When at is npos, the length npos - from still reaches the end of the text.
    out.push_back(text.substr(from, at - from));
    if (at == std::string::npos) return out;
    from = at + by.size();
  }
}

// Drops the first line as the header and splits each remaining line on tabs. A missing file
// records a failure and yields no rows.
std::vector<std::vector<std::string>> ReadTsv(const std::string& file) {
  std::ifstream in(kDir + "/locations/" + file, std::ios::binary);
  EXPECT_TRUE(in) << file;
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) rows.push_back(Split(line, "\t"));
  return rows;
}

// Index of the country with exactly this name, found by linear search. An unknown name records a
// test failure and returns -1.
int CountryOf(const std::string& name) {
  for (int i = 0; i < kCountryCount; ++i)
    if (name == kCountries[i].Name) return i;
  ADD_FAILURE() << "no country " << name;
  return -1;
}

std::string Lower(std::string s) {
  // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A fixed field holds at most size − 1 characters, then zeros to its end.
bool ZeroFilled(const char* field, std::size_t size) {
  // strnlen stops at size, so a field with no terminator gives len == size and fails. For a
  // four-byte field, "ab\0\0" passes and "ab\0x" does not.
  const std::size_t len = strnlen(field, size);
  if (len >= size) return false;
  for (std::size_t i = len; i < size; ++i)
    if (field[i] != 0) return false;
  return true;
}

// Distance in kilometres by the equirectangular approximation on a sphere of radius 6371 km. One
// degree of latitude is about 111 km, and longitude differences shrink with the cosine of the mean
// latitude.
double Km(double lat1, double lon1, double lat2, double lon2) {
  const double r = M_PI / 180, x = (lon2 - lon1) * r * std::cos((lat1 + lat2) / 2 * r), y = (lat2 - lat1) * r;
  return std::sqrt(x * x + y * y) * 6371;
}

std::vector<int> Counts() {
  std::vector<int> n(kCountryCount, 0);
  // at() throws if a row names an index past the country table.
  for (const auto& c : kCities) ++n.at(c.Country);
  return n;
}

bool IsUsa(const locations::TCityRecord& c) {
  // 210 is the index that TellingRowsAtTheirPositions pins to "USA".
  return c.Country == 210;
}

// The compiled table must match the committed TSV files exactly: the same row count, the same
// order, and coordinates that parse to the very same doubles.
TEST(LocationTable, IsTheCommittedDataFile) {
  const auto countries = ReadTsv("Countries.tsv");
  ASSERT_EQ(countries.size(), static_cast<std::size_t>(kCountryCount));
  for (int i = 0; i < kCountryCount; ++i) {
    ASSERT_EQ(countries[i].size(), 2u);
    EXPECT_EQ(countries[i][0], std::to_string(i));
    EXPECT_EQ(countries[i][1], kCountries[i].Name);
  }
  const auto cities = ReadTsv("Cities.tsv");
  ASSERT_EQ(cities.size(), static_cast<std::size_t>(kCityCount));
  for (int i = 0; i < kCityCount; ++i) {
    const auto& row = cities[i];
    const auto& c = kCities[i];
    ASSERT_EQ(row.size(), 5u) << i;
    ASSERT_EQ(row[0], c.Name) << i;
    ASSERT_EQ(row[1], c.Code) << i;
    ASSERT_EQ(row[2], std::to_string(c.Country)) << i;
    // Compared exactly, with no tolerance, because both sides come from the same text.
    ASSERT_EQ(std::strtod(row[3].c_str(), nullptr), c.Latitude) << i;
    ASSERT_EQ(std::strtod(row[4].c_str(), nullptr), c.Longitude) << i;
  }
}

// The show's codes and coordinates (generated from the same file at build time) are the whole
// table's, row for row, zero-filled like it.
TEST(LocationTable, TheShowsCoordinatesAreTheTablesRowForRow) {
  for (int i = 0; i < kCityCount; ++i) {
    const auto& point = locations::kPlacePoints[i];
    const auto& city = kCities[i];
    // memcmp over the whole field compares the zero padding as well as the visible code.
    ASSERT_EQ(std::memcmp(point.Code, city.Code, sizeof point.Code), 0) << i << " " << city.Code;
    ASSERT_EQ(point.Latitude, city.Latitude) << i;
    ASSERT_EQ(point.Longitude, city.Longitude) << i;
  }
}

TEST(LocationTable, CountriesInTheirOrder) {
  // The hand-written list splits into 221 names, and the static_assert ties the compiled count to
  // that number at build time.
  const auto names = Split(kCountryList, "; ");
  ASSERT_EQ(names.size(), 221u);
  static_assert(kCountryCount == 221);
  for (int i = 0; i < kCountryCount; ++i) {
    EXPECT_EQ(names[i], kCountries[i].Name) << i;
    EXPECT_EQ(kCountries[i].Index, i);
    // Each country name field must end in zeros to its full size.
    EXPECT_TRUE(ZeroFilled(kCountries[i].Name, sizeof kCountries[i].Name)) << i;
  }
  // Zambia is second to last at 219, and Zimbabwe is at 220.
  EXPECT_STREQ(kCountries[219].Name, "Zambia");
}

TEST(LocationTable, RowsGroupedByCountryAndAlphabeticalWithin) {
  static_assert(kCityCount == 23924);
  // Country indexes never decrease from one row to the next. Within a country, names rise strictly
  // under case-insensitive comparison, so a name repeated within one country also fails here.
  for (int i = 1; i < kCityCount; ++i) {
    const auto &a = kCities[i - 1], &b = kCities[i];
    ASSERT_LE(a.Country, b.Country) << i;
    if (a.Country == b.Country) {
      ASSERT_LT(Lower(a.Name), Lower(b.Name)) << i << " " << b.Name;
    }
  }
  for (const auto& c : kCities) ASSERT_TRUE(c.Country >= 0 && c.Country < kCountryCount);
}

TEST(LocationTable, TellingRowsAtTheirPositions) {
  struct Row {
    int at;
    const char *name, *code, *country;
  };
  // The first and last rows, the two Londons in different countries, and Washington under its ZIP
  // code.
  const Row rows[] = {
      {0, "Bost/Laskar", "AFXX0005", "Afghanistan"},     {5793, "London", "CAXX0255", "Canada"},
      {20525, "London", "UKXX0085", "United Kingdom"},   {23617, "Washington, DC", "20001", "USA"},
      {23923, "Victoria Falls", "ZIXX0007", "Zimbabwe"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.at);
    EXPECT_STREQ(kCities[r.at].Name, r.name);
    EXPECT_STREQ(kCities[r.at].Code, r.code);
    EXPECT_EQ(kCities[r.at].Country, CountryOf(r.country));
  }
  EXPECT_EQ(kCities[0].Country, 0);
  EXPECT_EQ(kCities[23617].Country, 210);
  EXPECT_EQ(kCities[23923].Country, 220);
  const int france = CountryOf("France");
  // The first France row in table order must be Abbeville; the loop stops there.
  for (const auto& c : kCities)
    if (c.Country == france) {
      EXPECT_STREQ(c.Name, "Abbeville");
      EXPECT_STREQ(c.Code, "FRXX0111");
      break;
    }
}

TEST(LocationTable, CountsOfTheCountries) {
  const auto n = Counts();
  const std::pair<const char*, int> largest[] = {
      {"Germany", 6378}, {"Brazil", 3538}, {"USA", 2414}, {"Mexico", 2321}, {"United Kingdom", 1989}};
  std::set<int> big;
  for (const auto& [name, count] : largest) {
    EXPECT_EQ(n[CountryOf(name)], count) << name;
    big.insert(CountryOf(name));
  }
  int ones = 0;
  // Every other country must have fewer rows than the fifth largest, so these five are the top
  // five.
  for (int i = 0; i < kCountryCount; ++i) {
    if (!big.count(i)) {
      EXPECT_LT(n[i], 1989) << kCountries[i].Name;
    }
    // Zambia, at 219, is the only country with no rows; every other country has at least one.
    if (i == 219) {
      EXPECT_EQ(n[i], 0);
    } else {
      EXPECT_GT(n[i], 0) << kCountries[i].Name;
    }
    ones += n[i] == 1;
  }
  // Exactly 36 countries have a single row.
  EXPECT_EQ(ones, 36);
}

TEST(LocationTable, NamesAreShortAsciiFromTheAllowedSet) {
  // Besides letters and digits, names may use only these marks and the space.
  const std::string allowed = " .,'()/-";
  std::map<int, std::set<std::string>> seen;
  for (const auto& c : kCities) {
    ASSERT_TRUE(ZeroFilled(c.Name, sizeof c.Name)) << c.Code;
    ASSERT_TRUE(ZeroFilled(c.Code, sizeof c.Code)) << c.Name;
    const std::string name = c.Name;
    ASSERT_FALSE(name.empty());
    ASSERT_LE(name.size(), 39u);
    for (const char ch : name)
      ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(ch)) || allowed.find(ch) != std::string::npos)
          << name;
    // The set is kept per country, so a name may recur across countries (as London does) but not
    // within one, ignoring case.
    EXPECT_TRUE(seen[c.Country].insert(Lower(name)).second) << "twice in one country: " << name;
    if (IsUsa(c)) {
      // US names end in a comma, a space and a two-letter upper-case state, as in "Addison, IL".
      // At least five characters leave room for one character of town name.
      ASSERT_GE(name.size(), 5u);
      const std::string state = name.substr(name.size() - 4);
      EXPECT_TRUE(state[0] == ',' && state[1] == ' ' && std::isupper(state[2]) && std::isupper(state[3]))
          << name;
    }
  }
}

TEST(LocationTable, CodeForms) {
  // These four countries put region letters in place of "XX" in the third and fourth positions, as
  // "ARBA1903" for Argentina does.
  const std::set<std::string> regional = {"Mexico", "Argentina", "Puerto Rico", "U.S. Virgin Islands"};
  std::set<std::string> outside;
  std::map<int, std::set<std::string>> prefixes;
  int eight = 0;
  bool arba1903 = false;
  for (const auto& c : kCities) {
    const std::string code = c.Code;
    // US rows carry five-digit ZIP codes. They skip the uniqueness and prefix checks, because ZIP
    // codes may be shared.
    if (IsUsa(c)) {
      ASSERT_EQ(code.size(), 5u) << c.Name;
      for (const char ch : code) ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(ch))) << code;
      continue;
    }
    // Every other code is four upper-case letters followed by four digits, and each occurs only
    // once.
    ASSERT_EQ(code.size(), 8u) << c.Name;
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(std::isupper(static_cast<unsigned char>(code[i]))) << code;
    for (int i = 4; i < 8; ++i) ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(code[i]))) << code;
    ++eight;
    EXPECT_TRUE(outside.insert(code).second) << "code used twice: " << code;
    prefixes[c.Country].insert(code.substr(0, 2));
    const bool xx = code.substr(2, 2) == "XX";
    EXPECT_EQ(xx, !regional.count(kCountries[c.Country].Name)) << c.Name << " " << code;
    arba1903 |= code == "ARBA1903" && c.Country == CountryOf("Argentina");
  }
  // 21510 eight-character codes plus the 2414 US rows make up the 23924 rows of the table.
  EXPECT_EQ(eight, 21510);
  EXPECT_TRUE(arba1903);
  // Each country uses a single two-letter prefix.
  for (const auto& [country, p] : prefixes) EXPECT_EQ(p.size(), 1u) << kCountries[country].Name;
  // A few FIPS prefixes that differ from the ISO codes.
  const std::pair<const char*, const char*> fips[] = {
      {"Germany", "GM"},     {"United Kingdom", "UK"}, {"South Africa", "SF"}, {"Zimbabwe", "ZI"},
      {"Puerto Rico", "US"}, {"Mexico", "MX"},         {"Antarctica", "AY"},   {"Yugoslavia", "YI"}};
  // These prefixes differ from the countries' ISO codes; Puerto Rico files under the US prefix.
  for (const auto& [country, prefix] : fips) EXPECT_EQ(*prefixes[CountryOf(country)].begin(), prefix);
}

TEST(LocationTable, SharedZipCodesOfNeighbouringTowns) {
  std::map<std::string, std::vector<int>> rows;
  for (int i = 0; i < kCityCount; ++i) rows[kCities[i].Code].push_back(i);
  int shared = 0;
  // A code on two or more rows counts as shared. Such rows must all be US, at most six of them,
  // with every pair within 40 km of each other.
  for (const auto& [code, at] : rows) {
    if (at.size() < 2) continue;
    ++shared;
    EXPECT_LE(at.size(), 6u) << code;
    for (const int i : at) {
      EXPECT_TRUE(IsUsa(kCities[i])) << code;
      for (const int j : at)
        EXPECT_LT(Km(kCities[i].Latitude, kCities[i].Longitude, kCities[j].Latitude, kCities[j].Longitude),
                  40)
            << code << ": " << kCities[i].Name << " and " << kCities[j].Name;
    }
  }
  EXPECT_EQ(shared, 347);
  std::vector<std::string> addison;
  for (const int i : rows["60191"]) addison.push_back(kCities[i].Name);
  // Rows for one code come out in table order, which is alphabetical within the USA.
  EXPECT_EQ(addison, (std::vector<std::string>{"Addison, IL", "Bensenville, IL", "Wood Dale, IL"}));
  EXPECT_EQ(rows["29640"].size(), 6u);
}

TEST(LocationTable, EveryRowHasItsPoint) {
  for (const auto& c : kCities) {
    EXPECT_TRUE(c.Latitude >= -90 && c.Latitude <= 90 && c.Longitude >= -180 && c.Longitude <= 180) << c.Name;
    // No row may be left at the point 0, 0.
    EXPECT_FALSE(c.Latitude == 0 && c.Longitude == 0) << c.Name;
  }
  struct Known {
    int at;
    double lat, lon;
  };
  const Known known[] = {{0, 31.59, 64.37},
                         {5793, 42.98, -81.23},
                         {20525, 51.51, -0.13},
                         {23617, 38.90, -77.04},
                         {23923, -17.93, 25.83}};
  // The rows pinned above must each lie within 5 km of their reference point.
  for (const auto& k : known)
    EXPECT_LT(Km(kCities[k.at].Latitude, kCities[k.at].Longitude, k.lat, k.lon), 5) << kCities[k.at].Name;
  // Each country's places lie in one part of the world: no row strays across the globe from its
  // country's first row (a wrong country or a swapped latitude and longitude would). The USA
  // reaches from Maine to Hawaii.
  std::map<int, const locations::TCityRecord*> first;
  for (const auto& c : kCities) {
    // emplace keeps the first row seen for each country, so every later row is measured against
    // that one: up to 6000 km away, or 9000 km for the USA.
    const auto* f = first.emplace(c.Country, &c).first->second;
    EXPECT_LT(Km(f->Latitude, f->Longitude, c.Latitude, c.Longitude), IsUsa(c) ? 9000 : 6000)
        << c.Name << " " << c.Code;
  }
}

}  // namespace
