/*
 * Tests of the hearth scene built through SceneFixture. Each test stores settings, calls Create to
 * build the form and Tick to draw a frame, then compares points of Control().Shown() with decoded
 * pictures read through At. The tests cover the flame counter's wrap, each sprite's place and
 * frame sizes against kFlamePlaces, flames decoded ahead, when the bar panel is drawn and keyed,
 * the refill after a lost display, and the surfaces freed on exit. Tests that loop over cases
 * reset the form at the end of each case.
 */
#include <array>

#include "SceneFixture.h"
#include "scene/FlamePlaces.h"

namespace scene::testing {
namespace {

using display::memory::Control;

using Place = scene::FlamePlace;
// Entry i must describe the flame at index i of the flames array in EverySpriteStandsAtItsPlace,
// which lists KMV2flame1 to KMV2flame9 in order.
constexpr const auto& kFlames = scene::kFlamePlaces;

TEST_F(SceneTest, FlamesStepFromOneAndReachZeroOnThe56thTick) {
  Create();
  const auto strip = Decoded("KMV2flame1");
  // Checks nine points of frame n, offset by the flame's place (418, 252). The strip stacks its
  // frames vertically, 397 rows each, so y 396 is a frame's last row; for n = 1 the point (90,
  // 100) reads strip row 497.
  auto expectFrame = [&](int n) {
    const auto shown = Control().Shown();
    for (int y : {0, 100, 396})
      for (int x : {0, 90, 181})
        ASSERT_EQ(shown.At(418 + x, 252 + y), At(strip, x, n * 397 + y))
            << "frame " << n << " at " << x << "," << y;
  };
  // After the first tick both the counter and the shown frame are 1, so frame 0 appears only once
  // the counter wraps.
  Tick();
  EXPECT_EQ(form->GetFrameCounter(), 1);
  expectFrame(1);
  for (int i = 2; i <= 55; ++i) Tick();
  EXPECT_EQ(form->GetFrameCounter(), 55);
  // The 56th tick wraps the counter from 55 to 0, matching the 56 frames of each flame; the next
  // tick shows frame 1 again.
  Tick();
  EXPECT_EQ(form->GetFrameCounter(), 0);
  expectFrame(0);
  Tick();
  expectFrame(1);
}

TEST_F(SceneTest, EverySpriteStandsAtItsPlace) {
  Create();
  Tick();
  const auto shown = Control().Shown();
  const auto background = Decoded("KIM1");
  EXPECT_EQ(form->KIM1->GetShowX(), 0);
  EXPECT_EQ(form->KIM1->GetShowY(), 0);
  EXPECT_EQ(shown.At(5, 5), At(background, 5, 5));
  EXPECT_EQ(shown.At(1022, 766), At(background, 1022, 766));
  EXPECT_EQ(shown.At(1023, 767), 0u);  // the last column and row are never drawn on
  EXPECT_EQ(form->KIM2GadgetPanel->GetShowY(), 698);
  const std::array<sprites::TKMV*, 9> flames{form->KMV2flame1, form->KMV2flame2, form->KMV2flame3,
                                             form->KMV2flame4, form->KMV2flame5, form->KMV2flame6,
                                             form->KMV2flame7, form->KMV2flame8, form->KMV2flame9};
  // Only one tick has run, so every flame shows frame 1, which starts frameHeight rows into its
  // strip.
  for (std::size_t i = 0; i < flames.size(); ++i) {
    const Place& p = kFlames[i];
    SCOPED_TRACE(p.asset);
    EXPECT_EQ(flames[i]->GetShowX(), p.x);
    EXPECT_EQ(flames[i]->GetShowY(), p.y);
    EXPECT_EQ(flames[i]->CountFrame(), 56);
    EXPECT_EQ(flames[i]->FrameHeight(), p.frameHeight);
    const auto strip = Decoded(p.asset);
    const int w = strip.Width();
    EXPECT_EQ(w, p.frameWidth);
    // Drawn in number order, so only what no later flame covers is checked.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{w / 2, p.frameHeight / 2}}) {
      bool covered = false;
      for (std::size_t j = i + 1; j < flames.size(); ++j) {
        const Place& q = kFlames[j];
        const int qw = Decoded(q.asset).Width();
        // A point counts as covered when it lies in the rectangle of any later flame, whose width
        // comes from its decoded strip.
        covered |= p.x + x >= q.x && p.x + x < q.x + qw && p.y + y >= q.y && p.y + y < q.y + q.frameHeight;
      }
      // Points on row 767 or lower are skipped because the last row is never drawn on.
      if (!covered && p.y + y < 767) {
        EXPECT_EQ(shown.At(p.x + x, p.y + y), At(strip, x, p.frameHeight + y));
      }
    }
  }
  // An empty error result means set-up and drawing reported no failure.
  EXPECT_TRUE(form->Kss1->GetErrorResult().empty()) << form->Kss1->GetErrorResult();
}

// A point of the bar panel that is pure black, where the background is not.
std::pair<int, int> KeyedPoint(const forms::TPicture& panel, const forms::TPicture& background) {
  // Scans the bar's 69 rows against the background rows from 698 down. It returns the first point
  // where the panel is 0, the key colour, and the background is not, or {-1, -1} when no such
  // point exists.
  for (int y = 0; y < 69; ++y)
    for (int x = 0; x < 1023; ++x)
      if (SceneTest::At(panel, x, y) == 0 && SceneTest::At(background, x, 698 + y) != 0) return {x, y};
  return {-1, -1};
}

// The flames decoded while the window system starts give the same hearth as those the set-up
// decodes itself.
TEST_F(SceneTest, FlamesDecodedAheadGiveTheSameHearth) {
  Create();
  Tick();
  const std::vector<std::uint32_t> own = Control().Shown().pixels;
  // The form is destroyed and Control reset, so the second scene starts from the same state as the
  // first.
  form.reset();
  Control().Reset();
  Create(TForm1::DecodeFlamesAhead());
  Tick();
  EXPECT_TRUE(form->Kss1->GetErrorResult().empty()) << form->Kss1->GetErrorResult();
  EXPECT_EQ(form->KMV2flame1->CountFrame(), 56);
  // Whole frames are compared, so any pixel that differs fails.
  EXPECT_TRUE(Control().Shown().pixels == own);
}

TEST_F(SceneTest, ThePanelIsDrawnOnlyWithAGadgetOnAndKeyedUnlessShowBlack) {
  const auto panel = Decoded("KIM2GadgetPanel");
  const auto background = Decoded("KIM1");
  // At this point a keyed panel shows the background and an opaque panel shows black, which tells
  // the two apart.
  const auto [kx, ky] = KeyedPoint(panel, background);
  ASSERT_GE(kx, 0) << "the panel has no transparent pixel over a lit background";
  int ox = -1, oy = -1;  // an opaque panel point that differs from the background
  // Row 35 of the panel lies on row 698 + 35 = 733 of the screen.
  for (int x = 0; x < 1023 && ox < 0; ++x)
    if (At(panel, x, 35) != 0 && At(panel, x, 35) != At(background, x, 733)) ox = x, oy = 35;
  ASSERT_GE(ox, 0);

  struct Case {
    std::int32_t showTime, showWeather, showNews, showBlack;
    bool drawn;
  } cases[] = {{0, 0, 0, 0, false}, {0, 0, 0, 1, false}, {1, 0, 0, 0, true}, {1, 0, 0, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ShowTime " << c.showTime << " ShowBlack " << c.showBlack);
    Store({{"ShowTime", c.showTime},
           {"ShowWeather", c.showWeather},
           {"ShowNews", c.showNews},
           {"ShowBlack", c.showBlack}});
    Create();
    // Transparency follows ShowBlack even when no gadget is on and the panel is not drawn.
    EXPECT_EQ(form->KIM2GadgetPanel->Transparency(), c.showBlack == 0);
    Tick();
    const auto shown = Control().Shown();
    EXPECT_EQ(shown.At(ox, 698 + oy), c.drawn ? At(panel, ox, oy) : At(background, ox, 698 + oy));
    const std::uint32_t keyed = shown.At(kx, 698 + ky);
    // The background shows when the panel is not drawn or is keyed; only an opaque panel leaves
    // black there.
    if (!c.drawn || c.showBlack == 0)
      EXPECT_EQ(keyed, At(background, kx, 698 + ky));
    else
      EXPECT_EQ(keyed, 0u);
    form.reset();
  }
}

TEST_F(SceneTest, ALostDisplayComesBackWithTheSameHearth) {
  Create();
  // The surfaces hold the pictures; the decoded pictures are let go and read again for the refill.
  const std::array<sprites::TSprite*, 11> sprites{form->KIM1,       form->KMV2flame1,     form->KMV2flame2,
                                                  form->KMV2flame3, form->KMV2flame4,     form->KMV2flame5,
                                                  form->KMV2flame6, form->KMV2flame7,     form->KMV2flame8,
                                                  form->KMV2flame9, form->KIM2GadgetPanel};
  for (sprites::TSprite* s : sprites) EXPECT_TRUE(s->PictureLetGo()) << s->Name;
  Tick();
  const auto before = Control().Shown();
  // One tick plus 55 makes 56, so the counter is back at 0 and the tick after the loss shows frame
  // 1, as in before.
  for (int i = 0; i < 55; ++i) Tick();  // back to the same flame frame
  Control().LoseDisplay();
  Tick();  // restored at the start of the tick, every sprite refilled
  EXPECT_EQ(form->GetFrameCounter(), 1);
  const auto after = Control().Shown();
  EXPECT_EQ(after.pixels, before.pixels);
  // The refill reads the pictures again and lets them go once more.
  for (sprites::TSprite* s : sprites) EXPECT_TRUE(s->PictureLetGo()) << s->Name;
}

TEST_F(SceneTest, ClosingReleasesEverySurface) {
  const int surfaces = Control().LiveSurfaces();
  Create();
  // The margin is nine flames times their 56 frames.
  EXPECT_GT(Control().LiveSurfaces(), surfaces + 9 * 56);
  form->ExitSaver();
  // ExitSaver must bring the count back to what it was before Create and leave no display open.
  EXPECT_EQ(Control().LiveSurfaces(), surfaces);
  EXPECT_EQ(Control().LiveDisplays(), 0);
}

}  // namespace
}  // namespace scene::testing
