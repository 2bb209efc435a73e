// Hosting an effect plug-in: loading and opening it, programs, parameters by name hash, processing
#include "vst/VstPlugin.h"

#include <cstring>

#include "base/FrameworkMessage.h"
#include "base/HashString.h"
#include "mix/EffectsChain.h"

namespace KestVst {

using namespace KestVstAbi;

cVstPlugin::~cVstPlugin() { Release(); }

void cVstPlugin::Release() {
    if (mEffect) {
        Dispatch(kEffMainsChanged, 0, 0);
        Dispatch(kEffClose);
        mEffect = nullptr;
    }
    mEntry = nullptr;
    mParameters.clear();
    mBlockSize = 0;
    mLoader.reset();
}

int cVstPlugin::Load(const Kest::cString& path) {
    Release();
    mLoader = std::make_unique<cVstPluginLoader>();
    if (mLoader->Load(path) != 0) return 2;
    void* entry = mLoader->FindOwnSymbol(kEntryName);
    if (!entry) entry = mLoader->FindOwnSymbol(kLegacyEntryName);
    if (!entry) {
        Kest::ShowFrameworkMessage("TAVO: Effect plug-in '%s' has no entry function\n", path.c_str());
        mLoader.reset();
        return 2;
    }
    mEntry = reinterpret_cast<tEntry>(entry);
    AEffect* effect = mEntry(&cVstPlugin::HostCallback);
    // The record is the plug-in's word only: check it before calling through it.
    const char* fault = nullptr;
    if (!effect)
        fault = "no effect record";
    else if (effect->magic != kEffectMagic)
        fault = "bad magic number";
    else if (!effect->dispatcher || !effect->setParameter || !effect->processReplacing ||
             (effect->flags & kFlagCanReplacing) == 0)
        fault = "no replacing processing";
    else if (effect->numInputs < 0 || effect->numInputs > KestMix::cEffectsChain::kMaxChannels ||
             effect->numOutputs < 0 || effect->numOutputs > KestMix::cEffectsChain::kMaxChannels)
        fault = "too many channels";
    else if (effect->numParams < 0 || effect->numParams > 100000)
        fault = "bad parameter count";
    if (fault) {
        Kest::ShowFrameworkMessage("TAVO: Effect plug-in '%s' refused: %s\n", path.c_str(), fault);
        // A record that passed the magic check is the plug-in's own: let it clean up.
        if (effect && effect->magic == kEffectMagic && effect->dispatcher)
            effect->dispatcher(effect, kEffClose, 0, 0, nullptr, 0.0f);
        mEntry = nullptr;
        mLoader.reset();
        return 2;
    }
    mEffect = effect;
    Dispatch(kEffOpen);
    Dispatch(kEffSetSampleRate, 0, 0, nullptr, 44100.0f);
    Dispatch(kEffSetProgram, 0, 0);
    BuildParameterMap();
    return 0;
}

tIntPtr cVstPlugin::Dispatch(int32_t opcode, int32_t index, tIntPtr value, void* ptr, float opt) {
    return mEffect ? mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt) : 0;
}

tIntPtr cVstPlugin::HostCallback(AEffect*, int32_t opcode, int32_t, tIntPtr, void*, float) {
    switch (opcode) {
    case kHostVersion:
        return 2400;
    case kHostIdle:
    case kHostAutomate: // a plug-in's own parameter change does not travel back into the graph
    default:
        return 0;
    }
}

int cVstPlugin::SetProgram(int32_t program) {
    if (!mEffect) return 2;
    Dispatch(kEffSetProgram, 0, program);
    BuildParameterMap();
    return 0;
}

void cVstPlugin::BuildParameterMap() {
    mParameters.clear();
    if (!mEffect) return;
    const int32_t count = mEffect->numParams;
    for (int32_t i = 0; i < count; ++i) {
        char name[kParamNameBufferSize] = {};
        Dispatch(kEffGetParamName, i, 0, name);
        // A plug-in that fills the whole buffer still leaves a terminated name.
        name[kParamNameBufferSize - 1] = '\0';
        mParameters[Kest::HashString(name)] = i;
    }
}

int cVstPlugin::FindParameter(uint32_t nameHash, int32_t& index) const {
    auto it = mParameters.find(nameHash);
    if (it == mParameters.end()) {
        index = -1;
        return 2;
    }
    index = it->second;
    return 0;
}

void cVstPlugin::SetPluginParameter(int32_t index, float value) {
    if (mEffect && index >= 0 && index < mEffect->numParams) mEffect->setParameter(mEffect, index, value);
}

void cVstPlugin::Process(float** inputs, float** outputs, int32_t frames) {
    if (!mEffect) {
        for (int c = 0; c < 2; ++c) std::memcpy(outputs[c], inputs[c], sizeof(float) * static_cast<size_t>(frames));
        return;
    }
    // The block size told is in bytes of stereo floats, as the plug-ins expect it.
    const int32_t blockSize = frames * 8;
    if (mBlockSize < blockSize) {
        Dispatch(kEffMainsChanged, 0, 0);
        mBlockSize = blockSize;
        Dispatch(kEffSetBlockSize, 0, blockSize);
        Dispatch(kEffMainsChanged, 0, 1);
    }
    mEffect->processReplacing(mEffect, inputs, outputs, frames);
}

} // namespace KestVst
