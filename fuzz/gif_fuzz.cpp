// libFuzzer target: the GIF decoder (giflib behind it) on any bytes, as a picture is loaded.
#include "fuzz/PictureFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzzing::LoadPicture<forms::TGIFImage>(data, size);
}
