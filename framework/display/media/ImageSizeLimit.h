#pragma once
// vux::impl: the one size limit of every picture made from a file (images, video frames, movie views,
// particle textures) and its message.

#include <string>

namespace vux::impl {

// Pictures larger than this on a side, or with more pixels, are refused before
// anything is allocated for them.
inline constexpr int MaxDecodedImageSide = 16384;
inline constexpr long long MaxDecodedImagePixels = 64LL * 1024 * 1024;

inline bool IsAcceptableImageSize(long long width, long long height) {
    return width > 0 && height > 0 && width <= MaxDecodedImageSide && height <= MaxDecodedImageSide &&
           width * height <= MaxDecodedImagePixels;
}

// "Picture size 70000x20 of "file" exceeds the limit of 16384 pixels a side and 64 Mpixel."
std::wstring ImageSizeRefusal(const std::wstring& file, long long width, long long height);

// Throws vux::Exception with ImageSizeRefusal unless the size is acceptable.
void CheckImageSize(const std::wstring& file, long long width, long long height);

} // namespace vux::impl
