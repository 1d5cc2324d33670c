// The show on wide screens end to end, on a private X server of that size: `sorvanta /s` with every
// gadget fills the screen with a canvas of its shape. The screenshot is read back whole and
// compared with the canvas the test puts together itself from the built-in pictures (the wide
// wall, the wide bar keyed over it, the three gadget boxes where the formulas put them for the
// canvas width), scaled to the screen as the presenter scales it. Where the flames move and where
// the gadgets write is left out; everything else must agree. No column of the screen may stay
// black over more than 2 % of its width.
#include <gtest/gtest.h>
// After GoogleTest: Xlib's macros (None, Bool ...) would clash with its names.
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "assets/Assets.h"
#include "engine/Engine.h"
#include "platform/forms/Graphics.h"
#include "platform/sdl/Scaler.h"
#include "scene/Canvas.h"
#include "scene/WideHearth.h"
#include "support/Child.h"
#include "support/FlameAreas.h"
#include "support/XServer.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct Picture {
  std::int32_t w = 0, h = 0;
  std::vector<std::uint32_t> px;  // 0x00RRGGBB
  std::uint32_t& At(std::int32_t x, std::int32_t y) { return px[static_cast<std::size_t>(y) * w + x]; }
  std::uint32_t At(std::int32_t x, std::int32_t y) const { return px[static_cast<std::size_t>(y) * w + x]; }
};

Picture Screenshot(Display* display, int w, int h) {
  Picture shot{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h)};
  XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, w, h, AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) shot.At(x, y) = XGetPixel(image, x, y) & 0xFFFFFF;
  XDestroyImage(image);
  return shot;
}

forms::TPicture Decoded(const char* asset) {
  forms::TPicture picture;
  picture.LoadFromData(assets::Find(asset), asset);
  return picture;
}

// Draws `graphic` at (x0, y0); keyed: its black pixels are left out.
void Put(Picture& canvas, const forms::TGraphic& graphic, int x0, int y0, bool keyed) {
  const forms::TPixels p = graphic.Pixels();
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x) {
      const std::uint32_t v = p.Data[static_cast<std::size_t>(y) * p.Pitch + x] & 0xFFFFFF;
      if (x0 + x < 0 || x0 + x >= canvas.w || y0 + y < 0 || y0 + y >= canvas.h || (keyed && v == 0)) continue;
      canvas.At(x0 + x, y0 + y) = v;
    }
}

struct Rect {
  int x0, y0, x1, y1;  // [x0, x1) × [y0, y1) on the canvas
};

// The canvas the show should draw with every gadget on and the start values, and the places
// where it moves (the flames) or writes (the gadgets' texts and icons, which the gadget tests check).
struct Expected {
  Picture canvas;
  Picture moving;  // 1 where the canvas changes or is written on, widened by two pixels
  Rect clock, weather, news;
};

Expected MakeExpected(int W) {
  Expected e;
  const int s = scene::HearthShift(W);
  const forms::TBitmap wall =
      scene::WideBackground(*Decoded("KIM1").Graphic(), *Decoded("KIM1Sides").Graphic(), W);
  const forms::TBitmap bar = scene::WidePanel(*Decoded("KIM2GadgetPanelWide").Graphic(), W);
  e.canvas = Picture{W, 768, std::vector<std::uint32_t>(static_cast<std::size_t>(W) * 768)};
  Put(e.canvas, wall, 0, 0, false);
  Put(e.canvas, bar, 0, 698, true);  // ShowBlack 0: the bar's black lets the wall through
  const int clockX = W - 117, weatherX = W - 336 - 117, newsX = W - 571 - 117 - 336;
  Put(e.canvas, *Decoded("KGC1").Graphic(), clockX, 698, true);
  Put(e.canvas, *Decoded("KGW1").Graphic(), weatherX, 698, true);
  Put(e.canvas, *Decoded("KGR1").Graphic(), newsX, 698, true);
  // The last column and row of the back surface are never drawn on.
  for (int y = 0; y < 768; ++y) e.canvas.At(W - 1, y) = 0;
  for (int x = 0; x < W; ++x) e.canvas.At(x, 767) = 0;
  e.clock = {clockX, 698, W, 767};
  e.weather = {weatherX, 698, clockX, 767};
  e.news = {newsX, 698, weatherX, 767};

  std::vector<Rect> writes;
  for (const testsupport::Area& a : testsupport::kFlameAreas)
    writes.push_back({a.x + s, a.y, a.x + s + a.w, a.y + a.h});
  writes.push_back({clockX + 4, 702, W, 767});                // the time
  writes.push_back({weatherX + 90, 702, clockX + 8, 767});    // two icons, two texts
  writes.push_back({newsX + 15, 698 + 7, newsX + 560, 748});  // the title and the ticker's window
  e.moving = Picture{W, 768, std::vector<std::uint32_t>(static_cast<std::size_t>(W) * 768, 0)};
  for (const Rect& r : writes)
    for (int y = std::max(0, r.y0 - 2); y < std::min(768, r.y1 + 2); ++y)
      for (int x = std::max(0, r.x0 - 2); x < std::min(W, r.x1 + 2); ++x) e.moving.At(x, y) = 1;
  return e;
}

using testsupport::Diff;

// The share of the screen pixels over the canvas rectangle r (leaving out what moves) that agree
// with the expected canvas scaled to the screen; -1 when r covers none.
double Agreement(const Picture& shot, const Picture& scaled, const Expected& e, const display::RECT& view,
                 const Rect& r, int slack = 0, int tolerance = 12) {
  long compared = 0, agreeing = 0;
  const int vw = view.right - view.left, vh = view.bottom - view.top;
  for (int y = view.top; y < view.bottom; ++y)
    for (int x = view.left; x < view.right; ++x) {
      const int cx = static_cast<int>(static_cast<long>(x - view.left) * e.canvas.w / vw);
      const int cy = static_cast<int>(static_cast<long>(y - view.top) * e.canvas.h / vh);
      if (cx < r.x0 || cx >= r.x1 || cy < r.y0 || cy >= r.y1 || e.moving.At(cx, cy)) continue;
      ++compared;
      // With slack, any expected pixel that near will do, and with a tolerance, a difference of that
      // sum of red, green and blue (pictures scaled in pieces sample a third of a pixel apart).
      bool agrees = false;
      for (int dy = -slack; dy <= slack && !agrees; ++dy)
        for (int dx = -slack; dx <= slack && !agrees; ++dx) {
          const int sx = std::clamp(x + dx, 0, scaled.w - 1), sy = std::clamp(y + dy, 0, scaled.h - 1);
          agrees = Diff(shot.At(x, y), scaled.At(sx, sy)) <= tolerance;
        }
      agreeing += agrees;
    }
  return compared == 0 ? -1 : static_cast<double>(agreeing) / static_cast<double>(compared);
}

// The widest run of screen columns that are black from top to bottom.
int WidestBlackColumns(const Picture& shot) {
  int widest = 0, run = 0;
  for (int x = 0; x < shot.w; ++x) {
    bool black = true;
    for (int y = 0; y < shot.h && black; ++y) black = shot.At(x, y) == 0;
    run = black ? run + 1 : 0;
    widest = std::max(widest, run);
  }
  return widest;
}

// A show's settings in a directory of the test's own: every gadget on, the feeds unreachable.
template <class Base>
class WithSettings : public Base {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sorvanta-wide-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    forms::TComponent owner(nullptr);
    auto* kss = new engine::TKss(&owner);
    kss->SetBrandName("Korvane Software");
    kss->SetSSName("Sorvanta");
    kss->SetRegistry();
    for (const char* name : {"ShowTime", "ShowWeather", "ShowNews"}) ASSERT_TRUE(kss->WriteRKey(name, 1));
    ASSERT_TRUE(kss->WriteRKey("ShowBlack", 0));
    // The feeds at a port where nothing listens: the gadgets keep their start values.
    ASSERT_TRUE(kss->WriteAKey("WeatherHost", "http://127.0.0.1:1"));
    ASSERT_TRUE(kss->WriteAKey("RSS_Url", "http://127.0.0.1:1/rss"));
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path dir_;

  testsupport::Child Show(const std::string& display) const {
    return testsupport::Child({SORVANTA_EXE, "/s"}, {{"DISPLAY", display},
                                                     {"XDG_CONFIG_HOME", (dir_ / "config").string()},
                                                     {"SDL_AUDIODRIVER", "dummy"},
                                                     {"LSAN_OPTIONS", "suppressions=" SORVANTA_SOURCE_DIR
                                                                      "/tests/show/lsan.supp"}});
  }
};

using WideShowTest = WithSettings<::testing::TestWithParam<std::pair<int, int>>>;

TEST_P(WideShowTest, TheCanvasFillsTheScreenWithTheHearthCentredAndTheGadgetsAtTheirPlaces) {
  const auto [sw, sh] = GetParam();
  testsupport::XServer x(std::to_string(sw) + "x" + std::to_string(sh) + "x24");
  ASSERT_TRUE(x.Ok()) << "cannot start Xvfb";
  const int W = scene::CanvasWidthFor(sw, sh);
  const Expected e = MakeExpected(W);
  sdl::Scaler scaler;
  ASSERT_TRUE(scaler.Resize(W, 768, sw, sh));
  const display::RECT view = scaler.Viewport();
  Picture scaled{sw, sh, std::vector<std::uint32_t>(static_cast<std::size_t>(sw) * sh, 0)};
  scaler.Scale(e.canvas.px.data(), scaled.px.data(), sw, view, nullptr);

  testsupport::Child show = Show(x.Name());
  // The whole canvas is in view once the wall agrees (the first frames are black).
  const Rect wall{0, 0, W, 690};
  Picture shot;
  double wallAgrees = 0;
  for (const auto end = Clock::now() + 60s; Clock::now() < end && show.Running();) {
    shot = Screenshot(x.Display(), sw, sh);
    wallAgrees = Agreement(shot, scaled, e, view, wall);
    if (wallAgrees > 0.99) break;
    std::this_thread::sleep_for(250ms);
  }
  ASSERT_FALSE(shot.px.empty());
  EXPECT_GT(wallAgrees, 0.99) << "the wall and the centred hearth are not where the canvas puts them";
  EXPECT_LE(WidestBlackColumns(shot), sw * 2 / 100) << "black columns at the sides";
  // The canvas fills the screen's width or height: what is left is split evenly.
  EXPECT_LE(std::abs(view.left - (sw - view.right)), 1);
  EXPECT_LE(std::abs(view.top - (sh - view.bottom)), 1);
  // The bar and the gadgets' boxes (their frames and glass where nothing is written).
  EXPECT_GT(Agreement(shot, scaled, e, view, {0, 698, W, 767}), 0.98) << "the bar";
  EXPECT_GT(Agreement(shot, scaled, e, view, e.clock), 0.95) << "the clock's box";
  EXPECT_GT(Agreement(shot, scaled, e, view, e.weather), 0.95) << "the weather gadget's box";
  EXPECT_GT(Agreement(shot, scaled, e, view, e.news), 0.95) << "the ticker's box";

  testsupport::Child key({"xdotool", "key", "Escape"}, {{"DISPLAY", x.Name()}});
  key.Wait(10s);
  const testsupport::ChildResult result = show.Wait(20s);
  EXPECT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Screens, WideShowTest,
                         ::testing::Values(std::pair{1920, 1080}, std::pair{1680, 1050},
                                           std::pair{2560, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// The picture of a monitor narrower than the canvas, as the show makes it from the canvas: the
// rows above the bar from the canvas's middle, the bar's rows from its left part and its last
// 1024 columns (where the gadgets stand).
Expected Narrowed(const Expected& e, int narrow) {
  const int W = e.canvas.w, left = narrow - 1024;
  Expected n;
  n.canvas = Picture{narrow, 768, std::vector<std::uint32_t>(static_cast<std::size_t>(narrow) * 768)};
  n.moving = n.canvas;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < narrow; ++x) {
      const int from = y < 698 ? x + (W - narrow) / 2 : x < left ? x : W - narrow + x;
      n.canvas.At(x, y) = e.canvas.At(from, y);
      n.moving.At(x, y) = e.moving.At(from, y);
    }
  const Expected own = MakeExpected(narrow);  // where the formulas put the gadgets on its width
  n.clock = own.clock;
  n.weather = own.weather;
  n.news = own.news;
  return n;
}

// The columns [x0, x0 + w) of a picture's first h rows (all when h is 0).
Picture Columns(const Picture& p, int x0, int w, int h = 0) {
  if (h == 0) h = p.h;
  Picture out{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.At(x, y) = p.At(x0 + x, y);
  return out;
}

// Splits the server's screen into RandR monitors (which it also reports through Xinerama), the
// first one primary; false when the server does not take them.
bool SplitIntoMonitors(Display* d, const std::vector<Rect>& monitors) {
  XRRScreenResources* resources = XRRGetScreenResources(d, DefaultRootWindow(d));
  if (resources == nullptr || resources->noutput < 1) return false;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const Rect& r = monitors[i];
    XRRMonitorInfo* monitor = XRRAllocateMonitor(d, i == 0 ? 1 : 0);
    monitor->name = XInternAtom(d, ("M" + std::to_string(i)).c_str(), False);
    monitor->x = r.x0;
    monitor->y = r.y0;
    monitor->width = r.x1 - r.x0;
    monitor->height = r.y1 - r.y0;
    monitor->mwidth = monitor->width / 4;
    monitor->mheight = monitor->height / 4;
    monitor->primary = i == 0;
    if (i == 0) monitor->outputs[0] = resources->outputs[0];
    XRRSetMonitor(d, DefaultRootWindow(d), monitor);
    XRRFreeMonitors(monitor);
  }
  XRRFreeScreenResources(resources);
  XSync(d, False);
  int heads = 0;
  XFree(XineramaQueryScreens(d, &heads));
  return heads == static_cast<int>(monitors.size());
}

using MonitorsShowTest = WithSettings<::testing::Test>;

// A 4:3 monitor and, right of it, a 16:9 one (as wide as the canvas it asks, so that each
// shows its picture pixel for pixel): the canvas takes the wider shape although the 4:3 monitor
// is listed first, the 16:9 monitor shows it whole, and the 4:3 monitor a picture of its own
// shape, the hearth in its middle and the clock at its right edge. No monitor keeps black columns.
TEST_F(MonitorsShowTest, EveryMonitorShowsThePictureInItsOwnShape) {
  const int W = scene::CanvasWidthFor(1920, 1080);
  ASSERT_EQ(W, 1364);
  testsupport::XServer x(std::to_string(1024 + W) + "x768x24");
  ASSERT_TRUE(x.Ok()) << "cannot start Xvfb";
  ASSERT_TRUE(SplitIntoMonitors(x.Display(), {{0, 0, 1024, 768}, {1024, 0, 1024 + W, 768}}))
      << "the server does not report two monitors";
  const Expected wide = MakeExpected(W);
  const Expected narrow = Narrowed(wide, 1024);
  // The narrowed picture has the gadgets where the formulas put them on a 1024 canvas.
  Picture gadgets{1024, 768, std::vector<std::uint32_t>(static_cast<std::size_t>(1024) * 768, 0)};
  Put(gadgets, *Decoded("KGC1").Graphic(), 1024 - 117, 698, true);
  Put(gadgets, *Decoded("KGW1").Graphic(), 1024 - 336 - 117, 698, true);
  Put(gadgets, *Decoded("KGR1").Graphic(), 0, 698, true);
  int gadgetPixels = 0;
  for (int y = 698; y < 767; ++y)
    for (int x = 0; x < 1023; ++x) {
      if (gadgets.At(x, y) == 0) continue;
      ++gadgetPixels;
      ASSERT_EQ(narrow.canvas.At(x, y), gadgets.At(x, y)) << "at " << x << ", " << y;
    }
  ASSERT_GT(gadgetPixels, 10000);

  testsupport::Child show = Show(x.Name());
  const display::RECT whole{0, 0, 1024, 768}, wholeWide{0, 0, W, 768};
  Picture left, right;
  double leftAgrees = 0, rightAgrees = 0;
  for (const auto end = Clock::now() + 60s; Clock::now() < end && show.Running();) {
    const Picture shot = Screenshot(x.Display(), 1024 + W, 768);
    if (shot.px.empty()) break;
    left = Columns(shot, 0, 1024);
    right = Columns(shot, 1024, W);
    leftAgrees = Agreement(left, narrow.canvas, narrow, whole, {0, 0, 1024, 690});
    rightAgrees = Agreement(right, wide.canvas, wide, wholeWide, {0, 0, W, 690});
    if (leftAgrees > 0.99 && rightAgrees > 0.99) break;
    std::this_thread::sleep_for(250ms);
  }
  ASSERT_FALSE(left.px.empty());
  EXPECT_GT(rightAgrees, 0.99) << "the wide monitor does not show the canvas whole";
  EXPECT_GT(leftAgrees, 0.99) << "the 4:3 monitor does not show the hearth's middle";
  EXPECT_LE(WidestBlackColumns(left), 1024 * 2 / 100) << "black columns on the 4:3 monitor";
  EXPECT_LE(WidestBlackColumns(right), W * 2 / 100) << "black columns on the 16:9 monitor";
  for (const auto& [shot, e, view, name] :
       {std::tuple{&left, &narrow, whole, "4:3"}, std::tuple{&right, &wide, wholeWide, "16:9"}}) {
    EXPECT_GT(Agreement(*shot, e->canvas, *e, view, {0, 698, e->canvas.w, 767}), 0.98) << name << ": the bar";
    EXPECT_GT(Agreement(*shot, e->canvas, *e, view, e->clock), 0.95) << name << ": the clock's box";
    EXPECT_GT(Agreement(*shot, e->canvas, *e, view, e->weather), 0.95) << name << ": the weather box";
    EXPECT_GT(Agreement(*shot, e->canvas, *e, view, e->news), 0.95) << name << ": the ticker's box";
  }

  // A key ends the show as on one monitor.
  testsupport::Child key({"xdotool", "key", "Escape"}, {{"DISPLAY", x.Name()}});
  key.Wait(10s);
  const testsupport::ChildResult result = show.Wait(20s);
  EXPECT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

// Monitors of other sizes than the canvas, each scaled: a 16:10 monitor listed before a 16:9
// one. The 16:10 monitor's picture is put together from three pieces (the hearth's middle, the
// bar's left part, the bar's right end), each scaled to its place. Each monitor is filled in its
// own shape and shows what a picture of that shape scaled to it shows (within the scalers'
// rounding at the pieces' edges).
TEST_F(MonitorsShowTest, ScaledMonitorsAreFilledInTheirOwnShapes) {
  constexpr int kPieces = 40;
  const SDL_Rect monitors[2] = {{0, 0, 1680, 1050}, {1680, 0, 1920, 1080}};
  const int W = scene::CanvasWidthFor(1920, 1080), narrow = scene::CanvasWidthFor(1680, 1050);
  ASSERT_EQ(narrow, 1228);
  testsupport::XServer x("3600x1080x24");
  ASSERT_TRUE(x.Ok()) << "cannot start Xvfb";
  ASSERT_TRUE(SplitIntoMonitors(x.Display(), {{0, 0, 1680, 1050}, {1680, 0, 3600, 1080}}))
      << "the server does not report two monitors";
  const Expected wide = MakeExpected(W);
  const Expected expected[2] = {Narrowed(wide, narrow), wide};
  // Each monitor's expected picture, scaled to it as a picture of its shape is scaled.
  Picture scaled[2];
  display::RECT views[2];
  for (int i = 0; i < 2; ++i) {
    const SDL_Rect& m = monitors[i];
    sdl::Scaler scaler;
    ASSERT_TRUE(scaler.Resize(expected[i].canvas.w, 768, m.w, m.h));
    views[i] = scaler.Viewport();
    scaled[i] = Picture{m.w, m.h, std::vector<std::uint32_t>(static_cast<std::size_t>(m.w) * m.h, 0)};
    scaler.Scale(expected[i].canvas.px.data(), scaled[i].px.data(), m.w, views[i], nullptr);
  }

  testsupport::Child show = Show(x.Name());
  Picture shots[2];
  double agrees[2] = {0, 0};
  for (const auto end = Clock::now() + 60s; Clock::now() < end && show.Running();) {
    const Picture shot = Screenshot(x.Display(), 3600, 1080);
    if (shot.px.empty()) break;
    for (int i = 0; i < 2; ++i) {
      shots[i] = Columns(shot, monitors[i].x, monitors[i].w, monitors[i].h);
      agrees[i] = Agreement(shots[i], scaled[i], expected[i], views[i], {0, 0, expected[i].canvas.w, 690}, 1,
                            kPieces);
    }
    if (agrees[0] > 0.97 && agrees[1] > 0.97) break;
    std::this_thread::sleep_for(250ms);
  }
  for (int i = 0; i < 2; ++i) {
    ASSERT_FALSE(shots[i].px.empty());
    const Expected& e = expected[i];
    const char* name = i == 0 ? "16:10" : "16:9";
    EXPECT_GT(agrees[i], 0.97) << name << ": the wall and the centred hearth";
    EXPECT_LE(WidestBlackColumns(shots[i]), monitors[i].w * 2 / 100) << name << ": black columns";
    EXPECT_GT(Agreement(shots[i], scaled[i], e, views[i], {0, 698, e.canvas.w, 767}, 1, kPieces), 0.93)
        << name << ": the bar";
    EXPECT_GT(Agreement(shots[i], scaled[i], e, views[i], e.clock, 1, kPieces), 0.93)
        << name << ": the clock's box";
    EXPECT_GT(Agreement(shots[i], scaled[i], e, views[i], e.weather, 1, kPieces), 0.93)
        << name << ": the weather box";
    EXPECT_GT(Agreement(shots[i], scaled[i], e, views[i], e.news, 1, kPieces), 0.93)
        << name << ": the ticker's box";
  }
  testsupport::Child key({"xdotool", "key", "Escape"}, {{"DISPLAY", x.Name()}});
  key.Wait(10s);
  const testsupport::ChildResult result = show.Wait(20s);
  EXPECT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace
