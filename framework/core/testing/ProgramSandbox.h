#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ApplicationDataStorage.h"
#include "core/DebugLog.h"
#include "core/FilePath.h"
#include "core/FrameworkSingleton.h"
#include "core/testing/TempDirectory.h"

namespace vux::testing {

// Puts the program at <temp>/bin/Bayvane and the per-user data folder at
// <temp>/share for the life of the object, with a fresh log and storage.
class ProgramSandbox {
public:
    ProgramSandbox() {
        Remember("HOME");
        Remember("XDG_DATA_HOME");
        std::filesystem::create_directories(dir.Path("bin"));
        ::setenv("XDG_DATA_HOME", dir.Path("share").c_str(), 1);
        MoveProgram("bin/Bayvane");
    }
    ~ProgramSandbox() {
        ResetLogAndStorage();
        OverrideModulePath(L"");
        for (const auto& [name, value] : m_saved) {
            if (value.has_value())
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    ProgramSandbox(const ProgramSandbox&) = delete;
    ProgramSandbox& operator=(const ProgramSandbox&) = delete;

    // The program file's place, relative to the sandbox; starts a fresh log and storage.
    void MoveProgram(const std::string& relative) {
        ResetLogAndStorage();
        OverrideModulePath(dir.WPath(relative));
    }

    // Destroys the log (closing its files) and then the storage.
    static void ResetLogAndStorage() {
        impl::UnregisterSingleton(SingletonHolderT<DebugLog>::Holder());
        impl::UnregisterSingleton(SingletonHolderT<ApplicationDataStorage>::Holder());
    }

    TempDirectory dir;

private:
    void Remember(const std::string& name) {
        const char* value = std::getenv(name.c_str());
        m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

} // namespace vux::testing
