#include "sounds/RandomSelector.h"

#include <algorithm>

#include "base/HashString.h"
#include "graph/GraphKeys.h"
#include "sounds/RandomNumbers.h"

namespace Kest {

namespace {

// Mixers, and the track players and arrangements built on them, group sounds.
bool IsMixerNode(const cSound* node)
{
    const cPropertySet* patch = node ? node->GetPatch() : nullptr;
    if (!patch) return false;
    const uint32_t type = patch->Get(kKeyPlayerType).GetHash();
    return type == HashString("Mixer") || type == HashString("TrackPlayer") || type == HashString("Arrangement");
}

} // namespace

int cRandomSelector::Play(int64_t time)
{
    if (!mEnabled) {
        cSound::Play(time);
        return 0;
    }
    if (!IsMixerNode(mChild)) return 0;
    const std::vector<cSound*>& children = mChild->GetChildren();
    if (children.empty()) return 0;
    if (children.size() == 1) mLastSelected = nullptr;
    // Should every entry be the one played last, the draw below could never end.
    if (std::none_of(children.begin(), children.end(), [&](const cSound* s) { return s != mLastSelected; }))
        mLastSelected = nullptr;
    cSound* chosen = nullptr;
    do {
        chosen = children[RandomNumber() % children.size()];
    } while (chosen == mLastSelected);
    mLastSelected = chosen;
    if (!chosen->IsPlaying()) chosen->Play(time);
    return 0;
}

} // namespace Kest
