// Opening the default SDL2 playback device and draining the ring from its audio callback
#include "output/sdl/SdlOutputDevice.h"

#include <SDL.h>

#include <cstring>

#include "base/BlockingCheck.h"
#include "output/RingProxy.h"

namespace Kest {

std::unique_ptr<cSdlOutputDevice> cSdlOutputDevice::Open() {
    // Reference-counted by SDL: coexists with the game's own use of SDL.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    std::unique_ptr<cSdlOutputDevice> device(new cSdlOutputDevice());
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16LSB;
    want.channels = 2;
    // Far below the ring's 8192 frames, so the refill keeps well ahead.
    want.samples = 1024;
    want.callback = &cSdlOutputDevice::Callback;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    NoteBlockingCall("SDL_OpenAudioDevice");
    device->mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->mDevice == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device->mDevice, 0);
    return device;
}

cSdlOutputDevice::~cSdlOutputDevice() {
    if (mDevice != 0) {
        // Returns after the callback has finished for good.
        NoteBlockingCall("SDL_CloseAudioDevice");
        SDL_CloseAudioDevice(mDevice);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::unique_ptr<cIRingBuffer> cSdlOutputDevice::CreateRing(uint32_t bytes, const cWaveFormat& format) {
    if (bytes == 0 || format.mBlockAlign == 0 || bytes % format.mBlockAlign != 0) return nullptr;
    auto ring = std::make_shared<cRingBuffer>(bytes, format);
    {
        std::lock_guard<std::mutex> lock(mRingMutex);
        mRing = ring;
    }
    return std::make_unique<cRingProxy<cRingBuffer>>(ring);
}

void cSdlOutputDevice::Callback(void* self, uint8_t* stream, int length) {
    auto* device = static_cast<cSdlOutputDevice*>(self);
    std::shared_ptr<cRingBuffer> ring;
    {
        std::lock_guard<std::mutex> lock(device->mRingMutex);
        ring = device->mRing;
    }
    if (length <= 0) return;
    if (ring)
        ring->Consume(stream, static_cast<uint64_t>(length));
    else
        std::memset(stream, 0, static_cast<size_t>(length));
}

} // namespace Kest
