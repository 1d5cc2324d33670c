// The dialog's OK when the settings file or its disk misbehaves while the dialog is open: the file
// replaced by a damaged one (kept aside, the new file written whole), the disk full (the error is
// shown, the old file intact, nothing left behind) and a read-only settings folder (the same).
//
// The disk is made full by a file-size limit here. tests/faults/run.sh runs the same tests again
// with the hive on a tiny tmpfs of their own (SORVANTA_FAULT_MOUNT names it): there the disk is
// really full, and the read-only folder is the tmpfs remounted read-only, which also holds when the
// tests run as root (a mode of 0555 does not stop root).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QtApp.h"
#include "config/Configuration.h"
#include "settings/Settings.h"
#include "support/TempHive.h"

namespace {

namespace fs = std::filesystem;
using config::TForm2;

const std::string kKey = settings::KeyPath(settings::kBrandName, settings::kSSName);

// Every file beside the key file whose name begins with the key file's own name and `tag`.
std::vector<fs::path> Beside(const fs::path& file, const std::string& tag) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(file.parent_path()))
    if (entry.path().filename().string().rfind(file.filename().string() + tag, 0) == 0)
      found.push_back(entry.path());
  return found;
}

class DialogFaults : public TempHive {
 protected:
  void SetUp() override {
    TempHive::SetUp();
    if (const char* mount = std::getenv("SORVANTA_FAULT_MOUNT")) {
      // A tmpfs of our own (tests/faults/run.sh): the hive lives there, emptied for each test.
      mount_ = mount;
      for (const auto& entry : fs::directory_iterator(mount_)) fs::remove_all(entry.path());
      ::setenv("XDG_CONFIG_HOME", mount_.c_str(), 1);
      own_ = config_;
      config_ = mount_;
    }
    TestApp();
  }
  void TearDown() override {
    if (!mount_.empty()) {
      ::mount(nullptr, mount_.c_str(), nullptr, MS_REMOUNT, nullptr);  // writable again
      for (const auto& entry : fs::directory_iterator(mount_)) fs::remove_all(entry.path());
      config_ = own_;  // TempHive removes its own folder, nothing of the mount
    }
    TempHive::TearDown();
  }

  // Settings as a user left them, with every switch on so that the dialog has something to keep.
  static void StoreUsersSettings() {
    settings::Values v;
    v.Brightness = 128;
    v.ShowNews = 1;
    v.ShowTime = 1;
    v.RSS_Url = "http://127.0.0.1:9/mine.xml";
    ASSERT_TRUE(settings::Save(kKey, v));
  }

  // OK pressed; the one message box it shows, if any.
  static SeenBox PressOk(TForm2& form) {
    testing::internal::CaptureStderr();
    const SeenBox box = WatchMessageBoxes([&] { form.BTOKClick(form.BTOK); });
    testing::internal::GetCapturedStderr();
    return box;
  }

  fs::path mount_, own_;
};

TEST_F(DialogFaults, ASettingsFileDamagedWhileTheDialogIsOpenIsKeptAsideAndOkWritesAWholeFile) {
  StoreUsersSettings();
  TForm2 form(nullptr, config::StoreAccess());
  ShowForInput(form);
  // Someone (an editor, a bad copy) replaces the file while the dialog is open.
  const std::string damaged = "Brightness = 12\nSoundVolume = [[[\n\"unterminated\n";
  WriteFile(ShowKeyFile(), damaged);
  const SeenBox box = PressOk(form);
  EXPECT_EQ(box.count, 0) << box.text.toStdString();
  EXPECT_TRUE(form.Confirmed());
  const auto kept = Beside(ShowKeyFile(), ".damaged-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadFile(kept[0]), damaged);
  // The new file holds all twelve values: the dialog's, not defaults.
  settings::Values read;
  ASSERT_NO_THROW(ASSERT_TRUE(settings::Load(kKey, read)));
  EXPECT_EQ(read.Brightness, 128);
  EXPECT_EQ(read.ShowNews, 1);
  EXPECT_EQ(read.ShowTime, 1);
  EXPECT_EQ(read.RSS_Url, "http://127.0.0.1:9/mine.xml");
  EXPECT_TRUE(Beside(ShowKeyFile(), ".tmp-").empty());
}

// Fills the disk under the hive: the tmpfs when there is one, else a file-size limit that stops
// every file from growing past a few bytes (the write then fails as on a full disk).
class FullDisk {
 public:
  explicit FullDisk(const fs::path& mount) : mount_(mount) {
    if (!mount_.empty()) {
      std::ofstream filler(mount_ / "filler", std::ios::binary);
      const std::string block(4096, 'x');
      while (filler.write(block.data(), block.size())) {
      }
      return;
    }
    old_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &limit_);
    rlimit small = limit_;
    small.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FullDisk() {
    if (!mount_.empty()) {
      fs::remove(mount_ / "filler");
      return;
    }
    ::setrlimit(RLIMIT_FSIZE, &limit_);
    ::signal(SIGXFSZ, old_);
  }

 private:
  fs::path mount_;
  rlimit limit_{};
  sighandler_t old_ = SIG_DFL;
};

TEST_F(DialogFaults, AFullDiskShowsTheErrorAndKeepsTheOldFile) {
  StoreUsersSettings();
  TForm2 form(nullptr, config::StoreAccess());
  ShowForInput(form);
  form.CheckBox2news->setChecked(false);
  const std::string before = ReadFile(ShowKeyFile());
  SeenBox box;
  {
    FullDisk full(mount_);
    box = PressOk(form);
  }
  EXPECT_EQ(box.count, 1);
  // The specified message first; the file and the reason follow it.
  EXPECT_EQ(box.text.toStdString().rfind("Failed to set data for 'Brightness'\n", 0), 0u)
      << box.text.toStdString();
  EXPECT_FALSE(form.Confirmed());
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(ReadFile(ShowKeyFile()), before);
  EXPECT_TRUE(Beside(ShowKeyFile(), ".tmp-").empty());  // no half-written file left behind
  // With room again, OK stores what the dialog still holds.
  form.BTOKClick(form.BTOK);
  EXPECT_TRUE(form.Confirmed());
  settings::Values read;
  ASSERT_TRUE(settings::Load(kKey, read));
  EXPECT_EQ(read.ShowNews, 0);
}

TEST_F(DialogFaults, AReadOnlySettingsFolderShowsTheErrorAndKeepsTheOldFile) {
  StoreUsersSettings();
  TForm2 form(nullptr, config::StoreAccess());
  ShowForInput(form);
  form.CheckBox2news->setChecked(false);
  const std::string before = ReadFile(ShowKeyFile());
  const fs::path folder = ShowKeyFile().parent_path();
  if (!mount_.empty()) {
    ASSERT_EQ(::mount(nullptr, mount_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
  } else {
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(folder.c_str(), W_OK) == 0) {
      fs::permissions(folder, fs::perms::owner_all);
      GTEST_SKIP() << "a mode of 0555 does not stop this user (root); tests/faults/run.sh runs this on a "
                      "read-only mount";
    }
  }
  const SeenBox box = PressOk(form);
  if (mount_.empty()) fs::permissions(folder, fs::perms::owner_all);
  EXPECT_EQ(box.count, 1);
  // The specified message first; the file and the reason follow it.
  EXPECT_EQ(box.text.toStdString().rfind("Failed to set data for 'Brightness'\n", 0), 0u)
      << box.text.toStdString();
  EXPECT_FALSE(form.Confirmed());
  EXPECT_EQ(ReadFile(ShowKeyFile()), before);
}

}  // namespace
