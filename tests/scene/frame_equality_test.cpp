// The hearth's frames with the back buffer's ledger equal the frames drawn in full: two scenes with
// every gadget, the same fixed clock and texts, stepped side by side, one with the ledger and one
// without; every shown frame is compared whole, and the regions the ledger hands on must cover
// every pixel that changed since the frame before. Scaled to other screens, the window that gets
// only the changed regions equals the window that gets every frame whole.
#include <cstdint>

#include "SceneFixture.h"
#include "platform/display/Backend.h"
#include "platform/sdl/Scaler.h"

namespace scene::testing {
namespace {

using display::memory::Control;

// The clock runs on the frames: 40 ms each, from 21:05:00.
int g_frameClock = 0;
void FrameTime(locale::SYSTEMTIME* t) {
  *t = locale::SYSTEMTIME{};
  t->wYear = 2026;
  t->wMonth = 12;
  t->wDay = 12;
  t->wHour = 21;
  t->wMinute = static_cast<std::uint16_t>(5 + g_frameClock * 40 / 60000);
  t->wSecond = static_cast<std::uint16_t>(g_frameClock * 40 / 1000 % 60);
}

std::unique_ptr<TForm1> MakeScene(bool ledger) {
  display::UseFrameLedger(ledger);
  auto form = std::make_unique<TForm1>(nullptr);
  form->Kss1->AppDeactivate(nullptr);
  form->FormCreate(form.get());
  form->Kss1->SetTimerEnabled(false);
  display::UseFrameLedger(true);
  form->KGC1->SetLocalTimeSource(&FrameTime);
  form->KGW1->SetTodayCode(32);
  form->KGW1->SetTomorrowCode(11);
  form->KGW1->SetTodayNow("21");
  form->KGW1->SetTomorrowLow("12");
  form->KGW1->SetTomorrowHi("24");
  form->KGR1->SetNameNews("Hearth News");
  form->KGR1->SetRssLine("*** Embers glow *** The fire is lit *** Sorvanta shows every frame ***");
  return form;
}

void Step(TForm1& form) {
  engine::TKss* kss = form.Kss1;
  kss->IsLostRestore();
  kss->ClearBackSurface();
  form.Kss1Timer(kss);
  kss->FlipSurfaces();
}

bool Covered(const std::vector<display::RECT>& rects, std::int32_t x, std::int32_t y) {
  for (const display::RECT& r : rects)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

TEST_F(SceneTest, EveryFrameWithTheLedgerEqualsTheFrameDrawnInFull) {
  for (int showBlack : {0, 1}) {
    SCOPED_TRACE(showBlack);
    Store({{"ShowTime", 1}, {"ShowWeather", 1}, {"ShowNews", 1}, {"ShowBlack", showBlack}});
    auto ledgered = MakeScene(true);
    auto full = MakeScene(false);
    display::memory::Frame before;
    std::uint64_t changedArea = 0;
    // Windows of other sizes: one scaled region by region from the ledger's frames, one scaled
    // whole from the frames drawn in full.
    struct Screen {
      std::int32_t w, h;
      sdl::Scaler scaler;
      std::vector<std::uint32_t> regions, whole;
    };
    std::vector<Screen> screens;
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{800, 600}}) {
      Screen s{w,
               h,
               {},
               std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0),
               std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0)};
      ASSERT_TRUE(s.scaler.Resize(1024, 768, w, h));
      screens.push_back(std::move(s));
    }
    for (int n = 0; n < 70; ++n) {  // more than one turn of the flames, and a second boundary
      SCOPED_TRACE(n);
      g_frameClock = n + 20;  // the colon shows, hides and shows again
      Step(*ledgered);
      const display::memory::Frame a = Control().Shown();
      Step(*full);
      const display::memory::Frame b = Control().Shown();
      ASSERT_EQ(a.pixels.size(), b.pixels.size());
      std::size_t differ = 0;
      for (std::size_t i = 0; i < a.pixels.size(); ++i) differ += a.pixels[i] != b.pixels[i];
      ASSERT_EQ(differ, 0u) << "pixels that differ from the frame drawn in full";
      for (Screen& screen : screens) {
        SCOPED_TRACE(screen.w);
        const display::RECT all = screen.scaler.Viewport();
        screen.scaler.Scale(b.pixels.data(), screen.whole.data(), screen.w, all, nullptr);
        if (before.pixels.empty()) {
          screen.scaler.Scale(a.pixels.data(), screen.regions.data(), screen.w, all, nullptr);
        } else {
          for (const display::RECT& r : a.changed)
            screen.scaler.Scale(a.pixels.data(), screen.regions.data(), screen.w, screen.scaler.Reach(r),
                                nullptr);
        }
        ASSERT_TRUE(screen.regions == screen.whole) << "the window scaled by regions differs";
      }
      if (!before.pixels.empty()) {
        for (std::int32_t y = 0; y < a.height; ++y)
          for (std::int32_t x = 0; x < a.width; ++x)
            if (a.At(x, y) != before.At(x, y)) {
              ASSERT_TRUE(Covered(a.changed, x, y)) << x << "," << y;
            }
        for (const display::RECT& r : a.changed)
          changedArea +=
              static_cast<std::uint64_t>(r.right - r.left) * static_cast<std::uint64_t>(r.bottom - r.top);
      }
      before = a;
    }
    // The ledger hands on much less than whole frames: the flames, the ticker, the clock.
    EXPECT_LT(changedArea / 69, 1024u * 768u / 2u);
  }
}

}  // namespace
}  // namespace scene::testing
