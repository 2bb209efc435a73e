// Fuzz target "stbimage": PNG and JPEG pictures (stb_image) decoded through the image loader.
#include <cstdint>

#include "ImageInput.h"

namespace {

// A legal picture of tens of megapixels (a JPEG of a kilobyte can declare one)
// takes seconds to decode with the sanitizers, past the time limit of an input:
// pictures declaring more are left undecoded.
constexpr long long kMaxDecodedPixels = 4LL * 1024 * 1024;

unsigned Big16(const std::uint8_t* at) { return unsigned{at[0]} << 8 | at[1]; }
unsigned long Big32(const std::uint8_t* at) { return static_cast<unsigned long>(Big16(at)) << 16 | Big16(at + 2); }

// The pixels a PNG's header or a JPEG's frame header declares; 0 when none is found. Read here rather than by
// stb_image, whose header reading builds the Huffman tables the decoder checks first.
long long DeclaredPixels(const std::uint8_t* data, std::size_t size) {
    if (size >= 24 && data[0] == 0x89 && data[1] == 'P') {
        // Each side alone may pass the limit; their product may not fit.
        const unsigned long width = Big32(data + 16), height = Big32(data + 20);
        if (width > static_cast<unsigned long>(kMaxDecodedPixels) ||
            height > static_cast<unsigned long>(kMaxDecodedPixels))
            return kMaxDecodedPixels + 1;
        return static_cast<long long>(width) * static_cast<long long>(height);
    }
    std::size_t at = 0;
    while (at < size && data[at] == 0xFF) ++at;
    if (at == 0 || at >= size || data[at] != 0xD8) return 0;
    ++at;
    while (at + 9 < size) {
        if (data[at] != 0xFF) {
            ++at;
            continue;
        }
        while (at < size && data[at] == 0xFF) ++at;
        if (at + 8 >= size) break;
        const std::uint8_t marker = data[at++];
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
        // Start-of-frame markers: C0 to CF but C4 (Huffman), C8 and CC (arithmetic tables).
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return static_cast<long long>(Big16(data + at + 3)) * static_cast<long long>(Big16(data + at + 5));
        at += Big16(data + at);
    }
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (DeclaredPixels(data, size) > kMaxDecodedPixels) return 0;
    bayvane::fuzz::DecodeImageInput(L"input.png", data, size);
    return 0;
}
