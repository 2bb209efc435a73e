#pragma once
// A progress indicator that keeps every fraction it is given, for the loading tests.

#include <vector>

#include "core/ProgressIndicator.h"

namespace Tidewell::test {

class RecordingIndicator : public vux::ProgressIndicator {
public:
    void SetProgress(float fraction) override { values.push_back(fraction); }
    std::vector<float> values;
};

} // namespace Tidewell::test
