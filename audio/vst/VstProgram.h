#pragma once

#include <cstdint>
#include <memory>

#include "base/cPropertySet.h"
#include "base/cString.h"
#include "base/cStringSet.h"
#include "graph/PatchHolder.h"
#include "vst/VstPlugin.h"

namespace Kest {

// A program of an effect plug-in: which plug-in file ("Url", inside the data
// folder), which program and which parameter values. Owns the hosted plug-in.
class cVstProgram : public cPatchHolder {
public:
    int HandleParameterChange(uint32_t key, const tVariant& value, bool notify) override;
    void OnEndSetPatch() override;

    // 0 with the plug-in, or 2 when none was created.
    int GetPlugin(KestVst::cVstPlugin*& plugin) const;
    void ApplyVstParameters();

    int32_t GetProgramNumber() const { return mProgramNumber; }
    const cString& GetUrl() const { return mUrl; }

private:
    int32_t mProgramNumber = -1;
    cString mUrl;
    std::unique_ptr<KestVst::cVstPlugin> mPlugin;
    cFloatMap mParameterValues;
    const cFloatMap* mParameterSource = nullptr;
};

} // namespace Kest
