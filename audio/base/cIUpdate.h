#pragma once

namespace Kest {

// Something ticked on every mixing pass.
class cIUpdate {
public:
    virtual ~cIUpdate() = default;
    virtual int Update() = 0;
};

} // namespace Kest
