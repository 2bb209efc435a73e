// The shared OpenAL output: opened for its first holder, closed after its last.

#include "display/media/SharedOpenAl.h"

namespace vux {

namespace {

// One output and the count of its holders; device and context are null whenever users is zero.
struct SharedOpenAl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    int users = 0;
};

SharedOpenAl& Shared() {
    static SharedOpenAl shared;
    return shared;
}

} // namespace

bool AcquireSharedOpenAl() {
    SharedOpenAl& al = Shared();
    if (al.users == 0) {
        al.device = alcOpenDevice(nullptr);
        if (al.device == nullptr) return false;
        al.context = alcCreateContext(al.device, nullptr);
        // A failure after the device opened closes it again and leaves the count at zero, so the
        // next acquire starts from scratch.
        if (al.context == nullptr || alcMakeContextCurrent(al.context) == ALC_FALSE) {
            if (al.context != nullptr) alcDestroyContext(al.context);
            alcCloseDevice(al.device);
            al.context = nullptr;
            al.device = nullptr;
            return false;
        }
    }
    ++al.users;
    return true;
}

void ReleaseSharedOpenAl() {
    SharedOpenAl& al = Shared();
    // A release with no holders does nothing. Only the release that brings the count to zero tears
    // down, clearing the current context before destroying it.
    if (al.users == 0 || --al.users > 0) return;
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(al.context);
    alcCloseDevice(al.device);
    al.context = nullptr;
    al.device = nullptr;
}

bool AdoptSharedOpenAl(ALCdevice* device, ALCcontext* context) {
    SharedOpenAl& al = Shared();
    if (al.users > 0 || device == nullptr || context == nullptr) return false;
    al.device = device;
    al.context = context;
    al.users = 1;
    return true;
}

} // namespace vux
