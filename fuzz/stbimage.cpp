// Fuzz target "stbimage": PNG and JPEG pictures (stb_image) decoded through the image loader.
#include <cstdint>

#include "ImageInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bayvane::fuzz::DecodeImageInput(L"input.png", data, size);
    return 0;
}
