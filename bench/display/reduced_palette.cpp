// How far the flames' reduced palettes move their colours: for each built-in flame strip it prints
// the strip's exact colours, the largest and the mean difference of one channel between a pixel
// and the colour it is shown with, and how many pixels move more than 4 and more than 8 levels.
// Given a folder, it also writes each strip's difference image there (a PGM, the largest channel
// difference of each pixel times 16) and its first frame as decoded and as shown, side by side
// (a PPM).
// Usage: reduced_palette [folder for the difference images]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "assets/Assets.h"
#include "platform/display/Compact.h"
#include "platform/forms/Graphics.h"
#include "scene/FlamePlaces.h"

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "";
  std::printf("%-12s %10s %8s %6s %8s %10s %10s\n", "strip", "pixels", "colours", "max", "mean", "> 4",
              "> 8");
  int worst = 0;
  for (const scene::FlamePlace& place : scene::kFlamePlaces) {
    forms::TJPEGImage jpeg;
    jpeg.LoadFromData(assets::Find(place.asset), place.asset);
    const forms::TBitmap& strip = jpeg.Bitmap();
    const int w = strip.Width(), h = strip.Height();
    // One palette for the whole strip, as the show makes it.
    display::CompactPalette palette;
    std::unordered_set<std::uint32_t> exact;
    for (int y = 0; y < h; ++y) {
      palette.Survey(strip.ScanLine(y), w);
      for (int x = 0; x < w; ++x) exact.insert(strip.ScanLine(y)[x] & 0xFFFFFF);
    }
    palette.Reduce();
    const std::vector<std::uint32_t>& colours = *palette.Shared();
    const auto shown = [&](std::uint32_t p) { return colours[static_cast<std::size_t>(palette.Index(p))]; };
    std::vector<unsigned char> diff(static_cast<std::size_t>(w) * h);
    long long sum = 0, over4 = 0, over8 = 0;
    int largest = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint32_t p = strip.ScanLine(y)[x] & 0xFFFFFF, q = shown(p);
        int d = 0;
        for (int shift : {0, 8, 16})
          d = std::max(d, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
        sum += d, over4 += d > 4, over8 += d > 8, largest = std::max(largest, d);
        diff[static_cast<std::size_t>(y) * w + x] = static_cast<unsigned char>(std::min(255, d * 16));
      }
    worst = std::max(worst, largest);
    const double n = double(w) * h;
    std::printf("%-12s %10d %8zu %6d %8.3f %9.4f%% %9.4f%%\n", place.asset, w * h, exact.size(), largest,
                sum / n, 100 * over4 / n, 100 * over8 / n);
    if (!folder.empty()) {
      std::ofstream out(folder + "/" + place.asset + "-diff.pgm", std::ios::binary);
      out << "P5\n" << w << ' ' << h << "\n255\n";
      out.write(reinterpret_cast<const char*>(diff.data()), static_cast<std::streamsize>(diff.size()));
      // The first frame as decoded and as shown, side by side.
      std::ofstream pair(folder + "/" + place.asset + "-frame.ppm", std::ios::binary);
      pair << "P6\n" << 2 * w << ' ' << place.frameHeight << "\n255\n";
      for (int y = 0; y < place.frameHeight && y < h; ++y)
        for (int side = 0; side < 2; ++side)
          for (int x = 0; x < w; ++x) {
            std::uint32_t p = strip.ScanLine(y)[x] & 0xFFFFFF;
            if (side == 1) p = shown(p);
            const char rgb[3] = {char(p >> 16), char(p >> 8), char(p)};
            pair.write(rgb, 3);
          }
      if (!out.flush() || !pair.flush()) {
        std::fprintf(stderr, "reduced_palette: cannot write the images of %s into %s\n", place.asset,
                     folder.c_str());
        return 1;
      }
    }
  }
  std::printf("largest difference of one channel over all strips: %d levels\n", worst);
}
