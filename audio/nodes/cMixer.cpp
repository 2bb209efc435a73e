// Passing a mixer's parameters to its children, and mutual exclusion of its channels
#include "nodes/cMixer.h"

#include "base/HashString.h"
#include "base/PropertyKeys.h"
#include "nodes/cMixerChannel.h"

namespace Kest {

namespace {}

bool cMixer::IsPlaying() {
    // Only the children count: a mixer plays while any of them does, even
    // when it was never played itself.
    for (cSound* child : mChildren)
        if (child && child->IsPlaying()) return true;
    return false;
}

int cMixer::SetParameter(std::uint32_t key, float value, bool notify) {
    cSound::SetParameter(key, value, notify);
    if (notify) {
        const float effective = mEffectiveParameters.Get(key).GetFloat();
        for (cSound* child : mChildren)
            if (child) child->SetParameter(key, effective, true);
    }
    return 0;
}

int cMixer::RemoveParameter(std::uint32_t key, bool notify) {
    cSound::RemoveParameter(key, notify);
    if (notify) {
        for (cSound* child : mChildren)
            if (child) child->RemoveParameter(key, true);
    }
    return 0;
}

int cMixer::InheritParameters() {
    cSound::InheritParameters();
    for (cSound* child : mChildren)
        if (child) child->InheritParameters();
    return 0;
}

int cMixer::HandleParameterChange(std::uint32_t key, const tVariant& value, bool notify) {
    if (key == Key::kMutualExclusionEnabled) {
        mExclusive = value.GetBool();
        return 0;
    }
    return cSound::HandleParameterChange(key, value, notify);
}

void cMixer::ExcludeOthers(cMixerChannel* channel, std::int64_t time) {
    if (!mExclusive || channel == mCurrentChannel) return;
    for (cSound* child : mChildren)
        if (child && child != channel) child->Stop(time);
    mCurrentChannel = channel;
}

} // namespace Kest
