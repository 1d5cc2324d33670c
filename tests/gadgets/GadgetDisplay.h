#pragma once
// The gadgets over the in-memory display at 1024 × 768, and a reference picture: the cleared back
// surface with the texts the gadget ought to write drawn by the text layer itself, so a test
// compares every pixel of what a gadget drew with what its pieces should give.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "assets/Assets.h"
#include "platform/text/Canvas.h"
#include "platform/text/Gdi.h"
#include "sprites/SpriteDisplay.h"

namespace gadgets_test {

using sprites_test::kClear;
using sprites_test::Snapshot;

// A copy of the cleared screen that the test draws the expected texts on.
struct Expected {
  explicit Expected(const Snapshot& base) : s(base) {
    dc.bits = {s.pixels.data(), s.width, s.height, s.width};
    dc.bkMode = text::TRANSPARENT;
  }
  Expected(const Expected&) = delete;
  void Font(int height) { text::SelectObject(&dc, text_test::Arial(height)); }
  void Text(int x, int y, std::string_view text, text::COLORREF color) {
    text::SetTextColor(&dc, color);
    text::TextOutA(&dc, x, y, text.data(), static_cast<int>(text.size()));
  }
  void Clipped(int x, int y, const display::RECT& clip, std::string_view text, text::COLORREF color) {
    text::SetTextColor(&dc, color);
    text::ExtTextOutA(&dc, x, y, text::ETO_CLIPPED, &clip, text.data(),
                      static_cast<std::uint32_t>(text.size()), nullptr);
  }
  int Width(std::string_view text) {
    text::SIZE size;
    text::GetTextExtentPoint32A(&dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
  }
  Snapshot s;
  text::DC dc;
};

// Width of a text in the bold face of `height`, as the gadgets measure it.
inline int TextWidth(std::string_view text, int height) {
  text_test::Canvas c(1, 1);
  text::SelectObject(&c.dc, text_test::Arial(height));
  text::SIZE size;
  text::GetTextExtentPoint32A(&c.dc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// The pixels that differ, and the first of them, for a readable failure.
inline ::testing::AssertionResult SamePixels(const Snapshot& actual, const Snapshot& expected) {
  if (actual.width != expected.width || actual.height != expected.height)
    return ::testing::AssertionFailure() << "sizes differ";
  int differ = 0, fx = -1, fy = -1;
  for (int y = 0; y < actual.height; ++y)
    for (int x = 0; x < actual.width; ++x)
      if ((actual.At(x, y) & 0xFFFFFF) != (expected.At(x, y) & 0xFFFFFF) && differ++ == 0) {
        fx = x;
        fy = y;
      }
  if (differ == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << differ << " pixels differ, first at (" << fx << ", " << fy << "): 0x" << std::hex
         << actual.At(fx, fy) << " drawn, 0x" << expected.At(fx, fy) << " expected";
}

// Pixels in a box that differ from the cleared colour.
inline int Painted(const Snapshot& s, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if ((s.At(x, y) & 0xFFFFFF) != kClear) ++n;
  return n;
}

inline forms::TPicture Decoded(const char* asset) {
  forms::TPicture picture;
  picture.LoadFromData(assets::Find(asset), asset);
  return picture;
}

inline std::uint32_t At(const forms::TPicture& picture, int x, int y) {
  forms::TPixels p = picture.Graphic()->Pixels();
  return p.Data[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.Pitch) +
                static_cast<std::size_t>(x)] &
         0xFFFFFF;
}

}  // namespace gadgets_test
