/*
 * Shared sprite plumbing. ToScreen and BorrowDisplay each look the engine up again through
 * Engine() and keep it in FKss. Every failure goes through Report, which stores the text and
 * raises OnError. LetPictureGo runs once the surfaces are filled and TakePictureBack runs before
 * they are filled; each does something only when a picture reader is set.
 */
#include "sprites/Sprite.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/Engine.h"
#include "platform/forms/SysUtils.h"
#include "sprites/Cut.h"

namespace sprites {

engine::TKss* TSprite::Engine() const {
  // The engine's class name is its own (no class derived from it may change it).
  forms::TControl* parent = Parent();
  // A parent with any other class name gives nullptr, and callers then report "FDD==NULL" instead
  // of using a wrong control.
  if (parent == nullptr || std::strcmp(parent->ClassName(), "TKss") != 0) return nullptr;
  return static_cast<engine::TKss*>(parent);
}

void TSprite::Report(std::string_view a, std::string_view b) {
  // assign/append reuse the text's storage: a sprite that fails every frame does not allocate anew.
  FErrorResult.assign(a).append(b);
  if (OnError) OnError(this);
}

std::int32_t TSprite::ToScreen(std::int32_t Value, bool Horizontal) {
  // Without an engine the value comes back unscaled, so ShowX or ShowY set before the sprite has
  // an engine parent stay in design units.
  FKss = Engine();
  if (!FKss) {
    Report("FDD==NULL");
    return Value;
  }
  // The width scales against the engine's own design width, while the height always scales against
  // the fixed kDesignHeight.
  return Horizontal ? Scaled(Value, FKss->WidthScreen(), FKss->DesignWidth())
                    : Scaled(Value, FKss->HeightScreen(), kDesignHeight);
}

void TSprite::SetShowX(std::int32_t Value) {
  FShowX = FStretching ? ToScreen(Value, true) : Value;
}

void TSprite::SetShowY(std::int32_t Value) {
  FShowY = FStretching ? ToScreen(Value, false) : Value;
}

bool TSprite::BorrowDisplay() {
  FKss = Engine();
  // Each pointer is taken only after the one before it was found; the first one missing is
  // reported and ends the call with false.
  FDD = FKss && FKss->DisplayDevice() ? &FKss->DisplayDevice() : nullptr;
  if (!FDD) {
    Report("FDD==NULL");
    return false;
  }
  FDDBACK = FKss->BackSurface() ? &FKss->BackSurface() : nullptr;
  if (!FDDBACK) {
    Report("FDDBACK==NULL");
    return false;
  }
  FDDPRIM = FKss->PrimarySurface() ? &FKss->PrimarySurface() : nullptr;
  if (!FDDPRIM) {
    Report("FDDPRIM==NULL");
    return false;
  }
  return true;
}

void TSprite::LetPictureGo() {
  if (!FPictureReader || !Picture()->Graphic()) return;
  // The size is saved before the graphic is dropped, so PictureWidth and PictureHeight still
  // answer while the picture is let go.
  FLetGoWidth = Picture()->Width();
  FLetGoHeight = Picture()->Height();
  Picture()->SetGraphic(nullptr);
  FPictureLetGo = true;
}

bool TSprite::TakePictureBack() {
  // There is nothing to read when the picture was never let go or already has its graphic back;
  // both count as success.
  if (!PictureLetGo()) return true;
  try {
    // FPictureLetGo stays true after a successful read; PictureLetGo turns false only because the
    // graphic is back, and LetPictureGo can drop it again.
    FPictureReader(*Picture());
  } catch (const forms::Exception& e) {
    Report(e.what());
    return false;
  } catch (const std::bad_alloc&) {
    Report("Cannot read picture: out of memory");
    return false;
  }
  return true;
}

}  // namespace sprites
