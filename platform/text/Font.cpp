// Fonts per size, their glyph store and their layout cache.
//
//   SharedFont(height) ── Font ─┬─ direct glyphs (printable ASCII, rendered when the font is made)
//                               └─ Cache ─┬─ glyphs by (face, glyph index), rendered when first shaped
//                                         └─ layouts by text, shaped when first drawn or measured
//
// Locks: the font table's lock and each cache's layout lock are held only to look up or add an
// entry. FreeType, HarfBuzz and fontconfig run under FaceLock() alone (making a font, shaping a
// new text), so a frame that draws known texts never waits on them.
#include "platform/text/Font.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <new>
#include <unordered_map>

#include "platform/text/Faces.h"
#include "platform/text/Shaping.h"

namespace text {

namespace {

// Coverage is kept in blocks that never move, so glyphs can point into them while others are added.
constexpr std::size_t kCoverageBlock = 64 * 1024;

struct FontTable {
  std::mutex lock;  // held only to look a font up or add one
  std::vector<std::pair<int, Font*>> fonts;
};

// Never destroyed: the frame thread may still draw while the process ends.
FontTable& Fonts() {
  static FontTable* table = new FontTable;
  return *table;
}

Font* Lookup(FontTable& t, int height) {
  for (const auto& [h, font] : t.fonts)
    if (h == height) return font;
  return nullptr;
}

long RoundDiv(long long a, long long b) {
  return static_cast<long>((2 * a + b) / (2 * b));
}

}  // namespace

struct Font::Cache {
  // Under FaceLock().
  std::vector<std::pair<const Face*, int>> sizes;  // pixel size per face
  std::vector<const Face*> faceNumbers;
  std::unordered_map<std::uint64_t, const Glyph*> glyphIndex;  // face number << 32 | glyph index
  std::deque<Glyph> glyphs;                                    // never moves an element
  std::vector<std::unique_ptr<std::uint8_t[]>> blocks;
  std::uint8_t* block = nullptr;  // the block small glyphs go into
  std::size_t blockUsed = 0;

  // Under `lock`.
  struct Entry {
    std::shared_ptr<const Layout> layout;
    std::uint64_t lastUse = 0;
  };
  std::mutex lock;
  std::unordered_multimap<std::size_t, Entry> layouts;  // by the text's hash
  std::uint64_t clock = 0;
  std::size_t glyphTotal = 0;

  const std::uint8_t* Keep(const RenderedGlyph& r) {
    const std::size_t size = static_cast<std::size_t>(r.width) * r.rows;
    std::uint8_t* to = nullptr;
    if (size > kCoverageBlock / 4) {
      blocks.push_back(std::make_unique<std::uint8_t[]>(size));
      to = blocks.back().get();
    } else {
      if (!block || blockUsed + size > kCoverageBlock) {
        blocks.push_back(std::make_unique<std::uint8_t[]>(kCoverageBlock));
        block = blocks.back().get();
        blockUsed = 0;
      }
      to = block + blockUsed;
      blockUsed += size;
    }
    for (int row = 0; row < r.rows; ++row)
      std::memcpy(to + static_cast<std::size_t>(row) * r.width,
                  r.bitmap + static_cast<std::ptrdiff_t>(row) * r.pitch, static_cast<std::size_t>(r.width));
    return to;
  }

  const Layout* Find(std::size_t hash, std::string_view text, std::shared_ptr<const Layout>& out) {
    const auto [first, last] = layouts.equal_range(hash);
    for (auto it = first; it != last; ++it)
      if (it->second.layout->text == text) {
        it->second.lastUse = ++clock;
        out = it->second.layout;
        return out.get();
      }
    return nullptr;
  }

  // Lets the least recently used layouts go until the limits (Font::kMaxLayouts, kMaxLayoutGlyphs)
  // hold again; `keep` and the layouts of the latest Font::kRecentLookups lookups stay. The ticker's line
  // (even a long one, and the one before it while they swap), the clock's pieces and the overlays are a few
  // dozen texts; 2^16 placed glyphs are about 1.6 MB, and a larger bound only kept ticker lines that never
  // come back.
  void Trim(const Layout* keep) {
    while (layouts.size() > 1 && (layouts.size() > kMaxLayouts || glyphTotal > kMaxLayoutGlyphs)) {
      auto oldest = layouts.end();
      for (auto it = layouts.begin(); it != layouts.end(); ++it)
        if (it->second.layout.get() != keep && clock - it->second.lastUse >= Font::kRecentLookups &&
            (oldest == layouts.end() || it->second.lastUse < oldest->second.lastUse))
          oldest = it;
      if (oldest == layouts.end()) return;
      glyphTotal -= oldest->second.layout->glyphs.size();
      layouts.erase(oldest);
    }
  }
};

int Font::PixelSizeFor(const Face& face) {
  for (const auto& [f, size] : FCache->sizes)
    if (f == &face) return size;
  const int size = std::min(face.PixelSizeForCell(FCellHeight), kMaxCellHeight);
  FCache->sizes.emplace_back(&face, size);
  return size;
}

const Glyph* Font::GlyphOf(Face& face, unsigned index) {
  Cache& c = *FCache;
  std::uint64_t number = 0;
  while (number < c.faceNumbers.size() && c.faceNumbers[number] != &face) ++number;
  if (number == c.faceNumbers.size()) c.faceNumbers.push_back(&face);
  const std::uint64_t key = number << 32 | index;
  if (const auto it = c.glyphIndex.find(key); it != c.glyphIndex.end()) return it->second;
  RenderedGlyph r;
  const Glyph* made = nullptr;
  if (RenderGlyph(face, PixelSizeFor(face), index, r)) {
    Glyph& g = c.glyphs.emplace_back();
    g.advance = r.advance;
    if (r.bitmap) {
      g.left = r.left;
      g.top = r.top;
      g.width = r.width;
      g.rows = r.rows;
      g.coverage = c.Keep(r);
    }
    made = &g;
  }
  c.glyphIndex.emplace(key, made);
  return made;
}

bool Font::Direct(const char* text, std::size_t length) {
  if (length > kMaxDirect) return false;
  for (std::size_t i = 0; i < length; ++i)
    if (text[i] < 0x20 || text[i] > 0x7E) return false;
  return true;
}

std::shared_ptr<const Layout> Font::LayoutOf(const char* text, std::size_t length) {
  const std::string_view key(text, length);
  const std::size_t hash = std::hash<std::string_view>{}(key);
  Cache& c = *FCache;
  std::shared_ptr<const Layout> found;
  {
    std::lock_guard lock(c.lock);
    if (c.Find(hash, key, found)) return found;
  }
  std::shared_ptr<const Layout> made;
  try {
    std::lock_guard faces(FaceLock());
    {
      std::lock_guard lock(c.lock);  // another thread may have shaped it meanwhile
      if (c.Find(hash, key, found)) return found;
    }
    made = Shaper::Make(*this, key);
    if (!made) return nullptr;
    std::lock_guard lock(c.lock);
    c.layouts.emplace(hash, Cache::Entry{made, ++c.clock});
    c.glyphTotal += made->glyphs.size();
    c.Trim(made.get());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return made;
}

class FontMaker {
 public:
  static Font* Make(Face& face, int height) {
    long long ppem = 0, cell = 0;
    const long long cellUnits = face.winAscent + face.winDescent;
    if (height > 0) {
      cell = height;
      ppem = std::max<long>(1, RoundDiv(cell * face.unitsPerEm, cellUnits));
    } else {
      ppem = -static_cast<long long>(height);
      if (ppem > kMaxCellHeight) return nullptr;
      cell = std::max<long>(1, RoundDiv(ppem * cellUnits, face.unitsPerEm));
    }
    if (cell > kMaxCellHeight || ppem > kMaxCellHeight) return nullptr;

    auto* font = new Font;
    font->FCache = new Font::Cache;
    font->FPixelSize = static_cast<int>(ppem);
    font->FCellHeight = static_cast<int>(cell);
    font->FAscent =
        static_cast<int>(std::clamp<long long>(RoundDiv(face.winAscent * ppem, face.unitsPerEm), 0, cell));
    // The built-in face is drawn at the size the cell asks for, whatever its rounding.
    font->FCache->sizes.emplace_back(&face, font->FPixelSize);
    // Printable ASCII read straight from the built-in face; the other slots hold the
    // missing-glyph box, though Direct() never lets such a byte through.
    static const Glyph kNothing{};
    const Glyph* box = font->GlyphOf(face, 0);
    if (!box) box = &kNothing;
    int minLeft = 0, maxRight = 0;
    for (int c = 0; c < 128; ++c) {
      const Glyph* g =
          c >= 0x20 && c < 0x7F ? font->GlyphOf(face, face.IndexOf(static_cast<char32_t>(c))) : box;
      font->FDirect[c] = g ? g : box;
      minLeft = std::min(minLeft, font->FDirect[c]->left);
      maxRight = std::max(maxRight, font->FDirect[c]->left + font->FDirect[c]->width);
    }
    font->FDirectMinLeft = minLeft;
    font->FDirectMaxRight = maxRight;
    return font;
  }
};

Font* SharedFont(int height) {
  if (height == 0) height = 16;
  FontTable& t = Fonts();
  {
    std::lock_guard lock(t.lock);
    if (Font* font = Lookup(t, height)) return font;
  }
  // Making a font takes a while: it runs outside the table lock so that drawing with fonts
  // already made never waits for it.
  std::lock_guard faces(FaceLock());
  {
    std::lock_guard lock(t.lock);
    if (Font* font = Lookup(t, height)) return font;
  }
  Face* face = BuiltInFace();
  if (!face) return nullptr;
  Font* font = FontMaker::Make(*face, height);
  if (!font) return nullptr;
  std::lock_guard lock(t.lock);
  t.fonts.emplace_back(height, font);
  return font;
}

Font* DefaultFont() {
  static Font* const font = SharedFont(16);
  return font;
}

}  // namespace text
