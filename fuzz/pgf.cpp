// Fuzz target "pgf": Progressive Graphics File pictures (libpgf, behind the file check) decoded through the image
// loader.
#include <cstdint>

#include "ImageInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bayvane::fuzz::DecodeImageInput(L"input.pgf", data, size);
    return 0;
}
