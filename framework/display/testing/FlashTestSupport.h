#pragma once
// Test support for the movie plug-in host: the test module's folder posing as the program's, its behaviour
// switches, and movies of its "VXMV" format.

#include <dlfcn.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/FilePath.h"
#include "display/plugin/NPluginPackage.h"

namespace vux::test {

// The switches of the test plug-in (VuxFlashTest_SetKnobs).
enum FlashKnob : int {
    FlashShortWriteReady = 1,
    FlashShortWrite = 2,
    FlashStringSize = 4,
    FlashNoScriptable = 8,
};

// Makes the program appear to live in `folder` (where the test modules are built); restores on exit.
class FlashModuleFolder {
public:
    explicit FlashModuleFolder(const std::string& folder) { OverrideModulePath(Utf8ToWide(folder + "/Bayvane")); }
    ~FlashModuleFolder() { OverrideModulePath(L""); }
    FlashModuleFolder(const FlashModuleFolder&) = delete;
    FlashModuleFolder& operator=(const FlashModuleFolder&) = delete;
};

// Sets the loaded module's switches for its life and clears them on exit.
class FlashKnobs {
public:
    FlashKnobs(impl::NPluginPackage& package, int knobs)
        : m_set(reinterpret_cast<void (*)(int)>(::dlsym(package.GetModule(), "VuxFlashTest_SetKnobs"))) {
        if (m_set) m_set(knobs);
    }
    ~FlashKnobs() {
        if (m_set) m_set(0);
    }
    FlashKnobs(const FlashKnobs&) = delete;
    FlashKnobs& operator=(const FlashKnobs&) = delete;
    bool IsLoaded() const { return m_set != nullptr; }

private:
    void (*m_set)(int);
};

struct TestMovieFrame {
    std::uint8_t rgba[4];
    std::string command; // frame number sent as "gotoFrame" when the frame is entered
};

// A movie of the given frames, padded with zero bytes to `totalSize` when that is larger.
inline std::vector<std::uint8_t> MakeTestMovie(int width, int height, const std::vector<TestMovieFrame>& frames,
                                               std::size_t totalSize = 0) {
    std::vector<std::uint8_t> bytes = {'V', 'X', 'M', 'V'};
    auto put16 = [&bytes](int value) {
        bytes.push_back(static_cast<std::uint8_t>(value & 0xff));
        bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xff));
    };
    put16(width);
    put16(height);
    put16(25);
    put16(static_cast<int>(frames.size()));
    bytes.insert(bytes.end(), 4, 0);
    for (const TestMovieFrame& frame : frames) {
        bytes.insert(bytes.end(), frame.rgba, frame.rgba + 4);
        bytes.push_back(static_cast<std::uint8_t>(frame.command.size()));
        bytes.insert(bytes.end(), frame.command.begin(), frame.command.end());
    }
    if (bytes.size() < totalSize) bytes.resize(totalSize, 0);
    return bytes;
}

} // namespace vux::test
