#pragma once
// TKMV, the film-strip sprite: a picture of equal-height frames stacked top to bottom, cut once
// into one off-screen surface per frame; each frame the caller picks one by NumberFrame and the
// sprite blits it onto the engine's back surface with the still-image sprite's placing and cutting.
// The frames are kept compact (one byte a pixel, one palette for the strip, platform/display/
// Compact.h): a strip of hundreds of frames is the largest thing the show holds in memory.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/Compact.h"
#include "platform/display/Draw.h"
#include "platform/forms/Graphics.h"
#include "sprites/Sprite.h"

namespace sprites {

class TKMV : public TSprite {
 public:
  static constexpr int kMaxFrames = 200;

  explicit TKMV(forms::TComponent* AOwner);
  ~TKMV() override;  // releases the frame surfaces
  const char* ClassName() const override { return "TKMV"; }

  // Set-up, on the main thread, with the engine's display open: cuts the strip into frame surfaces.
  void CreateDXMovie();
  // Builds and fills frame `Index`'s surface of Width × Height; a failure leaves only it empty.
  void Create1Surface(std::int32_t Index, std::int32_t Width, std::int32_t Height);
  // Sets one frame's source colour key to the surface's value for `Color` (CLR_INVALID: the frame's
  // own top-left pixel).
  void DDSetColorKey(display::Surface& Surface, std::uint32_t Color, std::int32_t Index);
  // The raw pixel value `Color` has on `Surface` (CLR_INVALID: the top-left pixel as it is);
  // 0xFFFFFFFF when the surface cannot be read.
  std::uint32_t DDColorMatch(display::Surface& Surface, std::uint32_t Color);
  // One frame: the lost test, the source extent, then DrawImageFunc.
  void DrawMovie();
  // The cut and the blit of frame NumberFrame. Only frames 0 … CountFrame − 1 are ever read: a
  // NumberFrame outside them, or one whose surface is missing, draws nothing and is reported as a
  // refused blit, "Error FDDBACK->BltFast (MOV) err #DERR_INVALIDPARAMS" (when its place is on the
  // screen at all). Before the strip is cut, and after CloseDXMovie, it draws and reports nothing.
  void DrawImageFunc();
  // Refills the frame surfaces after a display loss (the engine calls it).
  void RestoreSurfaces();
  // Releases every frame surface (the engine calls it when it closes the display).
  void CloseDXMovie();
  void ReleaseKssSurfaces() override { CloseDXMovie(); }
  void RefillKssSurfaces() override { RestoreSurfaces(); }

  // --- published properties ---
  void SetTransparency(bool Value);

  std::int32_t NumberFrame() const { return FNumberFrame; }
  std::int32_t GetNumberFrame() const { return FNumberFrame; }
  void SetNumberFrame(std::int32_t Value) { FNumberFrame = Value; }

  // OriginalHeight: the height of one frame in the strip.
  std::int32_t OriginalHeight() const { return FYOffsetFrame; }
  std::int32_t GetYOffsetFrame() const { return FYOffsetFrame; }
  void SetYOffsetFrame(std::int32_t Value);
  void SetOriginalHeight(std::int32_t Value) { SetYOffsetFrame(Value); }

  // A device-independent copy of a JPEG strip, which CreateDXMovie cuts instead of the picture.
  forms::TBitmap* DibBitmap() { return FDibBitmap.get(); }
  const forms::TBitmap* DibBitmap() const { return FDibBitmap.get(); }
  void SetFDibBitmap(const forms::TBitmap* Value);
  bool DibLoaded() const { return FDibLoaded; }

  // --- what the engine, the weather gadget and the tests look at ---
  std::int32_t CountFrame() const { return FCountFrame; }
  // Frame `Index`'s surface (empty when it has none).
  display::Surface& Surface(std::int32_t Index);
  std::int32_t FrameWidth() const { return FFrameWidth; }
  std::int32_t FrameHeight() const { return FFrameHeight; }

 private:
  // Copies band `Index` of the strip into `scratch` and stretch-draws it on the frame's drawing.
  void FillFrame(display::Drawing& drawing, std::int32_t Index, forms::TBitmap& scratch);
  const forms::TGraphic* StripSource() const;
  // The decoded copy of a JPEG strip goes and comes back with the picture.
  void LetPictureGo() override;
  bool TakePictureBack() override;
  void DropFrame(std::int32_t Index);
  // The strip's palette for compact frames, made from the strip before it is cut (none when the
  // strip cannot be read as pixels, or SORVANTA_FULL_COLOUR is set: the frames stay 32-bit).
  // A strip of more than 256 colours gets one reduced palette of 256 (one byte a pixel, each
  // within a few levels of its own colour) unless its colours must stay exact (SORVANTA_EXACT_COLOUR
  // set, or its frames keyed: a key names one exact colour); then it gets exact palettes, each
  // for the frames in order while their colours fit (two bytes a pixel past 256).
  void MakePalette();
  bool MakeReducedPalette(const forms::TBitmap& strip);
  display::CompactPalette* PaletteOf(std::int32_t Index) const;
  void Compact(std::int32_t Index);
  void TrimPalettes();

  std::int32_t FCountFrame = 0;
  std::array<display::Surface, kMaxFrames> FpSurface{};
  display::Surface FNoSurface;  // what Surface() answers for an index out of range; stays empty
  std::int32_t FNumberFrame = 0;
  std::int32_t FYOffsetFrame = 0;
  std::int32_t FFrameWidth = 0, FFrameHeight = 0;
  std::unique_ptr<forms::TBitmap> FScratchBitmap;  // only while CreateDXMovie runs
  bool FJpeg = false;
  std::unique_ptr<forms::TCanvas> FScratchCanvas;  // only while CreateDXMovie runs
  forms::TRect FSurfaceRect;
  std::unique_ptr<forms::TBitmap> FDibBitmap;
  bool FDibLoaded = false;
  std::vector<std::unique_ptr<display::CompactPalette>> FPalettes;
  std::vector<std::int32_t> FPaletteOf;  // each frame's palette, -1: none
  bool FReducedColours = false;          // the frames are held with a reduced palette
  bool FExactColours = false;            // a reduced palette is not to be used
};

}  // namespace sprites
