#pragma once
// What the still-image sprite TKIM and the film-strip sprite TKMV share: a picture control that is
// a child of the engine, from which it borrows the display object and the primary and back
// surfaces; its place on the screen (scaled from the design space, 1024 × 768 or a wider canvas, when
// stretching); the blit's flags and result; the error text with its event; and how long the decoded picture
// is kept.
//
// The picture's pixels are needed only to fill the surfaces. A sprite told how to read its
// picture again (a built-in picture, whose bytes live in the program) lets the decoded picture go
// as soon as its surfaces are filled and reads it again only to refill them after the display lost
// them, so the pixels are held once, in the surfaces. Without a reader the picture stays, as a
// picture control's does.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/SurfaceUser.h"
#include "platform/display/Draw.h"
#include "platform/forms/ExtCtrls.h"

namespace engine {
class TKss;
}

namespace sprites {

class TSprite : public forms::TImage, public engine::TKssSurfaceUser {
 public:
  explicit TSprite(forms::TComponent* AOwner) : forms::TImage(AOwner), engine::TKssSurfaceUser(this) {}

  // --- published properties ---
  bool Transparency() const { return FTransparency; }

  std::int32_t ShowX() const { return FShowX; }
  std::int32_t ShowY() const { return FShowY; }
  std::int32_t GetShowX() const { return FShowX; }
  std::int32_t GetShowY() const { return FShowY; }
  // With Stretching on, the design-space value scaled to the engine's screen size.
  void SetShowX(std::int32_t Value);
  void SetShowY(std::int32_t Value);

  bool Stretching() const { return FStretching; }
  void SetStretching(bool Value) { FStretching = Value; }
  std::int32_t StretchWidth() const { return FStretchWidth; }
  std::int32_t StretchHeight() const { return FStretchHeight; }
  void SetStretchWidth(std::int32_t Value) { FStretchWidth = Value; }
  void SetStretchHeight(std::int32_t Value) { FStretchHeight = Value; }

  // How to read the picture again into the given holder; it throws forms::Exception when it cannot.
  using PictureReader = std::function<void(forms::TPicture&)>;
  void SetPictureReader(PictureReader Reader) { FPictureReader = std::move(Reader); }
  // True while the decoded picture is let go (its size is still known).
  bool PictureLetGo() const { return FPictureLetGo && !Picture()->Graphic(); }
  // The picture's size, also while it is let go.
  std::int32_t PictureWidth() const { return PictureLetGo() ? FLetGoWidth : Picture()->Width(); }
  std::int32_t PictureHeight() const { return PictureLetGo() ? FLetGoHeight : Picture()->Height(); }

  const std::string& ErrorResult() const { return FErrorResult; }
  std::string GetErrorResult() const { return FErrorResult; }
  void SetErrorResult(const std::string& Value) { FErrorResult = Value; }

  forms::TNotifyEvent OnError;

  // --- what the engine, the gadgets and the tests look at ---
  engine::TKss* Engine() const;  // the parent, when it is an engine
  display::Result LastResult() const { return FResult; }
  // Whether the picture is copied with black (its key) left out.
  bool KeyedCopy() const { return FKeyed; }

 protected:
  // Stores the text (a + b) as ErrorResult, then raises OnError with the sprite as sender.
  void Report(std::string_view a, std::string_view b = {});
  // A design-space value on the engine's screen, along the width or the height. Without an engine
  // the value stays as it is and the missing display is reported.
  std::int32_t ToScreen(std::int32_t Value, bool Horizontal);
  // Takes the engine's display object and surfaces; false (reported) at the first one missing.
  bool BorrowDisplay();
  // Once the surfaces are filled: lets the decoded picture go when it can be read again.
  virtual void LetPictureGo();
  // Before the surfaces are filled: reads the picture again when it was let go. False, with the
  // reader's error reported, when that fails; the sprite then has no picture to fill them from.
  virtual bool TakePictureBack();
  engine::TKss* FKss = nullptr;
  // The engine's display and surfaces, borrowed: they stay the engine's, and are empty once it
  // has closed the display.
  display::Display* FDD = nullptr;
  display::Surface* FDDBACK = nullptr;
  display::Surface* FDDPRIM = nullptr;
  display::Result FResult = display::Result::Ok;
  std::string FErrorResult;
  std::int32_t FShowX = 0, FShowY = 0;
  display::Rect FSrcRect{};  // the source extent: left and top always 0
  bool FKeyed = false;
  bool FTransparency = false;
  std::int32_t FStretchWidth = 100, FStretchHeight = 100;
  bool FStretching = false;
  PictureReader FPictureReader;
  bool FPictureLetGo = false;
  std::int32_t FLetGoWidth = 0, FLetGoHeight = 0;
};

}  // namespace sprites
