#pragma once
// Shared by the picture decoders' libFuzzer targets: loads any bytes into one kind of picture and
// checks what a caller relies on. A picture either fails with forms::Exception (and stays empty) or
// comes out within the size bounds with every pixel readable (ASan sees a short buffer).
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/forms/Graphics.h"
#include "platform/forms/SysUtils.h"

namespace fuzzing {

template <typename Picture>
int LoadPicture(const std::uint8_t* data, std::size_t size) {
  Picture picture;
  try {
    picture.LoadFromData(std::span<const std::uint8_t>(data, size), "fuzz");
  } catch (const forms::Exception&) {
    if (!picture.Empty()) __builtin_trap();  // a failed load leaves no half picture behind
    return 0;
  }
  const forms::TPixels p = picture.Pixels();
  if (!forms::PictureSizeAllowed(picture.Width(), picture.Height())) __builtin_trap();
  if (p.Data == nullptr || p.Width != picture.Width() || p.Height != picture.Height() || p.Pitch < p.Width)
    __builtin_trap();
  std::uint32_t all = 0;
  for (std::int32_t y = 0; y < p.Height; ++y)
    for (std::int32_t x = 0; x < p.Width; ++x) all |= p.Data[static_cast<std::size_t>(y) * p.Pitch + x];
  if (all > 0x00FFFFFFu) __builtin_trap();  // pixels are 0x00RRGGBB
  return 0;
}

}  // namespace fuzzing
