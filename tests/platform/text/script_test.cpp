// Texts in every script: each character drawn from a face that has it (the built-in one first,
// then the desktop's), the missing-glyph box where no font has it, joined Arabic forms, right-to-left
// runs inside a left-to-right line, malformed bytes as U+FFFD, and long lines clipped.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Desktop.h"
#include "Reference.h"
#include "platform/base/CodePage.h"
#include "platform/display/DDraw.h"
#include "platform/text/Font.h"
#include "platform/text/Gdi.h"

using namespace text;
using namespace text_test;

namespace {

constexpr int kHeight = 22;

Canvas Drawn(const std::string& text, int x = 4, int y = 4, int w = 120, int h = 32) {
  Canvas c(w, h, 0);
  SelectObject(&c.dc, Arial(kHeight));
  SetBkMode(&c.dc, TRANSPARENT);
  SetTextColor(&c.dc, RGB(255, 255, 255));
  EXPECT_TRUE(TextOutA(&c.dc, x, y, text.data(), static_cast<int>(text.size())));
  return c;
}

// The missing-glyph box: a control character has no glyph in any face.
const Canvas& Box() {
  static const Canvas box = Drawn("\x01");
  return box;
}

int Ink(const Canvas& c) {
  int ink = 0;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) ink += c.At(x, y) != 0;
  return ink;
}

bool BuiltInHas(char32_t c) {
  static Reference ref(kHeight);
  return ref.ok && ref.Render(c).index != 0;
}

bool AnyFontHas(char32_t c) {
  return BuiltInHas(c) || DesktopHas(c);
}

std::string Utf8(char32_t c) {
  std::string s;
  forms::AppendUtf8(s, c);
  return s;
}

std::shared_ptr<const Layout> LayoutOf(const std::string& text) {
  return Arial(kHeight)->LayoutOf(text.data(), text.size());
}

}  // namespace

TEST(Script, TheMissingGlyphBoxIsTheBuiltInFacesOwn) {
  Reference ref(kHeight);
  ASSERT_TRUE(ref.ok);
  const RefGlyph g = ref.Render(0x01);
  ASSERT_EQ(g.index, 0u);
  const Canvas& box = Box();
  int ink = 0;
  for (int y = 0; y < box.height; ++y)
    for (int x = 0; x < box.width; ++x) {
      const int gx = x - (4 + g.left), gy = y - (4 + ref.ascent - g.top);
      const bool inside = gx >= 0 && gy >= 0 && gx < g.width && gy < g.rows;
      ASSERT_EQ(box.At(x, y), (inside ? g.coverage[gy * g.width + gx] : 0u) * 0x010101u) << x << "," << y;
      ink += inside && g.coverage[gy * g.width + gx] > 0;
    }
  EXPECT_GT(ink, 20);  // a visible box, not nothing
}

TEST(Script, EachCharacterIsDrawnWhereAFontHasItElseTheBox) {
  const char32_t letters[] = {
      U'\u00E9',     U'\u00DC', U'\u00F1', U'\u0107',  // Latin with accents
      U'\u03A9',     U'\u03BB', U'\u03AC',             // Greek
      U'\u0416',     U'\u044F', U'\u0451',             // Cyrillic
      U'\u05E9',     U'\u05D0',                        // Hebrew
      U'\u0645',     U'\u0639', U'\u0628',             // Arabic
      U'\u0928',     U'\u0915',                        // Devanagari
      U'\u5317',     U'\u4EAC',                        // Chinese
      U'\u6771',     U'\u3059', U'\u30A2',             // Japanese
      U'\uFFFD',                                       // the replacement character
      U'\U0010FFFD', U'\uE000',                        // private use: no font has these
  };
  int drawn = 0;
  for (char32_t c : letters) {
    const std::string text = Utf8(c);
    Canvas canvas = Drawn(text);
    if (AnyFontHas(c)) {
      ++drawn;
      EXPECT_NE(canvas.store, Box().store)
          << std::hex << static_cast<std::uint32_t>(c) << " drawn as the box";
      EXPECT_GT(Ink(canvas), 4) << std::hex << static_cast<std::uint32_t>(c);
      // A desktop font is sized to the same cell: its ink stays near the cell.
      for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
          if (canvas.At(x, y) != 0) {
            EXPECT_GE(y, 4 - 2) << std::hex << static_cast<std::uint32_t>(c);
            EXPECT_LT(y, 4 + kHeight + 2) << std::hex << static_cast<std::uint32_t>(c);
          }
    } else {
      EXPECT_EQ(canvas.store, Box().store) << std::hex << static_cast<std::uint32_t>(c) << " is not the box";
    }
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32A(&canvas.dc, text.data(), static_cast<int>(text.size()), &size));
    EXPECT_EQ(size.cy, kHeight);
    EXPECT_GT(size.cx, 0);
  }
  EXPECT_GE(drawn, 12);  // Latin, Greek, Cyrillic and Hebrew are built in
  if (DesktopFontsHidden()) {
    EXPECT_FALSE(DesktopHas(U'A'));
    EXPECT_EQ(Drawn(Utf8(U'\u5317')).store, Box().store);
    EXPECT_EQ(Drawn(Utf8(U'\u0645')).store, Box().store);
  }
}

TEST(Script, ArabicLettersTakeTheirJoinedForms) {
  const std::string beh = "\xD8\xA8", three = beh + beh + beh;
  const auto alone = LayoutOf(beh), joined = LayoutOf(three);
  ASSERT_TRUE(alone && joined);
  ASSERT_EQ(alone->glyphs.size(), 1u);
  ASSERT_EQ(joined->glyphs.size(), 3u);
  if (!AnyFontHas(U'\u0628')) {
    for (const PlacedGlyph& g : joined->glyphs) EXPECT_EQ(g.glyph, alone->glyphs[0].glyph);  // three boxes
    return;
  }
  // Right to left: the first letter (initial form) stands rightmost.
  EXPECT_EQ(joined->glyphs[0].cluster, 4u);
  EXPECT_EQ(joined->glyphs[1].cluster, 2u);
  EXPECT_EQ(joined->glyphs[2].cluster, 0u);
  const Glyph* isolated = alone->glyphs[0].glyph;
  EXPECT_NE(joined->glyphs[2].glyph, isolated);  // initial
  EXPECT_NE(joined->glyphs[1].glyph, isolated);  // medial
  EXPECT_NE(joined->glyphs[0].glyph, isolated);  // final
  EXPECT_NE(Drawn(three).store, [&] {            // and the pixels are not three isolated letters side by side
    Canvas c(120, 32, 0);
    SelectObject(&c.dc, Arial(kHeight));
    SetBkMode(&c.dc, TRANSPARENT);
    SetTextColor(&c.dc, RGB(255, 255, 255));
    SIZE size{};
    GetTextExtentPoint32A(&c.dc, beh.data(), 2, &size);
    for (int i = 0; i < 3; ++i) TextOutA(&c.dc, 4 + i * size.cx, 4, beh.data(), 2);
    return c.store;
  }());
}

TEST(Script, HebrewInsideALatinLineRunsRightToLeft) {
  // "ab שלום cd": the Hebrew word's first letter (shin, at byte 3) is drawn rightmost of the four.
  const std::string text = "ab \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D cd";
  const auto layout = LayoutOf(text);
  ASSERT_TRUE(layout);
  std::vector<std::uint32_t> clusters;
  for (const PlacedGlyph& g : layout->glyphs) clusters.push_back(g.cluster);
  EXPECT_EQ(clusters, (std::vector<std::uint32_t>{0, 1, 9, 7, 5, 3, 12, 13}));
  for (std::size_t i = 1; i < layout->glyphs.size(); ++i)
    EXPECT_GE(layout->glyphs[i].x, layout->glyphs[i - 1].x);
  // The pixels: shin stands where the layout says, after mem sofit.
  const Canvas line = Drawn(text, 0, 4, 200);
  const Canvas alone = Drawn("\xD7\xA9", layout->glyphs[5].x, 4, 200);
  int matching = 0;
  for (int y = 0; y < alone.height; ++y)
    for (int x = 0; x < alone.width; ++x)
      if (alone.At(x, y) != 0) {
        EXPECT_EQ(line.At(x, y), alone.At(x, y)) << x << "," << y;
        ++matching;
      }
  EXPECT_GT(matching, 10);
  // A line that begins with Hebrew still runs left to right as a whole: the Latin after it stays right.
  const auto hebrewFirst = LayoutOf("\xD7\xA9\xD7\x9C ab");
  ASSERT_TRUE(hebrewFirst);
  clusters.clear();
  for (const PlacedGlyph& g : hebrewFirst->glyphs) clusters.push_back(g.cluster);
  EXPECT_EQ(clusters, (std::vector<std::uint32_t>{2, 0, 5, 6}));
}

TEST(Script, MalformedBytesDrawTheReplacementCharacter) {
  struct Case {
    std::string malformed, mended;
  } cases[] = {
      {"a\xFF", "a\xEF\xBF\xBD"},
      {"Caf\xE9 ok", "Caf\xEF\xBF\xBD ok"},                        // a Windows-1252 byte
      {"\xE2\x82", "\xEF\xBF\xBD"},                                // cut short
      {"\xC3(", "\xEF\xBF\xBD("},                                  // a lead without its continuation
      {"\xED\xA0\x80x", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDx"},  // an encoded surrogate
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Drawn(c.malformed).store, Drawn(c.mended).store) << testing::PrintToString(c.malformed);
    Canvas canvas(8, 8);
    SIZE a{}, b{};
    ASSERT_TRUE(
        GetTextExtentPoint32A(&canvas.dc, c.malformed.data(), static_cast<int>(c.malformed.size()), &a));
    ASSERT_TRUE(GetTextExtentPoint32A(&canvas.dc, c.mended.data(), static_cast<int>(c.mended.size()), &b));
    EXPECT_EQ(a.cx, b.cx);
  }
}

// A text that ends in the middle of a sequence, right before memory that may not be read.
TEST(Script, NothingPastTheTextsLengthIsRead) {
  const long page = sysconf(_SC_PAGESIZE);
  auto* memory =
      static_cast<char*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(memory, MAP_FAILED);
  ASSERT_EQ(mprotect(memory + page, page, PROT_NONE), 0);
  for (const std::string& text :
       {std::string("ab\xE2\x82"), std::string("\xD7\xA9\xF0"), std::string("x\xE6\x9D")}) {
    char* at = memory + page - text.size();
    std::memcpy(at, text.data(), text.size());
    const Canvas expected = Drawn(forms::ValidUtf8(text));
    Canvas plain(120, 32, 0), clipped(120, 32, 0);
    for (Canvas* c : {&plain, &clipped}) {
      SelectObject(&c->dc, Arial(kHeight));
      SetBkMode(&c->dc, TRANSPARENT);
      SetTextColor(&c->dc, RGB(255, 255, 255));
    }
    EXPECT_TRUE(TextOutA(&plain.dc, 4, 4, at, static_cast<int>(text.size())));
    const display::RECT clip{0, 0, 120, 32};
    EXPECT_TRUE(ExtTextOutA(&clipped.dc, 4, 4, ETO_CLIPPED, &clip, at,
                            static_cast<std::uint32_t>(text.size()), nullptr));
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32A(&plain.dc, at, static_cast<int>(text.size()), &size));
    EXPECT_EQ(plain.store, expected.store) << testing::PrintToString(text);
    EXPECT_EQ(clipped.store, expected.store) << testing::PrintToString(text);
  }
  munmap(memory, 2 * page);
}

TEST(Script, MeasuredWidthIsTheDrawnWidth) {
  const std::string texts[] = {
      "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0",  // Москва
      "Z\xC3\xBCrich \xE2\x80\x93 \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 \xE2\x80\x93 "
      "\xE6\x9D\xB1\xE4\xBA\xAC",
      "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
  };
  for (const std::string& text : texts) {
    Canvas c(400, 32, 0x123456);
    SelectObject(&c.dc, Arial(kHeight));
    SetBkMode(&c.dc, OPAQUE);
    c.dc.bkColor = RGB(0, 0, 0);
    SetTextColor(&c.dc, RGB(255, 255, 255));
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32A(&c.dc, text.data(), static_cast<int>(text.size()), &size));
    ASSERT_TRUE(TextOutA(&c.dc, 10, 2, text.data(), static_cast<int>(text.size())));
    // The opaque cell is exactly the measured width.
    for (int x = 0; x < c.width; ++x) {
      const bool cell = x >= 10 && x < 10 + size.cx;
      EXPECT_EQ(c.At(x, 2 + kHeight - 1) != 0x123456u, cell) << text << " at " << x;
    }
  }
  // Letters of the built-in face add up as they always did: no kerning between them.
  DC dc;
  SelectObject(&dc, Arial(kHeight));
  SIZE whole{}, letter{};
  int sum = 0;
  const std::string moscow = texts[0];
  for (std::size_t i = 0; i < moscow.size(); i += 2) {
    ASSERT_TRUE(GetTextExtentPoint32A(&dc, moscow.data() + i, 2, &letter));
    sum += letter.cx;
  }
  ASSERT_TRUE(GetTextExtentPoint32A(&dc, moscow.data(), static_cast<int>(moscow.size()), &whole));
  EXPECT_EQ(whole.cx, sum);
}

// A ticker line of thousands of characters drawn through its clip rectangle shows exactly what the
// whole line drawn without a clip shows there, wherever the line stands.
TEST(Script, ALongLineThroughItsClipShowsWhatTheWholeLineShows) {
  std::string line;
  const std::string piece =
      "News \xD0\x9D\xD0\xBE\xD0\xB2\xD0\xBE\xD1\x81\xD1\x82\xD0\xB8 "
      "\xD8\xA3\xD8\xAE\xD8\xA8\xD8\xA7\xD8\xB1 "
      "\xE6\x96\xB0\xE9\x97\xBB \xD7\x97\xD7\x93\xD7\xA9\xD7\x95\xD7\xAA "
      "\xCE\xB5\xCE\xB9\xCE\xB4\xCE\xAE\xCF\x83\xCE\xB5\xCE\xB9\xCF\x82 +++ ";
  while (line.size() < 12000) line += piece;
  SIZE size{};
  DC dc;
  SelectObject(&dc, Arial(kHeight));
  ASSERT_TRUE(GetTextExtentPoint32A(&dc, line.data(), static_cast<int>(line.size()), &size));
  ASSERT_GT(size.cx, 20000);
  const display::RECT clip{30, 2, 170, 28};
  for (const int x : {160, 20, -300, -7777, -(size.cx - 150), -(size.cx - 10), -size.cx - 5}) {
    Canvas whole(200, 30), clipped(200, 30);
    whole.Pattern();
    clipped.Pattern();
    const Canvas before = clipped;
    for (Canvas* c : {&whole, &clipped}) {
      SelectObject(&c->dc, Arial(kHeight));
      SetBkMode(&c->dc, TRANSPARENT);
      SetTextColor(&c->dc, RGB(250, 240, 10));
    }
    ASSERT_TRUE(TextOutA(&whole.dc, x, 3, line.data(), static_cast<int>(line.size())));
    ASSERT_TRUE(ExtTextOutA(&clipped.dc, x, 3, ETO_CLIPPED, &clip, line.data(),
                            static_cast<std::uint32_t>(line.size()), nullptr));
    for (int py = 0; py < 30; ++py)
      for (int px = 0; px < 200; ++px) {
        const bool inside = px >= clip.left && px < clip.right && py >= clip.top && py < clip.bottom;
        ASSERT_EQ(clipped.At(px, py), inside ? whole.At(px, py) : before.At(px, py))
            << "x " << x << " at " << px;
      }
    EXPECT_TRUE(clipped.GuardIntact());
  }
}

// Short ASCII texts are drawn glyph by glyph, long ones through their shaped layout: both come out
// the same, pixel for pixel and in width.
TEST(Script, LongAsciiLinesLookAsTheirShortPiecesDo) {
  std::string line;
  for (char a = 0x20; a < 0x7F; ++a)
    for (char b : {'A', 'V', 'f', 'i', 'l', 'T', 'o', '.', ' ', '7', 'W', 'y'}) line += {a, b};
  ASSERT_GT(line.size(), Font::kMaxDirect * 10);
  DC dc;
  SelectObject(&dc, Arial(kHeight));
  SIZE whole{};
  ASSERT_TRUE(GetTextExtentPoint32A(&dc, line.data(), static_cast<int>(line.size()), &whole));
  Canvas shaped(whole.cx + 8, 30), pieces(whole.cx + 8, 30);
  for (Canvas* c : {&shaped, &pieces}) {
    SelectObject(&c->dc, Arial(kHeight));
    SetBkMode(&c->dc, TRANSPARENT);
    SetTextColor(&c->dc, RGB(255, 255, 255));
  }
  ASSERT_TRUE(TextOutA(&shaped.dc, 2, 3, line.data(), static_cast<int>(line.size())));
  int x = 2;
  for (std::size_t at = 0; at < line.size(); at += Font::kMaxDirect) {
    const std::string piece = line.substr(at, Font::kMaxDirect);
    ASSERT_TRUE(Font::Direct(piece.data(), piece.size()));
    ASSERT_TRUE(TextOutA(&pieces.dc, x, 3, piece.data(), static_cast<int>(piece.size())));
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32A(&dc, piece.data(), static_cast<int>(piece.size()), &size));
    x += size.cx;
  }
  EXPECT_EQ(x - 2, whole.cx);
  EXPECT_EQ(shaped.store, pieces.store);
}
