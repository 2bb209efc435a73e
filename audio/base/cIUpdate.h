#pragma once
// The interface of something ticked on every mixing pass

namespace Kest {

// Something ticked on every mixing pass.
class cIUpdate {
public:
    virtual ~cIUpdate() = default;
    virtual int Update() = 0;
};

} // namespace Kest
