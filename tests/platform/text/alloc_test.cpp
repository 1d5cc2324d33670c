// A frame's text drawing allocates nothing once its texts are shaped.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "Canvas.h"
#include "platform/display/DDraw.h"
#include "platform/text/Gdi.h"
#include "support/AllocationCounter.h"

using testsupport::StartCountingAllocations;
using testsupport::StopCountingAllocations;

using namespace text;
using text_test::Arial;

// A frame of the show's text work: the clock's pieces, a ticker line in several scripts drawn
// through its clip rectangle and measured, the frame-rate overlay in the context's own font.
void TextFrame(text_test::Canvas& c, const std::string& ticker) {
  const display::RECT clip{100, 0, 600, 60};
  SIZE size{};
  HFONT f = Arial(22);
  HFONT old = SelectObject(&c.dc, f);
  SetBkMode(&c.dc, TRANSPARENT);
  SetTextColor(&c.dc, RGB(255, 255, 255));
  GetTextExtentPoint32A(&c.dc, "22:35", 5, &size);
  TextOutA(&c.dc, 911 + (106 - size.cx) / 2, 10, "22", 2);
  SetTextColor(&c.dc, RGB(128, 128, 128));
  TextOutA(&c.dc, 940, 10, " PM", 3);
  TextOutA(&c.dc, 960, 10, "72\xC2\xB0", 4);
  GetTextExtentPoint32A(&c.dc, ticker.data(), static_cast<int>(ticker.size()), &size);
  ExtTextOutA(&c.dc, 90, 30, ETO_CLIPPED, &clip, ticker.data(), static_cast<std::uint32_t>(ticker.size()),
              nullptr);
  ExtTextOutA(&c.dc, 600 - size.cx, 30, ETO_CLIPPED, &clip, ticker.data(),
              static_cast<std::uint32_t>(ticker.size()), nullptr);
  SelectObject(&c.dc, old);
  DeleteObject(f);
  TextOutA(&c.dc, 20, 40, "Frame rate: 25 FPS", 18);
}

// Texts are shaped the first time they are drawn; every later frame that draws the same texts
// allocates nothing.
TEST(Alloc, DrawingAFrameOfTextAllocatesNothing) {
  text_test::Canvas c(1024, 60);
  const std::string tickers[] = {
      "Sorvanta news \xC2\xB0 \xE2\x82\xAC ticker",
      // Latin with accents, Greek, Cyrillic, Hebrew, Arabic, Devanagari, Chinese, Japanese, a malformed byte
      "Caf\xC3\xA9 \xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1 \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 "
      "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 "
      "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87 \xE5\x8C\x97\xE4\xBA\xAC "
      "\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xA7\xE3\x81\x99 \xFF end",
  };
  std::string longLine;
  while (longLine.size() < 20000) longLine += tickers[1] + " +++ ";
  for (const std::string* ticker :
       std::initializer_list<const std::string*>{&tickers[0], &tickers[1], &longLine}) {
    TextFrame(c, *ticker);  // the first frame with these texts shapes them
    StartCountingAllocations();
    for (int frame = 0; frame < 3; ++frame) TextFrame(c, *ticker);
    EXPECT_EQ(StopCountingAllocations(), 0) << ticker->substr(0, 40);
  }
  // The counter does count.
  StartCountingAllocations();
  void* probe = ::operator new(16);
  const int counted = StopCountingAllocations();
  ::operator delete(probe);
  EXPECT_EQ(counted, 1);
}
