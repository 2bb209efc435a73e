#pragma once
// A program of an effect plug-in: its file, program number and parameter values; owns the plug-in

#include <cstdint>
#include <memory>

#include "base/cPropertySet.h"
#include "base/cString.h"
#include "base/cStringSet.h"
#include "graph/PatchHolder.h"
#include "nodes/cIEffectProgram.h"
#include "vst/VstPlugin.h"

namespace Kest {

// A program of an effect plug-in: which plug-in file ("Url", inside the data
// folder), which program and which parameter values. Owns the hosted plug-in.
class cVstProgram : public cPatchHolder, public cIEffectProgram {
public:
    int HandleParameterChange(uint32_t key, const tVariant& value, bool notify) override;
    void OnEndSetPatch() override;

    // 0 with the plug-in, or 2 when none was created.
    int GetVstPlugin(KestVst::cVstPlugin*& plugin) const;
    // For effects chains: 0 only with a working effect, so a plug-in that did
    // not load contributes nothing.
    int GetPlugin(KestVst::cIEffectProcessor*& plugin) override;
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
