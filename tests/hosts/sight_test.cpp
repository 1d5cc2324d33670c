// Whether the show can be seen, as the X server tells it: its own screen saver, DPMS (read on its
// own: Xvfb has none), and the show's window covered or unmapped.
#include <gtest/gtest.h>
// After GoogleTest: Xlib's macros (None, Bool ...) would clash with its names.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/x11/SightWatch.h"
#include "support/XServer.h"

namespace {

using namespace std::chrono_literals;

TEST(DpmsDark, StandbySuspendAndOffAreDarkWhenDpmsIsOn) {
  struct Case {
    bool capable, enabled;
    int level;
    bool dark;
  } cases[] = {{true, true, 0, false},  {true, true, 1, true},   {true, true, 2, true},
               {true, true, 3, true},   {true, false, 3, false}, {false, true, 3, false},
               {false, false, 0, false}};
  for (const Case& c : cases)
    EXPECT_EQ(x11::DpmsDark(c.capable, c.enabled, c.level), c.dark) << c.capable << c.enabled << c.level;
}

class Sight : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x_.Ok()) << "cannot start Xvfb";
    if (const char* d = std::getenv("DISPLAY")) saved_ = d;
    setenv("DISPLAY", x_.Name().c_str(), 1);
  }
  void TearDown() override {
    if (saved_)
      setenv("DISPLAY", saved_->c_str(), 1);
    else
      unsetenv("DISPLAY");
  }
  // The watch's word, once the server has had the time to tell it.
  template <class Pred>
  bool Becomes(x11::SightWatch& watch, Pred pred) {
    for (int i = 0; i < 200; ++i) {
      if (pred(watch.Look())) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  testsupport::XServer x_{"640x480x24"};
  std::optional<std::string> saved_;
};

TEST_F(Sight, TheServersScreenSaverHidesEverything) {
  auto watch = x11::SightWatch::Open(0);
  ASSERT_NE(watch, nullptr);
  EXPECT_FALSE(watch->Look().Hidden());
  XForceScreenSaver(x_.Display(), ScreenSaverActive);  // xset s activate
  XSync(x_.Display(), False);
  EXPECT_TRUE(Becomes(*watch, [](const auto& s) { return s.saverOn && s.Hidden(); }));
  XForceScreenSaver(x_.Display(), ScreenSaverReset);  // xset s reset
  XSync(x_.Display(), False);
  EXPECT_TRUE(Becomes(*watch, [](const auto& s) { return !s.Hidden(); }));
}

TEST_F(Sight, AWindowCoveredOrUnmappedIsHidden) {
  const Window show = x_.MakeWindow(100, 100, 200, 150, 0x804020, true);
  XSync(x_.Display(), False);
  auto watch = x11::SightWatch::Open(static_cast<std::uint32_t>(show));
  ASSERT_NE(watch, nullptr);
  EXPECT_FALSE(watch->Look().Hidden());

  // Partly covered is still seen; wholly covered is not.
  const Window part = x_.MakeWindow(150, 150, 200, 200, 0x102030, true);
  XSync(x_.Display(), False);
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(watch->Look().Hidden());
  const Window cover = x_.MakeWindow(50, 50, 400, 300, 0x203040, true);
  XSync(x_.Display(), False);
  EXPECT_TRUE(Becomes(*watch, [](const auto& s) { return s.covered && s.Hidden(); }));
  XUnmapWindow(x_.Display(), cover);
  XSync(x_.Display(), False);
  EXPECT_TRUE(Becomes(*watch, [](const auto& s) { return !s.Hidden(); }));
  XDestroyWindow(x_.Display(), part);

  XUnmapWindow(x_.Display(), show);
  XSync(x_.Display(), False);
  EXPECT_TRUE(Becomes(*watch, [](const auto& s) { return s.unmapped && s.Hidden(); }));
  XMapWindow(x_.Display(), show);
  XSync(x_.Display(), False);
  EXPECT_TRUE(Becomes(*watch, [](const auto& s) { return !s.Hidden(); }));
}

TEST_F(Sight, WithoutADisplayThereIsNoWatch) {
  setenv("DISPLAY", ":0.bogus-display", 1);
  EXPECT_EQ(x11::SightWatch::Open(0), nullptr);
}

}  // namespace
