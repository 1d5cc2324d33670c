#pragma once
// A text that one thread replaces and another reads while it draws. The feed readers set gadget
// texts on the main thread while the frame thread draws them: each text is an immutable string
// swapped in whole, so a frame holds the value it took for as long as it needs it, never sees a
// torn text, and never waits for the writer beyond the atomic swap itself.
//
//   main thread:  Set("new")  ──►  [atomic pointer]  ──►  Load()  :frame thread
//                 (makes the new string, swaps it in)     (takes a reference, allocates nothing)
#include <atomic>
#include <memory>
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
    if (*FValue.load(std::memory_order_acquire) == text) return false;
    FValue.store(std::make_shared<const std::string>(text), std::memory_order_release);
    return true;
  }

  // The whole current text, held by the caller: a later Set does not change it.
  Value Load() const { return FValue.load(std::memory_order_acquire); }

  // A copy of the current text.
  std::string Get() const { return *Load(); }

 private:
  std::atomic<Value> FValue;
};

}  // namespace gadgets
