#pragma once
// What the graph-side sound system starts and stops: the mixing ticks

namespace Kest {

// What the graph-side sound system starts and stops: the mixing ticks.
class cIAudioRenderer {
public:
    virtual ~cIAudioRenderer() = default;
    virtual int Start() = 0;
    virtual int Stop() = 0;
};

} // namespace Kest
