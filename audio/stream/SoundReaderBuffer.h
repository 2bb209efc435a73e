#pragma once
// The decoded samples of one resource read through its play region: start, end and loop

#include <cstdint>
#include <vector>

#include "mix/WaveFormat.h"
#include "stream/ReaderBuffer.h"

namespace Kest {

// Frame value of an open region end.
inline constexpr std::uint32_t kOpenEnd = 0xFFFFFFFFu;

// The decoded samples of one resource, read through its play region: a start,
// an end, and an optional loop. Positions and region values are in frames; a
// region end of 0 counts as open.
class cSoundReaderBuffer : public cReaderBuffer {
public:
    // `frameSeek` moves the reader to a frame (null: rewind by reopening and
    // skip ahead by reading); neither is owned.
    cSoundReaderBuffer(cIReader* reader, cISeek* frameSeek, const cWaveFormat& format);

    int Open() override;
    int Close() override;
    int Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead) override;

    int SetPosition(std::uint32_t frame);
    // 2 while the format is unknown.
    int GetPosition(std::uint32_t& frame) const;

    void SetStart(std::uint32_t frame) { mStart = frame; }
    void SetEnd(std::uint32_t frame) { mEnd = frame; }
    void SetLoopStart(std::uint32_t frame) { mLoopStart = frame; }
    void SetLoopEnd(std::uint32_t frame) { mLoopEnd = frame; }
    void SetLoopEnabled(bool enabled) { mLoopEnabled = enabled; }
    std::uint32_t GetStart() const { return mStart; }
    std::uint32_t GetEnd() const { return mEnd; }
    std::uint32_t GetLoopStart() const { return mLoopStart; }
    std::uint32_t GetLoopEnd() const { return mLoopEnd; }
    bool GetLoopEnabled() const { return mLoopEnabled; }

    bool HasEnded() const { return mEnded; }
    bool IsOpened() const { return mOpened; }
    const cWaveFormat& GetFormat() const { return mFormat; }

private:
    std::uint32_t ReadRaw(std::uint8_t* destination, std::uint64_t count);
    void MoveReader(std::uint64_t target);
    bool InLoopCache(std::uint64_t position) const;
    void FillLoopCache(std::uint64_t startBytes, std::uint64_t endBytes);

    cISeek* mFrameSeek;
    cWaveFormat mFormat;
    std::uint32_t mBlockAlign = 0;
    std::uint64_t mPosition = 0;
    bool mEnded = false;
    bool mOpened = false;
    std::uint32_t mStart = 0;
    std::uint32_t mEnd = kOpenEnd;
    std::uint32_t mLoopStart = 0;
    std::uint32_t mLoopEnd = kOpenEnd;
    bool mLoopEnabled = false;
    // The decoded bytes of a short loop, kept after its first wrap: a wrap then
    // costs no seek (a reopen of the decoder for a loop from the start), so a
    // loop of a few frames plays in real time and sounds as before.
    std::vector<std::uint8_t> mLoopCache;
    std::uint64_t mLoopCacheStart = 0;
    // The reader stands elsewhere than mPosition (the cache was served).
    bool mReaderElsewhere = false;
};

} // namespace Kest
