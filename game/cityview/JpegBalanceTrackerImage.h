#pragma once
// CityCore::JpegBalanceTrackerImage: a city snapshot encoded as JPEG for a level's balance-tracking record.

#include <cstdint>
#include <string>
#include <vector>

#include "core/MemoryOutputStream.h"
#include "core/RefCounter.h"
#include "display/image/Image.h"
#include "model/base/BalanceTrackerImage.h"

namespace CityCore {

// Immutable once made: it holds the bytes encoded at construction and no more.
class JpegBalanceTrackerImage : public BalanceTrackerImage {
public:
    // Encodes the image at once with the framework's JPEG encoder at the
    // quality (negative: the encoder's default). An encoder error, such as a
    // pixel type JPEG cannot hold, leaves the constructor.
    JpegBalanceTrackerImage(const vux::Image& image, int quality);

    std::wstring GetFileType() const override { return L"jpeg"; }
    const std::vector<std::uint8_t>& GetData() const override { return m_stream->GetBytes(); }

private:
    vux::RefCounterPtr<vux::MemoryOutputStream> m_stream;
};

} // namespace CityCore
