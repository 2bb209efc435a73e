#pragma once
// A channel strip with its own volume, pan, mute, solo and send levels

#include <cstdint>

#include "graph/GraphSound.h"

namespace Kest {

// A strip with its own volume, pan, mute, solo and send levels, multiplied
// into whatever is passed down through it.
class cMixerChannel : public cSound {
public:
    cMixerChannel() = default;
    ~cMixerChannel() override = default;

    int Play(std::int64_t time) override;
    int UpdateParameter(std::uint32_t key) override;
};

} // namespace Kest
