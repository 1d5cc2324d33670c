/*
 * Opens the default X display when constructed and closes it when destroyed. Width, Height and
 * Pixel all read the display's default screen and root window through that connection, so Ok
 * should hold before any of them is called.
 */
#include "XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace display::testing {

XScreen::XScreen() : display_(XOpenDisplay(nullptr)) {}
XScreen::~XScreen() {
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
}
int XScreen::Width() const {
  auto* d = static_cast<Display*>(display_);
  return DisplayWidth(d, DefaultScreen(d));
}
int XScreen::Height() const {
  auto* d = static_cast<Display*>(display_);
  return DisplayHeight(d, DefaultScreen(d));
}
std::uint32_t XScreen::Pixel(int x, int y) const {
  auto* d = static_cast<Display*>(display_);
  // Grabs a 1x1 image at (x, y); masking to the low 24 bits gives 0x00RRGGBB, which can never
  // equal the 0xFFFFFFFF failure value.
  XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0xFFFFFFFF;
  const auto p = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0x00FFFFFF;
  XDestroyImage(image);
  return p;
}

}  // namespace display::testing
