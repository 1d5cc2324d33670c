#pragma once
// A font of one cell height and the layouts of the texts drawn with it.
//
// Texts are UTF-8. The built-in Liberation Sans Bold comes first; a character it lacks is taken from
// the desktop's fonts (fontconfig), and each text is shaped once (HarfBuzz, with FriBidi's levels)
// into a Layout: glyphs in visual order with their pixel places. Layouts are cached per distinct
// text, so a frame that draws the texts of the frame before only looks them up, draws and
// allocates nothing. Short printable ASCII (the clock's pieces, the overlays) needs no shaping
// with the built-in face (no kerning or ligatures are switched on), so such texts skip the cache
// and read the face's glyphs directly; a long line goes through the cache, so that measuring it
// and finding its glyphs inside a clip rectangle cost the same whatever its length.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace text {

struct Face;

struct Glyph {
  std::int32_t left = 0;   // from the pen position to the bitmap's first column
  std::int32_t top = 0;    // from the baseline up to the bitmap's first row
  std::int32_t width = 0;  // columns of coverage (also the row stride)
  std::int32_t rows = 0;
  std::int32_t advance = 0;                // whole pixels, hinted
  const std::uint8_t* coverage = nullptr;  // rows × width bytes of 8-bit coverage; never freed
};

// One glyph of a layout: where its bitmap's origin lies from the start of the text.
struct PlacedGlyph {
  const Glyph* glyph = nullptr;
  std::int32_t x = 0;         // pen position plus the shaper's offset, whole pixels
  std::int32_t y = 0;         // downward shift from the baseline (marks above and below letters)
  std::int32_t pen = 0;       // the pen position, never decreasing along the layout
  std::uint32_t cluster = 0;  // first byte of the text the glyph belongs to
};

// A text laid out in one font. Glyphs run left to right as they appear on the screen: a
// right-to-left run inside the line is already reversed.
struct Layout {
  std::string text;
  std::vector<PlacedGlyph> glyphs;
  std::int64_t width = 0;  // the pen after the last glyph
  // Every glyph's ink lies within [pen + inkLow, pen + inkHigh): drawing finds the glyphs that
  // can touch a clip rectangle by searching the pens.
  std::int32_t inkLow = 0, inkHigh = 0;
};

class Font {
 public:
  // Pixel size (ppem), cell height and ascent in pixels.
  int PixelSize() const { return FPixelSize; }
  int CellHeight() const { return FCellHeight; }
  int Ascent() const { return FAscent; }

  // Printable ASCII (0x20 … 0x7E) up to kMaxDirect bytes is drawn glyph by glyph from the built-in
  // face; it comes out exactly as its shaped layout would.
  static constexpr std::size_t kMaxDirect = 64;
  static bool Direct(const char* text, std::size_t length);
  const Glyph& DirectGlyph(char c) const { return *FDirect[static_cast<unsigned char>(c) & 0x7F]; }
  // The smallest left bearing of the direct glyphs (drawing can stop once the pen is past the clip
  // by it) and the farthest right edge of ink from a pen.
  int DirectMinLeft() const { return FDirectMinLeft; }
  int DirectMaxRight() const { return FDirectMaxRight; }

  // The layout of a UTF-8 text: looked up, or shaped and kept when the text is new. nullptr only
  // when shaping fails for want of memory. The shared pointer keeps the layout alive while it is
  // drawn, even if the cache lets it go meanwhile.
  std::shared_ptr<const Layout> LayoutOf(const char* text, std::size_t length);
  // What the cache keeps at most: layouts, and glyphs of all kept layouts together (the newest
  // layout stays whatever its size). A feed brings a new ticker line at every refresh and the clock
  // a new time every minute; the oldest texts make room, so a long run's cache stays this size.
  static constexpr std::size_t kMaxLayouts = 256;
  static constexpr std::size_t kMaxLayoutGlyphs = std::size_t{1} << 16;
  // Layouts looked up within this many latest lookups are never let go, whatever the limits say: a
  // frame draws a dozen texts, so what every frame draws is shaped once however long it is (two
  // long texts drawn by turns would otherwise push each other out and be shaped anew each frame).
  // The cache may then hold more than kMaxLayoutGlyphs, but only of texts in use.
  static constexpr std::uint64_t kRecentLookups = 32;

 private:
  friend class FontMaker;
  friend class Shaper;
  Font() = default;
  // Under FaceLock(): a glyph of `face` at this font's cell height, rendered on first use (nullptr
  // when FreeType cannot render it), and the pixel size the face is drawn at.
  const Glyph* GlyphOf(Face& face, unsigned index);
  int PixelSizeFor(const Face& face);
  struct Cache;
  int FPixelSize = 0, FCellHeight = 0, FAscent = 0;
  int FDirectMinLeft = 0, FDirectMaxRight = 0;
  std::array<const Glyph*, 128> FDirect{};
  Cache* FCache = nullptr;  // never freed, like the font
};

// Cell heights above this are refused: glyphs and layouts are kept per size.
inline constexpr int kMaxCellHeight = 256;

// The shared font for a height as CreateFontA takes it: positive, the cell height (ascent plus
// descent by the face's Windows metrics); negative, the em size in pixels; 0, a cell height of 16.
// Made once per size for the whole process and never freed. nullptr when the size is out of range
// or the built-in face cannot be loaded.
Font* SharedFont(int height);
// The device context's own font: cell height 16.
Font* DefaultFont();

}  // namespace text
