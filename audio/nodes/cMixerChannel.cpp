// Combining a mixer channel's volume, pan, mute, solo and sends into what passes through it
#include "nodes/cMixerChannel.h"

#include <optional>

#include "base/HashString.h"
#include "base/PropertyKeys.h"
#include "base/cPropertySet.h"
#include "nodes/cMixer.h"

namespace Kest {

namespace {
// Ten send-level keys, 0 to 9, all combined like volume.
bool IsSendLevel(std::uint32_t key) {
    static constexpr std::uint32_t kSends[] = {
        Key::kSendLevel0, Key::kSendLevel1, Key::kSendLevel2, Key::kSendLevel3, Key::kSendLevel4,
        Key::kSendLevel5, Key::kSendLevel6, Key::kSendLevel7, Key::kSendLevel8, Key::kSendLevel9,
    };
    for (std::uint32_t send : kSends)
        if (send == key) return true;
    return false;
}

// Authored bools (a "Solo" or "Mute" written as such) count as 0 or 1.
float AsFloat(const tVariant& value) {
    switch (value.GetKind()) {
    case kKindBool:
        return value.GetBool() ? 1.0f : 0.0f;
    case kKindInt:
        return static_cast<float>(value.GetInt());
    default:
        return value.GetFloat();
    }
}

std::optional<float> Lookup(const cPropertySet* set, std::uint32_t key) {
    // Empty when the set is null, the key is absent or its value is empty, so the callers can tell
    // a missing value from 0.
    if (!set) return std::nullopt;
    const tVariant* value = set->Find(key);
    if (!value || value->IsEmpty()) return std::nullopt;
    return AsFloat(*value);
}

} // namespace

// The parent mixer stops the other channels before this one starts; a channel with no mixer parent
// just plays.
int cMixerChannel::Play(std::int64_t time) {
    if (auto* mixer = dynamic_cast<cMixer*>(mParent)) mixer->ExcludeOthers(this, time);
    return cSound::Play(time);
}

// Combines the patch's own value with the one passed from above (mParameters) into
// mEffectiveParameters.
int cMixerChannel::UpdateParameter(std::uint32_t key) {
    const std::optional<float> patch = Lookup(GetPatch(), key);
    const std::optional<float> passed = Lookup(&mParameters, key);

    if (key == Key::kVolume || IsSendLevel(key)) {
        // A missing side counts as 1: passed 0.5 and patch 0.8 give 0.4.
        mEffectiveParameters[key].SetFloat(passed.value_or(1.0f) * patch.value_or(1.0f));
    } else if (key == Key::kPan) {
        // Pan moves away from centre 0.5: passed 0.3 and patch 0.7 give 0.5; nothing clamps it, so
        // 0.9 and 0.9 give 1.3.
        float pan = passed.value_or(0.5f);
        if (patch) pan += *patch - 0.5f;
        mEffectiveParameters[key].SetFloat(pan);
    } else if (key == Key::kMute) {
        // The strip's own mute wins over one passed from above.
        mEffectiveParameters[key].SetFloat(patch ? *patch : passed.value_or(1.0f));
    } else if (key == Key::kSolo) {
        // The passed solo wins over the patch's; with neither, the key is erased rather than set
        // to 0.
        if (passed || patch)
            mEffectiveParameters[key].SetFloat(passed ? *passed : *patch);
        else
            mEffectiveParameters.Erase(key);
    }
    // Keys other than these leave mEffectiveParameters untouched.
    return 0;
}

} // namespace Kest
