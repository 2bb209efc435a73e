#pragma once
// One hosted effect plug-in: its library, effect record and parameter names, run in a bus's chain

#include <cstdint>
#include <map>
#include <memory>

#include "VstEffectRecord.h"
#include "base/cString.h"
#include "mix/IEffectProcessor.h"
#include "vst/VstPluginLoader.h"

namespace KestVst {

// One hosted effect plug-in: its library, its effect record and the names of
// its parameters. Runs in a bus's effects chain.
class cVstPlugin : public cIEffectProcessor {
public:
    cVstPlugin() = default;
    ~cVstPlugin() override;
    cVstPlugin(const cVstPlugin&) = delete;
    cVstPlugin& operator=(const cVstPlugin&) = delete;

    // Loads the library at `path` (already checked by the caller), takes its
    // effect, opens it at 44100 Hz on program 0. 2 when the library, its entry
    // or its record is unusable; the plug-in then has no effect.
    int Load(const Kest::cString& path);
    int SetProgram(int32_t program);
    void BuildParameterMap();
    // 0 with the index of the parameter whose name hashes to `nameHash`, else 2.
    int FindParameter(uint32_t nameHash, int32_t& index) const;
    void SetPluginParameter(int32_t index, float value);

    // Replacing processing; tells the plug-in a larger block size first.
    void Process(float** inputs, float** outputs, int32_t frames) override;

    bool HasEffect() const { return mEffect != nullptr; }
    KestVstAbi::AEffect* GetEffect() const { return mEffect; }
    int32_t GetBlockSize() const { return mBlockSize; }

    // What the runtime answers a plug-in's requests.
    static KestVstAbi::tIntPtr HostCallback(KestVstAbi::AEffect* effect, int32_t opcode, int32_t index,
                                            KestVstAbi::tIntPtr value, void* ptr, float opt);

private:
    KestVstAbi::tIntPtr Dispatch(int32_t opcode, int32_t index = 0, KestVstAbi::tIntPtr value = 0, void* ptr = nullptr,
                                 float opt = 0.0f);
    void Release();

    std::unique_ptr<cVstPluginLoader> mLoader;
    KestVstAbi::tEntry mEntry = nullptr;
    KestVstAbi::AEffect* mEffect = nullptr;
    std::map<uint32_t, int32_t> mParameters;
    int32_t mBlockSize = 0;
};

} // namespace KestVst
