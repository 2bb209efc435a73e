// The values of the global defaults, by key
#include "system/GlobalDefaults.h"

#include "base/HashString.h"
#include "base/PropertyKeys.h"
#include "base/cPropertySet.h"

namespace Kest {

namespace {

// Gives every listed key the same bool, stored under the hash of its name; the three helpers below
// differ only in the setter they call.
void SetBools(cPropertySet& set, std::initializer_list<const char*> keys, bool value) {
    for (const char* key : keys) set[HashString(key)].SetBool(value);
}

void SetInts(cPropertySet& set, std::initializer_list<const char*> keys, int value) {
    for (const char* key : keys) set[HashString(key)].SetInt(value);
}

void SetFloats(cPropertySet& set, std::initializer_list<const char*> keys, double value) {
    for (const char* key : keys) set[HashString(key)].SetFloat(value);
}

void SetStrings(cPropertySet& set, std::initializer_list<const char*> keys, const char* value) {
    for (const char* key : keys) set[HashString(key)].SetString(value);
}

} // namespace

void BuildGlobalDefaults(cPropertySet& d) {
    // "Mute" is a bool here although nodes read it as a float pass factor:
    // its raw 0 reads as 0.0f, which is why nodes treat a missing Mute as 1.0.
    SetBools(d, {"Expanded", "Enabled", "Live", "Mute", "Solo"}, false);
    // Volume and pitch are set as floats, like every level and range bound below.
    SetFloats(d, {"Volume"}, 1.0);
    SetFloats(d, {"Pan"}, 0.5);
    SetFloats(d, {"Pitch"}, 0.0);
    SetFloats(d,
              {"SendLevel0", "SendLevel1", "SendLevel2", "SendLevel3", "SendLevel4", "SendLevel5", "SendLevel6",
               "SendLevel7", "SendLevel8", "SendLevel9"},
              1.0);
    SetFloats(d, {"FloatMinimum", "FloatTransformMinimum"}, 0.0);
    SetFloats(d, {"FloatMaximum", "FloatTransformMaximum", "FloatArgument", "FloatDefault"}, 1.0);
    // The output bus is stored as an int holding the value of Key::kMasterBus.
    SetInts(d, {"OutputBusMixerChannel"}, static_cast<int>(Key::kMasterBus));
    SetFloats(d, {"Attack", "Decay", "Sustain", "Release"}, 0.0);
    SetInts(d, {"IntervalMin"}, 0);
    // Intervals run from 0 to 1000 as ints, while repeats have equal bounds of 1.
    SetInts(d, {"IntervalMax"}, 1000);
    SetInts(d, {"RepeatsMin", "RepeatsMax"}, 1);
    SetInts(d, {"MidiChannel"}, 0);
    // Each vary range has equal minimum and maximum, so by default it has no width: pitch at 0.0,
    // volume at 1.0, pan at 0.5.
    SetFloats(d, {"PitchVaryMin", "PitchVaryMax"}, 0.0);
    SetFloats(d, {"VolumeVaryMin", "VolumeVaryMax"}, 1.0);
    SetFloats(d, {"PanVaryMin", "PanVaryMax"}, 0.5);
    // Steps and Color get the same int value.
    SetInts(d, {"Steps", "Color"}, 0x919BC3);
    SetInts(d, {"TimeUnitsType"}, 0);
    SetFloats(d, {"Tempo"}, 120.0);
    SetBools(d, {"TempoEnabled"}, false);
    SetInts(d, {"BeatsPerBar", "BeatsPerBarDenominator"}, 4);
    // Start and loop start positions of both timeline and resource begin at 0.
    SetInts(
        d, {"TimeLineStartPosition", "ResourceStartPosition", "TimeLineLoopStartPosition", "ResourceLoopStartPosition"},
        0);
    // 120 seconds at 44100 frames per second.
    SetInts(d, {"TimeLineEndPosition", "ResourceEndPosition"}, 5292000);
    // Loop ends are -1, unlike the 5292000 of the play ends above.
    SetInts(d, {"TimeLineLoopEndPosition", "ResourceLoopEndPosition"}, -1);
    SetBools(d,
             {"TimeLineLoopEnabled", "ResourceLoopEnabled", "MutualExclusionEnabled", "Stream", "Preload", "Override",
              "MasterModeSyncOverride", "SourceModeSyncOverride"},
             false);
    // Sync is enabled for both master and source modes while its overrides stay false.
    SetBools(d, {"MasterModeSyncEnabled", "SourceModeSyncEnabled"}, true);
    SetInts(d, {"MasterModeSyncNumerator", "SourceModeSyncNumerator"}, 1);
    // These sync settings are strings, not ints or bools.
    SetStrings(d, {"MasterModeSyncDenominator", "SourceModeSyncDenominator"}, "Measures");
    SetStrings(d, {"MasterModeSyncSlave", "SourceModeSyncSlave"}, "None");
    SetStrings(d, {"MasterModeSyncSlaveMode", "SourceModeSyncSlaveMode"}, "Stop");
    SetStrings(d, {"MasterModeSyncSource", "SourceModeSyncSource"}, "CurrentArrangement");
    SetStrings(d, {"MasterModeSyncSourceMode", "SourceModeSyncSourceMode"}, "Stop");
    // The last group of flags is all false.
    SetBools(d, {"Immediate", "Infinite", "Random", "RandomInterval", "RandomRepeats"}, false);
}

} // namespace Kest
