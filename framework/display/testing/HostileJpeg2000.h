#pragma once
// Codestreams of a few bytes that declare more than the JPEG 2000 reader lets OpenJPEG make, each with the words
// it is refused in: for the loader's tests and for the memory they may take, measured in a child process.

#include <cstdint>
#include <string>
#include <vector>

namespace vux::test {

struct HostileJpeg2000 {
    std::wstring name;
    // What its headers declare, for test output.
    std::string declares;
    std::vector<std::uint8_t> bytes;
    std::string message;
};

// Components, samples, precincts, code blocks, wavelet levels, layers, a component's own coding style and a tile's
// own, a coding style that overrides a component's, an unknown marker before the coding style, component transform
// records copied into every tile, tile-parts that a walk by their lengths would leave unread (a length short of
// the part's header, none before the last part, a part inside another's data) or that give a tile a coding style
// after its first part, in bare codestreams and JP2 files.
std::vector<HostileJpeg2000> HostileJpeg2000Files();

} // namespace vux::test
