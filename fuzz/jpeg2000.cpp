// Fuzz target "jpeg2000": JPEG 2000 pictures and codestreams (OpenJPEG) through the image loader. The reader's
// limits are checked here; a file they let through is decoded in a child process with its memory bounded (its
// address space; under AddressSanitizer, its heap) and must decode within what the limits add up to: the child
// ends normally, its peak under the bound. Under valgrind, which keeps the program's memory in its own, the file
// is decoded here. Under libFuzzer, half the mutations rearrange the file's tile-parts (Jpeg2000TileParts.h), the
// others are libFuzzer's own.
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ImageInput.h"
#include "core/Exception.h"
#include "display/media/Jpeg2000Limits.h"
#include "display/testing/ImageLoadInChild.h"
#ifdef BAYVANE_LIBFUZZER
#include "Jpeg2000TileParts.h"
#endif

namespace {

// The samples, one tile's structures, the main header's copies, the picture (64 Mpixel of one byte, or 16 of
// four) and what the loader and OpenJPEG hold besides.
constexpr long long kMegabyte = 1024 * 1024;
constexpr long long kDecodeBound =
    static_cast<long long>(vux::impl::kMaxJpeg2000SampleBytes + vux::impl::kMaxJpeg2000TileBytes +
                           vux::impl::kMaxJpeg2000MainHeaderCopyBytes) +
    128 * kMegabyte;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!vux::test::ChildMemoryCanBeBounded()) {
        bayvane::fuzz::DecodeImageInput(L"input.jp2", data, size);
        return 0;
    }
    // The sandbox keeps the loader's log lines out of the real user folder.
    bayvane::fuzz::FuzzWorld::Instance();
    const std::vector<std::uint8_t> bytes(data, data + size);
    try {
        vux::impl::CheckJpeg2000File(L"input.jp2", bytes);
    } catch (const vux::Exception&) {
        return 0;
    }
    // Twice the bound as room, so that a load past it shows in the peak before an allocation fails (a child under
    // AddressSanitizer ends at the allocation that passes the room).
    const vux::test::ChildImageLoad load =
        vux::test::LoadImageInChild(L"input.jp2", bytes, 2 * kDecodeBound, &bayvane::fuzz::CheckDecodedPicture);
    if (load.ending != "exit 0")
        bayvane::fuzz::Fail("a file the JPEG 2000 limits let through ended its decoding process");
    if (load.peakRise < 0 || load.peakRise > kDecodeBound)
        bayvane::fuzz::Fail("a file the JPEG 2000 limits let through took more memory to decode than they add up to");
    return 0;
}

#ifdef BAYVANE_LIBFUZZER
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    std::minstd_rand random(seed);
    if (random() % 2 == 0) {
        std::vector<std::uint8_t> bytes(data, data + size);
        if (bayvane::fuzz::MutateJpeg2000TileParts(bytes, random) && bytes.size() <= maxSize) {
            std::memcpy(data, bytes.data(), bytes.size());
            return bytes.size();
        }
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}
#endif
