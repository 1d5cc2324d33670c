#pragma once
// A text that one thread replaces and another reads while it draws. The feed readers set gadget
// texts on the main thread while the frame thread draws them: each text is an immutable string
// swapped in whole, so a frame holds the value it took for as long as it needs it, never sees a
// torn text, and never waits for the writer beyond the swap of one pointer.
//
//   main thread:  Set("new")  ──►  [pointer + lock]  ──►  Load()  :frame thread
//                 (makes the new string, swaps it in)     (takes a reference, allocates nothing)
//
// The lock covers only the pointer's copy or swap: the string is made before it is taken and the
// old one freed after it is let go. (GCC 12's std::atomic<std::shared_ptr> hides its own lock in
// the pointer's low bit, which the thread checker cannot see, so it reports every use as a race.)
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace gadgets {

class TSharedText {
 public:
  using Value = std::shared_ptr<const std::string>;

  explicit TSharedText(std::string_view initial) : FValue(std::make_shared<const std::string>(initial)) {}
  TSharedText(const TSharedText&) = delete;
  TSharedText& operator=(const TSharedText&) = delete;

  // Stores a copy of `text` when it differs from the current one; true when it did. One writer at
  // a time (the main thread).
  bool Set(std::string_view text) {
    if (*Load() == text) return false;
    Value next = std::make_shared<const std::string>(text);
    {
      std::lock_guard<std::mutex> hold(FLock);
      FValue.swap(next);
    }
    return true;  // `next` now holds the old text, freed here outside the lock
  }

  // The whole current text, held by the caller: a later Set does not change it.
  Value Load() const {
    std::lock_guard<std::mutex> hold(FLock);
    return FValue;
  }

  // A copy of the current text.
  std::string Get() const { return *Load(); }

 private:
  mutable std::mutex FLock;
  Value FValue;
};

}  // namespace gadgets
