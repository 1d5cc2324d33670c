#pragma once
// The small types that several platform facilities and their callers share: the window handle, a
// rectangle, a colour, the gamma ramp and a decoded picture. They sit at the bottom of the platform
// layer so that no facility includes another only for a type (which is how folder cycles start);
// each keeps the namespace its callers already know it by.
#include <array>
#include <cstdint>
#include <vector>

namespace forms {

// A form's window on the real window system (defined with the forms).
class NativeWindow;
// The window handle the display and the dialogs are given: a form's native window or none.
using HWND = NativeWindow*;

// Pixels 0x00RRGGBB, rows top to bottom, `width` pixels a row.
struct DecodedImage {
  std::int32_t width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

}  // namespace forms

namespace display {

struct Rect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};
using RECT = Rect;  // the name the display's and the text layer's own code use

// 256 steps per channel, 0..65535 each; the identity ramp leaves a picture as it is.
struct GammaRamp {
  std::array<std::uint16_t, 256> red{}, green{}, blue{};
};
using DDGAMMARAMP = GammaRamp;

}  // namespace display

namespace text {

using COLORREF = std::uint32_t;  // 0x00BBGGRR
constexpr COLORREF RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// A surface pixel (0x00RRGGBB) from a COLORREF and back.
constexpr std::uint32_t PixelFromColor(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF ColorFromPixel(std::uint32_t p) {
  return PixelFromColor(p & 0xFFFFFF);
}

}  // namespace text
