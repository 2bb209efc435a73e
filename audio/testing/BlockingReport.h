#pragma once
// The blocking check in the audio tests: the blocking calls made under the audio lock, by name

#include <string>
#include <vector>

namespace Kest::test {

// While a capture lives, every blocking call made by any thread while that thread holds the audio lock is kept by
// name for the test to look at: the runtime's own (each names itself, base/BlockingCheck.h) and any sleep
// (nanosleep, clock_nanosleep), which the audio test program sees wherever it is made. One capture at a time.
class cBlockingCapture {
public:
    cBlockingCapture();
    ~cBlockingCapture();
    cBlockingCapture(const cBlockingCapture&) = delete;
    cBlockingCapture& operator=(const cBlockingCapture&) = delete;

    // The calls made under the audio lock since the capture began, in order.
    std::vector<std::string> Calls() const;
};

} // namespace Kest::test
