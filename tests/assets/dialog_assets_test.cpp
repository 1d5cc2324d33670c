// Checks the settings dialog's shipped pictures and faces: formats and sizes, that each key
// colour (the laptop's white, the knob's magenta) occurs only where it is meant to be left out,
// that the button corners are the window's colour, and that the built-in faces are the ones the
// dialog asks for by name.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

const std::string kDir = SORVANTA_ASSET_DIR;
constexpr std::uint32_t kWindow = 0x6B7085, kPage = 0xECEDF1, kWhite = 0xFFFFFF, kMagenta = 0xFF00FF;

std::vector<std::uint8_t> ReadFile(const std::string& name) {
  std::ifstream in(kDir + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }

struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint32_t> px;  // 0xRRGGBB, top row first
  std::uint32_t At(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
};

// An uncompressed 24-bit bitmap, bottom row first, as the generators write it.
Picture ReadBmp(const std::string& name) {
  const std::vector<std::uint8_t> b = ReadFile(name);
  Picture p;
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return p;
  EXPECT_EQ(U32(&b[14]), 40u) << name;
  EXPECT_EQ(b[28], 24) << name;
  EXPECT_EQ(U32(&b[30]), 0u) << name;
  p.w = static_cast<int>(U32(&b[18]));
  p.h = static_cast<int>(U32(&b[22]));
  const std::size_t row = (static_cast<std::size_t>(p.w) * 3 + 3) / 4 * 4, offset = U32(&b[10]);
  if (p.w <= 0 || p.h <= 0 || b.size() < offset + row * p.h) return {};
  for (int y = 0; y < p.h; ++y) {
    const std::uint8_t* r = &b[offset + row * (p.h - 1 - y)];
    for (int x = 0; x < p.w; ++x) p.px.push_back((r[x * 3 + 2] << 16) | (r[x * 3 + 1] << 8) | r[x * 3]);
  }
  return p;
}

// The pixels of colour `c` that a flood from the picture's border over `c` does not reach.
int EnclosedOf(const Picture& p, std::uint32_t c) {
  std::vector<char> seen(p.px.size(), 0);
  std::vector<int> stack;
  for (int x = 0; x < p.w; ++x) stack.insert(stack.end(), {x, (p.h - 1) * p.w + x});
  for (int y = 0; y < p.h; ++y) stack.insert(stack.end(), {y * p.w, y * p.w + p.w - 1});
  while (!stack.empty()) {
    const int i = stack.back();
    stack.pop_back();
    if (seen[i] || p.px[i] != c) continue;
    seen[i] = 1;
    const int x = i % p.w, y = i / p.w;
    if (x > 0) stack.push_back(i - 1);
    if (x + 1 < p.w) stack.push_back(i + 1);
    if (y > 0) stack.push_back(i - p.w);
    if (y + 1 < p.h) stack.push_back(i + p.w);
  }
  int enclosed = 0;
  for (std::size_t i = 0; i < p.px.size(); ++i) enclosed += p.px[i] == c && !seen[i];
  return enclosed;
}

TEST(DialogPictures, TheLaptopLeavesOutOnlyItsWhiteBackground) {
  const Picture p = ReadBmp("dialog/DialogLaptop.bmp");
  ASSERT_EQ(p.w, 183);
  ASSERT_EQ(p.h, 134);
  EXPECT_EQ(p.At(0, p.h - 1), kWhite);
  EXPECT_EQ(EnclosedOf(p, kWhite), 0) << "white inside the laptop would be left out too";
  int white = 0;
  for (std::uint32_t c : p.px) white += c == kWhite;
  EXPECT_GT(white, 1000);
  EXPECT_LT(white, p.w * p.h / 2);
}

TEST(DialogPictures, ButtonsBlendIntoTheWindowAndShowWhenPressed) {
  for (const char* name : {"ButtonOK", "ButtonCancel"}) {
    const Picture up = ReadBmp(std::string("dialog/") + name + "Up.bmp");
    const Picture down = ReadBmp(std::string("dialog/") + name + "Down.bmp");
    ASSERT_EQ(up.w, 76) << name;
    ASSERT_EQ(up.h, 26) << name;
    ASSERT_EQ(down.w, 76) << name;
    ASSERT_EQ(down.h, 26) << name;
    for (const Picture* p : {&up, &down}) {
      for (auto [x, y] : {std::pair{0, 0}, {75, 0}, {0, 25}, {75, 25}, {1, 1}, {74, 24}})
        EXPECT_EQ(p->At(x, y), kWindow) << name << " corner " << x << "," << y;
      EXPECT_NE(p->At(38, 13), kWindow) << name;
      EXPECT_NE(p->At(38, 1), kWindow) << name;  // only the rounded corners are the window's
    }
    int differ = 0;
    for (std::size_t i = 0; i < up.px.size(); ++i) differ += up.px[i] != down.px[i];
    EXPECT_GT(differ, 76 * 26 / 3) << name;
  }
}

TEST(DialogPictures, TheFaderGrooveAndItsTwoPartCap) {
  const Picture groove = ReadBmp("dialog/FaderGround.bmp");
  ASSERT_EQ(groove.w, 199);
  ASSERT_EQ(groove.h, 24);
  EXPECT_EQ(groove.At(0, 0), kPage);
  EXPECT_EQ(groove.At(198, 23), kPage);
  EXPECT_NE(groove.At(99, 11), kPage);  // the slot
  const Picture knob = ReadBmp("dialog/FaderKnob.bmp");
  ASSERT_EQ(knob.w, 34);
  ASSERT_EQ(knob.h, 16);
  EXPECT_EQ(knob.At(0, 15), kMagenta);
  // The key colour only rounds the corners.
  for (int y = 0; y < knob.h; ++y)
    for (int x = 0; x < knob.w; ++x)
      if (knob.At(x, y) == kMagenta) {
        const int dx = std::min(x, knob.w - 1 - x), dy = std::min(y, knob.h - 1 - y);
        EXPECT_LT(dx + dy, 3) << x << "," << y;
      }
  // Two parts: a dark parting line down the middle, the same on both halves' sides.
  EXPECT_NE(knob.At(16, 8), knob.At(10, 8));
  EXPECT_EQ(knob.At(8, 8), knob.At(25, 8));
}

TEST(DialogPictures, TheBannerIsABaselineJpegThatMeetsTheWindow) {
  const std::vector<std::uint8_t> data = ReadFile("dialog/DialogBanner.jpg");
  ASSERT_FALSE(data.empty());
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data.data(), data.size());
  ASSERT_EQ(jpeg_read_header(&cinfo, TRUE), JPEG_HEADER_OK);
  EXPECT_FALSE(cinfo.progressive_mode);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  EXPECT_EQ(cinfo.output_width, 546u);
  EXPECT_EQ(cinfo.output_height, 90u);
  std::vector<std::uint8_t> row(cinfo.output_width * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    std::uint8_t* r = row.data();
    jpeg_read_scanlines(&cinfo, &r, 1);
  }
  // The last row is the window's colour (within the JPEG's error), so no seam shows below it.
  for (int x = 0; x < 546; x += 13) {
    EXPECT_NEAR(row[x * 3], 0x6B, 6) << x;
    EXPECT_NEAR(row[x * 3 + 1], 0x70, 6) << x;
    EXPECT_NEAR(row[x * 3 + 2], 0x85, 6) << x;
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
}

TEST(DialogFaces, TheBuiltInFacesAreTheOnesTheDialogNames) {
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  const struct {
    const char* file;
    const char* family;
    bool bold;
  } cases[] = {{"fonts/DejaVuSans.ttf", "DejaVu Sans", false},
               {"fonts/DejaVuSans-Bold.ttf", "DejaVu Sans", true},
               {"fonts/LiberationSans-Regular.ttf", "Liberation Sans", false}};
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> data = ReadFile(c.file);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(library, data.data(), static_cast<FT_Long>(data.size()), 0, &face), 0) << c.file;
    EXPECT_STREQ(face->family_name, c.family);
    EXPECT_EQ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0, c.bold) << c.file;
    EXPECT_NE(FT_Get_Char_Index(face, 'W'), 0u) << c.file;
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
}

}  // namespace
