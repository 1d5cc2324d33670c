// libFuzzer target: the JPEG decoder (libjpeg-turbo behind it) on any bytes, as a picture is loaded.
#include "fuzz/PictureFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzzing::LoadPicture<forms::TJPEGImage>(data, size);
}
