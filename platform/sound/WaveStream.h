#pragma once
// A WAVE's samples read straight from its bytes, a few at a time, as the output asks for them.
// The hearth's crackle is Microsoft ADPCM, four bits a sample: decoded whole it would be four
// times its size in memory for as long as the show runs, so it stays as it is and each block is
// decoded only when the output reaches it. 16-bit PCM is read from its bytes as it stands, and a
// sound already decoded (any other format, decoded by SDL) can be read the same way.
//
// The bytes are untrusted: every length is checked against the buffer when the stream is
// opened, so a truncated or lying file is refused there and reading never leaves the buffer.
// Reading allocates nothing and never fails; the buffer must outlive the stream.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sound {

class WaveStream {
 public:
  // The stream of a RIFF WAVE in 16-bit PCM or MS-ADPCM, one or two channels; nothing when the
  // bytes hold no such WAVE or no sample frame. `ownFormat`, when given, tells whether the WAVE
  // declares one of these two formats: then a refusal is this reader's final word on it, and
  // otherwise another decoder may try.
  static std::optional<WaveStream> Open(std::span<const unsigned char> wave, bool* ownFormat = nullptr);
  // A stream over samples already decoded: 16-bit, machine order, `channels` interleaved.
  static std::optional<WaveStream> OverSamples(std::span<const std::int16_t> samples, int channels, int rate);

  int Channels() const { return channels_; }
  int Rate() const { return rate_; }
  // Sample frames from start to end.
  std::uint64_t Frames() const { return frames_; }

  // Writes up to `frames` sample frames (interleaved 16-bit samples, machine order) to `out` and
  // returns how many it wrote: fewer only at the end of the sound.
  std::size_t Read(std::int16_t* out, std::size_t frames);
  // Back to the first frame, for the next time round a loop.
  void Rewind();
  // How far into the encoded bytes reading has come: the bytes before this offset (counted from
  // the start of the whole WAVE) are not read again until the next time round.
  std::size_t BytesDone() const;

 private:
  enum class Kind { kSamples, kPcm, kAdpcm };
  bool DecodeBlock();

  Kind kind_ = Kind::kSamples;
  int channels_ = 0, rate_ = 0;
  std::uint64_t frames_ = 0, position_ = 0;  // in sample frames
  std::span<const unsigned char> data_;      // the samples or the encoded blocks
  std::size_t dataOffset_ = 0;               // of data_ in the whole WAVE
  const std::int16_t* samples_ = nullptr;    // for kSamples
  // MS-ADPCM
  std::size_t blockAlign_ = 0, framesPerBlock_ = 0;
  std::vector<std::int16_t> coefficients_;  // pairs
  std::vector<std::int16_t> block_;         // the current block, decoded
  std::size_t blockIndex_ = 0, blockFrames_ = 0, blockPosition_ = 0;
};

}  // namespace sound
