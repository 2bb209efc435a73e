#pragma once
// The base of patch holders: binds a patch it does not own, property by property in key order

#include "graph/IPatchHolder.h"

namespace Kest {

// Binds a patch (not owned: the project owns it) by handing every property,
// in key order, to HandleParameterChange.
class cPatchHolder : public cIPatchHolder {
public:
    int SetPatch(const cPropertySet* patch) override;
    const cPropertySet* GetPatch() const override { return mPatch; }
    int RefreshProperty(uint32_t key, bool notify) override;
    bool IsPropertyIgnored(uint32_t) override { return false; }
    void OnBeginSetPatch() override { mSettingPatch = true; }
    void OnEndSetPatch() override { mSettingPatch = false; }

protected:
    const cPropertySet* mPatch = nullptr;
    bool mSettingPatch = false;
};

} // namespace Kest
