#pragma once
// Off-screen surfaces kept in fewer bytes a pixel, without losing any: a film strip's frames share
// one palette of the exact colours the strip holds, so each pixel is one byte (a strip of at most
// 256 colours) or two (at most 65,536), instead of four. A strip of hundreds of frames is the
// largest thing the show holds in memory; held so it takes a half or a quarter, and a blit reads
// as many fewer bytes. Every pixel keeps its exact colour, so every blit, keyed or not, draws
// exactly what it drew before.
//
// A strip of more colours than one byte can name (a JPEG film strip holds thousands, each a
// little off its neighbours) may instead be kept in one byte a pixel with a palette of 256 colours
// close to its own: the colours are gathered in cells of 64 levels a channel, the cells are split
// by median cut, weighted by their pixels, into 256 boxes, and each box's colour is the mean of
// the pixels in it. That halves the strip again; a pixel then differs from its exact colour by a
// few levels a channel (bench/display/reduced_palette.cpp prints how much for each flame).
//
// A compact surface is read by blits only; any write to it (a device context, a lock, a fill, a
// restore) first turns it back into 32-bit pixels, so nothing is lost and every other call behaves
// as before.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/DDraw.h"

namespace display {

class CompactPalette {
 public:
  static constexpr std::int32_t kMostColours = 65536;

  // One byte a pixel for pixels of any number of colours: Survey all the pixels to be kept, then
  // Reduce. Index then names the entry of the box a pixel's cell fell in, or -1 for a colour of
  // a cell never surveyed. Throws std::bad_alloc when there is no memory for the tables.
  void Survey(const std::uint32_t* pixels, std::int32_t count);
  // False when nothing was surveyed.
  bool Reduce();
  // Whether every entry is the exact colour of the pixels it names (not a reduced palette).
  bool Exact() const { return !reduced_; }

  // Gathers the colours of `count` pixels (0x00RRGGBB; the top byte is ignored); false when the
  // palette is full and some of them found no entry (those added before keep theirs). Throws
  // std::bad_alloc when there is no memory for the table.
  bool Add(const std::uint32_t* pixels, std::int32_t count);
  // Whether it holds any colour.
  bool Made() const { return count_ > 0; }
  std::int32_t Count() const { return count_; }
  // Bytes an index takes: 1 for at most 256 colours, else 2.
  int IndexBytes() const { return count_ <= 256 ? 1 : 2; }
  // The entry of one colour, or -1 when the palette has none for it.
  std::int32_t Index(std::uint32_t pixel) const;
  // Frees the colour table used while cutting (the colours shared with surfaces stay); Index
  // then finds nothing.
  void Trim();
  // The colours, shared with the surfaces that use them.
  const std::shared_ptr<const std::vector<std::uint32_t>>& Shared();

 private:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;  // never a colour (the top byte is 0)
  std::size_t Slot(std::uint32_t colour) const;
  std::vector<std::uint32_t> colours_;
  std::vector<std::uint32_t> keys_;  // open addressing: colour, or kEmpty
  std::vector<std::uint16_t> values_;
  std::int32_t count_ = 0;
  bool full_ = false;
  // A reduced palette: each cell's gathered pixels while surveying, then each cell's entry.
  static std::uint32_t Cell(std::uint32_t colour) {
    return ((colour >> 18) & 0x3F) << 12 | ((colour >> 10) & 0x3F) << 6 | ((colour >> 2) & 0x3F);
  }
  struct Gathered {
    std::uint64_t r = 0, g = 0, b = 0, pixels = 0;
  };
  bool reduced_ = false;
  std::vector<std::int32_t> cellSlot_;  // 64^3 cells: the cell's place in gathered_, or -1
  std::vector<Gathered> gathered_;
  std::vector<std::int16_t> cellEntry_;  // after Reduce: 64^3 cells, the entry or -1
  std::shared_ptr<const std::vector<std::uint32_t>> shared_;
};

// Keeps an off-screen surface's pixels as indices into `palette`. False, and the surface
// unchanged, when it cannot be: not an off-screen surface, busy, lost, a colour the palette lacks,
// or no memory.
bool KeepCompact(IDirectDrawSurface* surface, CompactPalette& palette);
// Whether a surface is held compact now (for tests and benchmarks).
bool IsCompact(IDirectDrawSurface* surface);

}  // namespace display
