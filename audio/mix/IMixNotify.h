#pragma once
// The listener told when a bus mixer starts playing inside a block

#include <cstdint>

namespace Kest {

// Told when a bus mixer starts playing inside a block (time = first frame played).
class cIMixNotify {
public:
    virtual ~cIMixNotify() = default;
    virtual void OnMixStart(uint64_t startTime) = 0;
};

} // namespace Kest
