// The fixed table of property keys and symbol-only names, and the schema registered from it
#include "base/PropertySchema.h"

#include <map>

#include "base/HashString.h"
#include "base/cUnhasher.h"

namespace Kest {

namespace {

// Registration order: float keys, then int, bool and string keys.
constexpr tSchemaKey kSchemaKeys[] = {
    // float
    {"Mute", kKindFloat},
    {"Tempo", kKindFloat},
    {"Volume", kKindFloat},
    {"Pan", kKindFloat},
    {"Pitch", kKindFloat},
    {"Attack", kKindFloat},
    {"Decay", kKindFloat},
    {"Sustain", kKindFloat},
    {"Release", kKindFloat},
    {"SendLevel0", kKindFloat},
    {"SendLevel1", kKindFloat},
    {"SendLevel2", kKindFloat},
    {"SendLevel3", kKindFloat},
    {"SendLevel4", kKindFloat},
    {"SendLevel5", kKindFloat},
    {"SendLevel6", kKindFloat},
    {"SendLevel7", kKindFloat},
    {"SendLevel8", kKindFloat},
    {"SendLevel9", kKindFloat},
    {"PitchVaryMin", kKindFloat},
    {"PitchVaryMax", kKindFloat},
    {"VolumeVaryMin", kKindFloat},
    {"VolumeVaryMax", kKindFloat},
    {"PanVaryMin", kKindFloat},
    {"PanVaryMax", kKindFloat},
    {"FloatArgument", kKindFloat},
    {"FloatDefault", kKindFloat},
    {"Quality", kKindFloat},
    {"FloatMinimum", kKindFloat},
    {"FloatMaximum", kKindFloat},
    {"FloatTransformMinimum", kKindFloat},
    {"FloatTransformMaximum", kKindFloat},
    // int
    {"LoadPriority", kKindInt},
    {"Steps", kKindInt},
    {"MinimumUnsigned", kKindInt},
    {"MaximumUnsigned", kKindInt},
    {"Type", kKindInt},
    {"DisplayStartPosition", kKindInt},
    {"DisplayEndPosition", kKindInt},
    {"MasterModeSyncNumerator", kKindInt},
    {"SourceModeSyncNumerator", kKindInt},
    {"MasterModeFadeTime", kKindInt},
    {"SourceModeFadeTime", kKindInt},
    {"SyncNumerator", kKindInt},
    {"BeatsPerBar", kKindInt},
    {"BeatsPerBarDenominator", kKindInt},
    {"Index", kKindInt},
    {"Width", kKindInt},
    {"Height", kKindInt},
    {"Offset", kKindInt},
    {"Length", kKindInt},
    {"TimeLineStartPosition", kKindInt},
    {"TimeLineEndPosition", kKindInt},
    {"CurrentClip", kKindInt},
    {"ResourceStartPosition", kKindInt},
    {"ResourceEndPosition", kKindInt},
    {"ResourceLoopStartPosition", kKindInt},
    {"ResourceLoopEndPosition", kKindInt},
    {"TimeLineLoopStartPosition", kKindInt},
    {"TimeLineLoopEndPosition", kKindInt},
    {"FadeLength", kKindInt},
    {"GridResolution", kKindInt},
    {"TimeUnitsType", kKindInt},
    {"Priority", kKindInt},
    {"IntervalMin", kKindInt},
    {"IntervalMax", kKindInt},
    {"RepeatsMin", kKindInt},
    {"RepeatsMax", kKindInt},
    {"MidiChannel", kKindInt},
    {"Id", kKindInt},
    {"ProgramNumber", kKindInt},
    {"NumPrograms", kKindInt},
    {"NumParameters", kKindInt},
    {"NumInputs", kKindInt},
    {"NumOutputs", kKindInt},
    {"EffectsReturnNumber", kKindInt},
    {"RowNumber", kKindInt},
    {"Color", kKindInt},
    // bool
    {"Live", kKindBool},
    {"Expanded", kKindBool},
    {"ArrangementDetailsExpanded", kKindBool},
    {"TreeNodeExpanded", kKindBool},
    {"MasterModeSyncOverride", kKindBool},
    {"SourceModeSyncOverride", kKindBool},
    {"MasterModeSyncEnabled", kKindBool},
    {"SourceModeSyncEnabled", kKindBool},
    {"SyncEnabled", kKindBool},
    {"HideRepeatsParameters", kKindBool},
    {"TempoEnabled", kKindBool},
    {"ResourceLoopEnabled", kKindBool},
    {"TimeLineLoopEnabled", kKindBool},
    {"Stream", kKindBool},
    {"Preload", kKindBool},
    {"Solo", kKindBool},
    {"Enabled", kKindBool},
    {"Immediate", kKindBool},
    {"MutualExclusionEnabled", kKindBool},
    {"Expand", kKindBool},
    {"Infinite", kKindBool},
    {"Random", kKindBool},
    {"RandomInterval", kKindBool},
    {"RandomRepeats", kKindBool},
    {"DontKillChildren", kKindBool},
    // string
    {"Master", kKindString},
    {"MasterEnable", kKindString},
    {"SyncSource", kKindString},
    {"SyncSlave", kKindString},
    {"SyncSourceMode", kKindString},
    {"MasterModeSyncDenominator", kKindString},
    {"MasterModeSyncSource", kKindString},
    {"MasterModeSyncSourceMode", kKindString},
    {"MasterModeSyncSlave", kKindString},
    {"MasterModeSyncSlaveMode", kKindString},
    {"SourceModeSyncDenominator", kKindString},
    {"SourceModeSyncSlave", kKindString},
    {"SourceModeSyncSource", kKindString},
    {"SourceModeSyncSlaveMode", kKindString},
    {"SourceModeSyncSourceMode", kKindString},
    {"SyncSlaveMode", kKindString},
    {"SyncDenominator", kKindString},
    {"Caption", kKindString},
    {"Name", kKindString},
    {"Parent", kKindString},
    {"SourceUrl", kKindString},
    {"Url", kKindString},
    {"EffectName", kKindString},
    {"VendorString", kKindString},
    {"ProductString", kKindString},
    {"ProgramName", kKindString},
    {"VstPluginName", kKindString},
    {"ParameterName", kKindString},
    {"ParameterLabel", kKindString},
    {"ParameterDisplay", kKindString},
    {"OutputBus", kKindString},
    {"OutputBusMixerChannel", kKindString},
    {"Parameter", kKindString},
    {"Argument", kKindString},
    {"InsertBus", kKindString},
    {"ControllerId", kKindString},
    {"ControllerTarget", kKindString},
    {"AutomationTarget", kKindString},
    {"AutomationController", kKindString},
    {"AutomationObject", kKindString},
    {"Override", kKindString},
    {"This", kKindString},
    {"CurrentSyncSource", kKindString},
    {"PendingSyncSource", kKindString},
    {"Follow", kKindString},
    {"Precede", kKindString},
    {"PlayInUnison", kKindString},
    {"RoundTrip", kKindString},
    {"Fade", kKindString},
    {"Stop", kKindString},
    {"Play", kKindString},
    {"Kill", kKindString},
    {"Start", kKindString},
    {"Cancel", kKindString},
    {"DoNothing", kKindString},
    {"DoNothingOnce", kKindString},
    {"Samples", kKindString},
    {"Beats", kKindString},
    {"Measures", kKindString},
    {"Markers", kKindString},
    {"Milliseconds", kKindString},
    {"Seconds", kKindString},
    {"LoopPoints", kKindString},
    {"UserDefined", kKindString},
    {"PlayerType", kKindString},
    {"ChildName", kKindString},
    {"Exemplar", kKindString},
    {"Resource", kKindString},
    {"ResourceName", kKindString},
    {"SampleResource", kKindString},
    {"MidiResource", kKindString},
    {"ArrangementResource", kKindString},
    {"SampleClip", kKindString},
    {"MidiClip", kKindString},
    {"ArrangementClip", kKindString},
    {"VstEffectPlugin", kKindString},
    {"VstInstrumentPlugin", kKindString},
    {"VstProgram", kKindString},
    {"Bus", kKindString},
    {"WaveMixer", kKindString},
    {"EditList", kKindString},
    {"Track", kKindString},
    {"TrackPlayer", kKindString},
    {"QueryDef", kKindString},
    {"Arrangement", kKindString},
    {"ArrangementPlayer", kKindString},
    {"Session", kKindString},
    {"SessionPlayer", kKindString},
};

// Names the runtime knows without a schema entry.
constexpr const char* kSymbolOnlyNames[] = {
    "AutomationPoints", "VstParameterList",  "ProjectSettings", "MixerChannel",
    "SoundClip",        "CurrentImportTags", "QueryStringList", "QueryStopStringList",
    "SoundList",        "ParameterList",     "ArgumentList",    "AutomationObjectList",
    "InsertEffects",    "Automation",        "TagList",         "Event",
    "Event Track",      "Event Mixer",       "New Arrangement", "AutomationClip",
    "AttackRelease",    "Envelope",          "MutualExclusion", "LoopBox",
    "MidiLoopBox",      "Transform",         "Mixer",           "Repeater",
    "Randomizer",       "RandomSelector",    "Submix",          "Submix Bus",
};

// A function-local static map from name hash to kind, empty until RegisterPropertySchema fills it;
// being a std::map, each lookup is logarithmic in its size. Nothing here locks it, so registering
// or clearing must not run while another thread queries.
std::map<std::uint32_t, std::int32_t>& Schema() {
    static std::map<std::uint32_t, std::int32_t> sSchema;
    return sSchema;
}

} // namespace

// A view of the constexpr table itself, in registration order, with its length taken from the
// array. It lives in static storage, so callers may keep it, and it is available before any
// registration.
std::span<const tSchemaKey> GetSchemaKeys() { return kSchemaKeys; }

// Likewise a view of static storage, independent of the map.
std::span<const char* const> GetSymbolOnlyNames() { return kSymbolOnlyNames; }

void RegisterPropertySchema() {
    auto& schema = Schema();
    // Cleared first so each call starts from an empty map; with try_emplace below, a kind left
    // from an earlier call would otherwise win over the table's.
    schema.clear();
    for (const tSchemaKey& key : kSchemaKeys) {
        // The value AddSymbolFromString returns is the key the map stores, so IsSchemaKey and
        // GetSchemaKind must be asked with that same hash of the name.
        std::uint32_t hash = cUnhasher::AddSymbolFromString(key.name);
        // try_emplace keeps the first entry for a hash: if two names of the table ever produced
        // one hash, the kind of the earlier name, in float, int, bool, string order, would stand
        // and the later one would be ignored.
        schema.try_emplace(hash, key.kind);
    }
    // These names are handed to cUnhasher only and never enter the map, and the hash each call
    // returns is discarded.
    for (const char* name : kSymbolOnlyNames) cUnhasher::AddSymbolFromString(name);
}

// It does not call cUnhasher, so nothing here takes back the symbols that registration added.
void ClearPropertySchema() { Schema().clear(); }

// count on a std::map is 0 or 1; before registration or after ClearPropertySchema every hash
// answers false.
bool IsSchemaKey(std::uint32_t hash) { return Schema().count(hash) != 0; }

// Example: after RegisterPropertySchema, the hash registered for "Tempo" gives kKindFloat and the
// one for "Index" gives kKindInt. A hash the table never registered, or any hash while the map is
// empty, gives kKindNone.
std::int32_t GetSchemaKind(std::uint32_t hash) {
    auto found = Schema().find(hash);
    // Both calls to Schema() reach the same static map, so comparing with its end() is valid.
    return found != Schema().end() ? found->second : kKindNone;
}

// The number of distinct hashes stored, zero before registration or after clearing. It equals the
// table's length only when no two of its names share a hash, since try_emplace ignores repeats.
std::size_t GetSchemaKeyCount() { return Schema().size(); }

} // namespace Kest
