#pragma once
// Pictures of the software device's back buffer for tests: as an RGB image, and saved as PNG on request.

#include <cstdlib>
#include <string>

#include <stb_image_write.h>

#include "Direct3DDevice8.h"
#include "core/RefCounter.h"
#include "display/image/Image.h"

namespace vux::test {

// The back buffer as PixelRGB, rows top first.
inline RefCounterPtr<Image> BackBufferImage(const IDirect3DDevice8& device) {
    const d3d8soft::ColorBuffer& colors = device.Colors();
    RefCounterPtr<Image> image(new Image(static_cast<int>(colors.width), static_cast<int>(colors.height), PixelRGB));
    for (std::size_t i = 0; i < colors.pixels.size(); ++i) {
        const std::uint32_t c = colors.pixels[i];
        image->Pixels[3 * i + 0] = static_cast<std::uint8_t>(c >> 16);
        image->Pixels[3 * i + 1] = static_cast<std::uint8_t>(c >> 8);
        image->Pixels[3 * i + 2] = static_cast<std::uint8_t>(c);
    }
    return image;
}

// Writes a PixelRGB image as `name` into the folder BAYVANE_SAVE_PICTURES
// names (nothing when unset), or into `folder` when given.
inline void SavePicture(const Image& image, const std::string& name, const std::string& folder = std::string()) {
    const char* variable = std::getenv("BAYVANE_SAVE_PICTURES");
    const std::string target = !folder.empty() ? folder : (variable ? variable : "");
    if (target.empty()) return;
    const std::string path = target + "/" + name;
    stbi_write_png(path.c_str(), image.Width, image.Height, 3, image.Pixels.data(), image.Width * 3);
}

} // namespace vux::test
