#pragma once
// vux::impl::FlashPlayerImpl: what a movie player needs from the plug-in that plays it.

#include <cstdint>

#include "core/Rect.h"
#include "core/RefCounter.h"
#include "core/Stream.h"

namespace vux::impl {

class FlashPlayerImpl {
public:
    virtual ~FlashPlayerImpl() = default;

    virtual void SetWindowRect(const RectI& rect, bool force) = 0;
    virtual void Load(const RefCounterPtr<InputStream>& stream) = 0;
    // Delivers the next block of the movie, or closes the stream at its end.
    virtual void FeedMovie() = 0;
    virtual void GetMovieSize(std::int32_t& width, std::int32_t& height) = 0;
    virtual std::int32_t TotalFrames() = 0;
    // -1 when the plug-in gives no frame number.
    virtual std::int32_t CurrentFrame() = 0;
    virtual void Play() = 0;
    virtual void StopPlay() = 0;
    virtual bool IsPlaying() = 0;
    virtual void Rewind() = 0;
    virtual void GotoFrame(std::int32_t frame) = 0;
    virtual void Idle() {}
    // Marks the movie as drawn in this frame.
    virtual void Show(bool invalidate) = 0;
    // The implementation goes by itself a few presents later, outside any plug-in call.
    virtual void Release() = 0;
};

} // namespace vux::impl
