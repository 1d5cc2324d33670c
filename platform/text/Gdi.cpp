#include "platform/text/Gdi.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "platform/text/Font.h"

namespace text {

namespace {

// A half-open pixel box in 64-bit coordinates, so that no sum of positions and advances overflows.
struct Box {
  std::int64_t left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  Box Meet(const Box& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
  // The smallest box holding both (an empty one adds nothing).
  Box Join(const Box& o) const {
    if (o.Empty()) return *this;
    if (Empty()) return o;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
  }
};

// Tells the context's surface which pixels are about to be written.
void Announce(const DC& dc, const Box& box) {
  if (!dc.beforeWrite || box.Empty()) return;
  dc.beforeWrite(dc.context,
                 display::RECT{static_cast<std::int32_t>(box.left), static_cast<std::int32_t>(box.top),
                               static_cast<std::int32_t>(box.right), static_cast<std::int32_t>(box.bottom)});
}

bool Usable(const Bits& b) {
  return b.pixels && b.width > 0 && b.height > 0 && b.pitch >= b.width;
}

// The pixels a context may write: none when its memory is not usable.
Box Drawable(const DC& dc) {
  return Usable(dc.bits) ? Box{0, 0, dc.bits.width, dc.bits.height} : Box{};
}

bool Inside(const DC* dc, int x, int y) {
  return dc && Usable(dc->bits) && x >= 0 && y >= 0 && x < dc->bits.width && y < dc->bits.height;
}

std::uint32_t* PixelAt(const Bits& b, std::int64_t x, std::int64_t y) {
  return b.pixels + y * static_cast<std::int64_t>(b.pitch) + x;
}

// round(v / 255) for v in 0 … 255 * 255.
constexpr std::uint32_t Div255(std::uint32_t v) {
  return (v + 128 + ((v + 128) >> 8)) >> 8;
}

std::uint32_t Blend(std::uint32_t dst, std::uint32_t src, std::uint32_t a) {
  const std::uint32_t na = 255 - a;
  const std::uint32_t r = Div255(((src >> 16) & 0xFF) * a + ((dst >> 16) & 0xFF) * na);
  const std::uint32_t g = Div255(((src >> 8) & 0xFF) * a + ((dst >> 8) & 0xFF) * na);
  const std::uint32_t b = Div255((src & 0xFF) * a + (dst & 0xFF) * na);
  return (dst & 0xFF000000u) | (r << 16) | (g << 8) | b;
}

void Fill(const Bits& bits, const Box& box, std::uint32_t pixel) {
  for (std::int64_t y = box.top; y < box.bottom; ++y) {
    std::uint32_t* row = PixelAt(bits, 0, y);
    for (std::int64_t x = box.left; x < box.right; ++x) row[x] = (row[x] & 0xFF000000u) | pixel;
  }
}

// With `ink` given, nothing is drawn: the box the glyph would write is added to *ink.
void DrawGlyph(const Bits& bits, const Glyph& g, std::int64_t x, std::int64_t y, const Box& area,
               std::uint32_t pixel, Box* ink) {
  const Box box = Box{x, y, x + g.width, y + g.rows}.Meet(area);
  if (box.Empty()) return;
  if (ink) {
    *ink = ink->Join(box);
    return;
  }
  for (std::int64_t py = box.top; py < box.bottom; ++py) {
    const std::uint8_t* src = g.coverage + (py - y) * g.width;
    std::uint32_t* row = PixelAt(bits, 0, py);
    for (std::int64_t px = box.left; px < box.right; ++px) {
      const std::uint32_t a = src[px - x];
      if (a == 255)
        row[px] = (row[px] & 0xFF000000u) | pixel;
      else if (a != 0)
        row[px] = Blend(row[px], pixel, a);
    }
  }
}

Font* FontOf(const DC& dc) {
  return dc.font ? dc.font : DefaultFont();
}

std::int64_t SpacedWidth(const int* dx, std::size_t length) {
  std::int64_t w = 0;
  for (std::size_t i = 0; i < length; ++i) w += dx[i];
  return w;
}

std::int64_t DirectWidth(const Font& font, const char* text, std::size_t length) {
  std::int64_t w = 0;
  for (std::size_t i = 0; i < length; ++i) w += font.DirectGlyph(text[i]).advance;
  return w;
}

// Printable ASCII, glyph by glyph. Advances are never negative, so once the pen is past the area
// by the widest left bearing nothing further along can reach into it.
void DrawDirect(const Bits& bits, const Font& font, std::int64_t x, std::int64_t baseline, const char* text,
                std::size_t length, const Box& area, std::uint32_t pixel, const int* dx, Box* ink) {
  std::int64_t pen = x;
  for (std::size_t i = 0; i < length; ++i) {
    if (!dx && pen + font.DirectMinLeft() >= area.right) break;
    const Glyph& g = font.DirectGlyph(text[i]);
    if (g.rows > 0 && pen + font.DirectMaxRight() > area.left)
      DrawGlyph(bits, g, pen + g.left, baseline - g.top, area, pixel, ink);
    pen += dx ? dx[i] : g.advance;
  }
}

// A shaped text. Only the glyphs that can reach into the area are visited: the pens never go
// back, so the first one is found by halving and the walk ends past the area's right edge.
void DrawLayout(const Bits& bits, const Layout& layout, std::int64_t x, std::int64_t baseline,
                const Box& area, std::uint32_t pixel, Box* ink) {
  const auto& glyphs = layout.glyphs;
  auto it = std::partition_point(glyphs.begin(), glyphs.end(), [&](const PlacedGlyph& p) {
    return x + p.pen + layout.inkHigh <= area.left;
  });
  for (; it != glyphs.end() && x + it->pen + layout.inkLow < area.right; ++it)
    DrawGlyph(bits, *it->glyph, x + it->x + it->glyph->left, baseline + it->y - it->glyph->top, area, pixel,
              ink);
}

// A shaped text with the caller's advance for each byte: a glyph stands where the advances of the
// bytes before its character put it, moved as shaping moved it within its cluster.
void DrawLayoutSpaced(const Bits& bits, const Layout& layout, std::int64_t x, std::int64_t baseline,
                      const Box& area, std::uint32_t pixel, const int* dx, Box* ink) {
  std::size_t upTo = 0;
  std::int64_t sum = 0;
  for (const PlacedGlyph& p : layout.glyphs) {
    if (p.cluster < upTo) upTo = 0, sum = 0;  // a right-to-left run goes back
    while (upTo < p.cluster) sum += dx[upTo++];
    DrawGlyph(bits, *p.glyph, x + sum + (p.x - p.pen) + p.glyph->left, baseline + p.y - p.glyph->top, area,
              pixel, ink);
  }
}

// Draws `length` bytes of UTF-8 with the cell's top-left corner at (x, y), inside the context's
// memory and, when given, inside `clip`. A text drawn before allocates nothing.
bool Draw(DC& dc, int x, int y, const char* text, std::size_t length, const Box* clip, const int* dx) {
  if (length > 0 && !text) return false;
  Font* font = FontOf(dc);
  if (!font) return false;
  Box area = Drawable(dc);
  if (clip) area = area.Meet(*clip);
  if (area.Empty() || length == 0) return true;

  const bool direct = Font::Direct(text, length);
  std::shared_ptr<const Layout> layout;
  if (!direct && !(layout = font->LayoutOf(text, length))) return false;
  Box fill;
  if (dc.bkMode == OPAQUE) {
    const std::int64_t width = dx       ? SpacedWidth(dx, length)
                               : direct ? DirectWidth(*font, text, length)
                                        : layout->width;
    const Box cell{x, y, x + width, static_cast<std::int64_t>(y) + font->CellHeight()};
    fill = cell.Meet(area);
  }
  const std::uint32_t pixel = PixelFromColor(dc.textColor);
  const std::int64_t baseline = static_cast<std::int64_t>(y) + font->Ascent();
  const auto glyphs = [&](Box* ink) {
    if (direct)
      DrawDirect(dc.bits, *font, x, baseline, text, length, area, pixel, dx, ink);
    else if (dx)
      DrawLayoutSpaced(dc.bits, *layout, x, baseline, area, pixel, dx, ink);
    else
      DrawLayout(dc.bits, *layout, x, baseline, area, pixel, ink);
  };
  if (dc.beforeWrite) {
    // The same walk once without drawing, to say exactly where the text will go.
    Box ink = fill;
    glyphs(&ink);
    Announce(dc, ink);
  }
  if (!fill.Empty()) Fill(dc.bits, fill, PixelFromColor(dc.bkColor));
  glyphs(nullptr);
  return true;
}

}  // namespace

HFONT CreateFontA(int height, int /*width*/, int /*escapement*/, int /*orientation*/, int /*weight*/,
                  std::uint32_t /*italic*/, std::uint32_t /*underline*/, std::uint32_t /*strikeOut*/,
                  std::uint32_t /*charSet*/, std::uint32_t /*outPrecision*/, std::uint32_t /*clipPrecision*/,
                  std::uint32_t /*quality*/, std::uint32_t /*pitchAndFamily*/, const char* /*faceName*/) {
  // One face is built in, Liberation Sans Bold, and it serves every face name and weight.
  return SharedFont(height);
}

HFONT SelectObject(HDC dc, HFONT font) {
  if (!dc) return nullptr;
  HFONT previous = dc->font;
  dc->font = font;
  return previous;
}

// Fonts are shared for the life of the process: deleting one only ends the caller's use of it.
bool DeleteObject(HFONT font) {
  return font != nullptr;
}

int SetBkMode(HDC dc, int mode) {
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int previous = dc->bkMode;
  dc->bkMode = mode;
  return previous;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  if (!dc) return CLR_INVALID;
  const COLORREF previous = dc->textColor;
  dc->textColor = color & 0x00FFFFFF;
  return previous;
}

bool TextOutA(HDC dc, int x, int y, const char* text, int length) {
  if (!dc || length < 0) return false;
  return Draw(*dc, x, y, text, static_cast<std::size_t>(length), nullptr, nullptr);
}

bool ExtTextOutA(HDC dc, int x, int y, std::uint32_t options, const display::RECT* rect, const char* text,
                 std::uint32_t length, const int* dx) {
  if (!dc) return false;
  if ((options & ETO_CLIPPED) && rect) {
    const Box clip{rect->left, rect->top, rect->right, rect->bottom};
    return Draw(*dc, x, y, text, length, &clip, dx);
  }
  return Draw(*dc, x, y, text, length, nullptr, dx);
}

bool GetTextExtentPoint32A(HDC dc, const char* text, int length, SIZE* size) {
  if (!dc || !size || length < 0 || (length > 0 && !text)) return false;
  Font* font = FontOf(*dc);
  if (!font) return false;
  const auto n = static_cast<std::size_t>(length);
  std::int64_t w = 0;
  if (Font::Direct(text, n)) {
    w = DirectWidth(*font, text, n);
  } else {
    const std::shared_ptr<const Layout> layout = font->LayoutOf(text, n);
    if (!layout) return false;
    w = layout->width;
  }
  size->cx = static_cast<std::int32_t>(std::min<std::int64_t>(w, std::numeric_limits<std::int32_t>::max()));
  size->cy = font->CellHeight();
  return true;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  if (!Inside(dc, x, y)) return CLR_INVALID;
  return ColorFromPixel(*PixelAt(dc->bits, x, y));
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  if (!Inside(dc, x, y)) return CLR_INVALID;
  Announce(*dc, Box{x, y, static_cast<std::int64_t>(x) + 1, static_cast<std::int64_t>(y) + 1});
  std::uint32_t* p = PixelAt(dc->bits, x, y);
  *p = (*p & 0xFF000000u) | PixelFromColor(color);
  return color & 0x00FFFFFF;
}

}  // namespace text
