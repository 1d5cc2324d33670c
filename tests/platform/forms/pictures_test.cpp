// Pictures of the class-library stand-in: decoding JPEG, GIF and BMP from memory, bad input, the
// bitmap and its canvas.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "assets/Assets.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Graphics.h"
#include "platform/forms/SysUtils.h"
#include "support/Encoders.h"

namespace pictures_test {
namespace {

using namespace forms;

// Reads the pixel at (x, y) through the row pitch, which may be wider than the width; y is widened
// first so the row offset is computed in size_t rather than int.
std::uint32_t At(const TGraphic& g, int x, int y) {
  const TPixels p = g.Pixels();
  return p.Data[static_cast<std::size_t>(y) * p.Pitch + x];
}

// Picks one 8-bit channel out of a packed pixel, e.g. shift 16 of 0x123456 gives 0x12.
int Channel(std::uint32_t p, int shift) {
  return static_cast<int>((p >> shift) & 0xFF);
}

// Flat 8 × 8 blocks of colour survive JPEG almost unchanged.
std::uint32_t Blocks(int x, int y) {
  static constexpr std::uint32_t kColors[] = {0xC02020, 0x20C020, 0x2020C0, 0xE0E0E0, 0x101010, 0x808000};
  // The block column x / 8 plus twice the block row y / 8 picks the colour, so neighbouring blocks
  // differ: for x = 10, y = 20 the index is 1 + 2 × 2 = 5.
  return kColors[static_cast<std::size_t>((x / 8 + 2 * (y / 8)) % 6)];
}

void ExpectNear(std::uint32_t got, std::uint32_t want, int tolerance, const std::string& where) {
  // The top byte must stay zero, then each of the three low bytes may be off by up to the
  // tolerance.
  EXPECT_EQ(got >> 24, 0u) << where;
  for (int shift : {0, 8, 16})
    EXPECT_NEAR(Channel(got, shift), Channel(want, shift), tolerance) << where << std::hex << " got " << got;
}

// --- JPEG ---------------------------------------------------------------------------------------

TEST(Jpeg, DecodesColourGreyAndProgressivePictures) {
  // Each row encodes the same blocks with other options; the third option is the grey flag that
  // the pixel function below reads.
  struct Row {
    const char* name;
    JpegOptions options;
  } rows[] = {{"baseline", {}}, {"progressive", {95, true, false}}, {"grey", {95, false, true}}};
  for (const Row& r : rows) {
    // For grey, the low byte of the block colour is copied into all three channels, e.g. a low
    // byte of 0x20 becomes 0x202020, so the expectation matches a grey decode.
    PixelFn fn = r.options.gray ? PixelFn([](int x, int y) { return (Blocks(x, y) & 0xFF) * 0x010101u; })
                                : PixelFn(Blocks);
    const Bytes data = EncodeJpeg(48, 24, fn, r.options);
    TPicture picture;
    picture.LoadFromData(data, r.name);
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_STREQ(picture.Graphic()->ClassName(), "TJPEGImage");
    EXPECT_EQ(picture.Width(), 48);
    EXPECT_EQ(picture.Height(), 24);
    // Samples start at 3 and step by 8, landing inside each 8 × 8 block away from its edges, where
    // JPEG blurs most; 10 is the allowed error per channel.
    for (int y = 3; y < 24; y += 8)
      for (int x = 3; x < 48; x += 8) ExpectNear(At(*picture.Graphic(), x, y), fn(x, y), 10, r.name);
  }
}

TEST(Jpeg, CopyDecodesIntoTheSameDeviceIndependentBitmap) {
  const Bytes data = EncodeJpeg(40, 16, Blocks);
  TPicture picture;
  picture.LoadFromData(data, "strip");
  TJPEGImage copy;
  // The cast relies on the checks in the test above: JPEG data loaded through TPicture yields a
  // TJPEGImage.
  copy.Assign(*static_cast<TJPEGImage*>(picture.Graphic()));
  // DIBNeeded makes the copy build its bitmap, which must then equal the original pixel for pixel.
  copy.DIBNeeded();
  const TBitmap& dib = copy.Bitmap();
  EXPECT_STREQ(dib.ClassName(), "TBitmap");
  ASSERT_EQ(dib.Width(), 40);
  ASSERT_EQ(dib.Height(), 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(dib.ScanLine(y)[x], At(*picture.Graphic(), x, y));
  // Copies share the decoded pixels instead of copying them.
  TBitmap assigned;
  assigned.Assign(*picture.Graphic());
  // Assigning a graphic to a bitmap reuses its pixel buffer, and the copy's bitmap holds the same
  // one, so all three see one block of memory.
  EXPECT_EQ(assigned.Pixels().Data, dib.Pixels().Data);
}

// The size check comes before anything of that size is allocated.
TEST(Jpeg, HugeDeclaredSizeIsRefused) {
  Bytes data = EncodeJpeg(16, 16, Blocks);
  // The frame header (FF C0): length, precision, then height and width.
  std::size_t at = 0;
  // at stays 0 when no FF C0 pair is found, which the assertion below catches.
  for (std::size_t i = 0; i + 1 < data.size(); ++i)
    if (data[i] == 0xFF && data[i + 1] == 0xC0) {
      at = i;
      break;
    }
  ASSERT_NE(at, 0u);
  // The marker and the length take four bytes and the precision one, so the height starts at at +
  // 5 and the width at at + 7, each two bytes with the high byte first.
  for (std::size_t k : {at + 5, at + 7}) {
    data[k] = 0xFF;
    data[k + 1] = 0x00;  // 65280 × 65280
  }
  TJPEGImage jpeg;
  try {
    jpeg.LoadFromData(data, "huge");
    FAIL() << "decoded";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot read picture 'huge': picture too large");
  }
  // A refused load leaves the image empty rather than half-built.
  EXPECT_TRUE(jpeg.Empty());

  // A GIF whose logical screen claims 65535 × 65535.
  Bytes gif =
      EncodeGif(4, 4, {0x000000, 0xFFFFFF}, GifFrame{0, 0, 4, 4, false, std::vector<std::uint8_t>(16, 1)});
  // Bytes 6 to 9 follow the six-byte signature and hold the screen width and height, two bytes
  // each; all FF sets both to 65535.
  for (std::size_t k = 6; k < 10; ++k) gif[k] = 0xFF;
  TGIFImage image;
  try {
    image.LoadFromData(gif, "huge");
    FAIL() << "decoded";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot read picture 'huge': invalid GIF picture size");
  }
}

// --- GIF ----------------------------------------------------------------------------------------

const std::vector<std::uint32_t> kPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

// Fills the frame row by row with index (x + 2y) mod 4, so each row is the previous one shifted by
// two: at x = 1, y = 1 the index is 3.
GifFrame Frame(int left, int top, int width, int height, bool interlace = false) {
  GifFrame f{left, top, width, height, interlace, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) f.indices.push_back(static_cast<std::uint8_t>((x + 2 * y) % 4));
  return f;
}

TEST(Gif, FirstImageWithItsPaletteAndTheTransparentIndexInItsColour) {
  struct Row {
    const char* name;
    GifFrame frame;
    int transparent;
  } rows[] = {{"plain", Frame(0, 0, 7, 11), -1},
              {"interlaced", Frame(0, 0, 7, 11, true), -1},
              {"transparent", Frame(0, 0, 7, 11), 2}};
  // The interlaced row checks that rows stored out of order are put back; the transparent row
  // expects index 2 still to read as its palette colour, with a zero top byte.
  for (const Row& r : rows) {
    const Bytes data = EncodeGif(7, 11, kPalette, r.frame, r.transparent);
    TPicture picture;
    picture.LoadFromData(data, r.name);
    ASSERT_NE(picture.Graphic(), nullptr) << r.name;
    EXPECT_STREQ(picture.Graphic()->ClassName(), "TGIFImage");
    ASSERT_EQ(picture.Width(), 7);
    ASSERT_EQ(picture.Height(), 11);
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 7; ++x)
        ASSERT_EQ(At(*picture.Graphic(), x, y), kPalette[(x + 2 * y) % 4]) << r.name;
  }
}

TEST(Gif, ScreenOutsideTheImageIsBlack) {
  // A 4 × 3 frame of index 1 placed at (3, 2) on a 10 × 8 screen: the image takes the screen's
  // size, and only columns 3 to 6 of rows 2 to 4 get palette entry 1.
  const Bytes data =
      EncodeGif(10, 8, {0x000000, 0xFFFFFF}, GifFrame{3, 2, 4, 3, false, std::vector<std::uint8_t>(12, 1)});
  TGIFImage gif;
  gif.LoadFromData(data, "panel");
  ASSERT_EQ(gif.Width(), 10);
  ASSERT_EQ(gif.Height(), 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 3 && x < 7 && y >= 2 && y < 5;
      EXPECT_EQ(At(gif, x, y), inside ? 0xFFFFFFu : 0u) << x << "," << y;
    }
}

// --- BMP ----------------------------------------------------------------------------------------

TEST(Bmp, EightAndTwentyFourBitsPerPixel) {
  const std::vector<std::uint32_t> palette = {0x000000, 0x102030, 0xFFEEDD};
  // In the 8-bit file the pixel function gives a palette index, (x + y) mod 3; in the 24-bit one
  // it gives the colour itself, e.g. x = 2, y = 1 gives 0x020107.
  const Bytes eight = EncodeBmp(
      5, 3, 8, [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 3); }, palette);
  const Bytes full = EncodeBmp(
      5, 3, 24, [](int x, int y) { return static_cast<std::uint32_t>(x * 0x10000 + y * 0x100 + 7); });
  TPicture a, b;
  a.LoadFromData(eight, "icons");
  // Here the kind is told instead of being detected from the signature.
  b.LoadFromData(full, "colours", TPictureKind::Bmp);
  ASSERT_NE(a.Bitmap(), nullptr);
  EXPECT_STREQ(b.Graphic()->ClassName(), "TBitmap");
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(a.Bitmap()->ScanLine(y)[x], palette[static_cast<std::size_t>((x + y) % 3)]);
      EXPECT_EQ(b.Bitmap()->ScanLine(y)[x], static_cast<std::uint32_t>(x * 0x10000 + y * 0x100 + 7));
    }
}

// --- kinds and errors -----------------------------------------------------------------------------

TEST(Picture, KindBySignatureOrAsToldAndClearErrors) {
  const Bytes jpeg = EncodeJpeg(8, 8, Blocks);
  // Each encoder's output is recognised by its signature alone.
  EXPECT_EQ(DetectPictureKind(jpeg), TPictureKind::Jpeg);
  EXPECT_EQ(DetectPictureKind(EncodeGif(4, 4, kPalette, Frame(0, 0, 4, 4))), TPictureKind::Gif);
  EXPECT_EQ(DetectPictureKind(EncodeBmp(2, 2, 24, Blocks)), TPictureKind::Bmp);

  TPicture picture;
  // A good load comes first, so each failed load below can be checked to leave it in place.
  picture.LoadFromData(jpeg, "kept");
  // The rows cover garbage, empty data, a JPEG read as GIF, and a JPEG cut after its first two
  // bytes; with Detect, both garbage and empty data give the unknown-format message.
  struct Row {
    Bytes data;
    TPictureKind kind;
    std::string message;
  } rows[] = {
      {{'x', 'y', 'z'}, TPictureKind::Detect, "Cannot read picture 'bad': unknown picture format"},
      {{}, TPictureKind::Detect, "Cannot read picture 'bad': unknown picture format"},
      {jpeg, TPictureKind::Gif, "Cannot read picture 'bad': not a GIF file"},
      {Bytes{0xFF, 0xD8}, TPictureKind::Jpeg, "Cannot read picture 'bad': not a JPEG file"},
  };
  for (const Row& r : rows) {
    try {
      picture.LoadFromData(r.data, "bad", r.kind);
      ADD_FAILURE() << r.message;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), r.message);
    }
    // A failed load keeps the picture there was.
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_STREQ(picture.Graphic()->ClassName(), "TJPEGImage");
    EXPECT_EQ(picture.Width(), 8);
  }
}

// Every prefix and many single-byte changes of valid files: decoded whole or refused with the
// picture's name, never a crash or a read outside the data (run under AddressSanitizer too).
TEST(Picture, TruncatedAndCorruptedFilesAreRefusedCleanly) {
  struct Row {
    const char* name;
    Bytes data;
  } rows[] = {
      {"jpeg", EncodeJpeg(24, 16, Blocks)},
      {"progressive", EncodeJpeg(24, 16, Blocks, {90, true, false})},
      {"gif", EncodeGif(9, 7, kPalette, Frame(1, 1, 7, 5))},
      {"interlaced", EncodeGif(9, 7, kPalette, Frame(0, 0, 9, 7, true))},
      {"bmp8", EncodeBmp(
                   9, 5, 8, [](int x, int) { return static_cast<std::uint32_t>(x % 4); }, kPalette)},
      {"bmp24", EncodeBmp(9, 5, 24, Blocks)},
  };
  const std::string prefixText = "Cannot read picture '";
  // Each attempt must either load a picture whose size passes the size check and whose every pixel
  // can be read, or throw a message starting with the picture's name; anything else fails the
  // test.
  auto attempt = [&](const Bytes& data, const char* name, int& refused) {
    TPicture picture;
    try {
      picture.LoadFromData(data, name);
      ASSERT_NE(picture.Graphic(), nullptr);
      EXPECT_TRUE(PictureSizeAllowed(picture.Width(), picture.Height()));
      const TPixels p = picture.Graphic()->Pixels();
      std::uint64_t sum = 0;  // touches every pixel
      for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x) sum += p.Data[static_cast<std::size_t>(y) * p.Pitch + x];
      (void)sum;
    } catch (const Exception& e) {
      ++refused;
      // rfind from position 0 can only match at the start, so a result of 0 means the message
      // begins with the prefix.
      EXPECT_EQ(std::string(e.what()).rfind(prefixText + name + "': ", 0), 0u) << e.what();
    }
  };
  for (const Row& r : rows) {
    int refused = 0;
    // Prefixes run from empty to one byte short of the whole file, so none of them is the full
    // valid file.
    for (std::size_t n = 0; n < r.data.size(); ++n)
      attempt(Bytes(r.data.begin(), r.data.begin() + n), r.name, refused);
    EXPECT_GT(refused, static_cast<int>(r.data.size()) / 2) << r.name;
    // A fixed seed makes every run damage the same bytes, so a failure can be repeated.
    std::srand(1234);
    for (int trial = 0; trial < 600; ++trial) {
      Bytes damaged = r.data;
      // The trials flip one, two or three bits in turn.
      const int flips = 1 + trial % 3;
      for (int f = 0; f < flips; ++f) {
        const std::size_t at = static_cast<std::size_t>(std::rand()) % damaged.size();
        damaged[at] = static_cast<std::uint8_t>(damaged[at] ^ (1u << (std::rand() % 8)));
      }
      attempt(damaged, r.name, refused);
    }
  }
}

// The scene's own pictures load with the kind and the size the layout gives them.
TEST(Picture, BuiltInPicturesOfTheScene) {
  struct Row {
    const char* name;
    const char* kind;
    std::int32_t width, height;
  } rows[] = {
      {"KIM1", "TJPEGImage", 1024, 768},           {"KIM2GadgetPanel", "TGIFImage", 1024, 70},
      {"KMV2flame1", "TJPEGImage", 182, 397 * 56}, {"KMV2flame2", "TJPEGImage", 166, 101 * 56},
      {"KMV2flame3", "TJPEGImage", 125, 149 * 56}, {"KMV2flame4", "TJPEGImage", 152, 149 * 56},
      {"KMV2flame5", "TJPEGImage", 52, 108 * 56},  {"KMV2flame6", "TJPEGImage", 46, 108 * 56},
      {"KMV2flame7", "TJPEGImage", 35, 51 * 56},   {"KMV2flame8", "TJPEGImage", 43, 49 * 56},
      {"KMV2flame9", "TJPEGImage", 44, 38 * 56},
  };
  for (const Row& r : rows) {
    TPicture picture;
    // assets::Find gives the bytes stored under the name, and the kind is detected from them.
    picture.LoadFromData(assets::Find(r.name), r.name);
    ASSERT_NE(picture.Graphic(), nullptr) << r.name;
    EXPECT_STREQ(picture.Graphic()->ClassName(), r.kind) << r.name;
    EXPECT_EQ(picture.Width(), r.width) << r.name;
    EXPECT_EQ(picture.Height(), r.height) << r.name;
  }
}

// --- bitmaps and canvases -------------------------------------------------------------------------

TBitmap Numbered(int w, int h) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
  // Each pixel gets its own value, 0x100000 plus its row-major index, so a wrong source pixel
  // shows and none equals the 0 of untouched target pixels: in a 4-wide bitmap, (1, 2) holds
  // 0x100009.
  for (int i = 0; i < w * h; ++i) px[static_cast<std::size_t>(i)] = 0x100000u + static_cast<std::uint32_t>(i);
  TBitmap b;
  b.SetPixels(w, h, px);
  return b;
}

TEST(Canvas, StretchDrawIsExactOneToOneAndNearestWhenScaled) {
  TBitmap src = Numbered(4, 3);
  TBitmap same(4, 3);
  same.Canvas()->StretchDraw(Rect(0, 0, 4, 3), &src);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(same.ScanLine(y)[x], src.ScanLine(y)[x]);

  TBitmap twice(8, 6);
  twice.Canvas()->StretchDraw(Rect(0, 0, 8, 6), &src);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(twice.ScanLine(y)[x], src.ScanLine(y / 2)[x / 2]);

  TBitmap half(2, 1);
  half.Canvas()->StretchDraw(Rect(0, 0, 2, 1), &src);  // centres at source x 1 and 3, row 1
  // Each target pixel covers 2 × 3 source pixels: centres 0.5 and 1.5 times 2 give columns 1 and
  // 3, and 0.5 times 3 gives row 1.5, read as row 1.
  EXPECT_EQ(half.ScanLine(0)[0], src.ScanLine(1)[1]);
  EXPECT_EQ(half.ScanLine(0)[1], src.ScanLine(1)[3]);
}

TEST(Canvas, DrawAndCopyRectAreClippedToBothSides) {
  TBitmap src = Numbered(4, 4);
  TBitmap dst(3, 3);
  dst.Canvas()->Draw(-2, 1, &src);  // source columns 2, 3 at x 0, 1; rows 0, 1 at y 1, 2
  // Target row 0 lies above the drawn area and keeps the zero that a new bitmap starts with.
  EXPECT_EQ(dst.ScanLine(0)[0], 0u);
  EXPECT_EQ(dst.ScanLine(1)[0], src.ScanLine(0)[2]);
  EXPECT_EQ(dst.ScanLine(2)[1], src.ScanLine(1)[3]);
  // Target x 2 would need source column 4, which does not exist, so it stays zero.
  EXPECT_EQ(dst.ScanLine(1)[2], 0u);

  // A band of another bitmap's canvas, and a band reaching past its source, which leaves the rest.
  TBitmap band(4, 2);
  // Rectangles end before their right and bottom edges, so source rows 2 and 3 fill target rows 0
  // and 1.
  band.Canvas()->CopyRect(Rect(0, 0, 4, 2), src.Canvas(), Rect(0, 2, 4, 4));
  for (int x = 0; x < 4; ++x) EXPECT_EQ(band.ScanLine(1)[x], src.ScanLine(3)[x]);
  TBitmap past(4, 2);
  // This form takes the bitmap itself rather than its canvas; the source rectangle covers rows 3
  // and 4, but only row 3 exists, so target row 1 is left as it was.
  past.Canvas()->CopyRect(Rect(0, 0, 4, 2), src, Rect(0, 3, 4, 5));
  EXPECT_EQ(past.ScanLine(0)[1], src.ScanLine(3)[1]);
  EXPECT_EQ(past.ScanLine(1)[1], 0u);

  // Rectangles anywhere in the 32-bit range draw what lies on the target, or nothing.
  TBitmap far(2, 2);
  // Here right minus left is 4294967295, beyond int; the three calls only have to return, and
  // SUCCEED marks reaching the end.
  far.Canvas()->StretchDraw(Rect(-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647), &src);
  far.Canvas()->Draw(2147483600, 0, &src);
  far.Canvas()->CopyRect(Rect(0, 0, 2, 2), src, Rect(100, 100, 200, 200));
  SUCCEED();
}

TEST(Canvas, OntoADeviceContextOfForeignMemory) {
  std::vector<std::uint32_t> memory(6 * 4, 0xABCDEF);
  text::DC dc;
  // The assertions index row r at 6 × r, so the last field is the pitch counted in pixels.
  dc.bits = text::Bits{memory.data(), 5, 4, 6};  // a pitch wider than the row
  TBitmap src = Numbered(3, 2);
  TCanvas canvas;
  // The canvas draws into the handle's memory, which stays owned by the test's vector.
  canvas.SetHandle(&dc);
  canvas.Draw(1, 1, &src);
  EXPECT_EQ(memory[6 * 1 + 1], src.ScanLine(0)[0]);
  // Source (2, 1) lands at target (3, 2), which is index 6 × 2 + 3.
  EXPECT_EQ(memory[6 * 2 + 3], src.ScanLine(1)[2]);
  EXPECT_EQ(memory[6 * 1 + 5], 0xABCDEFu);  // the pitch's spare column is not touched
  EXPECT_EQ(memory[0], 0xABCDEFu);
}

TEST(Bitmap, CopiesSharePixelsUntilOneWrites) {
  TBitmap a = Numbered(3, 3);
  TBitmap b = a;
  // A plain copy shares the pixel buffer.
  EXPECT_EQ(a.Pixels().Data, b.Pixels().Data);
  b.Canvas()->Draw(0, 0, &a);  // drawing makes b's pixels its own
  b.ScanLine(0)[0] = 7;
  EXPECT_NE(a.Pixels().Data, b.Pixels().Data);
  EXPECT_EQ(a.ScanLine(0)[0], 0x100000u);
  // A very wide single row and a large square both throw, as does reading row 3 of a 3-row bitmap.
  EXPECT_THROW(TBitmap(70000, 1), Exception);
  EXPECT_THROW(TBitmap(10000, 10000), Exception);
  EXPECT_THROW(a.ScanLine(3), Exception);
}

TEST(Image, HoldsACopyOfItsPicture) {
  TComponent owner(nullptr);
  auto* image = new TImage(&owner);
  EXPECT_STREQ(image->ClassName(), "TImage");
  // A new image holds an empty picture with no graphic.
  EXPECT_EQ(image->Picture()->Graphic(), nullptr);
  TPicture picture;
  picture.LoadFromData(EncodeGif(4, 4, kPalette, Frame(0, 0, 4, 4)), "icon");
  image->SetPicture(picture);
  EXPECT_STREQ(image->Picture()->Graphic()->ClassName(), "TGIFImage");
  // SetPicture gives the image its own graphic, not a pointer to the one passed in.
  EXPECT_NE(image->Picture()->Graphic(), picture.Graphic());
  EXPECT_EQ(image->Picture()->Width(), 4);
}

}  // namespace
}  // namespace pictures_test
