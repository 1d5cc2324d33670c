// Places as bands of exact column spans; see Bands.h.
#include "platform/base/Bands.h"

#include <algorithm>

namespace display {

void Bands::Reset(std::int32_t width, std::int32_t height, std::int32_t bandHeight) {
  bandHeight_ = std::max<std::int32_t>(bandHeight, 1);
  width_ = std::max<std::int32_t>(width, 0);
  height_ = std::max<std::int32_t>(height, 0);
  // The band count rounds up. For example, height 250 with bandHeight 64 gives (250 + 63) / 64 = 4
  // bands, the last covering rows 192..249. bandHeight is at least 1, so the division never
  // divides by zero. A negative height becomes 0 and gives no bands.
  bands_.assign(static_cast<std::size_t>((height_ + bandHeight_ - 1) / bandHeight_), Band{});
}

RECT Bands::Rect(std::int32_t band, const Span& s) const {
  // The bottom is cut to height_. With height 250, band 3 of 64 rows ends at 250, not 256.
  return RECT{s.x0, band * bandHeight_, s.x1, std::min(height_, (band + 1) * bandHeight_)};
}

void Bands::Clear() {
  for (Band& b : bands_) b.count = 0;
}

void Bands::All() {
  for (Band& b : bands_) {
    // A width of 0 leaves every band with no span.
    b.count = width_ > 0 ? 1 : 0;
    b.spans[0] = Span{0, width_};
  }
}

void Bands::Add(const RECT& r) {
  const std::int32_t x0 = std::max(r.left, 0), x1 = std::min(r.right, width_);
  const std::int32_t y0 = std::max(r.top, 0), y1 = std::min(r.bottom, height_);
  // r is clipped to the picture first. A rectangle wholly outside, or of no area, changes nothing.
  if (x0 >= x1 || y0 >= y1) return;
  // Every band that rows [y0, y1) touch gets the whole columns, even if r covers only some of its
  // rows. With bandHeight 64, rows 70..80 mark band 1 (rows 64..127) only. The loop stops at the
  // first band that starts at or past y1.
  for (std::int32_t band = y0 / bandHeight_; band * bandHeight_ < y1; ++band) {
    // Copies, because Cover may widen its bounds and Add has no use for that.
    std::int32_t a = x0, b = x1;
    Cover((*this)[band], &a, &b);
  }
}

void Bands::Add(const Bands& other) {
  // Only the bands that both pictures have are combined.
  const std::int32_t n = std::min(Count(), other.Count());
  for (std::int32_t band = 0; band < n; ++band) {
    const Band& from = other[band];
    for (std::int32_t i = 0; i < from.count; ++i) {
      Span s = from.spans[static_cast<std::size_t>(i)];
      Cover((*this)[band], &s.x0, &s.x1);
    }
  }
}

void Bands::Rectangles(std::vector<RECT>* out) const {
  // A rectangle to join is looked for among the last few, where the band above ends.
  constexpr std::size_t kJoinLook = 64;
  for (std::int32_t band = 0; band < Count(); ++band) {
    const Band& b = (*this)[band];
    for (std::int32_t i = 0; i < b.count; ++i) {
      const RECT run = Rect(band, b.spans[static_cast<std::size_t>(i)]);
      // A span of no columns, or a band of no rows, gives no rectangle.
      if (run.left >= run.right || run.top >= run.bottom) continue;
      const std::size_t n = out->size(), from = n > kJoinLook ? n - kJoinLook : 0;
      bool joined = false;
      // Searches newest first and stops at the first match. A matching rectangle more than
      // kJoinLook entries back stays a separate rectangle.
      for (std::size_t k = n; k-- > from && !joined;) {
        RECT& above = (*out)[k];
        if (above.left == run.left && above.right == run.right && above.bottom == run.top) {
          above.bottom = run.bottom;
          joined = true;
        }
      }
      if (!joined) out->push_back(run);
    }
  }
}

std::uint64_t Bands::Area() const {
  std::uint64_t area = 0;
  for (std::int32_t band = 0; band < Count(); ++band) {
    const Band& b = (*this)[band];
    // The span is empty, so only the rows are used; the short last band counts only its own rows.
    const RECT rows = Rect(band, Span{});
    for (std::int32_t i = 0; i < b.count; ++i) {
      const Span& s = b.spans[static_cast<std::size_t>(i)];
      // Widths and heights are multiplied in 64 bits, so a large picture cannot overflow.
      area += static_cast<std::uint64_t>(s.x1 - s.x0) * static_cast<std::uint64_t>(rows.bottom - rows.top);
    }
  }
  return area;
}

int Bands::GapsOf(const Band& b, std::int32_t x0, std::int32_t x1, Gaps* out) {
  int n = 0;
  std::int32_t at = x0;
  // Walks the sorted spans with a cursor `at`. Spans wholly left of it are skipped, and the walk
  // stops at the first span past x1. For spans [2,5),[8,10) and x0=0, x1=12, the gaps are
  // [0,2),[5,8),[10,12), and it returns 3. There are at most kMaxSpans + 1 gaps, which Gaps holds.
  for (std::int32_t i = 0; i < b.count && at < x1; ++i) {
    const Span& s = b.spans[static_cast<std::size_t>(i)];
    if (s.x1 <= at) continue;
    if (s.x0 >= x1) break;
    if (s.x0 > at) (*out)[static_cast<std::size_t>(n++)] = Span{at, s.x0};
    at = s.x1;
  }
  if (at < x1) (*out)[static_cast<std::size_t>(n++)] = Span{at, x1};
  return n;
}

void Bands::Cover(Band& b, std::int32_t* x0, std::int32_t* x1) {
  if (*x0 >= *x1) return;
  // The spans that meet or touch [x0, x1) are [first, last) and become one.
  std::int32_t first = 0;
  while (first < b.count && b.spans[static_cast<std::size_t>(first)].x1 < *x0) ++first;
  std::int32_t last = first;
  while (last < b.count && b.spans[static_cast<std::size_t>(last)].x0 <= *x1) ++last;
  // Nothing was met and there is no free slot. The band collapses to one span, and x0 and x1 are
  // written back widened, so the caller sees all that was added.
  if (first == last && b.count == kMaxSpans) {
    *x0 = std::min(*x0, b.spans[0].x0);
    *x1 = std::max(*x1, b.spans[static_cast<std::size_t>(b.count - 1)].x1);
    b.spans[0] = Span{*x0, *x1};
    b.count = 1;
    return;
  }
  Span merged{*x0, *x1};
  if (first < last) {
    merged.x0 = std::min(merged.x0, b.spans[static_cast<std::size_t>(first)].x0);
    merged.x1 = std::max(merged.x1, b.spans[static_cast<std::size_t>(last - 1)].x1);
  }
  // One span takes the place of last - first of them.
  const std::int32_t removed = last - first;
  Span* spans = b.spans.data();
  // With none removed, the tail shifts right one to open a slot at first. With one removed, the
  // merged span overwrites it in place. With more removed, the tail shifts left over the extra
  // slots.
  if (removed == 0)
    std::copy_backward(spans + first, spans + b.count, spans + b.count + 1);
  else if (removed > 1)
    std::copy(spans + last, spans + b.count, spans + first + 1);
  spans[first] = merged;
  b.count += 1 - removed;
}

}  // namespace display
