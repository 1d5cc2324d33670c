#include "platform/text/Font.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Canvas.h"
#include "platform/text/Gdi.h"

using namespace text;
using namespace text_test;

TEST(Font, OneFontPerSizeWhateverTheWeightOrFace) {
  HFONT f = Arial(22);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Arial(22), f);
  EXPECT_EQ(Arial(22, FW_NORMAL), f);  // only the bold face is built in
  EXPECT_EQ(CreateFontA(22, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma"), f);
  EXPECT_EQ(CreateFontA(22, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, nullptr), f);
  EXPECT_NE(Arial(23), f);
  EXPECT_EQ(f->CellHeight(), 22);
  EXPECT_EQ(f->PixelSize(), 20);
  EXPECT_EQ(f->Ascent(), 18);

  // Deleting a shared font only ends this use of it.
  EXPECT_TRUE(DeleteObject(f));
  DC dc;
  SelectObject(&dc, Arial(22));
  SIZE size;
  EXPECT_TRUE(GetTextExtentPoint32A(&dc, "22", 2, &size));
  EXPECT_EQ(size.cy, 22);
  EXPECT_FALSE(DeleteObject(nullptr));
}

TEST(Font, HeightsAsTheFontCallTakesThem) {
  struct Case {
    int height;
    int cell;  // 0: refused
  } cases[] = {{0, 16},
               {-20, 22},  // an em of 20 pixels is the 22-pixel cell
               {1, 1},
               {kMaxCellHeight, kMaxCellHeight},
               {kMaxCellHeight + 1, 0},
               {-kMaxCellHeight - 1, 0},
               {INT_MAX, 0},
               {INT_MIN, 0}};
  for (const auto& c : cases) {
    HFONT f = Arial(c.height);
    if (c.cell == 0) {
      EXPECT_EQ(f, nullptr) << c.height;
      continue;
    }
    ASSERT_NE(f, nullptr) << c.height;
    EXPECT_EQ(f->CellHeight(), c.cell) << c.height;
    Canvas canvas(40, 20);
    SelectObject(&canvas.dc, f);
    EXPECT_TRUE(TextOutA(&canvas.dc, 0, 0, "M", 1));
    EXPECT_TRUE(canvas.GuardIntact());
  }
  EXPECT_EQ(Arial(0), Arial(16));
}

// Fonts made on one thread while another draws with a font made earlier, as the show's set-up
// and its frame thread do.
TEST(Font, MakingFontsWhileDrawingIsSafe) {
  const Canvas reference = [] {
    Canvas c(64, 24);
    SelectObject(&c.dc, Arial(22));
    SetBkMode(&c.dc, TRANSPARENT);
    SetTextColor(&c.dc, RGB(255, 255, 255));
    TextOutA(&c.dc, 1, 1, "22:35", 5);
    return c;
  }();
  std::thread maker([] {
    for (int h = 60; h < 90; ++h) EXPECT_NE(Arial(h), nullptr);
  });
  std::thread other([] {
    for (int h = 89; h >= 60; --h) EXPECT_NE(Arial(h), nullptr);
  });
  for (int i = 0; i < 200; ++i) {
    Canvas c(64, 24);
    HFONT f = Arial(22);
    SelectObject(&c.dc, f);
    SetBkMode(&c.dc, TRANSPARENT);
    SetTextColor(&c.dc, RGB(255, 255, 255));
    ASSERT_TRUE(TextOutA(&c.dc, 1, 1, "22:35", 5));
    DeleteObject(f);
    ASSERT_EQ(c.store, reference.store);
  }
  maker.join();
  other.join();
}

// New texts in several scripts shaped on two threads while a third draws a text shaped before, as
// the show's frame thread meets a new ticker line while the clock goes on drawing.
TEST(Font, ShapingNewTextsWhileDrawingKnownOnesIsSafe) {
  const std::string known = "22:35 \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 \xE6\x9D\xB1\xE4\xBA\xAC";
  auto draw = [](const std::string& text, int height) {
    Canvas c(160, 40);
    SelectObject(&c.dc, Arial(height));
    SetBkMode(&c.dc, TRANSPARENT);
    SetTextColor(&c.dc, RGB(255, 255, 255));
    EXPECT_TRUE(TextOutA(&c.dc, 1, 1, text.data(), static_cast<int>(text.size())));
    return c;
  };
  const Canvas reference = draw(known, 22);
  auto shaper = [&](int first) {
    for (int i = 0; i < 60; ++i) {
      const std::string text = std::to_string(first + i) + " \xD8\xA8\xD8\xA8 \xD7\xA9\xD7\x9C \xE5\x8C\x97" +
                               std::string(static_cast<std::size_t>(i % 5), 'x');
      draw(text, 22 + i % 3);
      SIZE size{};
      DC dc;
      SelectObject(&dc, Arial(30 + i % 4));
      EXPECT_TRUE(GetTextExtentPoint32A(&dc, text.data(), static_cast<int>(text.size()), &size));
    }
  };
  std::thread one(shaper, 0), two(shaper, 1000);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(draw(known, 22).store, reference.store);
  one.join();
  two.join();
}

// Two texts that together pass the cache's glyph limit, drawn by turns every frame (a long title
// and a long line): each is shaped once, not once a frame.
TEST(Font, TextsDrawnEveryFrameAreShapedOnceWhateverTheirLength) {
  Font* font = SharedFont(43);  // a size no other test here lays out with
  ASSERT_NE(font, nullptr);
  const std::string title = "Caf\xC3\xA9 " + std::string(Font::kMaxLayoutGlyphs * 3 / 4, 'x');
  const std::string line = "Th\xC3\xA9 " + std::string(Font::kMaxLayoutGlyphs * 3 / 4, 'y');
  const auto firstTitle = font->LayoutOf(title.data(), title.size());
  const auto firstLine = font->LayoutOf(line.data(), line.size());
  ASSERT_NE(firstTitle, nullptr);
  ASSERT_NE(firstLine, nullptr);
  const Layout* titleLayout = firstTitle.get();
  const Layout* lineLayout = firstLine.get();
  for (int frame = 0; frame < 5; ++frame) {
    EXPECT_EQ(font->LayoutOf(title.data(), title.size()).get(), titleLayout) << frame;
    EXPECT_EQ(font->LayoutOf(line.data(), line.size()).get(), lineLayout) << frame;
  }
}

// A feed brings a new ticker line at every refresh for as long as the show runs: the oldest lines
// make room, the newest stays, and a text still in use is found again without shaping it anew.
TEST(Font, TheLayoutCacheStaysBoundedOverALongRun) {
  Font* font = SharedFont(41);  // a size no other test here lays out with
  ASSERT_NE(font, nullptr);
  const std::string clock = "22:35 \xE2\x80\x94";
  const auto clockLayout = font->LayoutOf(clock.data(), clock.size());
  std::vector<std::weak_ptr<const Layout>> lines;
  constexpr std::size_t kLine = 3000;
  for (int i = 0; i < 80; ++i) {
    const std::string line = "Story " + std::to_string(i) + " \xC3\xA9 " + std::string(kLine, 'x');
    lines.push_back(font->LayoutOf(line.data(), line.size()));
    ASSERT_FALSE(lines.back().expired());  // the newest is kept
    const std::string again = clock;
    EXPECT_EQ(font->LayoutOf(again.data(), again.size()), clockLayout);  // used every frame: kept
  }
  std::size_t kept = 0, glyphs = 0;
  for (const auto& line : lines)
    if (const auto layout = line.lock()) {
      ++kept;
      glyphs += layout->glyphs.size();
    }
  EXPECT_LE(glyphs, Font::kMaxLayoutGlyphs);
  EXPECT_GE(kept, Font::kMaxLayoutGlyphs / (kLine + 20) - 2);  // not emptied either
  EXPECT_FALSE(lines.back().expired());
  EXPECT_TRUE(lines.front().expired());
}
