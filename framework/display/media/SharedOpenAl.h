#pragma once
// The one OpenAL device and context that every audio renderer shares.

#include <AL/alc.h>

namespace vux {

// Every renderer shares one device and one current context: a context per renderer would leave the newest one
// current, and the AL calls of older renderers would then act on names it does not know. The first hold opens the
// default device and makes its context current; the last one given back closes them. Main thread only.
bool AcquireSharedOpenAl();
void ReleaseSharedOpenAl();

// Makes an open device, with its context current, the shared output as its first hold (given back by
// ReleaseSharedOpenAl): for a test that mixes the output itself through a loopback device, so that the sound plays on
// a clock the test drives. False, and nothing taken, while the shared output is open.
bool AdoptSharedOpenAl(ALCdevice* device, ALCcontext* context);

} // namespace vux
