// The frame buffers' states and their changes, each under the one lock.
#include "platform/sdl/FrameSlots.h"

#include <new>

#include "platform/sdl/PresentCounts.h"

namespace sdl {

bool FrameSlots::Reset(std::size_t n) {
  std::lock_guard lock(mutex_);
  try {
    for (Slot& s : slots_) s.pixels.assign(n, 0);  // black until the first frame
  } catch (const std::bad_alloc&) {
    for (Slot& s : slots_) s.pixels = {};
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
  return true;
}

int FrameSlots::FreeSlot() const {
  for (int i = 0; i < kSlots; ++i)
    if (slots_[i].state == State::Free && !slots_[i].pixels.empty()) return i;
  return -1;
}

void FrameSlots::Publish(int slot) {
  if (ready_ >= 0) slots_[ready_].state = State::Free;  // never shown: replaced by a newer frame
  slots_[slot].state = State::Ready;
  ready_ = front_ = slot;
}

std::uint32_t* FrameSlots::Back() {
  std::lock_guard lock(mutex_);
  return back_ >= 0 ? slots_[back_].pixels.data() : nullptr;
}

std::uint32_t* FrameSlots::Front() {
  std::lock_guard lock(mutex_);
  return front_ >= 0 ? slots_[front_].pixels.data() : nullptr;
}

FlipResult FrameSlots::Flip() {
  std::lock_guard lock(mutex_);
  if (closed_) return FlipResult::Closed;
  if (back_ < 0) return FlipResult::Closed;
  const int next = FreeSlot();
  if (next < 0) return FlipResult::Busy;
  slots_[back_].cycle = std::this_thread::get_id() != owner_;
  Publish(back_);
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
  slots_[slot].pixels = slots_[front_].pixels;
  slots_[slot].cycle = false;
  slots_[slot].state = State::Drawing;
  pending_ = slot;
  return slots_[slot].pixels.data();
}

bool FrameSlots::EndFrontWrite() {
  std::lock_guard lock(mutex_);
  if (pending_ < 0) return false;
  Publish(pending_);
  pending_ = -1;
  return true;
}

int FrameSlots::Take() {
  std::lock_guard lock(mutex_);
  const int take = ready_;
  if (take >= 0) {
    slots_[take].state = State::Taking;
    ready_ = -1;
  }
  return take;
}

void FrameSlots::Shown(int slot) {
  bool cycle = false;
  {
    std::lock_guard lock(mutex_);
    if (showing_ >= 0) slots_[showing_].state = State::Free;
    slots_[slot].state = State::Showing;
    showing_ = slot;
    cycle = slots_[slot].cycle;
  }
  counts::FrameShown(cycle);
}

bool FrameSlots::Pending() const {
  std::lock_guard lock(mutex_);
  return ready_ >= 0;
}

}  // namespace sdl
