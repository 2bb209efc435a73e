// Fuzz target "jpeg2000": JPEG 2000 pictures and codestreams (OpenJPEG) decoded through the image loader.
#include <cstdint>

#include "ImageInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bayvane::fuzz::DecodeImageInput(L"input.jp2", data, size);
    return 0;
}
