// The show on Wayland, end to end in a private headless sway (no X server, no GPU: the pixman
// renderer), looked at with grim: the hearth on every output, frames that change, the keys and the
// pointer motion that end it, SIGTERM, a compositor that is not there, and the start by swayidle.
// sway refuses to run as root, so as root (CI) it runs as the user nobody; the test's own clients
// (grim, wtype, the pointer helper, Sorvanta) reach its socket as root. Also the window-system
// rule and the key table, which need no compositor, and the picture beside the X11 one.
#include <gtest/gtest.h>
// After GoogleTest: Xlib's macros (None, Bool ...) would clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "assets/Assets.h"
#include "platform/forms/Graphics.h"
#include "platform/wayland/Choice.h"
#include "platform/wayland/Keys.h"
#include "support/Child.h"
#include "support/FlameAreas.h"
#include "support/XServer.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using wayland::WindowSystem;

TEST(WindowSystemChoice, FollowsTheDriverThenWaylandWithoutAnXServer) {
  struct Case {
    const char* driver;
    const char* wayland;
    bool x11Works;
    WindowSystem want;
  } cases[] = {
      {nullptr, nullptr, true, WindowSystem::X11},
      {nullptr, nullptr, false, WindowSystem::X11},  // nothing at all: X11 says so
      {nullptr, "", false, WindowSystem::X11},
      {nullptr, "wayland-1", true, WindowSystem::X11},  // XWayland or a real X server is there
      {nullptr, "wayland-1", false, WindowSystem::Wayland},
      {"wayland", nullptr, true, WindowSystem::Wayland},  // forced
      {"wayland", "wayland-1", true, WindowSystem::Wayland},
      {"x11", "wayland-1", false, WindowSystem::X11},  // forced
      {"kmsdrm", "wayland-1", false, WindowSystem::Wayland},
  };
  for (const Case& c : cases) {
    int asked = 0;
    const WindowSystem got = wayland::ChooseWindowSystem(c.driver, c.wayland, [&] {
      ++asked;
      return c.x11Works;
    });
    EXPECT_EQ(got, c.want) << (c.driver ? c.driver : "-") << " " << (c.wayland ? c.wayland : "-") << " "
                           << c.x11Works;
    // The X server is asked only when Wayland is there and nothing forces the choice.
    const bool forced = c.driver && (std::string(c.driver) == "wayland" || std::string(c.driver) == "x11");
    const bool needed = c.wayland && *c.wayland && !forced;
    EXPECT_EQ(asked, needed ? 1 : 0);
  }
}

TEST(WaylandKeys, SameVirtualKeysAndCharactersAsUnderX11) {
  struct Case {
    std::uint32_t sym;
    std::uint16_t vk;
    char ch;
  } cases[] = {
      {XKB_KEY_Escape, 27, 27},  {XKB_KEY_F2, 113, 0},       {XKB_KEY_F3, 114, 0},
      {XKB_KEY_F1, 112, 0},      {XKB_KEY_a, 'A', 0},        {XKB_KEY_Z, 'Z', 0},
      {XKB_KEY_5, '5', 0},       {XKB_KEY_Return, 13, 13},   {XKB_KEY_KP_Enter, 13, 13},
      {XKB_KEY_BackSpace, 8, 8}, {XKB_KEY_Tab, 9, 9},        {XKB_KEY_space, 32, 0},
      {XKB_KEY_Left, 37, 0},     {XKB_KEY_Shift_L, 16, 0},   {XKB_KEY_KP_0, 96, 0},
      {XKB_KEY_KP_9, 105, 0},    {XKB_KEY_adiaeresis, 0, 0}, {XKB_KEY_XF86AudioMute, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wayland::VirtualKey(c.sym), c.vk) << std::hex << c.sym;
    EXPECT_EQ(wayland::ControlCharacter(c.sym), c.ch) << std::hex << c.sym;
  }
}

struct Image {
  int w = 0, h = 0;
  std::vector<std::uint32_t> px;  // 0x00RRGGBB
  std::uint32_t At(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
};

// A binary PPM (what `grim -t ppm` writes); empty when the bytes are not one.
Image ReadPpm(const std::string& bytes) {
  Image image;
  std::istringstream in(bytes);
  std::string magic;
  int maxval = 0;
  in >> magic >> image.w >> image.h >> maxval;
  in.get();
  if (magic != "P6" || image.w <= 0 || image.h <= 0 || maxval != 255) return Image{};
  const std::size_t n = static_cast<std::size_t>(image.w) * image.h;
  const std::size_t at = static_cast<std::size_t>(in.tellg());
  if (bytes.size() < at + n * 3) return Image{};
  image.px.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at + i * 3);
    image.px[i] = (static_cast<std::uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
  }
  return image;
}

using testsupport::Diff;

using testsupport::Letterbox;
using testsupport::NearFlame;

class WaylandShow : public testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists("/usr/bin/sway") || !fs::exists("/usr/bin/grim"))
      GTEST_SKIP() << "sway or grim is not installed (tools/deps.sh)";
    std::string pattern = (fs::temp_directory_path() / "sorvanta-wayland-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ / "run");
    fs::create_directories(dir_ / "home");
    fs::create_directories(dir_ / "config");
    forms::TPicture background;
    background.LoadFromData(assets::Find("KIM1"), "KIM1");
    const forms::TPixels p = background.Graphic()->Pixels();
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x) background_.push_back(p.Data[y * p.Pitch + x] & 0xFFFFFF);
  }
  void TearDown() override {
    if (sway_) {
      kill(sway_->Pid(), SIGTERM);
      sway_->Wait(10s);
    }
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Starts sway with `outputs` headless outputs of the given size; false when it does not come up.
  bool StartSway(int outputs = 1, const std::string& mode = "1280x1024") {
    {
      std::ofstream config(dir_ / "sway.conf");
      config << "xwayland disable\ndefault_border none\noutput * bg #2040a0 solid_color\n";
      for (int i = 1; i <= outputs; ++i)
        config << "output HEADLESS-" << i << " mode " << mode << " position " << (i - 1) * 2000 << " 0\n";
    }
    std::vector<std::string> argv{"sway", "-c", (dir_ / "sway.conf").string()};
    if (geteuid() == 0) {
      // The compositor's user owns the runtime directory (sway checks it).
      if (chown((dir_ / "run").c_str(), 65534, 65534) != 0 ||
          chown((dir_ / "home").c_str(), 65534, 65534) != 0)
        return false;
      fs::permissions(dir_, fs::perms::others_exec | fs::perms::others_read, fs::perm_options::add);
      fs::permissions(dir_ / "sway.conf", fs::perms::others_read, fs::perm_options::add);
      argv.insert(argv.begin(), {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
    }
    fs::permissions(dir_ / "run", fs::perms::owner_all, fs::perm_options::replace);
    sway_ = std::make_unique<testsupport::Child>(
        argv, testsupport::EnvChanges{{"WLR_BACKENDS", "headless"},
                                      {"WLR_RENDERER", "pixman"},
                                      {"WLR_LIBINPUT_NO_DEVICES", "1"},
                                      {"WLR_HEADLESS_OUTPUTS", std::to_string(outputs)},
                                      {"HOME", (dir_ / "home").string()},
                                      {"XDG_RUNTIME_DIR", (dir_ / "run").string()},
                                      {"WAYLAND_DISPLAY", std::nullopt},
                                      {"DISPLAY", std::nullopt},
                                      {"SWAYSOCK", std::nullopt}});
    const auto until = Clock::now() + 20s;
    while (Clock::now() < until && sway_->Running()) {
      for (const auto& e : fs::directory_iterator(dir_ / "run")) {
        const std::string name = e.path().filename().string();
        if (name.rfind("wayland-", 0) == 0 && name.find(".lock") == std::string::npos) socket_ = name;
        if (name.rfind("sway-ipc.", 0) == 0) ipc_ = e.path().string();
      }
      if (!socket_.empty() && !ipc_.empty() && Run({"swaymsg", "-t", "get_outputs"}).exitCode == 0)
        return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  testsupport::EnvChanges ClientEnvironment() const {
    return {{"WAYLAND_DISPLAY", socket_},
            {"XDG_RUNTIME_DIR", (dir_ / "run").string()},
            {"SWAYSOCK", ipc_},
            {"DISPLAY", std::nullopt},
            {"SDL_VIDEODRIVER", std::nullopt},
            {"XDG_CONFIG_HOME", (dir_ / "config").string()},
            {"HOME", (dir_ / "home").string()},
            {"SDL_AUDIODRIVER", "dummy"},
            {"LSAN_OPTIONS", "suppressions=" SORVANTA_SOURCE_DIR "/tests/show/lsan.supp"}};
  }

  testsupport::ChildResult Run(std::vector<std::string> argv) const {
    testsupport::Child c(argv, ClientEnvironment());
    return c.Wait(20s);
  }

  std::unique_ptr<testsupport::Child> StartShow() const {
    return std::make_unique<testsupport::Child>(std::vector<std::string>{SORVANTA_EXE, "/s"},
                                                ClientEnvironment());
  }

  // One output's picture (all of them side by side when none is named).
  Image Grab(const std::string& output = "") const {
    std::vector<std::string> argv{"grim", "-t", "ppm"};
    if (!output.empty()) argv.insert(argv.end(), {"-o", output});
    argv.push_back("-");
    return ReadPpm(Run(argv).out);
  }

  // How far a screen is from the hearth's background, letter-boxed to its size (the mean
  // difference of the still parts, summed over the channels); large when it shows something else.
  double Off(const Image& shot) const {
    if (shot.w == 0) return 1e9;
    const testsupport::Area r = Letterbox(shot.w, shot.h);
    long sum = 0, counted = 0;
    for (int y = r.y + 3; y < r.y + r.h - 3; y += 5)
      for (int x = r.x + 3; x < r.x + r.w - 3; x += 5) {
        const int sx = (x - r.x) * 1024 / r.w, sy = (y - r.y) * 768 / r.h;
        if (sy >= 690 || NearFlame(sx, sy)) continue;
        sum += Diff(shot.At(x, y), background_[static_cast<std::size_t>(sy) * 1024 + sx]);
        ++counted;
      }
    return counted ? static_cast<double>(sum) / static_cast<double>(counted) : 1e9;
  }

  // Waits until the output shows the hearth; prints how long that took.
  bool WaitForHearth(testsupport::Child& show, const std::string& output = "") {
    const auto start = Clock::now();
    double last = 1e9;
    while (Clock::now() - start < 60s && show.Running()) {
      last = Off(Grab(output));
      if (last < 16) {
        std::printf("the hearth was on %s after %lld ms (mean difference %.1f)\n",
                    output.empty() ? "the screen" : output.c_str(),
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count()),
                    last);
        return true;
      }
      std::this_thread::sleep_for(100ms);
    }
    ADD_FAILURE() << "no hearth on " << (output.empty() ? "the screen" : output) << ": last mean difference "
                  << last;
    return false;
  }

  void ExpectEnds(testsupport::Child& show, const char* how) {
    const auto asked = Clock::now();
    const testsupport::ChildResult r = show.Wait(20s);
    std::printf("%s ended it after %lld ms\n", how,
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked).count()));
    EXPECT_TRUE(r.exited) << how << " did not end it; stderr: " << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
  }

  fs::path dir_;
  std::vector<std::uint32_t> background_;
  std::unique_ptr<testsupport::Child> sway_;
  std::string socket_, ipc_;
};

TEST_F(WaylandShow, TheHearthBurnsAndEscapeEndsIt) {
  ASSERT_TRUE(StartSway());
  auto show = StartShow();
  ASSERT_TRUE(WaitForHearth(*show));
  // The flames move: two pictures a few frames apart differ inside the flames' areas only.
  const Image a = Grab();
  std::this_thread::sleep_for(300ms);
  const Image b = Grab();
  ASSERT_EQ(a.w, b.w);
  ASSERT_EQ(a.h, b.h);
  const testsupport::Area r = Letterbox(a.w, a.h);
  long flames = 0, elsewhere = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      if (a.At(x, y) == b.At(x, y)) continue;
      const int sx = (x - r.x) * 1024 / r.w, sy = (y - r.y) * 768 / r.h;
      (NearFlame(sx, sy) || sy >= 690 ? flames : elsewhere)++;
    }
  EXPECT_GT(flames, 1000) << "the frames did not change";
  EXPECT_EQ(elsewhere, 0) << "pixels outside the flames and the bar changed";
  // A key other than Escape, F2 and F3 leaves the show running. (wtype's keyboard joins the seat
  // only while it runs: it waits half a second before typing, so the show can take it up.)
  EXPECT_EQ(Run({"wtype", "-s", "500", "a"}).exitCode, 0);
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(show->Running()) << "the key a ended the show";
  EXPECT_EQ(Run({"wtype", "-s", "500", "-k", "Escape"}).exitCode, 0);
  ExpectEnds(*show, "Escape");
}

TEST_F(WaylandShow, PointerMotionEndsItAndSigtermEndsIt) {
  ASSERT_TRUE(StartSway());
  auto show = StartShow();
  ASSERT_TRUE(WaitForHearth(*show));
  // A pointer appears and moves a little: the first event only notes where it is, then 5 pixels
  // are not enough.
  const auto small = Run({VIRTUAL_POINTER, "3,3", "5,5", "0,5"});
  EXPECT_EQ(small.exitCode, 0) << small.err;
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(show->Running()) << "a movement of 5 pixels ended the show";
  const auto large = Run({VIRTUAL_POINTER, "3,3", "40,0"});
  EXPECT_EQ(large.exitCode, 0) << large.err;
  ExpectEnds(*show, "pointer motion");

  auto second = StartShow();
  ASSERT_TRUE(WaitForHearth(*second));
  kill(second->Pid(), SIGTERM);
  ExpectEnds(*second, "SIGTERM");
}

TEST_F(WaylandShow, EveryOutputShowsTheHearthAlsoOnePluggedInLater) {
  ASSERT_TRUE(StartSway(2, "1024x768"));
  auto show = StartShow();
  ASSERT_TRUE(WaitForHearth(*show, "HEADLESS-1"));
  ASSERT_TRUE(WaitForHearth(*show, "HEADLESS-2"));
  // A monitor plugged in during the show is covered too.
  EXPECT_EQ(Run({"swaymsg", "create_output"}).exitCode, 0);
  EXPECT_TRUE(WaitForHearth(*show, "HEADLESS-3"));
  EXPECT_EQ(Run({"wtype", "-s", "500", "-k", "Escape"}).exitCode, 0);
  ExpectEnds(*show, "Escape");
}

TEST_F(WaylandShow, SwayidleStartsTheShow) {
  if (!fs::exists("/usr/bin/swayidle")) GTEST_SKIP() << "swayidle is not installed (tools/deps.sh)";
  ASSERT_TRUE(StartSway());
  // The README's line, with the built program and a second of idleness.
  auto idle = std::make_unique<testsupport::Child>(
      std::vector<std::string>{"swayidle", "-w", "timeout", "1", std::string(SORVANTA_EXE) + " /s"},
      ClientEnvironment());
  const auto start = Clock::now();
  double last = 1e9;
  while (Clock::now() - start < 60s && last >= 16 && idle->Running()) {
    last = Off(Grab());
    if (last >= 16) std::this_thread::sleep_for(200ms);
  }
  EXPECT_LT(last, 16) << "swayidle did not start the show";
  // Escape ends the show; the daemon, which waited for it, then ends on SIGTERM (left running, it
  // would start the show again after the next idle second). A slow build may already have started
  // the next show, which the daemon waits for before it reads its signal: the whole group is told.
  EXPECT_EQ(Run({"wtype", "-s", "500", "-k", "Escape"}).exitCode, 0);
  const auto until = Clock::now() + 20s;
  while (Clock::now() < until && Off(Grab()) < 16) std::this_thread::sleep_for(100ms);
  EXPECT_GE(Off(Grab()), 16) << "Escape did not end the show";
  kill(-idle->Pid(), SIGTERM);
  const testsupport::ChildResult r = idle->Wait(20s);
  EXPECT_TRUE(r.exited) << r.err;
}

TEST_F(WaylandShow, ThePictureIsTheOneX11Shows) {
  // The same screen size under a private Xvfb and in sway: every pixel outside the flames and the
  // bar (the parts that do not move) is the same, letter-boxing included.
  testsupport::XServer x("1280x1024x24");
  ASSERT_TRUE(x.Ok()) << "cannot start Xvfb";
  Image onX;
  {
    testsupport::EnvChanges env = ClientEnvironment();
    env["DISPLAY"] = x.Name();
    env["WAYLAND_DISPLAY"] = std::nullopt;
    testsupport::Child show({SORVANTA_EXE, "/s"}, env);
    const auto start = Clock::now();
    while (Clock::now() - start < 60s && show.Running()) {
      XImage* xi = XGetImage(x.Display(), x.Root(), 0, 0, 1280, 1024, AllPlanes, ZPixmap);
      ASSERT_NE(xi, nullptr);
      onX = Image{1280, 1024, {}};
      for (int y = 0; y < 1024; ++y)
        for (int i = 0; i < 1280; ++i) onX.px.push_back(XGetPixel(xi, i, y) & 0xFFFFFF);
      XDestroyImage(xi);
      if (Off(onX) < 16) break;
      std::this_thread::sleep_for(100ms);
    }
    kill(show.Pid(), SIGTERM);
    show.Wait(20s);
  }
  ASSERT_LT(Off(onX), 16) << "no hearth under X11";
  ASSERT_TRUE(StartSway());
  auto show = StartShow();
  ASSERT_TRUE(WaitForHearth(*show));
  const Image onWayland = Grab();
  ASSERT_EQ(onWayland.w, 1280);
  ASSERT_EQ(onWayland.h, 1024);
  const testsupport::Area r = Letterbox(1280, 1024);
  long compared = 0, differing = 0;
  for (int y = 0; y < 1024; ++y)
    for (int x0 = 0; x0 < 1280; ++x0) {
      const bool inside = r.Contains(x0, y);
      const int sx = (x0 - r.x) * 1024 / r.w, sy = (y - r.y) * 768 / r.h;
      if (inside && (sy >= 680 || NearFlame(sx, sy))) continue;
      ++compared;
      differing += onWayland.At(x0, y) != onX.At(x0, y);
    }
  EXPECT_GT(compared, 500000);
  EXPECT_EQ(differing, 0) << "of " << compared << " still pixels";
  kill(show->Pid(), SIGTERM);
  ExpectEnds(*show, "SIGTERM");
}

TEST(WaylandNoCompositor, OneLineAndAnEnd) {
  // WAYLAND_DISPLAY names nothing and there is no X server: one line that says so, and the end.
  std::string pattern = (fs::temp_directory_path() / "sorvanta-nowl-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const auto start = Clock::now();
  const testsupport::ChildResult r =
      testsupport::RunSorvanta({"/s"},
                               {{"WAYLAND_DISPLAY", "sorvanta-no-such-compositor"},
                                {"XDG_RUNTIME_DIR", pattern},
                                {"DISPLAY", std::nullopt},
                                {"SDL_VIDEODRIVER", std::nullopt},
                                {"XDG_CONFIG_HOME", pattern},
                                {"SDL_AUDIODRIVER", "dummy"}},
                               20s);
  std::printf("ended after %lld ms\n",
              static_cast<long long>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count()));
  fs::remove_all(pattern);
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("sorvanta-no-such-compositor"), std::string::npos) << r.err;
}

}  // namespace
