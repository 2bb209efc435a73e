// The JPEG encoder: pixel types to JPEG samples, libjpeg driven into memory, its errors turned into exceptions.

#include "display/media/ImageFormatEncoderJpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Stream.h"
#include "display/image/Image.h"
#include "display/media/PixelToRgba.h"

namespace vux::impl {

// libjpeg reports fatal errors through error_exit, which must not return.
// It jumps back to the C++ frame that called into libjpeg, which then
// throws: an exception must not unwind through libjpeg's C frames.
struct ImageFormatEncoderJpeg::Compressor {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
};

namespace {

using Compressor = ImageFormatEncoderJpeg::Compressor;

Compressor& CompressorOf(j_common_ptr info) { return *static_cast<Compressor*>(info->client_data); }

void ErrorExit(j_common_ptr info) {
    Compressor& compressor = CompressorOf(info);
    (*info->err->format_message)(info, compressor.message);
    std::longjmp(compressor.jump, 1);
}

// Pixel type to JPEG input; false for the types JPEG cannot take.
bool JpegInputOf(ImagePixelType pixelType, J_COLOR_SPACE& space, int& components) {
    switch (pixelType) {
    case PixelRGBA:
    case PixelRGBX:
    case PixelUndefined:
    case PixelRGB:
    case PixelR5G6B5:
    case PixelX1R5G5B5:
        space = JCS_RGB, components = 3;
        return true;
    case PixelLA:
    case PixelL:
        space = JCS_GRAYSCALE, components = 1;
        return true;
    default:
        return false;
    }
}

void FillJpegScanline(const Image& image, int y, std::uint8_t* row) {
    const int width = image.Width;
    const std::uint8_t* pixel = image.GetPixelPtr(0, y);
    switch (image.PixelType) {
    case PixelRGBA:
    case PixelRGBX:
        for (int x = 0; x < width; ++x, pixel += 4, row += 3) std::memcpy(row, pixel, 3);
        return;
    case PixelRGB:
        std::memcpy(row, pixel, static_cast<std::size_t>(width) * 3);
        return;
    case PixelLA:
        for (int x = 0; x < width; ++x, pixel += 2) *row++ = *pixel;
        return;
    case PixelL:
        std::memcpy(row, pixel, static_cast<std::size_t>(width));
        return;
    default: {
        std::uint8_t rgba[4];
        for (int x = 0; x < width; ++x, pixel += 2, row += 3) {
            ConvertPixelToRgba(pixel, image.PixelType, rgba);
            std::memcpy(row, rgba, 3);
        }
        return;
    }
    }
}

// Every libjpeg call of one encoding, under the error jump. No object with a
// destructor lives in this frame, so the jump skips nothing that needs
// cleaning. False after a libjpeg error; the message is in the compressor.
bool Compress(Compressor& compressor, const Image& image, J_COLOR_SPACE space, int components, int quality,
              std::uint8_t* row, unsigned char** buffer, unsigned long* size) {
    jpeg_compress_struct& info = compressor.info;
    if (setjmp(compressor.jump) != 0) return false;
    info.image_width = static_cast<JDIMENSION>(image.Width);
    info.image_height = static_cast<JDIMENSION>(image.Height);
    info.in_color_space = space;
    info.input_components = components;
    jpeg_set_defaults(&info);
    if (quality >= 0) jpeg_set_quality(&info, quality, TRUE);
    jpeg_mem_dest(&info, buffer, size);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        FillJpegScanline(image, static_cast<int>(info.next_scanline), row);
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

// Frees libjpeg's output buffer however the encoding ended.
struct OutputBuffer {
    unsigned char* data = nullptr;
    unsigned long size = 0;
    OutputBuffer() = default;
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    ~OutputBuffer() { std::free(data); }
};

} // namespace

ImageFormatEncoderJpeg& ImageFormatEncoderJpeg::Instance() {
    return SingletonHolderT<ImageFormatEncoderJpeg>::Instance();
}

ImageFormatEncoderJpeg::ImageFormatEncoderJpeg() : m_compressor(std::make_unique<Compressor>()) {
    Compressor& compressor = *m_compressor;
    compressor.info.err = jpeg_std_error(&compressor.errors);
    compressor.errors.error_exit = &ErrorExit;
    compressor.info.client_data = &compressor;
    if (setjmp(compressor.jump) != 0) {
        ThrowException(L"ImageFormatEncoderJpeg: " + WidenCString(compressor.message));
    }
    jpeg_create_compress(&compressor.info);
    compressor.info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compressor.info);
}

ImageFormatEncoderJpeg::~ImageFormatEncoderJpeg() { jpeg_destroy_compress(&m_compressor->info); }

void ImageFormatEncoderJpeg::Encode(OutputStream& stream, const Image& image, int quality) {
    J_COLOR_SPACE space = JCS_RGB;
    int components = 3;
    if (!JpegInputOf(image.PixelType, space, components)) ThrowException(L"Image format not supported.");
    const int width = image.Width > 0 ? image.Width : 0;
    const int height = image.Height > 0 ? image.Height : 0;
    const std::size_t needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                               static_cast<std::size_t>(Image::BytesPerPixel(image.PixelType));
    // The rows are read straight from the byte array.
    if (image.Pixels.size() < needed) {
        ThrowException(L"ImageFormatEncoderJpeg: the image holds fewer pixel bytes than its size needs.");
    }

    std::vector<std::uint8_t> row(static_cast<std::size_t>(components) * static_cast<std::size_t>(width) + 1);
    OutputBuffer output;
    Compressor& compressor = *m_compressor;
    if (!Compress(compressor, image, space, components, quality, row.data(), &output.data, &output.size)) {
        // Hand the buffer back to us (the memory destination keeps it until
        // it terminates) and leave the object ready for the next image.
        if (compressor.info.dest != nullptr && output.data != nullptr) {
            (*compressor.info.dest->term_destination)(&compressor.info);
        }
        jpeg_abort_compress(&compressor.info);
        ThrowException(WidenCString(compressor.message));
    }
    unsigned long offset = 0;
    while (offset < output.size) {
        const unsigned long block = output.size - offset < 1024 ? output.size - offset : 1024;
        stream.Write(output.data + offset, static_cast<std::uint32_t>(block));
        offset += block;
    }
}

} // namespace vux::impl
