#pragma once
// vux::ImageLoader: decodes image streams by extension; the image-resource entry points and the placeholder.

#include <string>
#include <vector>

#include "core/FrameworkSingleton.h"
#include "core/RefCounter.h"
#include "display/image/Image.h"
#include "display/media/ImageFormatDecoder.h"

namespace vux {

class InputStream;
struct ImageResourceAccess;

class ImageLoader : public FrameworkSingleton {
public:
    static ImageLoader& Instance();
    // Logs the total loading time of the run.
    ~ImageLoader() override;

    // Decodes the stream into the image and names the image after the
    // stream's file name; a failing decode throws and changes nothing else.
    // Running out of memory while decoding is that picture's failure too.
    void Load(InputStream& stream, Image& image);
    // By the extension of the name's last part; throws when there is none.
    impl::ImageFormatDecoder& FindDecoder(const std::wstring& streamName);

    float GetTotalLoadingTime() const { return m_totalLoadingTime; }

private:
    friend class SingletonHolderT<ImageLoader>;
    ImageLoader();

    float m_totalLoadingTime = 0.0f;
    // The decoders are singletons of their own, older than the loader.
    std::vector<impl::ImageFormatDecoder*> m_decoders;
};

// The missing-image picture: 100 × 100 grey levels, a frame and both diagonals.
void CreateAbsentImagePlaceholder(RefCounterPtr<Image>& image);

// Always leaves an image in `image`: the decoded one, or for a missing
// resource the placeholder, with the resolved locator logged on
// "absent-images". Decoding failures throw and leave the new empty image.
void LoadImageResource(const std::wstring& locator, const ImageResourceAccess& access, RefCounterPtr<Image>& image);
// The same through the resource loader's image-resource access.
void LoadImageResource(const std::wstring& locator, RefCounterPtr<Image>& image);
// False, without a log line and with `image` untouched, for a missing resource.
bool TryLoadImageResource(const ImageResourceAccess& access, RefCounterPtr<Image>& image, const std::wstring& locator);

} // namespace vux
