// The exact palette of compact surfaces: an open-addressing table of the colours a strip holds.
// See Compact.h. It runs once, while a strip is cut, never in the frame path.
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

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

void CompactPalette::Survey(const std::uint32_t* pixels, std::int32_t count) {
  if (!reduced_) {
    reduced_ = true;
    cellSlot_.assign(std::size_t{1} << 18, -1);
  }
  std::uint32_t last = kEmpty;
  Gathered* cell = nullptr;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t p = pixels[i] & 0x00FFFFFFu;
    if (p != last) {  // runs of one colour find their cell once
      last = p;
      std::int32_t& slot = cellSlot_[Cell(p)];
      if (slot < 0) {
        slot = static_cast<std::int32_t>(gathered_.size());
        gathered_.emplace_back();
      }
      cell = &gathered_[static_cast<std::size_t>(slot)];
    }
    cell->r += (p >> 16) & 0xFF;
    cell->g += (p >> 8) & 0xFF;
    cell->b += p & 0xFF;
    ++cell->pixels;
  }
}

bool CompactPalette::Reduce() {
  constexpr int kRefinements = 2;  // a third moves the largest difference by a level or two at most
  if (!reduced_ || gathered_.empty()) return false;
  // Each cell stands at the mean of its pixels, weighted by how many there are.
  struct Point {
    std::array<double, 3> at;
    double weight;
    std::int32_t slot;
  };
  std::vector<Point> points;
  points.reserve(gathered_.size());
  for (std::size_t i = 0; i < gathered_.size(); ++i) {
    const Gathered& c = gathered_[i];
    const double n = static_cast<double>(c.pixels);
    points.push_back(
        {{static_cast<double>(c.r) / n, static_cast<double>(c.g) / n, static_cast<double>(c.b) / n},
         n,
         static_cast<std::int32_t>(i)});
  }
  // Median cut: the box whose pixels lie farthest from their mean is split across its widest
  // channel where half its pixels lie on each side, until there are 256 boxes or none to split.
  struct Box {
    std::size_t begin, end;
    double error;  // the weighted squared distance of its points from their mean
    int channel;   // the channel of the widest spread
  };
  const auto measure = [&](std::size_t begin, std::size_t end) {
    std::array<double, 3> sum{}, squares{};
    double weight = 0;
    for (std::size_t i = begin; i < end; ++i) {
      weight += points[i].weight;
      for (int c = 0; c < 3; ++c) {
        sum[c] += points[i].weight * points[i].at[c];
        squares[c] += points[i].weight * points[i].at[c] * points[i].at[c];
      }
    }
    Box box{begin, end, 0, 0};
    double widest = -1;
    for (int c = 0; c < 3; ++c) {
      const double spread = squares[c] - sum[c] * sum[c] / weight;
      box.error += spread;
      if (spread > widest) widest = spread, box.channel = c;
    }
    if (end - begin < 2) box.error = 0;  // one cell: nothing to split
    return box;
  };
  std::vector<Box> boxes{measure(0, points.size())};
  while (boxes.size() < 256) {
    const auto worst = std::max_element(boxes.begin(), boxes.end(),
                                        [](const Box& a, const Box& b) { return a.error < b.error; });
    if (worst->error <= 0) break;
    const Box box = *worst;
    const auto first = points.begin() + static_cast<std::ptrdiff_t>(box.begin);
    const auto last = points.begin() + static_cast<std::ptrdiff_t>(box.end);
    std::sort(first, last, [c = box.channel](const Point& a, const Point& b) { return a.at[c] < b.at[c]; });
    double half = 0, total = 0;
    for (auto i = first; i != last; ++i) total += i->weight;
    std::size_t split = box.begin + 1;
    for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
      half += points[i].weight;
      split = i + 1;
      if (half * 2 >= total) break;
    }
    *worst = measure(box.begin, split);
    boxes.push_back(measure(split, box.end));
  }
  // Each box's entry is the mean of its pixels; then, a few times, each cell is named by the
  // entry nearest to it and each entry moves to the mean of the pixels that name it, which evens
  // out the boxes' edges (the largest differences lie there).
  std::vector<std::int32_t> entryOf(gathered_.size(), 0);
  std::vector<std::array<double, 3>> entries;
  for (const Box& box : boxes) {
    for (std::size_t i = box.begin; i < box.end; ++i)
      entryOf[static_cast<std::size_t>(points[i].slot)] = static_cast<std::int32_t>(entries.size());
    entries.push_back({});
  }
  std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.slot < b.slot; });
  const auto centre = [&] {
    std::vector<std::array<double, 4>> sums(entries.size(), std::array<double, 4>{});
    for (const Point& p : points) {
      auto& s = sums[static_cast<std::size_t>(entryOf[static_cast<std::size_t>(p.slot)])];
      for (int c = 0; c < 3; ++c) s[c] += p.weight * p.at[c];
      s[3] += p.weight;
    }
    for (std::size_t e = 0; e < entries.size(); ++e)
      if (sums[e][3] > 0)
        for (int c = 0; c < 3; ++c) entries[e][c] = sums[e][c] / sums[e][3];
  };
  centre();
  // The nearest entry of a cell is looked for outwards from the entries of about its green: one
  // whose green alone lies farther than the nearest found so far cannot be nearer, nor can any
  // beyond it. Ties go to the lowest entry, so the result is the same as trying every entry.
  const std::size_t n = entries.size();
  std::vector<std::int32_t> byGreen(n);
  std::vector<double> greens(n);
  for (int round = 0; round < kRefinements; ++round) {
    std::iota(byGreen.begin(), byGreen.end(), 0);
    std::sort(byGreen.begin(), byGreen.end(), [&](std::int32_t a, std::int32_t b) {
      return entries[static_cast<std::size_t>(a)][1] < entries[static_cast<std::size_t>(b)][1];
    });
    for (std::size_t k = 0; k < n; ++k) greens[k] = entries[static_cast<std::size_t>(byGreen[k])][1];
    for (const Point& p : points) {
      double best = 1e30;
      std::int32_t nearest = static_cast<std::int32_t>(n);
      const auto consider = [&](std::size_t k) {
        const std::int32_t e = byGreen[k];
        const auto& at = entries[static_cast<std::size_t>(e)];
        const double dr = p.at[0] - at[0], dg = p.at[1] - at[1], db = p.at[2] - at[2];
        const double d = dr * dr + dg * dg + db * db;
        if (d < best || (d == best && e < nearest)) best = d, nearest = e;
      };
      // Outwards both ways from the first entry of a green not below the cell's; a way ends at
      // the first entry whose green alone is farther than the nearest so far.
      std::size_t up =
          static_cast<std::size_t>(std::lower_bound(greens.begin(), greens.end(), p.at[1]) - greens.begin());
      std::size_t down = up;  // the next one down is down - 1
      const auto within = [&](std::size_t k) {
        const double dg = greens[k] - p.at[1];
        return dg * dg <= best;
      };
      bool upward = up < n;
      bool downward = down > 0;
      while (upward || downward) {
        if (upward && (upward = within(up))) {
          consider(up);
          upward = ++up < n;
        }
        if (downward && (downward = within(down - 1))) {
          consider(down - 1);
          downward = --down > 0;
        }
      }
      entryOf[static_cast<std::size_t>(p.slot)] = nearest < static_cast<std::int32_t>(n) ? nearest : 0;
    }
    centre();
  }
  colours_.clear();
  for (const auto& e : entries) {
    const auto channel = [](double v) {
      return static_cast<std::uint32_t>(std::clamp<long>(std::lround(v), 0, 255));
    };
    colours_.push_back(channel(e[0]) << 16 | channel(e[1]) << 8 | channel(e[2]));
  }
  cellEntry_.assign(cellSlot_.size(), -1);
  for (std::size_t cell = 0; cell < cellSlot_.size(); ++cell)
    if (cellSlot_[cell] >= 0)
      cellEntry_[cell] = static_cast<std::int16_t>(entryOf[static_cast<std::size_t>(cellSlot_[cell])]);
  count_ = static_cast<std::int32_t>(colours_.size());
  std::vector<std::int32_t>().swap(cellSlot_);
  std::vector<Gathered>().swap(gathered_);
  return true;
}

std::int32_t CompactPalette::Index(std::uint32_t pixel) const {
  if (reduced_) return cellEntry_.empty() ? -1 : cellEntry_[Cell(pixel & 0x00FFFFFFu)];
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
  std::vector<std::int32_t>().swap(cellSlot_);
  std::vector<Gathered>().swap(gathered_);
  std::vector<std::int16_t>().swap(cellEntry_);
}

const std::shared_ptr<const std::vector<std::uint32_t>>& CompactPalette::Shared() {
  if (!shared_ && Made() && !colours_.empty())
    shared_ = std::make_shared<const std::vector<std::uint32_t>>(colours_);
  return shared_;
}

}  // namespace display
