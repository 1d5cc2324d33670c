// The show inside a screen-saver host's window, end to end on a private X server. The test plays the
// host: it makes plain windows (one per "monitor"), selects the mouse buttons on them as a host
// does, hands them over with --window-id or XSCREENSAVER_WINDOW, resizes and destroys them, and
// ends the programs with SIGTERM.
#include <gtest/gtest.h>
// After GoogleTest: Xlib's macros (None, Bool ...) would clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "assets/Assets.h"
#include "platform/forms/Graphics.h"
#include "support/Child.h"
#include "support/FlameAreas.h"
#include "support/XServer.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

using Rect = testsupport::Area;
using testsupport::NearFlame;

struct Image {
  int w = 0, h = 0;
  std::vector<std::uint32_t> px;  // 0x00RRGGBB
  std::uint32_t At(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
};

Image Grab(Display* d, Window window) {
  Image image;
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, window, &a)) return image;
  XImage* x = XGetImage(d, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!x) return image;
  image.w = a.width;
  image.h = a.height;
  for (int y = 0; y < a.height; ++y)
    for (int i = 0; i < a.width; ++i) image.px.push_back(XGetPixel(x, i, y) & 0xFFFFFF);
  XDestroyImage(x);
  return image;
}

using testsupport::Diff;

using testsupport::Letterbox;

class HackTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x_.Ok()) << "cannot start Xvfb";
    std::string pattern = (fs::temp_directory_path() / "sorvanta-hack-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ / "run");
    fs::permissions(dir_ / "run", fs::perms::owner_all);
    forms::TPicture background;
    background.LoadFromData(assets::Find("KIM1"), "KIM1");
    const forms::TPixels p = background.Graphic()->Pixels();
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x) background_.push_back(p.Data[y * p.Pitch + x] & 0xFFFFFF);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // A host's window: mapped, and its mouse buttons selected by the host (only one client may
  // select those, so a Sorvanta that tried would fail).
  Window HostWindow(int x, int y, unsigned w, unsigned h) {
    const Window window = x_.MakeWindow(x, y, w, h, 0x3050A0, true);
    XSelectInput(x_.Display(), window, ButtonPressMask | StructureNotifyMask);
    XSync(x_.Display(), False);
    return window;
  }

  std::unique_ptr<testsupport::Child> Start(std::vector<std::string> args, const std::string& audio,
                                            std::optional<std::string> environmentWindow = std::nullopt) {
    args.insert(args.begin(), SORVANTA_EXE);
    return std::make_unique<testsupport::Child>(
        args, testsupport::EnvChanges{
                  {"DISPLAY", x_.Name()},
                  {"XDG_CONFIG_HOME", (dir_ / "config").string()},
                  {"XDG_RUNTIME_DIR", (dir_ / "run").string()},
                  {"XSCREENSAVER_WINDOW", environmentWindow},
                  {"SDL_AUDIODRIVER", "disk"},
                  {"SDL_DISKAUDIOFILE", (dir_ / audio).string()},
                  {"LSAN_OPTIONS", "suppressions=" SORVANTA_SOURCE_DIR "/tests/show/lsan.supp"}});
  }

  // How far the window's picture is from the hearth's background, letter-boxed to the window's size
  // (the mean difference of the still parts, summed over the channels), and how bright the bars
  // beside it are at most. Large values when the window shows something else.
  struct Match {
    double off = 1e9;
    int bars = 0;
  };
  Match Compare(const Image& shot) const {
    Match m;
    if (shot.w == 0) return m;
    const Rect r = Letterbox(shot.w, shot.h);
    long sum = 0, counted = 0;
    for (int y = r.y + 3; y < r.y + r.h - 3; y += 5)
      for (int x = r.x + 3; x < r.x + r.w - 3; x += 5) {
        const int sx = (x - r.x) * 1024 / r.w, sy = (y - r.y) * 768 / r.h;
        if (sy >= 690 || NearFlame(sx, sy)) continue;
        sum += Diff(shot.At(x, y), background_[sy * 1024 + sx]);
        ++counted;
      }
    m.off = counted ? static_cast<double>(sum) / counted : 1e9;
    for (int y = 0; y < shot.h; y += 3)
      for (int x = 0; x < shot.w; x += 3)
        if (!Rect{r.x - 2, r.y - 2, r.w + 4, r.h + 4}.Contains(x, y))
          m.bars = std::max(m.bars, Diff(shot.At(x, y), 0));
    return m;
  }

  // Waits until the window shows the hearth at its present size; false when it never does.
  bool WaitForHearth(testsupport::Child& child, Window window, const char* when) {
    const auto start = Clock::now();
    Match last;
    while (Clock::now() - start < 60s && child.Running()) {
      last = Compare(Grab(x_.Display(), window));
      if (last.off < 16 && last.bars < 8) {
        std::printf("%s: the hearth was in the window after %lld ms (mean difference %.1f)\n", when,
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count()),
                    last.off);
        return true;
      }
      std::this_thread::sleep_for(100ms);
    }
    ADD_FAILURE() << when << ": last mean difference " << last.off << ", brightest bar pixel " << last.bars;
    return false;
  }

  // The program ends by itself; how long that took is printed, not judged.
  void ExpectEnds(testsupport::Child& child, const char* how, int exitCode = 0) {
    const auto asked = Clock::now();
    const testsupport::ChildResult r = child.Wait(20s);
    std::printf("%s ended it after %lld ms\n", how,
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked).count()));
    EXPECT_TRUE(r.exited) << how << " did not end it; stderr: " << r.err;
    EXPECT_EQ(r.exitCode, exitCode) << r.err;
  }

  // The bytes SDL's disk output wrote, and how many of them are not silence.
  std::pair<std::size_t, std::size_t> Audio(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::size_t loud = 0;
    for (char b : bytes) loud += b != 0;
    return {bytes.size(), loud};
  }
  bool Playing(const std::string& name) const {
    const auto [size, loud] = Audio(name);
    return size > 44100 && loud > size / 4;
  }

  void Xdotool(const std::string& command) {
    std::vector<std::string> argv{"xdotool"};
    std::istringstream words(command);
    for (std::string w; words >> w;) argv.push_back(w);
    testsupport::Child tool(argv, {{"DISPLAY", x_.Name()}});
    EXPECT_EQ(tool.Wait(10s).exitCode, 0) << command;
  }

  testsupport::XServer x_{"1280x1024x24"};
  fs::path dir_;
  std::vector<std::uint32_t> background_;
};

TEST_F(HackTest, DrawsTheHearthIntoTheHostsWindowFollowsItsSizeAndEndsOnSigterm) {
  const Window window = HostWindow(100, 100, 640, 480);
  char id[32];
  std::snprintf(id, sizeof id, "0x%lx", window);
  auto hack = Start({"--window-id", id, "--sound"}, "audio.raw");
  ASSERT_TRUE(WaitForHearth(*hack, window, "640 × 480"));

  // The flames move; the rest stands still.
  const Image a = Grab(x_.Display(), window);
  std::this_thread::sleep_for(400ms);
  const Image b = Grab(x_.Display(), window);
  long flames = 0;
  for (std::size_t i = 0; i < a.px.size(); ++i) flames += a.px[i] != b.px[i];
  EXPECT_GT(flames, 500) << "the flames did not move";

  // Nothing but the structure and exposure events is selected besides the host's own.
  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(x_.Display(), window, &attributes));
  const long input = KeyPressMask | KeyReleaseMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                     LeaveWindowMask | FocusChangeMask;
  EXPECT_EQ(attributes.all_event_masks & input, 0) << std::hex << attributes.all_event_masks;

  // The host resizes its window: wider than the picture, then taller.
  XResizeWindow(x_.Display(), window, 800, 450);
  XSync(x_.Display(), False);
  EXPECT_TRUE(WaitForHearth(*hack, window, "800 × 450"));
  XResizeWindow(x_.Display(), window, 400, 600);
  XSync(x_.Display(), False);
  EXPECT_TRUE(WaitForHearth(*hack, window, "400 × 600"));

  // Keys and the mouse are the host's business.
  Xdotool("mousemove 200 200");
  Xdotool("mousemove 300 350");
  Xdotool("key Escape");
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(hack->Running()) << "input ended the show in a host's window";

  std::this_thread::sleep_for(1s);  // some crackle to hear
  kill(hack->Pid(), SIGTERM);
  ExpectEnds(*hack, "SIGTERM");
  EXPECT_TRUE(Playing("audio.raw")) << "the crackle was not played";
  // The window stays the host's: still there, still mapped, as large as the host made it.
  XWindowAttributes after;
  ASSERT_TRUE(XGetWindowAttributes(x_.Display(), window, &after));
  EXPECT_EQ(after.map_state, IsViewable);
  EXPECT_EQ(after.width, 400);
  EXPECT_EQ(after.height, 600);
}

// A wide host window (a preview in a host's settings is often 16:9): the canvas takes the window's
// shape at the start, so the hearth stands in the middle and the walls fill the sides.
TEST_F(HackTest, AWideHostWindowIsFilledWithTheHearthInItsMiddle) {
  const Window window = HostWindow(0, 0, 640, 360);
  auto hack = Start({"--window-id", std::to_string(window)}, "audio.raw");
  const int canvas = 1364, shift = 170;  // 768 × 640 / 360, rounded down to even
  double off = 1e9;
  int widestBlack = 0;
  for (const auto start = Clock::now(); Clock::now() - start < 60s && hack->Running();) {
    const Image shot = Grab(x_.Display(), window);
    if (shot.w != 640 || shot.h != 360) break;
    long sum = 0, counted = 0;
    for (int y = 3; y < 330; y += 5)
      for (int x = 3; x < 637; x += 5) {
        const int sx = x * canvas / 640 - shift, sy = y * 768 / 360;
        if (sx < 4 || sx >= 1020 || sy >= 690 || NearFlame(sx, sy)) continue;
        sum += Diff(shot.At(x, y), background_[sy * 1024 + sx]);
        ++counted;
      }
    off = counted ? static_cast<double>(sum) / counted : 1e9;
    widestBlack = 0;
    for (int x = 0, run = 0; x < shot.w; ++x) {
      bool black = true;
      for (int y = 0; y < shot.h && black; ++y) black = shot.At(x, y) == 0;
      run = black ? run + 1 : 0;
      widestBlack = std::max(widestBlack, run);
    }
    if (off < 16 && widestBlack <= 640 * 2 / 100) break;
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_LT(off, 16) << "the hearth is not in the middle of the window";
  EXPECT_LE(widestBlack, 640 * 2 / 100) << "black columns at the window's sides";
  kill(hack->Pid(), SIGTERM);
  ExpectEnds(*hack, "SIGTERM");
}

TEST_F(HackTest, DestroyingTheWindowEndsIt) {
  const Window window = HostWindow(0, 0, 320, 240);
  auto hack = Start({"-window-id", std::to_string(window)}, "audio.raw");
  ASSERT_TRUE(WaitForHearth(*hack, window, "320 × 240"));
  XDestroyWindow(x_.Display(), window);
  XSync(x_.Display(), False);
  ExpectEnds(*hack, "destroying the window");
}

// The X server going away under a hack (in the host's window, or on the root) ends it with 0 and
// one line, as it ends the show.
class HackServerLoss : public HackTest, public testing::WithParamInterface<const char*> {};
INSTANTIATE_TEST_SUITE_P(Options, HackServerLoss, testing::Values("--window-id", "--root"));

TEST_P(HackServerLoss, TheXServerGoingAwayEndsItWithOneLine) {
  const char* option = GetParam();
  const Window window = std::string(option) == "--root" ? x_.Root() : HostWindow(0, 0, 320, 240);
  std::vector<std::string> args{option};
  if (std::string(option) == "--window-id") args.push_back(std::to_string(window));
  auto hack = Start(args, "audio.raw");
  ASSERT_TRUE(WaitForHearth(*hack, window, option));
  x_.Kill();
  const testsupport::ChildResult r = hack->Wait(20s);
  EXPECT_TRUE(r.exited) << option << ": " << r.err;
  EXPECT_EQ(r.exitCode, 0) << option << ": " << r.err;
  EXPECT_NE(r.err.find("sorvanta: the display server has gone away; the show ends.\n"), std::string::npos)
      << option << ": " << r.err;
  // One line of ours, and not the libraries' own words about the broken connection.
  EXPECT_EQ(r.err.find("gone away"), r.err.rfind("gone away")) << option << ": " << r.err;
  EXPECT_EQ(r.err.find("connection"), std::string::npos) << option << ": " << r.err;
}

TEST_F(HackTest, AWindowThatIsNotThereEndsItAtOnceWithAMessage) {
  const Window gone = x_.MakeWindow(0, 0, 10, 10, 0, false);
  XDestroyWindow(x_.Display(), gone);
  XSync(x_.Display(), False);
  char id[32];
  std::snprintf(id, sizeof id, "0x%lx", gone);
  auto byOption = Start({"--window-id", id}, "a.raw");
  const testsupport::ChildResult r = byOption->Wait(20s);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, std::string("sorvanta: there is no window ") + id + " on this display\n");
  auto byEnvironment = Start({"--root"}, "b.raw", std::to_string(gone));
  const testsupport::ChildResult e = byEnvironment->Wait(20s);
  EXPECT_EQ(e.exitCode, 1);
  EXPECT_EQ(e.err, std::string("sorvanta: there is no window ") + id + " on this display\n");
  EXPECT_EQ(Audio("a.raw").first + Audio("b.raw").first, 0u) << "a sound was started";
}

// A host's users expect silence: the crackle plays there only when asked for.
TEST_F(HackTest, SilentInAHostsWindowUnlessAskedForSound) {
  const Window window = HostWindow(0, 0, 320, 240);
  for (const bool sound : {false, true}) {
    const std::string audio = sound ? "sound.raw" : "silent.raw";
    std::vector<std::string> args{"--window-id", std::to_string(window)};
    if (sound) args.push_back("--sound");
    // The window still shows the run before: clear it, so the hearth seen is this run's.
    XClearWindow(x_.Display(), window);
    XSync(x_.Display(), False);
    auto hack = Start(args, audio);
    ASSERT_TRUE(WaitForHearth(*hack, window, sound ? "with --sound" : "without --sound"));
    if (sound) {
      // A slow machine (a sanitizer's build) may open the sound well after the first frame.
      for (const auto start = Clock::now(); Clock::now() - start < 30s && !Playing(audio);)
        std::this_thread::sleep_for(100ms);
    } else {
      std::this_thread::sleep_for(1500ms);
    }
    kill(hack->Pid(), SIGTERM);
    ExpectEnds(*hack, "SIGTERM");
    if (sound) {
      EXPECT_TRUE(Playing(audio)) << "--sound played no crackle";
    } else {
      EXPECT_EQ(Audio(audio).second, 0u) << "the crackle played without --sound";
    }
  }
}

// sorvanta -window: the show in an ordinary window of the picture's shape, not full screen, which
// follows its size, is not ended by the pointer, shows the frame rate with -fps, and ends with 0
// when its close box is used.
TEST_F(HackTest, TheShowInAnOrdinaryWindowThatTheCloseBoxEnds) {
  testsupport::Child show({SORVANTA_EXE, "-window", "-fps"},
                          {{"DISPLAY", x_.Name()},
                           {"XDG_CONFIG_HOME", (dir_ / "config").string()},
                           {"XDG_RUNTIME_DIR", (dir_ / "run").string()},
                           {"XSCREENSAVER_WINDOW", std::nullopt},
                           {"SDL_AUDIODRIVER", "dummy"},
                           {"LSAN_OPTIONS", "suppressions=" SORVANTA_SOURCE_DIR "/tests/show/lsan.supp"}});
  const auto window = x_.WaitForTopLevel("Sorvanta");
  ASSERT_TRUE(window.has_value()) << "no window named Sorvanta";
  ASSERT_TRUE(WaitForHearth(show, *window, "the ordinary window"));
  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(x_.Display(), *window, &a));
  EXPECT_EQ(a.width, 1024);  // the picture's own size fits on this 1280 × 1024 screen
  EXPECT_EQ(a.height, 768);
  // The frame rate: white text at the bottom left of the picture.
  const Image shot = Grab(x_.Display(), *window);
  int white = 0;
  for (int y = 768 - 32; y < 768 - 10; ++y)
    for (int x = 18; x < 200; ++x) white += shot.At(x, y) == 0xFFFFFF;
  EXPECT_GT(white, 30) << "no frame rate shown";
  // The user resizes it; the pointer moves over it.
  XResizeWindow(x_.Display(), *window, 600, 300);
  XSync(x_.Display(), False);
  EXPECT_TRUE(WaitForHearth(show, *window, "600 × 300"));
  Xdotool("mousemove 100 100");
  Xdotool("mousemove 400 300");
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(show.Running()) << "the pointer ended the show in an ordinary window";
  x_.SendDeleteWindow(*window);
  ExpectEnds(show, "the close box");
}

// While the X server's own screen saver has blanked the screen (xset s activate) the show draws
// nothing: Xvfb blanks without covering, so its windows keep what was drawn last, and that stands
// still. After xset s reset the flames move again, from where they were.
TEST_F(HackTest, ABlankedScreenGetsNoFramesUntilItWakes) {
  const Window window = HostWindow(0, 0, 512, 384);
  auto hack = Start({"--window-id", std::to_string(window), "--sound"}, "audio.raw");
  ASSERT_TRUE(WaitForHearth(*hack, window, "512 × 384"));
  auto flamesMoved = [&](std::chrono::milliseconds apart) {
    const Image a = Grab(x_.Display(), window);
    std::this_thread::sleep_for(apart);
    const Image b = Grab(x_.Display(), window);
    long moved = 0;
    for (std::size_t i = 0; i < a.px.size() && i < b.px.size(); ++i) moved += a.px[i] != b.px[i];
    return moved;
  };
  ASSERT_GT(flamesMoved(300ms), 200) << "the flames did not move before the blanking";

  XForceScreenSaver(x_.Display(), ScreenSaverActive);
  XSync(x_.Display(), False);
  std::this_thread::sleep_for(1500ms);  // the show looks a few times a second
  EXPECT_EQ(flamesMoved(1500ms), 0) << "frames were drawn while the screen was blanked";
  // The crackle pauses too: the output gets only silence.
  const auto [sizeBefore, loudBefore] = Audio("audio.raw");
  std::this_thread::sleep_for(700ms);
  const auto [sizeAfter, loudAfter] = Audio("audio.raw");
  EXPECT_GT(loudBefore, 0u) << "the crackle never played";
  EXPECT_EQ(loudAfter, loudBefore) << "the crackle went on while the screen was blanked";
  std::printf("while blanked the output got %zu bytes of silence\n", sizeAfter - sizeBefore);
  EXPECT_TRUE(hack->Running());

  XForceScreenSaver(x_.Display(), ScreenSaverReset);
  XSync(x_.Display(), False);
  const auto woken = Clock::now();
  bool again = false;
  while (!again && Clock::now() - woken < 20s) again = flamesMoved(100ms) > 200;
  EXPECT_TRUE(again) << "no frames after the screen woke";
  std::printf("frames came again %lld ms after xset s reset\n",
              static_cast<long long>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - woken).count()));
  kill(hack->Pid(), SIGTERM);
  ExpectEnds(*hack, "SIGTERM");
}

TEST_F(HackTest, OneSoundForTwoMonitorsAndTheOtherTakesOverWhenTheFirstEnds) {
  // One window per monitor, as the hosts make them; the second is named only in the environment.
  const Window left = HostWindow(0, 0, 640, 480);
  const Window right = HostWindow(640, 0, 640, 480);
  auto first = Start({"--window-id", std::to_string(left), "--sound"}, "first.raw");
  ASSERT_TRUE(WaitForHearth(*first, left, "the first monitor"));
  auto second = Start({"-root", "-sound"}, "second.raw", std::to_string(right));
  ASSERT_TRUE(WaitForHearth(*second, right, "the second monitor"));
  std::this_thread::sleep_for(1500ms);
  EXPECT_TRUE(Playing("first.raw")) << "the first to start does not play";
  EXPECT_EQ(Audio("second.raw").first, 0u) << "the second plays too";

  kill(first->Pid(), SIGTERM);
  ExpectEnds(*first, "SIGTERM to the first");
  const auto deadline = Clock::now() + 20s;
  while (Clock::now() < deadline && !Playing("second.raw")) std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(Playing("second.raw")) << "the second did not take the crackle over";
  kill(second->Pid(), SIGTERM);
  ExpectEnds(*second, "SIGTERM to the second");
}

// The show by itself on a screen of two monitors side by side (RandR monitors, which the server
// also reports through Xinerama): the hearth on each, one sound.
TEST_F(HackTest, TheShowCoversEveryMonitor) {
  testsupport::XServer wide("2048x768x24");
  ASSERT_TRUE(wide.Ok());
  Display* d = wide.Display();
  XRRScreenResources* resources = XRRGetScreenResources(d, wide.Root());
  ASSERT_NE(resources, nullptr);
  ASSERT_GE(resources->noutput, 1);
  const std::pair<const char*, int> halves[] = {{"LEFT", 0}, {"RIGHT", 1024}};
  for (const auto& [name, x] : halves) {
    XRRMonitorInfo* monitor = XRRAllocateMonitor(d, x == 0 ? 1 : 0);
    monitor->name = XInternAtom(d, name, False);
    monitor->x = x;
    monitor->y = 0;
    monitor->width = 1024;
    monitor->height = 768;
    monitor->mwidth = 270;
    monitor->mheight = 203;
    monitor->primary = x == 0;
    if (x == 0) monitor->outputs[0] = resources->outputs[0];
    XRRSetMonitor(d, wide.Root(), monitor);
    XRRFreeMonitors(monitor);
  }
  XRRFreeScreenResources(resources);
  XSync(d, False);
  int heads = 0;
  XFree(XineramaQueryScreens(d, &heads));
  ASSERT_EQ(heads, 2) << "the server does not report two monitors";

  testsupport::Child show({SORVANTA_EXE, "/s"},
                          {{"DISPLAY", wide.Name()},
                           {"XDG_CONFIG_HOME", (dir_ / "config").string()},
                           {"XDG_RUNTIME_DIR", (dir_ / "run").string()},
                           {"XSCREENSAVER_WINDOW", std::nullopt},
                           {"SDL_AUDIODRIVER", "disk"},
                           {"SDL_DISKAUDIOFILE", (dir_ / "audio.raw").string()},
                           {"LSAN_OPTIONS", "suppressions=" SORVANTA_SOURCE_DIR "/tests/show/lsan.supp"}});
  const auto start = Clock::now();
  Match left, right;
  bool both = false;
  while (!both && Clock::now() - start < 60s && show.Running()) {
    const Image screen = Grab(d, wide.Root());
    if (screen.w != 2048) break;
    Image half[2];
    for (int h = 0; h < 2; ++h) {
      half[h].w = 1024;
      half[h].h = 768;
      for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) half[h].px.push_back(screen.At(h * 1024 + x, y));
    }
    left = Compare(half[0]);
    right = Compare(half[1]);
    both = left.off < 16 && right.off < 16;
    if (!both) std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(both) << "left monitor: mean difference " << left.off << ", right: " << right.off;
  std::this_thread::sleep_for(1s);
  kill(show.Pid(), SIGTERM);
  ExpectEnds(show, "SIGTERM to the show");
  EXPECT_TRUE(Playing("audio.raw")) << "the crackle was not played";
}

// End to end with the real host: Debian's XScreenSaver, whose settings list only Sorvanta,
// installed with `cmake --install` into a prefix on PATH. XScreenSaver launches no programs as
// root, so as root (CI) it runs as the user nobody.
class XScreenSaverTest : public HackTest {
 protected:
  std::vector<std::string> AsHostUser(std::vector<std::string> argv) const {
    if (geteuid() != 0) return argv;
    std::vector<std::string> wrapped{"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    return wrapped;
  }
  testsupport::EnvChanges HostEnvironment() const {
    const char* path = std::getenv("PATH");
    return {{"HOME", (dir_ / "home").string()},
            {"DISPLAY", x_.Name()},
            {"PATH", (dir_ / "prefix/bin").string() + ":" + (path ? path : "/usr/bin:/bin")},
            {"XDG_CONFIG_HOME", (dir_ / "config").string()},
            {"XDG_RUNTIME_DIR", (dir_ / "run").string()},
            {"XSCREENSAVER_WINDOW", std::nullopt},
            {"SDL_AUDIODRIVER", "dummy"}};
  }
  int Command(const char* what) {
    testsupport::Child c(AsHostUser({"xscreensaver-command", what}), HostEnvironment());
    return c.Wait(20s).exitCode;
  }
  // The installed Sorvantas that the host `hostPid` started (its children, or theirs when it starts
  // them through a shell) and that still run: ended ones not yet collected by the host do not
  // count, nor does any program of another host on the machine.
  int RunningSorvantas(pid_t hostPid) const {
    const fs::path installed = fs::weakly_canonical(dir_ / "prefix/bin/sorvanta");
    struct Process {
      pid_t parent = 0;
      bool sorvanta = false;
    };
    std::map<pid_t, Process> processes;
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::ifstream stat(it->path() / "stat");
      std::string text;
      try {
        text.assign(std::istreambuf_iterator<char>(stat), {});
      } catch (const std::ios_base::failure&) {
        continue;  // gone between opening and reading: the read fails with "No such process"
      }
      const auto close = text.rfind(')');
      if (close == std::string::npos || close + 2 >= text.size()) continue;  // gone meanwhile
      std::istringstream fields(text.substr(close + 2));
      char state = 0;
      pid_t parent = 0;
      fields >> state >> parent;
      std::error_code linkError;
      const fs::path exe = fs::read_symlink(it->path() / "exe", linkError);
      processes[std::stoi(name)] = {parent, !linkError && exe == installed && state != 'Z'};
    }
    int n = 0;
    for (const auto& [pid, process] : processes) {
      if (!process.sorvanta) continue;
      // Up the parents to the host, at most a few steps (a shell between them).
      pid_t up = process.parent;
      for (int step = 0; step < 4 && up > 1 && up != hostPid; ++step) {
        const auto found = processes.find(up);
        up = found == processes.end() ? 0 : found->second.parent;
      }
      n += up == hostPid;
    }
    return n;
  }
};

TEST_F(XScreenSaverTest, ActivatePutsTheHearthOnTheScreenAndDeactivateEndsEverySorvanta) {
  if (!fs::exists("/usr/bin/xscreensaver"))
    GTEST_SKIP() << "Debian's xscreensaver is not installed (tools/deps.sh)";
  testsupport::Child install(
      {SORVANTA_CMAKE, "--install", SORVANTA_BUILD_DIR, "--prefix", (dir_ / "prefix").string()},
      {{"DESTDIR", std::nullopt}});
  ASSERT_EQ(install.Wait(120s).exitCode, 0);
  fs::create_directories(dir_ / "home");
  std::ofstream(dir_ / "home/.xscreensaver") << "mode: one\nselected: 0\ntimeout: 0:30:00\nlock: False\n"
                                                "splash: False\nfade: False\nunfade: False\n"
                                                "programs: GL: \"Sorvanta\" sorvanta --root \\n\\\n\n";
  for (const auto& entry : fs::recursive_directory_iterator(dir_))
    fs::permissions(entry.path(), fs::perms::all, fs::perm_options::add);
  fs::permissions(dir_, fs::perms::all, fs::perm_options::add);

  testsupport::Child host(AsHostUser({"xscreensaver", "-no-splash"}), HostEnvironment());
  // The host answers commands once it is up.
  const auto up = Clock::now() + 30s;
  while (Command("-time") != 0 && Clock::now() < up) std::this_thread::sleep_for(200ms);
  ASSERT_EQ(Command("-activate"), 0);
  const auto activated = Clock::now();
  // The picture and the host's own Sorvanta, each waited for.
  Match last;
  bool shown = false;
  int running = 0;
  while ((!shown || running < 1) && Clock::now() - activated < 60s) {
    if (!shown) {
      last = Compare(Grab(x_.Display(), x_.Root()));
      shown = last.off < 16 && last.bars < 8;
      if (shown)
        std::printf(
            "the hearth filled the screen %lld ms after -activate (mean difference %.1f)\n",
            static_cast<long long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - activated).count()),
            last.off);
    }
    running = RunningSorvantas(host.Pid());
    if (!shown || running < 1) std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(shown) << "last mean difference " << last.off << ", brightest bar pixel " << last.bars;
  EXPECT_GE(running, 1);

  ASSERT_EQ(Command("-deactivate"), 0);
  const auto deactivated = Clock::now();
  while (RunningSorvantas(host.Pid()) > 0 && Clock::now() - deactivated < 20s)
    std::this_thread::sleep_for(20ms);
  std::printf("every Sorvanta was gone %lld ms after -deactivate\n",
              static_cast<long long>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - deactivated).count()));
  EXPECT_EQ(RunningSorvantas(host.Pid()), 0);
  Command("-exit");
  host.Wait(20s);
}

}  // namespace
