#include "sprites/FilmSprite.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Engine.h"
#include "platform/text/Gdi.h"
#include "sprites/Cut.h"

namespace sprites {

using display::Result;

TKMV::TKMV(forms::TComponent* AOwner) : TSprite(AOwner), FDibBitmap(std::make_unique<forms::TBitmap>()) {}

TKMV::~TKMV() {
  for (std::int32_t i = 0; i < kMaxFrames; ++i) DropFrame(i);
}

display::Surface& TKMV::Surface(std::int32_t Index) {
  if (Index >= 0 && Index < kMaxFrames) return FpSurface[static_cast<std::size_t>(Index)];
  FNoSurface.Reset();
  return FNoSurface;
}

void TKMV::DropFrame(std::int32_t Index) {
  if (Index < 0 || Index >= kMaxFrames) return;
  FpSurface[static_cast<std::size_t>(Index)].Reset();
}

// --- scaling setters ----------------------------------------------------------------------------

void TKMV::SetYOffsetFrame(std::int32_t Value) {
  FYOffsetFrame = Value;
  if (!FStretching) return;
  FKss = Engine();
  if (!FKss) {
    FStretchWidth = PictureWidth();
    FStretchHeight = Value;
    Report("FDD==NULL");
    return;
  }
  FStretchWidth = Scaled(PictureWidth(), FKss->WidthScreen(), FKss->DesignWidth());
  FStretchHeight = Scaled(Value, FKss->HeightScreen(), kDesignHeight);
}

void TKMV::SetFDibBitmap(const forms::TBitmap* Value) {
  if (!Value) return;
  *FDibBitmap = *Value;  // the pixels are shared until one side writes
  FDibLoaded = true;
}

// --- set-up -------------------------------------------------------------------------------------

const forms::TGraphic* TKMV::StripSource() const {
  if (FJpeg) return FDibBitmap.get();
  return Picture()->Graphic();
}

void TKMV::LetPictureGo() {
  TSprite::LetPictureGo();
  if (PictureLetGo()) *FDibBitmap = forms::TBitmap();  // the decoded copy goes with the picture
}

bool TKMV::TakePictureBack() {
  const bool wasLetGo = PictureLetGo();
  if (!TSprite::TakePictureBack()) return false;
  // A JPEG strip is cut from its device-independent bitmap, made again as the scene first made it.
  if (wasLetGo)
    if (const forms::TGraphic* graphic = Picture()->Graphic();
        graphic && std::strcmp(graphic->ClassName(), "TJPEGImage") == 0)
      SetFDibBitmap(&static_cast<const forms::TJPEGImage*>(graphic)->Bitmap());
  return true;
}

void TKMV::FillFrame(display::Drawing& drawing, std::int32_t Index, forms::TBitmap& scratch) {
  const forms::TGraphic* source = StripSource();
  if (!source) {
    drawing.Clear();  // no picture to fill from: black, never what the memory held
    return;
  }
  const std::int64_t top = std::int64_t{Index} * FYOffsetFrame, bottom = top + FYOffsetFrame;
  if (bottom > INT32_MAX) return;
  const forms::TRect band =
      forms::Rect(0, static_cast<std::int32_t>(top), PictureWidth(), static_cast<std::int32_t>(bottom));
  const forms::TRect scratchRect = forms::Rect(0, 0, scratch.Width(), scratch.Height());
  forms::TCanvas* scratchCanvas = scratch.Canvas();
  if (source->Width() < band.Right || source->Height() < band.Bottom) {
    // A band the source does not wholly cover shows black where it has no pixels.
    for (std::int32_t y = 0; y < scratch.Height(); ++y)
      std::memset(scratch.ScanLine(y), 0, static_cast<std::size_t>(scratch.Width()) * 4);
  }
  scratchCanvas->CopyRect(scratchRect, *source, band);
  if (FScratchCanvas && FScratchCanvas->Handle() == drawing.Context()) {
    FScratchCanvas->StretchDraw(FSurfaceRect, &scratch);
  } else {
    forms::TCanvas surfaceCanvas;
    surfaceCanvas.SetHandle(drawing.Context());
    surfaceCanvas.StretchDraw(FSurfaceRect, &scratch);
  }
}

void TKMV::CreateDXMovie() {
  for (std::int32_t i = 0; i < kMaxFrames; ++i) DropFrame(i);  // cut again: old frames must not leak
  if (!BorrowDisplay()) return;

  // A negative height defines no frames either.
  if (FYOffsetFrame <= 0) return Report("Not defined OriginalHeight");
  if (!TakePictureBack()) return;  // cut again after the picture was let go
  const std::int32_t pictureWidth = Picture()->Width(), pictureHeight = Picture()->Height();
  FCountFrame = pictureHeight / FYOffsetFrame;
  if (FCountFrame > kMaxFrames) {
    FCountFrame = 0;
    return Report("TOO match sprites");
  }
  FFrameWidth = FStretching ? FStretchWidth : pictureWidth;
  FFrameHeight = FStretching ? FStretchHeight : FYOffsetFrame;

  const forms::TGraphic* graphic = Picture()->Graphic();
  FJpeg = graphic && std::strcmp(graphic->ClassName(), "TJPEGImage") == 0;
  if (FJpeg && !FDibLoaded) return Report("not loaded DIB BMP");
  if (FCountFrame <= 0) return;

  MakePalette();
  // Both fit: a frame lies inside a picture, and pictures are bounded.
  FScratchBitmap = std::make_unique<forms::TBitmap>(pictureWidth, FYOffsetFrame);
  FScratchCanvas = std::make_unique<forms::TCanvas>();
  FSurfaceRect = forms::Rect(0, 0, FFrameWidth, FFrameHeight);
  // A picture that can be read again is let go once cut. A JPEG strip is cut from its decoded copy
  // alone, so the picture goes first, and the copy's rows of the frames already cut go as the cut
  // moves down: the decoded strip and all its frames are never held together.
  const bool forget = FPictureReader && FJpeg && FDibBitmap;
  if (forget) TSprite::LetPictureGo();
  for (std::int32_t i = 0; i < FCountFrame; ++i) {
    Create1Surface(i, FFrameWidth, FFrameHeight);
    if (forget) FDibBitmap->ForgetRows(0, (i + 1) * FYOffsetFrame);
  }
  FScratchCanvas.reset();
  FScratchBitmap.reset();
  if (std::getenv("SORVANTA_STATS") && !FPalettes.empty())
    std::fprintf(
        stderr,
        "sorvanta: film strip %dx%d x %d frames kept with %zu %spalette(s), the first of %d colours\n",
        FFrameWidth, FFrameHeight, FCountFrame, FPalettes.size(), FReducedColours ? "reduced " : "",
        FPalettes[0]->Count());
  TrimPalettes();
  LetPictureGo();  // the frame surfaces hold the pixels now
}

void TKMV::MakePalette() {
  FPalettes.clear();
  FPaletteOf.clear();
  FReducedColours = false;
  if (std::getenv("SORVANTA_FULL_COLOUR") || FCountFrame <= 0) return;
  const auto* strip = dynamic_cast<const forms::TBitmap*>(StripSource());
  if (!strip || strip->Width() <= 0) return;
  try {
    if (!FExactColours && !std::getenv("SORVANTA_EXACT_COLOUR") && MakeReducedPalette(*strip)) return;
  } catch (const std::bad_alloc&) {
    FPalettes.clear();  // the exact palettes may still fit
    FPaletteOf.clear();
  }
  // Frames in order share one palette while their colours fit, then the next frames start another;
  // a frame whose own colours do not fit one stays 32-bit.
  try {
    FPaletteOf.assign(static_cast<std::size_t>(FCountFrame), -1);
    for (std::int32_t i = 0; i < FCountFrame; ++i) {
      const std::int32_t top = i * FYOffsetFrame, bottom = std::min(strip->Height(), top + FYOffsetFrame);
      const auto addFrame = [&](display::CompactPalette& palette) {
        for (std::int32_t y = top; y < bottom; ++y)
          if (!palette.Add(strip->ScanLine(y), strip->Width())) return false;
        return true;
      };
      if (FPalettes.empty() || !addFrame(*FPalettes.back())) {
        // The full palette keeps the colours this frame added: they are exact for the frames before.
        FPalettes.push_back(std::make_unique<display::CompactPalette>());
        if (!addFrame(*FPalettes.back())) {
          FPalettes.pop_back();
          continue;
        }
      }
      FPaletteOf[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(FPalettes.size()) - 1;
    }
  } catch (const std::bad_alloc&) {
    FPalettes.clear();  // the frames stay 32-bit
    FPaletteOf.clear();
  }
}

bool TKMV::MakeReducedPalette(const forms::TBitmap& strip) {
  const std::int32_t rows = std::min(strip.Height(), FCountFrame * FYOffsetFrame);
  {
    display::CompactPalette exact;  // a strip of few colours keeps them all in one byte
    for (std::int32_t y = 0; y < rows && exact.Count() <= 256; ++y)
      exact.Add(strip.ScanLine(y), strip.Width());
    if (exact.Count() <= 256) return false;
  }
  auto palette = std::make_unique<display::CompactPalette>();
  for (std::int32_t y = 0; y < rows; ++y) palette->Survey(strip.ScanLine(y), strip.Width());
  if (!palette->Reduce()) return false;
  FPalettes.push_back(std::move(palette));
  FPaletteOf.assign(static_cast<std::size_t>(FCountFrame), 0);
  FReducedColours = true;
  return true;
}

display::CompactPalette* TKMV::PaletteOf(std::int32_t Index) const {
  if (Index < 0 || static_cast<std::size_t>(Index) >= FPaletteOf.size() ||
      FPaletteOf[static_cast<std::size_t>(Index)] < 0)
    return nullptr;
  return FPalettes[static_cast<std::size_t>(FPaletteOf[static_cast<std::size_t>(Index)])].get();
}

void TKMV::Compact(std::int32_t Index) {
  display::CompactPalette* palette = PaletteOf(Index);
  display::Surface& frame = Surface(Index);
  if (!palette || !frame) return;
  try {
    frame.KeepCompact(*palette);  // a frame that cannot be kept compact stays as it is
  } catch (const std::bad_alloc&) {
  }
}

void TKMV::TrimPalettes() {
  for (auto& palette : FPalettes) palette->Trim();  // the frames keep the colours; the tables go
}

void TKMV::Create1Surface(std::int32_t Index, std::int32_t Width, std::int32_t Height) {
  if (Index < 0 || Index >= kMaxFrames) return;  // there is no such entry
  DropFrame(Index);
  display::Surface& entry = FpSurface[static_cast<std::size_t>(Index)];
  FResult = FDD && SurfaceSizeAllowed(Width, Height) ? Result::Ok : Result::InvalidParams;
  if (FResult == Result::Ok) FResult = FDD->NewSurface(Width, Height, &entry);
  if (FResult != Result::Ok) {
    DropFrame(Index);
    return Report("Error CreateSurfaceMOV");
  }
  display::Drawing drawing(entry);
  FResult = drawing.Opened();
  if (FResult != Result::Ok) {
    DropFrame(Index);
    return Report("Error FpSurface->GetDC (MOV)");
  }
  if (FScratchCanvas) FScratchCanvas->SetHandle(drawing.Context());
  FSurfaceRect = forms::Rect(0, 0, Width, Height);
  if (FScratchBitmap) {
    FillFrame(drawing, Index, *FScratchBitmap);
  } else if (forms::PictureSizeAllowed(PictureWidth(), FYOffsetFrame)) {
    // Called on its own, outside a cut: the picture is read again for it when it was let go.
    const bool wasLetGo = PictureLetGo();
    TakePictureBack();
    forms::TBitmap scratch(PictureWidth(), FYOffsetFrame);
    FillFrame(drawing, Index, scratch);
    if (wasLetGo) LetPictureGo();
  }
  drawing.Close();
  Compact(Index);
  // Within a cut, a group's last frame ends the need for its table of colours.
  if (FScratchBitmap && PaletteOf(Index) && PaletteOf(Index) != PaletteOf(Index + 1))
    PaletteOf(Index)->Trim();
}

// --- colour keys --------------------------------------------------------------------------------

void TKMV::SetTransparency(bool Value) {
  if (FCountFrame <= 0) return;
  if (Value) {
    if (FReducedColours) {
      // A key names one exact colour: a reduced palette could make other pixels that colour.
      FExactColours = true;
      CreateDXMovie();
      if (FCountFrame <= 0) return;
    }
    FKeyed = true;
    const std::int32_t count = FCountFrame < kMaxFrames ? FCountFrame : kMaxFrames;
    for (std::int32_t i = 0; i < count; ++i) {
      DDSetColorKey(FpSurface[static_cast<std::size_t>(i)], text::CLR_INVALID, i);
      Compact(i);  // reading the key took it out of its compact form
    }
    FTransparency = true;
  } else {
    FKeyed = false;
    FTransparency = false;
  }
}

void TKMV::DDSetColorKey(display::Surface& Surface, std::uint32_t Color, std::int32_t Index) {
  if (!Surface) return;
  const std::uint32_t key = DDColorMatch(Surface, Color);
  FResult = Surface.SetKey(key);
  if (FResult != Result::Ok) {
    if (this->Surface(Index) == Surface) DropFrame(Index);  // that frame is gone for good
    Report("Error SetColorKey (ANI)");
  }
}

std::uint32_t TKMV::DDColorMatch(display::Surface& Surface, std::uint32_t Color) {
  if (!Surface) return 0xFFFFFFFFu;
  std::uint32_t saved = 0;  // a colour reference
  bool written = false;
  if (Color != text::CLR_INVALID) {
    display::Drawing drawing(Surface);
    if (drawing.Opened() == Result::Ok) {
      saved = drawing.ColorRefAt(0, 0);
      drawing.SetColorRefAt(0, 0, Color);
      written = true;
    }
  }

  std::uint32_t value = 0xFFFFFFFFu;
  Result result = Surface.FirstPixel(&value);
  for (int i = 0; result == Result::StillDrawing && i < kStillDrawingRetries; ++i)
    result = Surface.FirstPixel(&value);
  if (result != Result::Ok) value = 0xFFFFFFFFu;

  if (written) {
    display::Drawing drawing(Surface);
    if (drawing.Opened() == Result::Ok) drawing.SetColorRefAt(0, 0, saved);
  }
  return value;
}

// --- frames -------------------------------------------------------------------------------------

void TKMV::DrawMovie() {
  if (FDDPRIM && FDDPRIM->Lost()) return Report("Lost surface");
  FSrcRect.left = 0;
  FSrcRect.top = 0;
  FSrcRect.right = FStretching ? FStretchWidth : PictureWidth();
  FSrcRect.bottom = FStretching ? FStretchHeight : FYOffsetFrame;
  DrawImageFunc();
}

void TKMV::DrawImageFunc() {
  if (!FDDBACK || !*FDDBACK) return;  // never cut, or closed: nothing to draw and nothing to report
  FKss = Engine();
  if (!FKss) return Report("FDD==NULL");
  // Only entries of the cut strip are ever read; any other NumberFrame names no surface.
  const display::Surface* source = FNumberFrame >= 0 && FNumberFrame < FCountFrame
                                       ? &FpSurface[static_cast<std::size_t>(FNumberFrame)]
                                       : nullptr;
  const CutBlit blit =
      BlitCut(*FDDBACK, source, FShowX, FShowY, FSrcRect, FKeyed, FKss->Width(), FKss->Height());
  if (!blit.Drawn) return;
  FResult = blit.Result;
  if (FResult == Result::Ok) return;
  if (FResult == Result::Lost) return Report("Lost surface");
  Report("Error FDDBACK->BltFast (MOV) err #", display::CopyErrorName(FResult));
}

// --- restore and close --------------------------------------------------------------------------

void TKMV::RestoreSurfaces() {
  const std::int32_t count = FCountFrame < kMaxFrames ? FCountFrame : kMaxFrames;
  std::unique_ptr<forms::TBitmap> scratch;
  FSurfaceRect = forms::Rect(0, 0, FFrameWidth, FFrameHeight);
  // A picture let go is read again at the first frame to fill, and let go again at the end; one
  // that cannot be read leaves the frames black.
  bool pictureAsked = false;
  struct LetGoAtEnd {
    TKMV* self;
    bool wasLetGo;
    ~LetGoAtEnd() {
      if (wasLetGo) self->LetPictureGo();
    }
  } letGoAtEnd{this, PictureLetGo()};
  for (std::int32_t i = 0; i < count; ++i) {
    display::Surface& entry = FpSurface[static_cast<std::size_t>(i)];
    if (!entry) continue;
    FResult = entry.Restore();
    if (FResult != Result::Ok) return Report("Can't restore surface TKMV");
    display::Drawing drawing(entry);
    FResult = drawing.Opened();
    if (FResult != Result::Ok) {
      DropFrame(i);
      Report("Error FpSurface->GetDC (RestoreSurfaces)");
      continue;
    }
    if (!pictureAsked) {
      pictureAsked = true;
      TakePictureBack();
      MakePalette();
    }
    if (!scratch && forms::PictureSizeAllowed(PictureWidth(), FYOffsetFrame))
      scratch = std::make_unique<forms::TBitmap>(PictureWidth(), FYOffsetFrame);
    if (scratch) FillFrame(drawing, i, *scratch);
    drawing.Close();
    Compact(i);
  }
  TrimPalettes();
}

void TKMV::CloseDXMovie() {
  for (std::int32_t i = 0; i < kMaxFrames; ++i) DropFrame(i);
  // The engine releases its objects right after this: the borrowed references must not outlive them.
  FDD = nullptr;
  FDDBACK = nullptr;
  FDDPRIM = nullptr;
}

}  // namespace sprites
