// The settings written as one change: a first run whose lock is held elsewhere writes nothing and
// the next start writes the whole key; two first runs at once never read each other's half-written
// key; a read error names the settings file; unreadable key files are named with their reason.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <toml++/toml.h>
#include <unistd.h>

#include "engine/Engine.h"
#include "platform/storage/Registry.h"
#include "settings/Settings.h"
#include "support/TempHive.h"

namespace fs = std::filesystem;

namespace {

const std::string kKey = settings::KeyPath(settings::kBrandName, settings::kSSName);

// Another process holding the key's lock until told to let go (or for 20 s at most).
class LockHolder {
 public:
  explicit LockHolder(const fs::path& keyFile) {
    fs::create_directories(keyFile.parent_path());
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      const int fd = ::open((keyFile.string() + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
      const bool locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
      char c = locked ? 'y' : 'n';
      [[maybe_unused]] auto w = ::write(ready[1], &c, 1);
      pollfd p{release[0], POLLIN, 0};
      ::poll(&p, 1, 20000);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char c = 0;
    held_ = ::read(ready[0], &c, 1) == 1 && c == 'y';
    ::close(ready[0]);
  }
  ~LockHolder() { Release(); }
  bool Held() const { return held_; }
  void Release() {
    if (pid_ <= 0) return;
    ::close(release_);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool held_ = false;
};

class SettingsChange : public TempHive {
 protected:
  // A fresh engine reading the key, as a new start of the show does.
  static void Start(engine::TKss& kss) {
    kss.SetBrandName(std::string(settings::kBrandName));
    kss.SetSSName(std::string(settings::kSSName));
    kss.SetRegistry();
  }
  std::vector<std::string> KeyFolderFiles() const {
    std::vector<std::string> files;
    for (const auto& name : FilesUnder(ShowKeyFile().parent_path())) files.push_back(name);
    return files;
  }
};

TEST_F(SettingsChange, AFirstRunWhoseLockIsHeldWritesNothingAndTheNextStartWritesTheWholeKey) {
  {
    LockHolder holder(ShowKeyFile());
    ASSERT_TRUE(holder.Held());
    engine::TKss kss(nullptr);
    testing::internal::CaptureStderr();
    Start(kss);
    const std::string said = testing::internal::GetCapturedStderr();
    // The show goes on with the defaults, and says why they are not saved.
    EXPECT_EQ(kss.Brightness(), 256);
    EXPECT_EQ(kss.SoundVolume(), 200);
    EXPECT_EQ(kss.GetRSS_Url(), settings::kDefaultRSS_Url);
    EXPECT_NE(said.find("could not be saved to \"" + ShowKeyFile().string() + "\""), std::string::npos)
        << said;
    EXPECT_NE(said.find("lock"), std::string::npos) << said;
    EXPECT_NE(said.find("the next start tries again"), std::string::npos) << said;
    holder.Release();  // the holder lets go after the show has given up: nothing may follow
    EXPECT_TRUE(KeyFolderFiles().empty()) << "a part of the defaults was written";
  }
  engine::TKss next(nullptr);
  EXPECT_NO_THROW(Start(next));
  ASSERT_TRUE(fs::exists(ShowKeyFile()));
  EXPECT_EQ(toml::parse_file(ShowKeyFile().string()).size(), 12u);
  engine::TKss third(nullptr);
  EXPECT_NO_THROW(Start(third));
  EXPECT_EQ(third.SoundVolume(), 200);
}

TEST_F(SettingsChange, ADamagedKeyWhoseLockIsHeldIsLeftAndSetAsideByTheNextStart) {
  WriteFile(ShowKeyFile(), "Brightness = \n");
  {
    LockHolder holder(ShowKeyFile());
    ASSERT_TRUE(holder.Held());
    engine::TKss kss(nullptr);
    testing::internal::CaptureStderr();
    Start(kss);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(kss.Brightness(), 256);
    EXPECT_NE(said.find("cannot be set aside now"), std::string::npos) << said;
    holder.Release();
    EXPECT_EQ(KeyFolderFiles(), std::vector<std::string>{"sorvanta.toml"});
    EXPECT_EQ(ReadFile(ShowKeyFile()), "Brightness = \n");
  }
  engine::TKss next(nullptr);
  testing::internal::CaptureStderr();
  EXPECT_NO_THROW(Start(next));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(toml::parse_file(ShowKeyFile().string()).size(), 12u);
  EXPECT_EQ(KeyFolderFiles().size(), 2u) << "the damaged file is kept beside the new one";
}

// Two shows started at the same instant on an empty settings folder, many times over: neither
// ever reads the other's key half written.
TEST_F(SettingsChange, TwoFirstRunsAtOnceNeverReadAPartOfTheDefaults) {
  constexpr int kRounds = 40;
  int failures = 0;
  for (int round = 0; round < kRounds; ++round) {
    const fs::path home = config_ / ("round" + std::to_string(round));
    fs::create_directories(home);
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    pid_t children[2];
    for (pid_t& child : children) {
      child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::close(go[1]);
        char c;
        [[maybe_unused]] auto r = ::read(go[0], &c, 1);  // both start when the pipe closes
        try {
          engine::TKss kss(nullptr);
          Start(kss);
          ::_exit(kss.SoundVolume() == 200 && kss.GetShowWeather() == 0 ? 0 : 2);
        } catch (...) {
          ::_exit(1);
        }
      }
    }
    ::close(go[0]);
    ::close(go[1]);
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
    }
  }
  EXPECT_EQ(failures, 0) << "of " << 2 * kRounds << " first runs";
}

TEST_F(SettingsChange, AFirstRunKeepsWhatAnotherProgramWroteMeanwhile) {
  settings::Values mine;
  mine.Brightness = 17;
  mine.ShowNews = 1;
  ASSERT_TRUE(settings::Save(kKey, mine));
  // As the defaults of a first run that found no key an instant earlier.
  const auto defaults = settings::Named(settings::Values{});
  EXPECT_TRUE(storage::WriteValues(kKey, defaults, storage::Existing::Keep).written);
  settings::Values read;
  ASSERT_TRUE(settings::Load(kKey, read));
  EXPECT_EQ(read.Brightness, 17);
  EXPECT_EQ(read.ShowNews, 1);
}

TEST_F(SettingsChange, ManyValuesAreWrittenAsOneChangeOrNotAtAll) {
  const std::vector<storage::NamedValue> change{
      {"Brightness", 12}, {"TDegree", std::string("c")}, {"WeatherService", std::string("open-meteo")}};
  const storage::WriteResult done = settings::WriteValues(kKey, change);
  EXPECT_TRUE(done.written);
  EXPECT_EQ(done.file, ShowKeyFile().string());
  const auto table = toml::parse_file(ShowKeyFile().string());
  EXPECT_EQ(table["Brightness"].value<std::int64_t>(), 12);
  EXPECT_EQ(table["TDegree"].value<std::string>(), "c");
  EXPECT_EQ(table["WeatherService"].value<std::string>(), "open-meteo");

  // No lock to be had: nothing of the change is written, and the reason is given.
  const std::string before = ReadFile(ShowKeyFile());
  fs::path lock = ShowKeyFile();
  lock += ".lock";
  fs::remove(lock);
  fs::create_directory(lock);
  testing::internal::CaptureStderr();
  const storage::WriteResult refused = settings::WriteValues(kKey, settings::Named(settings::Values{}));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(refused.written);
  EXPECT_NE(refused.reason.find("cannot be opened"), std::string::npos) << refused.reason;
  EXPECT_NE(said.find(ShowKeyFile().string()), std::string::npos) << said;
  EXPECT_EQ(ReadFile(ShowKeyFile()), before);
}

TEST_F(SettingsChange, AMissingOrMistypedIntegerNamesTheFileAndTheWayToRewriteIt) {
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {{"Brightness = 100\n", "Failed to get data for 'SoundVolume'"},
               {"Brightness = 100\nSoundVolume = \"loud\"\n", "Invalid data type for 'SoundVolume'"}};
  for (const auto& c : cases) {
    WriteFile(ShowKeyFile(), c.file);
    engine::TKss kss(nullptr);
    testing::internal::CaptureStderr();
    std::string raised;
    try {
      Start(kss);
    } catch (const storage::ERegistryException& e) {
      raised = e.Message();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(raised, c.message);
    EXPECT_NE(said.find("\"" + ShowKeyFile().string() + "\""), std::string::npos) << said;
    EXPECT_NE(said.find("`sorvanta /c` and OK rewrite"), std::string::npos) << said;
    EXPECT_NE(said.find("SoundVolume"), std::string::npos) << said;
  }
}

TEST_F(SettingsChange, AKeyFileThatIsAFolderIsNamedWithTheReason) {
  fs::create_directories(ShowKeyFile());
  engine::TKss kss(nullptr);
  testing::internal::CaptureStderr();
  Start(kss);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(kss.Brightness(), 256);
  EXPECT_NE(said.find("\"" + ShowKeyFile().string() + "\" cannot be read: it is a folder"), std::string::npos)
      << said;
  EXPECT_TRUE(fs::is_directory(ShowKeyFile()));
}

}  // namespace
