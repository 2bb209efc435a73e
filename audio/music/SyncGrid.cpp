#include "music/SyncGrid.h"

#include <cmath>

#include "base/cPropertySet.h"
#include "music/MusicKeys.h"

namespace Kest {

namespace {
constexpr std::uint32_t kRate = 44100;

std::uint32_t ReadU32(const cPropertySet& set, std::uint32_t key, std::uint32_t current) {
    return static_cast<std::uint32_t>(set.GetInt(key, static_cast<std::int32_t>(current)));
}
} // namespace

cSyncGrid cSyncGrid::FromDefaults(const cPropertySet& defaults) {
    cSyncGrid grid;
    grid.unit = MusicKey::kMeasures;
    grid.tempo = defaults.GetFloat(MusicKey::kTempo, grid.tempo);
    grid.beatsPerBar = ReadU32(defaults, MusicKey::kBeatsPerBar, grid.beatsPerBar);
    grid.count = ReadU32(defaults, MusicKey::kMasterModeSyncNumerator, grid.count);
    grid.unit = ReadU32(defaults, MusicKey::kMasterModeSyncDenominator, grid.unit);
    grid.origin = 0xFFFFFFFFu;
    grid.loopStart = grid.start = grid.end = grid.loopEnd = 0;
    return grid;
}

void cSyncGrid::TakeLeaderResource(const cPropertySet& leaderResource, const cPropertySet& clip) {
    tempo = leaderResource.GetFloat(MusicKey::kTempo, tempo);
    beatsPerBar = ReadU32(leaderResource, MusicKey::kBeatsPerBar, beatsPerBar);
    count = ReadU32(leaderResource, MusicKey::kMasterModeSyncNumerator, count);
    unit = ReadU32(leaderResource, MusicKey::kMasterModeSyncDenominator, unit);
    origin = ReadU32(clip, MusicKey::kTimeLineStart, 0xFFFFFFFFu);
    loopStart = ReadU32(leaderResource, MusicKey::kTimeLineLoopStart, 0);
    start = ReadU32(leaderResource, MusicKey::kTimeLineStart, 0);
    end = ReadU32(leaderResource, MusicKey::kTimeLineEnd, 0);
    loopEnd = ReadU32(leaderResource, MusicKey::kTimeLineLoopEnd, 0);
}

void cSyncGrid::TakeLeader(const cPropertySet& leader) {
    tempo = leader.GetFloat(MusicKey::kTempo, tempo);
    beatsPerBar = ReadU32(leader, MusicKey::kBeatsPerBar, beatsPerBar);
    if (leader.GetBool(MusicKey::kMasterModeSyncOverride, false)) {
        count = ReadU32(leader, MusicKey::kMasterModeSyncNumerator, count);
        unit = ReadU32(leader, MusicKey::kMasterModeSyncDenominator, unit);
    }
    origin = ReadU32(leader, MusicKey::kTimeLineStart, origin);
    loopStart = ReadU32(leader, MusicKey::kTimeLineLoopStart, loopStart);
    start = ReadU32(leader, MusicKey::kTimeLineStart, start);
    end = ReadU32(leader, MusicKey::kTimeLineEnd, end);
    loopEnd = ReadU32(leader, MusicKey::kTimeLineLoopEnd, loopEnd);
}

void cSyncGrid::TakeSource(const cPropertySet& source) {
    beatsPerBar = ReadU32(source, MusicKey::kBeatsPerBar, beatsPerBar);
    if (source.GetBool(MusicKey::kSourceModeSyncOverride, false)) {
        count = ReadU32(source, MusicKey::kSourceModeSyncNumerator, count);
        unit = ReadU32(source, MusicKey::kSourceModeSyncDenominator, unit);
    }
}

double cSyncGrid::IntervalFrames() const {
    const double bpm = tempo;
    if (unit == MusicKey::kSamples) return count;
    if (unit == MusicKey::kMilliseconds) return static_cast<std::uint32_t>(count * kRate) / 1000u;
    if (unit == MusicKey::kSeconds) return static_cast<std::uint32_t>(count * kRate);
    if (unit == MusicKey::kMeasures) {
        return static_cast<std::uint32_t>(count * beatsPerBar * kRate * 60u) / bpm;
    }
    if (unit == MusicKey::kBeats || unit == MusicKey::kMarkers) {
        return static_cast<std::uint32_t>(count * beatsPerBar * kRate * 60u) / bpm / static_cast<double>(beatsPerBar);
    }
    if (unit == MusicKey::kLoopPoints) {
        return loopEnd != 0 ? static_cast<std::uint32_t>(loopEnd - loopStart) : static_cast<std::uint32_t>(end - start);
    }
    return 0.0;
}

std::uint64_t cSyncGrid::NextBoundary(std::uint64_t now, std::uint32_t leaderPosition) const {
    const double interval = IntervalFrames();
    // Without a grid (unknown unit, zero count, zero tempo) no boundary exists:
    // the clip starts at once rather than at an undefined time.
    if (!(interval > 0.0) || !std::isfinite(interval)) return now;
    const std::uint32_t elapsed = leaderPosition - origin;
    const double n = std::trunc(elapsed / interval);
    const double next = std::trunc((n + 1.0) * interval);
    // Only the low 32 bits of the boundary matter to the offset below.
    const auto nextLow = static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::fmod(next, 4294967296.0)));
    const std::uint32_t offset = nextLow + origin - leaderPosition;
    return now + offset;
}

} // namespace Kest
