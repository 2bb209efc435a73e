// Picking a random child of the mixer to play, never the one played last
#include "sounds/RandomSelector.h"

#include <algorithm>

#include "base/HashString.h"
#include "nodes/cMixer.h"
#include "sounds/RandomNumbers.h"

namespace Kest {

int cRandomSelector::Play(int64_t time) {
    if (!mEnabled) {
        cSound::Play(time);
        return 0;
    }
    auto* mixer = dynamic_cast<cMixer*>(mChild);
    if (!mixer) return 0;
    const std::vector<cSound*>& children = mixer->GetChildren();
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
