// Reading a resource's decoded samples through its region and loop, and positioning in frames
#include "stream/SoundReaderBuffer.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace Kest {

namespace {

// Byte loop end used when the loop has no set end, so a pass reads until the data itself runs out.
constexpr std::uint64_t kUnbounded = std::numeric_limits<std::uint64_t>::max();

// A stored end of 0 and kOpenEnd both come out as kOpenEnd; any other value is kept, e.g. 500
// stays 500.
std::uint32_t Normalised(std::uint32_t end) { return end == 0 ? kOpenEnd : end; }

// Loops up to this long (one second of 16-bit stereo) are decoded once.
constexpr std::uint64_t kLoopCacheBytes = 44100u * 4u;

} // namespace

// mBlockAlign stays 0 until a successful Open, so Read and GetPosition treat the format as unknown
// before then.
cSoundReaderBuffer::cSoundReaderBuffer(cIReader* reader, cISeek* frameSeek, const cWaveFormat& format)
    : cReaderBuffer(reader), mFrameSeek(frameSeek), mFormat(format) {}

int cSoundReaderBuffer::Open() {
    // On failure nothing here changes and mOpened stays false, so the next Read tries to open
    // again.
    const int status = cReaderBuffer::Open();
    if (status != 0) return status;
    mBlockAlign = mFormat.mBlockAlign;
    mOpened = true;
    // A position chosen while closed takes effect now.
    if (mPosition != 0 && !mLoaded) MoveReader(mPosition);
    return 0;
}

int cSoundReaderBuffer::Close() {
    // Close drops the cache and the position, so the next Open starts at frame 0; the reader is
    // closed, so it no longer counts as standing elsewhere.
    mLoopCache.clear();
    mReaderElsewhere = false;
    mOpened = false;
    mPosition = 0;
    return cReaderBuffer::Close();
}

// Copies up to count bytes from the first source that applies: the loaded memory copy, then the
// loop cache, then the reader. It leaves mPosition alone; callers add the returned count.
std::uint32_t cSoundReaderBuffer::ReadRaw(std::uint8_t* destination, std::uint64_t count) {
    const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, 0xFFFFFFFFu));
    if (n == 0) return 0;
    std::uint32_t got = 0;
    if (mLoaded) {
        // Positions past 32 bits are clamped to the largest 32-bit value before CopyOut.
        CopyOut(destination, mPosition > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(mPosition), n, &got);
    } else if (InLoopCache(mPosition)) {
        const std::uint64_t at = mPosition - mLoopCacheStart;
        // Serves only what the cache holds from that offset, e.g. a 1000-byte cache read at offset
        // 900 gives at most 100 bytes.
        got = static_cast<std::uint32_t>(std::min<std::uint64_t>(n, mLoopCache.size() - at));
        std::copy_n(mLoopCache.begin() + static_cast<std::ptrdiff_t>(at), got, destination);
        // The reader did not move, so it no longer matches mPosition and the next read from it
        // must seek first.
        mReaderElsewhere = true;
    } else if (mReader) {
        if (mReaderElsewhere) MoveReader(mPosition);
        mReader->Read(destination, n, &got);
        mReaderConsumed += got;
    }
    return got;
}

int cSoundReaderBuffer::Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead) {
    if (bytesRead) *bytesRead = 0;
    if (!mOpened) {
        const int status = Open();
        if (status != 0) return status;
    }
    if (mBlockAlign == 0) return 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    // Whole frames only: with a block align of 4, a count of 1001 reads 1000, and a count under
    // one frame reads nothing.
    const std::uint32_t n = count - count % mBlockAlign;
    const std::uint32_t end = Normalised(mEnd);
    const std::uint32_t loopEnd = Normalised(mLoopEnd);
    const bool loopEndSet = loopEnd != kOpenEnd;
    // An empty or inverted loop would wrap forever without producing a byte.
    const bool loop = mLoopEnabled && (!loopEndSet || mLoopStart < loopEnd);
    std::uint32_t produced = 0;

    if (loop) {
        const std::uint64_t loopEndBytes = loopEndSet ? std::uint64_t{loopEnd} * mBlockAlign : kUnbounded;
        bool dataSinceWrap = true;
        const std::uint64_t loopStartBytes = std::uint64_t{mLoopStart} * mBlockAlign;
        // Cached only with a set loop end and no memory copy, e.g. loop frames 0 to 1000 at 4
        // bytes a frame span 4000 bytes, within the limit.
        const bool shortLoop = loopEndSet && !mLoaded && loopEndBytes - loopStartBytes <= kLoopCacheBytes;
        // Seeks to the loop start, fills the cache when it does not already hold that start, and
        // clears dataSinceWrap so a pass that yields nothing ends the read.
        auto wrap = [&] {
            SetPosition(mLoopStart);
            if (shortLoop && !InLoopCache(loopStartBytes)) FillLoopCache(loopStartBytes, loopEndBytes);
            dataSinceWrap = false;
        };
        while (produced < n) {
            // SetPosition may have left the position at or past the loop end, so wrap before
            // reading.
            if (mPosition >= loopEndBytes) wrap();
            // A chunk never crosses the loop end; with no set end it is simply what is still
            // wanted.
            const std::uint64_t chunk = std::min<std::uint64_t>(loopEndBytes - mPosition, n - produced);
            const std::uint32_t got = ReadRaw(out + produced, chunk);
            mPosition += got;
            produced += got;
            if (got > 0) dataSinceWrap = true;
            if (got < chunk) {
                // The data ends before the loop end, or a wrap found nothing to play.
                if (loopEndSet || !dataSinceWrap) {
                    mEnded = true;
                    break;
                }
                // With an open loop end the data's own end acts as the loop end.
                wrap();
            } else if (mPosition >= loopEndBytes) {
                wrap();
            }
        }
    } else {
        const std::uint64_t endBytes = std::uint64_t{end} * mBlockAlign;
        const std::uint64_t want =
            end == kOpenEnd ? n : (mPosition >= endBytes ? 0 : std::min<std::uint64_t>(n, endBytes - mPosition));
        produced = ReadRaw(out, want);
        mPosition += produced;
        // Any short read, including a read of nothing past the region end, marks the play as
        // ended.
        if (produced < n) mEnded = true;
    }
    mReadPosition = static_cast<std::uint32_t>(std::min<std::uint64_t>(mPosition, 0xFFFFFFFFu));
    if (bytesRead) *bytesRead = produced;
    return 0;
}

bool cSoundReaderBuffer::InLoopCache(std::uint64_t position) const {
    // Half-open range: the cache covers mLoopCacheStart up to, but not including, mLoopCacheStart
    // plus its size.
    return !mLoopCache.empty() && position >= mLoopCacheStart && position - mLoopCacheStart < mLoopCache.size();
}

// Reads the loop once from where the reader stands (its start, just sought):
// the bytes every later pass would have read after its own seek.
void cSoundReaderBuffer::FillLoopCache(std::uint64_t startBytes, std::uint64_t endBytes) {
    if (!mReader) return;
    // Sized for the whole loop, then cut to what the reader gave, so a loop reaching past the data
    // caches less.
    mLoopCache.assign(static_cast<std::size_t>(endBytes - startBytes), 0);
    std::size_t filled = 0;
    while (filled < mLoopCache.size()) {
        std::uint32_t got = 0;
        mReader->Read(mLoopCache.data() + filled,
                      static_cast<std::uint32_t>(std::min<std::size_t>(mLoopCache.size() - filled, 0x7FFFFFFF)), &got);
        if (got == 0) break;
        mReaderConsumed += got;
        filled += got;
    }
    mLoopCache.resize(filled);
    mLoopCacheStart = startBytes;
    // The reader now stands at the loop end, not at mPosition.
    mReaderElsewhere = true;
}

void cSoundReaderBuffer::MoveReader(std::uint64_t target) {
    // Cleared first, so a failed move is not retried by ReadRaw on its own.
    mReaderElsewhere = false;
    if (!mReader || mBlockAlign == 0) return;
    // The target is cut down to a whole frame.
    const std::uint64_t frame = target / mBlockAlign;
    if (mFrameSeek && frame <= 0xFFFFFFFFu) {
        std::uint32_t now = 0;
        if (mFrameSeek->Seek(static_cast<std::uint32_t>(frame), &now) == 0) {
            mReaderConsumed = 0;
            return;
        }
    }
    // No seek to that frame: start again and skip ahead by reading.
    if (mFrameSeek) {
        std::uint32_t now = 0;
        if (mFrameSeek->Seek(0, &now) != 0) {
            mEnded = true;
            return;
        }
    } else {
        // Without a frame seek, closing and reopening the reader rewinds it.
        mReader->Close();
        if (mReader->Open() != 0) {
            mEnded = true;
            return;
        }
    }
    mReaderConsumed = 0;
    std::vector<std::uint8_t> scratch(16384);
    // Skips exactly the frame's bytes, stopping early if the data runs out.
    std::uint64_t left = frame * mBlockAlign;
    while (left > 0) {
        std::uint32_t got = 0;
        mReader->Read(scratch.data(), static_cast<std::uint32_t>(std::min<std::uint64_t>(left, scratch.size())), &got);
        if (got == 0) break;
        mReaderConsumed += got;
        left -= got;
    }
}

int cSoundReaderBuffer::SetPosition(std::uint32_t frame) {
    // Before Open the format's block align converts the frame, e.g. frame 10 at 4 bytes gives byte
    // 40.
    const std::uint64_t target = std::uint64_t{frame} * (mBlockAlign ? mBlockAlign : mFormat.mBlockAlign);
    // While closed or loaded only the position is stored; Open later moves the reader. A target
    // inside the cache needs no seek.
    if (!mLoaded && mOpened) {
        if (InLoopCache(target))
            mReaderElsewhere = true;
        else if (target != mPosition || mReaderElsewhere)
            MoveReader(target);
    }
    mPosition = target;
    mReadPosition = static_cast<std::uint32_t>(std::min<std::uint64_t>(mPosition, 0xFFFFFFFFu));
    // Clears the ended flag so a finished read can play again from here.
    mEnded = false;
    return 0;
}

int cSoundReaderBuffer::GetPosition(std::uint32_t& frame) const {
    // With an unknown format the frame reads as 0 and the call fails.
    if (mBlockAlign == 0) {
        frame = 0;
        return kReaderNotFound;
    }
    frame = static_cast<std::uint32_t>(std::min<std::uint64_t>(mPosition / mBlockAlign, 0xFFFFFFFFu));
    return 0;
}

} // namespace Kest
