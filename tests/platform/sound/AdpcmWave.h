#pragma once
// Small MS-ADPCM WAVEs for the sound tests: block headers and 4-bit codes drawn at random (every
// code is valid ADPCM), with the standard coefficient table, optionally more pairs, a fact chunk
// and a cut-short last block.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace adpcm_wave {

inline void Put16(std::vector<unsigned char>& v, unsigned x) {
  v.push_back(static_cast<unsigned char>(x & 0xFF));
  v.push_back(static_cast<unsigned char>((x >> 8) & 0xFF));
}
inline void Put32(std::vector<unsigned char>& v, std::uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}
inline void Set16(std::vector<unsigned char>& v, std::size_t at, unsigned x) {
  v[at] = static_cast<unsigned char>(x & 0xFF);
  v[at + 1] = static_cast<unsigned char>((x >> 8) & 0xFF);
}
inline void Set32(std::vector<unsigned char>& v, std::size_t at, std::uint32_t x) {
  Set16(v, at, x & 0xFFFF);
  Set16(v, at + 2, x >> 16);
}

// What the WAVEs made here are made of.
struct Adpcm {
  int channels = 2;
  int blockAlign = 64;
  int blocks = 5;
  int tail = 0;                       // bytes of a cut-short last block, which is not played
  std::optional<std::uint32_t> fact;  // sample frames the fact chunk gives
  int coefficients = 7;               // pairs in the table, the standard seven first
  std::uint32_t seed = 1;
};

// Where the fields sit in a WAVE made by MakeAdpcm.
constexpr std::size_t kChannels = 22, kBlockAlign = 32, kBits = 34, kFramesPerBlock = 38, kCount = 40;

inline std::vector<unsigned char> MakeAdpcm(const Adpcm& a) {
  std::uint32_t random = a.seed;
  auto next = [&random] {
    random = random * 1664525u + 1013904223u;
    return random >> 8;
  };
  static const int kStandard[] = {256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232};
  std::vector<unsigned char> fmt;
  const int header = 7 * a.channels;
  Put16(fmt, 2);
  Put16(fmt, static_cast<unsigned>(a.channels));
  Put32(fmt, 22050);
  Put32(fmt, 22050u * static_cast<unsigned>(a.blockAlign) / 1000);
  Put16(fmt, static_cast<unsigned>(a.blockAlign));
  Put16(fmt, 4);
  Put16(fmt, static_cast<unsigned>(4 + 4 * a.coefficients));
  Put16(fmt, static_cast<unsigned>((a.blockAlign - header) * 2 / a.channels + 2));
  Put16(fmt, static_cast<unsigned>(a.coefficients));
  for (int i = 0; i < 2 * a.coefficients; ++i)
    Put16(fmt, static_cast<unsigned>(i < 14 ? kStandard[i] : static_cast<int>(next() % 1024) - 512) & 0xFFFF);

  std::vector<unsigned char> data;
  for (int b = 0; b <= a.blocks; ++b) {
    const int size = b < a.blocks ? a.blockAlign : a.tail;
    if (size == 0) break;
    std::vector<unsigned char> block;
    for (int c = 0; c < a.channels; ++c) block.push_back(static_cast<unsigned char>(next() % a.coefficients));
    for (int c = 0; c < a.channels; ++c)
      Put16(block, next() % 4 == 0 ? 60000 + next() % 5536 : 16 + next() % 3000);
    for (int i = 0; i < 2 * a.channels; ++i) Put16(block, next() & 0xFFFF);
    while (static_cast<int>(block.size()) < a.blockAlign) block.push_back(static_cast<unsigned char>(next()));
    data.insert(data.end(), block.begin(), block.begin() + size);
  }

  std::vector<unsigned char> f = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  Put32(f, static_cast<std::uint32_t>(fmt.size()));
  f.insert(f.end(), fmt.begin(), fmt.end());
  if (a.fact) {
    for (char c : std::string("fact")) f.push_back(static_cast<unsigned char>(c));
    Put32(f, 4);
    Put32(f, *a.fact);
  }
  for (char c : std::string("data")) f.push_back(static_cast<unsigned char>(c));
  Put32(f, static_cast<std::uint32_t>(data.size()));
  f.insert(f.end(), data.begin(), data.end());
  if (data.size() % 2) f.push_back(0);
  Set32(f, 4, static_cast<std::uint32_t>(f.size() - 8));
  return f;
}

}  // namespace adpcm_wave
