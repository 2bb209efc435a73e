#pragma once
// The sound output's interfaces: the looping ring a sink drains and the device that creates it

#include <cstdint>
#include <memory>

#include "mix/WaveFormat.h"

namespace Kest {

// Up to two writable parts of a ring: the second one when the span wraps.
struct cRingRegions {
    uint8_t* mFirst = nullptr;
    uint32_t mFirstBytes = 0;
    uint8_t* mSecond = nullptr;
    uint32_t mSecondBytes = 0;
};

// A looping buffer that a sink drains at its play cursor. Every operation may
// be called from the caller's thread while the mixing thread refills; the
// ring guards itself and never takes the audio lock.
class cIRingBuffer {
public:
    virtual ~cIRingBuffer() = default;
    // Starts (or resumes) looping from the current play cursor.
    virtual int Play() = 0;
    // Freezes the cursor where it is.
    virtual int Stop() = 0;
    // Byte offset, a multiple of the block alignment, of the next byte the sink consumes.
    virtual int GetPlayCursor(uint32_t& cursor) = 0;
    virtual int Lock(uint32_t offset, uint32_t bytes, cRingRegions& regions) = 0;
    virtual int Unlock(const cRingRegions& regions, uint32_t firstWritten, uint32_t secondWritten) = 0;
    virtual uint32_t GetSize() const = 0;
    virtual bool IsPlaying() = 0;
};

// The sound output: the default playback device, a file, or nothing audible.
class cIOutputDevice {
public:
    virtual ~cIOutputDevice() = default;
    // A zero-filled ring of the given size in the given format, or null.
    virtual std::unique_ptr<cIRingBuffer> CreateRing(uint32_t bytes, const cWaveFormat& format) = 0;
    virtual const char* GetName() const = 0;
    // Passes on what its rings played since the last call, where that may block (a recording sink writes its
    // file). The mixing tick calls it once it has let go of the audio lock.
    virtual void WriteOut() {}
};

} // namespace Kest
