#pragma once
// A window or display mode: width, height and colour bits, with its text form.

#include <string>
#include <vector>

namespace vux {

struct VideoMode {
    int Width = 0;
    int Height = 0;
    int ColorBits = 0;

    // All zero means "no mode".
    constexpr bool IsEmpty() const { return Width == 0 && Height == 0 && ColorBits == 0; }
    constexpr bool SameSize(const VideoMode& other) const { return Width == other.Width && Height == other.Height; }

    friend constexpr bool operator==(const VideoMode&, const VideoMode&) = default;
};

// "1024x768x32".
std::wstring ToWString(const VideoMode& mode);
// The modes' texts joined by ", ".
std::wstring ToWString(const std::vector<VideoMode>& modes);

} // namespace vux
