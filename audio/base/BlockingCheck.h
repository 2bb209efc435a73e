#pragma once
// The test builds' check that nothing blocks while its thread holds the audio lock

namespace Kest {

// A call that can block (a file's open, read or write, a sleep, a wait on another lock, a condition or a thread)
// must not be made while the calling thread holds the audio lock: the mixing thread then waits as long as the call
// does, however little CPU time the holder spends. In the builds with the tests (TAVO_BLOCKING_CHECK), each such
// call of the runtime names itself here before it blocks, and one made under the audio lock goes to the report the
// tests set. In the player's build all of this compiles to nothing.
using tBlockingReport = void (*)(const char* call);

#if defined(TAVO_BLOCKING_CHECK)
void NoteBlockingCall(const char* call);
// Kept by the audio lock on every enter and leave of the calling thread.
void NoteAudioLockEntered();
void NoteAudioLockLeft();
// Whether the calling thread holds the audio lock.
bool HoldsAudioLock();
// Where a blocking call under the audio lock is reported (null: nowhere); returns the report it replaces.
tBlockingReport SetBlockingReport(tBlockingReport report);
#else
inline void NoteBlockingCall(const char*) {}
inline void NoteAudioLockEntered() {}
inline void NoteAudioLockLeft() {}
#endif

} // namespace Kest
