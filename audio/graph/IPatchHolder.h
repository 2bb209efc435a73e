#pragma once
// The interface of anything configured by one patch of a loaded project

#include <cstdint>

#include "base/cPropertySet.h"
#include "base/tVariant.h"

namespace Kest {

// Something configured by one patch of a loaded project: sound nodes, event
// parameters, automation clips, effect programs.
class cIPatchHolder {
public:
    virtual ~cIPatchHolder() = default;
    virtual int SetPatch(const cPropertySet* patch) = 0;
    virtual const cPropertySet* GetPatch() const = 0;
    // Hands the patch's current value of the key (empty when missing) to HandleParameterChange.
    virtual int RefreshProperty(uint32_t key, bool notify) = 0;
    virtual int HandleParameterChange(uint32_t key, const tVariant& value, bool notify) = 0;
    virtual bool IsPropertyIgnored(uint32_t key) = 0;
    virtual void OnBeginSetPatch() = 0;
    virtual void OnEndSetPatch() = 0;
};

} // namespace Kest
