// The news ticker: the scroll's offsets and its reset, where the title and the line land, a long
// title, a line replaced while it runs, and the pause without a device context.
#include "gadgets/Ticker.h"

#include <gtest/gtest.h>

#include <string>

#include "GadgetDisplay.h"

namespace gadgets_test {
namespace {

using gadgets::TKGR;
constexpr text::COLORREF kWhite = text::RGB(255, 255, 255);
constexpr text::COLORREF kGrey = text::RGB(153, 153, 153);
constexpr int kX = 0, kY = 698;
constexpr display::RECT kWindow{kX + 15, kY + 10, kX + 560, kY + 50};

struct TickerDisplay : sprites_test::SpriteDisplay {
  TickerDisplay() {
    ticker = Make<TKGR>();
    ticker->SetStretching(true);
    ticker->SetShowX(kX);
    ticker->SetShowY(kY);
  }
  void Frame() {
    Clear();
    ticker->DrawRssNews();
  }
  // What a frame at `offset` shows: the title, then the line from the window's right edge less the
  // offset, clipped to the window.
  Snapshot ExpectedAt(const std::string& title, const std::string& line, int offset) {
    Expected e(Cleared());
    e.Font(16);
    e.Text(kX + 90, kY + 7, title, kGrey);
    e.Clipped(kX + 15 + 545 - offset, kY + 30, kWindow, line, kWhite);
    return e.s;
  }
  TKGR* ticker = nullptr;
};

// A line exactly `width` pixels wide in the ticker's face, from runs of two characters.
std::string LineOfWidth(int width) {
  const std::string chars = "Wmw0Hab1il.";
  for (char a : chars)
    for (char b : chars) {
      const int pa = TextWidth(std::string(1, a), 16), pb = TextWidth(std::string(1, b), 16);
      if (pa <= 0 || pb <= 0) continue;
      for (int na = width / pa; na >= 0; --na) {
        const int rest = width - na * pa;
        if (rest % pb != 0) continue;
        std::string line = std::string(static_cast<std::size_t>(na), a) +
                           std::string(static_cast<std::size_t>(rest / pb), b);
        if (TextWidth(line, 16) == width) return line;
      }
    }
  return {};
}

TEST(Ticker, StartsWithNoTitleAndTheNotAvailableLine) {
  TickerDisplay d;
  EXPECT_EQ(d.ticker->GetRssLine(), "*** Not Available Now ***");
  EXPECT_EQ(d.ticker->GetNameNews(), "");
  EXPECT_EQ(d.ticker->ScrollOffset(), 0);
  for (int i = 0; i < 150; ++i) d.Frame();
  EXPECT_EQ(d.ticker->ScrollOffset(), 300);
  EXPECT_TRUE(SamePixels(d.Back(), d.ExpectedAt("", "*** Not Available Now ***", 300)));
}

TEST(Ticker, AnEmptyLineStillCountsAndResetsPast545) {
  TickerDisplay d;
  d.ticker->SetRssLine("");
  for (int frame = 1; frame <= 272; ++frame) {
    d.Frame();
    ASSERT_EQ(d.ticker->ScrollOffset(), 2 * frame);
  }
  EXPECT_EQ(d.ticker->ScrollOffset(), 544);
  d.Frame();
  EXPECT_EQ(d.ticker->ScrollOffset(), 0);          // in place of 546
  EXPECT_TRUE(SamePixels(d.Back(), d.Cleared()));  // no title, no line: nothing drawn
}

TEST(Ticker, AThousandPixelLinePassesIn772FramesAndResetsAtThe773rd) {
  const std::string line = LineOfWidth(1000);
  ASSERT_FALSE(line.empty());
  TickerDisplay d;
  d.ticker->SetNameNews("World");
  d.ticker->SetRssLine(line);
  for (int frame = 1; frame <= 772; ++frame) {
    d.Frame();
    ASSERT_EQ(d.ticker->ScrollOffset(), 2 * frame);
    if (frame == 1 || frame == 300 || frame == 772) {
      EXPECT_TRUE(SamePixels(d.Back(), d.ExpectedAt("World", line, 2 * frame))) << "frame " << frame;
    }
  }
  // At 1544 the line starts 999 pixels left of the window: only its last column can show, in the
  // window's leftmost column.
  const Snapshot last = d.Back();
  EXPECT_EQ(Painted(last, kX + 16, kY + 24, kX + 560, kY + 50), 0);  // below the title
  d.Frame();
  EXPECT_EQ(d.ticker->ScrollOffset(), 0);
  EXPECT_EQ(Painted(d.Back(), kWindow.left, kWindow.top, kWindow.right, kWindow.bottom),
            Painted(d.ExpectedAt("World", "", 0), kWindow.left, kWindow.top, kWindow.right, kWindow.bottom));
}

TEST(Ticker, ALongTitleIsDrawnInFull) {
  TickerDisplay d;
  std::string title;
  while (TextWidth(title, 16) < 700) title += "Breaking world news from everywhere ";
  d.ticker->SetNameNews(title);
  d.ticker->SetRssLine("");
  d.Frame();
  const Snapshot back = d.Back();
  EXPECT_TRUE(SamePixels(back, d.ExpectedAt(title, "", 2)));
  EXPECT_GT(Painted(back, 572, kY + 7, 1023, kY + 7 + 16), 0);  // past the gadget's right edge
}

TEST(Ticker, ANewLineGoesOnFromTheSameOffsetAndAShorterOneResets) {
  const std::string line = LineOfWidth(1000);
  ASSERT_FALSE(line.empty());
  TickerDisplay d;
  d.ticker->SetRssLine(line);
  for (int i = 0; i < 300; ++i) d.Frame();
  ASSERT_EQ(d.ticker->ScrollOffset(), 600);
  d.ticker->SetRssLine("Another line of news");  // wide enough: the scroll goes on
  d.Frame();
  EXPECT_EQ(d.ticker->ScrollOffset(), 602);
  EXPECT_TRUE(SamePixels(d.Back(), d.ExpectedAt("", "Another line of news", 602)));
  d.ticker->SetRssLine(line);
  for (int i = 0; i < 200; ++i) d.Frame();
  ASSERT_EQ(d.ticker->ScrollOffset(), 1002);
  d.ticker->SetRssLine("Short");  // 1004 > 545 + its width
  d.Frame();
  EXPECT_EQ(d.ticker->ScrollOffset(), 0);
}

TEST(Ticker, WithoutADeviceContextTheLinePauses) {
  TickerDisplay d;
  d.ticker->SetNameNews("World");
  for (int i = 0; i < 10; ++i) d.Frame();
  ASSERT_EQ(d.ticker->ScrollOffset(), 20);
  sprites_test::mem::Control().Fail(display::memory::Op::GetDC,
                                    {display::DDERR_GENERIC, -1, 0, display::memory::kBack});
  for (int i = 0; i < 5; ++i) d.Frame();
  EXPECT_EQ(d.ticker->ScrollOffset(), 20);
  EXPECT_TRUE(SamePixels(d.Back(), d.Cleared()));
  sprites_test::mem::Control().Heal(display::memory::Op::GetDC);
  d.Frame();
  EXPECT_EQ(d.ticker->ScrollOffset(), 22);
  EXPECT_TRUE(SamePixels(d.Back(), d.ExpectedAt("World", "*** Not Available Now ***", 22)));
}

TEST(Ticker, TheScrollRule) {
  struct Case {
    int offset, width, w, next;
  } cases[] = {{0, 545, 0, 2},       {544, 545, 0, 0},        {1542, 545, 1000, 1544},
               {1544, 545, 1000, 0}, {2147483647, 545, 0, 0}, {0, 545, 2147483647, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(gadgets::NextScrollOffset(c.offset, c.width, c.w), c.next) << c.offset << " " << c.w;
}

}  // namespace
}  // namespace gadgets_test
