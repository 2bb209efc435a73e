// The picture size limit's message and check.

#include "display/media/ImageSizeLimit.h"

#include "core/Exception.h"

namespace vux::impl {

// The limits in the text come from the same constants the check uses. The Mpixel figure is an
// integer division of the pixel limit by 1048576, which gives 64.
std::wstring ImageSizeRefusal(const std::wstring& file, long long width, long long height) {
    return L"Picture size " + std::to_wstring(width) + L"x" + std::to_wstring(height) + L" of \"" + file +
           L"\" exceeds the limit of " + std::to_wstring(MaxDecodedImageSide) + L" pixels a side and " +
           std::to_wstring(MaxDecodedImagePixels / (1024 * 1024)) + L" Mpixel.";
}

// Zero or negative sides are refused as well, so a 0x100 size throws this same message.
void CheckImageSize(const std::wstring& file, long long width, long long height) {
    if (!IsAcceptableImageSize(width, height)) ThrowException(ImageSizeRefusal(file, width, height));
}

} // namespace vux::impl
