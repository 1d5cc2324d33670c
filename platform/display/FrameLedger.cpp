// The back buffer's ledger; the rules are in FrameLedger.h.
#include "platform/display/FrameLedger.h"

#include <algorithm>

namespace display::detail {

namespace {

bool Meet(const RECT& a, const RECT& b, RECT* out) {
  const RECT m{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  if (m.left >= m.right || m.top >= m.bottom) return false;
  *out = m;
  return true;
}

bool Contains(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Calls f for each of the (at most four) rectangles that make up r without hole.
template <class F>
void Without(const RECT& r, const RECT* hole, F&& f) {
  RECT h;
  if (!hole || !Meet(r, *hole, &h)) {
    f(r);
    return;
  }
  if (r.top < h.top) f(RECT{r.left, r.top, r.right, h.top});
  if (r.left < h.left) f(RECT{r.left, h.top, h.left, h.bottom});
  if (h.right < r.right) f(RECT{h.right, h.top, r.right, h.bottom});
  if (h.bottom < r.bottom) f(RECT{r.left, h.bottom, r.right, r.bottom});
}

}  // namespace

bool FrameLedger::Entry::Same(const Entry& o) const {
  if (kind != o.kind || kind == Kind::Write || !(dst == o.dst) || value != o.value) return false;
  if (kind == Kind::Fill) return true;
  return keyed == o.keyed && sx == o.sx && sy == o.sy && version == o.version && src.pixels == o.src.pixels;
}

FrameLedger::FrameLedger(std::int32_t width, std::int32_t height) : width_(width), height_(height) {
  opened_.Reset(width, height, kTile);
  stale_.Reset(width, height, kTile);
  for (auto& h : history_) {
    h.Reset(width, height, kTile);
    h.All();
  }
  entries_.reserve(kMaxEntries);
  previous_.reserve(kMaxEntries);
  changed_.reserve(static_cast<std::size_t>(opened_.Count()) * Bands::kMaxSpans);
}

bool FrameLedger::Clip(RECT* r) const {
  return Meet(*r, RECT{0, 0, width_, height_}, r);
}

void FrameLedger::Begin(const View& back, const View& front, const Entry& first) {
  open_ = true;
  finished_ = false;
  anyStale_ = false;
  entries_.clear();
  opened_.Clear();
  if (forget_.exchange(false)) {
    previousValid_ = false;
    aged_ = {};
  }
  const RECT whole{0, 0, width_, height_};
  complete_ = first.kind == Kind::Fill && first.dst == whole;
  if (!complete_ || !previousValid_) {
    // Drawn in full, as every entry says.
    opened_.All();
    return;
  }
  // The buffer is behind the frame shown last where frames changed since it last held one. Those
  // places are copied at the flip, and only those the frame does not open (an opened place is
  // drawn in full): most of them are the flames', which the frame redraws anyway.
  const Aged* known = nullptr;
  for (const Aged& a : aged_)
    if (a.pixels == back.pixels && a.serial != 0) known = &a;
  if (back.pixels == front.pixels) return;
  anyStale_ = true;
  if (!known || known->serial >= serial_ || serial_ - known->serial > kHistory) {
    stale_.All();
    return;
  }
  stale_ = history_[serial_ % kHistory];  // same shape: no allocation
  for (std::uint64_t n = known->serial + 1; n < serial_; ++n) stale_.Add(history_[n % kHistory]);
}

void FrameLedger::CatchUp(const View& back, const View& front) {
  if (!anyStale_) return;
  anyStale_ = false;
  Bands::Gaps gaps;
  for (std::int32_t band = 0; band < stale_.Count(); ++band) {
    const Bands::Band& stale = stale_[band];
    for (std::int32_t i = 0; i < stale.count; ++i) {
      const Bands::Span& s = stale.spans[static_cast<std::size_t>(i)];
      const int n = Bands::GapsOf(opened_[band], s.x0, s.x1, &gaps);
      for (int g = 0; g < n; ++g) {
        RECT run = stale_.Rect(band, gaps[static_cast<std::size_t>(g)]);
        if (Clip(&run)) Copy(back, run.left, run.top, front, run);
      }
    }
  }
}

void FrameLedger::Apply(const View& back, const Entry& e, const RECT& clip) {
  RECT d;
  if (e.kind == Kind::Write || !Meet(e.dst, clip, &d)) return;
  if (e.kind == Kind::Fill) {
    detail::Fill(back, d, e.value);
    return;
  }
  const RECT s{e.sx + (d.left - e.dst.left), e.sy + (d.top - e.dst.top), e.sx + (d.right - e.dst.left),
               e.sy + (d.bottom - e.dst.top)};
  if (e.keyed)
    CopyKeyed(back, d.left, d.top, e.src, s, e.value);
  else
    Copy(back, d.left, d.top, e.src, s);
}

void FrameLedger::ApplyOpened(const View& back, const Entry& e) {
  RECT d = e.dst;
  if (!Clip(&d)) return;
  for (std::int32_t band = d.top / kTile; band * kTile < d.bottom; ++band) {
    const Bands::Band& b = opened_[band];
    for (std::int32_t i = 0; i < b.count; ++i) {
      const Bands::Span& s = b.spans[static_cast<std::size_t>(i)];
      if (s.x1 <= d.left) continue;
      if (s.x0 >= d.right) break;
      Apply(back, e, opened_.Rect(band, s));
    }
  }
}

void FrameLedger::Redraw(const View& back, const RECT& c) {
  // From the last entry that covers c opaquely: what lies under it never shows.
  std::size_t start = 0;
  for (std::size_t j = entries_.size(); j-- > 0;)
    if (entries_[j].Opaque() && Contains(entries_[j].dst, c)) {
      start = j;
      break;
    }
  for (std::size_t j = start; j < entries_.size(); ++j) Apply(back, entries_[j], c);
}

void FrameLedger::Open(const View& back, const RECT& r, const RECT* hole) {
  RECT c = r;
  if (!Clip(&c)) return;
  Bands::Gaps gaps;
  for (std::int32_t band = c.top / kTile; band * kTile < c.bottom; ++band) {
    Bands::Band& b = opened_[band];
    std::int32_t x0 = c.left, x1 = c.right;
    if (Bands::GapsOf(b, x0, x1, &gaps) == 0) continue;
    // What was opened now, against the band before (more than asked when the band was full).
    const Bands::Band before = b;
    Bands::Cover(b, &x0, &x1);
    const int n = Bands::GapsOf(before, x0, x1, &gaps);
    for (int g = 0; g < n; ++g) {
      RECT run = opened_.Rect(band, gaps[static_cast<std::size_t>(g)]);
      if (Clip(&run)) Without(run, hole, [&](const RECT& piece) { Redraw(back, piece); });
    }
  }
}

void FrameLedger::Add(const View& back, const View& front, const Entry& e) {
  if (!open_) Begin(back, front, e);
  finished_ = false;
  const std::size_t i = entries_.size();
  if (i == kMaxEntries) {
    // An overlong frame: everything is opened, and its list cannot serve the next frame.
    Open(back, RECT{0, 0, width_, height_}, nullptr);
    complete_ = false;
    Apply(back, e, RECT{0, 0, width_, height_});
    return;
  }
  if (i > kMaxEntries) {
    Apply(back, e, RECT{0, 0, width_, height_});
    return;
  }
  const bool had = previousValid_ && i < previous_.size();
  if (!had || !e.Same(previous_[i])) {
    const RECT* hole = e.Opaque() ? &e.dst : nullptr;
    if (had) Open(back, previous_[i].dst, hole);
    Open(back, e.dst, hole);
  }
  ApplyOpened(back, e);
  entries_.push_back(e);
}

void FrameLedger::Fill(const View& back, const View& front, const RECT& r, std::uint32_t color) {
  Entry e;
  e.kind = Kind::Fill;
  e.dst = r;
  e.value = color;
  Add(back, front, e);
}

void FrameLedger::Blit(const View& back, const View& front, std::int32_t x, std::int32_t y, const Source& src,
                       const RECT& r, bool keyed, std::uint32_t key) {
  Entry e;
  e.kind = Kind::Blit;
  e.dst = RECT{x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
  e.sx = r.left;
  e.sy = r.top;
  e.keyed = keyed;
  e.value = keyed ? key & 0x00FFFFFFu : 0;
  e.src = src.pixels;
  e.version = src.version;
  Add(back, front, e);
}

void FrameLedger::Write(const View& back, const View& front, const RECT& r) {
  Entry e;
  e.kind = Kind::Write;
  e.dst = r;
  Add(back, front, e);
}

const std::vector<RECT>& FrameLedger::Finish(const View& back, const View& front) {
  if (!open_) {
    // Nothing drawn since the last flip: the buffer goes on as it is, all of it new.
    open_ = true;
    complete_ = false;
    anyStale_ = false;
    entries_.clear();
    opened_.All();
  }
  if (finished_) return changed_;
  finished_ = true;
  if (previousValid_ && entries_.size() <= kMaxEntries)
    for (std::size_t j = entries_.size(); j < previous_.size(); ++j) Open(back, previous_[j].dst, nullptr);
  // Now that the opened places are known, the rest of the buffer is brought up to date.
  CatchUp(back, front);
  changed_.clear();
  if (forget_.load()) {
    changed_.push_back(RECT{0, 0, width_, height_});
    return changed_;
  }
  opened_.Rectangles(&changed_);
  return changed_;
}

void FrameLedger::Commit(const View& back) {
  ++serial_;
  history_[serial_ % kHistory] = opened_;  // same size: no allocation
  Aged* slot = &aged_[0];
  for (Aged& a : aged_) {
    if (a.pixels == back.pixels) {
      slot = &a;
      break;
    }
    if (a.serial < slot->serial) slot = &a;
  }
  *slot = Aged{back.pixels, serial_};
  lastOpened_ = opened_.Area();
  previous_.swap(entries_);
  entries_.clear();
  previousValid_ = complete_ && !forget_.load();
  open_ = false;
  finished_ = false;
}

}  // namespace display::detail
