// Gathering a starting clip's musical grid and finding the next boundary to start on
#include "music/SyncGrid.h"

#include <cmath>

#include "base/PropertyKeys.h"
#include "base/cPropertySet.h"

namespace Kest {

namespace {
// Sample rate used to convert time units into frames: 500 milliseconds become 500 * 44100 / 1000 =
// 22050 frames.
constexpr std::uint32_t kRate = 44100;

// Returns the key's integer as unsigned, with current as the default. Passing current through
// int32 and back keeps its 32-bit pattern, so 0xFFFFFFFF survives when the key is absent.
std::uint32_t ReadU32(const cPropertySet& set, std::uint32_t key, std::uint32_t current) {
    return static_cast<std::uint32_t>(set.GetInt(key, static_cast<std::int32_t>(current)));
}
} // namespace

cSyncGrid cSyncGrid::FromDefaults(const cPropertySet& defaults) {
    cSyncGrid grid;
    // Measures is set first so that it remains the unit when the defaults hold no denominator.
    grid.unit = Key::kMeasures;
    grid.tempo = defaults.GetFloat(Key::kTempo, grid.tempo);
    grid.beatsPerBar = ReadU32(defaults, Key::kBeatsPerBar, grid.beatsPerBar);
    grid.count = ReadU32(defaults, Key::kMasterModeSyncNumerator, grid.count);
    grid.unit = ReadU32(defaults, Key::kMasterModeSyncDenominator, grid.unit);
    grid.origin = 0xFFFFFFFFu;
    grid.loopStart = grid.start = grid.end = grid.loopEnd = 0;
    return grid;
}

// Positions default to 0 rather than to their current values, so whatever an earlier step stored
// is replaced. The origin comes from the clip and falls back to 0xFFFFFFFF.
void cSyncGrid::TakeLeaderResource(const cPropertySet& leaderResource, const cPropertySet& clip) {
    tempo = leaderResource.GetFloat(Key::kTempo, tempo);
    beatsPerBar = ReadU32(leaderResource, Key::kBeatsPerBar, beatsPerBar);
    count = ReadU32(leaderResource, Key::kMasterModeSyncNumerator, count);
    unit = ReadU32(leaderResource, Key::kMasterModeSyncDenominator, unit);
    origin = ReadU32(clip, Key::kTimeLineStartPosition, 0xFFFFFFFFu);
    loopStart = ReadU32(leaderResource, Key::kTimeLineLoopStartPosition, 0);
    start = ReadU32(leaderResource, Key::kTimeLineStartPosition, 0);
    end = ReadU32(leaderResource, Key::kTimeLineEndPosition, 0);
    loopEnd = ReadU32(leaderResource, Key::kTimeLineLoopEndPosition, 0);
}

void cSyncGrid::TakeLeader(const cPropertySet& leader) {
    tempo = leader.GetFloat(Key::kTempo, tempo);
    beatsPerBar = ReadU32(leader, Key::kBeatsPerBar, beatsPerBar);
    // The leader's own numerator and denominator count only with the override flag. Tempo, beats
    // per bar and positions always fall back to the values already gathered.
    if (leader.GetBool(Key::kMasterModeSyncOverride, false)) {
        count = ReadU32(leader, Key::kMasterModeSyncNumerator, count);
        unit = ReadU32(leader, Key::kMasterModeSyncDenominator, unit);
    }
    origin = ReadU32(leader, Key::kTimeLineStartPosition, origin);
    loopStart = ReadU32(leader, Key::kTimeLineLoopStartPosition, loopStart);
    start = ReadU32(leader, Key::kTimeLineStartPosition, start);
    end = ReadU32(leader, Key::kTimeLineEndPosition, end);
    loopEnd = ReadU32(leader, Key::kTimeLineLoopEndPosition, loopEnd);
}

void cSyncGrid::TakeSource(const cPropertySet& source) {
    beatsPerBar = ReadU32(source, Key::kBeatsPerBar, beatsPerBar);
    if (source.GetBool(Key::kSourceModeSyncOverride, false)) {
        count = ReadU32(source, Key::kSourceModeSyncNumerator, count);
        unit = ReadU32(source, Key::kSourceModeSyncDenominator, unit);
    }
}

// With tempo 120 and 4 beats per bar, 1 measure is 1 * 4 * 44100 * 60 / 120 = 88200 frames and 1
// beat is 22050. The integer product is formed in 32 bits before the division, so it wraps once
// count * beatsPerBar exceeds 1623. A tempo of 0 gives an infinite or NaN result, and an unknown
// unit gives 0.
double cSyncGrid::IntervalFrames() const {
    const double bpm = tempo;
    if (unit == Key::kSamples) return count;
    if (unit == Key::kMilliseconds) return static_cast<std::uint32_t>(count * kRate) / 1000u;
    if (unit == Key::kSeconds) return static_cast<std::uint32_t>(count * kRate);
    if (unit == Key::kMeasures) {
        return static_cast<std::uint32_t>(count * beatsPerBar * kRate * 60u) / bpm;
    }
    if (unit == Key::kBeats || unit == Key::kMarkers) {
        return static_cast<std::uint32_t>(count * beatsPerBar * kRate * 60u) / bpm / static_cast<double>(beatsPerBar);
    }
    if (unit == Key::kLoopPoints) {
        // A nonzero loop end selects the loop region, otherwise the start-to-end span is used; the
        // unsigned difference wraps if the end lies before the start.
        return loopEnd != 0 ? static_cast<std::uint32_t>(loopEnd - loopStart) : static_cast<std::uint32_t>(end - start);
    }
    return 0.0;
}

std::uint64_t cSyncGrid::NextBoundary(std::uint64_t now, std::uint32_t leaderPosition) const {
    const double interval = IntervalFrames();
    // Without a grid (unknown unit, zero count, zero tempo) no boundary exists:
    // the clip starts at once rather than at an undefined time.
    if (!(interval > 0.0) || !std::isfinite(interval)) return now;
    // Unsigned subtraction: with the 0xFFFFFFFF origin, elapsed is leaderPosition + 1.
    const std::uint32_t elapsed = leaderPosition - origin;
    // This always finds the boundary after the current one. With interval 88200, origin 0 and
    // position 100000, n is 1, next is 176400 and the offset is 76400 frames. A position exactly
    // on a boundary moves to the following one.
    const double n = std::trunc(elapsed / interval);
    const double next = std::trunc((n + 1.0) * interval);
    // Only the low 32 bits of the boundary matter to the offset below.
    const auto nextLow = static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::fmod(next, 4294967296.0)));
    const std::uint32_t offset = nextLow + origin - leaderPosition;
    return now + offset;
}

} // namespace Kest
