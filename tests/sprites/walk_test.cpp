// The engine reaches the sprites it owns through its form: closing the display releases their
// surfaces, and a restore after a display loss refills them.
#include <gtest/gtest.h>

#include "SpriteDisplay.h"
#include "platform/forms/Forms.h"
#include "sprites/FilmSprite.h"
#include "sprites/StillSprite.h"

namespace sprites_test {
namespace {

TEST(EngineWalk, CloseAndRestoreReachStillAndFilmStripSprites) {
  testsupport::KeepExactColours();  // the frames are compared with their strip pixel for pixel
  UseBackend(BackendKind::Memory);
  // The memory backend is reset before and after, so the live counts checked below cover only this
  // test.
  mem::Control().Reset();
  {
    // The form lives in this block, so it and everything it owns are gone before the final Reset.
    forms::TForm form(nullptr);
    // The form owns the engine, and the sprites below are made on the same form and parented to
    // kss.
    auto* kss = new engine::TKss(&form);
    kss->SetWidthScreen(1024);
    kss->SetHeightScreen(768);
    ASSERT_EQ(display::Display::Open(nullptr, &kss->DisplayDevice()), Result::Ok);
    ASSERT_EQ(kss->DisplayDevice().TakeWindow(nullptr), Result::Ok);
    ASSERT_EQ(kss->DisplayDevice().SetMode(1024, 768, 32), Result::Ok);
    ASSERT_EQ(kss->DisplayDevice().OpenChain(&kss->PrimarySurface()), Result::Ok);
    ASSERT_EQ(kss->PrimarySurface().BackBuffer(&kss->BackSurface()), Result::Ok);
    // The count for the primary and back chain is kept, so that the sprites' surfaces can be
    // counted apart from it.
    const int chain = mem::Control().LiveSurfaces();

    auto* still = new sprites::TKIM(&form);
    still->SetParent(kss);
    forms::TBitmap picture = PatternBitmap(30, 20);
    still->Picture()->SetGraphic(&picture);
    still->SetShowX(5);
    still->SetShowY(6);
    still->CreateDXImage();
    auto* movie = new sprites::TKMV(&form);
    movie->SetParent(kss);
    // A 10 × 40 strip with frames 10 rows apart has four frames, which is why four surfaces are
    // checked after the close.
    forms::TBitmap strip = PatternBitmap(10, 40);
    movie->Picture()->SetGraphic(&strip);
    movie->SetShowX(100);
    movie->SetYOffsetFrame(10);
    movie->CreateDXMovie();
    // That makes five surfaces: one for the still image and one for each of the four frames.
    ASSERT_EQ(mem::Control().LiveSurfaces() - chain, 5);

    // After a display loss, IsLostRestore must refill the sprite surfaces, and the draws below
    // check their contents.
    mem::Control().LoseDisplay();
    kss->IsLostRestore();
    ASSERT_EQ(kss->BackSurface().Fill(kClear), Result::Ok);
    still->DrawImage();
    // Frame 3 covers strip rows 30 to 39, so at x 100 its corners (100, 0) and (109, 9) match
    // Pat(0, 30) and Pat(9, 39).
    movie->SetNumberFrame(3);
    movie->DrawMovie();
    EXPECT_EQ(still->ErrorResult(), "");
    EXPECT_EQ(movie->ErrorResult(), "");
    const Snapshot back = Read(kss->BackSurface());
    EXPECT_EQ(back.At(5, 6), Pat(0, 0));
    // The 30 × 20 picture at (5, 6) ends at (34, 25), which holds its last pixel, (29, 19).
    EXPECT_EQ(back.At(34, 25), Pat(29, 19));
    EXPECT_EQ(back.At(100, 0), Pat(0, 30));
    EXPECT_EQ(back.At(109, 9), Pat(9, 39));

    // Closing must release every sprite surface and the device, leaving no live surface or display
    // in the backend.
    kss->CloseDirectDraw();
    EXPECT_FALSE(still->Surface());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(movie->Surface(i));
    EXPECT_FALSE(kss->DisplayDevice());
    EXPECT_EQ(mem::Control().LiveSurfaces(), 0);
    EXPECT_EQ(mem::Control().LiveDisplays(), 0);
  }
  mem::Control().Reset();
}

}  // namespace
}  // namespace sprites_test
