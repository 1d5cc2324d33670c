/*
 * Tests how the engine's TKss reads, writes and keeps its twelve settings in a TOML key file, and
 * checks the settings module's port rule, field table and whole save and load. The fixture tests
 * set the brand and screen-saver names before any call, so the key TKss uses is the file
 * ShowKeyFile names. SetRegistry is the call that reads that key, or writes the defaults when none
 * exists. The tests compare all twelve fields at once through FieldsOf, and read the key file
 * directly to show which calls wrote it and which left it byte for byte as it was.
 */
#include <gtest/gtest.h>
#include <toml++/toml.h>

#include <optional>
#include <set>
#include <utility>

#include "engine/Engine.h"
#include "platform/storage/Registry.h"
#include "settings/Settings.h"
#include "support/TempHive.h"

namespace fs = std::filesystem;

namespace {

// All twelve settings in the order SetRegistry reads them, each unlike its default, with integers
// bare and texts quoted; it must read back as kStored.
const char* const kAllTwelve =
    "Brightness = 180\nSoundVolume = 90\nTDegree = \"c\"\nWeatherCode = \"GMXX0007\"\n"
    "RSS_Url = \"http://example.org/feed.xml\"\nShowTime = 1\nShowWeather = 1\nShowNews = 1\n"
    "ShowBlack = 1\nUseProxy = 1\nProxy = \"proxy.example.org\"\nPort = \"3128\"\n";

// A flat copy of the twelve settings, so one EXPECT_EQ checks them all; the defaulted == compares
// member by member.
struct Fields {
  std::int32_t Brightness, SoundVolume;
  std::string TDegree, WeatherCode, RSS_Url;
  std::int32_t ShowTime, ShowWeather, ShowNews, ShowBlack, UseProxy;
  std::string Proxy, Port;
  bool operator==(const Fields&) const = default;
};

// Lets gtest print a failed Fields comparison; the five flags print run together (e.g. 11111), and
// the proxy and port are quoted so empty texts stay visible.
std::ostream& operator<<(std::ostream& out, const Fields& f) {
  return out << f.Brightness << ' ' << f.SoundVolume << ' ' << f.TDegree << ' ' << f.WeatherCode << ' '
             << f.RSS_Url << ' ' << f.ShowTime << f.ShowWeather << f.ShowNews << f.ShowBlack << f.UseProxy
             << " '" << f.Proxy << "' '" << f.Port << "'";
}

// The braces fill Fields in member order, so each getter must sit in the place of its member.
Fields FieldsOf(const engine::TKss& kss) {
  return {kss.Brightness(),   kss.SoundVolume(), kss.GetTDegree(),     kss.GetWeatherCode(),
          kss.GetRSS_Url(),   kss.GetShowTime(), kss.GetShowWeather(), kss.GetShowNews(),
          kss.GetShowBlack(), kss.GetUseProxy(), kss.GetProxy(),       kss.GetPort()};
}

const Fields kDefaults{256,
                       200,
                       "f",
                       "20001",
                       "https://news.google.com/rss/headlines/section/topic/WORLD?hl=en-US&gl=US&ceid=US:en",
                       0,
                       0,
                       0,
                       0,
                       0,
                       "",
                       ""};
const Fields kStored{180, 90, "c", "GMXX0007", "http://example.org/feed.xml", 1,
                     1,   1,  1,   1,          "proxy.example.org",           "3128"};

// Returns the message of the forms::Exception that SetRegistry throws, or a marker text, so that a
// missing throw shows as a mismatch in the message check.
std::string RaisedBy(engine::TKss& kss) {
  try {
    kss.SetRegistry();
  } catch (const forms::Exception& e) {
    return e.Message();
  }
  return "(nothing raised)";
}

}  // namespace

class KssSettings : public TempHive {
 protected:
  void SetUp() override {
    TempHive::SetUp();
    kss.SetBrandName("Korvane Software");
    kss.SetSSName("Sorvanta");
  }
  // The engine has no owner here; the fixture's names must be set before SetRegistry, since they
  // choose the key.
  engine::TKss kss{nullptr};
};

TEST_F(KssSettings, FirstRunWritesTheTwelveDefaultsAndHoldsThem) {
  kss.SetRegistry();
  EXPECT_EQ(FieldsOf(kss), kDefaults);

  const auto file = toml::parse_file(ShowKeyFile().string());
  // Exactly twelve entries: a first run writes nothing beyond the twelve settings.
  EXPECT_EQ(file.size(), 12u);
  for (const char* name :
       {"Brightness", "SoundVolume", "ShowTime", "ShowWeather", "ShowNews", "ShowBlack", "UseProxy"})
    EXPECT_TRUE(file[name].is_integer()) << name;
  for (const char* name : {"TDegree", "WeatherCode", "RSS_Url", "Proxy", "Port"})
    EXPECT_TRUE(file[name].is_string()) << name;

  // The next start reads what the first one wrote.
  engine::TKss again(nullptr);
  // A new engine needs the same names again to find the key the first one wrote.
  again.SetBrandName("Korvane Software");
  again.SetSSName("Sorvanta");
  again.SetRegistry();
  EXPECT_EQ(FieldsOf(again), kDefaults);
}

TEST_F(KssSettings, AnExistingKeyIsReadIntoTheFields) {
  WriteFile(ShowKeyFile(), kAllTwelve);
  kss.SetRegistry();
  EXPECT_EQ(FieldsOf(kss), kStored);
  // A successful read leaves the file exactly as written.
  EXPECT_EQ(ReadFile(ShowKeyFile()), kAllTwelve) << "reading wrote";
}

TEST_F(KssSettings, AMissingTextReadsAsEmpty) {
  WriteFile(ShowKeyFile(), kAllTwelve);
  kss.SetRegistry();
  std::string text = ReadFile(ShowKeyFile());
  // Cuts just after the newline before "Proxy = ", which keeps every line through UseProxy and
  // drops Proxy and Port. Missing texts then read as empty rather than raising an error, unlike a
  // missing integer.
  text = text.substr(0, text.find("\nProxy = ") + 1);
  WriteFile(ShowKeyFile(), text);
  kss.SetRegistry();
  Fields expected = kStored;
  expected.Proxy = expected.Port = "";
  EXPECT_EQ(FieldsOf(kss), expected);
}

// A read error stops the reading at that value; what was read before stays, the rest keeps its
// previous contents, and the error reaches the caller.
TEST_F(KssSettings, ReadErrorsPropagateAndKeepTheFieldsAfterThem) {
  // Each file is read over the first-run defaults. 4294967296 is 2^32 and does not fit in 32 bits,
  // so ShowTime counts as the wrong type after five values were already read. A missing or float
  // Brightness fails at the first value and changes nothing.
  struct Case {
    const char* file;
    const char* error;
    Fields after;  // starting from the defaults of a first run
  } cases[] = {
      {"Brightness = 100\n",
       "Failed to get data for 'SoundVolume'",
       {100, 200, "f", "20001", kDefaults.RSS_Url, 0, 0, 0, 0, 0, "", ""}},
      {"Brightness = 100\nSoundVolume = 5\nTDegree = 7\n",
       "Invalid data type for 'TDegree'",
       {100, 5, "f", "20001", kDefaults.RSS_Url, 0, 0, 0, 0, 0, "", ""}},
      {"Brightness = 100\nSoundVolume = 5\nTDegree = \"c\"\nWeatherCode = \"1\"\nRSS_Url = \"u\"\n"
       "ShowTime = 4294967296\n",
       "Invalid data type for 'ShowTime'",
       {100, 5, "c", "1", "u", 0, 0, 0, 0, 0, "", ""}},
      {"Brightness = 100\nSoundVolume = 5\nTDegree = \"c\"\nWeatherCode = \"1\"\nRSS_Url = \"u\"\n"
       "ShowTime = 1\nShowWeather = \"1\"\n",
       "Invalid data type for 'ShowWeather'",
       {100, 5, "c", "1", "u", 1, 0, 0, 0, 0, "", ""}},
      {"Brightness = 1.5\n", "Invalid data type for 'Brightness'", kDefaults},
      {"SoundVolume = 5\n", "Failed to get data for 'Brightness'", kDefaults},
  };
  for (const auto& c : cases) {
    // Removing the key's folder makes the next SetRegistry a first run again.
    fs::remove_all(config_ / "sorvanta");
    kss.SetRegistry();  // a first run: the defaults
    WriteFile(ShowKeyFile(), c.file);
    EXPECT_EQ(RaisedBy(kss), c.error) << c.file;
    EXPECT_EQ(FieldsOf(kss), c.after) << c.file;
    // A read error neither rewrites the file nor sets it aside, unlike the unparsable file in the
    // damaged-key test.
    EXPECT_EQ(ReadFile(ShowKeyFile()), c.file) << "a failed read wrote";
  }
}

TEST_F(KssSettings, TheErrorsAreTheRegistryLayersOwn) {
  WriteFile(ShowKeyFile(), "Brightness = 1\n");
  EXPECT_THROW(kss.SetRegistry(), storage::ERegistryException);
}

TEST_F(KssSettings, ADamagedKeyIsKeptAndTheShowStartsAsOnAFirstRun) {
  // "SoundVolume = " has no value, so the whole file fails to parse; this is a different case from
  // a missing key.
  WriteFile(ShowKeyFile(), "Brightness = 256\nSoundVolume = \n");
  testing::internal::CaptureStderr();
  kss.SetRegistry();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(FieldsOf(kss), kDefaults);
  EXPECT_EQ(toml::parse_file(ShowKeyFile().string()).size(), 12u);
  std::vector<std::string> kept;
  for (const auto& name : FilesUnder(ShowKeyFile().parent_path()))
    if (name.rfind("sorvanta.toml.damaged-", 0) == 0) kept.push_back(name);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadFile(ShowKeyFile().parent_path() / kept[0]), "Brightness = 256\nSoundVolume = \n");
  EXPECT_NE(said.find(kept[0]), std::string::npos) << said;
}

// Four ways the key's path cannot be made: the config home is a plain file, or the brand is "..",
// empty, or climbs out of the folder. In each case the defaults hold, value calls return false,
// and nothing is created under config_.
TEST_F(KssSettings, AKeyThatCannotBeMadeLeavesTheDefaultsAndTheShowGoesOn) {
  const fs::path notAFolder = config_ / "plain-file";
  WriteFile(notAFolder, "x");
  struct Case {
    const char* brand;
    const char* xdg;
  } cases[] = {{"Korvane Software", notAFolder.c_str()},
               {"..", config_.c_str()},
               {"", config_.c_str()},
               {"Korvane/../../..", config_.c_str()}};
  for (const auto& c : cases) {
    ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
    kss.SetBrandName(c.brand);
    EXPECT_NO_THROW(kss.SetRegistry()) << c.brand;
    EXPECT_EQ(FieldsOf(kss), kDefaults) << c.brand;
    EXPECT_FALSE(kss.WriteRKey("Brightness", 1)) << c.brand;
    std::int32_t untouched = 42;
    EXPECT_FALSE(kss.ReadRKey("Brightness", untouched)) << c.brand;
    EXPECT_EQ(untouched, 42);
  }
  EXPECT_EQ(FilesUnder(config_), std::vector<std::string>{"plain-file"});
}

TEST_F(KssSettings, TheFourValueOperations) {
  std::int32_t number = 42;
  std::string text = "kept";
  // No SetRegistry has run yet, so there is no key: reads return false and leave their outputs
  // untouched.
  EXPECT_FALSE(kss.ReadRKey("Brightness", number));
  EXPECT_FALSE(kss.ReadAKey("TDegree", text));
  EXPECT_EQ(number, 42);
  EXPECT_EQ(text, "kept");
  EXPECT_FALSE(fs::exists(ShowKeyFile())) << "a read made the key";

  EXPECT_TRUE(kss.WriteAKey("TDegree", "c"));  // the first write makes the key
  EXPECT_TRUE(kss.WriteRKey("Brightness", -7));
  EXPECT_TRUE(kss.ReadRKey("Brightness", number));
  EXPECT_TRUE(kss.ReadAKey("TDegree", text));
  EXPECT_EQ(number, -7);
  EXPECT_EQ(text, "c");
  // A missing text reads as empty and counts as success.
  EXPECT_TRUE(kss.ReadAKey("Proxy", text));
  EXPECT_EQ(text, "");
  // Port was never written, so an integer read of it throws and leaves number as it was.
  EXPECT_THROW(kss.ReadRKey("Port", number), storage::ERegistryException);
  EXPECT_EQ(number, -7);

  // The settings store sees the same key under the same name.
  std::int32_t viaStore = 0;
  // This only reads -7 if settings::kBrandName and kSSName equal the names SetUp gives kss.
  EXPECT_TRUE(
      settings::ReadRKey(settings::KeyPath(settings::kBrandName, settings::kSSName), "Brightness", viaStore));
  EXPECT_EQ(viaStore, -7);
}

TEST_F(KssSettings, AFailingValueWriteGivesFalseAndTheShowGoesOn) {
  kss.SetRegistry();
  const std::string before = ReadFile(ShowKeyFile());
  fs::path lock = ShowKeyFile();
  lock += ".lock";
  // The lock file may already exist from SetRegistry; a folder in its place makes the lock
  // impossible to open.
  fs::remove(lock);
  fs::create_directory(lock);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(kss.WriteRKey("Brightness", 1));
  EXPECT_FALSE(kss.WriteAKey("TDegree", "c"));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Failed to set data for 'Brightness'"), std::string::npos) << said;
  EXPECT_NE(said.find("Failed to set data for 'TDegree'"), std::string::npos) << said;
  EXPECT_EQ(ReadFile(ShowKeyFile()), before);
}

TEST_F(KssSettings, TheDialogsWholeSaveIsReadBack) {
  settings::Values values;
  values.Brightness = 12;
  values.TDegree = "c";
  values.Proxy = "p";
  values.Port = "8080";
  values.ShowNews = 1;
  const std::string key = settings::KeyPath("Korvane Software", "Sorvanta");
  EXPECT_TRUE(settings::Save(key, values));
  settings::Values read;
  // Zero first, so the 12 that follows can only have come from the file.
  read.Brightness = 0;
  EXPECT_TRUE(settings::Load(key, read));
  EXPECT_EQ(read.Brightness, 12);
  EXPECT_EQ(read.TDegree, "c");
  EXPECT_EQ(read.Proxy, "p");
  EXPECT_EQ(read.Port, "8080");
  EXPECT_EQ(read.ShowNews, 1);
  EXPECT_EQ(read.RSS_Url, settings::kDefaultRSS_Url);
}

// The proxy port's one rule, which the show and the dialog share: one to five digits, 1 … 65535.
TEST(ProxyPort, OneToFiveDigitsInOneToSixtyFiveThousandFiveHundredThirtyFive) {
  // Leading zeros are accepted within five digits ("08080" gives 8080), while six digits fail even
  // when the value fits. Zero, signs, spaces, hex and full-width digits are all refused.
  const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
      {"1", 1},       {"80", 80},        {"3128", 3128}, {"65535", 65535}, {"08080", 8080},
      {"", {}},       {"0", {}},         {"00000", {}},  {"65536", {}},    {"99999", {}},
      {"080800", {}}, {"123456789", {}}, {"-1", {}},     {"+80", {}},      {" 80", {}},
      {"80 ", {}},    {"80x", {}},       {"0x50", {}},   {"abc", {}},      {"８０", {}},
  };
  for (const auto& [text, port] : cases) EXPECT_EQ(settings::ProxyPort(text), port) << '"' << text << '"';
}

// Every setting is named once in the table, with one member of Values: an integer or a text.
TEST(SettingsTable, TwelveNamesEachOnce) {
  std::set<std::string_view> names;
  for (const settings::Field& f : settings::kFields) {
    EXPECT_TRUE(names.insert(f.name).second) << f.name;
    // Each field points to exactly one member of Values: either the integer or the text, never
    // both or neither.
    EXPECT_NE(f.integer == nullptr, f.text == nullptr) << f.name;
  }
  EXPECT_EQ(names.size(), 12u);
  // FieldNamed returns a reference into kFields itself, and Port is the table's last entry.
  EXPECT_EQ(&settings::FieldNamed("Port"), &settings::kFields.back());
}
