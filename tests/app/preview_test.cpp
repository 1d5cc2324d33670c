// The preview: the program waits until the window it was given is viewable, draws the preview
// picture at the window's top-left corner and ends; a window that is gone or never comes does not
// keep it waiting. Drawn into real windows of a private virtual X server and read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "assets/Assets.h"
#include "platform/forms/Bmp.h"
#include "platform/x11/ForeignWindow.h"
#include "support/BmpFile.h"
#include "support/Child.h"
#include "support/XServer.h"
// Xlib defines macros (None, Bool, Status) that gtest's own names collide with: Xlib goes last.
#include <X11/Xutil.h>

namespace {

using testsupport::Child;
using testsupport::XServer;

// The background of every test window; each pixel outside the drawn picture must read back as this
// value.
constexpr unsigned long kBackground = 0x123456;

// Pixels are stored row by row at index y * width + x, the layout Expected builds. A failed
// XGetImage gives an empty vector, which Differences counts as every pixel wrong.
std::vector<std::uint32_t> ReadPixels(Display* d, Window w, unsigned width, unsigned height) {
  std::vector<std::uint32_t> pixels;
  // AllPlanes with ZPixmap returns whole pixel values, which can be compared to the picture's
  // packed pixels.
  XImage* image = XGetImage(d, w, 0, 0, width, height, AllPlanes, ZPixmap);
  if (!image) return pixels;
  for (unsigned y = 0; y < height; ++y)
    for (unsigned x = 0; x < width; ++x)
      pixels.push_back(
          static_cast<std::uint32_t>(XGetPixel(image, static_cast<int>(x), static_cast<int>(y))));
  // XGetImage allocated the image; it is freed once its pixels are copied.
  XDestroyImage(image);
  return pixels;
}

// The window as it should look: the picture from (0, 0), clipped; the background elsewhere.
std::vector<std::uint32_t> Expected(const forms::DecodedImage& picture, unsigned width, unsigned height,
                                    std::uint32_t background, std::uint32_t extraBits = 0) {
  std::vector<std::uint32_t> pixels;
  for (unsigned y = 0; y < height; ++y)
    for (unsigned x = 0; x < width; ++x) {
      // Pixels past the picture's right or bottom edge expect the background. A 200x150 window
      // over a 154x116 picture shows background from column 154 and row 116 on, while a 100x60
      // window shows only the picture's top-left part.
      const bool inside =
          x < static_cast<unsigned>(picture.width) && y < static_cast<unsigned>(picture.height);
      // extraBits is ORed into every picture pixel, as the 32-bit test does with 0xFF000000 for
      // the opaque top byte.
      pixels.push_back(inside ? (picture.pixels[y * static_cast<unsigned>(picture.width) + x] | extraBits)
                              : background);
    }
  return pixels;
}

// Counts the pixels that differ, so a failure prints one number instead of thousands.
std::size_t Differences(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  // A size mismatch counts as every pixel of the larger vector differing, so an empty read can
  // never pass.
  if (a.size() != b.size()) return std::max(a.size(), b.size());
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

struct Size {
  unsigned width, height;
};
// One window the built-in picture's size, one larger and one smaller, so both the background and
// the clipping are checked.
const Size kWindowSizes[] = {{154, 116}, {200, 150}, {100, 60}};

class PreviewTest : public testing::Test {
 protected:
  void SetUp() override {
    // Every test needs the private server; without it the fixture stops here.
    ASSERT_TRUE(x_.Ok()) << "cannot start Xvfb";
    // The caller's DISPLAY is saved so TearDown can put it back, or remove it when there was none.
    if (const char* d = std::getenv("DISPLAY")) savedDisplay_ = d;
    setenv("DISPLAY", x_.Name().c_str(), 1);  // for the connections made in this process
  }
  void TearDown() override {
    if (savedDisplay_)
      setenv("DISPLAY", savedDisplay_->c_str(), 1);
    else
      unsetenv("DISPLAY");
  }
  Display* D() { return x_.Display(); }
  // The child gets the private server, a 60000 ms bound so that only a test passing a shorter wait
  // can time out, and messages on stderr so err can be checked.
  Child StartPreview(const std::string& handle, const std::string& waitMs = "60000") {
    return Child(
        {SORVANTA_EXE, "/p", handle},
        {{"DISPLAY", x_.Name()}, {"SORVANTA_PREVIEW_WAIT_MS", waitMs}, {"SORVANTA_MESSAGEBOX", "stderr"}});
  }
  // The same built-in picture the program draws, decoded here so the expected pixels can be
  // computed.
  static forms::DecodedImage Asset() { return forms::DecodeBmp(assets::Find("PREVIEWBMP"), "PREVIEWBMP"); }

  XServer x_;
  std::optional<std::string> savedDisplay_;
};

TEST_F(PreviewTest, DrawsPicturesAtTheTopLeftCornerClippedByTheWindow) {
  testsupport::BmpFile eight;
  eight.width = 160;
  // A negative height marks a top-down BMP, whose rows run from the top.
  eight.height = -120;  // top-down
  eight.bits = 8;
  eight.coloursUsed = 4;
  eight.palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFEDCBA};
  // The pattern is palette index (i / 7 + i / 160) % 4: pixels 0-6 get 0 and pixel 7 gets 1. Row 1
  // starts at i = 160, giving 22 + 1 = 23 and index 3, so a swapped row or column would show.
  for (int i = 0; i < 160 * 120; ++i)
    eight.pixels.push_back(static_cast<std::uint32_t>((i / 7 + i / 160) % 4));
  // A 154x116 gradient and a 160x120 picture with an 8-bit palette. The smaller windows clip both,
  // and the 200x150 window shows background around each.
  const forms::DecodedImage pictures[] = {
      forms::DecodeBmp(testsupport::Gradient(154, 116).Bytes(), "gradient"),
      forms::DecodeBmp(eight.Bytes(), "eight")};
  for (const forms::DecodedImage& picture : pictures) {
    for (const Size& s : kWindowSizes) {
      SCOPED_TRACE(std::to_string(picture.width) + " into " + std::to_string(s.width) + "x" +
                   std::to_string(s.height));
      const Window w = x_.MakeWindow(10, 10, s.width, s.height, kBackground, true);
      auto target = x11::ForeignWindow::Open(static_cast<std::uint32_t>(w));
      ASSERT_NE(target, nullptr);
      EXPECT_EQ(target->State(), x11::WindowState::Viewable);
      // The drawing code is checked on its own here, through ForeignWindow without the program.
      EXPECT_TRUE(target->Draw(picture, 0, 0));
      EXPECT_EQ(Differences(ReadPixels(D(), w, s.width, s.height),
                            Expected(picture, s.width, s.height, kBackground)),
                0u);
      // Each window is destroyed so the next size starts in a fresh one.
      XDestroyWindow(D(), w);
    }
  }
}

TEST_F(PreviewTest, KnowsWhetherTheWindowIsThereAndViewable) {
  const Window mapped = x_.MakeWindow(0, 0, 50, 50, kBackground, true);
  const Window unmapped = x_.MakeWindow(0, 0, 50, 50, kBackground, false);
  // A mapped child of an unmapped window is still not viewable, since in X a window is viewable
  // only when it and all its ancestors are mapped.
  const Window inUnmapped = XCreateSimpleWindow(D(), unmapped, 0, 0, 10, 10, 0, 0, 0);
  XMapWindow(D(), inUnmapped);  // mapped, but its parent is not
  const Window destroyed = x_.MakeWindow(0, 0, 50, 50, kBackground, true);
  XDestroyWindow(D(), destroyed);
  // XSync makes the server handle the creations and the destruction before any id is checked.
  XSync(D(), False);
  // A destroyed id, 0 and ids never created all read as Gone, yet Open still returns an object for
  // each.
  const std::pair<std::uint32_t, x11::WindowState> cases[] = {
      {static_cast<std::uint32_t>(mapped), x11::WindowState::Viewable},
      {static_cast<std::uint32_t>(unmapped), x11::WindowState::NotViewable},
      {static_cast<std::uint32_t>(inUnmapped), x11::WindowState::NotViewable},
      {static_cast<std::uint32_t>(destroyed), x11::WindowState::Gone},
      {0, x11::WindowState::Gone},
      {5678, x11::WindowState::Gone},
      {0x7FFFFFFF, x11::WindowState::Gone},
  };
  for (const auto& [id, state] : cases) {
    auto target = x11::ForeignWindow::Open(id);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->State(), state) << id;
  }
  auto gone = x11::ForeignWindow::Open(static_cast<std::uint32_t>(destroyed));
  EXPECT_FALSE(gone->Draw(forms::DecodeBmp(testsupport::Gradient(4, 4).Bytes(), "g"), 0, 0));
}

TEST_F(PreviewTest, ThirtyTwoBitWindowsGetOpaquePixels) {
  XVisualInfo info;
  // A server without a 32-bit TrueColor visual skips this test.
  if (!XMatchVisualInfo(D(), DefaultScreen(D()), 32, TrueColor, &info)) GTEST_SKIP() << "no 32-bit visual";
  XSetWindowAttributes a{};
  // A window whose visual differs from its parent's needs its own colormap and border pixel, or
  // XCreateWindow fails.
  a.colormap = XCreateColormap(D(), x_.Root(), info.visual, AllocNone);
  const Window w = XCreateWindow(D(), x_.Root(), 5, 5, 154, 116, 0, 32, InputOutput, info.visual,
                                 CWColormap | CWBorderPixel | CWBackPixel, &a);
  XMapWindow(D(), w);
  XSync(D(), False);
  const forms::DecodedImage picture = forms::DecodeBmp(testsupport::Gradient(154, 116).Bytes(), "gradient");
  auto target = x11::ForeignWindow::Open(static_cast<std::uint32_t>(w));
  ASSERT_TRUE(target->Draw(picture, 0, 0));
  // The zeroed attributes give background 0, and every drawn pixel must read back with 0xFF000000
  // set, that is, opaque.
  EXPECT_EQ(Differences(ReadPixels(D(), w, 154, 116), Expected(picture, 154, 116, 0, 0xFF000000u)), 0u);
}

TEST(PreviewOtherVisuals, GivesUpQuietlyOnA16BitDisplay) {
  // A separate 16-bit server, on which the program is expected to draw nothing and say nothing.
  XServer x("320x240x16");
  ASSERT_TRUE(x.Ok());
  const Window w = x.MakeWindow(0, 0, 154, 116, 0, true);
  const testsupport::ChildResult r =
      testsupport::RunSorvanta({"/p", std::to_string(w)}, {{"DISPLAY", x.Name()}});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
}

// The other tests' 154x116 windows and expected pixels rest on this size.
TEST_F(PreviewTest, TheBuiltInPictureIs154By116) {
  const forms::DecodedImage picture = Asset();
  EXPECT_EQ(picture.width, 154);
  EXPECT_EQ(picture.height, 116);
}

TEST_F(PreviewTest, ProgramDrawsTheBuiltInPicture) {
  const forms::DecodedImage picture = Asset();
  for (const Size& s : kWindowSizes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    const Window w = x_.MakeWindow(20, 20, s.width, s.height, kBackground, true);
    // The window's id is the handle; the child must end before the window is read back.
    const testsupport::ChildResult r = StartPreview(std::to_string(w)).Wait();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(
        Differences(ReadPixels(D(), w, s.width, s.height), Expected(picture, s.width, s.height, kBackground)),
        0u);
    XDestroyWindow(D(), w);
  }
}

TEST_F(PreviewTest, WaitsUntilTheWindowIsShown) {
  const Window w = x_.MakeWindow(20, 20, 154, 116, kBackground, false);
  Child child = StartPreview(std::to_string(w));
  // 300 ms lets the child start and reach its wait; it must still be running while the window is
  // unmapped.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(child.Running()) << "ended before its window was shown";
  XMapWindow(D(), w);
  XSync(D(), False);
  const testsupport::ChildResult r = child.Wait();  // well before the 60 s bound
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Differences(ReadPixels(D(), w, 154, 116), Expected(Asset(), 154, 116, kBackground)), 0u);
}

TEST_F(PreviewTest, AWindowDestroyedWhileItWaitsEndsTheWait) {
  const Window w = x_.MakeWindow(20, 20, 154, 116, kBackground, false);
  Child child = StartPreview(std::to_string(w));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(child.Running());
  XDestroyWindow(D(), w);
  XSync(D(), False);
  const testsupport::ChildResult r = child.Wait();  // the wait's own bound is 60 s, this one 30 s
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
}

TEST_F(PreviewTest, TheDisplayGoingAwayEndsTheWait) {
  const Window w = x_.MakeWindow(20, 20, 154, 116, kBackground, false);
  Child child = StartPreview(std::to_string(w));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(child.Running());
  // Killing the server breaks the child's connection, which must end its wait with code 0 and no
  // message.
  x_.Kill();
  const testsupport::ChildResult r = child.Wait();
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
}

TEST_F(PreviewTest, AHandleThatNamesNoWindowEndsAtOnce) {
  const Window destroyed = x_.MakeWindow(0, 0, 10, 10, 0, true);
  XDestroyWindow(D(), destroyed);
  XSync(D(), False);
  // 0, a negative number, an id never created, the largest 31-bit value and a destroyed window
  // must each end with code 0 and no message.
  for (const std::string& handle :
       std::vector<std::string>{"0", "-5", "5678", "2147483647", std::to_string(destroyed)}) {
    const testsupport::ChildResult r = StartPreview(handle).Wait();
    EXPECT_TRUE(r.exited) << handle;
    EXPECT_EQ(r.exitCode, 0) << handle;
    EXPECT_EQ(r.err, "") << handle;
  }
}

TEST_F(PreviewTest, AWindowThatNeverComesIsGivenUpAfterTheBound) {
  const Window w = x_.MakeWindow(20, 20, 154, 116, kBackground, false);
  // With a 200 ms bound the child gives up on the unmapped window by itself.
  const testsupport::ChildResult r = StartPreview(std::to_string(w), "200").Wait();
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  // Mapping the window only now shows whether anything was drawn into it: every pixel must still
  // be the background.
  XMapWindow(D(), w);
  XSync(D(), False);
  const std::vector<std::uint32_t> untouched(154 * 116, kBackground);
  EXPECT_EQ(Differences(ReadPixels(D(), w, 154, 116), untouched), 0u);
}

}  // namespace
