// The JPEG test encoder over libjpeg, apart from libpgf, whose INT32 clashes with libjpeg's.

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "display/testing/ImageFixtures.h"

namespace vux::test {

std::vector<std::uint8_t> EncodeJpeg(const Image& image) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.Width);
    info.image_height = static_cast<JDIMENSION>(image.Height);
    // Any type other than PixelL is written as three-channel RGB, each row read straight from the
    // image's bytes, so the image needs 1 or 3 bytes per pixel.
    const bool grey = image.PixelType == PixelL;
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // libjpeg's defaults depend on in_color_space, so that is set first; quality 100 with forced
    // baseline tables keeps the lossy error small.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<JSAMPLE*>(image.GetPixelPtr(0, static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // jpeg_mem_dest allocated the output with malloc, so it is copied out and then freed.
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

} // namespace vux::test
