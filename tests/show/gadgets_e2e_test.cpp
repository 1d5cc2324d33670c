// The gadget bar end to end on a private X server: `sorvanta /s` with the clock, the weather and
// the news ticker on shows the local time in the clock's box, the two N/A icons with «NA°» and
// «NA...NA°», and a ticker line that moves 2 pixels left with every frame. Each part of the screen
// is compared with the same gadget drawn in this process on the in-memory display.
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
#include "engine/Engine.h"
#include "gadgets/Clock.h"
#include "gadgets/Weather.h"
#include "platform/locale/TimeFormat.h"
#include "sprites/SpriteDisplay.h"
#include "support/Child.h"
#include "support/ExactColours.h"
#include "support/FeedServer.h"
#include "support/XServer.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using Shot = std::vector<std::uint32_t>;  // 1024 × 768, 0x00RRGGBB

Shot Screenshot(Display* display) {
  Shot shot(1024 * 768);
  XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, 1024, 768, AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) shot[y * 1024 + x] = XGetPixel(image, x, y) & 0xFFFFFF;
  XDestroyImage(image);
  return shot;
}

forms::TPicture Decoded(const char* asset) {
  forms::TPicture picture;
  picture.LoadFromData(assets::Find(asset), asset);
  return picture;
}

std::uint32_t At(const forms::TPicture& picture, int x, int y) {
  const forms::TPixels p = picture.Graphic()->Pixels();
  return p.Data[static_cast<std::size_t>(y) * p.Pitch + x] & 0xFFFFFF;
}

// The flame frame a screenshot shows (the frame counter modulo 56), -1 when none matches.
int FlameFrame(const Shot& shot, const forms::TPicture& strip) {
  for (int n = 0; n < 56; ++n) {
    bool same = true;
    for (int y = 0; y < 397 && same; y += 3)
      for (int x = 0; x < 182 && same; x += 3)
        same = shot[(252 + y) * 1024 + 418 + x] == At(strip, x, n * 397 + y);
    if (same) return n;
  }
  return -1;
}

// The clock and the weather gadget at their places in the full bar, drawn here.
struct Reference {
  Reference() {
    display.engine->SetInterval(40);
    strip = display.Make<sprites::TKMV>();
    strip->SetPicture(Decoded("KMV3Weather"));
    strip->SetStretching(true);
    strip->SetOriginalHeight(52);
    strip->CreateDXMovie();
    clock = Setup(display.Make<gadgets::TKGC>(), "KGC1", 907, 117);
    weather = Setup(display.Make<gadgets::TKGW>(), "KGW1", 571, 336);
    weather->SetWeatherPicVCL(strip);
  }
  template <class Gadget>
  Gadget* Setup(Gadget* g, const char* asset, int x, int w) {
    g->SetPicture(Decoded(asset));
    g->SetStretching(true);
    g->SetShowX(x);
    g->SetShowY(698);
    g->SetOriginalWidth(w);
    g->SetOriginalHeight(69);
    g->CreateDXImage();
    g->SetTransparency(true);
    return g;
  }
  // The clock showing `text`, with or without its colon.
  sprites_test::Snapshot Clock(const std::string& text, bool colon) {
    auto* c = Setup(display.Make<gadgets::TKGC>(), "KGC1", 907, 117);
    display.Clear();
    c->DrawImage();
    for (int i = 0; i < (colon ? 1 : 13); ++i) c->DrawTimeText(text, 30);
    // The weather gadget comes next in a frame: its second text reaches into the clock's box.
    weather->DrawImage();
    weather->DrawGadgetWeather();
    return display.Back();
  }
  sprites_test::Snapshot Weather() {
    display.Clear();
    weather->DrawImage();
    weather->DrawGadgetWeather();
    return display.Back();
  }
  sprites_test::SpriteDisplay display;
  sprites::TKMV* strip = nullptr;
  gadgets::TKGC* clock = nullptr;
  gadgets::TKGW* weather = nullptr;
};

// Whether the screenshot equals the reference where `box` (a gadget's picture at (x0, 698)) is
// not key, for columns below `xEnd`.
bool SameInBox(const Shot& shot, const sprites_test::Snapshot& ref, const forms::TPicture& box, int x0,
               int xEnd = 1023) {
  for (int y = 0; y < 69 && 698 + y < 767; ++y)
    for (int x = 0; x < box.Width() && x0 + x < xEnd; ++x)
      if (At(box, x, y) != 0 && shot[(698 + y) * 1024 + x0 + x] != (ref.At(x0 + x, 698 + y) & 0xFFFFFF))
        return false;
  return true;
}

std::string TimeNow(locale::LCID l) {
  char text[64];
  locale::SYSTEMTIME now;
  locale::GetLocalTime(&now);
  return locale::GetTimeFormatA(l, locale::TIME_NOSECONDS, &now, nullptr, text, sizeof text) > 0 ? text : "";
}

class GadgetsShowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x_.Ok()) << "cannot start Xvfb";
    std::string pattern = (fs::temp_directory_path() / "sorvanta-gadgets-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // The settings the show will read: every gadget on.
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    forms::TComponent owner(nullptr);
    auto* kss = new engine::TKss(&owner);
    kss->SetBrandName("Korvane Software");
    kss->SetSSName("Sorvanta");
    kss->SetRegistry();
    for (const char* name : {"ShowTime", "ShowWeather", "ShowNews"}) ASSERT_TRUE(kss->WriteRKey(name, 1));
    // The weather service at a port where nothing listens, so the gadget keeps its start values
    // whether or not this machine reaches the internet (a test below serves it locally).
    ASSERT_TRUE(kss->WriteAKey("WeatherHost", weatherHost_));
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  testsupport::XServer x_{"1024x768x24"};
  fs::path dir_;
  std::string weatherHost_ = "http://127.0.0.1:1";
};

TEST_F(GadgetsShowTest, TheBarShowsTheTimeTheWeatherAndAMovingTicker) {
  const locale::LCID timeLocale = locale::TimeLocaleNamed("en_US.UTF-8");
  ASSERT_NE(timeLocale, nullptr) << "en_US.UTF-8 is missing (tools/deps.sh generates it)";
  testsupport::Child show({SORVANTA_EXE, "/s"},
                          {{"DISPLAY", x_.Name()},
                           {"XDG_CONFIG_HOME", (dir_ / "config").string()},
                           {"SDL_AUDIODRIVER", "dummy"},
                           {"LC_ALL", "en_US.UTF-8"},
                           // the flames count the frames, found by their exact pixels
                           {testsupport::kExactColourVariable, "1"},
                           {"LSAN_OPTIONS", "suppressions=" SORVANTA_SOURCE_DIR "/tests/show/lsan.supp"}});
  Reference reference;
  const forms::TPicture flames = Decoded("KMV2flame1");
  const forms::TPicture clockBox = Decoded("KGC1"), weatherBox = Decoded("KGW1");
  const sprites_test::Snapshot weather = reference.Weather();

  // The bar: the clock's time (with or without its colon, in whichever minute the screenshot
  // fell) and the weather gadget's start values.
  bool clockSeen = false, weatherSeen = false;
  const auto end = Clock::now() + 60s;
  while (Clock::now() < end && show.Running() && !(clockSeen && weatherSeen)) {
    const std::string before = TimeNow(timeLocale);
    const Shot shot = Screenshot(x_.Display());
    const std::string after = TimeNow(timeLocale);
    for (const std::string& text : {before, after})
      for (bool colon : {true, false})
        clockSeen |= SameInBox(shot, reference.Clock(text, colon), clockBox, 907);
    weatherSeen |= SameInBox(shot, weather, weatherBox, 571, 907);
    if (!(clockSeen && weatherSeen)) std::this_thread::sleep_for(200ms);
  }
  EXPECT_TRUE(clockSeen) << "the clock never showed the local time " << TimeNow(timeLocale);
  EXPECT_TRUE(weatherSeen) << "the weather gadget never showed two N/A icons with NA° and NA...NA°";

  // The ticker: between two screenshots a known number of frames apart (the flames count the
  // frames), the line has moved 2 pixels left per frame.
  bool moved = false;
  for (int attempt = 0; attempt < 10 && !moved && show.Running(); ++attempt) {
    const Shot a = Screenshot(x_.Display());
    std::this_thread::sleep_for(300ms);
    const Shot b = Screenshot(x_.Display());
    const int fa = FlameFrame(a, flames), fb = FlameFrame(b, flames);
    if (fa < 0 || fb < 0) continue;
    const int frames = (fb - fa + 56) % 56;
    const int shift = 2 * frames;
    if (frames == 0) continue;
    long lit = 0;
    bool same = true;
    for (int y = 698 + 24; y < 698 + 50 && same; ++y)
      for (int x = 20; x + shift < 555 && same; ++x) {
        const std::uint32_t pb = b[y * 1024 + x], pa = a[y * 1024 + x + shift];
        same = pa == pb;
        lit += (pb & 0xFF) > 200;
      }
    if (same && lit > 20) moved = true;
  }
  EXPECT_TRUE(moved) << "the ticker's line did not move 2 pixels per frame";

  testsupport::Child key({"xdotool", "key", "Escape"}, {{"DISPLAY", x_.Name()}});
  key.Wait(10s);
  const testsupport::ChildResult result = show.Wait(20s);
  EXPECT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

// The clock in a locale that writes its time in its own script (Korean in Hangul, Chinese in Han):
// the show draws the locale's own text.
TEST_F(GadgetsShowTest, TheClockDrawsTheLocalesOwnText) {
  for (const char* name : {"ko_KR.UTF-8", "zh_CN.UTF-8"}) {
    const locale::LCID timeLocale = locale::TimeLocaleNamed(name);
    ASSERT_NE(timeLocale, nullptr) << name << " is missing (tools/deps.sh generates it)";
    testsupport::Child show({SORVANTA_EXE, "/s"},
                            {{"DISPLAY", x_.Name()},
                             {"XDG_CONFIG_HOME", (dir_ / "config").string()},
                             {"SDL_AUDIODRIVER", "dummy"},
                             {"LC_ALL", name},
                             {"LSAN_OPTIONS", "suppressions=" SORVANTA_SOURCE_DIR "/tests/show/lsan.supp"}});
    Reference reference;
    const forms::TPicture clockBox = Decoded("KGC1");
    bool clockSeen = false;
    const auto end = Clock::now() + 60s;
    while (Clock::now() < end && show.Running() && !clockSeen) {
      const std::string before = TimeNow(timeLocale);
      const Shot shot = Screenshot(x_.Display());
      const std::string after = TimeNow(timeLocale);
      for (const std::string& text : {before, after})
        for (bool colon : {true, false})
          clockSeen |= SameInBox(shot, reference.Clock(text, colon), clockBox, 907);
      if (!clockSeen) std::this_thread::sleep_for(200ms);
    }
    EXPECT_TRUE(clockSeen) << name << ": the clock never showed " << TimeNow(timeLocale);
    testsupport::Child key({"xdotool", "key", "Escape"}, {{"DISPLAY", x_.Name()}});
    key.Wait(10s);
    const testsupport::ChildResult result = show.Wait(20s);
    EXPECT_EQ(result.exitCode, 0) << name << ": " << result.err;
  }
}

// The weather gadget fed by a local Open-Meteo server: a clear night now (the moon's icon, 28°)
// and moderate snow tomorrow (-3 … 31), the icons and texts drawn as the gadget draws them here.
class OpenMeteoShowTest : public GadgetsShowTest {
 protected:
  void SetUp() override {
    server_.Put(
        "/v1/forecast",
        R"({"current":{"time":"2026-12-12T23:45","interval":900,"temperature_2m":27.6,"weather_code":0,)"
        R"("is_day":0},"daily":{"time":["2026-12-12","2026-12-13"],"weather_code":[1,73],)"
        R"("temperature_2m_max":[36.1,31.4],"temperature_2m_min":[24.8,-2.5]}})",
        "application/json");
    weatherHost_ = server_.Url("");
    GadgetsShowTest::SetUp();
  }
  testsupport::FeedServer server_;
};

TEST_F(OpenMeteoShowTest, TheWeatherGadgetShowsTheMappedIconsAndTemperatures) {
  testsupport::Child show({SORVANTA_EXE, "/s"},
                          {{"DISPLAY", x_.Name()},
                           {"XDG_CONFIG_HOME", (dir_ / "config").string()},
                           {"SDL_AUDIODRIVER", "dummy"},
                           {"LSAN_OPTIONS", "suppressions=" SORVANTA_SOURCE_DIR "/tests/show/lsan.supp"}});
  Reference reference;
  reference.weather->SetTodayCode(31);     // clear sky by night
  reference.weather->SetTomorrowCode(16);  // moderate snow fall
  reference.weather->SetTodayNow("28");
  reference.weather->SetTomorrowLow("-3");
  reference.weather->SetTomorrowHi("31");
  const sprites_test::Snapshot weather = reference.Weather();
  const forms::TPicture weatherBox = Decoded("KGW1");

  bool seen = false;
  const auto end = Clock::now() + 30s;
  while (Clock::now() < end && show.Running() && !seen) {
    seen = SameInBox(Screenshot(x_.Display()), weather, weatherBox, 571, 907);
    if (!seen) std::this_thread::sleep_for(200ms);
  }
  EXPECT_TRUE(seen) << "the weather gadget never showed the moon, snow, 28° and -3...31°";
  ASSERT_GE(server_.RequestCount(), 1);
  EXPECT_EQ(server_.Targets()[0].rfind("/v1/forecast?latitude=38.91206&longitude=-77.02137&", 0), 0u);

  testsupport::Child key({"xdotool", "key", "Escape"}, {{"DISPLAY", x_.Name()}});
  key.Wait(10s);
  const testsupport::ChildResult result = show.Wait(20s);
  EXPECT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace
