// The show on wide screens end to end, on a private X server of that size: `sorvanta /s` with every
// gadget fills the screen with a canvas of its shape. The screenshot is read back whole and
// compared with the canvas the test puts together itself from the built-in pictures (the wide
// wall, the wide bar keyed over it, the three gadget boxes where the formulas put them for the
// canvas width), scaled to the screen as the presenter scales it. Where the flames move and where
// the gadgets write is left out; everything else must agree. No column of the screen may stay
// black over more than 2 % of its width.
#include <gtest/gtest.h>
// After GoogleTest: Xlib's macros (None, Bool ...) would clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "assets/Assets.h"
#include "engine/Kss.h"
#include "platform/sdl/Scaler.h"
#include "platform/vcl/Graphics.h"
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

vcl::TPicture Decoded(const char* asset) {
  vcl::TPicture picture;
  picture.LoadFromData(assets::Find(asset), asset);
  return picture;
}

// Draws `graphic` at (x0, y0); keyed: its black pixels are left out.
void Put(Picture& canvas, const vcl::TGraphic& graphic, int x0, int y0, bool keyed) {
  const vcl::TPixels p = graphic.Pixels();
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
  const vcl::TBitmap wall =
      scene::WideBackground(*Decoded("KIM1").Graphic(), *Decoded("KIM1Sides").Graphic(), W);
  const vcl::TBitmap bar = scene::WidePanel(*Decoded("KIM2GadgetPanelWide").Graphic(), W);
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

int Diff(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int shift : {0, 8, 16})
    d += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
  return d;
}

// The share of the screen pixels over the canvas rectangle r (leaving out what moves) that agree
// with the expected canvas scaled to the screen; -1 when r covers none.
double Agreement(const Picture& shot, const Picture& scaled, const Expected& e, const ddraw::RECT& view,
                 const Rect& r) {
  long compared = 0, agreeing = 0;
  const int vw = view.right - view.left, vh = view.bottom - view.top;
  for (int y = view.top; y < view.bottom; ++y)
    for (int x = view.left; x < view.right; ++x) {
      const int cx = static_cast<int>(static_cast<long>(x - view.left) * e.canvas.w / vw);
      const int cy = static_cast<int>(static_cast<long>(y - view.top) * e.canvas.h / vh);
      if (cx < r.x0 || cx >= r.x1 || cy < r.y0 || cy >= r.y1 || e.moving.At(cx, cy)) continue;
      ++compared;
      agreeing += Diff(shot.At(x, y), scaled.At(x, y)) <= 12;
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

class WideShowTest : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sorvanta-wide-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    vcl::TComponent owner(nullptr);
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
};

TEST_P(WideShowTest, TheCanvasFillsTheScreenWithTheHearthCentredAndTheGadgetsAtTheirPlaces) {
  const auto [sw, sh] = GetParam();
  testsupport::XServer x(std::to_string(sw) + "x" + std::to_string(sh) + "x24");
  ASSERT_TRUE(x.Ok()) << "cannot start Xvfb";
  const int W = scene::CanvasWidthFor(sw, sh);
  const Expected e = MakeExpected(W);
  sdl::Scaler scaler;
  ASSERT_TRUE(scaler.Resize(W, 768, sw, sh));
  const ddraw::RECT view = scaler.Viewport();
  Picture scaled{sw, sh, std::vector<std::uint32_t>(static_cast<std::size_t>(sw) * sh, 0)};
  scaler.Scale(e.canvas.px.data(), scaled.px.data(), sw, view, nullptr);

  testsupport::Child show({SORVANTA_EXE, "/s"},
                          {{"DISPLAY", x.Name()},
                           {"XDG_CONFIG_HOME", (dir_ / "config").string()},
                           {"SDL_AUDIODRIVER", "dummy"},
                           {"LSAN_OPTIONS", "suppressions=" SORVANTA_SOURCE_DIR "/tests/show/lsan.supp"}});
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

}  // namespace
