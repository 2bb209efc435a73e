#pragma once
// The default playback device through SDL2 audio, playing silence while the ring is stopped

#include <cstdint>
#include <memory>
#include <mutex>

#include "output/IOutputDevice.h"
#include "output/RingBuffer.h"

namespace Kest {

// The default playback device through SDL2 audio. SDL's callback drains the
// ring at its play cursor; while the ring is stopped it plays silence.
class cSdlOutputDevice : public cIOutputDevice {
public:
    // Null when SDL audio or the default device cannot be opened.
    static std::unique_ptr<cSdlOutputDevice> Open();
    ~cSdlOutputDevice() override;

    std::unique_ptr<cIRingBuffer> CreateRing(uint32_t bytes, const cWaveFormat& format) override;
    const char* GetName() const override { return "sdl"; }

private:
    cSdlOutputDevice() = default;
    static void Callback(void* self, uint8_t* stream, int length);

    uint32_t mDevice = 0;
    std::mutex mRingMutex;
    std::shared_ptr<cRingBuffer> mRing;
};

} // namespace Kest
