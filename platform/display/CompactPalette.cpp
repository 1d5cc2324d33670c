// The exact palette of compact surfaces: an open-addressing table of the colours a strip holds.
// See Compact.h. It runs once, while a strip is cut, never in the frame path.
#include <algorithm>

#include "platform/display/Compact.h"

namespace display {

std::size_t CompactPalette::Slot(std::uint32_t colour) const {
  // The product's high bits mix all of the colour's bits (its low bits only the low ones).
  constexpr int kSlotBits = 17;  // 2 * kMostColours slots
  static_assert((std::size_t{1} << kSlotBits) == 2 * static_cast<std::size_t>(kMostColours));
  return (colour * 2654435761u) >> (32 - kSlotBits);
}

bool CompactPalette::Add(const std::uint32_t* pixels, std::int32_t count) {
  if (full_) return false;
  if (keys_.empty()) {
    // Twice the most colours: the table never fills beyond half.
    keys_.assign(2 * kMostColours, kEmpty);
    values_.assign(2 * kMostColours, 0);
  }
  std::uint32_t last = kEmpty;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t p = pixels[i] & 0x00FFFFFFu;
    if (p == last) continue;  // runs of one colour are common
    last = p;
    std::size_t s = Slot(p);
    while (keys_[s] != kEmpty && keys_[s] != p) s = (s + 1) & (keys_.size() - 1);
    if (keys_[s] == p) continue;
    if (colours_.size() == static_cast<std::size_t>(kMostColours)) {
      full_ = true;  // the colours so far stay, the rest of these pixels have none
      return false;
    }
    keys_[s] = p;
    values_[s] = static_cast<std::uint16_t>(colours_.size());
    colours_.push_back(p);
    ++count_;
  }
  return true;
}

std::int32_t CompactPalette::Index(std::uint32_t pixel) const {
  if (keys_.empty()) return -1;
  pixel &= 0x00FFFFFFu;
  for (std::size_t s = Slot(pixel); keys_[s] != kEmpty; s = (s + 1) & (keys_.size() - 1))
    if (keys_[s] == pixel) return values_[s];
  return -1;
}

void CompactPalette::Trim() {
  Shared();  // the colours go on in the copy the surfaces share
  // Swapped with empty ones: assigning {} would keep the memory.
  std::vector<std::uint32_t>().swap(keys_);
  std::vector<std::uint16_t>().swap(values_);
  std::vector<std::uint32_t>().swap(colours_);
}

const std::shared_ptr<const std::vector<std::uint32_t>>& CompactPalette::Shared() {
  if (!shared_ && Made() && !colours_.empty())
    shared_ = std::make_shared<const std::vector<std::uint32_t>>(colours_);
  return shared_;
}

}  // namespace display
