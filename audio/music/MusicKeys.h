/*
 * Compile-time 32-bit name hashes of property keys and of the values those keys can hold. They are
 * grouped as node settings, tempo, timeline and resource positions, source and master sync
 * settings, sync modes, grid units and player types. Each constant is HashString of its quoted
 * name, and inline constexpr gives every translation unit that includes the header one shared
 * definition. Code compares these against hashes read from property sets, so a constant matches
 * only the exact spelling that was hashed, whatever the C++ identifier is called.
 */
#pragma once

#include <cstdint>

#include "base/HashString.h"

namespace Kest {

// Name hashes of the keys and values read by the music nodes and the sync system.
namespace MusicKey {
inline constexpr std::uint32_t kName = HashString("Name");
inline constexpr std::uint32_t kPlayerType = HashString("PlayerType");
inline constexpr std::uint32_t kResourceName = HashString("ResourceName");
inline constexpr std::uint32_t kChildName = HashString("ChildName");
inline constexpr std::uint32_t kSoundList = HashString("SoundList");
inline constexpr std::uint32_t kVolume = HashString("Volume");
inline constexpr std::uint32_t kInsertBus = HashString("InsertBus");
inline constexpr std::uint32_t kDontKillChildren = HashString("DontKillChildren");
inline constexpr std::uint32_t kPriority = HashString("Priority");
inline constexpr std::uint32_t kCurrentClip = HashString("CurrentClip");

inline constexpr std::uint32_t kTempo = HashString("Tempo");
inline constexpr std::uint32_t kTempoEnabled = HashString("TempoEnabled");
inline constexpr std::uint32_t kTimeUnitsType = HashString("TimeUnitsType");
inline constexpr std::uint32_t kBeatsPerBar = HashString("BeatsPerBar");

// The identifiers drop the word Position but the hashed strings keep it, so these equal the hashes
// of the full names such as "TimeLineStartPosition".
inline constexpr std::uint32_t kTimeLineStart = HashString("TimeLineStartPosition");
inline constexpr std::uint32_t kTimeLineEnd = HashString("TimeLineEndPosition");
inline constexpr std::uint32_t kTimeLineLoopStart = HashString("TimeLineLoopStartPosition");
inline constexpr std::uint32_t kTimeLineLoopEnd = HashString("TimeLineLoopEndPosition");
inline constexpr std::uint32_t kTimeLineLoopEnabled = HashString("TimeLineLoopEnabled");

inline constexpr std::uint32_t kResourceStart = HashString("ResourceStartPosition");
inline constexpr std::uint32_t kResourceEnd = HashString("ResourceEndPosition");
inline constexpr std::uint32_t kResourceLoopStart = HashString("ResourceLoopStartPosition");
inline constexpr std::uint32_t kResourceLoopEnd = HashString("ResourceLoopEndPosition");

// Each setting has a Source and a Master form, and the two forms hash to different keys, so one
// set may hold both.
inline constexpr std::uint32_t kSourceModeSyncEnabled = HashString("SourceModeSyncEnabled");
inline constexpr std::uint32_t kSourceModeSyncSourceMode = HashString("SourceModeSyncSourceMode");
inline constexpr std::uint32_t kSourceModeFadeTime = HashString("SourceModeFadeTime");
inline constexpr std::uint32_t kSourceModeSyncNumerator = HashString("SourceModeSyncNumerator");
inline constexpr std::uint32_t kSourceModeSyncDenominator = HashString("SourceModeSyncDenominator");
inline constexpr std::uint32_t kSourceModeSyncOverride = HashString("SourceModeSyncOverride");
inline constexpr std::uint32_t kMasterModeSyncSourceMode = HashString("MasterModeSyncSourceMode");
inline constexpr std::uint32_t kMasterModeFadeTime = HashString("MasterModeFadeTime");
inline constexpr std::uint32_t kMasterModeSyncNumerator = HashString("MasterModeSyncNumerator");
inline constexpr std::uint32_t kMasterModeSyncDenominator = HashString("MasterModeSyncDenominator");
inline constexpr std::uint32_t kMasterModeSyncOverride = HashString("MasterModeSyncOverride");

// Mode values.
inline constexpr std::uint32_t kFollow = HashString("Follow");
inline constexpr std::uint32_t kRoundTrip = HashString("RoundTrip");
// Written as a literal; the static_assert after the namespace checks it against
// HashString("Unison").
inline constexpr std::uint32_t kUnison = 0x800F5602u;
inline constexpr std::uint32_t kStop = HashString("Stop");

// Grid units.
inline constexpr std::uint32_t kSamples = HashString("Samples");
inline constexpr std::uint32_t kMilliseconds = HashString("Milliseconds");
inline constexpr std::uint32_t kSeconds = HashString("Seconds");
inline constexpr std::uint32_t kBeats = HashString("Beats");
inline constexpr std::uint32_t kMarkers = HashString("Markers");
inline constexpr std::uint32_t kMeasures = HashString("Measures");
inline constexpr std::uint32_t kLoopPoints = HashString("LoopPoints");

// Player types the track player tells apart.
inline constexpr std::uint32_t kLoopBox = HashString("LoopBox");
inline constexpr std::uint32_t kTrackPlayer = HashString("TrackPlayer");
inline constexpr std::uint32_t kEventClip = 0xBDFB42E6u;
} // namespace MusicKey

// A mismatch stops compilation here rather than letting a mode comparison fail silently at run
// time.
static_assert(MusicKey::kUnison == HashString("Unison"));

} // namespace Kest
