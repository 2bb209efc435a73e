// Fuzz target "bmp": BMP pictures (the project's own reader) decoded through the image loader.
#include <cstdint>

#include "ImageInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bayvane::fuzz::DecodeImageInput(L"input.bmp", data, size);
    return 0;
}
