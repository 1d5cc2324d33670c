#include "sprites/StillSprite.h"

#include "engine/Engine.h"
#include "sprites/Cut.h"

namespace sprites {

using display::Result;

TKIM::TKIM(forms::TComponent* AOwner) : TSprite(AOwner) {}

TKIM::~TKIM() {
  DropSurface();
}

void TKIM::DropSurface() {
  FpSurface.Reset();
}

// --- scaling setters ----------------------------------------------------------------------------

void TKIM::SetOriginalWidth(std::int32_t Value) {
  FOriginalWidth = Value;
  FStretchWidth = ToScreen(Value, true);
}

void TKIM::SetOriginalHeight(std::int32_t Value) {
  FOriginalHeight = Value;
  FStretchHeight = ToScreen(Value, false);
}

// --- set-up -------------------------------------------------------------------------------------

void TKIM::DrawPictureInto(display::Drawing& drawing) {
  forms::TCanvas canvas;
  canvas.SetHandle(drawing.Context());
  const forms::TGraphic* graphic = Picture()->Graphic();
  if (FStretching)
    canvas.StretchDraw(forms::Rect(0, 0, FStretchWidth, FStretchHeight), graphic);
  else
    canvas.Draw(0, 0, graphic);
}

void TKIM::CreateDXImage() {
  DropSurface();  // made again: the old surface must not leak
  if (!BorrowDisplay()) return;
  if (!TakePictureBack()) return;

  const std::int32_t width = FStretching ? FStretchWidth : Picture()->Width();
  const std::int32_t height = FStretching ? FStretchHeight : Picture()->Height();
  // A size no picture may have is refused here, before the display is asked for the memory.
  FResult = SurfaceSizeAllowed(width, height) ? Result::Ok : Result::InvalidParams;
  if (FResult == Result::Ok) FResult = FDD->NewSurface(width, height, &FpSurface);
  if (FResult != Result::Ok) {
    DropSurface();
    return Report("eCreateSurfaceKIM");
  }

  {
    display::Drawing drawing(FpSurface);
    FResult = drawing.Opened();
    if (FResult == Result::Ok) DrawPictureInto(drawing);
  }
  if (FResult != Result::Ok) {
    DropSurface();
    return Report("eFpSurface->GetDC (KIM)");
  }
  LetPictureGo();  // the surface holds the pixels now
}

void TKIM::SetTransparency(bool Value) {
  if (!FpSurface) return Report("eFpSurface==NULL");
  if (!FDDBACK || !*FDDBACK) return Report("eFDDBACK==NULL");
  if (Value) {
    FKeyed = true;
    FResult = FpSurface.SetKey(0);  // exactly the pixel value 0: black
    FTransparency = true;
    if (FResult != Result::Ok) {
      DropSurface();
      Report("eSetColorKey (KIM)");
    }
  } else {
    FKeyed = false;
    FTransparency = false;
  }
}

// --- frames -------------------------------------------------------------------------------------

void TKIM::DrawImage() {
  if (FDDPRIM && FDDPRIM->Lost()) return Report("Lost surface");
  FSrcRect.left = 0;
  FSrcRect.top = 0;
  FSrcRect.right = FStretching ? FStretchWidth : PictureWidth();
  FSrcRect.bottom = FStretching ? FStretchHeight : PictureHeight();
  DrawImageFunc();
}

void TKIM::DrawImageFunc() {
  FKss = Engine();
  if (!FKss) return Report("FDD==NULL");
  if (!FpSurface) return Report("eFpSurface==NULL");
  if (!FDDBACK || !*FDDBACK) return Report("eFDDBACK==NULL");
  const CutBlit blit =
      BlitCut(*FDDBACK, &FpSurface, FShowX, FShowY, FSrcRect, FKeyed, FKss->Width(), FKss->Height());
  if (!blit.Drawn) return;
  FResult = blit.Result;
  if (FResult == Result::Ok) return;
  if (FResult == Result::Lost) return Report("Lost surface");
  Report("Error FDDBACK->BltFast (BMP) err #", display::CopyErrorName(FResult));
}

// --- restore and close --------------------------------------------------------------------------

void TKIM::RestoreSurface() {
  if (!FpSurface) return;
  FResult = FpSurface.Restore();
  if (FResult != Result::Ok) return Report("Can't restore surface TKIM");
  {
    display::Drawing drawing(FpSurface);
    FResult = drawing.Opened();
    if (FResult == Result::Ok) {
      // A picture let go is read again for the refill (then let go again); one that cannot be
      // read leaves the surface black rather than showing what the lost memory held.
      if (TakePictureBack())
        DrawPictureInto(drawing);
      else
        drawing.Clear();
    }
  }
  if (FResult != Result::Ok) {
    DropSurface();
    return Report("eFpSurface->GetDC (BMP)");
  }
  LetPictureGo();
}

void TKIM::CloseDXImage() {
  DropSurface();
  // The engine releases its objects right after this: the borrowed references must not outlive them.
  FDD = nullptr;
  FDDBACK = nullptr;
  FDDPRIM = nullptr;
}

}  // namespace sprites
