#pragma once
// Helpers of the effect plug-in tests: copying a built plug-in into place and reading its state

#include <filesystem>
#include <string>

#include "TestGainState.h"
#include "VstEffectRecord.h"
#include "vst/VstPlugin.h"

namespace Kest::test {

// Copies a built test plug-in into a folder (plug-ins load only from the data folder).
inline std::filesystem::path CopyPlugin(const std::filesystem::path& folder, const char* builtPath,
                                        const std::string& name) {
    const std::filesystem::path target = folder / name;
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(builtPath, target, std::filesystem::copy_options::overwrite_existing);
    return target;
}

// What the test gain plug-in recorded about the host's requests.
inline KestVstTest::TestGainState* GainState(const KestVst::cVstPlugin& plugin) {
    return plugin.GetEffect() ? static_cast<KestVstTest::TestGainState*>(plugin.GetEffect()->object) : nullptr;
}

} // namespace Kest::test
