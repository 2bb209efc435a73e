#pragma once
// vux::ImageSaver: writes images to files; JPEG is the one format.

#include <string>

#include "core/FrameworkSingleton.h"
#include "display/media/ImageFormatEncoder.h"

namespace vux {

class Image;

class ImageSaver : public FrameworkSingleton {
public:
    static ImageSaver& Instance();

    // Writes the image as a JPEG file of the default quality, replacing the
    // file. The image is encoded first, so an image the encoder refuses
    // leaves an existing file as it was.
    void Save(const std::wstring& path, const Image& image);
    // Id 0 is JPEG; any other id throws.
    impl::ImageFormatEncoder& GetEncoder(int formatId);

private:
    friend class SingletonHolderT<ImageSaver>;
    ImageSaver() = default;
};

} // namespace vux
