/*
 * Tests a storage layer that keeps registry keys as TOML files under a hive directory. Keys are
 * opened and written through TRegistry or the free WriteValues, and the files are checked directly
 * with toml++. The fixture gives each test its own config_ directory and file helpers. The tests
 * cover where key files live and how a file at the old place is moved once, type-checked reads,
 * refused key paths, and damaged or non-regular files set aside. They also cover writes that merge
 * into the file or fail without changing it, concurrent writers across processes and threads,
 * symbolic links written through, and the size limit. MessageOf and DamagedBeside turn raised
 * errors and set-aside files into values the tests can compare.
 */
#include "platform/storage/Registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <toml++/toml.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <functional>
#include <thread>

#include "support/TempHive.h"

using namespace storage;
namespace fs = std::filesystem;

namespace {

// Backslash-separated like a registry path; this key maps to ShowKeyFile rather than to a file
// under the hive.
constexpr const char* kShowKey = "SOFTWARE\\Korvane Software\\Sorvanta";

// Only ERegistryException is caught; anything else propagates. A normal return yields "(nothing
// raised)", so a comparison against an expected message fails readably.
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ERegistryException& e) {
    return e.Message();
  }
  return "(nothing raised)";
}

// rfind(prefix, 0) == 0 is a prefix test: for a key file k.toml it collects every k.toml.damaged-…
// in the same folder.
std::vector<fs::path> DamagedBeside(const fs::path& file) {
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(file.parent_path()))
    if (entry.path().filename().string().rfind(file.filename().string() + ".damaged-", 0) == 0)
      kept.push_back(entry.path());
  return kept;
}

}  // namespace

using Registry = TempHive;

TEST_F(Registry, KeysAreTomlFilesAtTheirKeyPathUnderTheHive) {
  EXPECT_EQ(HiveDirectory(), config_ / "sorvanta-registry" / "HKEY_CURRENT_USER");
  EXPECT_EQ(
      KeyFile("SOFTWARE\\Korvane Software\\Other"),
      config_ / "sorvanta-registry" / "HKEY_CURRENT_USER" / "SOFTWARE" / "Korvane Software" / "Other.toml");
  // Sorvanta's own key lives where a Linux user looks for its settings.
  EXPECT_EQ(ShowKeyFile(), config_ / "sorvanta" / "sorvanta.toml");
  // A leading backslash names the same key as the path without it.
  EXPECT_EQ(KeyFile(kShowKey), ShowKeyFile());
  EXPECT_EQ(KeyFile(std::string("\\") + kShowKey),
            ShowKeyFile());  // from the root, as the class library allows

  TRegistry reg;
  // Opening without create fails on a missing key and must leave config_ empty.
  EXPECT_FALSE(reg.OpenKey(kShowKey, false));
  EXPECT_TRUE(FilesUnder(config_).empty()) << "opening without creating made something";
  ASSERT_TRUE(reg.OpenKey(kShowKey, true));
  reg.WriteInteger("Brightness", 256);
  reg.WriteString("TDegree", "f");
  reg.CloseKey();

  const auto file = toml::parse_file(ShowKeyFile().string());
  EXPECT_EQ(file["Brightness"].value<std::int64_t>(), 256);
  EXPECT_EQ(file["TDegree"].value<std::string>(), "f");
  // FilesUnder gives paths relative to the folder; exactly one file shows that nothing was made in
  // the hive itself.
  EXPECT_EQ(FilesUnder(config_), std::vector<std::string>{"sorvanta/sorvanta.toml"});
}

// An earlier version's file at the hive's place is moved home once, whole, with a line on stderr;
// when it cannot be moved it keeps working where it is.
TEST_F(Registry, TheSettingsOfAnEarlierVersionMoveHomeOnce) {
  const std::string earlier = "Brightness = 77\nTDegree = 'c'\n";
  // A key file at the old place, before any TRegistry has run.
  WriteFile(OldShowKeyFile(), earlier);
  testing::internal::CaptureStderr();
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(kShowKey, false));
  EXPECT_EQ(reg.ReadInteger("Brightness"), 77);
  reg.CloseKey();
  // The move is reported once, on stderr, with both paths quoted.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "sorvanta: the settings moved from \"" +
                                                        OldShowKeyFile().string() + "\" to \"" +
                                                        ShowKeyFile().string() + "\"\n");
  EXPECT_EQ(ReadFile(ShowKeyFile()), earlier);
  EXPECT_FALSE(fs::exists(OldShowKeyFile()));
  // Once: the next use finds it home and says nothing.
  testing::internal::CaptureStderr();
  // Opening again with create finds the file at home and prints nothing.
  ASSERT_TRUE(reg.OpenKey(kShowKey, true));
  reg.WriteInteger("Brightness", 78);
  reg.CloseKey();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(fs::exists(OldShowKeyFile()));
  EXPECT_EQ(toml::parse_file(ShowKeyFile().string())["Brightness"].value<std::int64_t>(), 78);

  // Both there (a file put back by hand): the home wins, the other is left alone.
  WriteFile(OldShowKeyFile(), "Brightness = 1\n");
  // With files at both places, the one at home is read and the other is left untouched.
  ASSERT_TRUE(reg.OpenKey(kShowKey, false));
  EXPECT_EQ(reg.ReadInteger("Brightness"), 78);
  reg.CloseKey();
  EXPECT_EQ(ReadFile(OldShowKeyFile()), "Brightness = 1\n");
}

// Each case blocks the move in a different way; the key must still read and write at the old
// place, with one message naming the cause.
TEST_F(Registry, SettingsThatCannotMoveKeepWorkingWhereTheyAre) {
  const std::string earlier = "Brightness = 77\n";
  struct Case {
    const char* what;
    std::function<void()> block;
    const char* why;
  } cases[] = {
      {"a file where the folder belongs", [&] { WriteFile(config_ / "sorvanta", "not a folder"); },
       "Not a directory"},
      {"a link in the hive",
       [&] {
         // The plain file is removed so that a symbolic link to a copy elsewhere can take its
         // place.
         fs::remove(OldShowKeyFile());
         WriteFile(config_ / "dotfiles" / "Sorvanta.toml", earlier);
         fs::create_symlink(config_ / "dotfiles" / "Sorvanta.toml", OldShowKeyFile());
       },
       "it is a symbolic link; move it yourself"},
  };
  // Every case starts from an empty config_ so the previous case leaves nothing behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(config_);
    fs::create_directories(config_);
    WriteFile(OldShowKeyFile(), earlier);
    c.block();
    testing::internal::CaptureStderr();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kShowKey, false));
    EXPECT_EQ(reg.ReadInteger("Brightness"), 77);
    ASSERT_TRUE(reg.OpenKey(kShowKey, true));
    reg.WriteInteger("Brightness", 79);  // written where it is
    reg.CloseKey();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_THAT(said, testing::HasSubstr("sorvanta: the settings stay in \"" + OldShowKeyFile().string() +
                                         "\": they cannot be moved to \"" + ShowKeyFile().string() + "\" (" +
                                         c.why + ")\n"));
    // Searching again from just after the first "stay in" finds nothing only if the message was
    // printed once.
    EXPECT_EQ(said.find("stay in", said.find("stay in") + 1), std::string::npos) << "said more than once";
    EXPECT_EQ(toml::parse_file(OldShowKeyFile().string())["Brightness"].value<std::int64_t>(), 79);
    // is_regular_file is false when nothing was created at home and also when only a folder or
    // link sits there.
    EXPECT_FALSE(fs::is_regular_file(ShowKeyFile()));
  }
}

TEST_F(Registry, ValuesComeBackAsWritten) {
  std::string everyAsciiByte;
  // Bytes 0 to 127, including NUL and every control character.
  for (int b = 0; b < 128; ++b) everyAsciiByte += static_cast<char>(b);
  // Both int32 extremes, to check that no narrowing happens through the 64-bit TOML integer.
  const std::int32_t numbers[] = {0, -1, 1, 256, INT32_MAX, INT32_MIN};
  const std::string texts[] = {
      "", "f", "https://news.google.com/rss/headlines/section/topic/WORLD?hl=en-US&gl=US&ceid=US:en",
      "quote\" apostrophe' backslash\\ \"\"\" '''", "two\nlines\r\ttab",
      "Z\xC3\xBCrich \xE2\x82\xAC \xC5\xB8", everyAsciiByte,
      // «Zürich – Москва – 東京», and a character beyond the first plane
      "Z\xC3\xBCrich \xE2\x80\x93 \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 \xE2\x80\x93 "
      "\xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x94\xA5"};
  // No CloseKey is called: the separate reader below sees every value, so each write reaches the
  // file at once.
  TRegistry writer;
  ASSERT_TRUE(writer.OpenKey(kShowKey, true));
  for (std::size_t i = 0; i < std::size(numbers); ++i)
    writer.WriteInteger("n" + std::to_string(i), numbers[i]);
  for (std::size_t i = 0; i < std::size(texts); ++i) writer.WriteString("t" + std::to_string(i), texts[i]);
  // The value name itself has non-ASCII bytes.
  writer.WriteString("Caf\xC3\xA9", "name in the code page");

  TRegistry reader;
  ASSERT_TRUE(reader.OpenKey(kShowKey, false));
  for (std::size_t i = 0; i < std::size(numbers); ++i)
    EXPECT_EQ(reader.ReadInteger("n" + std::to_string(i)), numbers[i]) << i;
  for (std::size_t i = 0; i < std::size(texts); ++i)
    EXPECT_EQ(reader.ReadString("t" + std::to_string(i)), texts[i]) << i;
  EXPECT_EQ(reader.ReadString("Caf\xC3\xA9"), "name in the code page");
  // The file itself is UTF-8, readable and editable as text.
  const std::string text = ReadFile(ShowKeyFile());
  EXPECT_NE(text.find("Z\xC3\xBC"
                      "rich \xE2\x82\xAC"),
            std::string::npos)
      << text;
  EXPECT_NE(
      text.find("\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 \xE2\x80\x93 \xE6\x9D\xB1\xE4\xBA\xAC"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("Caf\xC3\xA9"), std::string::npos) << text;
}

// Bytes that are no UTF-8 cannot stand in a TOML file: they are kept as U+FFFD, and the file and
// its other values stay whole.
TEST_F(Registry, MalformedTextIsKeptAsReplacementCharacters) {
  // Invalid UTF-8 is written in a value and in a name.
  TRegistry writer;
  ASSERT_TRUE(writer.OpenKey(kShowKey, true));
  writer.WriteString("Good", "Z\xC3\xBCrich");
  writer.WriteString("Bad", "Z\xFCrich \xC3");
  writer.WriteString("Caf\xE9", "a name that is no UTF-8");
  TRegistry reader;
  ASSERT_TRUE(reader.OpenKey(kShowKey, false));
  EXPECT_EQ(reader.ReadString("Good"), "Z\xC3\xBCrich");
  // Each invalid byte became the three-byte replacement sequence, while valid text in the same
  // file came back unchanged.
  EXPECT_EQ(reader.ReadString("Bad"), "Z\xEF\xBF\xBDrich \xEF\xBF\xBD");
  // The non-UTF-8 name finds its value again when read with the same bytes.
  EXPECT_EQ(reader.ReadString("Caf\xE9"), "a name that is no UTF-8");
  EXPECT_NO_THROW(toml::parse_file(ShowKeyFile().string()));
}

// TOML types that ReadInteger and ReadString cannot give back raise an error instead of being
// converted.
TEST_F(Registry, StoredTypesDecideWhatAReadGives) {
  // 2147483648 is INT32_MAX + 1 and -2147483649 is INT32_MIN - 1, so only Negative fits an int32;
  // Digits is a string and is not parsed as a number.
  WriteFile(ShowKeyFile(),
            "Int = 5\nNegative = -2147483648\nTooBig = 2147483648\nTooSmall = -2147483649\n"
            "Text = \"abc\"\nDigits = \"256\"\nFloat = 1.0\nBool = true\nList = [1, 2]\nTable = { a = 1 }\n"
            "Date = 1979-05-27\n");
  struct Case {
    const char* name;
    std::string asInteger, asText;  // the value, or the error raised
  } cases[] = {
      {"Int", "5", "Invalid data type for 'Int'"},
      {"Negative", "-2147483648", "Invalid data type for 'Negative'"},
      {"TooBig", "Invalid data type for 'TooBig'", "Invalid data type for 'TooBig'"},
      {"TooSmall", "Invalid data type for 'TooSmall'", "Invalid data type for 'TooSmall'"},
      {"Text", "Invalid data type for 'Text'", "abc"},
      {"Digits", "Invalid data type for 'Digits'", "256"},
      {"Float", "Invalid data type for 'Float'", "Invalid data type for 'Float'"},
      {"Bool", "Invalid data type for 'Bool'", "Invalid data type for 'Bool'"},
      {"List", "Invalid data type for 'List'", "Invalid data type for 'List'"},
      {"Table", "Invalid data type for 'Table'", "Invalid data type for 'Table'"},
      {"Date", "Invalid data type for 'Date'", "Invalid data type for 'Date'"},
      {"Missing", "Failed to get data for 'Missing'", ""},
  };
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(kShowKey, false));
  for (const auto& c : cases) {
    std::string got;
    try {
      // Reads into the same got that the string read reuses below, so each expectation sees only
      // its own read.
      got = std::to_string(reg.ReadInteger(c.name));
    } catch (const ERegistryException& e) {
      got = e.Message();
    }
    EXPECT_EQ(got, c.asInteger) << c.name;
    try {
      got = reg.ReadString(c.name);
    } catch (const ERegistryException& e) {
      got = e.Message();
    }
    EXPECT_EQ(got, c.asText) << c.name;
  }
  // A value of an unreadable type still exists.
  EXPECT_TRUE(reg.ValueExists("Table"));
  // A missing value: ReadInteger raises "Failed to get data", while ReadString gives an empty
  // string, per the last case.
  EXPECT_FALSE(reg.ValueExists("Missing"));
}

TEST_F(Registry, UnusableKeyPathsCannotBeOpenedAndNothingLeavesTheHive) {
  // The refused shapes include empty or root-only paths, "..", "." and empty components, a
  // trailing separator, forward slashes, absolute paths, an embedded NUL (the length 18 keeps the
  // NUL and what follows it), names ending in .toml or a .toml.lock component, and a 201-byte
  // component.
  const std::string cases[] = {"",
                               "\\",
                               "..",
                               "..\\..\\..\\escaped",
                               "SOFTWARE\\..\\..\\..\\escaped",
                               "SOFTWARE\\.\\Sorvanta",
                               "SOFTWARE\\\\Sorvanta",
                               "SOFTWARE\\Sorvanta\\",
                               "\\\\SOFTWARE",
                               "SOFTWARE\\a/../../../../escaped",
                               "/tmp/escaped",
                               std::string("SOFTWARE\\Sor\0vanta", 18),
                               "SOFTWARE\\Sorvanta.toml",
                               "SOFTWARE\\Sorvanta.toml.lock\\x",
                               "SOFTWARE\\" + std::string(201, 'k')};
  for (const auto& path : cases) {
    TRegistry reg;
    // KeyFile returns an optional that is empty for an unusable path.
    EXPECT_FALSE(KeyFile(path).has_value()) << path;
    EXPECT_FALSE(reg.OpenKey(path, true)) << path;
    EXPECT_FALSE(reg.OpenKey(path, false)) << path;
    // A failed open leaves no current key, so a later write raises instead of going anywhere.
    EXPECT_FALSE(reg.HasCurrentKey());
    EXPECT_THROW(reg.WriteInteger("Brightness", 1), ERegistryException);
  }
  // Nothing was created beside config_ or under /tmp.
  EXPECT_TRUE(FilesUnder(config_.parent_path() / "escaped").empty());
  EXPECT_FALSE(fs::exists("/tmp/escaped.toml"));
  EXPECT_TRUE(FilesUnder(config_).empty());
  // A name of 200 bytes is still a name, with room for the files beside its key file.
  TRegistry reg;
  // 200 bytes is the longest name accepted, one under the refused 201.
  ASSERT_TRUE(reg.OpenKey("SOFTWARE\\" + std::string(200, 'k'), true));
  reg.WriteInteger("Brightness", 1);
}

TEST_F(Registry, AKeyWithSubkeysExistsWithoutValues) {
  TRegistry reg;
  // Creating a subkey makes its parent openable without create, though the parent holds no values.
  ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Korvane Software\\Other", true));
  ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Korvane Software", false));
  EXPECT_EQ(reg.ReadString("Anything"), "");
  EXPECT_EQ(MessageOf([&] { reg.ReadInteger("Anything"); }), "Failed to get data for 'Anything'");
  // A sibling that was never created is still missing.
  EXPECT_FALSE(reg.OpenKey("SOFTWARE\\Another Brand", false));
}

TEST_F(Registry, AWriteKeepsTheOtherValuesOfTheFile) {
  // The file is hand-written, with a comment, a list and a sub-table, to check that a write merges
  // into it.
  WriteFile(ShowKeyFile(),
            "# edited by hand\nBrightness = 100\nNote = \"mine\"\nExtra = [1, 2]\n[Sub]\nx = 1\n");
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(kShowKey, true));
  reg.WriteInteger("SoundVolume", 50);
  const auto file = toml::parse_file(ShowKeyFile().string());
  EXPECT_EQ(file["Brightness"].value<std::int64_t>(), 100);
  EXPECT_EQ(file["SoundVolume"].value<std::int64_t>(), 50);
  EXPECT_EQ(file["Note"].value<std::string>(), "mine");
  EXPECT_EQ(file["Extra"][1].value<std::int64_t>(), 2);
  EXPECT_EQ(file["Sub"]["x"].value<std::int64_t>(), 1);
  // A value written under one type and then another takes the new type.
  reg.WriteString("Brightness", "bright");
  // The string replaced the integer under the same name.
  EXPECT_EQ(reg.ReadString("Brightness"), "bright");
}

// A hand-edited file may name a value with an apostrophe or a tab inside quotes. The TOML writer
// would leave such a name bare, and the file it wrote would not read back: the next reader would set
// the whole key aside. Such a write fails instead and the file stays as it was.
TEST_F(Registry, AWriteThatCouldNotBeReadBackIsRefusedAndTheFileKept) {
  // Each quoted name holds an apostrophe or a tab, in TOML's two quoting styles.
  const std::string names[] = {"\"Weather'Host\" = 'x'\n", "\"a\\tb\" = 1\n"};
  for (const std::string& odd : names) {
    const std::string text = "Brightness = 100\n" + odd;
    WriteFile(ShowKeyFile(), text);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kShowKey, true)) << odd;
    // TRegistry raises, while WriteValues reports the same refusal as written false plus a reason.
    EXPECT_THROW(reg.WriteInteger("SoundVolume", 50), storage::ERegistryException) << odd;
    // A NamedValue pairs a name with its data; the span holds this single value.
    const storage::NamedValue value{"SoundVolume", 50};
    const auto result = storage::WriteValues(kShowKey, {&value, 1});
    EXPECT_FALSE(result.written) << odd;
    EXPECT_THAT(result.reason, testing::HasSubstr("cannot be written back")) << odd;
    EXPECT_EQ(ReadFile(ShowKeyFile()), text) << odd;
    // The existing key still reads after the refused write.
    EXPECT_EQ(reg.ReadInteger("Brightness"), 100) << odd;
  }
}

TEST_F(Registry, ADamagedKeyFileIsKeptAsideAndTheKeyCountsAsMissing) {
  // An empty value, a duplicate key, invalid UTF-8, an integer beyond 64 bits, 100000 nested
  // brackets, and a comment of 2 << 20 = 2097152 bytes, over the 1048576 limit seen at the end of
  // this document.
  const std::string damaged[] = {"Brightness = \n",
                                 "Brightness = 1\nBrightness = 2\n",
                                 "x = \"\xFF\"\n",
                                 "big = 99999999999999999999\n",
                                 "a = " + std::string(100000, '['),
                                 "# " + std::string(2 << 20, 'x') + "\n"};
  for (const auto& text : damaged) {
    // Clearing the folder drops the previous case's set-aside file, so exactly one is found per
    // case.
    fs::remove_all(ShowKeyFile().parent_path());
    WriteFile(ShowKeyFile(), text);
    TRegistry reg;
    testing::internal::CaptureStderr();
    // Opening fails; the file is renamed aside and the new name is printed on stderr.
    EXPECT_FALSE(reg.OpenKey(kShowKey, false));
    const std::string said = testing::internal::GetCapturedStderr();
    const auto kept = DamagedBeside(ShowKeyFile());
    ASSERT_EQ(kept.size(), 1u) << text.substr(0, 40);
    EXPECT_EQ(ReadFile(kept[0]), text);
    EXPECT_FALSE(fs::exists(ShowKeyFile()));
    EXPECT_NE(said.find(kept[0].string()), std::string::npos) << said;
    // The next write starts a new key beside the kept one.
    ASSERT_TRUE(reg.OpenKey(kShowKey, true));
    reg.WriteInteger("Brightness", 256);
    EXPECT_EQ(toml::parse_file(ShowKeyFile().string())["Brightness"].value<std::int64_t>(), 256);
    // The new key file does not disturb the one set aside.
    EXPECT_EQ(DamagedBeside(ShowKeyFile()).size(), 1u);
  }
}

TEST_F(Registry, AKeyFileDamagedWhileOpenIsKeptAsideByTheNextWrite) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(kShowKey, true));
  reg.WriteInteger("Brightness", 1);
  // The file is damaged behind an open key.
  WriteFile(ShowKeyFile(), "Brightness = = 1\n");
  testing::internal::CaptureStderr();
  // This write finds the damage, sets the file aside and starts a new file, so the value written
  // before is gone.
  reg.WriteInteger("SoundVolume", 2);
  testing::internal::GetCapturedStderr();
  const auto kept = DamagedBeside(ShowKeyFile());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadFile(kept[0]), "Brightness = = 1\n");
  EXPECT_EQ(reg.ReadInteger("SoundVolume"), 2);
  EXPECT_FALSE(reg.ValueExists("Brightness"));
}

TEST_F(Registry, KeyFilesThatAreNoFilesAreNeitherReadNorReplaced) {
  // A folder, or a pipe nobody writes to (which must not block the reader), where the key file goes.
  for (bool pipe : {false, true}) {
    fs::remove_all(ShowKeyFile().parent_path());
    fs::create_directories(ShowKeyFile().parent_path());
    if (pipe)
      ASSERT_EQ(::mkfifo(ShowKeyFile().c_str(), 0600), 0);
    else
      fs::create_directory(ShowKeyFile());
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey(kShowKey, false));
    EXPECT_FALSE(reg.OpenKey(kShowKey, true));
    EXPECT_EQ(fs::is_fifo(ShowKeyFile()), pipe);
    EXPECT_EQ(fs::is_directory(ShowKeyFile()), !pipe);
    // Neither the folder nor the FIFO is renamed as damaged.
    EXPECT_TRUE(DamagedBeside(ShowKeyFile()).empty());
  }
}

TEST_F(Registry, AFailingWriteRaisesAndLeavesTheKeyAsItWas) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(kShowKey, true));
  reg.WriteInteger("Brightness", 7);
  const std::string before = ReadFile(ShowKeyFile());
  // Nothing can take the lock beside the key, so nothing may be written.
  fs::path lock = ShowKeyFile();
  lock += ".lock";
  fs::remove(lock);
  fs::create_directory(lock);
  // Each failing write raises "Failed to set data" and leaves the file byte for byte as it was.
  EXPECT_EQ(MessageOf([&] { reg.WriteInteger("Brightness", 8); }), "Failed to set data for 'Brightness'");
  EXPECT_EQ(MessageOf([&] { reg.WriteString("TDegree", "c"); }), "Failed to set data for 'TDegree'");
  EXPECT_EQ(ReadFile(ShowKeyFile()), before);
  EXPECT_EQ(reg.ReadInteger("Brightness"), 7);

  // With KEY_READ access, writes raise and creating a new key fails.
  TRegistry readOnly(KEY_READ);
  ASSERT_TRUE(readOnly.OpenKey(kShowKey, false));
  EXPECT_EQ(MessageOf([&] { readOnly.WriteInteger("Brightness", 9); }),
            "Failed to set data for 'Brightness'");
  EXPECT_FALSE(readOnly.OpenKey("SOFTWARE\\New", true));
}

TEST_F(Registry, TheHiveFollowsTheConfigHome) {
  ::setenv("HOME", "/home/someone", 1);
  // Setting HOME alone leaves the hive at config_.
  EXPECT_EQ(HiveDirectory(), config_ / "sorvanta-registry" / "HKEY_CURRENT_USER");
  ::setenv("XDG_CONFIG_HOME", "relative/config", 1);  // not absolute: ignored
  // A relative XDG_CONFIG_HOME is ignored, and the hive falls back to HOME/.config.
  EXPECT_EQ(HiveDirectory(), fs::path("/home/someone/.config/sorvanta-registry/HKEY_CURRENT_USER"));
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(HiveDirectory(), fs::path("/home/someone/.config/sorvanta-registry/HKEY_CURRENT_USER"));
  ::unsetenv("HOME");
  // With neither variable set, the hive is still an absolute path, two levels below a .config
  // folder.
  const fs::path fromAccount = HiveDirectory();
  EXPECT_TRUE(fromAccount.is_absolute()) << fromAccount;
  EXPECT_EQ(fromAccount.parent_path().parent_path().filename(), ".config");
}

TEST_F(Registry, AnUnusableHiveGivesNoKey) {
  const fs::path notAFolder = config_ / "plain-file";
  WriteFile(notAFolder, "x");
  ::setenv("XDG_CONFIG_HOME", notAFolder.c_str(), 1);
  TRegistry reg;
  EXPECT_FALSE(reg.OpenKey(kShowKey, true));
  // The blocking file was neither replaced nor written to.
  EXPECT_EQ(ReadFile(notAFolder), "x");
}

// A show and a dialog writing the same key at once: every value each wrote is there at the end,
// and whoever reads meanwhile always finds a whole, parseable key.
TEST_F(Registry, WritersAtOnceLoseNothingAndReadersNeverSeeAPart) {
  // Each of the three writers makes 60 numbered integers and rewrites its Last string 60 times.
  constexpr int kWrites = 60;
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kShowKey, true));
  }
  // A write that gives up is a failure of this test, told as one, not an exception that ends it.
  auto writeMany = [](const std::string& prefix) {
    try {
      for (int i = 0; i < kWrites; ++i) {
        TRegistry reg;
        if (!reg.OpenKey(kShowKey, true)) return false;
        reg.WriteInteger(prefix + std::to_string(i), i);
        reg.WriteString("Last" + prefix, std::to_string(i));
      }
      return true;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", prefix.c_str(), e.what());
      return false;
    }
  };
  // Another process first (before this one starts threads), then two threads of this one.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // _exit reports the child's result without running the test framework's exit handling in the
  // child.
  if (child == 0) ::_exit(writeMany("Process") ? 0 : 1);
  std::atomic<bool> done{false};
  std::atomic<int> reads{0}, torn{0};
  // Any exception from opening, reading or parsing counts as torn, including a file that is
  // missing for a moment.
  std::thread reader([&] {
    while (!done) {
      try {
        TRegistry reg;
        if (reg.OpenKey(kShowKey, false)) reg.ReadString("LastProcess");
        [[maybe_unused]] const auto parsed = toml::parse_file(ShowKeyFile().string());
      } catch (const std::exception&) {
        ++torn;
      }
      ++reads;
    }
  });
  bool threadOk = true;
  std::thread other([&] { threadOk = writeMany("Thread"); });
  const bool mainOk = writeMany("Main");
  other.join();
  int status = 0;
  // The reader keeps running until the child has finished, so its reads overlap all three writers.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  done = true;
  reader.join();

  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(mainOk && threadOk);
  EXPECT_EQ(torn.load(), 0) << "of " << reads.load() << " reads";
  EXPECT_TRUE(DamagedBeside(ShowKeyFile()).empty());
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(kShowKey, false));
  // Every writer's values are present, and each Last holds kWrites - 1 = 59.
  for (const std::string prefix : {"Process", "Thread", "Main"}) {
    for (int i = 0; i < kWrites; ++i)
      EXPECT_EQ(reg.ReadInteger(prefix + std::to_string(i)), i) << prefix << i;
    EXPECT_EQ(reg.ReadString("Last" + prefix), std::to_string(kWrites - 1));
  }
}

// A settings file kept elsewhere (a dotfiles folder) and linked in: every write goes through the
// link to that file, in its own folder, keeps its permissions and leaves the link a link. A link to
// nothing yet is where the first write makes the file.
TEST_F(Registry, ALinkedKeyFileIsWrittenThroughToItsTarget) {
  struct Case {
    const char* name;
    bool relative, chained, dangling;
  };
  const Case cases[] = {{"absolute link", false, false, false},
                        {"relative link", true, false, false},
                        {"link to a link", false, true, false},
                        {"link to a file not made yet", false, false, true}};
  for (const Case& c : cases) {
    // fs::remove deletes the link itself, not the file it leads to.
    fs::remove(ShowKeyFile());  // the link of the case before
    fs::remove_all(config_ / "dotfiles");
    const fs::path dotfiles = config_ / "dotfiles", target = dotfiles / "sorvanta.toml";
    fs::create_directories(dotfiles);
    fs::create_directories(ShowKeyFile().parent_path());
    if (!c.dangling) {
      WriteFile(target, "Brightness = 100\nNote = \"mine\"\n");
      // Mode 0644, which a write must keep.
      fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::others_read);
    }
    // A relative link is resolved from its own folder, so the path is made relative to the key
    // file's folder.
    fs::path leadsTo = c.relative ? fs::relative(target, ShowKeyFile().parent_path()) : target;
    if (c.chained) {
      // current.toml leads to the target, and the key file leads to current.toml.
      fs::create_symlink(target, dotfiles / "current.toml");
      leadsTo = dotfiles / "current.toml";
    }
    fs::create_symlink(leadsTo, ShowKeyFile());

    {
      TRegistry reg;
      ASSERT_TRUE(reg.OpenKey(kShowKey, true)) << c.name;
      reg.WriteInteger("SoundVolume", 50);
    }
    // Both TRegistry and WriteValues are checked to write through the link.
    const storage::NamedValue value{"TDegree", std::string("c")};
    EXPECT_TRUE(storage::WriteValues(kShowKey, {&value, 1}).written) << c.name;

    EXPECT_TRUE(fs::is_symlink(ShowKeyFile())) << c.name;
    // The link still exists and still holds the same path text.
    EXPECT_EQ(fs::read_symlink(ShowKeyFile()), leadsTo) << c.name;
    // symlink_status does not follow links: the target is still a regular file.
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(target))) << c.name;
    const auto file = toml::parse_file(target.string());
    EXPECT_EQ(file["SoundVolume"].value<std::int64_t>(), 50) << c.name;
    EXPECT_EQ(file["TDegree"].value<std::string>(), "c") << c.name;
    if (!c.dangling) {
      EXPECT_EQ(file["Brightness"].value<std::int64_t>(), 100) << c.name;
      EXPECT_EQ(file["Note"].value<std::string>(), "mine") << c.name;
      EXPECT_EQ(
          fs::status(target).permissions() & fs::perms::all,
          fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read)
          << c.name;
    }
    // Nothing left behind in either folder.
    for (const fs::path& folder : {dotfiles, ShowKeyFile().parent_path()})
      for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << c.name << ": " << entry.path();
  }
}

// A damaged file behind a link is kept beside itself; the link stays and leads to the new file.
TEST_F(Registry, ADamagedLinkedKeyFileIsKeptAsideBesideItsTarget) {
  const fs::path dotfiles = config_ / "dotfiles", target = dotfiles / "sorvanta.toml";
  WriteFile(target, "Brightness = = 1\n");
  fs::create_directories(ShowKeyFile().parent_path());
  fs::create_symlink(target, ShowKeyFile());
  TRegistry reg;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(reg.OpenKey(kShowKey, false));
  testing::internal::GetCapturedStderr();
  // The damaged file is set aside in the target's folder, not beside the link.
  const auto kept = DamagedBeside(target);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadFile(kept[0]), "Brightness = = 1\n");
  ASSERT_TRUE(reg.OpenKey(kShowKey, true));
  reg.WriteInteger("Brightness", 256);
  // The next write went through the still-present link.
  EXPECT_TRUE(fs::is_symlink(ShowKeyFile()));
  EXPECT_EQ(toml::parse_file(target.string())["Brightness"].value<std::int64_t>(), 256);
}

// A link that leads back to itself names no file: the write fails and the link stays as it was.
TEST_F(Registry, ALinkLoopIsNotReplaced) {
  fs::create_directories(ShowKeyFile().parent_path());
  // The link's relative target is its own name, so it resolves to itself.
  fs::create_symlink(ShowKeyFile().filename(), ShowKeyFile());
  const storage::NamedValue value{"Brightness", 1};
  testing::internal::CaptureStderr();
  const auto result = storage::WriteValues(kShowKey, {&value, 1});
  testing::internal::GetCapturedStderr();
  // WriteValues reports failure and leaves the loop unchanged.
  EXPECT_FALSE(result.written);
  EXPECT_TRUE(fs::is_symlink(ShowKeyFile()));
  EXPECT_EQ(fs::read_symlink(ShowKeyFile()), ShowKeyFile().filename());
}

// Settings the next reader could not take (larger than a settings file may be) are never written:
// that reader would set the whole key aside.
TEST_F(Registry, SettingsTooLargeToReadBackAreNotWritten) {
  const storage::NamedValue small{"Brightness", 100};
  ASSERT_TRUE(storage::WriteValues(kShowKey, {&small, 1}).written);
  const std::string before = ReadFile(ShowKeyFile());
  // 1 << 20 letters plus a URL prefix exceed the 1048576-byte limit.
  const storage::NamedValue huge{"RSS_Url", "http://example.org/" + std::string(1 << 20, 'a')};
  const auto result = storage::WriteValues(kShowKey, {&huge, 1});
  // Written as false, with a reason naming the limit, and the file is unchanged.
  EXPECT_FALSE(result.written);
  EXPECT_THAT(result.reason, testing::HasSubstr("more than the 1048576 a settings file may hold"));
  EXPECT_EQ(ReadFile(ShowKeyFile()), before);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(kShowKey, true));
  // The same value refused through TRegistry raises, and again the file stays as it was.
  EXPECT_THROW(reg.WriteString("RSS_Url", std::get<std::string>(huge.data)), ERegistryException);
  EXPECT_EQ(ReadFile(ShowKeyFile()), before);
}
