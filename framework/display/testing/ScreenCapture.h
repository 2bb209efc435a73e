#pragma once
// Reads what the X server shows back into memory, and writes pictures as PNG.

#include <cstdint>
#include <string>
#include <vector>

namespace vux::test {

struct Picture {
    int Width = 0;
    int Height = 0;
    // Rows top to bottom, 4 bytes per pixel: red, green, blue, alpha.
    std::vector<std::uint8_t> Rgba;

    // Red, green, blue of one pixel as 0xRRGGBB.
    std::uint32_t RgbAt(int x, int y) const;
};

// A rectangle of the X screen named by DISPLAY, as the player would see it;
// false when there is no X server.
bool CaptureScreen(int left, int top, int width, int height, Picture& picture);

bool WritePng(const std::string& path, const Picture& picture);

} // namespace vux::test
