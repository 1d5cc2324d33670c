#pragma once
// Places on a picture, kept as bands of rows, each band a short list of column spans exact to the
// pixel. The frame cycle marks with it where a frame is redrawn and what changed between frames
// (the back buffer's ledger, the hand-over of finished frames). Columns are exact because the
// narrow strips beside a sprite (a few pixels a row, each row a cache miss) are the dearest
// pixels of a frame to touch; rows go by bands, whose overhang above and below a sprite is made
// of whole runs, cheap to touch. A band that would need more spans than it keeps becomes one span
// from its first column to its last: more places, never fewer. Nothing allocates after Reset.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/base/Types.h"

namespace display {

class Bands {
 public:
  static constexpr int kMaxSpans = 24;
  // Columns [x0, x1) of one band.
  struct Span {
    std::int32_t x0 = 0, x1 = 0;
  };
  // One band's columns, sorted, apart from each other (touching spans are one).
  struct Band {
    std::int32_t count = 0;
    std::array<Span, kMaxSpans> spans{};
  };
  using Gaps = std::array<Span, kMaxSpans + 1>;

  // A picture of width × height in bands of bandHeight rows, with no places. Throws
  // std::bad_alloc when there is not the memory.
  void Reset(std::int32_t width, std::int32_t height, std::int32_t bandHeight);

  std::int32_t Count() const { return static_cast<std::int32_t>(bands_.size()); }
  std::int32_t BandHeight() const { return bandHeight_; }
  Band& operator[](std::int32_t band) { return bands_[static_cast<std::size_t>(band)]; }
  const Band& operator[](std::int32_t band) const { return bands_[static_cast<std::size_t>(band)]; }
  // The band that holds row y.
  std::int32_t BandOf(std::int32_t y) const { return y / bandHeight_; }
  // The rows of a band with the columns of s, cut to the picture's height.
  RECT Rect(std::int32_t band, const Span& s) const;

  void Clear();
  void All();
  // Adds r, cut to the picture; an empty rectangle adds nothing.
  void Add(const RECT& r);
  // Adds every place of other, a picture of the same shape.
  void Add(const Bands& other);
  // The places as rectangles, each band's spans in turn, a span below one with the same columns
  // joined to it; appended to *out, which holds Count() * kMaxSpans without growing.
  void Rectangles(std::vector<RECT>* out) const;
  // Pixels in the places.
  std::uint64_t Area() const;

  // The parts of [x0, x1) that b does not hold; their number.
  static int GapsOf(const Band& b, std::int32_t x0, std::int32_t x1, Gaps* out);
  // b holds [x0, x1) afterwards. When b had no room for another span it is one span from its
  // first column to its last, and [*x0, *x1) is widened to that span, so that GapsOf against the
  // band as it was tells everything that was added.
  static void Cover(Band& b, std::int32_t* x0, std::int32_t* x1);

 private:
  std::int32_t width_ = 0, height_ = 0, bandHeight_ = 1;
  std::vector<Band> bands_;
};

}  // namespace display
