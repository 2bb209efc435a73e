// Screen capture through Xlib, PNG output through stb.
#include "display/testing/ScreenCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace vux::test {
namespace {

// Bit position of the lowest set bit of a channel mask, and its width.
void MaskShape(unsigned long mask, int& shift, int& bits) {
    // Both outputs stay zero for an empty mask, which Channel treats as a missing channel.
    shift = 0;
    bits = 0;
    if (mask == 0) return;
    while ((mask & 1ul) == 0) {
        mask >>= 1;
        ++shift;
    }
    // For example, mask 0xF800 gives shift 11 and bits 5.
    while ((mask & 1ul) != 0) {
        mask >>= 1;
        ++bits;
    }
}

std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
    int shift = 0;
    int bits = 0;
    MaskShape(mask, shift, bits);
    if (bits == 0) return 0;
    const unsigned long value = (pixel & mask) >> shift;
    const unsigned long maximum = (1ul << bits) - 1ul;
    // Scales the channel to 0..255: a 5-bit value of 31 gives 255, and 16 gives 131.
    return static_cast<std::uint8_t>(value * 255ul / maximum);
}

} // namespace

std::uint32_t Picture::RgbAt(int x, int y) const {
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4;
    return (static_cast<std::uint32_t>(Rgba[at]) << 16) | (static_cast<std::uint32_t>(Rgba[at + 1]) << 8) |
           static_cast<std::uint32_t>(Rgba[at + 2]);
}

bool CaptureScreen(int left, int top, int width, int height, Picture& picture) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    // Flushes pending requests so the capture reflects what was drawn before this call.
    XSync(display, False);
    const Window root = DefaultRootWindow(display);
    // The root window is read, so whatever lies on top in that rectangle is captured, not just the
    // test's own window.
    XImage* image = XGetImage(display, root, left, top, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (image == nullptr) {
        XCloseDisplay(display);
        return false;
    }
    picture.Width = width;
    picture.Height = height;
    picture.Rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    std::size_t at = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            picture.Rgba[at++] = Channel(pixel, image->red_mask);
            picture.Rgba[at++] = Channel(pixel, image->green_mask);
            picture.Rgba[at++] = Channel(pixel, image->blue_mask);
            // The capture gives no alpha, so every pixel is written as opaque.
            picture.Rgba[at++] = 255;
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    return true;
}

bool WritePng(const std::string& path, const Picture& picture) {
    // The row stride is Width times 4 bytes, matching the tightly packed Rgba buffer.
    return stbi_write_png(path.c_str(), picture.Width, picture.Height, 4, picture.Rgba.data(), picture.Width * 4) != 0;
}

} // namespace vux::test
