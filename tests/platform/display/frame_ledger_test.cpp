// The back buffer's ledger: every shown frame equals the same calls carried out in full, whatever
// the frames do (films stepping, keyed boxes, text, sprites moving or missing, locks, lists that
// grow and shrink), and the changed regions a flip hands on cover every pixel that
// differs from the frame shown before.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/display/Backend.h"
#include "platform/display/Memory.h"
#include "platform/text/Gdi.h"

namespace display::testing {
namespace {

constexpr std::int32_t kW = 200, kH = 150;

DDSURFACEDESC PrimaryDesc() {
  DDSURFACEDESC desc;
  desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  desc.dwBackBufferCount = 1;
  return desc;
}

// Deterministic pictures: every surface gets pixels from its own seed; black pixels (the key)
// where the seed says so.
void Paint(IDirectDrawSurface* s, std::uint32_t seed, bool holes) {
  DDSURFACEDESC d;
  ASSERT_EQ(s->Lock(nullptr, &d, 0, nullptr), DD_OK);
  std::mt19937 rng(seed);
  for (std::uint32_t y = 0; y < d.dwHeight; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(d.lpSurface) + y * d.lPitch);
    for (std::uint32_t x = 0; x < d.dwWidth; ++x)
      row[x] = (holes && (x / 5 + y / 3) % 3 == 0) ? 0 : rng() & 0xFFFFFF;
  }
  s->Unlock(nullptr);
}

// One display with its sprites; draws the frames that a script describes.
class Stage {
 public:
  explicit Stage(bool ledger) {
    UseFrameLedger(ledger);
    EXPECT_EQ(DirectDrawCreate(nullptr, &dd_, nullptr), DD_OK);
    EXPECT_EQ(dd_->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    EXPECT_EQ(dd_->SetDisplayMode(kW, kH, 32), DD_OK);
    DDSURFACEDESC p = PrimaryDesc();
    EXPECT_EQ(dd_->CreateSurface(&p, &prim_, nullptr), DD_OK);
    DDSCAPS caps{DDSCAPS_BACKBUFFER};
    EXPECT_EQ(prim_->GetAttachedSurface(&caps, &back_), DD_OK);
    UseFrameLedger(true);
    background_ = Make(kW, kH, 1, false);
    for (int i = 0; i < 4; ++i) film_.push_back(Make(37, 29, 10 + i, false));
    box_ = Make(61, 23, 20, true);
    DDCOLORKEY key{0, 0};
    box_->SetColorKey(DDCKEY_SRCBLT, &key);
  }
  ~Stage() {
    for (IDirectDrawSurface* s : owned_) s->Release();
    back_->Release();
    prim_->Release();
    dd_->Release();
  }

  // One frame drawn from the script's random numbers; the same seed draws the same frame.
  void Frame(std::uint32_t seed, int n) {
    std::mt19937 rng(seed);
    DDBLTFX fx;
    fx.dwFillColor = 0;
    back_->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    RECT whole{0, 0, kW - 1, kH - 1};
    back_->BltFast(0, 0, background_, &whole, DDBLTFAST_NOCOLORKEY);
    // Films at fixed places, stepping; now and then one is missing, or two trade places.
    const int films = 3 + static_cast<int>(rng() % 2);
    for (int f = 0; f < films; ++f) {
      if (rng() % 11 == 0) continue;
      RECT r{0, 0, 37, 29};
      const std::int32_t x = 10 + f * 45 + (rng() % 13 == 0 ? 7 : 0), y = 20 + f * 17;
      back_->BltFast(x, y, film_[(n + f) % film_.size()], &r, DDBLTFAST_NOCOLORKEY);
    }
    // A keyed box that sometimes moves, with text over it.
    RECT boxRect{0, 0, 61, 23};
    const std::int32_t bx = rng() % 5 == 0 ? 30 + static_cast<std::int32_t>(rng() % 100) : 120;
    back_->BltFast(bx, 110, box_, &boxRect, DDBLTFAST_SRCCOLORKEY);
    text::HDC dc = nullptr;
    if (back_->GetDC(&dc) == DD_OK) {
      text::SetBkMode(dc, rng() % 4 == 0 ? text::OPAQUE : text::TRANSPARENT);
      text::SetTextColor(dc, text::RGB(255, 240, 200));
      const std::string text = n % 3 == 0 ? "12:05" : "12 05";
      text::TextOutA(dc, bx + 5, 112, text.data(), static_cast<int>(text.size()));
      const display::RECT window{10, 130, 150, 148};
      const std::string line = "a line that scrolls along the bottom";
      text::ExtTextOutA(dc, 150 - (n * 3) % 200, 132, text::ETO_CLIPPED, &window, line.data(),
                        static_cast<std::uint32_t>(line.size()), nullptr);
      if (rng() % 3 == 0)
        text::SetPixel(dc, static_cast<int>(rng() % kW), static_cast<int>(rng() % kH), 0xFFFFFF);
      back_->ReleaseDC(dc);
    }
    // Now and then a lock writes a few pixels by hand, or a last sprite is added past the usual end.
    if (rng() % 9 == 0) {
      DDSURFACEDESC d;
      RECT r{50, 50, 60, 55};
      if (back_->Lock(&r, &d, 0, nullptr) == DD_OK) {
        for (int y = 0; y < 5; ++y)
          for (int x = 0; x < 10; ++x)
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(d.lpSurface) + y * d.lPitch)[x] =
                0x123456;
        back_->Unlock(nullptr);
      }
    }
    if (rng() % 7 == 0) {
      RECT r{0, 0, 37, 29};
      back_->BltFast(150, 5, film_[0], &r, DDBLTFAST_NOCOLORKEY);
    }
    // Now and then a row of small specks, more apart from each other than a band keeps track of.
    if (rng() % 4 == 0) {
      const int specks = 35 + static_cast<int>(rng() % 10);
      for (int i = 0; i < specks; ++i) {
        RECT r{3 + 4 * i + n % 5, 60, 5 + 4 * i + n % 5, 62};
        fx.dwFillColor = rng() & 0xFFFFFF;
        EXPECT_EQ(back_->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
      }
    }
    EXPECT_EQ(prim_->Flip(nullptr, 0), DD_OK);
  }

  IDirectDrawSurface* Back() const { return back_; }
  IDirectDrawSurface* Film(int i) const { return film_[i]; }

 private:
  IDirectDrawSurface* Make(std::uint32_t w, std::uint32_t h, std::uint32_t seed, bool holes) {
    DDSURFACEDESC desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    desc.dwWidth = w;
    desc.dwHeight = h;
    IDirectDrawSurface* s = nullptr;
    EXPECT_EQ(dd_->CreateSurface(&desc, &s, nullptr), DD_OK);
    Paint(s, seed, holes);
    owned_.push_back(s);
    return s;
  }

  IDirectDraw* dd_ = nullptr;
  IDirectDrawSurface* prim_ = nullptr;
  IDirectDrawSurface* back_ = nullptr;
  IDirectDrawSurface* background_ = nullptr;
  IDirectDrawSurface* box_ = nullptr;
  std::vector<IDirectDrawSurface*> film_;
  std::vector<IDirectDrawSurface*> owned_;
};

bool Covered(const std::vector<RECT>& rects, std::int32_t x, std::int32_t y) {
  for (const RECT& r : rects)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

class FrameLedgerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseBackend(BackendKind::Memory);
    memory::Control().Reset();
  }
  void TearDown() override {
    UseFrameLedger(true);
    memory::Control().Reset();
  }
  // Draws the same frames on both stages; each shown frame must be the same, and every pixel that
  // differs from the frame before must lie in the changed regions its flip handed on.
  static void Compare(Stage& ledgered, Stage& full);
};

TEST_F(FrameLedgerTest, EveryShownFrameEqualsTheFullDrawingAndItsChangesAreListed) {
  // With two buffers the one drawn on is a frame behind; with three, two frames.
  for (const int buffers : {2, 3}) {
    SCOPED_TRACE(buffers);
    memory::Control().SetChainBuffers(buffers);
    Stage ledgered(true), full(false);
    Compare(ledgered, full);
  }
}

void FrameLedgerTest::Compare(Stage& ledgered, Stage& full) {
  memory::Frame before;
  for (int n = 0; n < 120; ++n) {
    SCOPED_TRACE(n);
    const std::uint32_t seed = 1000u + static_cast<std::uint32_t>(n);
    ledgered.Frame(seed, n);
    const memory::Frame a = memory::Control().Shown();
    full.Frame(seed, n);
    const memory::Frame b = memory::Control().Shown();
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) differ += a.pixels[i] != b.pixels[i];
    ASSERT_EQ(differ, 0u) << "pixels that differ from the full drawing";
    if (!before.pixels.empty()) {
      for (std::int32_t y = 0; y < kH; ++y)
        for (std::int32_t x = 0; x < kW; ++x)
          if (a.At(x, y) != before.At(x, y)) {
            ASSERT_TRUE(Covered(a.changed, x, y)) << x << "," << y;
          }
    }
    before = a;
  }
}

TEST_F(FrameLedgerTest, AFrameLikeTheOneBeforeChangesNothing) {
  Stage stage(true);
  for (int i = 0; i < 3; ++i) stage.Frame(7, 0);
  const memory::Frame shown = memory::Control().Shown();
  // Only the text was written again; the rest of the frame is where it was.
  std::int64_t area = 0;
  for (const RECT& r : shown.changed)
    area += static_cast<std::int64_t>(r.right - r.left) * (r.bottom - r.top);
  EXPECT_GT(area, 0);
  EXPECT_LT(area, kW * kH / 2);
}

TEST_F(FrameLedgerTest, ASourceChangedBetweenFramesIsDrawnAnew) {
  Stage ledgered(true), full(false);
  for (int n = 0; n < 4; ++n) {
    if (n == 2) {
      Paint(ledgered.Film(1), 99, false);
      Paint(full.Film(1), 99, false);
    }
    ledgered.Frame(5, 4);  // the same frame every time: only the repainted film differs
    const memory::Frame a = memory::Control().Shown();
    full.Frame(5, 4);
    const memory::Frame b = memory::Control().Shown();
    EXPECT_EQ(a.pixels, b.pixels) << n;
  }
}

}  // namespace
}  // namespace display::testing
