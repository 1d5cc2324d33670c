// The frame buffers' states and their changes, each under the one lock.
#include "platform/sdl/FrameSlots.h"

#include <algorithm>
#include <new>

#include "platform/sdl/PresentCounts.h"

namespace sdl {

bool FrameSlots::Reset(std::int32_t width, std::int32_t height) {
  std::lock_guard lock(mutex_);
  const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  try {
    for (Slot& s : slots_) {
      s.pixels.reset(static_cast<std::uint32_t*>(std::calloc(n, sizeof(std::uint32_t))));  // black
      if (!s.pixels) throw std::bad_alloc();
    }
    width_ = width;
    height_ = height;
    gathered_.Reset(width, height, kBand);
    taken_.clear();
    taken_.reserve(MostChanges(height));
  } catch (const std::bad_alloc&) {
    for (Slot& s : slots_) s.pixels.reset();
    return false;
  }
  for (Slot& s : slots_) s.state = State::Free, s.cycle = false;
  owner_ = std::this_thread::get_id();
  back_ = 0;
  slots_[0].state = State::Drawing;
  ready_ = front_ = 1;  // a black screen is the first thing shown
  slots_[1].state = State::Ready;
  pending_ = -1;
  showing_ = -1;
  showingFreed_ = false;
  gatheredAnywhere_ = takenAnywhere_ = true;
  return true;
}

int FrameSlots::FreeSlot() const {
  for (int i = 0; i < kSlots; ++i)
    if (slots_[i].state == State::Free && slots_[i].pixels) return i;
  return -1;
}

void FrameSlots::Publish(int slot) {
  if (ready_ >= 0) slots_[ready_].state = State::Free;  // never shown: replaced by a newer frame
  slots_[slot].state = State::Ready;
  ready_ = front_ = slot;
}

std::uint32_t* FrameSlots::Back() {
  std::lock_guard lock(mutex_);
  return back_ >= 0 ? slots_[back_].pixels.get() : nullptr;
}

std::uint32_t* FrameSlots::Front() {
  std::lock_guard lock(mutex_);
  return front_ >= 0 ? slots_[front_].pixels.get() : nullptr;
}

FlipResult FrameSlots::Flip(const std::vector<display::RECT>* changed) {
  std::lock_guard lock(mutex_);
  if (closed_) return FlipResult::Closed;
  if (back_ < 0) return FlipResult::Closed;
  // The ready frame this one replaces is free once it is published: it may be the next back.
  if (FreeSlot() < 0 && ready_ < 0) return FlipResult::Busy;
  slots_[back_].cycle = std::this_thread::get_id() != owner_;
  if (!changed) {
    gatheredAnywhere_ = true;
  } else if (!gatheredAnywhere_) {
    for (const display::RECT& r : *changed) gathered_.Add(r);
  }
  Publish(back_);
  const int next = FreeSlot();  // the lowest free, so the same few buffers serve the frames
  slots_[next].state = State::Drawing;
  back_ = next;
  return FlipResult::Done;
}

std::uint32_t* FrameSlots::BeginFrontWrite() {
  std::lock_guard lock(mutex_);
  if (closed_ || front_ < 0 || pending_ >= 0) return nullptr;
  const int slot = FreeSlot();
  if (slot < 0) return nullptr;
  // The copy is made under the lock: the front could otherwise be replaced and recycled meanwhile.
  // Drawing on the front is rare (never per frame), so the frame thread seldom waits for it.
  std::copy_n(slots_[front_].pixels.get(),
              static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
              slots_[slot].pixels.get());
  slots_[slot].cycle = false;
  slots_[slot].state = State::Drawing;
  pending_ = slot;
  return slots_[slot].pixels.get();
}

bool FrameSlots::EndFrontWrite() {
  std::lock_guard lock(mutex_);
  if (pending_ < 0) return false;
  gatheredAnywhere_ = true;  // drawn outside the frame cycle: no one says where
  Publish(pending_);
  pending_ = -1;
  return true;
}

int FrameSlots::Take(bool keepShowing) {
  std::lock_guard lock(mutex_);
  const int take = ready_;
  if (take >= 0) {
    slots_[take].state = State::Taking;
    // The one shown is no longer read when the flips said where the new one changed.
    if (!gatheredAnywhere_ && !keepShowing && showing_ >= 0 && !showingFreed_) {
      slots_[showing_].state = State::Free;
      showingFreed_ = true;
    }
    ready_ = -1;
    // The places changed, as rectangles; the next take starts from none.
    taken_.clear();
    takenAnywhere_ = gatheredAnywhere_;
    if (!takenAnywhere_) gathered_.Rectangles(&taken_);  // within the reserve
    gathered_.Clear();
    gatheredAnywhere_ = false;
  }
  return take;
}

bool FrameSlots::TakenChanges(const std::vector<display::RECT>** changed) const {
  *changed = &taken_;
  return !takenAnywhere_;
}

void FrameSlots::Shown(int slot) {
  bool cycle = false;
  {
    std::lock_guard lock(mutex_);
    if (showing_ >= 0 && !showingFreed_) slots_[showing_].state = State::Free;
    slots_[slot].state = State::Showing;
    showing_ = slot;
    showingFreed_ = false;
    cycle = slots_[slot].cycle;
  }
  counts::FrameShown(cycle);
}

bool FrameSlots::Pending() const {
  std::lock_guard lock(mutex_);
  return ready_ >= 0;
}

}  // namespace sdl
