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

// stb_image reads more formats than the two this decoder stands for, and some
// of them (TGA among others) take a file cut short as black pixels up to the
// size its header declares: a file of a hundred bytes becomes a picture of
// millions. Only PNG and JPEG files reach it: the PNG signature, or fill bytes
// and the JPEG start-of-image marker, as stb_image finds them.
bool IsPngOrJpeg(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= sizeof Signature && std::memcmp(bytes.data(), Signature, sizeof Signature) == 0) return true;
    std::size_t at = 0;
    while (at < bytes.size() && bytes[at] == 0xFF) ++at;
    return at > 0 && at < bytes.size() && bytes[at] == 0xD8;
}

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

// stb_image builds a Huffman table into room for 256 codes from the 16
// counts a table declares, without checking their sum: a table declaring more
// writes past that room. The segments are walked as stb_image finds them
// (bytes other than a marker's 0xFF are skipped, fill bytes too, also before
// the start of the image; a table cut off by the end of the file counts what
// is there), and a table of more than 256 codes refuses the file. Empty when
// none does.
std::wstring CheckJpegHuffmanTables(const std::vector<std::uint8_t>& bytes) {
    const std::size_t size = bytes.size();
    // stb_image takes fill bytes before the start-of-image marker too.
    std::size_t at = 0;
    while (at < size && bytes[at] == 0xFF) ++at;
    if (at == 0 || at >= size || bytes[at] != 0xD8) return {};
    ++at;
    while (at < size) {
        if (bytes[at] != 0xFF) {
            ++at;
            continue;
        }
        while (at < size && bytes[at] == 0xFF) ++at;
        if (at >= size) break;
        const std::uint8_t marker = bytes[at++];
        if (marker == 0xD9) break;
        // Markers without a length: start of image, restarts, a stuffed zero.
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (size - at < 2) break;
        const std::size_t length = std::size_t{bytes[at]} << 8 | bytes[at + 1];
        if (length < 2) break;
        if (marker == 0xC4) {
            // Tables one after another: class and id, 16 counts, the values.
            std::size_t table = at + 2;
            const std::size_t end = at + length;
            while (table < end && table < size) {
                // Counts past the end of the file read as zero, as stb_image reads them.
                std::size_t codes = 0;
                for (std::size_t i = 1; i <= 16 && table + i < size; ++i) codes += bytes[table + i];
                if (codes > 256)
                    return L"Huffman table at byte " + std::to_wstring(table) + L" declares " + std::to_wstring(codes) +
                           L" codes, 256 at most";
                table += 17 + codes;
            }
        }
        at += length;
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
    // Sizes are checked from the header, a PNG's chunks against the file and a
    // JPEG's Huffman tables against their room, before stb_image allocates or
    // builds anything.
    // Even reading the header builds a JPEG's Huffman tables.
    if (!IsPngOrJpeg(bytes)) ThrowException(L"Failed to load image \"" + name + L"\". Reason: not a PNG or JPEG file.");
    std::wstring chunkFault = CheckPngChunks(bytes);
    if (chunkFault.empty()) chunkFault = CheckJpegHuffmanTables(bytes);
    if (!chunkFault.empty()) ThrowException(L"Failed to load image \"" + name + L"\". Reason: " + chunkFault + L".");
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels))
        CheckImageSize(name, width, height);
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
    // One copy of stb_image's pixels, without zeroing the bytes first.
    image.Set(0, 0, ByChannels[channels - 1]);
    image.Width = width;
    image.Height = height;
    const std::size_t byteCount =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels);
    image.Pixels.assign(pixels.get(), pixels.get() + byteCount);
}

void ImageFormatDecoderSTBI::DecompressImage(Image& /*image*/) {
    RaiseInvalidArgument(L"ImageFormatDecoderSTBI::DecompressImage");
}

} // namespace vux::impl
