/*
 * Keeps one process-wide set of faces, reached through TheFaces(): the FreeType library, the
 * built-in face, the desktop fonts fontconfig lists, and a map from characters to the face already
 * chosen for them. The built-in face is made from the embedded asset bytes. It is tried only once,
 * and so is the desktop listing. FaceFor asks the built-in face first, then the map, then each
 * listed font in order. A listed font is opened only when its character set claims the character.
 * RenderGlyph sets the face's pixel size only when it differs from the last one and hands back
 * FreeType's own bitmap.
 */
#include "platform/text/Faces.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/Assets.h"

namespace text {

namespace {

// A desktop font fontconfig offered, opened when a character first needs it.
struct Candidate {
  std::string file;
  int index = 0;
  bool embolden = false;
  FcCharSet* charset = nullptr;  // owned (a copy), never freed: the list lives as long as the process
  std::unique_ptr<Face> face;
  bool failed = false;
};

struct Faces {
  FT_Library library = nullptr;
  bool builtInTried = false;
  std::unique_ptr<Face> builtIn;
  bool listed = false;
  std::vector<Candidate> desktop;
  // Holds nullptr results too, so a character that no font has is not searched for again.
  std::unordered_map<char32_t, Face*> chosen;
};

// Never destroyed: the frame thread may still draw while the process ends.
Faces& TheFaces() {
  static Faces* faces = new Faces;
  return *faces;
}

// Rounds a/b to the nearest whole number, halves up, for positive b: 7/2 gives (14+2)/4 = 4, and
// 5/4 gives (10+4)/8 = 1.
long RoundDiv(long long a, long long b) {
  return static_cast<long>((2 * a + b) / (2 * b));
}

// Reads the metrics a cell height is measured in: the Windows ascent and descent, or the
// horizontal header's when the face carries no Windows metrics.
bool Measure(Face& f) {
  FT_Face face = f.ft;
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return false;
  f.unitsPerEm = face->units_per_EM;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    f.winAscent = os2->usWinAscent;
    f.winDescent = os2->usWinDescent;
  } else {
    f.winAscent = std::max<long>(face->ascender, 0);
    f.winDescent = std::max<long>(-face->descender, 0);
    // A face that reports neither ascent nor descent is measured as one em high, so the cell's
    // divisor is never zero.
    if (f.winAscent + f.winDescent == 0) f.winAscent = f.unitsPerEm;
  }
  return true;
}

std::unique_ptr<Face> Open(FT_Library library, hb_blob_t* blob, FT_Face ft, int index) {
  auto face = std::make_unique<Face>();
  face->ft = ft;
  // On failure the FT_Face stays the caller's to free, which is why both callers call
  // FT_Done_Face.
  if (!Measure(*face)) return nullptr;
  hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(index));
  face->hb = hb_font_create(hbFace);
  // The hb_font keeps its own reference to the face, so dropping this one here does not free it.
  hb_face_destroy(hbFace);
  (void)library;
  return face;
}

Face* OpenBuiltIn(Faces& all) {
  if (all.builtInTried) return all.builtIn.get();
  all.builtInTried = true;
  const auto bytes = assets::Find("LiberationSans-Bold");
  // builtInTried is already set, so a missing asset or a failed library start is not retried.
  if (bytes.empty() || (!all.library && FT_Init_FreeType(&all.library) != 0)) return nullptr;
  FT_Face ft = nullptr;
  if (FT_New_Memory_Face(all.library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &ft) != 0)
    return nullptr;
  // Read-only mode wraps the asset bytes without copying them, and FT_New_Memory_Face reads the
  // same bytes, so they must outlive the face.
  hb_blob_t* blob =
      hb_blob_create(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(bytes.size()),
                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  all.builtIn = Open(all.library, blob, ft, 0);
  hb_blob_destroy(blob);
  if (!all.builtIn) FT_Done_Face(ft);
  return all.builtIn.get();
}

// The desktop's bold sans-serif fonts, best first, each keeping only the characters that no font
// before it has (fontconfig's trimmed sort). Colour and bitmap-only fonts are left out: glyphs are
// drawn as coverage in the text's colour.
void ListDesktop(Faces& all) {
  all.listed = true;
  if (!FcInit()) return;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcFontSet* set = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
  for (int i = 0; set && i < set->nfont; ++i) {
    // Merges the request into the font's pattern, so FC_EMBOLDEN says whether a regular face
    // should be made bold.
    FcPattern* font = FcFontRenderPrepare(nullptr, pattern, set->fonts[i]);
    if (!font) continue;
    FcChar8* file = nullptr;
    int index = 0;
    FcBool scalable = FcFalse, color = FcFalse, embolden = FcFalse;
    FcCharSet* charset = nullptr;
    FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
    FcPatternGetBool(font, FC_COLOR, 0, &color);
    FcPatternGetBool(font, FC_EMBOLDEN, 0, &embolden);
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch && scalable && !color) {
      Candidate c;
      c.file = reinterpret_cast<const char*>(file);
      c.index = index;
      c.embolden = embolden;
      // Copied because the charset belongs to `font`, which is destroyed a few lines below.
      c.charset = FcCharSetCopy(charset);
      all.desktop.push_back(std::move(c));
    }
    FcPatternDestroy(font);
  }
  if (set) FcFontSetDestroy(set);
  FcPatternDestroy(pattern);
}

Face* OpenCandidate(Faces& all, Candidate& c) {
  if (c.face || c.failed) return c.face.get();
  // Set before any step can fail, so every early return leaves the candidate marked and it is
  // never reopened; it is cleared only on success.
  c.failed = true;
  if (!all.library && FT_Init_FreeType(&all.library) != 0) return nullptr;
  FT_Face ft = nullptr;
  if (FT_New_Face(all.library, c.file.c_str(), c.index, &ft) != 0) return nullptr;
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(c.file.c_str());
  if (!blob) {
    FT_Done_Face(ft);
    return nullptr;
  }
  c.face = Open(all.library, blob, ft, c.index);
  hb_blob_destroy(blob);
  if (!c.face) {
    FT_Done_Face(ft);
    return nullptr;
  }
  c.face->embolden = c.embolden;
  c.failed = false;
  return c.face.get();
}

}  // namespace

int Face::PixelSizeForCell(int cell) const {
  // For example, cell 20, unitsPerEm 1000 and ascent plus descent 1250 give RoundDiv(20000, 1250)
  // = 16.
  return static_cast<int>(
      std::max<long>(1, RoundDiv(static_cast<long long>(cell) * unitsPerEm, winAscent + winDescent)));
}

unsigned Face::IndexOf(char32_t c) const {
  return FT_Get_Char_Index(ft, c);
}

std::mutex& FaceLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

Face* BuiltInFace() {
  return OpenBuiltIn(TheFaces());
}

Face* FaceFor(char32_t c) {
  Faces& all = TheFaces();
  Face* builtIn = OpenBuiltIn(all);
  // The built-in face is asked before the map, so its answers are never stored there.
  if (builtIn && builtIn->Has(c)) return builtIn;
  if (const auto it = all.chosen.find(c); it != all.chosen.end()) return it->second;
  if (!all.listed) ListDesktop(all);
  Face* found = nullptr;
  for (Candidate& candidate : all.desktop) {
    if (!FcCharSetHasChar(candidate.charset, c)) continue;
    // The Has check catches a font whose character map disagrees with the charset fontconfig
    // reported.
    if (Face* face = OpenCandidate(all, candidate); face && face->Has(c)) {
      found = face;
      break;
    }
  }
  all.chosen.emplace(c, found);
  return found;
}

bool RenderGlyph(Face& face, int pixelSize, unsigned index, RenderedGlyph& out) {
  out = {};
  // A face is shared by fonts of every size, so sizedTo avoids resetting FreeType when the size is
  // unchanged.
  if (face.sizedTo != pixelSize) {
    if (FT_Set_Pixel_Sizes(face.ft, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    face.sizedTo = pixelSize;
  }
  if (FT_Load_Glyph(face.ft, index, FT_LOAD_DEFAULT) != 0) return false;
  FT_GlyphSlot slot = face.ft->glyph;
  if (face.embolden) FT_GlyphSlot_Embolden(slot);
  // The advance is in 26.6 fixed point: adding 32 and shifting by 6 rounds it, so 672 (10.5 px)
  // becomes 11.
  out.advance = static_cast<std::int32_t>((slot->advance.x + 32) >> 6);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return true;  // an advance without ink
  const FT_Bitmap& bm = slot->bitmap;
  // Mono bitmaps and empty ones, such as a space's, keep only the advance and leave bitmap null.
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return true;
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  out.width = static_cast<std::int32_t>(bm.width);
  out.rows = static_cast<std::int32_t>(bm.rows);
  out.bitmap = bm.buffer;
  out.pitch = bm.pitch;
  return true;
}

}  // namespace text
