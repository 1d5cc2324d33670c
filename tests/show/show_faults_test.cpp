// Endings nobody asks for with a key: SIGTERM, SIGINT or SIGHUP while a message box waits or the
// hearth burns, the X server going away under the show, and a display without true colour. Each
// ends the program by itself with exit code 0 and says what happened. SIGPIPE ends nothing.
#include <gtest/gtest.h>
// After GoogleTest: Xlib's macros (None, Bool ...) would clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/Child.h"
#include "support/XServer.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct SignalRow {
  int number;
  const char* name;
};
const SignalRow kStopSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

class ShowFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sorvanta-faults-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  std::unique_ptr<testsupport::Child> Start(testsupport::XServer& x, const std::vector<std::string>& args,
                                            testsupport::EnvChanges extra = {}) {
    std::vector<std::string> argv{SORVANTA_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    testsupport::EnvChanges env{
        {"DISPLAY", x.Name()},
        {"XDG_CONFIG_HOME", (dir_ / "config").string()},
        {"SDL_AUDIODRIVER", "dummy"},
        {"SORVANTA_MESSAGEBOX", std::nullopt},
        {"LSAN_OPTIONS", "suppressions=" SORVANTA_SOURCE_DIR "/tests/show/lsan.supp"}};
    for (auto& [name, value] : extra) env[name] = value;
    return std::make_unique<testsupport::Child>(argv, env);
  }

  fs::path KeyFile() const {
    return dir_ / "config" / "sorvanta-registry" / "HKEY_CURRENT_USER" / "SOFTWARE" / "Korvane Software" /
           "Sorvanta.toml";
  }

  // The show is up once its full-screen window is mapped.
  static bool WaitForShowWindow(testsupport::XServer& x) {
    return x.WaitForTopLevel("Sorvanta", 60s).has_value();
  }

  // The set-up is done and frames are shown once the screen is no longer black.
  static bool WaitForFrames(testsupport::XServer& x) {
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < end) {
      XImage* image = XGetImage(x.Display(), x.Root(), 0, 0, 1024, 698, AllPlanes, ZPixmap);
      bool lit = false;
      if (image) {
        for (int y = 0; y < 698 && !lit; y += 31)
          for (int xx = 0; xx < 1024 && !lit; xx += 31) lit = (XGetPixel(image, xx, y) & 0xFFFFFF) != 0;
        XDestroyImage(image);
      }
      if (lit) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  static void ExpectCleanEnd(const testsupport::ChildResult& r, const std::string& what) {
    EXPECT_TRUE(r.exited) << what << " did not end the program; stderr: " << r.err;
    EXPECT_EQ(r.exitCode, 0) << what << "; stderr: " << r.err;
    for (const char* report : {"runtime error", "AddressSanitizer", "ThreadSanitizer", "LeakSanitizer"})
      EXPECT_EQ(r.err.find(report), std::string::npos) << what << ": " << r.err;
  }

  fs::path dir_;
};

TEST_F(ShowFaults, AStopSignalEndsAMessageBoxAtOnce) {
  for (const SignalRow& s : kStopSignals) {
    testsupport::XServer x;
    ASSERT_TRUE(x.Ok());
    // The password change's box: nobody presses OK.
    auto box = Start(x, {"/a", "5678"});
    ASSERT_TRUE(x.WaitForTopLevel("Screen saver").has_value()) << s.name;
    ::kill(box->Pid(), s.number);
    ExpectCleanEnd(box->Wait(10s), s.name);
  }
}

TEST_F(ShowFaults, AStopSignalEndsTheShowsErrorBoxAndTheShow) {
  fs::create_directories(KeyFile().parent_path());
  std::ofstream(KeyFile()) << "Brightness = 256\n";  // "SoundVolume" is missing
  testsupport::XServer x("1024x768x24");
  ASSERT_TRUE(x.Ok());
  auto show = Start(x, {"/s"});
  ASSERT_TRUE(x.WaitForTopLevel("sorvanta", 60s).has_value()) << "no error box";
  ::kill(show->Pid(), SIGTERM);
  const testsupport::ChildResult r = show->Wait(10s);
  ExpectCleanEnd(r, "SIGTERM");
  EXPECT_NE(r.err.find("Failed to get data for 'SoundVolume'"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("`sorvanta /c` and OK rewrite"), std::string::npos) << r.err;
}

TEST_F(ShowFaults, AStopSignalEndsTheRunningShow) {
  for (const SignalRow& s : kStopSignals) {
    testsupport::XServer x("1024x768x24");
    ASSERT_TRUE(x.Ok());
    auto show = Start(x, {"/s"});
    ASSERT_TRUE(WaitForShowWindow(x)) << s.name;
    ASSERT_TRUE(WaitForFrames(x)) << s.name;
    ::kill(show->Pid(), s.number);
    ExpectCleanEnd(show->Wait(20s), s.name);
  }
}

TEST_F(ShowFaults, TheXServerGoingAwayEndsTheShowCleanly) {
  testsupport::XServer x("1024x768x24");
  ASSERT_TRUE(x.Ok());
  auto show = Start(x, {"/s"});
  ASSERT_TRUE(WaitForShowWindow(x));
  ASSERT_TRUE(WaitForFrames(x)) << "the hearth never appeared";
  x.Kill();
  const testsupport::ChildResult r = show->Wait(20s);
  ExpectCleanEnd(r, "the server's end");
  EXPECT_NE(r.err.find("the display server has gone away"), std::string::npos) << r.err;
}

// A broken pipe is no reason to end: SIGPIPE leaves the show burning, and Escape still ends it.
TEST_F(ShowFaults, SigpipeDoesNotEndTheShow) {
  testsupport::XServer x("1024x768x24");
  ASSERT_TRUE(x.Ok());
  auto show = Start(x, {"/s"});
  const auto window = x.WaitForTopLevel("Sorvanta", 60s);
  ASSERT_TRUE(window);
  ASSERT_TRUE(WaitForFrames(x)) << "the hearth never appeared";
  ::kill(show->Pid(), SIGPIPE);
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(show->Running());
  ::kill(show->Pid(), SIGTERM);
  ExpectCleanEnd(show->Wait(20s), "SIGTERM after SIGPIPE");
}

TEST_F(ShowFaults, ADisplayWithoutTrueColourSaysSoAndEnds) {
  testsupport::XServer x("1024x768x8");
  ASSERT_TRUE(x.Ok());
  auto show = Start(x, {"/s"});
  // The standard error display: a box captioned with the application's title, and stderr.
  const auto box = x.WaitForTopLevel("sorvanta", 60s);
  ASSERT_TRUE(box.has_value()) << "no message";
  x.SendKey(*box, XK_Return);
  const testsupport::ChildResult r = show->Wait(20s);
  ExpectCleanEnd(r, "OK");
  EXPECT_NE(r.err.find("This display cannot show 32-bit colour: it has 8 bits per pixel."), std::string::npos)
      << r.err;
  EXPECT_FALSE(x.HasTopLevel("Sorvanta")) << "the show's window was made all the same";
}

}  // namespace
