// Loading the program's plug-in from the data folder and applying its program and parameter values
#include "vst/VstProgram.h"

#include "base/FrameworkMessage.h"
#include "base/HashString.h"
#include "base/PropertyKeys.h"
#include "vst/VstPluginPath.h"

namespace Kest {

int cVstProgram::HandleParameterChange(uint32_t key, const tVariant& value, bool) {
    if (key == Key::kUrl) {
        if (mPlugin) return 0;
        mPlugin = std::make_unique<KestVst::cVstPlugin>();
        mUrl = value.Text();
        cString path;
        // Only a file inside the data folder is ever loaded, and nothing while
        // plug-ins are switched off; otherwise the program keeps a plug-in
        // without an effect, which processes nothing.
        if (!KestVst::EffectPluginsSwitchedOn()) {
            ShowFrameworkMessage("TAVO: Effect plug-ins are switched off; '%s' is not loaded\n", mUrl.c_str());
        } else if (KestVst::ResolvePluginPath(mUrl, path) && mPlugin->Load(path) == 0 && mProgramNumber >= 0) {
            mPlugin->SetProgram(mProgramNumber);
        }
    } else if (key == Key::kVstParameterList) {
        const cFloatMap* values = value.GetFloatMap();
        if (values && values != mParameterSource) {
            mParameterValues = *values;
            mParameterSource = values;
        }
    } else if (key == Key::kProgramNumber) {
        mProgramNumber = value.GetInt();
        if (mPlugin) mPlugin->SetProgram(mProgramNumber);
    } else if (!mSettingPatch && mPlugin) {
        int32_t index = -1;
        if (mPlugin->FindParameter(key, index) == 0) mPlugin->SetPluginParameter(index, value.GetFloat());
    }
    return 0;
}

void cVstProgram::OnEndSetPatch() {
    cPatchHolder::OnEndSetPatch();
    ApplyVstParameters();
}

int cVstProgram::GetVstPlugin(KestVst::cVstPlugin*& plugin) const {
    plugin = mPlugin.get();
    return plugin ? 0 : 2;
}

int cVstProgram::GetPlugin(KestVst::cIEffectProcessor*& plugin) {
    plugin = mPlugin && mPlugin->HasEffect() ? mPlugin.get() : nullptr;
    return plugin ? 0 : 2;
}

void cVstProgram::ApplyVstParameters() {
    if (!mPlugin) return;
    for (const auto& [index, v] : mParameterValues) mPlugin->SetPluginParameter(static_cast<int32_t>(index), v);
}

} // namespace Kest
