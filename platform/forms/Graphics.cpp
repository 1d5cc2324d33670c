/*
 * Turns encoded pictures into 32-bit pixel buffers and copies those buffers onto device contexts.
 * TPicture::LoadFromData picks a kind from the first bytes, creates the matching TGraphic and has
 * it decode: JPEG and GIF decode into a TBitmap they hold, and BMP decodes straight into one. A
 * TBitmap keeps its pixels in a shared vector, so copies, Clone and Assign share one buffer, and
 * MakeOwn duplicates it before any write through ScanLine or the canvas. Drawing goes through
 * TCanvas, which takes a source's TPixels view and the target context's bits and hands both to
 * StretchPixels for clipping and nearest-pixel scaling.
 */
#include "platform/forms/Graphics.h"

#include <algorithm>
#include <cstring>

#include "platform/forms/Bmp.h"
#include "platform/forms/SysUtils.h"
#include "platform/process/Memory.h"

namespace forms {

namespace {
// The fuzzing build (FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION, preset "fuzz") allows 4 Mpixel, so
// that a few hostile bytes claiming a huge picture cost the fuzzer milliseconds, not seconds, and a
// really slow input still stands out.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr std::int64_t kAllowedPixels = std::int64_t{4} * 1024 * 1024;
#else
constexpr std::int64_t kAllowedPixels = kMaxPicturePixels;
#endif
}  // namespace

bool PictureSizeAllowed(std::int64_t width, std::int64_t height) {
  // The sides are tested first and && stops early, so the product is only formed from two values
  // of at most 65535 and cannot overflow; 65535 × 65535 passes the side test but, at about 4.29
  // Gpixel, fails the pixel bound.
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kAllowedPixels;
}

// ---------------------------------------------------------------------------------------------
// TBitmap

TBitmap::TBitmap() = default;

TBitmap::TBitmap(std::int32_t width, std::int32_t height) {
  SetSize(width, height);
}

// The copy shares the pixel vector through the shared_ptr; the canvas and the device context are
// not copied, so the copy makes its own canvas on first use.
TBitmap::TBitmap(const TBitmap& other)
    : TGraphic(), FPixels(other.FPixels), FWidth(other.FWidth), FHeight(other.FHeight) {}

// This bitmap keeps its own canvas, which still points at this object, and shares the other's
// pixels until the next write unshares them.
TBitmap& TBitmap::operator=(const TBitmap& other) {
  if (this != &other) {
    FPixels = other.FPixels;
    FWidth = other.FWidth;
    FHeight = other.FHeight;
  }
  return *this;
}

TBitmap::~TBitmap() = default;

// A zero side empties the bitmap without allocating but records both sides, so 0 × 5 keeps height
// 5 while Empty reports true. A negative side next to a zero throws. Any other size must pass
// PictureSizeAllowed before the vector is allocated; copies that shared the old buffer keep it.
void TBitmap::SetSize(std::int32_t width, std::int32_t height) {
  if (width == 0 || height == 0) {
    if (width < 0 || height < 0) throw Exception("Invalid bitmap size");
    FPixels.reset();
    FWidth = width;
    FHeight = height;
    return;
  }
  if (!PictureSizeAllowed(width, height)) throw Exception("Invalid bitmap size");
  FPixels = std::make_shared<std::vector<std::uint32_t>>(static_cast<std::size_t>(width) * height, 0u);
  FWidth = width;
  FHeight = height;
}

// The vector's length must equal width × height exactly. It is moved into a new shared buffer, so
// no other bitmap shares it afterwards.
void TBitmap::SetPixels(std::int32_t width, std::int32_t height, std::vector<std::uint32_t> pixels) {
  if (!PictureSizeAllowed(width, height) || pixels.size() != static_cast<std::size_t>(width) * height)
    throw Exception("Invalid bitmap size");
  FPixels = std::make_shared<std::vector<std::uint32_t>>(std::move(pixels));
  FWidth = width;
  FHeight = height;
}

void TBitmap::Assign(const TGraphic& source) {
  if (&source == this) return;
  // Decoded pictures hand over their bitmap, so the pixels are shared rather than copied.
  const TBitmap* bitmap = dynamic_cast<const TBitmap*>(&source);
  // JPEG and GIF pictures are not TBitmaps themselves, so their inner bitmap is taken and its
  // pixels are shared; for a TBitmap source the first cast has already matched.
  if (auto* jpeg = dynamic_cast<const TJPEGImage*>(&source)) bitmap = &jpeg->Bitmap();
  if (auto* gif = dynamic_cast<const TGIFImage*>(&source)) bitmap = &gif->Bitmap();
  if (bitmap) {
    *this = *bitmap;
    return;
  }
  // Any other kind is copied row by row, because its Pitch may exceed its width while this
  // bitmap's rows are packed. A source without data or with a non-positive side empties this
  // bitmap.
  TPixels p = source.Pixels();
  if (!p.Data || p.Width <= 0 || p.Height <= 0) {
    FPixels.reset();
    FWidth = FHeight = 0;
    return;
  }
  SetSize(p.Width, p.Height);
  for (std::int32_t y = 0; y < p.Height; ++y)
    std::memcpy(FPixels->data() + static_cast<std::size_t>(y) * p.Width,
                p.Data + static_cast<std::size_t>(y) * p.Pitch, static_cast<std::size_t>(p.Width) * 4);
}

// The pitch equals the width because rows are packed; an empty bitmap gives a null view with zero
// sizes.
TPixels TBitmap::Pixels() const {
  if (!FPixels) return {nullptr, 0, 0, 0};
  return {FPixels->data(), FWidth, FHeight, FWidth};
}

const std::uint32_t* TBitmap::ScanLine(std::int32_t row) const {
  if (!FPixels || row < 0 || row >= FHeight) throw Exception("Scan line index out of range");
  return FPixels->data() + static_cast<std::size_t>(row) * FWidth;
}

// Unshares before returning the pointer, so writing through it never changes a copy. A pointer
// from the const overload may point into a shared buffer.
std::uint32_t* TBitmap::ScanLine(std::int32_t row) {
  if (!FPixels || row < 0 || row >= FHeight) throw Exception("Scan line index out of range");
  MakeOwn();
  return FPixels->data() + static_cast<std::size_t>(row) * FWidth;
}

// Does nothing while another copy shares the buffer, so that copy keeps its pixels. Rows are
// clamped into [0, height] and end is kept at or after first: first 5 and end 2 on a 10-row bitmap
// give an empty range.
void TBitmap::ForgetRows(std::int32_t first, std::int32_t end) {
  if (!FPixels || FPixels.use_count() > 1) return;
  first = std::clamp(first, 0, FHeight);
  end = std::clamp(end, first, FHeight);
  auto* begin = reinterpret_cast<unsigned char*>(FPixels->data() + static_cast<std::size_t>(first) * FWidth);
  process::ForgetPages({begin, static_cast<std::size_t>(end - first) * static_cast<std::size_t>(FWidth) * 4});
}

void TBitmap::MakeOwn() {
  if (FPixels && FPixels.use_count() > 1) FPixels = std::make_shared<std::vector<std::uint32_t>>(*FPixels);
}

// The bits are refreshed on every call, because SetSize, SetPixels or an assignment may have
// replaced the buffer since the last one. An empty bitmap gives null bits with zero sizes.
text::HDC TBitmap::WritableDC() {
  MakeOwn();
  FDC.bits = text::Bits{FPixels ? FPixels->data() : nullptr, FPixels ? FWidth : 0, FPixels ? FHeight : 0,
                        FPixels ? FWidth : 0};
  return &FDC;
}

// Made on first use and owned by the bitmap, so it lives as long as the bitmap does.
TCanvas* TBitmap::Canvas() {
  if (!FCanvas) FCanvas.reset(new TCanvas(this));
  return FCanvas.get();
}

// ---------------------------------------------------------------------------------------------
// JPEG and GIF: decoded by their decoders; the error names the picture.

namespace {
// Decodes into a fresh bitmap and assigns it only on success, so a failing decode leaves target as
// it was. Decoder errors and allocation failures both become an Exception that names the picture.
template <typename Decode>
void LoadInto(TBitmap& target, std::span<const std::uint8_t> data, std::string_view name, Decode decode) {
  TBitmap decoded;
  try {
    decode(data, decoded);
  } catch (const Exception& e) {
    throw Exception("Cannot read picture '" + std::string(name) + "': " + e.what());
  } catch (const std::bad_alloc&) {
    throw Exception("Cannot read picture '" + std::string(name) + "': out of memory");
  }
  target = decoded;
}
}  // namespace

// BMP errors pass through unchanged, since they already carry the name; only out-of-memory has the
// name added here. SetPixels checks the size again before it takes the pixels.
void TBitmap::LoadFromData(std::span<const std::uint8_t> data, std::string_view name) {
  DecodedImage image;
  try {
    image = DecodeBmp(data, name);  // its errors already name the picture
  } catch (const std::bad_alloc&) {
    throw Exception("Cannot read picture '" + std::string(name) + "': out of memory");
  }
  SetPixels(image.width, image.height, std::move(image.pixels));
}

void TJPEGImage::LoadFromData(std::span<const std::uint8_t> data, std::string_view name) {
  LoadInto(FBitmap, data, name, detail::DecodeJpeg);
}

void TGIFImage::LoadFromData(std::span<const std::uint8_t> data, std::string_view name) {
  LoadInto(FBitmap, data, name, detail::DecodeGif);
}

// ---------------------------------------------------------------------------------------------
// TPicture

TPictureKind DetectPictureKind(std::span<const std::uint8_t> data) {
  if (data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return TPictureKind::Jpeg;
  if (data.size() >= 4 && std::memcmp(data.data(), "GIF8", 4) == 0) return TPictureKind::Gif;
  if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M') return TPictureKind::Bmp;
  return TPictureKind::Detect;
}

TPicture::TPicture(const TPicture& other) : TObject() {
  if (other.FGraphic) FGraphic = other.FGraphic->Clone();
}

TPicture& TPicture::operator=(const TPicture& other) {
  if (this != &other) FGraphic = other.FGraphic ? other.FGraphic->Clone() : nullptr;
  return *this;
}

// Passing the held graphic keeps it as it is rather than replacing it with a clone of itself.
void TPicture::SetGraphic(const TGraphic* graphic) {
  if (graphic == FGraphic.get()) return;
  FGraphic = graphic ? graphic->Clone() : nullptr;
}

// Null when the picture is empty or of another kind; a JPEG's inner bitmap is not returned.
TBitmap* TPicture::Bitmap() const {
  return dynamic_cast<TBitmap*>(FGraphic.get());
}

void TPicture::LoadFromData(std::span<const std::uint8_t> data, std::string_view name, TPictureKind kind) {
  // Detection runs only for Detect; an explicit kind is used as given, whatever the bytes
  // announce.
  if (kind == TPictureKind::Detect) kind = DetectPictureKind(data);
  std::unique_ptr<TGraphic> graphic;
  switch (kind) {
    case TPictureKind::Jpeg:
      graphic = std::make_unique<TJPEGImage>();
      break;
    case TPictureKind::Gif:
      graphic = std::make_unique<TGIFImage>();
      break;
    case TPictureKind::Bmp:
      graphic = std::make_unique<TBitmap>();
      break;
    case TPictureKind::Detect:
      throw Exception("Cannot read picture '" + std::string(name) + "': unknown picture format");
  }
  // The new graphic replaces FGraphic only after it has decoded, so a throw keeps the old picture.
  graphic->LoadFromData(data, name);
  FGraphic = std::move(graphic);
}

// ---------------------------------------------------------------------------------------------
// Drawing

namespace {
// The source offset under the centre of destination offset `d` when `dn` pixels show `sn`
// (wide arithmetic: rectangles may span the whole 32-bit range).
std::int64_t Scale(std::int64_t d, std::int64_t sn, std::int64_t dn) {
  // Takes the centre of destination pixel d, (2d + 1) / 2, scales it by sn / dn and rounds down.
  // With 4 pixels showing 10, d = 0 gives 10 / 8 = 1 and d = 3 gives 70 / 8 = 8. The 128-bit
  // product keeps (2d + 1) times a span near 2^32 from overflowing.
  return static_cast<std::int64_t>((static_cast<__int128>(2 * d + 1) * sn) / (2 * static_cast<__int128>(dn)));
}
}  // namespace

void StretchPixels(const TPixels& src, const TRect& srcRect, const text::Bits& dst, const TRect& dstRect) {
  if (!src.Data || !dst.pixels) return;
  const std::int64_t sw = std::int64_t{srcRect.Right} - srcRect.Left,
                     sh = std::int64_t{srcRect.Bottom} - srcRect.Top;
  const std::int64_t dw = std::int64_t{dstRect.Right} - dstRect.Left,
                     dh = std::int64_t{dstRect.Bottom} - dstRect.Top;
  // An empty or inverted rectangle on either side draws nothing.
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  // The destination pixels that lie on the context.
  const std::int64_t x0 = std::max<std::int64_t>(dstRect.Left, 0),
                     x1 = std::min<std::int64_t>(dstRect.Right, dst.width);
  const std::int64_t y0 = std::max<std::int64_t>(dstRect.Top, 0),
                     y1 = std::min<std::int64_t>(dstRect.Bottom, dst.height);
  // The destination rectangle lies wholly off the context.
  if (x0 >= x1 || y0 >= y1) return;

  // Equal sizes skip scaling. memmove is used because source and destination may be the same
  // pixels.
  if (sw == dw && sh == dh) {
    // One to one: rows are copied as they are, clipped to the source as well.
    const std::int64_t dx = std::int64_t{srcRect.Left} - dstRect.Left,
                       dy = std::int64_t{srcRect.Top} - dstRect.Top;
    // dx and dy map a destination pixel to its source pixel. The range is narrowed again so that x
    // + dx stays within [0, src.Width); dx = -3, for example, forces x >= 3.
    const std::int64_t cx0 = std::max(x0, -dx), cx1 = std::min(x1, std::int64_t{src.Width} - dx);
    const std::int64_t cy0 = std::max(y0, -dy), cy1 = std::min(y1, std::int64_t{src.Height} - dy);
    if (cx0 >= cx1 || cy0 >= cy1) return;
    for (std::int64_t y = cy0; y < cy1; ++y)
      std::memmove(dst.pixels + y * dst.pitch + cx0, src.Data + (y + dy) * src.Pitch + (cx0 + dx),
                   static_cast<std::size_t>(cx1 - cx0) * 4);
    return;
  }

  // Nearest pixel: each destination pixel takes the source pixel under its centre.
  std::vector<std::int32_t> columns(static_cast<std::size_t>(x1 - x0));
  // Source columns are worked out once for all rows; -1 marks a column whose source lies outside
  // the picture, and that destination pixel is left unchanged.
  for (std::int64_t x = x0; x < x1; ++x) {
    std::int64_t sx = srcRect.Left + Scale(x - dstRect.Left, sw, dw);
    columns[static_cast<std::size_t>(x - x0)] =
        (sx >= 0 && sx < src.Width) ? static_cast<std::int32_t>(sx) : -1;
  }
  for (std::int64_t y = y0; y < y1; ++y) {
    std::int64_t sy = srcRect.Top + Scale(y - dstRect.Top, sh, dh);
    // A row that maps outside the source leaves the destination row as it was.
    if (sy < 0 || sy >= src.Height) continue;
    const std::uint32_t* in = src.Data + sy * src.Pitch;
    std::uint32_t* out = dst.pixels + y * dst.pitch + x0;
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i] >= 0) out[i] = in[columns[i]];
  }
}

text::HDC TCanvas::Handle() {
  // A bitmap's canvas always draws into the bitmap's own unshared pixels; any other canvas uses
  // the context set through SetHandle, which may be null.
  return FBitmap ? FBitmap->WritableDC() : FHandle;
}

// Reading a bitmap does not unshare its pixels. A context without bits gives an empty view, which
// StretchPixels ignores.
TPixels TCanvas::SourcePixels() {
  if (FBitmap) return FBitmap->Pixels();
  if (!FHandle || !FHandle->bits.pixels) return {};
  const text::Bits& b = FHandle->bits;
  return {b.pixels, b.width, b.height, b.pitch};
}

void TCanvas::Draw(std::int32_t x, std::int32_t y, const TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  // Right and bottom are summed in 64 bits and capped at INT32_MAX, so a picture near the
  // coordinate limit is cut off instead of wrapping to a negative edge.
  const std::int64_t right = std::int64_t{x} + graphic->Width(), bottom = std::int64_t{y} + graphic->Height();
  StretchDraw(Rect(x, y, static_cast<std::int32_t>(std::min<std::int64_t>(right, INT32_MAX)),
                   static_cast<std::int32_t>(std::min<std::int64_t>(bottom, INT32_MAX))),
              graphic);
}

void TCanvas::StretchDraw(const TRect& rect, const TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  CopyRect(rect, *graphic, Rect(0, 0, graphic->Width(), graphic->Height()));
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect) {
  // A null source, or a canvas with no context, draws nothing.
  if (!source) return;
  TPixels src = source->SourcePixels();
  text::HDC dc = Handle();
  if (!dc) return;
  StretchPixels(src, sourceRect, dc->bits, dest);
}

void TCanvas::CopyRect(const TRect& dest, const TGraphic& source, const TRect& sourceRect) {
  text::HDC dc = Handle();
  if (!dc) return;
  StretchPixels(source.Pixels(), sourceRect, dc->bits, dest);
}

}  // namespace forms
