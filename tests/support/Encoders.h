/*
 * Builds small picture files in memory for the picture tests, each filled from a pixel callback
 * called once per pixel, row by row from the top. JPEG goes through libjpeg's memory destination
 * and GIF through giflib, whose write callback appends to the returned vector. Bitmap files are
 * laid out by hand at fixed header offsets with Put16 and Put32. EncodeGif returns an empty vector
 * when giflib cannot open its encoder.
 */
#pragma once
// Small pictures made in the tests themselves: JPEG through libjpeg, GIF through giflib, and
// Windows bitmap files written byte by byte.
#include <gif_lib.h>
#include <jpeglib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace pictures_test {

using Bytes = std::vector<std::uint8_t>;
using PixelFn = std::function<std::uint32_t(int x, int y)>;  // 0x00RRGGBB

// The defaults are quality 95, a baseline (not progressive) scan and three RGB components.
struct JpegOptions {
  int quality = 95;
  bool progressive = false;
  bool gray = false;
};

// With gray set, only the low byte of each pixel is used.
inline Bytes EncodeJpeg(int width, int height, const PixelFn& pixel, JpegOptions options = {}) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the output buffer itself and fills out and size at finish, which is why it
  // is released with std::free after the copy.
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = options.gray ? 1 : 3;
  cinfo.in_color_space = options.gray ? JCS_GRAYSCALE : JCS_RGB;
  // jpeg_set_defaults reads in_color_space, so it must come after that field is set.
  jpeg_set_defaults(&cinfo);
  // TRUE forces baseline-compatible quantisation tables, whose values are limited to 1 to 255.
  jpeg_set_quality(&cinfo, options.quality, TRUE);
  if (options.progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * cinfo.input_components);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixel(x, y);
      if (options.gray) {
        row[static_cast<std::size_t>(x)] = static_cast<JSAMPLE>(p & 0xFF);
      } else {
        row[static_cast<std::size_t>(x) * 3 + 0] = static_cast<JSAMPLE>((p >> 16) & 0xFF);
        row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<JSAMPLE>((p >> 8) & 0xFF);
        // 0x00123456 gives R 0x12, G 0x34 and B 0x56.
        row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<JSAMPLE>(p & 0xFF);
      }
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  // The bytes are copied before the compressor is destroyed and the buffer freed.
  Bytes bytes(out, out + size);
  jpeg_destroy_compress(&cinfo);
  std::free(out);
  return bytes;
}

struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;
  bool interlace = false;
  std::vector<std::uint8_t> indices;  // width × height, rows top to bottom
};

// A GIF of one image on a width × height screen with a global palette (0x00RRGGBB entries, a
// power of two of them); `transparent` >= 0 adds a graphic control block naming that index.
inline Bytes EncodeGif(int width, int height, const std::vector<std::uint32_t>& palette,
                       const GifFrame& frame, int transparent = -1) {
  // giflib calls Write with the UserData given to EGifOpen. Returning the full length tells giflib
  // that every byte was taken.
  struct Sink {
    static int Write(GifFileType* gif, const GifByteType* data, int length) {
      auto* out = static_cast<Bytes*>(gif->UserData);
      out->insert(out->end(), data, data + length);
      return length;
    }
  };
  Bytes bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, Sink::Write, &error);
  if (!gif) return {};
  std::vector<GifColorType> colors(palette.size());
  for (std::size_t i = 0; i < palette.size(); ++i)
    colors[i] = GifColorType{static_cast<GifByteType>(palette[i] >> 16),
                             static_cast<GifByteType>(palette[i] >> 8), static_cast<GifByteType>(palette[i])};
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(palette.size()), colors.data());
  // true asks for the GIF89a header, which the graphic control extension needs.
  EGifSetGifVersion(gif, true);
  // The colour resolution is the palette's bit depth, and the background index is 0.
  EGifPutScreenDesc(gif, width, height, map->BitsPerPixel, 0, map);
  if (transparent >= 0) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.TransparentColor = transparent;
    GifByteType ext[4];
    const std::size_t n = EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext);
  }
  // A null colour map makes the image use the global palette.
  EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlace, nullptr);
  std::vector<GifPixelType> line(static_cast<std::size_t>(frame.width));
  auto put = [&](int row) {
    // This copies frame.width indices of one row, since each GifPixelType is one byte.
    std::memcpy(line.data(), frame.indices.data() + static_cast<std::size_t>(row) * frame.width, line.size());
    EGifPutLine(gif, line.data(), frame.width);
  };
  if (frame.interlace) {
    // Rows are handed over in interlaced file order: for a height of 8 that is 0, 4, 2, 6, 1, 3,
    // 5, 7.
    static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int row = kStart[pass]; row < frame.height; row += kStep[pass]) put(row);
  } else {
    for (int row = 0; row < frame.height; ++row) put(row);
  }
  // The map is freed only after the file is closed.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return bytes;
}

// Values are stored little-endian, low byte first.
inline void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v);
  Put16(b, at + 2, v >> 16);
}

// An uncompressed Windows bitmap file, bottom-up, of 8 bits per pixel (`pixel` gives palette
// indices) or 24 (`pixel` gives 0x00RRGGBB).
inline Bytes EncodeBmp(int width, int height, int bits, const PixelFn& pixel,
                       const std::vector<std::uint32_t>& palette = {}) {
  // Rows are padded to 4 bytes: 3 pixels at 24 bits make 9 bytes, so the stride is 12.
  const std::size_t stride = (static_cast<std::size_t>(width) * (bits / 8) + 3) / 4 * 4;
  const std::size_t paletteBytes = bits == 8 ? palette.size() * 4 : 0;
  // The pixel data starts after the 14-byte file header, the 40-byte info header and, for 8 bits
  // only, 4 bytes per palette entry.
  const std::size_t offset = 14 + 40 + paletteBytes;
  Bytes b(offset + stride * static_cast<std::size_t>(height), 0);
  b[0] = 'B';
  b[1] = 'M';
  // Fields not written here, such as compression, stay 0 from the zero-filled vector.
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, static_cast<std::uint32_t>(offset));
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<std::uint32_t>(width));
  Put32(b, 22, static_cast<std::uint32_t>(height));
  Put16(b, 26, 1);
  Put16(b, 28, static_cast<std::uint32_t>(bits));
  Put32(b, 46, bits == 8 ? static_cast<std::uint32_t>(palette.size()) : 0);
  for (std::size_t i = 0; i < palette.size() && bits == 8; ++i) {
    b[54 + i * 4 + 0] = static_cast<std::uint8_t>(palette[i]);
    b[54 + i * 4 + 1] = static_cast<std::uint8_t>(palette[i] >> 8);
    b[54 + i * 4 + 2] = static_cast<std::uint8_t>(palette[i] >> 16);
  }
  for (int y = 0; y < height; ++y) {
    // The file is bottom-up, so picture row y goes to file row height - 1 - y.
    std::uint8_t* row = b.data() + offset + stride * static_cast<std::size_t>(height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixel(x, y);
      if (bits == 8) {
        row[x] = static_cast<std::uint8_t>(p);
      } else {
        // The colour bytes are stored in B, G, R order.
        row[x * 3 + 0] = static_cast<std::uint8_t>(p);
        row[x * 3 + 1] = static_cast<std::uint8_t>(p >> 8);
        row[x * 3 + 2] = static_cast<std::uint8_t>(p >> 16);
      }
    }
  }
  return b;
}

}  // namespace pictures_test
