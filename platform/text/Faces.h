#pragma once
// The faces text is drawn with: the built-in Liberation Sans Bold first, then the desktop's fonts in
// the order fontconfig ranks them for a bold sans-serif. A character the built-in face lacks is taken
// from the first desktop font that has it; one that no font has is drawn with the built-in face's
// missing-glyph box.
//
// FreeType and HarfBuzz objects are not safe to share between threads, and fontconfig is asked only
// while new text is shaped: everything here runs under FaceLock(), which the frame thread takes
// only when it meets a text it has not drawn before.
#include <cstdint>
#include <mutex>

struct FT_FaceRec_;
struct hb_font_t;

namespace text {

struct Face {
  FT_FaceRec_* ft = nullptr;
  hb_font_t* hb = nullptr;
  bool embolden = false;  // a regular desktop font standing in for bold is emboldened
  long unitsPerEm = 0, winAscent = 0, winDescent = 0;
  int sizedTo = 0;  // the pixel size FreeType is set to

  // The em size in pixels that makes the face's ascent plus descent `cell` pixels high.
  int PixelSizeForCell(int cell) const;
  unsigned IndexOf(char32_t c) const;  // 0: the face lacks it
  bool Has(char32_t c) const { return IndexOf(c) != 0; }
};

std::mutex& FaceLock();

// The built-in face, opened on first use; nullptr when it cannot be loaded.
Face* BuiltInFace();

// The face that draws `c`: the built-in face when it has the character, else the first desktop
// font that has it, else nullptr. Answers are remembered.
Face* FaceFor(char32_t c);

// Renders glyph `index` of `face` at `pixelSize`: the hinted advance in whole pixels and 8-bit
// coverage handed to `store` (which returns where it kept the bytes). False when FreeType fails.
struct RenderedGlyph {
  std::int32_t left = 0, top = 0, width = 0, rows = 0, advance = 0;
  const std::uint8_t* bitmap = nullptr;  // FreeType's, valid until the next render
  std::int32_t pitch = 0;
};
bool RenderGlyph(Face& face, int pixelSize, unsigned index, RenderedGlyph& out);

}  // namespace text
