// Binding a patch by handing each of its properties to the holder, and refreshing one key
#include "graph/PatchHolder.h"

#include "base/PropertyKeys.h"

namespace Kest {

int cPatchHolder::SetPatch(const cPropertySet* patch) {
    OnBeginSetPatch();
    mPatch = patch;
    if (mPatch) {
        for (const auto& [key, value] : *mPatch) {
            // Identity and tags are not configuration.
            if (key == Key::kTagList || key == Key::kName || key == Key::kPlayerType) continue;
            if (!IsPropertyIgnored(key)) HandleParameterChange(key, value, false);
        }
    }
    OnEndSetPatch();
    return 0;
}

int cPatchHolder::RefreshProperty(uint32_t key, bool notify) {
    const tVariant* value = mPatch ? mPatch->Find(key) : nullptr;
    return HandleParameterChange(key, value ? *value : cPropertySet::EmptyValue(), notify);
}

} // namespace Kest
