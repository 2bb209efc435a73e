/*
 * Gives each property key, player type and named value the runtime reads a name hash fixed at
 * compile time, by running the constexpr HashString over the key's text. Data is matched by these
 * hashes alone, so each string must carry the exact bytes of the name in the data, case and spaces
 * included. kSendLevel gathers the ten send keys in index order, and IsMixParameter checks a key
 * against the four mix keys and that array to tell the parameters that travel down the graph from
 * configuration. A compile-time check pins two of the hashes, so a change to HashBytes that alters
 * those outputs stops the build.
 */
#pragma once
// The name hashes of every property key, player type and named value the runtime reads.

#include <cstdint>

#include "base/HashString.h"

namespace Kest::Key {

// Keys every node's patch may carry.
inline constexpr std::uint32_t kTagList = HashString("TagList");
// Four bytes, so HashBytes makes one pass of its four-byte loop and takes no tail case: h starts
// at 4, mixes "Na" and "me" in that pass, then goes through the final shifts.
inline constexpr std::uint32_t kName = HashString("Name");
// Being inline constexpr, each constant has one definition across all translation units and can
// serve as a case label in a switch over a key.
inline constexpr std::uint32_t kPlayerType = HashString("PlayerType");
// Nine bytes: the loop takes "Chil" and "dNam", then case 1 adds 'e' as a signed char. For ASCII
// that equals its unsigned value; a byte of 0x80 or above in a tail would be sign-extended.
inline constexpr std::uint32_t kChildName = HashString("ChildName");
// SoundList, like ParameterList, Automation, InsertEffects and AutomationObjectList here, is in
// the symbol-only list of PropertySchema.cpp, so it gets no schema kind.
inline constexpr std::uint32_t kSoundList = HashString("SoundList");
// The schema table registers Enabled as a bool key.
inline constexpr std::uint32_t kEnabled = HashString("Enabled");
inline constexpr std::uint32_t kExemplar = HashString("Exemplar");
inline constexpr std::uint32_t kParameterList = HashString("ParameterList");
// The text's length seeds h before any byte is mixed, so "Automation" and the longer names below
// that begin with it start from different states.
inline constexpr std::uint32_t kAutomation = HashString("Automation");
inline constexpr std::uint32_t kInsertEffects = HashString("InsertEffects");
inline constexpr std::uint32_t kInsertBus = HashString("InsertBus");
inline constexpr std::uint32_t kOutputBusMixerChannel = HashString("OutputBusMixerChannel");
// The schema table registers Index as an int key.
inline constexpr std::uint32_t kIndex = HashString("Index");
inline constexpr std::uint32_t kPriority = HashString("Priority");
inline constexpr std::uint32_t kDontKillChildren = HashString("DontKillChildren");
inline constexpr std::uint32_t kAutomationTarget = HashString("AutomationTarget");
inline constexpr std::uint32_t kAutomationController = HashString("AutomationController");
inline constexpr std::uint32_t kAutomationObject = HashString("AutomationObject");
inline constexpr std::uint32_t kAutomationObjectList = HashString("AutomationObjectList");
inline constexpr std::uint32_t kHeight = HashString("Height");
inline constexpr std::uint32_t kRowNumber = HashString("RowNumber");

// The mix parameters that travel down the graph.
inline constexpr std::uint32_t kVolume = HashString("Volume");
// Five bytes: one loop pass over "Pitc", then case 1 for the final 'h'.
inline constexpr std::uint32_t kPitch = HashString("Pitch");
// Three bytes: no loop pass; case 3 mixes "Pa", then 'n' shifted left by 18.
inline constexpr std::uint32_t kPan = HashString("Pan");
// Four bytes like kName: one loop pass and no tail.
inline constexpr std::uint32_t kMute = HashString("Mute");
// Ten bytes: the loop takes "Send" and "Leve", and case 2 takes "l0". The ten send keys differ
// only in that last byte, which reaches the hash through the case 2 tail alone.
inline constexpr std::uint32_t kSendLevel0 = HashString("SendLevel0");
inline constexpr std::uint32_t kSendLevel1 = HashString("SendLevel1");
inline constexpr std::uint32_t kSendLevel2 = HashString("SendLevel2");
inline constexpr std::uint32_t kSendLevel3 = HashString("SendLevel3");
inline constexpr std::uint32_t kSendLevel4 = HashString("SendLevel4");
inline constexpr std::uint32_t kSendLevel5 = HashString("SendLevel5");
inline constexpr std::uint32_t kSendLevel6 = HashString("SendLevel6");
inline constexpr std::uint32_t kSendLevel7 = HashString("SendLevel7");
inline constexpr std::uint32_t kSendLevel8 = HashString("SendLevel8");
inline constexpr std::uint32_t kSendLevel9 = HashString("SendLevel9");

// Mixers and buses.
inline constexpr std::uint32_t kSolo = HashString("Solo");
inline constexpr std::uint32_t kMutualExclusionEnabled = HashString("MutualExclusionEnabled");
inline constexpr std::uint32_t kEffectsReturnNumber = HashString("EffectsReturnNumber");

// Names of the buses and channels the runtime builds itself.
inline constexpr std::uint32_t kMasterBus = HashString("Master Bus");
// Hashed over all fourteen bytes with both spaces; kMasterBus is its ten-byte prefix, and the
// lengths 14 and 10 already give h different starting values.
inline constexpr std::uint32_t kMasterBusBus = HashString("Master Bus Bus");
// A space is an ordinary byte to HashBytes, mixed like any letter.
inline constexpr std::uint32_t kRootControlMixerChannel = HashString("Root Control Mixer Channel");

// Project files: settings and the elements of property lists.
inline constexpr std::uint32_t kProjectSettings = HashString("Project Settings");
inline constexpr std::uint32_t kQueryDef = HashString("QueryDef");
inline constexpr std::uint32_t kLoadPriority = HashString("LoadPriority");
inline constexpr std::uint32_t kProperty = HashString("Property");
// Neither Key nor Value appears in either table of PropertySchema.cpp.
inline constexpr std::uint32_t kKey = HashString("Key");
inline constexpr std::uint32_t kValue = HashString("Value");
inline constexpr std::uint32_t kFloatMap = HashString("FloatMap");
inline constexpr std::uint32_t kStringList = HashString("StringList");

// Loop boxes and their resources.
inline constexpr std::uint32_t kResourceName = HashString("ResourceName");
inline constexpr std::uint32_t kStream = HashString("Stream");
inline constexpr std::uint32_t kPreload = HashString("Preload");
inline constexpr std::uint32_t kOffset = HashString("Offset");
inline constexpr std::uint32_t kResourceStartPosition = HashString("ResourceStartPosition");
inline constexpr std::uint32_t kResourceEndPosition = HashString("ResourceEndPosition");
inline constexpr std::uint32_t kResourceLoopStartPosition = HashString("ResourceLoopStartPosition");
inline constexpr std::uint32_t kResourceLoopEndPosition = HashString("ResourceLoopEndPosition");
inline constexpr std::uint32_t kResourceLoopEnabled = HashString("ResourceLoopEnabled");
// Three bytes, hashed through case 3 like kPan: "Ur" first, then 'l'.
inline constexpr std::uint32_t kUrl = HashString("Url");
// Mixer is in the symbol-only list, so it has no schema kind.
inline constexpr std::uint32_t kMixer = HashString("Mixer");

// Envelopes, repeaters, randomizers and automation clips.
inline constexpr std::uint32_t kAttack = HashString("Attack");
inline constexpr std::uint32_t kRelease = HashString("Release");
inline constexpr std::uint32_t kIntervalMin = HashString("IntervalMin");
inline constexpr std::uint32_t kIntervalMax = HashString("IntervalMax");
inline constexpr std::uint32_t kRepeatsMin = HashString("RepeatsMin");
inline constexpr std::uint32_t kRepeatsMax = HashString("RepeatsMax");
inline constexpr std::uint32_t kImmediate = HashString("Immediate");
inline constexpr std::uint32_t kInfinite = HashString("Infinite");
inline constexpr std::uint32_t kRandomRepeats = HashString("RandomRepeats");
inline constexpr std::uint32_t kRandomInterval = HashString("RandomInterval");
inline constexpr std::uint32_t kPitchVaryMin = HashString("PitchVaryMin");
inline constexpr std::uint32_t kPitchVaryMax = HashString("PitchVaryMax");
inline constexpr std::uint32_t kVolumeVaryMin = HashString("VolumeVaryMin");
inline constexpr std::uint32_t kVolumeVaryMax = HashString("VolumeVaryMax");
inline constexpr std::uint32_t kPanVaryMin = HashString("PanVaryMin");
inline constexpr std::uint32_t kPanVaryMax = HashString("PanVaryMax");
inline constexpr std::uint32_t kAutomationPoints = HashString("AutomationPoints");

// Effect plug-ins.
inline constexpr std::uint32_t kVstParameterList = HashString("VstParameterList");
inline constexpr std::uint32_t kProgramNumber = HashString("ProgramNumber");

// Music: tempo, time line and clip positions.
inline constexpr std::uint32_t kTempo = HashString("Tempo");
inline constexpr std::uint32_t kTempoEnabled = HashString("TempoEnabled");
inline constexpr std::uint32_t kTimeUnitsType = HashString("TimeUnitsType");
inline constexpr std::uint32_t kBeatsPerBar = HashString("BeatsPerBar");
inline constexpr std::uint32_t kBeatsPerBarDenominator = HashString("BeatsPerBarDenominator");
inline constexpr std::uint32_t kCurrentClip = HashString("CurrentClip");
inline constexpr std::uint32_t kTimeLineStartPosition = HashString("TimeLineStartPosition");
inline constexpr std::uint32_t kTimeLineEndPosition = HashString("TimeLineEndPosition");
inline constexpr std::uint32_t kTimeLineLoopStartPosition = HashString("TimeLineLoopStartPosition");
inline constexpr std::uint32_t kTimeLineLoopEndPosition = HashString("TimeLineLoopEndPosition");
inline constexpr std::uint32_t kTimeLineLoopEnabled = HashString("TimeLineLoopEnabled");

// Music: how clips and tracks follow each other.
inline constexpr std::uint32_t kSourceModeSyncEnabled = HashString("SourceModeSyncEnabled");
inline constexpr std::uint32_t kSourceModeSyncSourceMode = HashString("SourceModeSyncSourceMode");
inline constexpr std::uint32_t kSourceModeFadeTime = HashString("SourceModeFadeTime");
inline constexpr std::uint32_t kSourceModeSyncNumerator = HashString("SourceModeSyncNumerator");
inline constexpr std::uint32_t kSourceModeSyncDenominator = HashString("SourceModeSyncDenominator");
inline constexpr std::uint32_t kSourceModeSyncOverride = HashString("SourceModeSyncOverride");
inline constexpr std::uint32_t kMasterModeSyncSourceMode = HashString("MasterModeSyncSourceMode");
inline constexpr std::uint32_t kMasterModeFadeTime = HashString("MasterModeFadeTime");
inline constexpr std::uint32_t kMasterModeSyncNumerator = HashString("MasterModeSyncNumerator");
// The schema table gives this key the string kind, while MasterModeSyncNumerator above is an int.
inline constexpr std::uint32_t kMasterModeSyncDenominator = HashString("MasterModeSyncDenominator");
inline constexpr std::uint32_t kMasterModeSyncOverride = HashString("MasterModeSyncOverride");

// Music: sync keys the data carries and the runtime ignores.
inline constexpr std::uint32_t kSyncSource = HashString("SyncSource");
inline constexpr std::uint32_t kSyncSourceMode = HashString("SyncSourceMode");
inline constexpr std::uint32_t kSyncSlave = HashString("SyncSlave");
inline constexpr std::uint32_t kSyncSlaveMode = HashString("SyncSlaveMode");
inline constexpr std::uint32_t kSyncEnabled = HashString("SyncEnabled");
inline constexpr std::uint32_t kSyncNumerator = HashString("SyncNumerator");
inline constexpr std::uint32_t kSyncDenominator = HashString("SyncDenominator");
inline constexpr std::uint32_t kSourceModeSyncSource = HashString("SourceModeSyncSource");
inline constexpr std::uint32_t kSourceModeSyncSlave = HashString("SourceModeSyncSlave");
inline constexpr std::uint32_t kSourceModeSyncSlaveMode = HashString("SourceModeSyncSlaveMode");
inline constexpr std::uint32_t kMasterModeSyncSource = HashString("MasterModeSyncSource");
inline constexpr std::uint32_t kMasterModeSyncSlave = HashString("MasterModeSyncSlave");
inline constexpr std::uint32_t kMasterModeSyncSlaveMode = HashString("MasterModeSyncSlaveMode");
inline constexpr std::uint32_t kMasterModeSyncEnabled = HashString("MasterModeSyncEnabled");

// Values of the sync modes.
inline constexpr std::uint32_t kFollow = HashString("Follow");
inline constexpr std::uint32_t kRoundTrip = HashString("RoundTrip");
// Pinned by the static_assert below: data may name this mode by its "0x" hex text, so HashBytes
// must keep producing that value. Six bytes: one pass over "Unis", then case 2 for "on".
inline constexpr std::uint32_t kUnison = HashString("Unison");
// Four bytes: one loop pass, no tail.
inline constexpr std::uint32_t kStop = HashString("Stop");

// Values of the time units and grids.
inline constexpr std::uint32_t kSamples = HashString("Samples");
inline constexpr std::uint32_t kMilliseconds = HashString("Milliseconds");
inline constexpr std::uint32_t kSeconds = HashString("Seconds");
inline constexpr std::uint32_t kBeats = HashString("Beats");
inline constexpr std::uint32_t kMarkers = HashString("Markers");
inline constexpr std::uint32_t kMeasures = HashString("Measures");
inline constexpr std::uint32_t kLoopPoints = HashString("LoopPoints");

// Player types and resource types.
inline constexpr std::uint32_t kMixerChannel = HashString("MixerChannel");
// Three bytes, case 3; the schema table gives Bus the string kind.
inline constexpr std::uint32_t kBus = HashString("Bus");
inline constexpr std::uint32_t kLoopBox = HashString("LoopBox");
inline constexpr std::uint32_t kRepeater = HashString("Repeater");
inline constexpr std::uint32_t kRandomizer = HashString("Randomizer");
inline constexpr std::uint32_t kRandomSelector = HashString("RandomSelector");
inline constexpr std::uint32_t kMutualExclusion = HashString("MutualExclusion");
inline constexpr std::uint32_t kEnvelope = HashString("Envelope");
inline constexpr std::uint32_t kAutomationClip = HashString("AutomationClip");
inline constexpr std::uint32_t kParameter = HashString("Parameter");
inline constexpr std::uint32_t kVstEffectPlugin = HashString("VstEffectPlugin");
inline constexpr std::uint32_t kVstInstrumentPlugin = HashString("VstInstrumentPlugin");
inline constexpr std::uint32_t kVstProgram = HashString("VstProgram");
inline constexpr std::uint32_t kTrackPlayer = HashString("TrackPlayer");
inline constexpr std::uint32_t kArrangementClip = HashString("ArrangementClip");
inline constexpr std::uint32_t kArrangement = HashString("Arrangement");
inline constexpr std::uint32_t kSampleResource = HashString("SampleResource");
inline constexpr std::uint32_t kMidiResource = HashString("MidiResource");
// Also pinned by the static_assert. Nine bytes: passes over "Even" and "tCli", then case 1 for
// 'p'.
inline constexpr std::uint32_t kEventClip = HashString("EventClip");

// Kept in index order so kSendLevel[n] is the hash of "SendLevel" followed by digit n. The size
// comes from the initializer, so a key added here is scanned by IsMixParameter too.
inline constexpr std::uint32_t kSendLevel[] = {kSendLevel0, kSendLevel1, kSendLevel2, kSendLevel3, kSendLevel4,
                                               kSendLevel5, kSendLevel6, kSendLevel7, kSendLevel8, kSendLevel9};

// Hashes that authored data carries as numbers ("0x..." text) must stay these.
static_assert(kUnison == 0x800F5602u && kEventClip == 0xBDFB42E6u);

} // namespace Kest::Key

namespace Kest {

// The float parameters that travel down the graph; every other key is configuration.
constexpr bool IsMixParameter(std::uint32_t key) {
    // Example: Key::kSendLevel3 fails these four tests, matches on the fourth pass of the loop and
    // returns true. Key::kTempo fails every test and returns false, although the schema table
    // gives Tempo the float kind, as it gives all fourteen keys tested here.
    if (key == Key::kVolume || key == Key::kPitch || key == Key::kPan || key == Key::kMute) return true;
    for (std::uint32_t send : Key::kSendLevel) {
        if (send == key) return true;
    }
    return false;
}

} // namespace Kest
