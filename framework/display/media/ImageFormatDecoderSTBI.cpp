// stb_image decoding of PNG and JPEG files read whole into memory.

#include "display/media/ImageFormatDecoderSTBI.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <stb_image.h>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/StreamUtil.h"
#include "display/image/Image.h"
#include "display/media/ImageSizeLimit.h"

namespace vux::impl {

namespace {

// stb_image grows its buffer to the length a PNG chunk declares before it
// looks for the bytes: every chunk up to the end marker must lie within the
// file. Empty when they do, else why not.
std::wstring CheckPngChunks(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < sizeof Signature || std::memcmp(bytes.data(), Signature, sizeof Signature) != 0) return {};
    std::size_t at = sizeof Signature;
    while (bytes.size() - at >= 8) {
        const std::uint32_t length = static_cast<std::uint32_t>(bytes[at]) << 24 |
                                     static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
                                     static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        std::string type;
        for (std::size_t i = 4; i < 8; ++i) {
            const char letter = static_cast<char>(bytes[at + i]);
            type += (letter >= 0x20 && letter < 0x7F) ? letter : '?';
        }
        // The length, the type, the data and the checksum.
        if (std::uint64_t{length} + 12 > bytes.size() - at)
            return L"chunk \"" + WidenCString(type.c_str()) + L"\" at byte " + std::to_wstring(at) + L" claims " +
                   std::to_wstring(length) + L" bytes, past the end of the file";
        at += std::size_t{length} + 12;
        if (type == "IEND") break;
    }
    return {};
}

} // namespace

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
    // Sizes are checked from the header, and the chunks against the file,
    // before stb_image allocates anything.
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels))
        CheckImageSize(name, width, height);
    const std::wstring chunkFault = CheckPngChunks(bytes);
    if (!chunkFault.empty()) ThrowException(L"Failed to load image \"" + name + L"\". Reason: " + chunkFault + L".");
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
