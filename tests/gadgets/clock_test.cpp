// The clock: its pieces, colours and places for the locales' kinds of time text, the blinking
// colon, the frame without a device context, and the time text from real locales.
#include "gadgets/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GadgetDisplay.h"
#include "Locales.h"

namespace gadgets_test {
namespace {

using gadgets::TKGC;
constexpr text::COLORREF kWhite = text::RGB(255, 255, 255);
constexpr text::COLORREF kGrey = text::RGB(128, 128, 128);
// The clock's box sits 113 pixels in from the right of the 1024 × 768 screen and 42 up from the
// bottom, at (911, 726), and time texts are centred across 106 pixels from its left edge.
constexpr int L = 1024 - 113, T = 768 - 42;

// The part is the text before the first separator and the rest is what follows it, so "a:b:c"
// splits once; where the separator is missing, as in "22.35", the part is empty and the rest is
// the whole text.
TEST(Parse1, SplitsAtTheFirstSeparator) {
  struct Case {
    const char *text, *separator, *part, *rest;
  } cases[] = {
      {"22:35", ":", "22", "35"}, {"9:05 PM", ":", "9", "05 PM"},
      {"05 PM", " ", "05", "PM"}, {"22.35", ":", "", "22.35"},
      {"", ":", "", ""},          {"a:b:c", ":", "a", "b:c"},
      {":35", ":", "", "35"},     {"22:", ":", "22", ""},
      {"9:05", " ", "", "9:05"},
  };
  for (const Case& c : cases) {
    std::string_view part = "untouched";
    const std::string_view rest = gadgets::Parse1(c.text, "BEGIN", c.separator, part);
    EXPECT_EQ(part, c.part) << c.text;
    EXPECT_EQ(rest, c.rest) << c.text;
  }
}

// One piece of the time text: its text, colour, and the text before it that places it.
struct Piece {
  // The text in before is only measured: its width in the 22-pixel face is the piece's offset from
  // where the centred text starts.
  std::string text, before;
  text::COLORREF color;
  bool colon = false;
};
struct ClockCase {
  const char* time;
  std::vector<Piece> pieces;
};

const std::vector<ClockCase>& Cases() {
  static const std::vector<ClockCase> cases = {
      {"22:35", {{"22", "", kWhite}, {":", "22", kWhite, true}, {"35", "22:", kWhite}}},
      {"9:05 PM",
       {{"9", "", kWhite}, {":", "9", kWhite, true}, {"05", "9:", kWhite}, {" PM", "9:05", kGrey}}},
      // A marker in front: the hours piece carries it, the minutes piece is empty.
      {"AM 9:05", {{"AM 9", "", kWhite}, {":", "AM 9", kWhite, true}, {" 05", "AM 9:", kGrey}}},
      // No colon in the text: the colon blinks in front of the whole text.
      {"22.35", {{":", "", kWhite, true}, {"22.35", ":", kWhite}}},
  };
  return cases;
}

Snapshot ExpectedClock(sprites_test::SpriteDisplay& display, const ClockCase& c, bool colon) {
  Expected e(display.Cleared());
  e.Font(22);
  // Centres the whole text in the 106-pixel box, so a text 50 pixels wide gives d = 28.
  const int d = (106 - e.Width(c.time)) / 2;
  for (const Piece& p : c.pieces)
    if (!p.colon || colon) e.Text(L + d + e.Width(p.before), T, p.text, p.color);
  return e.s;
}

TEST(Clock, PiecesColoursAndPlaces) {
  for (const ClockCase& c : Cases()) {
    for (bool colon : {true, false}) {
      SCOPED_TRACE(std::string(c.time) + (colon ? " with the colon" : " without the colon"));
      sprites_test::SpriteDisplay display;
      display.engine->SetInterval(40);
      auto* clock = display.Make<TKGC>();
      // The first frame in a new second shows the colon; the 13th in the same second does not.
      const int frames = colon ? 1 : 13;
      for (int i = 0; i < frames; ++i) {
        display.Clear();
        // The second stays 7 through the loop, so each call counts on within one second; only the
        // last frame's pixels are compared, since each frame clears first.
        clock->DrawTimeText(c.time, 7);
      }
      EXPECT_TRUE(SamePixels(display.Back(), ExpectedClock(display, c, colon)));
      // Nothing lands outside the box's rows.
      const Snapshot back = display.Back();
      // The face is 22 pixels high, so rows above T and rows from T + 22 down must stay cleared.
      EXPECT_EQ(Painted(back, 0, 0, 1024, T), 0);
      EXPECT_EQ(Painted(back, 0, T + 22, 1024, 768), 0);
    }
  }
}

TEST(Clock, AWideTimeStartsLeftOfTheBox) {
  sprites_test::SpriteDisplay display;
  auto* clock = display.Make<TKGC>();
  const std::string wide = "12:34 Nachmittags";
  display.Clear();
  clock->DrawTimeText(wide, 1);
  const int w = TextWidth(wide, 22);
  ASSERT_GT(w, 106);
  const int d = (106 - w) / 2;  // negative, truncated toward zero
  EXPECT_EQ(d, -((w - 106) / 2));
  const Snapshot back = display.Back();
  // Paint between L + d and the box's left edge shows the text is not pushed into the box, and no
  // paint further left shows it starts no earlier than d.
  EXPECT_GT(Painted(back, L + d, T, L, T + 22), 0);
  EXPECT_EQ(Painted(back, 0, T, L + d, T + 22), 0);
}

// How many of a run of frames showed the colon, with `framesPerSecond` frames in each second.
int FramesWithColon(sprites_test::SpriteDisplay& display, TKGC* clock, int frames, int framesPerSecond,
                    int firstSecond = 1) {
  // Frames draw the 22:35 case, and each must match the reference with the colon or the one
  // without it; a frame that matches neither fails the test.
  const ClockCase& c = Cases()[0];
  const Snapshot with = ExpectedClock(display, c, true), without = ExpectedClock(display, c, false);
  int shown = 0;
  for (int i = 0; i < frames; ++i) {
    display.Clear();
    // The second advances every framesPerSecond frames and wraps at 60: with firstSecond 2 and 25
    // frames a second, frame 30 falls in second 3.
    clock->DrawTimeText(c.time, (firstSecond + i / framesPerSecond) % 60);
    const Snapshot back = display.Back();
    if (SamePixels(back, with)) {
      ++shown;
    } else {
      EXPECT_TRUE(SamePixels(back, without)) << "frame " << i;
    }
  }
  return shown;
}

TEST(Clock, TheColonShowsOnTwelveOfTwentyFiveFramesAt40Ms) {
  sprites_test::SpriteDisplay display;
  display.engine->SetInterval(40);
  auto* clock = display.Make<TKGC>();
  EXPECT_EQ(FramesWithColon(display, clock, 25, 25), 12);
  // Seconds 2, 3 and 4 each show the colon on 12 frames, so 3 × 12 = 36.
  EXPECT_EQ(FramesWithColon(display, clock, 75, 25, 2), 36);  // every second alike
}

TEST(Clock, TheColonNeverShowsWithADelayAbove500) {
  for (int delay : {501, 600, 1000}) {
    sprites_test::SpriteDisplay display;
    display.engine->SetInterval(delay);
    auto* clock = display.Make<TKGC>();
    // These intervals give two frames a second, and neither frame shows the colon, not even the
    // first frame of a new second.
    EXPECT_EQ(FramesWithColon(display, clock, 6, 2), 0) << delay;
  }
}

TEST(Clock, TheBlinkCounterRestartsWhenTheSecondChanges) {
  sprites_test::SpriteDisplay display;
  auto* clock = display.Make<TKGC>();
  EXPECT_EQ(clock->BlinkCounter(), 0);
  clock->DrawTimeText("22:35", 0);  // the same second as at construction: counts on
  EXPECT_EQ(clock->BlinkCounter(), 1);
  clock->DrawTimeText("22:35", 0);
  EXPECT_EQ(clock->BlinkCounter(), 2);
  // A new second sets the counter back to 0, not 1, and records 5 as the last second.
  clock->DrawTimeText("22:35", 5);
  EXPECT_EQ(clock->BlinkCounter(), 0);
  EXPECT_EQ(clock->LastSecond(), 5);
}

TEST(Clock, WithoutADeviceContextNothingIsDrawnAndTheCounterHolds) {
  sprites_test::SpriteDisplay display;
  auto* clock = display.Make<TKGC>();
  clock->DrawTimeText("22:35", 3);
  clock->DrawTimeText("22:35", 3);
  ASSERT_EQ(clock->BlinkCounter(), 1);
  // From here GetDC on the back surface fails, so the clock has nothing to draw on.
  sprites_test::mem::Control().Fail(display::memory::Op::GetDC,
                                    {display::DDERR_GENERIC, -1, 0, display::memory::kBack});
  display.Clear();
  clock->DrawTimeText("22:35", 4);
  clock->DrawTimeText("22:35", 4);
  EXPECT_EQ(clock->BlinkCounter(), 1);
  // With no device context the frames count nothing, and second 4 is not recorded even though it
  // differs from 3.
  EXPECT_EQ(clock->LastSecond(), 3);
  EXPECT_TRUE(SamePixels(display.Back(), display.Cleared()));
  sprites_test::mem::Control().Heal(display::memory::Op::GetDC);
  clock->DrawTimeText("22:35", 4);
  // Once GetDC works again, second 4 is new against the recorded 3, so the counter restarts.
  EXPECT_EQ(clock->BlinkCounter(), 0);
}

// --- the time text from the locale ------------------------------------------------------------

void At2105(locale::SYSTEMTIME* t) {
  *t = {};
  t->wYear = 2026;
  t->wMonth = 12;
  t->wDay = 12;
  t->wHour = 21;
  t->wMinute = 5;
  // Second 7 matches the reference frames: a fresh clock meeting a second other than 0 restarts
  // its counter, so both clocks show the colon alike.
  t->wSecond = 7;
}

TEST(Clock, DrawsTheTimeAsTheLocaleWritesIt) {
  struct Case {
    const char *locale, *text;
  } cases[] = {{"en_US.UTF-8", "9:05 PM"}, {"de_DE.UTF-8", "21:05"}, {"C", "21:05"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    TimeLocaleScope scope(c.locale);
    ASSERT_TRUE(scope.ok()) << "the locale " << c.locale << " cannot be made";
    sprites_test::SpriteDisplay display;
    display.engine->SetInterval(40);
    auto* clock = display.Make<TKGC>();
    clock->SetLocalTimeSource(At2105);
    display.Clear();
    clock->DrawGadgetClock();
    const Snapshot drawn = display.Back();

    // A second clock on the same display draws the locale's text directly, so the comparison
    // checks the formatting and not the drawing.
    auto* reference = display.Make<TKGC>();
    display.Clear();
    reference->DrawTimeText(c.text, 7);
    EXPECT_TRUE(SamePixels(drawn, display.Back()));
  }
}

TEST(Clock, AGivenLocaleOverridesTheThreads) {
  TimeLocaleScope scope("C");
  ASSERT_TRUE(scope.ok());
  sprites_test::SpriteDisplay display;
  auto* clock = display.Make<TKGC>();
  clock->SetLocalTimeSource(At2105);
  // The given format wins over the thread's C locale: its seconds are dropped and the marker stays
  // in front, giving "PM 9:05".
  clock->SetTimeLocale(locale::TimeLocaleFromFormat("%p %I:%M:%S"));
  display.Clear();
  clock->DrawGadgetClock();
  const Snapshot drawn = display.Back();
  auto* reference = display.Make<TKGC>();
  display.Clear();
  reference->DrawTimeText("PM 9:05", 7);
  EXPECT_TRUE(SamePixels(drawn, display.Back()));
}

}  // namespace
}  // namespace gadgets_test
