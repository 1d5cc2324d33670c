// GIF decoding with giflib from memory: the first image of the file, drawn on its logical screen.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/forms/Graphics.h"
#include "platform/forms/SysUtils.h"

namespace forms::detail {
namespace {

// giflib's input cursor: the whole file and how many bytes have been handed out.
struct Reader {
  std::span<const std::uint8_t> data;
  std::size_t pos = 0;
};

// giflib's read callback; it copies at most the bytes left, so `pos` never passes the end and the
// subtraction cannot wrap.
int Read(GifFileType* gif, GifByteType* buffer, int length) {
  auto* r = static_cast<Reader*>(gif->UserData);
  if (length <= 0) return 0;
  std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length), r->data.size() - r->pos);
  std::memcpy(buffer, r->data.data() + r->pos, n);
  r->pos += n;
  return static_cast<int>(n);
}

// Closes the giflib handle on every exit from DecodeGif, including thrown exceptions.
struct Closer {
  GifFileType* gif;
  ~Closer() {
    int error = 0;
    if (gif) DGifCloseFile(gif, &error);
  }
};

// Adds giflib's text for the handle's last error to the message when there is one.
[[noreturn]] void Fail(const GifFileType* gif, const char* what) {
  const char* reason = gif ? GifErrorString(gif->Error) : nullptr;
  throw Exception(std::string(what) + (reason ? std::string(": ") + reason : std::string()));
}

}  // namespace

void DecodeGif(std::span<const std::uint8_t> data, TBitmap& out) {
  // Needs the 6-byte signature and version, starting with "GIF", before giflib sees the data.
  if (data.size() < 6 || std::memcmp(data.data(), "GIF", 3) != 0) throw Exception("not a GIF file");
  Reader reader{data, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, Read, &error);
  if (!gif)
    throw Exception(std::string("not a GIF file: ") + (GifErrorString(error) ? GifErrorString(error) : "?"));
  Closer closer{gif};

  // Reads records until the first image; extensions are skipped by reading all of their
  // sub-blocks, and reaching the end before any image is an error.
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &record) == GIF_ERROR) Fail(gif, "damaged GIF file");
    if (record == TERMINATE_RECORD_TYPE) throw Exception("GIF file without an image");
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) Fail(gif, "damaged GIF file");
      while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) Fail(gif, "damaged GIF file");
      }
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) throw Exception("damaged GIF file");
    if (DGifGetImageDesc(gif) == GIF_ERROR) Fail(gif, "damaged GIF file");

    const GifImageDesc& image = gif->Image;
    const std::int64_t left = image.Left, top = image.Top, iw = image.Width, ih = image.Height;
    // A logical screen size of 0 falls back to the image's far edge.
    const std::int64_t sw = gif->SWidth > 0 ? gif->SWidth : left + iw;
    const std::int64_t sh = gif->SHeight > 0 ? gif->SHeight : top + ih;
    if (!PictureSizeAllowed(sw, sh) || !PictureSizeAllowed(iw, ih))
      throw Exception("invalid GIF picture size");
    // The image's local colour table wins over the global one.
    const ColorMapObject* map = image.ColorMap ? image.ColorMap : gif->SColorMap;
    if (!map || !map->Colors || map->ColorCount <= 0) throw Exception("GIF file without a colour table");

    // Pixel values are single bytes, so 256 entries cover every index.
    std::uint32_t palette[256] = {};  // indices past the table are black
    for (int i = 0; i < std::min(map->ColorCount, 256); ++i) {
      const GifColorType& c = map->Colors[i];
      palette[i] = (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
    }

    TBitmap picture(static_cast<std::int32_t>(sw), static_cast<std::int32_t>(sh));
    std::vector<GifPixelType> line(static_cast<std::size_t>(iw));
    // Places one decoded line at its screen row and clips it: with sw 10, left 8 and iw 5, x1 is
    // 2, so only columns 8 and 9 are written; rows outside the screen are dropped.
    auto putRow = [&](std::int64_t row) {
      const std::int64_t y = top + row;
      if (y < 0 || y >= sh) return;
      std::uint32_t* dst = picture.ScanLine(static_cast<std::int32_t>(y));
      const std::int64_t x1 = std::min(iw, sw - left);
      for (std::int64_t x = 0; x < x1; ++x) dst[left + x] = palette[line[static_cast<std::size_t>(x)]];
    };
    if (image.Interlace) {
      // Interlaced lines arrive as rows 0, 8, 16...; then 4, 12...; then 2, 6...; then 1, 3, 5...;
      // each is placed at its own row.
      static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (std::int64_t row = kStart[pass]; row < ih; row += kStep[pass]) {
          if (DGifGetLine(gif, line.data(), static_cast<int>(iw)) == GIF_ERROR) Fail(gif, "damaged GIF file");
          putRow(row);
        }
    } else {
      for (std::int64_t row = 0; row < ih; ++row) {
        if (DGifGetLine(gif, line.data(), static_cast<int>(iw)) == GIF_ERROR) Fail(gif, "damaged GIF file");
        putRow(row);
      }
    }
    // Only the first image is decoded; any later frames are never read.
    out = picture;
    return;
  }
}

}  // namespace forms::detail
