// Checks the hearth's shipped artwork and sound: formats and sizes, that the
// animated rectangles sit in the still picture without seams, that the flame
// loop and the crackle loop close without a jump, and that the gadget bar
// keeps its key colour where it means to.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scene/FlamePlaces.h"

namespace {

// Root of the shipped assets, taken from a macro the build must define; every file name below is
// joined to it with a slash.
const std::string kDir = SORVANTA_ASSET_DIR;
// Size the background must have; Compose indexes its rows with kWidth, so a picture of another
// width would shear the flames.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// Frames per flame strip. A strip stacks its frames vertically, so it is the frame height times 56
// rows tall and frame n starts at row n * h.
constexpr int kSteps = 56;

// The hearth's own table of where the flames stand and how large a frame of each strip is.
struct Rect {
  std::string file;
  int x, y, w, h;
};

// Built once during static initialisation from scene::kFlamePlaces, with ".jpg" appended to each
// asset name. The order here is the order of strips_, and the tests below treat kRects[0] as the
// main fire.
const std::vector<Rect> kRects = [] {
  std::vector<Rect> rects;
  for (const scene::FlamePlace& f : scene::kFlamePlaces)
    rects.push_back({std::string(f.asset) + ".jpg", f.x, f.y, f.frameWidth, f.frameHeight});
  return rects;
}();

// Reads the whole file as bytes. A missing file records a test failure and yields an empty vector,
// which callers treat as nothing decoded.
std::vector<uint8_t> ReadFile(const std::string& name) {
  std::ifstream in(kDir + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian, as RIFF and BMP store them: the bytes 0x34, 0x12 give 0x1234.
uint16_t U16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
// Reads the same two bytes as two's complement, so 0xFF, 0xFF gives -1.
int16_t S16(const uint8_t* p) {
  return int16_t(U16(p));
}
// Two little-endian halves, low half first.
uint32_t U32(const uint8_t* p) {
  return uint32_t(U16(p)) | (uint32_t(U16(p + 2)) << 16);
}

// ------------------------------------------------------------------ JPEG

struct Image {
  int w = 0, h = 0, components = 0;
  bool progressive = false;
  std::vector<uint8_t> rgb;
  // Address of the red byte of pixel (x, y) in the packed RGB rows. There is no bounds check, so
  // callers must stay inside w by h.
  const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * w + x) * 3]; }
};

// Decodes a JPEG held in memory into packed RGB. An empty or missing file returns an Image of size
// zero, which the size checks then report.
Image DecodeJpeg(const std::string& name) {
  std::vector<uint8_t> data = ReadFile(name);
  Image img;
  if (data.empty()) return img;
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data.data(), data.size());
  jpeg_read_header(&cinfo, TRUE);
  // Recorded from the header before the output colour space is forced, so a greyscale source still
  // reports one component here even though its pixels come out as RGB.
  img.components = cinfo.num_components;
  img.progressive = cinfo.progressive_mode;
  // Must be set between reading the header and starting decompression for the RGB conversion to
  // apply.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  img.w = int(cinfo.output_width);
  img.h = int(cinfo.output_height);
  img.rgb.resize(size_t(img.w) * img.h * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    // Writes each scanline straight into its place in rgb. output_scanline advances by one per
    // call, which ends the loop.
    JSAMPROW row = &img.rgb[size_t(cinfo.output_scanline) * img.w * 3];
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return img;
}

// Mean absolute difference of the three channels, from 0 to 255. For (10,20,30) against (13,20,24)
// it is (3+0+6)/3 = 3.
double PixelDiff(const uint8_t* a, const uint8_t* b) {
  return (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2])) / 3.0;
}

// The background and the nine strips, composed the way the show draws them.
class Hearth : public ::testing::Test {
 protected:
  // Decodes the background and every strip once for the whole suite. strips_ keeps kRects order,
  // so index i in one matches index i in the other.
  static void SetUpTestSuite() {
    background_ = new Image(DecodeJpeg("KIM1.jpg"));
    strips_ = new std::vector<Image>();
    for (const Rect& r : kRects) strips_->push_back(DecodeJpeg(r.file));
  }
  static void TearDownTestSuite() {
    delete background_;
    delete strips_;
  }
  // Size check that the composing tests assert first. Compose and the border sampling index the
  // strips unchecked, so a wrongly sized asset has to stop a test before it reads out of range.
  static bool Loaded() {
    if (background_->w != kWidth || background_->h != kHeight) return false;
    for (size_t i = 0; i < kRects.size(); ++i)
      if ((*strips_)[i].w != kRects[i].w || (*strips_)[i].h != kRects[i].h * kSteps) return false;
    return true;
  }
  // Builds animation frame n by copying frame n of each strip over a copy of the background, row
  // by row, into the strip's rectangle. Where rectangles overlap, later strips overwrite earlier
  // ones. n must be below kSteps.
  static Image Compose(int n) {
    Image frame = *background_;
    for (size_t i = 0; i < kRects.size(); ++i) {
      const Rect& r = kRects[i];
      const Image& s = (*strips_)[i];
      for (int y = 0; y < r.h; ++y)
        std::memcpy(&frame.rgb[(size_t(r.y + y) * kWidth + r.x) * 3], s.At(0, n * r.h + y), size_t(r.w) * 3);
    }
    return frame;
  }
  // Allocated in SetUpTestSuite, freed in TearDownTestSuite and shared by every test of the
  // fixture.
  static Image* background_;
  static std::vector<Image>* strips_;
};
Image* Hearth::background_ = nullptr;
std::vector<Image>* Hearth::strips_ = nullptr;

TEST_F(Hearth, PicturesAreBaselineColourJpegsOfTheirLayoutSize) {
  EXPECT_EQ(background_->w, kWidth);
  EXPECT_EQ(background_->h, kHeight);
  EXPECT_EQ(background_->components, 3);
  EXPECT_FALSE(background_->progressive);
  for (size_t i = 0; i < kRects.size(); ++i) {
    const Image& s = (*strips_)[i];
    SCOPED_TRACE(kRects[i].file);
    EXPECT_EQ(s.w, kRects[i].w);
    EXPECT_EQ(s.h, kRects[i].h * kSteps);
    EXPECT_EQ(s.components, 3);
    EXPECT_FALSE(s.progressive);
  }
}

// Along each rectangle's border, the frame's edge pixel against the picture
// pixel just outside it, compared with the picture's own step at that place.
TEST_F(Hearth, FramesMeetTheBackgroundWithoutASeam) {
  ASSERT_TRUE(Loaded());
  for (size_t i = 0; i < kRects.size(); ++i) {
    const Rect& r = kRects[i];
    const Image& s = (*strips_)[i];
    const Image& bg = *background_;
    // own reads only the background, so it is the same for every frame. worst keeps the largest
    // mean seam across all 56 frames.
    double own = 0, worst = 0;
    int count = 0;
    for (int n = 0; n < kSteps; ++n) {
      double seam = 0;
      double base = 0;
      count = 0;
      // Adds one border pair. seam compares the frame's edge pixel with the background pixel just
      // outside the rectangle. base compares the untouched picture at the same inside place with
      // that outside pixel, which is the step a seamless frame would reproduce. Neighbours off the
      // picture are skipped and not counted, so a rectangle touching the picture's edge is judged
      // on its other sides.
      auto edge = [&](int fx, int fy, int ox, int oy) {
        if (ox < 0 || oy < 0 || ox >= kWidth || oy >= kHeight) return;
        seam += PixelDiff(s.At(fx, n * r.h + fy), bg.At(ox, oy));
        base += PixelDiff(bg.At(r.x + fx, r.y + fy), bg.At(ox, oy));
        ++count;
      };
      for (int x = 0; x < r.w; ++x) {
        edge(x, 0, r.x + x, r.y - 1);
        edge(x, r.h - 1, r.x + x, r.y + r.h);
      }
      for (int y = 0; y < r.h; ++y) {
        edge(0, y, r.x - 1, r.y + y);
        edge(r.w - 1, y, r.x + r.w, r.y + y);
      }
      worst = std::max(worst, seam / count);
      own = base / count;
    }
    std::printf("%s: worst border step %.2f, picture's own step there %.2f\n", r.file, worst, own);
    // Allows a quarter more than the picture's own step, plus a fixed 1.5 levels. With an own step
    // of 4.0, the worst frame may reach 6.5.
    EXPECT_LE(worst, own * 1.25 + 1.5) << r.file;
  }
}

TEST_F(Hearth, LoopSeamIsAnOrdinaryStepAndEveryStepMoves) {
  ASSERT_TRUE(Loaded());
  std::vector<Image> frames;
  // Keeps all 56 composed frames, each a full 1024 by 768 RGB copy.
  for (int n = 0; n < kSteps; ++n) frames.push_back(Compose(n));
  // mean absolute difference of consecutive frames, whole picture and main fire
  auto step = [&](int a, int b, const Rect& area) {
    double sum = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
      for (int x = area.x; x < area.x + area.w; ++x) sum += PixelDiff(frames[a].At(x, y), frames[b].At(x, y));
    // Divides by the area's pixel count, so areas of different sizes give comparable values.
    return sum / (double(area.w) * area.h);
  };
  const Rect whole{"", 0, 0, kWidth, kHeight};
  for (const Rect& area : {whole, kRects[0], kRects[1]}) {
    double lo = 1e9, hi = 0;
    for (int n = 0; n + 1 < kSteps; ++n) {
      const double d = step(n, n + 1, area);
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
    // The step from the last frame back to the first, which the show plays when it loops.
    const double seam = step(kSteps - 1, 0, area);
    std::printf("steps in %s: ordinary %.3f .. %.3f, loop seam %.3f\n", area.file[0] ? area.file : "picture",
                lo, hi, seam);
    // The wrap-around step must lie within the ordinary range, widened by 5 % of that range. For
    // steps from 2.0 to 4.0 the tolerance is 0.1, so the seam must fall between 1.9 and 4.1.
    const double tol = 0.05 * (hi - lo);
    EXPECT_GE(seam, lo - tol);
    EXPECT_LE(seam, hi + tol);
    EXPECT_GT(lo, 0.0) << "a step where nothing moves";
  }
  // the fire really moves: no step of the main fire is close to a still frame
  double fire_lo = 1e9;
  // The modulo includes the wrap-around, so all 56 transitions of the main fire are checked.
  for (int n = 0; n < kSteps; ++n) fire_lo = std::min(fire_lo, step(n, (n + 1) % kSteps, kRects[0]));
  EXPECT_GT(fire_lo, 1.0);
}

// ------------------------------------------------------------------ GIF

TEST(GadgetPanel, IsADarkBarWithBlackOnlyWhereItIsCutOut) {
  int err = 0;
  // DGifSlurp reads every frame at once; only the first image is inspected.
  GifFileType* gif = DGifOpenFileName((kDir + "/KIM2GadgetPanel.gif").c_str(), &err);
  ASSERT_NE(gif, nullptr) << GifErrorString(err);
  ASSERT_EQ(DGifSlurp(gif), GIF_OK);
  EXPECT_EQ(gif->SWidth, 1024);
  EXPECT_EQ(gif->SHeight, 70);
  ASSERT_GE(gif->ImageCount, 1);
  const SavedImage& im = gif->SavedImages[0];
  // A frame's own colour map takes precedence over the screen's global one.
  const ColorMapObject* map = im.ImageDesc.ColorMap ? im.ImageDesc.ColorMap : gif->SColorMap;
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(im.ImageDesc.Width, 1024);
  ASSERT_EQ(im.ImageDesc.Height, 70);
  long key = 0, lit = 0;
  double luma = 0;
  // Key pixels per column, used to require that columns 100 to 923 hold no key at all.
  std::vector<int> key_columns(1024, 0);
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 1024; ++x) {
      // Raster rows are 1024 indices wide, as asserted above, and each index selects a palette
      // entry.
      const GifColorType c = map->Colors[im.RasterBits[y * 1024 + x]];
      // Pure black is the key colour. Every other pixel counts as board and adds its luma with the
      // 0.299/0.587/0.114 weights.
      if (c.Red == 0 && c.Green == 0 && c.Blue == 0) {
        ++key;
        ++key_columns[x];
      } else {
        ++lit;
        luma += 0.299 * c.Red + 0.587 * c.Green + 0.114 * c.Blue;
      }
    }
  // Closed only after the scan, because the raster and the palette belong to the GIF handle.
  DGifCloseFile(gif, &err);
  // cut-outs exist but the bar is nearly all board
  EXPECT_GT(key, 0);
  // Fewer than 2 % of the pixels may be key.
  EXPECT_LT(double(key) / (key + lit), 0.02);
  // dark enough for white and grey text
  EXPECT_LT(luma / lit, 70.0);
  // the middle, where gadgets write, has no holes
  for (int x = 100; x < 924; ++x) ASSERT_EQ(key_columns[x], 0) << "column " << x;
}

// ------------------------------------------------------------------ BMP

TEST(Preview, IsAnUncompressed24BitBitmapOf154By116) {
  std::vector<uint8_t> b = ReadFile("PREVIEWBMP.bmp");
  // 54 bytes are the 14-byte file header plus the 40-byte info header.
  ASSERT_GE(b.size(), 54u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(U32(&b[14]), 40u);  // BITMAPINFOHEADER
  EXPECT_EQ(int32_t(U32(&b[18])), 154);
  // A negative height marks a top-down bitmap, so only the magnitude is compared.
  EXPECT_EQ(std::abs(int32_t(U32(&b[22]))), 116);
  EXPECT_EQ(U16(&b[26]), 1);
  EXPECT_EQ(U16(&b[28]), 24);
  EXPECT_EQ(U32(&b[30]), 0u);  // BI_RGB
  // Rows are padded to a multiple of four bytes: 154 * 3 = 462 rounds up to 464.
  const size_t row = (154 * 3 + 3) / 4 * 4;
  // Pixel data starts at the offset stored at byte 10 and must hold all 116 padded rows.
  EXPECT_GE(b.size(), U32(&b[10]) + row * 116);
}

// ------------------------------------------------------------------ WAVE (MS-ADPCM)

struct Wave {
  // Fields of the fmt chunk, plus fact (the count of sample frames) and data (the raw ADPCM
  // blocks). They stay zero or empty when the file is not RIFF/WAVE or lacks a chunk.
  uint16_t tag = 0, channels = 0, bits = 0, block_align = 0, samples_per_block = 0;
  uint32_t rate = 0, fact = 0;
  std::vector<std::array<int16_t, 2>> coef;
  std::vector<uint8_t> data;
};

// Walks the RIFF chunks after the 12-byte header. Each chunk is a 4-byte id, a 4-byte
// little-endian size and a body. A chunk that claims to run past the file ends the walk.
Wave ParseWave(const std::vector<uint8_t>& f) {
  Wave w;
  if (f.size() < 12 || std::memcmp(&f[0], "RIFF", 4) || std::memcmp(&f[8], "WAVE", 4)) return w;
  for (size_t p = 12; p + 8 <= f.size();) {
    const uint32_t n = U32(&f[p + 4]);
    const uint8_t* c = &f[p + 8];
    if (p + 8 + n > f.size()) break;
    if (!std::memcmp(&f[p], "fmt ", 4) && n >= 16) {
      w.tag = U16(c);
      w.channels = U16(c + 2);
      w.rate = U32(c + 4);
      // Offset 8 holds the byte rate, which is not needed.
      w.block_align = U16(c + 12);
      w.bits = U16(c + 14);
      // The extension after the size field at offset 16: samples per block, then the coefficient
      // count, then that many pairs of signed 16-bit coefficients.
      if (n >= 22) w.samples_per_block = U16(c + 18);
      if (n >= 22 + 2) {
        const int ncoef = U16(c + 20);
        // Stops at the declared count or at the end of the chunk, whichever comes first.
        for (int i = 0; i < ncoef && 22 + 4 * i + 4 <= int(n); ++i)
          w.coef.push_back({S16(c + 22 + 4 * i), S16(c + 24 + 4 * i)});
      }
    } else if (!std::memcmp(&f[p], "fact", 4) && n >= 4) {
      w.fact = U32(c);
    } else if (!std::memcmp(&f[p], "data", 4)) {
      w.data.assign(c, c + n);
    }
    // An odd-sized chunk is followed by one pad byte, hence n & 1.
    p += 8 + n + (n & 1);
  }
  return w;
}

// Decodes MS-ADPCM into interleaved 16-bit samples (frames * channels).
std::vector<int16_t> DecodeMsAdpcm(const Wave& w) {
  // Step adaptation factors in 1/256 units, indexed by the unsigned nibble 0 to 15. A factor of
  // 256 would keep the step size, so codes 0 to 3 and 13 to 15 shrink it and the others grow it.
  static const int kAdapt[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                 768, 614, 512, 409, 307, 230, 230, 230};
  std::vector<std::array<int16_t, 2>> coef = w.coef;
  // The seven standard MS-ADPCM coefficient pairs, used when the file lists none.
  if (coef.empty())
    coef = {{{256, 0}}, {{512, -256}}, {{0, 0}}, {{192, 64}}, {{240, 0}}, {{460, -208}}, {{392, -232}}};
  const int ch = w.channels;
  std::vector<int16_t> out;
  // Only mono or stereo is decoded, and a block must at least hold its header of 7 bytes per
  // channel.
  if (ch < 1 || ch > 2 || w.block_align < 7 * ch) return out;
  // Each block restarts the decoder from its own header. Per channel it holds a predictor byte, a
  // 16-bit delta, the newer sample and the older sample, 7 * ch bytes in all. A short trailing
  // block is decoded up to the end of the data.
  for (size_t b = 0; b + 7 * ch <= w.data.size(); b += w.block_align) {
    const uint8_t* p = &w.data[b];
    const size_t len = std::min<size_t>(w.block_align, w.data.size() - b);
    int pred[2], delta[2], s1[2], s2[2];
    // The predictor index is clamped to the last coefficient pair, so it cannot read past the
    // table.
    for (int c = 0; c < ch; ++c) pred[c] = std::min<int>(p[c], int(coef.size()) - 1);
    for (int c = 0; c < ch; ++c) delta[c] = S16(p + ch + 2 * c);
    for (int c = 0; c < ch; ++c) s1[c] = S16(p + 3 * ch + 2 * c);
    for (int c = 0; c < ch; ++c) s2[c] = S16(p + 5 * ch + 2 * c);
    // The header's two samples are emitted older first, so each block begins with two frames
    // before any nibble.
    for (int c = 0; c < ch; ++c) out.push_back(int16_t(s2[c]));
    for (int c = 0; c < ch; ++c) out.push_back(int16_t(s1[c]));
    int c = 0;
    for (size_t i = 7 * ch; i < len; ++i) {
      // High nibble first. In stereo the nibbles alternate left and right, tracked by c.
      for (int nib : {p[i] >> 4, p[i] & 15}) {
        // Sign-extends the 4-bit code, so 12 becomes -4.
        const int sn = nib >= 8 ? nib - 16 : nib;
        // Predicts from the last two samples with 8-bit fixed-point coefficients. The pair (512,
        // -256) extrapolates 2*s1 - s2.
        const int predicted = (s1[c] * coef[pred[c]][0] + s2[c] * coef[pred[c]][1]) >> 8;
        const int sample = std::clamp(predicted + sn * delta[c], -32768, 32767);
        s2[c] = s1[c];
        s1[c] = sample;
        // New step size, floored at 16. A delta of 100 after code 4 becomes 307 * 100 >> 8 = 119.
        delta[c] = std::max(16, (kAdapt[nib] * delta[c]) >> 8);
        out.push_back(int16_t(sample));
        c = (c + 1) % ch;
      }
    }
  }
  // fact counts frames, so the interleaved output is cut to fact * ch samples when the blocks
  // yield more.
  if (w.fact && out.size() > size_t(w.fact) * ch) out.resize(size_t(w.fact) * ch);
  return out;
}

TEST(Crackle, IsALoopingStereoAdpcmRoarWithoutAJumpAtTheSeam) {
  const Wave w = ParseWave(ReadFile("SoundName.wav"));
  EXPECT_EQ(w.tag, 2);
  EXPECT_EQ(w.channels, 2);
  EXPECT_EQ(w.rate, 44100u);
  EXPECT_EQ(w.bits, 4);
  ASSERT_GT(w.samples_per_block, 2);
  ASSERT_EQ(w.channels, 2);
  ASSERT_FALSE(w.data.empty());
  // whole blocks only: the last block is not padded out with silence
  EXPECT_EQ(w.data.size() % w.block_align, 0u);
  const size_t blocks = w.data.size() / w.block_align;
  EXPECT_EQ(size_t(w.fact), blocks * w.samples_per_block);

  const std::vector<int16_t> s = DecodeMsAdpcm(w);
  // Interleaved stereo: frame i is s[2i] on the left and s[2i+1] on the right.
  const size_t frames = s.size() / 2;
  const double seconds = double(frames) / w.rate;
  std::printf("crackle: %zu frames, %.3f s\n", frames, seconds);
  // About 21.2 seconds, roughly 935,000 frames at 44,100 Hz.
  EXPECT_NEAR(seconds, 21.2, 0.3);
  ASSERT_GT(frames, 1000u);

  for (int c = 0; c < 2; ++c) {
    std::vector<double> steps, levels;
    double sum2 = 0;
    for (size_t i = 0; i < frames; ++i) {
      const double x = s[2 * i + c];
      sum2 += x * x;
      levels.push_back(std::abs(x));
      if (i + 1 < frames) steps.push_back(std::abs(double(s[2 * (i + 1) + c]) - x));
    }
    const double rms = std::sqrt(sum2 / frames);
    // Returns the element at index floor((size - 1) * q), found with nth_element, which reorders
    // v. With 101 steps, the 0.99 quantile is index 99.
    auto quantile = [](std::vector<double>& v, double q) {
      auto it = v.begin() + std::ptrdiff_t(double(v.size() - 1) * q);
      std::nth_element(v.begin(), it, v.end());
      return *it;
    };
    const double p99 = quantile(steps, 0.99);
    const double median_step = quantile(steps, 0.5);
    const double median_level = quantile(levels, 0.5);
    // The jump heard when the loop wraps: the channel's first sample against its last.
    const double seam = std::abs(double(s[c]) - double(s[2 * (frames - 1) + c]));
    std::printf(
        "crackle channel %d: rms %.0f, seam step %.0f, 99th percentile step %.0f, median step/level %.2f\n",
        c, rms, seam, p99, median_step / median_level);
    EXPECT_GT(rms, 1000.0) << "silent";
    // mostly a low roar: typical sample steps are small against the typical
    // level (for white noise they are about as large)
    EXPECT_LT(median_step, 0.4 * median_level);
    // That wrap jump may be no larger than the 99th percentile of the ordinary steps.
    EXPECT_LE(seam, p99);
  }
}

}  // namespace
