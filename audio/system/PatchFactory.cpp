// The table of player types and the objects they create, plus creators added by tests
#include "system/PatchFactory.h"

#include <map>

#include "base/HashString.h"
#include "base/PropertyKeys.h"
#include "graph/PatchHolder.h"
#include "music/Arrangement.h"
#include "music/ClipPlayer.h"
#include "music/TrackPlayer.h"
#include "nodes/cBus.h"
#include "nodes/cMixer.h"
#include "nodes/cMixerChannel.h"
#include "sounds/AutomationClip.h"
#include "sounds/Envelope.h"
#include "sounds/EventParameter.h"
#include "sounds/LoopBox.h"
#include "sounds/MutualExclusion.h"
#include "sounds/RandomSelector.h"
#include "sounds/Randomizer.h"
#include "sounds/Repeater.h"
#include "vst/VstProgram.h"

namespace Kest {

namespace {

// Creates one default-constructed object of type T as an owning holder.
template <class T>
std::unique_ptr<cIPatchHolder> Make() {
    return std::make_unique<T>();
}

// Pairs a player type hash with the creator it uses.
struct cPlayerType {
    std::uint32_t hash;
    tPatchCreator creator;
};

// Searched in order and the first match wins; the three VST keys share one creator.
const cPlayerType kPlayerTypes[] = {
    {Key::kMixer, &Make<cMixer>},
    {Key::kMixerChannel, &Make<cMixerChannel>},
    {Key::kBus, &Make<cBus>},
    {Key::kLoopBox, &Make<cLoopBox>},
    {Key::kRepeater, &Make<cRepeater>},
    {Key::kRandomizer, &Make<cRandomizer>},
    {Key::kRandomSelector, &Make<cRandomSelector>},
    {Key::kMutualExclusion, &Make<cMutualExclusion>},
    {Key::kEnvelope, &Make<cEnvelope>},
    {Key::kAutomationClip, &Make<cAutomationClip>},
    {Key::kParameter, &Make<cEventParameter>},
    {Key::kVstEffectPlugin, &Make<cVstProgram>},
    {Key::kVstInstrumentPlugin, &Make<cVstProgram>},
    {Key::kVstProgram, &Make<cVstProgram>},
    {Key::kTrackPlayer, &Make<cTrackPlayer>},
    {Key::kArrangementClip, &Make<cClipPlayer>},
    {Key::kArrangement, &Make<cArrangement>},
};

// The resource types.
constexpr std::uint32_t kResourceTypes[] = {Key::kSampleResource, Key::kMidiResource, Key::kEventClip};

// Made on first use; creators added here are searched before the built-in table, so one overrides
// a built-in entry with the same hash.
std::map<std::uint32_t, tPatchCreator>& AddedCreators() {
    static std::map<std::uint32_t, tPatchCreator> creators;
    return creators;
}

} // namespace

int CreatePatchObject(std::uint32_t playerTypeHash, std::unique_ptr<cIPatchHolder>& object) {
    // Reset first, so on any nonzero status the object is null.
    object.reset();
    auto added = AddedCreators().find(playerTypeHash);
    if (added != AddedCreators().end()) {
        object = added->second();
        return 0;
    }
    for (const cPlayerType& type : kPlayerTypes) {
        if (type.hash == playerTypeHash) {
            object = type.creator();
            return 0;
        }
    }
    // A resource type gives status 3 and no object; any other unknown hash gives 11.
    for (std::uint32_t resource : kResourceTypes)
        if (resource == playerTypeHash) return 3;
    return 11;
}

void SetPatchCreator(std::uint32_t playerTypeHash, tPatchCreator creator) {
    // A null creator removes the added one, letting a built-in entry for that hash apply again.
    if (creator)
        AddedCreators()[playerTypeHash] = creator;
    else
        AddedCreators().erase(playerTypeHash);
}

} // namespace Kest
