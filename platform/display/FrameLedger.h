#pragma once
// The back buffer's ledger: each frame is drawn as the frame cycle says (clear, blits, text), and
// the ledger does only the pixel work whose result is not already in the buffer.
//
// The idea in three rules. Every drawing call on the back buffer is an entry in this frame's list:
// a fill, a blit (its source named by the source surface's content version), or a write of unknown
// pixels (text, a lock). The buffer starts each frame holding the frame shown before it (brought up
// to date from the newest frame through the places that changed since the buffer last held one;
// that catch-up waits until the flip and skips what the frame redraws anyway, since an opened
// place is drawn in full and needs nothing of what the buffer held).
//   1. An entry equal to the entry at the same place in the previous frame's list changes nothing
//      by itself: it is carried out only where the frame is already opened.
//   2. An entry that differs (and a write, always) opens the buffer under its rectangle and under
//      the previous frame's entry there: an opened place is redrawn from the entries before,
//      starting at the last one that covers it opaquely (so a clear under the background is never
//      written, and what the entry itself covers opaquely is not redrawn under it).
//   3. At the flip, the previous frame's entries past this frame's end open their places too.
// A pixel outside the opened places is then touched by the same entries, in the same order, with
// the same sources, as in the frame before, so it already holds its value; inside them the frame
// is drawn in full. The opened places are the frame's changed regions, which the flip hands on.
// A frame that does not begin with a fill of the whole buffer, a forgotten history (restore,
// drawing on the front) or an overlong list is drawn in full, like a first frame.
//
// Places are kept in bands of kTile rows with exact columns (platform/base/Bands.h): a flame
// stepping in place opens just its own columns, so nothing beside it is redrawn or caught up.
//
// Sources must not change within a frame once blitted (the sprites' surfaces never do); a blit
// whose source is the flipping chain itself is taken as a write. One owner: whoever draws on
// the back buffer (the frame thread); Forget may come from any thread.
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/base/Bands.h"
#include "platform/display/Pixels.h"

namespace display::detail {

class FrameLedger {
 public:
  // Bands are this many rows high: few enough bands that a frame's lists stay short, low enough
  // that a sprite's band overhang stays small.
  static constexpr std::int32_t kTile = 16;
  // The list of one frame; a longer frame is drawn in full (the hearth draws about thirty).
  static constexpr std::size_t kMaxEntries = 512;
  // Frames of changed places kept to bring an older buffer up to date; an older one is copied whole.
  static constexpr int kHistory = 8;

  // Throws std::bad_alloc when there is no memory for the tile maps.
  FrameLedger(std::int32_t width, std::int32_t height);

  struct Source {
    View pixels;
    std::uint64_t version = 0;  // changes with every change of the source's pixels
  };

  // The drawing calls, already checked (rectangles inside both surfaces). `back` is the buffer
  // drawn on, `front` the newest frame handed on.
  void Fill(const View& back, const View& front, const RECT& r, std::uint32_t color);
  void Blit(const View& back, const View& front, std::int32_t x, std::int32_t y, const Source& src,
            const RECT& r, bool keyed, std::uint32_t key);
  // Before pixels of r are written by other means: afterwards r holds the frame as drawn so far.
  void Write(const View& back, const View& front, const RECT& r);

  // The flip: finishes the frame (rule 3) and lists its changed regions (rectangles of whole
  // bands and exact columns, cut to the buffer); Commit once the buffer was handed on.
  const std::vector<RECT>& Finish(const View& back, const View& front);
  void Commit(const View& back);
  // The buffers' contents are no longer what the ledger knows (restored, or the front was drawn on).
  void Forget() { forget_ = true; }

  // What the last committed frame redrew (pixels of its opened places); for tests and benchmarks.
  std::uint64_t LastOpenedPixels() const { return lastOpened_; }

 private:
  enum class Kind : std::uint8_t { Fill, Blit, Write };
  struct Entry {
    Kind kind = Kind::Write;
    bool keyed = false;
    RECT dst{};
    std::int32_t sx = 0, sy = 0;  // the source rectangle's corner
    std::uint32_t value = 0;      // the fill colour, or the key
    View src;
    std::uint64_t version = 0;
    bool Opaque() const { return kind == Kind::Fill || (kind == Kind::Blit && !keyed); }
    bool Same(const Entry& o) const;
  };

  void Begin(const View& back, const View& front, const Entry& first);
  void Add(const View& back, const View& front, const Entry& e);
  void Open(const View& back, const RECT& r, const RECT* hole);
  // Copies the stale places that were not opened from the front.
  void CatchUp(const View& back, const View& front);
  void Redraw(const View& back, const RECT& c);
  void Apply(const View& back, const Entry& e, const RECT& clip);
  void ApplyOpened(const View& back, const Entry& e);
  bool Clip(RECT* r) const;

  std::int32_t width_, height_;
  Bands opened_;  // this frame's opened places
  Bands stale_;   // places still to be caught up from the front at the flip
  bool anyStale_ = false;
  std::array<Bands, kHistory> history_;  // changed places of recent frames
  std::vector<Entry> entries_, previous_;
  std::vector<RECT> changed_;
  struct Aged {
    const std::uint32_t* pixels = nullptr;
    std::uint64_t serial = 0;
  };
  std::array<Aged, kHistory> aged_{};  // which frame each known buffer last held
  std::uint64_t serial_ = 0;           // frames committed
  // open_: a frame is being drawn; complete_: its list can serve the next frame.
  bool open_ = false, finished_ = false, previousValid_ = false, complete_ = false;
  std::atomic<bool> forget_{false};
  std::uint64_t lastOpened_ = 0;
};

}  // namespace display::detail
