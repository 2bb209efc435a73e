#pragma once
// vux::impl::CheckPGFFile: the sizes in a PGF file that libpgf trusts, checked against the file and the image.

#include <cstdint>
#include <string>
#include <vector>

namespace vux::impl {

struct PGFFileCheck {
    // Why libpgf must not see the file, naming the byte where the fault lies;
    // empty when the file's structure holds together.
    std::wstring Fault;
    // The image size the header gives.
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    // The fault is a size beyond the picture size limit.
    bool TooLarge = false;
};

// `bytes` is the whole file.
PGFFileCheck CheckPGFFile(const std::vector<std::uint8_t>& bytes);

} // namespace vux::impl
