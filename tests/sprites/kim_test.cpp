// The still-image sprite on the in-memory display: the pixels its blits leave on the back surface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpriteDisplay.h"
#include "platform/forms/SysUtils.h"
#include "sprites/Cut.h"
#include "sprites/StillSprite.h"

namespace sprites_test {
namespace {

using sprites::TKIM;

// Sets a sprite up as the scene does: Stretching, position, size, CreateDXImage.
TKIM* Sprite(SpriteDisplay& d, std::int32_t w, std::int32_t h, std::int32_t x, std::int32_t y,
             bool stretching = false) {
  // Make creates the sprite under the display's owner and parents it to the engine, so
  // SpriteDisplay's destructor deletes it before the display objects are reset.
  TKIM* s = d.Make<TKIM>();
  // Every pattern pixel is distinct and never black, so a source column or row landing in the
  // wrong place shows up in the whole-surface comparison.
  forms::TBitmap picture = PatternBitmap(w, h);
  s->Picture()->SetGraphic(&picture);
  // Stretching is set before the position and size setters because each setter reads it when it
  // runs (see the late sprite in KimScaling).
  s->SetStretching(stretching);
  s->SetShowX(x);
  s->SetShowY(y);
  s->SetOriginalWidth(w);
  s->SetOriginalHeight(h);
  // The surface is built only after the picture, position and original size are in place.
  s->CreateDXImage();
  // EXPECT rather than ASSERT, so a failed set-up still lets the calling test report what reached
  // the back surface.
  EXPECT_EQ(s->ErrorResult(), "");
  return s;
}

// The back surface after the frame's clearing and one DrawImage, and the one expected when source
// columns/rows [sx, sx + cols) × [sy, sy + rows) land at (dx, dy).
struct Expect {
  // Destination corner, first source column and row, and how many of each are copied; e.g.
  // LeftCutAtMinus30 is {0, 5, 30, 0, 70, 50}: source columns 30 to 99 land from x 0.
  std::int32_t dx, dy, sx, sy, cols, rows;
};
// Writes into the expected snapshot the pattern values those source pixels hold; Snapshot::At uses
// vector::at, so a case that paints past the surface throws instead of passing.
void Paint(Snapshot& s, const Expect& e) {
  for (std::int32_t y = 0; y < e.rows; ++y)
    for (std::int32_t x = 0; x < e.cols; ++x) s.At(e.dx + x, e.dy + y) = Pat(e.sx + x, e.sy + y);
}

// w and h are the picture's size, x and y its position; drawn says whether exactly one BltFast is
// expected, and e is read only when it is.
struct CutCase {
  const char* name;
  std::int32_t w, h, x, y;
  bool drawn;
  Expect e;
};

// Lets GoogleTest print a failing parameter by its case name.
void PrintTo(const CutCase& c, std::ostream* os) {
  *os << c.name;
}

class KimCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(KimCut, DrawsWhatTheRulesLeaveAndNeverTheLastColumnOrRow) {
  const CutCase& c = GetParam();
  SpriteDisplay d;
  TKIM* s = Sprite(d, c.w, c.h, c.x, c.y);
  // The back surface is filled with kClear first, so every pixel the blit did not touch can be
  // told apart from a drawn one.
  d.Clear();
  // The count is taken after the sprite's set-up and the clearing, so the difference is
  // DrawImage's own blits: one for a drawn case, none otherwise.
  const int blits = mem::Control().Calls(mem::Op::BltFast);
  s->DrawImage();
  EXPECT_EQ(s->ErrorResult(), "");
  EXPECT_EQ(mem::Control().Calls(mem::Op::BltFast) - blits, c.drawn ? 1 : 0);
  Snapshot expected = d.Cleared();
  if (c.drawn) Paint(expected, c.e);
  Snapshot got = d.Back();
  // Checked first so the whole-vector comparison below compares surfaces of one size.
  ASSERT_EQ(got.pixels.size(), expected.pixels.size());
  EXPECT_TRUE(got.pixels == expected.pixels);
  // Column 1023 and row 767 must stay clear in every case; FullScreen, for example, copies only
  // 1023 × 767 of its 1024 × 768 picture.
  for (std::int32_t y = 0; y < got.height; ++y) EXPECT_EQ(got.At(1023, y), kClear) << y;
  for (std::int32_t x = 0; x < got.width; ++x) EXPECT_EQ(got.At(x, 767), kClear) << x;
}

// Edge cases on 1024 × 768: at x 1022 one column is left; at -98 a 100-wide picture keeps source
// columns 98 and 99; at -99 a single column would remain, and nothing is drawn. CornerOverhang
// keeps 40 columns from source 60 and rows 700 to 766, 67 in all. FarOffScreenNoWrap puts x so
// near the 32-bit limit that x + w would overflow; it must still draw nothing.
INSTANTIATE_TEST_SUITE_P(
    Rules, KimCut,
    ::testing::Values(CutCase{"FullScreen", 1024, 768, 0, 0, true, {0, 0, 0, 0, 1023, 767}},
                      CutCase{"Inside", 100, 50, 10, 20, true, {10, 20, 0, 0, 100, 50}},
                      CutCase{"AtOrigin", 100, 50, 0, 0, true, {0, 0, 0, 0, 100, 50}},
                      CutCase{"FirstColumnOnlyAt1022", 100, 50, 1022, 5, true, {1022, 5, 0, 0, 1, 50}},
                      CutCase{"NothingAt1023", 100, 50, 1023, 5, false, {}},
                      CutCase{"EndsOnLastColumn", 100, 50, 924, 5, true, {924, 5, 0, 0, 99, 50}},
                      CutCase{"EndsBeforeLastColumn", 100, 50, 923, 5, true, {923, 5, 0, 0, 100, 50}},
                      CutCase{"LeftCutAtMinus30", 100, 50, -30, 5, true, {0, 5, 30, 0, 70, 50}},
                      CutCase{"LastTwoColumnsAtMinus98", 100, 50, -98, 5, true, {0, 5, 98, 0, 2, 50}},
                      CutCase{"NothingAtMinus99", 100, 50, -99, 5, false, {}},
                      CutCase{"FirstRowOnlyAt766", 50, 100, 5, 766, true, {5, 766, 0, 0, 50, 1}},
                      CutCase{"NothingAtRow767", 50, 100, 5, 767, false, {}},
                      CutCase{"TopCutAtMinus30", 50, 100, 5, -30, true, {5, 0, 0, 30, 50, 70}},
                      CutCase{"LastTwoRowsAtMinus98", 50, 100, 5, -98, true, {5, 0, 0, 98, 50, 2}},
                      CutCase{"NothingAtRowMinus99", 50, 100, 5, -99, false, {}},
                      CutCase{"CornerOverhang", 100, 100, -60, 700, true, {0, 700, 60, 0, 40, 67}},
                      // Wider than the screen and hanging over both edges: cut on both sides.
                      CutCase{"OverhangsBothEdges", 1100, 30, -40, 3, true, {0, 3, 40, 0, 1023, 30}},
                      CutCase{"OverhangsTopAndBottom", 30, 800, 3, -16, true, {3, 0, 0, 16, 30, 767}},
                      CutCase{"FarOffScreenNoWrap", 100, 50, 2147483600, 5, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// CutSpan(pos, len, limit) gives Draw, the source range [First, End) and the destination Dest. pos
// 18, len 10, limit 20 leaves only position 18, so First 0, End 1; pos -5, len 30 keeps source 5
// to 23, nineteen positions from 0. The last two rows sum past the 32-bit range and must not draw.
TEST(KimCutSpan, RulesInOrder) {
  struct Row {
    std::int32_t pos, len, limit;
    sprites::Span want;
  } rows[] = {
      {1, 10, 20, {true, 0, 10, 1}},   // rule 1
      {19, 10, 20, {}},                // rule 2: x > W − 2
      {18, 10, 20, {true, 0, 1, 18}},  // rule 3: far side cut
      {-9, 10, 20, {}},                // rule 4: x + w < 2
      {-8, 10, 20, {true, 8, 10, 0}},  // rule 5: near side cut
      {-5, 30, 20, {true, 5, 24, 0}},  // both sides
      {0, 0, 20, {}},                  // nothing to show
      {2147483647, 2147483647, 1024, {}},
      {-2147483647 - 1, 2147483647, 1024, {}},
  };
  for (const Row& r : rows) {
    const sprites::Span got = sprites::CutSpan(r.pos, r.len, r.limit);
    EXPECT_EQ(got.Draw, r.want.Draw) << r.pos << "," << r.len;
    // First, End and Dest are compared only when both spans draw.
    if (got.Draw && r.want.Draw) {
      EXPECT_EQ(got.First, r.want.First) << r.pos;
      EXPECT_EQ(got.End, r.want.End) << r.pos;
      EXPECT_EQ(got.Dest, r.want.Dest) << r.pos;
    }
  }
}

// --- scaling --------------------------------------------------------------------------------------

TEST(KimScaling, At800x600WithAndWithoutStretching) {
  // On an 800 × 600 display the setters take 1024 × 768 coordinates.
  SpriteDisplay d(800, 600);
  TKIM* on = d.Make<TKIM>();
  on->SetStretching(true);
  on->SetShowX(512);
  on->SetShowY(384);
  on->SetOriginalWidth(1024);
  on->SetOriginalHeight(768);
  // 512 · 800 / 1024 = 400 and 384 · 600 / 768 = 300.
  EXPECT_EQ(on->GetShowX(), 400);
  EXPECT_EQ(on->GetShowY(), 300);
  EXPECT_EQ(on->StretchWidth(), 800);
  EXPECT_EQ(on->StretchHeight(), 600);

  TKIM* off = d.Make<TKIM>();
  off->SetShowX(512);
  off->SetShowY(384);
  off->SetOriginalWidth(1024);
  off->SetOriginalHeight(768);
  EXPECT_EQ(off->GetShowX(), 512);
  EXPECT_EQ(off->GetShowY(), 384);
  // Without stretching the position stays as given, yet the stretch size still follows the 800 ×
  // 600 screen while OriginalWidth keeps 1024.
  EXPECT_EQ(off->StretchWidth(), 800);
  EXPECT_EQ(off->StretchHeight(), 600);
  EXPECT_EQ(off->OriginalWidth(), 1024);

  // Stretching is read when a setter runs: a position set before it was switched on stays as given.
  TKIM* late = d.Make<TKIM>();
  // X is set while stretching is off and stays 512; Y is set after it is switched on and becomes
  // 300.
  late->SetShowX(512);
  late->SetStretching(true);
  late->SetShowY(384);
  EXPECT_EQ(late->GetShowX(), 512);
  EXPECT_EQ(late->GetShowY(), 300);
}

// -1 · 800 / 1024 is -0.78, giving 0 (toward zero, not -1); 3000001 · 800 = 2400000800 wraps to
// -1894966496 in 32 bits, and / 1024 gives -1850553.
TEST(KimScaling, TruncatesTowardZeroIn32Bits) {
  SpriteDisplay d(800, 600);
  TKIM* s = d.Make<TKIM>();
  s->SetStretching(true);
  struct Row {
    std::int32_t value, want;
  } rows[] = {{-1, 0}, {1023, 799}, {-1023, -799}, {1, 0}, {3000001, -1850553}};
  for (const Row& r : rows) {
    s->SetShowX(r.value);
    EXPECT_EQ(s->GetShowX(), r.want) << r.value;
  }
  // 767 · 600 / 768 = 599.2, truncated to 599.
  s->SetShowY(767);
  EXPECT_EQ(s->GetShowY(), 599);
}

TEST(KimScaling, StretchedPictureFillsItsScaledRectangle) {
  SpriteDisplay d(800, 600);
  TKIM* s = Sprite(d, 1024, 768, 0, 0, true);
  // With stretching on, the surface is built at the scaled 800 × 600 size, not the picture's 1024
  // × 768.
  ASSERT_TRUE(s->Surface());
  const Snapshot surface = Read(s->Surface());
  ASSERT_EQ(surface.width, 800);
  ASSERT_EQ(surface.height, 600);
  d.Clear();
  s->DrawImage();
  const Snapshot got = d.Back();
  // Nearest pixel: destination x shows source (2x + 1) · 1024 / 1600.
  EXPECT_EQ(got.At(0, 0), Pat(0, 0));
  // x 400 shows source 801 · 1024 / 1600 = 512.64, so 512; y 300 shows 601 · 768 / 1200 = 384.64,
  // so 384.
  EXPECT_EQ(got.At(400, 300), Pat(512, 384));
  // 1597 · 1024 / 1600 = 1022.08 and 1197 · 768 / 1200 = 766.08, giving source pixel (1022, 766).
  EXPECT_EQ(got.At(798, 598), Pat(1022, 766));
  // The last column of the 800-wide screen is never drawn, as on 1024 × 768.
  EXPECT_EQ(got.At(799, 300), kClear);
}

// --- transparency -----------------------------------------------------------------------------------

TEST(KimTransparency, BlackIsTransparentAndNearlyBlackIsDrawn) {
  SpriteDisplay d;
  TKIM* s = d.Make<TKIM>();
  // Only exact zero is the key: one unit of blue or red must still be drawn.
  std::vector<std::uint32_t> px = {0x000000, 0x000001, 0x010000, 0xFFFFFF};
  forms::TBitmap picture;
  picture.SetPixels(4, 1, px);
  s->Picture()->SetGraphic(&picture);
  s->SetShowX(10);
  s->SetShowY(10);
  s->CreateDXImage();
  // Transparency is set after CreateDXImage, since before the surface exists it is refused (next
  // test).
  s->SetTransparency(true);
  EXPECT_TRUE(s->Transparency());
  EXPECT_TRUE(s->KeyedCopy());
  d.Clear();
  s->DrawImage();
  Snapshot got = d.Back();
  EXPECT_EQ(got.At(10, 10), kClear);
  EXPECT_EQ(got.At(11, 10), 0x000001u);
  EXPECT_EQ(got.At(12, 10), 0x010000u);
  EXPECT_EQ(got.At(13, 10), 0xFFFFFFu);

  s->SetTransparency(false);  // the key stays on the surface but is not used
  EXPECT_FALSE(s->KeyedCopy());
  d.Clear();
  s->DrawImage();
  // With transparency off, the black pixel is copied over the clear colour.
  EXPECT_EQ(d.Back().At(10, 10), 0x000000u);
}

TEST(KimTransparency, BeforeTheSurfaceExistsReportsAndKeepsTheValue) {
  SpriteDisplay d;
  TKIM* s = d.Make<TKIM>();
  s->SetTransparency(true);
  EXPECT_EQ(s->ErrorResult(), "eFpSurface==NULL");
  // Unlike the refused key below, here the value is not kept.
  EXPECT_FALSE(s->Transparency());
}

TEST(KimTransparency, RefusedKeyDropsTheSurfaceForEveryLaterFrame) {
  SpriteDisplay d;
  TKIM* s = Sprite(d, 100, 50, 10, 10);
  ASSERT_EQ(d.NewSurfaces(), 1);
  // The color-key call on the offscreen surface is made to fail.
  mem::Control().Fail(mem::Op::SetColorKey, {DDERR_GENERIC, 1, 0, mem::kOffscreen});
  s->SetTransparency(true);
  EXPECT_EQ(s->ErrorResult(), "eSetColorKey (KIM)");
  // The flag stays on although the key was refused, and the surface is released, so no extra
  // surface is left.
  EXPECT_TRUE(s->Transparency());
  EXPECT_FALSE(s->Surface());
  EXPECT_EQ(d.NewSurfaces(), 0);
  for (int frame = 0; frame < 3; ++frame) {
    // The error is reset each frame so that each frame's report is its own.
    s->SetErrorResult("");
    d.Clear();
    s->DrawImage();
    EXPECT_EQ(s->ErrorResult(), "eFpSurface==NULL");
    EXPECT_TRUE(d.Back().pixels == d.Cleared().pixels);
  }
}

// --- losing the display ---------------------------------------------------------------------------

TEST(KimLost, LostPrimaryDrawsNothingUntilRestoredWithTheSamePictureAndKey) {
  SpriteDisplay d;
  TKIM* s = d.Make<TKIM>();
  forms::TBitmap picture = PatternBitmap(64, 32);
  // Row 5 is made black, so with the key on it must stay clear after both the first draw and the
  // restore.
  for (std::int32_t x = 0; x < 64; ++x) picture.ScanLine(5)[x] = 0;  // one transparent row
  s->Picture()->SetGraphic(&picture);
  s->SetShowX(100);
  s->SetShowY(200);
  s->CreateDXImage();
  s->SetTransparency(true);
  d.Clear();
  s->DrawImage();
  const Snapshot before = d.Back();
  EXPECT_EQ(before.At(100, 205), kClear);
  EXPECT_EQ(before.At(100, 204), Pat(0, 4));

  mem::Control().LoseDisplay();
  // While the display is lost, each frame reports it and no blit reaches the memory display.
  const int blits = mem::Control().Calls(mem::Op::BltFast);
  for (int frame = 0; frame < 3; ++frame) {
    s->SetErrorResult("");
    s->DrawImage();
    EXPECT_EQ(s->ErrorResult(), "Lost surface");
  }
  EXPECT_EQ(mem::Control().Calls(mem::Op::BltFast), blits);

  // The primary chain is restored before the sprite's RestoreSurface, in the engine's order.
  d.RestorePrimary();
  s->SetErrorResult("");
  s->RestoreSurface();
  EXPECT_EQ(s->ErrorResult(), "");
  d.Clear();
  s->DrawImage();
  EXPECT_EQ(s->ErrorResult(), "");
  // Identical pixels, the transparent row included, show that both the picture and the key came
  // back.
  EXPECT_TRUE(d.Back().pixels == before.pixels);
}

// A sprite that can read its picture again lets it go once the surface is filled and reads it
// for a refill; one whose picture cannot be read again is refilled black, with the reason.
TEST(KimLost, APictureLetGoIsReadAgainForTheRefill) {
  const forms::TBitmap picture = PatternBitmap(64, 32);
  for (const bool readable : {true, false}) {
    SCOPED_TRACE(readable ? "readable" : "unreadable");
    SpriteDisplay d;
    TKIM* s = d.Make<TKIM>();
    int reads = 0;
    // The reader counts its calls; the unreadable round throws the way a failed picture load does.
    s->SetPictureReader([&](forms::TPicture& p) {
      ++reads;
      if (!readable) throw forms::Exception("Cannot read picture 'KIM1': out of memory");
      p.SetGraphic(&picture);
    });
    s->Picture()->SetGraphic(&picture);
    s->SetShowX(100);
    s->SetShowY(200);
    s->CreateDXImage();
    // Once the surface is filled the graphic is dropped, while the picture's width is kept for
    // drawing.
    EXPECT_TRUE(s->PictureLetGo());
    EXPECT_EQ(s->Picture()->Graphic(), nullptr);
    EXPECT_EQ(s->PictureWidth(), 64);
    d.Clear();
    s->DrawImage();  // unstretched: the size kept is the size drawn
    Snapshot want = d.Back();
    // (163, 231) is (100 + 63, 200 + 31), the picture's last pixel.
    EXPECT_EQ(want.At(163, 231), Pat(63, 31));
    // The unreadable refill is black over the whole 64 × 32 rectangle; no key is set here, so the
    // black is drawn.
    if (!readable)
      for (std::int32_t y = 0; y < 32; ++y)
        for (std::int32_t x = 0; x < 64; ++x) want.At(100 + x, 200 + y) = 0;

    mem::Control().LoseDisplay();
    d.RestorePrimary();
    s->SetErrorResult("");
    s->RestoreSurface();
    // One read in either round: the reader is called for the refill, not when the surface was
    // first filled.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(s->ErrorResult(), readable ? "" : "Cannot read picture 'KIM1': out of memory");
    EXPECT_TRUE(s->PictureLetGo());
    d.Clear();
    s->DrawImage();
    EXPECT_TRUE(d.Back().pixels == want.pixels);
  }
}

TEST(KimLost, RefusedRestoreKeepsTheSurfaceAndADeviceContextFailureDropsIt) {
  SpriteDisplay d;
  TKIM* s = Sprite(d, 20, 20, 0, 0);
  mem::Control().LoseDisplay();
  // A refused Restore reports the error but keeps the surface for a later attempt.
  mem::Control().Fail(mem::Op::Restore, {DDERR_GENERIC, 1, 0, mem::kOffscreen});
  s->RestoreSurface();
  EXPECT_EQ(s->ErrorResult(), "Can't restore surface TKIM");
  EXPECT_TRUE(s->Surface());

  // A device-context failure during the refill drops the surface and leaves no extra surface
  // alive.
  mem::Control().Fail(mem::Op::GetDC, {DDERR_GENERIC, 1, 0, mem::kOffscreen});
  s->RestoreSurface();
  EXPECT_EQ(s->ErrorResult(), "eFpSurface->GetDC (BMP)");
  EXPECT_FALSE(s->Surface());
  EXPECT_EQ(d.NewSurfaces(), 0);
}

// --- blit results -----------------------------------------------------------------------------------

TEST(KimBlit, StillDrawingIsAskedAgainAtOnce) {
  SpriteDisplay d;
  TKIM* s = Sprite(d, 10, 10, 5, 5);
  // BltFast answers "still drawing" on the back surface; the sprite retries at once, four calls in
  // all, without reporting an error, and the pixel is drawn.
  mem::Control().Fail(mem::Op::BltFast, {DDERR_WASSTILLDRAWING, 3, 0, mem::kBack});
  d.Clear();
  const int blits = mem::Control().Calls(mem::Op::BltFast);
  s->DrawImage();
  EXPECT_EQ(s->ErrorResult(), "");
  EXPECT_EQ(mem::Control().Calls(mem::Op::BltFast) - blits, 4);
  EXPECT_EQ(d.Back().At(5, 5), Pat(0, 0));
}

// --- set-up failures ----------------------------------------------------------------------------------

TEST(KimSetup, RefusedSurfaceOrDeviceContextLeavesNoSurface) {
  SpriteDisplay d;
  struct Row {
    mem::Op op;
    const char* text;
  } rows[] = {{mem::Op::CreateOffscreen, "eCreateSurfaceKIM"}, {mem::Op::GetDC, "eFpSurface->GetDC (KIM)"}};
  for (const Row& r : rows) {
    TKIM* s = d.Make<TKIM>();
    forms::TBitmap picture = PatternBitmap(8, 8);
    s->Picture()->SetGraphic(&picture);
    mem::Control().Fail(r.op, {DDERR_GENERIC, 1, 0, mem::kOffscreen});
    s->CreateDXImage();
    EXPECT_EQ(s->ErrorResult(), r.text);
    EXPECT_FALSE(s->Surface());
    // Either failure leaves no surface alive, and the next DrawImage reports the missing surface.
    EXPECT_EQ(d.NewSurfaces(), 0);
    s->SetErrorResult("");
    s->DrawImage();
    EXPECT_EQ(s->ErrorResult(), "eFpSurface==NULL");
  }
}

TEST(KimSetup, EmptyOrHugeSizesAreRefusedBeforeTheDisplayIsAsked) {
  SpriteDisplay d;
  TKIM* s = d.Make<TKIM>();  // no picture at all
  s->CreateDXImage();
  EXPECT_EQ(s->ErrorResult(), "eCreateSurfaceKIM");
  TKIM* huge = d.Make<TKIM>();
  huge->SetStretching(true);
  // Sizes this large are refused without any offscreen surface being requested, as the unchanged
  // creation count shows.
  huge->SetStretchWidth(2000000);
  huge->SetStretchHeight(2000000);
  const int creates = mem::Control().Calls(mem::Op::CreateOffscreen);
  huge->CreateDXImage();
  EXPECT_EQ(huge->ErrorResult(), "eCreateSurfaceKIM");
  EXPECT_EQ(mem::Control().Calls(mem::Op::CreateOffscreen), creates);
}

TEST(KimSetup, WithoutAParentEngineNothingCrashes) {
  SpriteDisplay d;
  // Created under the display's owner, so the destructor still deletes it, but with no engine
  // behind it.
  auto* s = new TKIM(&d.owner);  // never parented to the engine
  forms::TBitmap picture = PatternBitmap(8, 8);
  s->Picture()->SetGraphic(&picture);
  s->SetOriginalWidth(8);
  // Already the size setter reports the missing display, yet the size is still stored.
  EXPECT_EQ(s->ErrorResult(), "FDD==NULL");
  EXPECT_EQ(s->StretchWidth(), 8);
  s->SetErrorResult("");
  s->CreateDXImage();
  EXPECT_EQ(s->ErrorResult(), "FDD==NULL");
  s->SetErrorResult("");
  s->DrawImage();
  EXPECT_EQ(s->ErrorResult(), "FDD==NULL");
  // Restoring and closing without a display must simply return.
  s->RestoreSurface();
  s->CloseDXImage();
}

TEST(KimSetup, CreatingAgainAndClosingReleaseTheSurface) {
  SpriteDisplay d;
  TKIM* s = Sprite(d, 8, 8, 0, 0);
  // A second CreateDXImage releases the first surface: still only one extra surface.
  s->CreateDXImage();
  EXPECT_EQ(d.NewSurfaces(), 1);
  s->CloseDXImage();
  EXPECT_FALSE(s->Surface());
  EXPECT_EQ(d.NewSurfaces(), 0);
  s->DrawImage();  // closed is the same as built
  EXPECT_EQ(s->ErrorResult(), "eFpSurface==NULL");
  s->SetErrorResult("");
  // Restoring with no surface is not an error.
  s->RestoreSurface();
  EXPECT_EQ(s->ErrorResult(), "");
}

TEST(KimSetup, ClassNames) {
  SpriteDisplay d;
  TKIM* s = d.Make<TKIM>();
  EXPECT_STREQ(s->ClassName(), "TKIM");
  EXPECT_NE(dynamic_cast<forms::TImage*>(s), nullptr);
  // The defaults: 100 × 100, transparency and stretching off, and the engine is the parent Make
  // set.
  EXPECT_EQ(s->StretchWidth(), 100);
  EXPECT_EQ(s->OriginalHeight(), 100);
  EXPECT_FALSE(s->Transparency());
  EXPECT_FALSE(s->Stretching());
  EXPECT_EQ(s->ErrorResult(), "");
  EXPECT_EQ(s->Engine(), d.engine);
}

}  // namespace
}  // namespace sprites_test
