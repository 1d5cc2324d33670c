// The film-strip sprite on the in-memory display: frames cut from strips, their keys, restores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "SpriteDisplay.h"
#include "platform/forms/SysUtils.h"
#include "sprites/FilmSprite.h"
#include "support/Encoders.h"
#include "support/ExactColours.h"

namespace sprites_test {
namespace {

using sprites::TKMV;

// A distinct, never-black value for every pixel of strips up to 64 wide.
constexpr std::uint32_t StripPat(std::int32_t x, std::int32_t y) {
  // Never black because of the 0x010000 base, and distinct while x stays below 64: for example (3,
  // 2) gives 0x010000 + 128 + 3 = 0x010083, and no other pixel gets that value.
  return 0x010000u + static_cast<std::uint32_t>(y) * 64u + static_cast<std::uint32_t>(x);
}

// Pixels are packed row by row with no padding, so row r of frame n, for frame height h, is strip
// row n * h + r.
forms::TBitmap StripBitmap(std::int32_t width, std::int32_t height) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(width) * height);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) px[static_cast<std::size_t>(y) * width + x] = StripPat(x, y);
  forms::TBitmap b;
  b.SetPixels(width, height, std::move(px));
  return b;
}

// Set up as the scene's InitMovie does it, for a bitmap strip.
TKMV* Movie(SpriteDisplay& d, const forms::TGraphic& strip, std::int32_t frameHeight, std::int32_t x = 0,
            std::int32_t y = 0, bool stretching = false) {
  // The order matters: the graphic, stretching, position and frame height must all be set before
  // CreateDXMovie cuts the frames.
  TKMV* m = d.Make<TKMV>();
  m->Picture()->SetGraphic(&strip);
  m->SetStretching(stretching);
  m->SetShowX(x);
  m->SetShowY(y);
  m->SetYOffsetFrame(frameHeight);
  // Only a JPEG strip takes this branch. Its decoded bitmap goes to the sprite by SetFDibBitmap,
  // which keeps its own copy (see the properties test), so the local `decoded` may end here.
  if (auto* jpeg = dynamic_cast<const forms::TJPEGImage*>(m->Picture()->Graphic())) {
    forms::TJPEGImage decoded;
    decoded.Assign(*jpeg);
    decoded.DIBNeeded();
    m->SetFDibBitmap(&decoded.Bitmap());
  }
  m->CreateDXMovie();
  return m;
}

// Draws frame `n` on a cleared back surface and returns the surface.
Snapshot DrawFrame(SpriteDisplay& d, TKMV* m, std::int32_t n) {
  // Clearing first lets Shows compare the whole surface against a cleared one, so a stray pixel
  // anywhere shows up as a failure.
  d.Clear();
  m->SetNumberFrame(n);
  m->DrawMovie();
  return d.Back();
}

// True when the back surface shows rows [row0, row0 + h) of `strip` (w wide) at (x, y) and is
// cleared everywhere else.
::testing::AssertionResult Shows(SpriteDisplay& d, const Snapshot& got, const forms::TGraphic& strip,
                                 std::int32_t row0, std::int32_t w, std::int32_t h, std::int32_t x,
                                 std::int32_t y) {
  // The expected surface is a cleared one with a w by h block pasted at (x, y). The block is read
  // from the strip with its pitch, starting at row row0.
  Snapshot want = d.Cleared();
  const forms::TPixels p = strip.Pixels();
  for (std::int32_t r = 0; r < h; ++r)
    for (std::int32_t c = 0; c < w; ++c)
      want.At(x + c, y + r) = p.Data[static_cast<std::size_t>(row0 + r) * p.Pitch + c];
  // The cheap whole-surface comparison comes first. Only on a mismatch is the first differing
  // index found and turned into a point: index i is (i % width, i / width), so index 1030 on a
  // 1024-wide surface is (6, 1).
  if (got.pixels == want.pixels) return ::testing::AssertionSuccess();
  for (std::size_t i = 0; i < got.pixels.size(); ++i)
    if (got.pixels[i] != want.pixels[i])
      return ::testing::AssertionFailure()
             << "first difference at (" << i % got.width << ", " << i / got.width << "): " << std::hex
             << got.pixels[i] << " instead of " << want.pixels[i];
  // Reached only when every compared pixel matches but the vectors still differ, which means their
  // lengths differ.
  return ::testing::AssertionFailure() << "sizes differ";
}

TEST(KmvStrip, FramesAreTheStripsBandsAndLeftoverRowsAreNeverShown) {
  // 2548 = 52 × 49, so 52-row frames fill the strip exactly. With 50-row frames the count is 2548
  // / 50 = 50, and the last 48 rows belong to no frame.
  const forms::TBitmap strip = StripBitmap(52, 2548);
  struct Row {
    std::int32_t frameHeight, count;
  } rows[] = {{52, 49}, {50, 50}};
  for (const Row& r : rows) {
    SpriteDisplay d;
    TKMV* m = Movie(d, strip, r.frameHeight, 100, 200);
    EXPECT_EQ(m->ErrorResult(), "");
    ASSERT_EQ(m->CountFrame(), r.count);
    // Each frame gets exactly one offscreen surface.
    EXPECT_EQ(d.NewSurfaces(), r.count);
    for (std::int32_t n : {0, 1, r.count / 2, r.count - 1}) {
      const Snapshot got = DrawFrame(d, m, n);
      EXPECT_EQ(m->ErrorResult(), "");
      EXPECT_TRUE(Shows(d, got, strip, n * r.frameHeight, 52, r.frameHeight, 100, 200)) << "frame " << n;
    }
    // One past the last frame there is no surface.
    EXPECT_FALSE(m->Surface(r.count));
  }
}

// A strip of thousands of colours is held with a reduced palette of 256: every pixel shows within
// a few levels of its own colour. Keyed, its colours must stay exact (a key names one exact colour),
// so it is cut again with them.
TEST(KmvStrip, ManyColoursAreReducedUnlessTheFramesAreKeyed) {
  const forms::TBitmap strip = StripBitmap(52, 520);  // 27,040 colours
  SpriteDisplay d;
  testsupport::ReducedColours reduced;
  TKMV* m = Movie(d, strip, 52, 100, 200);
  ASSERT_EQ(m->CountFrame(), 10);
  const forms::TPixels p = strip.Pixels();
  for (std::int32_t n : {0, 9}) {
    const Snapshot got = DrawFrame(d, m, n);
    // `largest` is the biggest difference in any one byte (blue, green or red, at shifts 0, 8 and
    // 16) over the whole 52 × 52 frame.
    int largest = 0;
    for (std::int32_t y = 0; y < 52; ++y)
      for (std::int32_t x = 0; x < 52; ++x) {
        const std::uint32_t want = p.Data[static_cast<std::size_t>(n * 52 + y) * p.Pitch + x];
        for (int shift : {0, 8, 16})
          largest = std::max(largest, std::abs(static_cast<int>((got.At(100 + x, 200 + y) >> shift) & 0xFF) -
                                               static_cast<int>((want >> shift) & 0xFF)));
      }
    // The colours are close, within 12 levels, yet not exact: this confirms the reduced palette is
    // in use.
    EXPECT_LE(largest, 12) << "frame " << n;
    EXPECT_GT(largest, 0) << "frame " << n << " kept its exact colours";
  }
  // Turning on transparency cuts the frames again with exact colours, so each frame's top-left
  // pixel can serve as its key.
  m->SetTransparency(true);
  EXPECT_EQ(m->ErrorResult(), "");
  for (std::int32_t n : {0, 9}) {
    // Each frame's top-left pixel is its key: that one pixel shows what lay below.
    Snapshot got = DrawFrame(d, m, n);
    EXPECT_EQ(got.At(100, 200), kClear) << n;
    // The keyed pixel is patched back to its strip value, so the rest of the frame can be checked
    // for exact colours.
    got.At(100, 200) = p.Data[static_cast<std::size_t>(n * 52) * p.Pitch];
    EXPECT_TRUE(Shows(d, got, strip, n * 52, 52, 52, 100, 200)) << n;
  }
}

TEST(KmvStrip, EightBitBitmapStripNeedsNoDecodedBitmap) {
  std::vector<std::uint32_t> palette;
  // A grey ramp: index i maps to 0x010101 × i. The pixel index is (x + y) & 0xFF.
  for (std::uint32_t i = 0; i < 256; ++i) palette.push_back(0x010101u * i);
  const pictures_test::Bytes bmp = pictures_test::EncodeBmp(
      52, 2548, 8, [](int x, int y) { return static_cast<std::uint32_t>((x + y) & 0xFF); }, palette);
  SpriteDisplay d;
  TKMV* m = d.Make<TKMV>();
  // An 8-bit bitmap is loaded straight into the picture. No decoded bitmap is supplied, yet the
  // cut succeeds.
  m->Picture()->LoadFromData(bmp, "KMV3Weather");
  m->SetYOffsetFrame(52);
  m->CreateDXMovie();
  EXPECT_EQ(m->ErrorResult(), "");
  // 2548 / 52 gives 49 frames. The last one, 48, starts at strip row 2496.
  ASSERT_EQ(m->CountFrame(), 49);
  const Snapshot got = DrawFrame(d, m, 48);
  // The expectation is built from the graphic the picture holds, so the palette lookup is what is
  // being checked.
  EXPECT_TRUE(Shows(d, got, *m->Picture()->Graphic(), 48 * 52, 52, 52, 0, 0));
}

// Four-row frames. 800 and 803 rows both give 200 frames, since the 3 extra rows are dropped. 804
// rows would give 201 frames, so the cut is refused outright: no frames and no surfaces.
TEST(KmvStrip, AtMost200Frames) {
  struct Row {
    std::int32_t height;
    std::int32_t count;
    const char* error;
  } rows[] = {{800, 200, ""}, {803, 200, ""}, {804, 0, "TOO match sprites"}};
  for (const Row& r : rows) {
    SpriteDisplay d;
    const forms::TBitmap strip = StripBitmap(4, r.height);
    TKMV* m = Movie(d, strip, 4);
    EXPECT_EQ(m->ErrorResult(), r.error) << r.height;
    EXPECT_EQ(m->CountFrame(), r.count);
    EXPECT_EQ(d.NewSurfaces(), r.count);
    if (r.count) {
      // Frame 199 is the last allowed frame, starting at strip row 796.
      EXPECT_TRUE(Shows(d, DrawFrame(d, m, 199), strip, 199 * 4, 4, 4, 0, 0));
    }
  }
}

TEST(KmvStrip, UndefinedFrameHeight) {
  // Both a zero and a negative frame height are refused before any surface is made.
  for (std::int32_t height : {0, -52}) {
    SpriteDisplay d;
    const forms::TBitmap strip = StripBitmap(8, 64);
    TKMV* m = Movie(d, strip, height);
    EXPECT_EQ(m->ErrorResult(), "Not defined OriginalHeight") << height;
    EXPECT_EQ(m->CountFrame(), 0);
    EXPECT_EQ(d.NewSurfaces(), 0);
  }
}

TEST(KmvStrip, WithoutAParentEngineNothingCrashes) {
  SpriteDisplay d;
  // Built directly on the owner instead of through Make. Cutting, drawing and restoring must each
  // return quietly, with only the cut leaving an error text.
  auto* orphan = new TKMV(&d.owner);  // no engine as parent
  orphan->CreateDXMovie();
  EXPECT_EQ(orphan->ErrorResult(), "FDD==NULL");
  orphan->DrawMovie();
  orphan->RestoreSurfaces();
}

// --- JPEG strips --------------------------------------------------------------------------------

std::uint32_t Flame(int x, int y) {
  // Red rises by 20 for each 16-row band, and green steps every 8 columns. So frame n of a 16-row
  // cut has red 40 + 20n: 40 for frame 0, 220 for frame 9.
  return (static_cast<std::uint32_t>(40 + 20 * (y / 16)) << 16) |
         (static_cast<std::uint32_t>(8 * (x / 8)) << 8) | 0x10u;
}

// The JPEG is loaded without a decoded bitmap being handed over.
TEST(KmvJpeg, StripWithoutItsDecodedBitmapMakesNoSurfaces) {
  SpriteDisplay d;
  TKMV* m = d.Make<TKMV>();
  m->Picture()->LoadFromData(pictures_test::EncodeJpeg(32, 160, Flame), "KMV2flame1");
  m->SetYOffsetFrame(16);
  m->CreateDXMovie();
  EXPECT_EQ(m->ErrorResult(), "not loaded DIB BMP");
  // The frame count still comes from the height: 160 / 16 = 10. But no surface is made for any
  // frame.
  EXPECT_EQ(m->CountFrame(), 10);
  EXPECT_EQ(d.NewSurfaces(), 0);
  // Every frame of it is empty: a draw is refused like a blit from nothing.
  DrawFrame(d, m, 3);
  EXPECT_EQ(m->ErrorResult(), "Error FDDBACK->BltFast (MOV) err #DERR_INVALIDPARAMS");
}

TEST(KmvJpeg, FramesComeFromTheDecodedBitmapAndAreTheSameAfterARestore) {
  SpriteDisplay d;
  forms::TPicture picture;
  picture.LoadFromData(pictures_test::EncodeJpeg(32, 160, Flame), "KMV2flame1");
  // Going through Movie supplies the decoded bitmap, as the scene does.
  TKMV* m = Movie(d, *picture.Graphic(), 16, 300, 400);
  EXPECT_EQ(m->ErrorResult(), "");
  ASSERT_EQ(m->CountFrame(), 10);
  EXPECT_TRUE(m->DibLoaded());
  // Frames are compared against the decoded bitmap, not the Flame formula, so any JPEG loss does
  // not matter here.
  const forms::TBitmap& dib = *m->DibBitmap();
  std::vector<Snapshot> before;
  for (std::int32_t n = 0; n < 10; ++n) {
    before.push_back(DrawFrame(d, m, n));
    EXPECT_TRUE(Shows(d, before.back(), dib, n * 16, 32, 16, 300, 400)) << n;
  }
  // The picture's pixels are copied before the loss, so we can show afterwards that the restore
  // left them untouched.
  const forms::TPixels held = m->Picture()->Graphic()->Pixels();
  const std::vector<std::uint32_t> heldCopy(held.Data,
                                            held.Data + static_cast<std::size_t>(held.Pitch) * held.Height);

  // After the display is lost, a draw reports the lost surface.
  mem::Control().LoseDisplay();
  m->SetNumberFrame(0);
  m->DrawMovie();
  EXPECT_EQ(m->ErrorResult(), "Lost surface");
  // The primary is restored before the frames. The error text is cleared so the restore's own
  // result can be checked.
  d.RestorePrimary();
  m->SetErrorResult("");
  m->RestoreSurfaces();
  EXPECT_EQ(m->ErrorResult(), "");
  // Each refilled frame draws exactly as it did before the loss.
  for (std::int32_t n = 0; n < 10; ++n) EXPECT_TRUE(DrawFrame(d, m, n).pixels == before[n].pixels) << n;
  const forms::TPixels after = m->Picture()->Graphic()->Pixels();
  EXPECT_TRUE(std::equal(heldCopy.begin(), heldCopy.end(), after.Data));
}

// --- letting the picture go ---------------------------------------------------------------------

// A sprite that can read its strip again lets it go once the frames are cut, and reads it once
// more for each refill after a loss, with the same frames as before; a bitmap and a JPEG strip.
TEST(KmvPicture, IsLetGoOnceCutAndReadAgainForEachRefill) {
  // Both kinds of strip are 32 × 160. Cut into 16-row frames, each gives 10 frames.
  const pictures_test::Bytes jpeg = pictures_test::EncodeJpeg(32, 160, Flame);
  const forms::TBitmap bitmap = StripBitmap(32, 160);
  for (const bool isJpeg : {false, true}) {
    SCOPED_TRACE(isJpeg ? "JPEG strip" : "bitmap strip");
    SpriteDisplay d;
    int reads = 0;
    // The reader counts its calls. It either decodes the JPEG again or hands over the same bitmap.
    const auto read = [&](forms::TPicture& picture) {
      ++reads;
      if (isJpeg)
        picture.LoadFromData(jpeg, "KMV2flame1");
      else
        picture.SetGraphic(&bitmap);
    };
    forms::TPicture strip;  // decoded on its own: the sprite's picture shares no pixels with it
    read(strip);
    TKMV* m = d.Make<TKMV>();
    m->SetPictureReader(read);
    read(*m->Picture());
    // Reading the sprite's own picture here is setup, so the count is reset. From now on only
    // reads made by the sprite are counted.
    reads = 0;
    m->SetYOffsetFrame(16);
    // A JPEG strip needs its decoded bitmap in place before the cut, as in Movie.
    if (isJpeg) m->SetFDibBitmap(&static_cast<const forms::TJPEGImage*>(m->Picture()->Graphic())->Bitmap());
    m->CreateDXMovie();
    ASSERT_EQ(m->ErrorResult(), "");
    ASSERT_EQ(m->CountFrame(), 10);
    // Once the frames are cut, the picture and the decoded bitmap are both dropped. The strip's
    // size is still kept, and no read was needed for the cut.
    EXPECT_TRUE(m->PictureLetGo());
    EXPECT_EQ(m->Picture()->Graphic(), nullptr);
    EXPECT_TRUE(m->DibBitmap()->Empty());
    EXPECT_EQ(m->PictureWidth(), 32);
    EXPECT_EQ(m->PictureHeight(), 160);
    EXPECT_EQ(reads, 0);
    // For a JPEG the expected pixels come from the separately decoded strip's bitmap; for a bitmap
    // they come from the bitmap itself.
    const forms::TGraphic& shown = isJpeg
                                       ? static_cast<const forms::TGraphic&>(
                                             static_cast<const forms::TJPEGImage*>(strip.Graphic())->Bitmap())
                                       : bitmap;
    // Each loss and refill reads the strip once more and lets it go again afterwards, so `reads`
    // equals the number of losses so far.
    for (int loss = 1; loss <= 2; ++loss) {
      mem::Control().LoseDisplay();
      d.RestorePrimary();
      m->RestoreSurfaces();
      EXPECT_EQ(m->ErrorResult(), "");
      EXPECT_EQ(reads, loss);
      EXPECT_TRUE(m->PictureLetGo());
      EXPECT_TRUE(m->DibBitmap()->Empty());
      for (std::int32_t n = 0; n < 10; ++n)
        EXPECT_TRUE(Shows(d, DrawFrame(d, m, n), shown, n * 16, 32, 16, 0, 0))
            << "loss " << loss << " frame " << n;
    }
    // Cut again from the picture read once more.
    m->CreateDXMovie();
    // Cutting again after two refills also reads the strip, bringing the total to 3.
    EXPECT_EQ(reads, 3);
    EXPECT_TRUE(Shows(d, DrawFrame(d, m, 4), shown, 4 * 16, 32, 16, 0, 0));
  }
}

TEST(KmvPicture, WithoutAReaderThePictureStays) {
  SpriteDisplay d;
  const forms::TBitmap strip = StripBitmap(8, 40);
  TKMV* m = Movie(d, strip, 8);
  // With no reader set, the picture is kept after the cut.
  EXPECT_FALSE(m->PictureLetGo());
  ASSERT_NE(m->Picture()->Graphic(), nullptr);
  EXPECT_EQ(m->Picture()->Width(), 8);
}

TEST(KmvPicture, AStripThatCannotBeReadAgainRefillsBlackAndSaysWhy) {
  SpriteDisplay d;
  const forms::TBitmap strip = StripBitmap(8, 40);
  TKMV* m = d.Make<TKMV>();
  // The reader throws, as a failed reload would.
  m->SetPictureReader(
      [](forms::TPicture&) { throw forms::Exception("Cannot read picture 'KMV2flame1': out of memory"); });
  m->Picture()->SetGraphic(&strip);
  m->SetYOffsetFrame(8);
  m->CreateDXMovie();
  // The cut itself does not use the reader, so the picture is still let go.
  ASSERT_TRUE(m->PictureLetGo());
  mem::Control().LoseDisplay();
  d.RestorePrimary();
  m->RestoreSurfaces();
  // The exception's message becomes the error text of the restore.
  EXPECT_EQ(m->ErrorResult(), "Cannot read picture 'KMV2flame1': out of memory");
  for (std::int32_t n = 0; n < 5; ++n) {
    const Snapshot got = DrawFrame(d, m, n);
    // Every refilled frame is black: all 8 × 8 pixels at the origin are 0.
    for (std::int32_t y = 0; y < 8; ++y)
      for (std::int32_t x = 0; x < 8; ++x)
        ASSERT_EQ(got.pixels[static_cast<std::size_t>(y) * got.width + x], 0u) << n;
  }
}

// --- stretching ---------------------------------------------------------------------------------

TEST(KmvStretching, At1024x768FramesAreDrawnOneToOne) {
  SpriteDisplay d;
  const forms::TBitmap strip = StripBitmap(52, 520);
  TKMV* m = Movie(d, strip, 52, 418, 252, true);
  // On the default display, stretching leaves both size and position as they are.
  EXPECT_EQ(m->StretchWidth(), 52);
  EXPECT_EQ(m->StretchHeight(), 52);
  EXPECT_EQ(m->GetShowX(), 418);
  EXPECT_EQ(m->FrameWidth(), 52);
  EXPECT_TRUE(Shows(d, DrawFrame(d, m, 7), strip, 7 * 52, 52, 52, 418, 252));
}

TEST(KmvStretching, At800x600FramesAreScaledAndPlaced) {
  SpriteDisplay d(800, 600);
  const forms::TBitmap strip = StripBitmap(52, 520);
  TKMV* m = Movie(d, strip, 52, 512, 384, true);
  // The position is scaled by the display: 512 × 800 / 1024 = 400 and 384 × 600 / 768 = 300.
  EXPECT_EQ(m->GetShowX(), 400);
  EXPECT_EQ(m->GetShowY(), 300);
  EXPECT_EQ(m->StretchWidth(), 40);   // 52 × 800 / 1024 = 40.6
  EXPECT_EQ(m->StretchHeight(), 40);  // 52 × 600 / 768 = 40.6
  const Snapshot got = DrawFrame(d, m, 2);
  // Frame 2 starts at strip row 104. Its top-left pixel lands on the scaled position.
  EXPECT_EQ(got.At(400, 300), StripPat(0, 104));
  // The last source pixel, (51, 155), lands on the last destination pixel, 40 − 1 = 39 past the
  // origin on each axis.
  EXPECT_EQ(got.At(439, 339), StripPat(51, 104 + 51));
  // One column further on, nothing is drawn.
  EXPECT_EQ(got.At(440, 300), kClear);
}

// --- transparency -------------------------------------------------------------------------------

TEST(KmvTransparency, EachFramesTopLeftPixelIsItsKey) {
  // Frame 0: black corner, so black is transparent. Frame 1: dark grey corner with black in it,
  // so the grey is transparent and the black is drawn.
  const std::uint32_t grey = 0x202020;
  // A 4 × 8 strip cut into 4-row frames: frame 0 is rows 0 to 3 and frame 1 is rows 4 to 7. All
  // pixels not set below are 0x777777.
  std::vector<std::uint32_t> px(4 * 8, 0x777777);
  px[0] = 0x000000;
  px[1] = 0x000000;
  px[2] = grey;
  // Index 4 × 4 is row 4, column 0: the top-left corner of frame 1.
  px[4 * 4 + 0] = grey;
  px[4 * 4 + 1] = 0x000000;
  px[4 * 4 + 2] = grey;
  forms::TBitmap strip;
  strip.SetPixels(4, 8, px);
  SpriteDisplay d;
  TKMV* m = Movie(d, strip, 4, 10, 10);
  // Given CLR_INVALID, the match returns the surface's own top-left colour: black for frame 0,
  // grey for frame 1.
  EXPECT_EQ(m->DDColorMatch(m->Surface(0), text::CLR_INVALID), 0u);
  EXPECT_EQ(m->DDColorMatch(m->Surface(1), text::CLR_INVALID), grey);
  m->SetTransparency(true);
  EXPECT_TRUE(m->Transparency());
  EXPECT_EQ(m->ErrorResult(), "");

  // In frame 0 both black pixels match the key and show the cleared surface, while the grey is
  // drawn.
  Snapshot f0 = DrawFrame(d, m, 0);
  EXPECT_EQ(f0.At(10, 10), kClear);
  EXPECT_EQ(f0.At(11, 10), kClear);
  EXPECT_EQ(f0.At(12, 10), grey);
  EXPECT_EQ(f0.At(13, 10), 0x777777u);
  // In frame 1 the grey pixels are keyed out, and the black one is drawn because it is not the
  // key.
  Snapshot f1 = DrawFrame(d, m, 1);
  EXPECT_EQ(f1.At(10, 10), kClear);
  EXPECT_EQ(f1.At(11, 10), 0x000000u);
  EXPECT_EQ(f1.At(12, 10), kClear);
  EXPECT_EQ(f1.At(13, 10), 0x777777u);

  m->SetTransparency(false);
  // With transparency off, the key pixel is drawn again.
  EXPECT_EQ(DrawFrame(d, m, 1).At(10, 10), grey);
}

TEST(KmvTransparency, ColourMatchOfAGivenColourLeavesTheSurfaceAsItWas) {
  SpriteDisplay d;
  const forms::TBitmap strip = StripBitmap(4, 8);
  TKMV* m = Movie(d, strip, 4);
  // Given a colour, the match returns it packed as 0xRRGGBB, and the surface's corner pixel keeps
  // its strip value.
  EXPECT_EQ(m->DDColorMatch(m->Surface(1), text::RGB(0x12, 0x34, 0x56)), 0x123456u);
  EXPECT_EQ(Read(m->Surface(1)).At(0, 0), StripPat(0, 4));
  // When the offscreen lock fails, the match gives all ones instead of a colour.
  mem::Control().Fail(mem::Op::Lock, {DDERR_GENERIC, 1, 0, mem::kOffscreen});
  EXPECT_EQ(m->DDColorMatch(m->Surface(1), text::CLR_INVALID), 0xFFFFFFFFu);
}

TEST(KmvTransparency, WithoutFramesNothingHappens) {
  SpriteDisplay d;
  TKMV* m = d.Make<TKMV>();
  m->SetTransparency(true);
  // There are no frames to key, so the flag stays off and no error is set.
  EXPECT_FALSE(m->Transparency());
  EXPECT_EQ(m->ErrorResult(), "");
  m->DrawMovie();  // built: draws nothing and reports nothing
  EXPECT_EQ(m->ErrorResult(), "");
}

TEST(KmvTransparency, RefusedKeyLosesOnlyThatFrame) {
  SpriteDisplay d;
  const forms::TBitmap strip = StripBitmap(6, 18);
  TKMV* m = Movie(d, strip, 6, 20, 20);
  // An 18-row strip with 6-row frames gives 3 frames.
  ASSERT_EQ(m->CountFrame(), 3);
  // The key is refused for one frame, frame 1. Only that frame's surface is dropped, and the
  // transparency flag is still set.
  mem::Control().Fail(mem::Op::SetColorKey, {DDERR_GENERIC, 1, 1, mem::kOffscreen});
  m->SetTransparency(true);
  EXPECT_EQ(m->ErrorResult(), "Error SetColorKey (ANI)");
  EXPECT_TRUE(m->Transparency());
  EXPECT_FALSE(m->Surface(1));
  EXPECT_EQ(d.NewSurfaces(), 2);
  for (std::int32_t n : {0, 2}) {
    m->SetErrorResult("");
    const Snapshot got = DrawFrame(d, m, n);
    EXPECT_EQ(m->ErrorResult(), "");
    EXPECT_EQ(got.At(20, 20), kClear) << n;  // its own corner colour is its key
    EXPECT_EQ(got.At(21, 20), StripPat(1, n * 6)) << n;
    EXPECT_EQ(got.At(25, 25), StripPat(5, n * 6 + 5)) << n;
  }
  // The dropped frame draws nothing and reports the same refused blit as an out-of-range frame.
  EXPECT_TRUE(DrawFrame(d, m, 1).pixels == d.Cleared().pixels);
  EXPECT_EQ(m->ErrorResult(), "Error FDDBACK->BltFast (MOV) err #DERR_INVALIDPARAMS");
}

// --- frames that are not there ------------------------------------------------------------------

TEST(KmvFrames, OutOfRangeOrEmptyFramesDrawNothingAndAreReportedAsRefusedBlits) {
  SpriteDisplay d;
  const forms::TBitmap strip = StripBitmap(8, 40);
  TKMV* m = Movie(d, strip, 8, 5, 5);
  ASSERT_EQ(m->CountFrame(), 5);
  const int blits = mem::Control().Calls(mem::Op::BltFast);
  // The numbers include negative values, exactly the count, the 200-frame limit and the smallest
  // int. All of these draw nothing.
  for (std::int32_t n : {-1, 5, 199, 200, 100000, -2147483647 - 1}) {
    m->SetErrorResult("");
    EXPECT_TRUE(DrawFrame(d, m, n).pixels == d.Cleared().pixels) << n;
    EXPECT_EQ(m->ErrorResult(), "Error FDDBACK->BltFast (MOV) err #DERR_INVALIDPARAMS") << n;
  }
  // The refused-blit error is reported without any blit being made.
  EXPECT_EQ(mem::Control().Calls(mem::Op::BltFast), blits);
  // Off the screen it is not even looked at.
  m->SetShowX(1023);
  m->SetErrorResult("");
  DrawFrame(d, m, 7);
  // With x at 1023 the frame is skipped before its number is checked, so even frame 7 sets no
  // error.
  EXPECT_EQ(m->ErrorResult(), "");
}

TEST(KmvFrames, AFailedFrameLeavesOnlyItselfEmpty) {
  struct Row {
    mem::Op op;
    const char* text;
  } rows[] = {{mem::Op::CreateOffscreen, "Error CreateSurfaceMOV"},
              {mem::Op::GetDC, "Error FpSurface->GetDC (MOV)"}};
  for (const Row& r : rows) {
    SpriteDisplay d;
    const forms::TBitmap strip = StripBitmap(8, 40);
    // The failure hits a single offscreen call. The results show it is frame 2's.
    mem::Control().Fail(r.op, {DDERR_GENERIC, 1, 2, mem::kOffscreen});
    TKMV* m = Movie(d, strip, 8, 5, 5);
    EXPECT_EQ(m->ErrorResult(), r.text);
    ASSERT_EQ(m->CountFrame(), 5);
    EXPECT_FALSE(m->Surface(2));
    // Only frame 2 is lost. The other four frames are made and draw normally.
    EXPECT_EQ(d.NewSurfaces(), 4);
    for (std::int32_t n : {0, 1, 3, 4})
      EXPECT_TRUE(Shows(d, DrawFrame(d, m, n), strip, n * 8, 8, 8, 5, 5)) << n;
  }
}

TEST(KmvFrames, CutOnBothSidesWhenWiderThanTheScreen) {
  SpriteDisplay d(40, 30);
  const forms::TBitmap strip = StripBitmap(60, 20);
  // The display is 40 × 30 and the strip is 60 wide, so 2 frames of 10 rows. At x = −5 the left 5
  // columns fall off screen, and at y = 25 only part of the frame fits.
  TKMV* m = Movie(d, strip, 10, -5, 25);
  const Snapshot got = DrawFrame(d, m, 1);
  Snapshot want = d.Cleared();
  // Screen column x shows strip column x + 5. Only columns 0 to 38 are drawn, so screen column 39
  // stays clear, like row 29.
  for (std::int32_t y = 0; y < 4; ++y)  // rows 25 … 28: the last row (29) is never drawn
    for (std::int32_t x = 0; x < 39; ++x) want.At(x, 25 + y) = StripPat(x + 5, 10 + y);
  EXPECT_TRUE(got.pixels == want.pixels);
  EXPECT_EQ(m->ErrorResult(), "");
}

// --- restore and close ------------------------------------------------------------------------

TEST(KmvRestore, StopsAtTheFirstRefusedRestore) {
  SpriteDisplay d;
  const forms::TBitmap strip = StripBitmap(8, 40);
  TKMV* m = Movie(d, strip, 8);
  mem::Control().LoseDisplay();
  d.RestorePrimary();
  mem::Control().Fail(mem::Op::Restore, {DDERR_GENERIC, 1, 2, mem::kOffscreen});
  // The count is taken before the restore, so only this restore's calls are measured.
  const int restores = mem::Control().Calls(mem::Op::Restore, mem::kOffscreen);
  m->RestoreSurfaces();
  EXPECT_EQ(m->ErrorResult(), "Can't restore surface TKMV");
  // Frames 0, 1 and 2 were tried. The third refusal stops the loop, so frames 3 and 4 are never
  // tried.
  EXPECT_EQ(mem::Control().Calls(mem::Op::Restore, mem::kOffscreen) - restores, 3);
  for (std::int32_t n : {0, 1}) EXPECT_TRUE(Shows(d, DrawFrame(d, m, n), strip, n * 8, 8, 8, 0, 0)) << n;
  // Frame 2 was refused, so frame 3 is the first frame the loop never reached.
  DrawFrame(d, m, 3);  // never restored: its surface is still lost
  EXPECT_EQ(m->ErrorResult(), "Lost surface");
}

TEST(KmvRestore, ADeviceContextFailureEmptiesThatFrameAndGoesOn) {
  SpriteDisplay d;
  const forms::TBitmap strip = StripBitmap(8, 40);
  TKMV* m = Movie(d, strip, 8);
  mem::Control().LoseDisplay();
  d.RestorePrimary();
  // The device context fails for frame 1 during the refill.
  mem::Control().Fail(mem::Op::GetDC, {DDERR_GENERIC, 1, 1, mem::kOffscreen});
  m->RestoreSurfaces();
  EXPECT_EQ(m->ErrorResult(), "Error FpSurface->GetDC (RestoreSurfaces)");
  // That frame's surface is dropped, and the loop goes on to refill the remaining frames.
  EXPECT_FALSE(m->Surface(1));
  for (std::int32_t n : {0, 2, 3, 4})
    EXPECT_TRUE(Shows(d, DrawFrame(d, m, n), strip, n * 8, 8, 8, 0, 0)) << n;
  m->SetErrorResult("");
  // A second restore passes over the dropped frame and sets no error.
  m->RestoreSurfaces();  // the empty entry is skipped
  EXPECT_EQ(m->ErrorResult(), "");
}

TEST(KmvClose, ReleasesEveryFrameAndKeepsTheCount) {
  SpriteDisplay d;
  const forms::TBitmap strip = StripBitmap(8, 40);
  TKMV* m = Movie(d, strip, 8);
  // The second cut releases the first five surfaces, so the total stays 5, not 10.
  m->CreateDXMovie();  // cut again: the first frames are not leaked
  EXPECT_EQ(d.NewSurfaces(), 5);
  m->CloseDXMovie();
  // Closing releases every surface.
  EXPECT_EQ(d.NewSurfaces(), 0);
  // The frame count survives the close. Drawing and restoring afterwards find no surfaces and
  // report nothing.
  EXPECT_EQ(m->CountFrame(), 5);
  m->SetErrorResult("");
  m->DrawMovie();
  m->RestoreSurfaces();
  EXPECT_EQ(m->ErrorResult(), "");
}

TEST(KmvProperties, DefaultsAndTheDecodedBitmapCopy) {
  SpriteDisplay d;
  TKMV* m = d.Make<TKMV>();
  EXPECT_STREQ(m->ClassName(), "TKMV");
  // Stretch size defaults to 100 in each direction. Frame height and frame number both start at 0.
  EXPECT_EQ(m->StretchWidth(), 100);
  EXPECT_EQ(m->StretchHeight(), 100);
  EXPECT_EQ(m->GetYOffsetFrame(), 0);
  EXPECT_EQ(m->GetNumberFrame(), 0);
  EXPECT_FALSE(m->DibLoaded());
  ASSERT_NE(m->DibBitmap(), nullptr);
  EXPECT_TRUE(m->DibBitmap()->Empty());
  // Passing null leaves no decoded bitmap loaded.
  m->SetFDibBitmap(nullptr);
  EXPECT_FALSE(m->DibLoaded());
  forms::TBitmap b = StripBitmap(3, 3);
  m->SetFDibBitmap(&b);
  EXPECT_TRUE(m->DibLoaded());
  // Changing the source after the hand-over leaves the sprite's copy as it was.
  b.ScanLine(0)[0] = 0;  // a copy: the original may change
  EXPECT_EQ(m->DibBitmap()->ScanLine(0)[0], StripPat(0, 0));
}

}  // namespace
}  // namespace sprites_test
