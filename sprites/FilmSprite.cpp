#include "sprites/FilmSprite.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Engine.h"
#include "platform/text/Gdi.h"
#include "sprites/Cut.h"

namespace sprites {

using namespace display;

TKMV::TKMV(forms::TComponent* AOwner) : TSprite(AOwner), FDibBitmap(std::make_unique<forms::TBitmap>()) {}

TKMV::~TKMV() {
  for (std::int32_t i = 0; i < kMaxFrames; ++i) DropFrame(i);
}

IDirectDrawSurface* TKMV::Surface(std::int32_t Index) const {
  return Index >= 0 && Index < kMaxFrames ? FpSurface[static_cast<std::size_t>(Index)] : nullptr;
}

void TKMV::DropFrame(std::int32_t Index) {
  if (Index < 0 || Index >= kMaxFrames) return;
  IDirectDrawSurface*& entry = FpSurface[static_cast<std::size_t>(Index)];
  if (entry) {
    entry->Release();
    entry = nullptr;
  }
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
    if (auto* jpeg = dynamic_cast<const forms::TJPEGImage*>(Picture()->Graphic()))
      SetFDibBitmap(&jpeg->Bitmap());
  return true;
}

void TKMV::FillFrame(HDC dc, std::int32_t Index, forms::TBitmap& scratch) {
  const forms::TGraphic* source = StripSource();
  if (!source) {
    ClearToBlack(dc);  // no picture to fill from: black, never what the memory held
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
  if (FScratchCanvas && FScratchCanvas->Handle() == dc) {
    FScratchCanvas->StretchDraw(FSurfaceRect, &scratch);
  } else {
    forms::TCanvas surfaceCanvas;
    surfaceCanvas.SetHandle(dc);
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
  for (std::int32_t i = 0; i < FCountFrame; ++i) Create1Surface(i, FFrameWidth, FFrameHeight);
  FScratchCanvas.reset();
  FScratchBitmap.reset();
  if (std::getenv("SORVANTA_STATS") && !FPalettes.empty())
    std::fprintf(stderr,
                 "sorvanta: film strip %dx%d x %d frames kept with %zu palette(s), the first of %d colours\n",
                 FFrameWidth, FFrameHeight, FCountFrame, FPalettes.size(), FPalettes[0]->Count());
  TrimPalettes();
  LetPictureGo();  // the frame surfaces hold the pixels now
}

void TKMV::MakePalette() {
  FPalettes.clear();
  FPaletteOf.clear();
  if (std::getenv("SORVANTA_FULL_COLOUR") || FCountFrame <= 0) return;
  const auto* strip = dynamic_cast<const forms::TBitmap*>(StripSource());
  if (!strip || strip->Width() <= 0) return;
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

display::CompactPalette* TKMV::PaletteOf(std::int32_t Index) const {
  if (Index < 0 || static_cast<std::size_t>(Index) >= FPaletteOf.size() ||
      FPaletteOf[static_cast<std::size_t>(Index)] < 0)
    return nullptr;
  return FPalettes[static_cast<std::size_t>(FPaletteOf[static_cast<std::size_t>(Index)])].get();
}

void TKMV::Compact(std::int32_t Index) {
  display::CompactPalette* palette = PaletteOf(Index);
  IDirectDrawSurface* frame = Surface(Index);
  if (!palette || !frame) return;
  try {
    display::KeepCompact(frame, *palette);  // a frame that cannot be kept compact stays as it is
  } catch (const std::bad_alloc&) {
  }
}

void TKMV::TrimPalettes() {
  for (auto& palette : FPalettes) palette->Trim();  // the frames keep the colours; the tables go
}

void TKMV::Create1Surface(std::int32_t Index, std::int32_t Width, std::int32_t Height) {
  if (Index < 0 || Index >= kMaxFrames) return;  // there is no such entry
  DropFrame(Index);
  IDirectDrawSurface*& entry = FpSurface[static_cast<std::size_t>(Index)];
  FResult = FDD && SurfaceSizeAllowed(Width, Height) ? DD_OK : DDERR_INVALIDPARAMS;
  if (FResult == DD_OK) {
    const DDSURFACEDESC desc = OffscreenDesc(Width, Height);
    FResult = FDD->CreateSurface(&desc, &entry, nullptr);
  }
  if (FResult != DD_OK) {
    DropFrame(Index);
    return Report("Error CreateSurfaceMOV");
  }
  HDC dc = nullptr;
  FResult = entry->GetDC(&dc);
  if (FResult != DD_OK) {
    DropFrame(Index);
    return Report("Error FpSurface->GetDC (MOV)");
  }
  if (FScratchCanvas) FScratchCanvas->SetHandle(dc);
  FSurfaceRect = forms::Rect(0, 0, Width, Height);
  if (FScratchBitmap) {
    FillFrame(dc, Index, *FScratchBitmap);
  } else if (forms::PictureSizeAllowed(PictureWidth(), FYOffsetFrame)) {
    // Called on its own, outside a cut: the picture is read again for it when it was let go.
    const bool wasLetGo = PictureLetGo();
    TakePictureBack();
    forms::TBitmap scratch(PictureWidth(), FYOffsetFrame);
    FillFrame(dc, Index, scratch);
    if (wasLetGo) LetPictureGo();
  }
  entry->ReleaseDC(dc);
  Compact(Index);
  // Within a cut, a group's last frame ends the need for its table of colours.
  if (FScratchBitmap && PaletteOf(Index) && PaletteOf(Index) != PaletteOf(Index + 1))
    PaletteOf(Index)->Trim();
}

// --- colour keys --------------------------------------------------------------------------------

void TKMV::SetTransparency(bool Value) {
  if (FCountFrame <= 0) return;
  if (Value) {
    FBltFlags = DDBLTFAST_SRCCOLORKEY;
    const std::int32_t count = FCountFrame < kMaxFrames ? FCountFrame : kMaxFrames;
    for (std::int32_t i = 0; i < count; ++i) {
      DDSetColorKey(FpSurface[static_cast<std::size_t>(i)], text::CLR_INVALID, i);
      Compact(i);  // reading the key took it out of its compact form
    }
    FTransparency = true;
  } else {
    FBltFlags = DDBLTFAST_NOCOLORKEY;
    FTransparency = false;
  }
}

void TKMV::DDSetColorKey(IDirectDrawSurface* Surface, std::uint32_t Color, std::int32_t Index) {
  if (!Surface) return;
  const std::uint32_t key = DDColorMatch(Surface, Color);
  const DDCOLORKEY colorKey{key, key};
  FResult = Surface->SetColorKey(DDCKEY_SRCBLT, &colorKey);
  if (FResult != DD_OK) {
    if (this->Surface(Index) == Surface) DropFrame(Index);  // that frame is gone for good
    Report("Error SetColorKey (ANI)");
  }
}

std::uint32_t TKMV::DDColorMatch(IDirectDrawSurface* Surface, std::uint32_t Color) {
  if (!Surface) return 0xFFFFFFFFu;
  text::COLORREF saved = 0;
  bool written = false;
  HDC dc = nullptr;
  if (Color != text::CLR_INVALID && Surface->GetDC(&dc) == DD_OK) {
    saved = text::GetPixel(dc, 0, 0);
    text::SetPixel(dc, 0, 0, Color);
    written = true;
    Surface->ReleaseDC(dc);
  }

  std::uint32_t value = 0xFFFFFFFFu;
  DDSURFACEDESC desc{};
  HRESULT result = Surface->Lock(nullptr, &desc, 0, nullptr);
  for (int i = 0; result == DDERR_WASSTILLDRAWING && i < kStillDrawingRetries; ++i)
    result = Surface->Lock(nullptr, &desc, 0, nullptr);
  if (result == DD_OK) {
    if (desc.lpSurface) {
      std::memcpy(&value, desc.lpSurface, sizeof value);
      const std::uint32_t bits = desc.ddpfPixelFormat.dwRGBBitCount;
      if (bits > 0 && bits < 32) value &= (1u << bits) - 1u;
    }
    Surface->Unlock(nullptr);
  }

  if (written && Surface->GetDC(&dc) == DD_OK) {
    text::SetPixel(dc, 0, 0, saved);
    Surface->ReleaseDC(dc);
  }
  return value;
}

// --- frames -------------------------------------------------------------------------------------

void TKMV::DrawMovie() {
  if (FDDPRIM && FDDPRIM->IsLost() == DDERR_SURFACELOST) return Report("Lost surface");
  FSrcRect.left = 0;
  FSrcRect.top = 0;
  FSrcRect.right = FStretching ? FStretchWidth : PictureWidth();
  FSrcRect.bottom = FStretching ? FStretchHeight : FYOffsetFrame;
  DrawImageFunc();
}

void TKMV::DrawImageFunc() {
  if (!FDDBACK) return;  // never cut, or closed: nothing to draw and nothing to report
  FKss = Engine();
  if (!FKss) return Report("FDD==NULL");
  // Only entries of the cut strip are ever read; any other NumberFrame names no surface.
  IDirectDrawSurface* source =
      FNumberFrame >= 0 && FNumberFrame < FCountFrame ? Surface(FNumberFrame) : nullptr;
  const CutBlit blit =
      BlitCut(FDDBACK, source, FShowX, FShowY, FSrcRect, FBltFlags, FKss->Width(), FKss->Height());
  if (!blit.Drawn) return;
  FResult = blit.Result;
  if (FResult == DD_OK) return;
  if (FResult == DDERR_SURFACELOST) return Report("Lost surface");
  Report("Error FDDBACK->BltFast (MOV) err #", BltErrorName(FResult));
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
    IDirectDrawSurface* entry = FpSurface[static_cast<std::size_t>(i)];
    if (!entry) continue;
    FResult = entry->Restore();
    if (FResult != DD_OK) return Report("Can't restore surface TKMV");
    HDC dc = nullptr;
    FResult = entry->GetDC(&dc);
    if (FResult != DD_OK) {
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
    if (scratch) FillFrame(dc, i, *scratch);
    entry->ReleaseDC(dc);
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
