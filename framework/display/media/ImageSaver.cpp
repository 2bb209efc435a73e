// vux::ImageSaver: encoding to memory first, then one write of the file.

#include "display/media/ImageSaver.h"

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/MemoryOutputStream.h"
#include "display/media/ImageFormatEncoderJpeg.h"

namespace vux {

ImageSaver& ImageSaver::Instance() { return SingletonHolderT<ImageSaver>::Instance(); }

// The encoder fills the in-memory stream first, so the file is opened for writing only after
// encoding has succeeded. An encoder exception therefore leaves any existing file unchanged. An
// empty encoding still opens the file but writes no bytes. A quality of -1 asks for the encoder's
// default quality.
void ImageSaver::Save(const std::wstring& path, const Image& image) {
    RefCounterPtr<MemoryOutputStream> encoded = new MemoryOutputStream(path);
    GetEncoder(0).Encode(*encoded, image, -1);
    RefCounterPtr<OutputRandomAccessStream> file;
    FileSystem::Instance().OpenWrite(path, true, file);
    if (encoded->GetLength() > 0) file->Write(encoded->GetData(), static_cast<std::uint32_t>(encoded->GetLength()));
}

// JPEG is the only encoder, and any other id throws before an encoder is returned.
impl::ImageFormatEncoder& ImageSaver::GetEncoder(int formatId) {
    if (formatId != 0) ThrowException(L"No decoder for image format id=\"" + IntToString(formatId) + L"\".");
    return impl::ImageFormatEncoderJpeg::Instance();
}

} // namespace vux
