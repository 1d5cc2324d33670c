// A WAVE read a block at a time: the RIFF chunks are found and every length checked against the
// buffer once, when the stream is opened, from the header alone (the samples' pages are not
// touched before they are played), so that reading later stays inside the bytes of the frames it
// returns. MS-ADPCM: each block starts with a header per channel (predictor index, delta, the
// second and the first sample), then 4-bit codes, high nibble first, channels interleaved; each
// code adds code × delta to the prediction from the two previous samples and adapts the delta.
#include "platform/sound/WaveStream.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace sound {

namespace {

constexpr std::uint16_t kPcm = 1, kAdpcm = 2;
constexpr std::size_t kMaxCoefficients = 256;  // a block's predictor index is one byte
constexpr std::int32_t kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                          768, 614, 512, 409, 307, 230, 230, 230};

std::uint16_t U16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::int16_t S16(const unsigned char* p) {
  return static_cast<std::int16_t>(U16(p));
}
std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(U16(p)) | static_cast<std::uint32_t>(U16(p + 2)) << 16;
}

struct Chunks {
  std::span<const unsigned char> fmt, data;
  std::size_t dataOffset = 0;
  std::optional<std::uint32_t> factFrames;
  bool hasFmt = false, hasData = false, broken = false;
};

// The chunks this reads, as far as the RIFF structure holds together: `broken` when it is no
// RIFF WAVE or a chunk runs past the end of the bytes before both were found.
Chunks FindChunks(std::span<const unsigned char> wave) {
  Chunks c;
  if (wave.size() < 12 || std::memcmp(wave.data(), "RIFF", 4) != 0 ||
      std::memcmp(wave.data() + 8, "WAVE", 4) != 0) {
    c.broken = true;
    return c;
  }
  std::size_t at = 12;
  while (wave.size() - at >= 8 && !(c.hasFmt && c.hasData)) {
    const unsigned char* head = wave.data() + at;
    const std::size_t length = U32(head + 4), body = at + 8;
    if (length > wave.size() - body) {
      c.broken = true;  // a chunk that runs past the end
      break;
    }
    const auto bytes = wave.subspan(body, length);
    if (!c.hasFmt && std::memcmp(head, "fmt ", 4) == 0) {
      c.fmt = bytes;
      c.hasFmt = true;
    } else if (!c.hasData && std::memcmp(head, "data", 4) == 0) {
      c.data = bytes;
      c.dataOffset = body;
      c.hasData = true;
    } else if (!c.factFrames && std::memcmp(head, "fact", 4) == 0 && length >= 4) {
      c.factFrames = U32(bytes.data());
    }
    at = body + length;
    if (length % 2 && at < wave.size()) ++at;  // chunks are padded to an even length
  }
  return c;
}

}  // namespace

std::optional<WaveStream> WaveStream::Open(std::span<const unsigned char> wave, bool* ownFormat) {
  if (ownFormat) *ownFormat = false;
  const Chunks chunks = FindChunks(wave);
  if (chunks.fmt.size() < 16) return std::nullopt;
  const unsigned char* fmt = chunks.fmt.data();
  const std::uint16_t tag = U16(fmt), channels = U16(fmt + 2), blockAlign = U16(fmt + 12),
                      bits = U16(fmt + 14);
  const std::uint32_t rate = U32(fmt + 4);
  if (ownFormat) *ownFormat = (tag == kPcm && bits == 16) || (tag == kAdpcm && bits == 4);
  if (chunks.broken || !chunks.hasData) return std::nullopt;
  if (channels < 1 || channels > 2 || rate < 1000 || rate > 384000) return std::nullopt;

  WaveStream s;
  s.channels_ = channels;
  s.rate_ = static_cast<int>(rate);
  s.data_ = chunks.data;
  s.dataOffset_ = chunks.dataOffset;
  if (tag == kPcm && bits == 16) {
    s.kind_ = Kind::kPcm;
    s.frames_ = s.data_.size() / (2u * channels);
  } else if (tag == kAdpcm && bits == 4) {
    // cbSize, wSamplesPerBlock, wNumCoef, then the coefficient pairs.
    if (chunks.fmt.size() < 22) return std::nullopt;
    const std::size_t header = 7u * channels;
    if (blockAlign < header) return std::nullopt;
    const std::size_t perBlock = (blockAlign - header) * 2 / channels + 2;
    std::size_t framesPerBlock = U16(fmt + 18);
    if (framesPerBlock == 0) framesPerBlock = perBlock;  // left out by some writers
    if (framesPerBlock != perBlock) return std::nullopt;
    const std::size_t count = U16(fmt + 20);
    if (count < 7 || count > kMaxCoefficients || chunks.fmt.size() < 22 + 4 * count) return std::nullopt;
    s.coefficients_.resize(2 * count);
    for (std::size_t i = 0; i < 2 * count; ++i) s.coefficients_[i] = S16(fmt + 22 + 2 * i);

    // Whole blocks only: a cut-short last block is left out, as SDL leaves it out, so the sound
    // is the one it always was.
    s.frames_ = static_cast<std::uint64_t>(s.data_.size() / blockAlign) * framesPerBlock;
    if (chunks.factFrames && *chunks.factFrames < s.frames_) s.frames_ = *chunks.factFrames;
    s.kind_ = Kind::kAdpcm;
    s.blockAlign_ = blockAlign;
    s.framesPerBlock_ = framesPerBlock;
    s.block_.resize(framesPerBlock * channels);
  } else {
    return std::nullopt;
  }
  if (s.frames_ == 0) return std::nullopt;
  return s;
}

std::optional<WaveStream> WaveStream::OverSamples(std::span<const std::int16_t> samples, int channels,
                                                  int rate) {
  if (channels < 1 || channels > 2 || rate < 1 || samples.size() < static_cast<std::size_t>(channels))
    return std::nullopt;
  WaveStream s;
  s.kind_ = Kind::kSamples;
  s.channels_ = channels;
  s.rate_ = rate;
  s.samples_ = samples.data();
  s.frames_ = samples.size() / static_cast<std::size_t>(channels);
  return s;
}

bool WaveStream::DecodeBlock() {
  const std::uint64_t first = static_cast<std::uint64_t>(blockIndex_) * framesPerBlock_;
  if (first >= frames_) return false;
  blockFrames_ = static_cast<std::size_t>(std::min<std::uint64_t>(framesPerBlock_, frames_ - first));
  blockPosition_ = 0;
  const std::size_t ch = static_cast<std::size_t>(channels_);
  const unsigned char* in = data_.data() + blockIndex_ * blockAlign_;
  ++blockIndex_;

  // A block whose predictor is not in the table is damaged: it is heard as silence.
  for (std::size_t c = 0; c < ch; ++c)
    if (in[c] >= coefficients_.size() / 2) {
      std::fill_n(block_.begin(), blockFrames_ * ch, std::int16_t{0});
      return true;
    }
  std::int32_t coef1[2], coef2[2], delta[2], s1[2], s2[2];
  for (std::size_t c = 0; c < ch; ++c) {
    const std::size_t predictor = in[c];
    coef1[c] = coefficients_[2 * predictor];
    coef2[c] = coefficients_[2 * predictor + 1];
    delta[c] = U16(in + ch + 2 * c);
    s1[c] = S16(in + 3 * ch + 2 * c);  // the later of the two samples comes first
    s2[c] = S16(in + 5 * ch + 2 * c);
    block_[c] = static_cast<std::int16_t>(s2[c]);
    block_[ch + c] = static_cast<std::int16_t>(s1[c]);
  }
  const unsigned char* codes = in + 7 * ch;
  std::int16_t* out = block_.data() + 2 * ch;
  const std::size_t count = blockFrames_ > 2 ? (blockFrames_ - 2) * ch : 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t c = ch == 2 ? (i & 1) : 0;
    const std::int32_t code = (i & 1) ? codes[i >> 1] & 0x0F : codes[i >> 1] >> 4;
    std::int32_t sample =
        (s1[c] * coef1[c] + s2[c] * coef2[c]) / 256 + delta[c] * (code >= 8 ? code - 16 : code);
    sample = std::clamp(sample, -32768, 32767);
    delta[c] = std::clamp(delta[c] * kAdaptation[code] / 256, 16, 65535);
    s2[c] = s1[c];
    s1[c] = sample;
    out[i] = static_cast<std::int16_t>(sample);
  }
  return true;
}

std::size_t WaveStream::Read(std::int16_t* out, std::size_t frames) {
  const std::size_t ch = static_cast<std::size_t>(channels_);
  std::size_t done = 0;
  while (done < frames && position_ < frames_) {
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(frames - done, frames_ - position_));
    std::int16_t* to = out + done * ch;
    switch (kind_) {
      case Kind::kSamples:
        std::memcpy(to, samples_ + position_ * ch, n * ch * sizeof *to);
        break;
      case Kind::kPcm: {
        const unsigned char* from = data_.data() + position_ * ch * 2;
        if constexpr (std::endian::native == std::endian::little)
          std::memcpy(to, from, n * ch * sizeof *to);
        else
          for (std::size_t i = 0; i < n * ch; ++i) to[i] = S16(from + 2 * i);
        break;
      }
      case Kind::kAdpcm:
        if (blockPosition_ == blockFrames_ && !DecodeBlock()) return done;
        n = std::min(n, blockFrames_ - blockPosition_);
        std::memcpy(to, block_.data() + blockPosition_ * ch, n * ch * sizeof *to);
        blockPosition_ += n;
        break;
    }
    position_ += n;
    done += n;
  }
  return done;
}

void WaveStream::Rewind() {
  position_ = 0;
  blockIndex_ = blockFrames_ = blockPosition_ = 0;
}

std::size_t WaveStream::BytesDone() const {
  switch (kind_) {
    case Kind::kPcm:
      return dataOffset_ + static_cast<std::size_t>(position_) * 2 * static_cast<std::size_t>(channels_);
    case Kind::kAdpcm:
      return dataOffset_ + blockIndex_ * blockAlign_;
    case Kind::kSamples:
      break;
  }
  return 0;
}

}  // namespace sound
