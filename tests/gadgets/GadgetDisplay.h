#pragma once
// The gadgets over the in-memory display at 1024 × 768, and a reference picture: the cleared back
// surface with the texts the gadget ought to write drawn by the text layer itself, so a test
// compares every pixel of what a gadget drew with what its pieces should give.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "assets/Assets.h"
#include "gdi/Canvas.h"
#include "platform/gdi/Gdi.h"
#include "sprites/SpriteDisplay.h"

namespace gadgets_test {

using sprites_test::kClear;
using sprites_test::Snapshot;

// A copy of the cleared screen that the test draws the expected texts on.
struct Expected {
  explicit Expected(const Snapshot& base) : s(base) {
    dc.bits = {s.pixels.data(), s.width, s.height, s.width};
    dc.bkMode = gdi::TRANSPARENT;
  }
  Expected(const Expected&) = delete;
  void Font(int height) { gdi::SelectObject(&dc, gdi_test::Arial(height)); }
  void Text(int x, int y, std::string_view text, gdi::COLORREF color) {
    gdi::SetTextColor(&dc, color);
    gdi::TextOutA(&dc, x, y, text.data(), static_cast<int>(text.size()));
  }
  void Clipped(int x, int y, const ddraw::RECT& clip, std::string_view text, gdi::COLORREF color) {
    gdi::SetTextColor(&dc, color);
    gdi::ExtTextOutA(&dc, x, y, gdi::ETO_CLIPPED, &clip, text.data(), static_cast<std::uint32_t>(text.size()),
                     nullptr);
  }
  int Width(std::string_view text) {
    gdi::SIZE size;
    gdi::GetTextExtentPoint32A(&dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
  }
  Snapshot s;
  gdi::DC dc;
};

// Width of a text in the bold face of `height`, as the gadgets measure it.
inline int TextWidth(std::string_view text, int height) {
  gdi_test::Canvas c(1, 1);
  gdi::SelectObject(&c.dc, gdi_test::Arial(height));
  gdi::SIZE size;
  gdi::GetTextExtentPoint32A(&c.dc, text.data(), static_cast<int>(text.size()), &size);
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

inline vcl::TPicture Decoded(const char* asset) {
  vcl::TPicture picture;
  picture.LoadFromData(assets::Find(asset), asset);
  return picture;
}

inline std::uint32_t At(const vcl::TPicture& picture, int x, int y) {
  vcl::TPixels p = picture.Graphic()->Pixels();
  return p.Data[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.Pitch) +
                static_cast<std::size_t>(x)] &
         0xFFFFFF;
}

}  // namespace gadgets_test
