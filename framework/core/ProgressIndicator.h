#pragma once
// Receives the overall fraction of a load, for the loading screen's bar

#include "core/RefCounter.h"

namespace vux {

// Receives the overall fraction (0..1) of a load; the loading screen moves its bar.
class ProgressIndicator : public virtual RefCounter {
public:
    virtual void SetProgress(float overall) = 0;
};

} // namespace vux
