#pragma once
// The musical grid a starting clip snaps to, from the defaults, the leader and the clip

#include <cstdint>

namespace Kest {

class cPropertySet;

// The musical grid a starting clip snaps to, gathered from the global
// defaults, the leader's resource, the leader and the starting clip. Positions
// and counts are 32-bit sample values; products wrap at 32 bits as authored
// data expects.
struct cSyncGrid {
    float tempo = 120.0f;
    std::uint32_t beatsPerBar = 4;
    std::uint32_t count = 1;
    std::uint32_t unit = 0;             // name hash of the unit
    std::uint32_t origin = 0xFFFFFFFFu; // timeline origin of the leader
    std::uint32_t loopStart = 0;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::uint32_t loopEnd = 0;

    // Tempo, beats per bar and the leader grid of the default set.
    static cSyncGrid FromDefaults(const cPropertySet& defaults);

    // The leader's resource AR; the origin comes from the starting clip P.
    void TakeLeaderResource(const cPropertySet& leaderResource, const cPropertySet& clip);
    // The leader's own patch AP; its grid counts only with "MasterModeSyncOverride".
    void TakeLeader(const cPropertySet& leader);
    // A starting clip's own grid (its resource or itself), with "SourceModeSyncOverride".
    void TakeSource(const cPropertySet& source);

    // Frames between boundaries; 0 or less, or not finite, when there is no grid.
    double IntervalFrames() const;

    // Mix time of the next boundary after the leader's position; the current
    // mix time itself when the grid has no usable interval.
    std::uint64_t NextBoundary(std::uint64_t now, std::uint32_t leaderPosition) const;
};

} // namespace Kest
