// ImageInput: decodes one fuzz input as a picture file through the image loader and checks what it made.
#pragma once

#include <cstdint>
#include <string>

#include "BytesInputStream.h"
#include "FuzzWorld.h"
#include "core/Exception.h"
#include "display/image/Image.h"
#include "display/media/ImageFormatDecoder.h"
#include "display/media/ImageLoader.h"

namespace bayvane::fuzz {

// A decoded picture must be inside the size limit, hold exactly its pixels and
// survive the trimming the texture pages do.
inline void CheckDecodedPicture(vux::Image& image) {
    if (!vux::impl::IsAcceptableImageSize(image.Width, image.Height))
        Fail("a decoder made a picture outside the size limit");
    const long long bytes =
        static_cast<long long>(image.Width) * image.Height * vux::Image::BytesPerPixel(image.PixelType);
    if (bytes == 0 || static_cast<long long>(image.Pixels.size()) != bytes)
        Fail("a decoded picture does not hold exactly its pixels");
    vux::Image::TrimBlankArea(image, vux::RectI(0, 0, image.Width, image.Height));
}

// The loader picks the decoder by the name's extension, as it does for the
// game's pictures; the picture it makes is checked.
inline void DecodeImageInput(const std::wstring& name, const std::uint8_t* data, std::size_t size) {
    // The sandbox keeps the loader's log lines out of the real user folder.
    FuzzWorld::Instance();
    BytesInputStream stream(name, AsText(data, size));
    vux::RefCounterPtr<vux::Image> image(new vux::Image);
    try {
        vux::ImageLoader::Instance().Load(stream, *image);
    } catch (const vux::Exception&) {
        return;
    }
    CheckDecodedPicture(*image);
}

} // namespace bayvane::fuzz
