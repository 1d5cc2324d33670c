// What the still-image and the film-strip sprite do alike, for both kinds from one table: the
// message a refused copy gives, and the engine's missing objects told in order at set-up.
#include <gtest/gtest.h>

#include <string>

#include "SpriteDisplay.h"
#include "sprites/FilmSprite.h"
#include "sprites/StillSprite.h"

namespace sprites_test {
namespace {

// An 8 × 8 picture at (5, 5).
struct StillKind {
  using Sprite = sprites::TKIM;
  // kTag is the word the sprite puts in parentheses in its copy error, so the first test builds
  // each kind's expected text from it.
  static constexpr const char* kTag = "BMP";
  // The picture and position are set before CreateDXImage, and the sprite comes from the
  // SpriteDisplay, so every test gets a fully set-up sprite from one call.
  static Sprite* Make(SpriteDisplay& d) {
    Sprite* s = d.Make<Sprite>();
    forms::TBitmap picture = PatternBitmap(8, 8);
    s->Picture()->SetGraphic(&picture);
    s->SetShowX(5);
    s->SetShowY(5);
    s->CreateDXImage();
    return s;
  }
  // The first test arms a failing BltFast and then calls this, expecting the refusal to show in
  // the sprite's error fields.
  static void Draw(Sprite* s) { s->DrawImage(); }
  // For the still image, a sprite with no surface counts as empty.
  static bool Empty(Sprite* s) { return !s->Surface(); }
};

// A strip of two 8 × 8 frames at (5, 5), showing its first.
struct FilmKind {
  using Sprite = sprites::TKMV;
  static constexpr const char* kTag = "MOV";
  static Sprite* Make(SpriteDisplay& d) {
    Sprite* m = d.Make<Sprite>();
    forms::TBitmap strip = PatternBitmap(8, 16);
    m->Picture()->SetGraphic(&strip);
    m->SetShowX(5);
    m->SetShowY(5);
    // Frames 8 rows apart in a 16-row strip give two frames, 0 and 1.
    m->SetYOffsetFrame(8);
    m->CreateDXMovie();
    return m;
  }
  static void Draw(Sprite* m) {
    // Frame 0 is chosen before every draw so that the copy always comes from a frame that exists.
    m->SetNumberFrame(0);
    m->DrawMovie();
  }
  // For the film strip, a sprite counting no frames counts as empty.
  static bool Empty(Sprite* m) { return m->CountFrame() == 0; }
};

// Each kind supplies Sprite, kTag, Make, Draw and Empty, and each typed test runs once per kind in
// Kinds.
template <class Kind>
class SpriteKinds : public ::testing::Test {};
using Kinds = ::testing::Types<StillKind, FilmKind>;
TYPED_TEST_SUITE(SpriteKinds, Kinds);

TYPED_TEST(SpriteKinds, ARefusedCopyIsNamedAfterTheHash) {
  // For the still kind this is "Error FDDBACK->BltFast (BMP) err #", and the name of the code
  // follows it.
  const std::string error = std::string("Error FDDBACK->BltFast (") + TypeParam::kTag + ") err #";
  // DDERR_SURFACELOST expects "Lost surface" rather than the prefix, and E_FAIL and
  // DDERR_OUTOFMEMORY expect the prefix with nothing after the hash.
  struct Row {
    HRESULT code;
    std::string text;
  } rows[] = {
      {DDERR_UNSUPPORTED, error + "DDERR_UNSUPPORTED"},
      {DDERR_GENERIC, error + "DDERR_GENERIC"},
      {DDERR_INVALIDPARAMS, error + "DERR_INVALIDPARAMS"},
      {DDERR_EXCEPTION, error + "DDERR_EXCEPTION"},
      {DDERR_INVALIDOBJECT, error + "DDERR_INVALIDOBJECT"},
      {DDERR_INVALIDRECT, error + "DDERR_INVALIDRECT"},
      {DDERR_SURFACEBUSY, error + "DDERR_SURFACEBUSY"},
      {DDERR_NOBLTHW, error + "DDERR_NOBLTHW"},
      {DDERR_SURFACELOST, "Lost surface"},
      {E_FAIL, error},
      {DDERR_OUTOFMEMORY, error},
  };
  SpriteDisplay d;
  auto* s = TypeParam::Make(d);
  // A new sprite holds no error, so each later message can only come from the failure armed for
  // that row.
  ASSERT_EQ(s->ErrorResult(), "");
  forms::TObject* sender = nullptr;
  int raised = 0;
  // The captures let the checks after the loop show one OnError call per refused copy, with the
  // sprite as sender.
  s->OnError = [&](forms::TObject* who) {
    sender = who;
    ++raised;
  };
  for (const Row& r : rows) {
    // This arms BltFast in the memory backend to fail with the row's code.
    mem::Control().Fail(mem::Op::BltFast, {r.code, 1, 0, mem::kBack});
    // The clear comes before each draw, so the pixel check below shows that nothing from the
    // refused copy reached the back buffer.
    d.Clear();
    TypeParam::Draw(s);
    EXPECT_EQ(s->ErrorResult(), r.text);
    // The row's text is streamed so that a failure names the code under test.
    EXPECT_EQ(s->LastResult(), ResultOf(r.code)) << r.text;
    // (5, 5) is the sprite's top-left corner, so kClear there means no pixel was copied.
    EXPECT_EQ(d.Back().At(5, 5), kClear) << r.text;
  }
  EXPECT_EQ(sender, s);
  // This holds 11 for the 11 rows.
  EXPECT_EQ(raised, static_cast<int>(std::size(rows)));
}

TYPED_TEST(SpriteKinds, MissingEngineObjectsAreReportedInOrderAndMakeNoSurface) {
  SpriteDisplay d;
  // Each row empties exactly one of the device, the back surface and the primary surface, and
  // expects the message naming that one.
  struct Row {
    bool dd, back, prim;
    const char* text;
  } rows[] = {{false, true, true, "FDD==NULL"},
              {true, false, true, "FDDBACK==NULL"},
              {true, true, false, "FDDPRIM==NULL"}};
  for (const Row& r : rows) {
    // A default-made Display or Surface empties that slot of the engine; otherwise the
    // SpriteDisplay's own object goes back.
    d.engine->DisplayDevice() = r.dd ? d.dd : display::Display{};
    d.engine->BackSurface() = r.back ? d.back : display::Surface{};
    d.engine->PrimarySurface() = r.prim ? d.prim : display::Surface{};
    // A new sprite per row keeps a surface from an earlier row from hiding the failure.
    auto* s = TypeParam::Make(d);
    EXPECT_EQ(s->ErrorResult(), r.text);
    EXPECT_TRUE(TypeParam::Empty(s)) << r.text;
    // A count of 0 shows that the missing object is caught before any surface is made.
    EXPECT_EQ(d.NewSurfaces(), 0) << r.text;
  }
  // The last row left the primary surface empty, so all three are put back after the loop.
  d.engine->DisplayDevice() = d.dd;
  d.engine->BackSurface() = d.back;
  d.engine->PrimarySurface() = d.prim;
}

}  // namespace
}  // namespace sprites_test
