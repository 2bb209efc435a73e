// stb_image decoding of PNG and JPEG files read whole into memory.

#include "display/media/ImageFormatDecoderSTBI.h"

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include <stb_image.h>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/StreamUtil.h"
#include "display/image/Image.h"

namespace vux::impl {

ImageFormatDecoderSTBI& ImageFormatDecoderSTBI::Instance() {
    return SingletonHolderT<ImageFormatDecoderSTBI>::Instance();
}

bool ImageFormatDecoderSTBI::SupportsExtension(const std::wstring& extension) {
    return extension == L"png" || extension == L"jpg" || extension == L"jpeg";
}

void ImageFormatDecoderSTBI::Decode(InputStream& stream, Image& image) {
    const std::wstring name = stream.GetName();
    std::vector<std::uint8_t> bytes;
    ReadStreamBytes(stream, stream.GetSize(), bytes);
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        ThrowException(L"Failed to load image \"" + name + L"\". Reason: file too large.");
    int width = 0, height = 0, channels = 0;
    // Sizes are checked from the header before stb_image allocates anything.
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) &&
        !IsAcceptableImageSize(width, height))
        ThrowException(L"Failed to load image \"" + name + L"\". Reason: image too large.");
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 0),
        &stbi_image_free);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        ThrowException(L"Failed to load image \"" + name + L"\". Reason: " + WidenCString(reason) + L".");
    }
    static constexpr ImagePixelType ByChannels[] = {PixelL, PixelLA, PixelRGB, PixelRGBA};
    if (channels < 1 || channels > 4)
        ThrowException(L"Failed to load image \"" + name + L"\". Unsupported channels: " + IntToString(channels) +
                       L".");
    image.Set(width, height, ByChannels[channels - 1]);
    std::memcpy(image.Pixels.data(), pixels.get(), image.Pixels.size());
}

void ImageFormatDecoderSTBI::DecompressImage(Image& /*image*/) {
    RaiseInvalidArgument(L"ImageFormatDecoderSTBI::DecompressImage");
}

} // namespace vux::impl
