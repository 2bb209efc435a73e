// Which threads hold the audio lock, and the report of a blocking call made under it
#include "base/BlockingCheck.h"

#if defined(TAVO_BLOCKING_CHECK)

#include <atomic>

namespace Kest {

namespace {

thread_local unsigned tAudioLockDepth = 0;
std::atomic<tBlockingReport> gReport{nullptr};

} // namespace

void NoteBlockingCall(const char* call) {
    if (tAudioLockDepth == 0) return;
    if (tBlockingReport report = gReport.load()) report(call);
}

void NoteAudioLockEntered() { ++tAudioLockDepth; }

void NoteAudioLockLeft() { --tAudioLockDepth; }

bool HoldsAudioLock() { return tAudioLockDepth != 0; }

tBlockingReport SetBlockingReport(tBlockingReport report) { return gReport.exchange(report); }

} // namespace Kest

#endif
