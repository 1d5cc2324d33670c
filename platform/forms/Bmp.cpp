/*
 * Decodes an uncompressed 8- or 24-bit bitmap from bytes into a DecodedImage whose rows run top
 * first. Each header field is checked in order (signature, file header, info header size,
 * dimensions, planes, bits, compression, palette, pixel extent) before the pixel vector is sized,
 * and every failure throws through `fail`. The small helpers read little-endian fields at fixed
 * offsets.
 */
#include "platform/forms/Bmp.h"

#include <string>

#include "platform/forms/Graphics.h"
#include "platform/forms/SysUtils.h"

namespace forms {

namespace {

// The 14-byte file header holds the pixel offset at 10, and the info header begins with its own
// size, which must be at least 40.
constexpr std::uint64_t kFileHeaderSize = 14;
constexpr std::uint64_t kInfoHeaderSize = 40;

// Little-endian reads; the caller must already have proved that every byte read lies inside `d`.
std::uint32_t U16(std::span<const unsigned char> d, std::size_t at) {
  return static_cast<std::uint32_t>(d[at]) | static_cast<std::uint32_t>(d[at + 1]) << 8;
}

std::uint32_t U32(std::span<const unsigned char> d, std::size_t at) {
  return U16(d, at) | U16(d, at + 2) << 16;
}

// Reinterprets the bits, so bytes FF FF FF FF give -1; this is how top-down heights arrive
// negative.
std::int32_t S32(std::span<const unsigned char> d, std::size_t at) {
  return static_cast<std::int32_t>(U32(d, at));
}

}  // namespace

DecodedImage DecodeBmp(std::span<const unsigned char> data, std::string_view name) {
  auto fail = [&](const std::string& reason) -> DecodedImage {
    throw Exception("Cannot read picture '" + std::string(name) + "': " + reason);
  };
  const std::uint64_t size = data.size();
  if (size == 0) return fail("there is no data");
  if (size < 2 || data[0] != 'B' || data[1] != 'M') return fail("it is not a bitmap file");
  // 18 bytes cover the file header plus the info header's size field read at 14.
  if (size < kFileHeaderSize + 4) return fail("the file header is truncated");
  const std::uint64_t pixelOffset = U32(data, 10);
  const std::uint64_t headerSize = U32(data, 14);
  if (headerSize < kInfoHeaderSize)
    return fail("the info header of " + std::to_string(headerSize) + " bytes is not supported");
  // From here on, all fields up to offset 53 are readable, including `coloursUsed` at 46 to 49.
  if (kFileHeaderSize + headerSize > size) return fail("the info header is truncated");

  const std::int32_t width = S32(data, 18);
  const std::int32_t rawHeight = S32(data, 22);
  const std::uint32_t planes = U16(data, 26);
  const std::uint32_t bits = U16(data, 28);
  const std::uint32_t compression = U32(data, 30);
  const std::uint64_t coloursUsed = U32(data, 46);

  // Top-down pictures carry a negative height; the most negative value has no positive twin.
  const bool topDown = rawHeight < 0;
  // Negating in 64 bits lets INT32_MIN become 2147483648, which the side limit below then rejects.
  const std::int64_t height = topDown ? -static_cast<std::int64_t>(rawHeight) : rawHeight;
  if (width <= 0 || height <= 0)
    return fail("the size " + std::to_string(width) + " x " + std::to_string(rawHeight) + " is invalid");
  // The area is multiplied in 64 bits, so 65535 x 65535 cannot overflow before it is compared with
  // the 64 Mpixel limit.
  if (width > kMaxBmpSide || height > kMaxBmpSide || std::int64_t{width} * height > kMaxBmpPixels ||
      !PictureSizeAllowed(width, height))
    return fail("the size " + std::to_string(width) + " x " + std::to_string(rawHeight) + " is too large");
  if (planes != 1) return fail(std::to_string(planes) + " planes are not supported");
  if (bits != 8 && bits != 24) return fail(std::to_string(bits) + " bits per pixel are not supported");
  if (compression != 0) return fail("compressed bitmaps are not supported");

  const std::uint64_t paletteStart = kFileHeaderSize + headerSize;
  std::uint64_t paletteCount = 0;
  if (bits == 8) {
    if (coloursUsed > 256)
      return fail("the palette of " + std::to_string(coloursUsed) + " colours is too large");
    // A count of 0 means a full 256-entry table; each entry takes 4 bytes.
    paletteCount = coloursUsed == 0 ? 256 : coloursUsed;
    if (paletteStart + paletteCount * 4 > size) return fail("the palette is truncated");
  }
  if (pixelOffset < paletteStart + paletteCount * 4) return fail("the pixel data overlaps the headers");

  // Rows are padded to four bytes; the last row's padding may be missing.
  const std::uint64_t rowBytes = static_cast<std::uint64_t>(width) * (bits / 8);
  // Worked example: width 3 at 24 bits gives rowBytes 9 and stride 12, so two rows need 12 + 9 =
  // 21 bytes.
  const std::uint64_t stride = (rowBytes + 3) / 4 * 4;
  const std::uint64_t rows = static_cast<std::uint64_t>(height);
  // `rows` is at least 1, so `rows - 1` cannot wrap, and `pixelOffset > size` is tested first so
  // that `size - pixelOffset` cannot wrap.
  if (pixelOffset > size || (size - pixelOffset) < stride * (rows - 1) + rowBytes)
    return fail("the pixel data is truncated");

  std::uint32_t palette[256] = {};
  for (std::uint64_t i = 0; i < paletteCount; ++i) {
    const std::size_t at = static_cast<std::size_t>(paletteStart + i * 4);
    palette[i] = static_cast<std::uint32_t>(data[at + 2]) << 16 |
                 static_cast<std::uint32_t>(data[at + 1]) << 8 | data[at];
  }

  DecodedImage image;
  image.width = width;
  image.height = static_cast<std::int32_t>(height);
  image.pixels.resize(static_cast<std::size_t>(std::int64_t{width} * height));
  for (std::uint64_t y = 0; y < rows; ++y) {
    // Bottom-up files store the picture's last row first, so output row y reads source row `rows -
    // 1 - y`.
    const std::uint64_t sourceRow = topDown ? y : rows - 1 - y;
    const unsigned char* src = data.data() + pixelOffset + sourceRow * stride;
    std::uint32_t* dst = image.pixels.data() + y * static_cast<std::uint64_t>(width);
    if (bits == 24) {
      for (std::int32_t x = 0; x < width; ++x, src += 3)
        dst[x] = static_cast<std::uint32_t>(src[2]) << 16 | static_cast<std::uint32_t>(src[1]) << 8 | src[0];
    } else {
      for (std::int32_t x = 0; x < width; ++x) {
        const unsigned index = src[x];
        // With fewer than 256 colours a byte can name a missing entry; the whole picture is then
        // refused, not just that pixel.
        if (index >= paletteCount)
          return fail("a pixel names colour " + std::to_string(index) + " of a palette of " +
                      std::to_string(paletteCount));
        dst[x] = palette[index];
      }
    }
  }
  return image;
}

}  // namespace forms
