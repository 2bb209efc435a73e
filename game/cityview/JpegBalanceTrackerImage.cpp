// CityCore::JpegBalanceTrackerImage: the snapshot's encoding into its memory stream.

#include "game/cityview/JpegBalanceTrackerImage.h"

#include "display/media/ImageSaver.h"

namespace CityCore {

namespace {

// The image saver's format id of JPEG.
constexpr int kJpegFormat = 0;

} // namespace

JpegBalanceTrackerImage::JpegBalanceTrackerImage(const vux::Image& image, int quality)
    : m_stream(new vux::MemoryOutputStream(L"CityBalancingSnapshot")) {
    vux::ImageSaver::Instance().GetEncoder(kJpegFormat).Encode(*m_stream, image, quality);
}

} // namespace CityCore
