// Opening an address: xdg-open is started with the address as its one argument; when it is missing
// or fails, stderr says which and why, and the caller learns it from the result.
#include "platform/shell/Shell.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

class Open : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sorvanta-shell-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    if (const char* p = std::getenv("PATH")) path_ = p;
    setenv("PATH", dir_.c_str(), 1);  // only the opener written here, if any
  }
  void TearDown() override {
    if (path_)
      setenv("PATH", path_->c_str(), 1);
    else
      unsetenv("PATH");
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  void Opener(const std::string& body) {
    const fs::path opener = dir_ / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(opener, fs::perms::owner_all);
  }
  // The result of opening `address`, and what stderr got.
  std::pair<bool, std::string> OpenIt(const char* address) {
    testing::internal::CaptureStderr();
    const bool opened = shell::ShellExecuteA(nullptr, "open", address, "", "", shell::SW_SHOW);
    return {opened, testing::internal::GetCapturedStderr()};
  }
  fs::path dir_;
  std::optional<std::string> path_;
};

TEST_F(Open, AMissingOpenerIsNamed) {
  const auto [opened, err] = OpenIt("https://example.org/");
  EXPECT_FALSE(opened);
  EXPECT_EQ(err,
            "sorvanta: cannot open https://example.org/: xdg-open was not found on PATH (Debian's package "
            "xdg-utils has it)\n");
}

TEST_F(Open, AFailingOpenerSaysWhy) {
  struct Case {
    int status;
    const char* says;
  } cases[] = {{3, "xdg-open found no program to open it with (is a web browser installed?) (exit status 3)"},
               {4, "the program xdg-open chose to open it with failed (exit status 4)"},
               {2, "xdg-open found no file or program for it (exit status 2)"},
               {9, "xdg-open failed (exit status 9)"}};
  for (const Case& c : cases) {
    Opener("exit " + std::to_string(c.status));
    const auto [opened, err] = OpenIt("https://example.org/a?b=c");
    EXPECT_FALSE(opened) << c.status;
    EXPECT_EQ(err, std::string("sorvanta: cannot open https://example.org/a?b=c: ") + c.says + "\n");
  }
  Opener("kill -TERM $$");
  const auto [opened, err] = OpenIt("https://example.org/");
  EXPECT_FALSE(opened);
  EXPECT_THAT(err, HasSubstr("xdg-open was ended by signal 15"));
}

TEST_F(Open, AnOpenerThatWorksOrStaysWithItsBrowserIsQuiet) {
  const fs::path got = dir_ / "got";
  Opener("printf '%s\\n' \"$@\" > '" + got.string() + "'");
  auto [opened, err] = OpenIt("https://example.org/x y");
  EXPECT_TRUE(opened);
  EXPECT_EQ(err, "");
  std::ifstream in(got);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "https://example.org/x y");  // one argument, as given
  // A browser started in the foreground keeps xdg-open running: that is no failure.
  Opener("exec /bin/sleep 5 >/dev/null 2>&1");
  std::tie(opened, err) = OpenIt("https://example.org/");
  EXPECT_TRUE(opened);
  EXPECT_EQ(err, "");
}

}  // namespace
