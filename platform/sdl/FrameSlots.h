#pragma once
// The hand-over of finished frames from the composing thread to the main thread: a few whole
// picture buffers, each in one state, changed only under one short lock (never held while drawing
// or showing). The composing side draws on "drawing" and flips it to "ready"; the main thread takes
// "ready", shows it and frees the one it showed before. A newer frame replaces a ready one never
// shown. Each flip may say where its frame differs from the one flipped before; the regions of all
// flips since the main thread last took a frame are gathered for it, so it knows where the frame
// it takes differs from the one it shows. The frame cycle across the threads is described in
// platform/display/FrameMap.md.
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/Bands.h"
#include "platform/base/Types.h"

namespace sdl {

enum class FlipResult { Done, Busy, Closed };

class FrameSlots {
 public:
  // Main thread: buffers of width × height pixels, all black; the first "ready" one is a black
  // screen. False (and no buffers) when there is not the memory.
  bool Reset(std::int32_t width, std::int32_t height);
  // Any thread: no further flips are taken.
  void Close() { closed_ = true; }
  bool Closed() const { return closed_.load(); }

  // The composing side.
  std::uint32_t* Back();
  std::uint32_t* Front();
  // Hands the back buffer over as the newest frame; Busy while no buffer is free to draw on next.
  // `changed`: where it differs from the frame flipped before it (none: anywhere).
  FlipResult Flip(const std::vector<display::RECT>* changed = nullptr);
  // A copy of the front to draw on (nullptr while no buffer is free), published by EndFrontWrite
  // (false when there was none).
  std::uint32_t* BeginFrontWrite();
  bool EndFrontWrite();

  // The main thread. Take: the newest ready frame, now being shown (-1: none). Shown: it is on the
  // screen, and the one shown before is free again. Showing: the one on the screen (-1: none).
  // When the flips said where the frame taken differs from the one shown, the one shown is freed
  // at once (its pixels are on the screen already and nothing compares with them), unless
  // `keepShowing` keeps it for a comparison until Shown.
  int Take(bool keepShowing = false);
  // After Take: where the frame taken differs from the one taken before it (gathered from the
  // flips in between); false when that is not known (then anywhere).
  bool TakenChanges(const std::vector<display::RECT>** changed) const;
  // The most regions a take of a picture this high hands on.
  static std::size_t MostChanges(std::int32_t height) {
    return static_cast<std::size_t>((height + kBand - 1) / kBand) * display::Bands::kMaxSpans;
  }
  void Shown(int slot);
  int Showing() const { return showing_; }
  void ForgetShowing() { showing_ = -1; }
  // The pixels of a slot taken or shown. Those of the one shown are valid only while the frame
  // taken after it does not say where it changed (TakenChanges false) or Take kept them.
  const std::uint32_t* Pixels(int slot) const { return slots_[slot].pixels.get(); }
  // Any thread: whether a frame waits to be shown.
  bool Pending() const;

 private:
  enum class State { Free, Drawing, Ready, Taking, Showing };
  // A buffer's pages are the system's zero pages until first written (calloc of a block with a
  // mapping of its own), so a buffer never drawn on costs no memory.
  struct FreePixels {
    void operator()(std::uint32_t* p) const { std::free(p); }
  };
  struct Slot {
    std::unique_ptr<std::uint32_t[], FreePixels> pixels;
    State state = State::Free;
    bool cycle = false;  // flipped on another thread than the one that made the buffers: the frame cycle's
  };
  // Drawing, ready and the one taken or shown: a flip then always finds one free (a ready frame
  // never shown is replaced, and the one shown before is freed when the next is taken), so the
  // composing side never waits for the main thread. The fourth serves a comparison with the frame
  // shown (frames whose flips did not say where they changed) and a copy of the front to draw on;
  // free buffers are used lowest first, so in the frame cycle it is never written and never costs
  // memory. Each buffer written costs width × height × 4 bytes for the whole show.
  static constexpr int kSlots = 4;
  // Changed regions are gathered between two takes in bands of this many rows with exact columns
  // (platform/base/Bands.h), so that any number of flips fits; a take hands them on as rectangles.
  static constexpr std::int32_t kBand = 16;

  int FreeSlot() const;    // under mutex_
  void Publish(int slot);  // under mutex_

  mutable std::mutex mutex_;  // guards the states and the indices below
  std::array<Slot, kSlots> slots_;
  int back_ = -1, front_ = -1, ready_ = -1, pending_ = -1;
  std::atomic<bool> closed_{false};
  std::thread::id owner_;  // the thread that made the buffers (the main thread)
  std::int32_t width_ = 0, height_ = 0;
  display::Bands gathered_;  // places changed since the last take, under the lock
  bool gatheredAnywhere_ = true;
  std::vector<display::RECT> taken_;  // main thread: the last take's regions
  bool takenAnywhere_ = true;
  int showing_ = -1;           // main thread only (its state changes under the lock)
  bool showingFreed_ = false;  // Take freed the one shown already
};

}  // namespace sdl
