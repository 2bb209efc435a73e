// The BMP decoder: runs the reader and wraps its failures with the file's name.

#include "display/media/ImageFormatDecoderBMP.h"

#include <cstring>
#include <new>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Stream.h"
#include "display/image/Image.h"
#include "display/media/BmpReader.h"
#include "display/media/ImageSizeLimit.h"

namespace vux::impl {

ImageFormatDecoderBMP& ImageFormatDecoderBMP::Instance() { return SingletonHolderT<ImageFormatDecoderBMP>::Instance(); }

bool ImageFormatDecoderBMP::SupportsExtension(const std::wstring& extension) { return extension == L"bmp"; }

void ImageFormatDecoderBMP::Decode(InputStream& stream, Image& image) {
    // The name is taken before anything is read, so every message below can name the file, even
    // when reading fails part way through.
    const std::wstring name = stream.GetName();
    BmpHeader header;
    BmpPixels pixels;
    ImagePixelType pixelType = PixelL;
    std::wstring reason;
    // A failure in the header, the pixels or the choice of pixel type becomes one reason string,
    // and each ends in the same single message that names the file.
    try {
        BmpStreamReader reader(stream);
        ReadBmpHeader(reader, header);
        ReadBmpPixels(reader, header, pixels);
        if (!SelectBmpPixelType(header, pixels.BytesPerPixel, pixelType))
            throw BmpError{L"BMP type not supported: unknown"};
    } catch (const BmpError& error) {
        // A reader error that carries a width or height goes through the size limit first. An
        // error with both at zero skips that check.
        if (error.Width != 0 || error.Height != 0) CheckImageSize(name, error.Width, error.Height);
        reason = error.Reason;
    } catch (const std::bad_alloc&) {
        reason = L"Out of memory";
    } catch (const Exception& error) {
        reason = error.GetMessage();
    }
    // The stream's own messages end with a point; the wrapper adds one.
    if (reason.size() > 1 && reason.back() == L'.') reason.pop_back();
    // An empty reason means nothing was caught.
    if (!reason.empty()) ThrowException(L"Failed to load image \"" + name + L"\". Reason: " + reason + L".");
    // Only 1 to 4 bytes per pixel reach Image::Set; a size of 0 or 5 stops here.
    if (pixels.BytesPerPixel < 1 || pixels.BytesPerPixel > 4)
        ThrowException(L"Failed to load image \"" + name + L"\". Unsupported pixel size: " +
                       IntToString(pixels.BytesPerPixel) + L".");
    // Set sizes Pixels from width, height and type, and the copy takes exactly that many bytes
    // from the reader's buffer, so those bytes must already be laid out as the chosen type.
    image.Set(header.Width, header.Height, pixelType);
    std::memcpy(image.Pixels.data(), pixels.Bytes.data(), image.Pixels.size());
}

void ImageFormatDecoderBMP::DecompressImage(Image& /*image*/) {
    RaiseInvalidArgument(L"ImageFormatDecoderBMP::DecompressImage");
}

} // namespace vux::impl
