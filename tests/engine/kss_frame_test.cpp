// The frame timer and the frame cycle: ticks in timer and idle mode, BigTick, the overlays, the
// flip with its retry, surface loss and restore, and closing while the timer thread draws.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "EngineFixture.h"
#include "sprites/StillSprite.h"

namespace engine::testing {
namespace {

using display::memory::Fault;
using namespace std::chrono_literals;

// Enabling the timer only takes effect while the engine is open. The request made before Open and
// the one made after SetEnabled(false) both read back false, so a closed engine keeps no pending
// start.
TEST_F(EngineTest, TimerEnabledStaysOffWhileTheEngineIsDisabled) {
  kss->SetTimerEnabled(true);
  EXPECT_FALSE(kss->TimerEnabled());
  Open();
  kss->SetTimerEnabled(true);
  EXPECT_TRUE(kss->TimerEnabled());
  kss->SetEnabled(false);  // closing stops it
  EXPECT_FALSE(kss->TimerEnabled());
  kss->SetTimerEnabled(true);
  EXPECT_FALSE(kss->TimerEnabled());
}

// One row of the BigTick table: the timer delay in ms and the number of ticks expected between two
// changes of BigTick.
struct BigTickRow {
  std::int32_t delay;
  int ticksPerChange;
};

class BigTickPeriod : public EngineTest, public ::testing::WithParamInterface<BigTickRow> {};

// Counting from the first tick, BigTick must change at tick n and again at tick 2n. This checks
// both the length of one period and that the next period has the same length.
TEST_P(BigTickPeriod, ChangesEveryPeriodPlusOneTicks) {
  kss->SetInterval(GetParam().delay);
  EXPECT_EQ(kss->TimerDelay(), GetParam().delay);
  kss->SetUseIdle(true);  // ticks only count: nothing to draw
  const int n = GetParam().ticksPerChange;
  std::vector<int> changes;
  bool last = kss->BigTick();
  for (int tick = 1; tick <= 2 * n; ++tick) {
    kss->TimerTick();
    if (kss->BigTick() != last) {
      changes.push_back(tick);
      last = kss->BigTick();
    }
  }
  EXPECT_EQ(changes, (std::vector<int>{n, 2 * n}));
}

// The rows give 501 ticks for a 40 ms delay, 21 for 1000 and 20001 for 1. The rows for 1001 and
// 2000 expect BigTick to change on every tick.
INSTANTIATE_TEST_SUITE_P(Delays, BigTickPeriod,
                         ::testing::Values(BigTickRow{40, 501}, BigTickRow{1000, 21}, BigTickRow{2000, 1},
                                           BigTickRow{1001, 1}, BigTickRow{1, 20001}));

// Zero and negative delays leave the default of 40 in place. The loop below then counts ticks
// until BigTick changes, capped at 1000 so that a wrong period ends the loop instead of hanging
// it.
TEST_F(EngineTest, ADelayBelowOneIsRefused) {
  kss->SetUseIdle(true);
  for (std::int32_t refused : {0, -1, -40}) {
    kss->SetInterval(refused);
    EXPECT_EQ(kss->TimerDelay(), 40);
  }
  int ticks = 0;
  for (bool start = kss->BigTick(); kss->BigTick() == start && ticks < 1000;) {
    kss->TimerTick();
    ++ticks;
  }
  EXPECT_EQ(ticks, 501);  // the 40 ms period still holds
}

// The tick must clear the back buffer before it raises OnTimer. The white fill below is gone by
// the time the handler looks, and the flipped frame holds only what the handler drew.
TEST_F(EngineTest, ATimerTickClearsDrawsAndFlips) {
  Open();
  const display::RECT square{10, 20, 30, 50};
  std::vector<std::uint32_t> seenBeforeDrawing;
  kss->OnTimer = [&](forms::TObject* sender) {
    EXPECT_EQ(sender, kss);
    seenBeforeDrawing = PixelsOf(kss->BackSurface());
    FillRect(kss->BackSurface(), 0x00123456, square);
  };
  FillRect(kss->BackSurface(), 0x00FFFFFF, display::RECT{0, 0, kW, kH});  // left over from before
  kss->TimerTick();
  EXPECT_EQ(seenBeforeDrawing, BlackFrame());
  // The expected frame is black with the 20 × 30 square at x 10…29 and y 20…49 in the handler's
  // colour, indexed row by row as y * kW + x.
  auto expected = BlackFrame();
  for (int y = square.top; y < square.bottom; ++y)
    for (int x = square.left; x < square.right; ++x)
      expected[static_cast<std::size_t>(y) * kW + x] = 0x00123456;
  const auto shown = Control().Shown();
  EXPECT_EQ(shown.serial, 2u);  // the opening flip and this one
  EXPECT_EQ(shown.pixels, expected);
}

// In idle mode TimerTick raises OnTimer but neither fills nor flips. GameLoop does the drawing:
// one fill of the back surface, then OnGameLoop, then one flip, and it sets done to false.
TEST_F(EngineTest, InIdleModeTheTickOnlyRaisesOnTimerAndTheIdleHandlerDrawsTheFrame) {
  kss->SetUseIdle(true);
  Open();
  int timer = 0, loop = 0;
  kss->OnTimer = [&](forms::TObject*) { ++timer; };
  kss->OnGameLoop = [&](forms::TObject* sender) {
    EXPECT_EQ(sender, kss);
    ++loop;
  };
  const int fills = Control().Calls(Op::Fill), flips = Control().Calls(Op::Flip);
  kss->TimerTick();
  EXPECT_EQ(timer, 1);
  EXPECT_EQ(Control().Calls(Op::Fill), fills);
  EXPECT_EQ(Control().Calls(Op::Flip), flips);
  bool done = true;
  kss->GameLoop(nullptr, done);
  EXPECT_FALSE(done);
  EXPECT_EQ(loop, 1);
  EXPECT_EQ(Control().Calls(Op::Fill, display::memory::kBack), fills + 1);
  EXPECT_EQ(Control().Calls(Op::Flip), flips + 1);
}

// While the application is inactive, no path draws. No handler runs, BigTick stays put even at a
// delay of 2000, where it would otherwise change on every tick, and no fill or flip reaches the
// surfaces.
TEST_F(EngineTest, NoFrameIsDrawnWhileTheApplicationIsInactive) {
  Open();
  kss->SetInterval(2000);  // BigTick would change on every tick
  int timer = 0;
  kss->OnTimer = [&](forms::TObject*) { ++timer; };
  kss->OnGameLoop = [&](forms::TObject*) { ++timer; };
  const bool bigTick = kss->BigTick();
  const int fills = Control().Calls(Op::Fill), flips = Control().Calls(Op::Flip);
  kss->AppDeactivate(nullptr);
  kss->TimerTick();
  bool done = true;
  kss->GameLoop(nullptr, done);
  EXPECT_FALSE(done);
  EXPECT_EQ(timer, 0);
  EXPECT_EQ(kss->BigTick(), bigTick);
  EXPECT_EQ(Control().Calls(Op::Fill), fills);
  EXPECT_EQ(Control().Calls(Op::Flip), flips);
  // After AppActivate, a direct tick runs the handler once and advances BigTick again.
  kss->AppActivate(nullptr);
  kss->SetTimerEnabled(false);
  kss->TimerTick();
  EXPECT_EQ(timer, 1);
  EXPECT_NE(kss->BigTick(), bigTick);
}

// Both the primary and the back surface are filled white first, so a clear that reached only one
// buffer would fail the test.
TEST_F(EngineTest, ClearAllSurfaceFillsBothBuffersBlack) {
  Open();
  FillRect(kss->PrimarySurface(), 0x00FFFFFF, display::RECT{0, 0, kW, kH});
  FillRect(kss->BackSurface(), 0x00FFFFFF, display::RECT{0, 0, kW, kH});
  kss->ClearAllSurface();
  EXPECT_EQ(PixelsOf(kss->PrimarySurface()), BlackFrame());
  EXPECT_EQ(PixelsOf(kss->BackSurface()), BlackFrame());
}

// Every one of calls 1…19 shows "Frame rate: 0 FPS" at (20, kH - 30). The tenth call restarts the
// frame count, so after 19 calls the count stands at 9.
TEST_F(EngineTest, TheFrameRateShowsZeroForTheFirstNineteenCalls) {
  Open();
  auto expected = BlackFrame();
  WhiteText(expected, 20, kH - 30, "Frame rate: 0 FPS");
  for (int call = 1; call <= 19; ++call) {
    SCOPED_TRACE(call);
    kss->ClearBackSurface();
    kss->FuncShowFPS();
    EXPECT_EQ(kss->FpsRate(), 0);
    EXPECT_EQ(PixelsOf(kss->BackSurface()), expected);
  }
  EXPECT_EQ(kss->FpsFrameCount(), 9);
  EXPECT_NE(kss->FpsLastTime(), 0u);  // measured once, at the tenth call
}

TEST_F(EngineTest, TheFrameRateCountsTenFramesOverTheTimeTheyTook) {
  Open();
  for (int call = 0; call < 10; ++call) kss->FuncShowFPS();
  // Ten more frames over at least 20 ms: at most 500 frames per second, and more than none.
  std::this_thread::sleep_for(20ms);
  for (int call = 0; call < 10; ++call) kss->FuncShowFPS();
  EXPECT_GT(kss->FpsRate(), 0);
  EXPECT_LE(kss->FpsRate(), 500);
  // The twentieth call is the second measurement, which restarts the count at 0.
  EXPECT_EQ(kss->FpsFrameCount(), 0);
}

// Each overlay has a fixed place: the frame rate at (20, kH - 30) and the three test strings at y
// 20, 40 and 60.
TEST_F(EngineTest, TheOverlaysAreDrawnOnTheFlippedFrame) {
  Open();
  kss->SetshowFPS(true);
  kss->SetShowTestString(true);
  kss->SetShowTestString2(true);
  kss->SetShowTestString3(true);
  kss->SetTestString("first line");
  kss->SetTestString2("second \xE9");
  kss->SetTestString3("third");
  kss->TimerTick();
  auto expected = BlackFrame();
  WhiteText(expected, 20, kH - 30, "Frame rate: 0 FPS");
  WhiteText(expected, 20, 20, "first line");
  WhiteText(expected, 20, 40, "second \xE9");
  WhiteText(expected, 20, 60, "third");
  EXPECT_EQ(Control().Shown().pixels, expected);
  // Guards against WhiteText drawing nothing, which would let the comparison above pass on a plain
  // black frame.
  EXPECT_NE(expected, BlackFrame());

  // Turning some overlays off leaves the rest where they were: the third string stays at y 60
  // rather than moving up into the gap.
  kss->SetShowTestString2(false);
  kss->SetshowFPS(false);
  kss->TimerTick();
  expected = BlackFrame();
  WhiteText(expected, 20, 20, "first line");
  WhiteText(expected, 20, 60, "third");
  EXPECT_EQ(Control().Shown().pixels, expected);
}

// When GetDC fails, no text is drawn and the flipped frame is plain black. FuncShowFPS still
// counts the frame.
TEST_F(EngineTest, OverlaysWithoutADeviceContextAreLeftOut) {
  Open();
  kss->SetshowFPS(true);
  kss->SetShowTestString(true);
  kss->SetTestString("x");
  Control().Fail(Op::GetDC);
  kss->TimerTick();
  EXPECT_EQ(Control().Shown().pixels, BlackFrame());
  EXPECT_EQ(kss->FpsFrameCount(), 1);  // counted all the same
}

// The fault fails the next three flips with DDERR_WASSTILLDRAWING. FlipSurfaces therefore makes
// four calls in all, and the last one shows exactly one new frame.
TEST_F(EngineTest, TheFlipIsRetriedWhileThePreviousOneIsStillDrawing) {
  Open();
  const int flips = Control().Calls(Op::Flip);
  const auto serial = Control().Shown().serial;
  Control().Fail(Op::Flip, Fault{display::DDERR_WASSTILLDRAWING, 3});
  kss->FlipSurfaces();
  EXPECT_EQ(Control().Calls(Op::Flip), flips + 4);
  EXPECT_EQ(Control().Shown().serial, serial + 1);
}

// A flip that keeps reporting DDERR_WASSTILLDRAWING is abandoned: FlipSurfaces returns with no new
// frame. Once the fault is healed, the next call flips normally.
TEST_F(EngineTest, AFlipThatStaysBusyIsGivenUpForTheFrame) {
  Open();
  const auto serial = Control().Shown().serial;
  Control().Fail(Op::Flip, Fault{display::DDERR_WASSTILLDRAWING});
  kss->FlipSurfaces();  // returns
  EXPECT_EQ(Control().Shown().serial, serial);
  Control().Heal(Op::Flip);
  kss->FlipSurfaces();
  EXPECT_EQ(Control().Shown().serial, serial + 1);
}

// Any other flip error is tried only once, triggers no restore and adds nothing to the error list.
TEST_F(EngineTest, OtherFlipFailuresEndTheStepQuietly) {
  Open();
  const int flips = Control().Calls(Op::Flip), restores = Control().Calls(Op::Restore);
  Control().Fail(Op::Flip, Fault{display::DDERR_GENERIC, 1});
  kss->FlipSurfaces();
  EXPECT_EQ(Control().Calls(Op::Flip), flips + 1);
  EXPECT_EQ(Control().Calls(Op::Restore), restores);
  EXPECT_TRUE(errors.empty());
}

// A red square sprite at (4, 4) on the engine.
class EngineWithSprite : public EngineTest {
 protected:
  // SetUp opens the engine, gives the sprite an 8 × 8 red picture at (4, 4) and creates its
  // surface. OnTimer draws the sprite and, when loseWhileDrawing is set, loses the display once in
  // the middle of the frame.
  void SetUp() override {
    EngineTest::SetUp();
    Open();
    sprite = new sprites::TKIM(form.get());
    sprite->SetParent(kss);
    forms::TBitmap picture;
    picture.SetPixels(8, 8, std::vector<std::uint32_t>(64, kRed));
    sprite->Picture()->SetGraphic(&picture);
    sprite->SetShowX(4);
    sprite->SetShowY(4);
    sprite->CreateDXImage();
    ASSERT_TRUE(sprite->Surface()) << sprite->GetErrorResult();
    kss->OnTimer = [this](forms::TObject*) {
      sprite->DrawImage();
      if (loseWhileDrawing) {
        loseWhileDrawing = false;
        Control().LoseDisplay();
      }
    };
    // The expected frame is black with red at x and y 4…11, which is the 8 × 8 picture at its show
    // position.
    expected = BlackFrame();
    for (int y = 4; y < 12; ++y)
      for (int x = 4; x < 12; ++x) expected[static_cast<std::size_t>(y) * kW + x] = kRed;
  }

  static constexpr std::uint32_t kRed = 0x00FF0000;
  sprites::TKIM* sprite = nullptr;
  // A test sets this for one tick, and the handler clears it so that only that frame loses the
  // display.
  bool loseWhileDrawing = false;
  std::vector<std::uint32_t> expected;
};

// The tick that loses the display restores the primary exactly once during its flip and refills
// the sprite's surface with its picture. The following tick then shows the same frame as before
// the loss, and no error is reported.
TEST_F(EngineWithSprite, ADisplayLostWhileDrawingIsRestoredAtTheFlipAndTheNextFrameIsWhole) {
  kss->TimerTick();
  ASSERT_EQ(Control().Shown().pixels, expected);
  const int restores = Control().Calls(Op::Restore, display::memory::kPrimary);
  loseWhileDrawing = true;
  kss->TimerTick();
  EXPECT_EQ(Control().Calls(Op::Restore, display::memory::kPrimary), restores + 1);
  EXPECT_EQ(kss->PrimarySurface().Lost(), false);
  EXPECT_EQ(sprite->Surface().Lost(), false);  // refilled by the walk
  EXPECT_EQ(PixelsOf(sprite->Surface()), std::vector<std::uint32_t>(64, kRed));
  kss->TimerTick();
  EXPECT_EQ(Control().Shown().pixels, expected);
  EXPECT_TRUE(errors.empty());
}

TEST_F(EngineWithSprite, AFlipThatFindsTheSurfaceLostRestoresAtOnce) {
  Control().LoseDisplay();
  Control().Fail(Op::Restore, Fault{display::DDERR_GENERIC, 1, 0, display::memory::kPrimary});
  const int restores = Control().Calls(Op::Restore, display::memory::kPrimary);
  kss->FlipSurfaces();  // the first restore fails, the flip finds the chain lost, the second restores
  EXPECT_EQ(Control().Calls(Op::Restore, display::memory::kPrimary), restores + 2);
  EXPECT_EQ(kss->PrimarySurface().Lost(), false);
  // After the second restore, the sprite's surface holds its red picture again.
  EXPECT_EQ(PixelsOf(sprite->Surface()), std::vector<std::uint32_t>(64, kRed));
  kss->TimerTick();
  EXPECT_EQ(Control().Shown().pixels, expected);
}

// IsLostRestore with nothing lost, and a normal tick after it, call Restore on no surface.
TEST_F(EngineWithSprite, NothingIsRefilledWhileTheDisplayIsWhole) {
  const int restores = Control().Calls(Op::Restore);
  kss->IsLostRestore();
  kss->TimerTick();
  EXPECT_EQ(Control().Calls(Op::Restore), restores);
}

// --- the timer thread ---

class Ticks {
 public:
  // Counts OnTimer calls made on the timer thread. Add notifies while it holds the lock, so a
  // waiter in WaitFor cannot miss an increment.
  void Add() {
    std::lock_guard lock(mutex_);
    ++count_;
    changed_.notify_all();
  }
  // Returns false after 10 s without n ticks, so a stalled timer fails the test instead of hanging
  // it.
  bool WaitFor(int n) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 10s, [&] { return count_ >= n; });
  }
  int Count() {
    std::lock_guard lock(mutex_);
    return count_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int count_ = 0;
};

// The handler checks that it runs off the main thread while the main thread keeps changing the
// overlay settings, so both threads use the engine at once. Once SetTimerEnabled(false) has
// returned, no further tick may arrive within 30 ms.
TEST_F(EngineTest, TheTimerDrawsFramesOnItsOwnThreadUntilItIsStopped) {
  Open();
  kss->SetInterval(5);
  Ticks ticks;
  const auto mainThread = std::this_thread::get_id();
  kss->OnTimer = [&](forms::TObject*) {
    EXPECT_NE(std::this_thread::get_id(), mainThread);
    FillRect(kss->BackSurface(), 0x00FFFFFF, display::RECT{0, 0, 4, 4});
    ticks.Add();
  };
  kss->SetshowFPS(true);
  kss->SetShowTestString(true);
  kss->SetTimerEnabled(true);
  for (int i = 0; i < 20; ++i) {  // the main thread changes what the overlays show meanwhile
    kss->SetTestString(i % 2 ? "odd" : "even");
    kss->SetshowFPS(i % 3 != 0);
  }
  ASSERT_TRUE(ticks.WaitFor(5));
  kss->SetTimerEnabled(false);
  const int stoppedAt = ticks.Count();
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(ticks.Count(), stoppedAt);  // no tick after the stop returned
  // At least five ticks plus the opening flip give a serial of 6 or more.
  EXPECT_GE(Control().Shown().serial, 6u);
}

// A screen that cannot be seen gets no frames: the timer stops (a running tick finishes first) and
// starts again when it can be seen, whatever was asked of TimerEnabled meanwhile.
TEST_F(EngineTest, NoTickWhileTheScreenIsHidden) {
  Open();
  kss->SetInterval(5);
  Ticks ticks;
  kss->OnTimer = [&](forms::TObject*) { ticks.Add(); };
  kss->SetTimerEnabled(true);
  ASSERT_TRUE(ticks.WaitFor(3));
  kss->SetScreenHidden(true);
  EXPECT_TRUE(kss->ScreenHidden());
  EXPECT_TRUE(kss->TimerEnabled());  // still asked for
  // From the moment SetScreenHidden(true) returns, the count must not move during the 60 ms wait.
  const int hiddenAt = ticks.Count();
  std::this_thread::sleep_for(60ms);
  EXPECT_EQ(ticks.Count(), hiddenAt);
  // Activation (the focus coming back) and a new start do not wake it.
  kss->AppDeactivate(nullptr);
  kss->AppActivate(nullptr);
  kss->SetTimerEnabled(false);
  kss->SetTimerEnabled(true);
  std::this_thread::sleep_for(60ms);
  EXPECT_EQ(ticks.Count(), hiddenAt);
  // Showing the screen again restarts the timer, because TimerEnabled was still asked for.
  kss->SetScreenHidden(false);
  ASSERT_TRUE(ticks.WaitFor(hiddenAt + 3)) << "no ticks after the screen could be seen again";
  // Stopped while hidden, it stays stopped when the screen wakes.
  kss->SetScreenHidden(true);
  kss->SetTimerEnabled(false);
  kss->SetScreenHidden(false);
  const int stoppedAt = ticks.Count();
  std::this_thread::sleep_for(60ms);
  EXPECT_EQ(ticks.Count(), stoppedAt);
  EXPECT_FALSE(kss->TimerEnabled());
}

// The first tick signals, then sleeps 50 ms while the main thread calls SetEnabled(false).
// SetEnabled must wait for that tick, so finished is already true when it returns, and the tick
// found both surfaces and could fill the back one. Any later tick returns at once through the
// count.
TEST_F(EngineTest, ClosingWaitsForTheRunningTickBeforeAnySurfaceGoes) {
  Open();
  kss->SetInterval(5);
  std::mutex mutex;
  std::condition_variable started;
  bool inTick = false, finished = false, surfacesThere = false;
  int ticks = 0;
  kss->OnTimer = [&](forms::TObject*) {
    {
      std::lock_guard lock(mutex);
      if (++ticks > 1) return;
      inTick = true;
    }
    started.notify_all();
    std::this_thread::sleep_for(50ms);  // the main thread is closing meanwhile
    const bool there =
        static_cast<bool>(kss->BackSurface()) && static_cast<bool>(kss->PrimarySurface()) &&
        FillRect(kss->BackSurface(), 0x00FFFFFF, display::RECT{0, 0, 4, 4}) == display::Result::Ok;
    std::lock_guard lock(mutex);
    surfacesThere = there;
    finished = true;
  };
  kss->SetTimerEnabled(true);
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(started.wait_for(lock, 10s, [&] { return inTick; }));
  }
  kss->SetEnabled(false);
  std::lock_guard lock(mutex);
  EXPECT_TRUE(finished);
  EXPECT_TRUE(surfacesThere);
  // Once the close has returned, the back surface is gone.
  EXPECT_FALSE(kss->BackSurface());
}

}  // namespace
}  // namespace engine::testing
