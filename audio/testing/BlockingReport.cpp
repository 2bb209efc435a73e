// The audio tests' capture of blocking calls under the audio lock, and the sleeps the test program sees
#include "testing/BlockingReport.h"

#include <dlfcn.h>
#include <time.h>

#include <mutex>

#include "base/BlockingCheck.h"

namespace Kest::test {

namespace {

std::mutex gKeptMutex;
std::vector<std::string> gKept;

void Keep(const char* call) {
    std::lock_guard<std::mutex> lock(gKeptMutex);
    gKept.emplace_back(call);
}

template <typename tFunction>
tFunction* NextDefinition(const char* name) {
    return reinterpret_cast<tFunction*>(dlsym(RTLD_NEXT, name));
}

} // namespace

cBlockingCapture::cBlockingCapture() {
    {
        std::lock_guard<std::mutex> lock(gKeptMutex);
        gKept.clear();
    }
    SetBlockingReport(&Keep);
}

cBlockingCapture::~cBlockingCapture() { SetBlockingReport(nullptr); }

std::vector<std::string> cBlockingCapture::Calls() const {
    std::lock_guard<std::mutex> lock(gKeptMutex);
    return gKept;
}

} // namespace Kest::test

// The test program's own sleeps, which the C library's would be: each is noted first, so a sleep under the audio
// lock is reported wherever it is, in the runtime or in a test.
extern "C" int nanosleep(const struct timespec* requested, struct timespec* remaining) {
    static auto* const next = Kest::test::NextDefinition<int(const struct timespec*, struct timespec*)>("nanosleep");
    Kest::NoteBlockingCall("nanosleep");
    return next(requested, remaining);
}

extern "C" int clock_nanosleep(clockid_t clock, int flags, const struct timespec* requested,
                               struct timespec* remaining) {
    static auto* const next =
        Kest::test::NextDefinition<int(clockid_t, int, const struct timespec*, struct timespec*)>("clock_nanosleep");
    Kest::NoteBlockingCall("clock_nanosleep");
    return next(clock, flags, requested, remaining);
}
