// Puts the program and its per-user data folder in a temporary folder for a test, with a fresh log
//
// ProgramSandbox: the program and its per-user data inside a temporary folder for one test.
#pragma once

#include <filesystem>
#include <string>

#include "core/ApplicationDataStorage.h"
#include "core/DebugLog.h"
#include "core/FilePath.h"
#include "core/FrameworkSingleton.h"
#include "testing/EnvironmentGuard.h"
#include "testing/TempFolder.h"

namespace vux::test {

// Puts the program at <temp>/bin/Bayvane and the per-user data folder at
// <temp>/share for the life of the object, with a fresh log and storage.
class ProgramSandbox {
public:
    ProgramSandbox() {
        std::filesystem::create_directories(dir.Path("bin"));
        environment.Set("XDG_DATA_HOME", dir.Str("share"));
        MoveProgram("bin/Bayvane");
    }
    ~ProgramSandbox() {
        ResetLogAndStorage();
        OverrideModulePath(L"");
    }
    ProgramSandbox(const ProgramSandbox&) = delete;
    ProgramSandbox& operator=(const ProgramSandbox&) = delete;

    // The program file's place, relative to the sandbox; starts a fresh log and storage.
    void MoveProgram(const std::string& relative) {
        ResetLogAndStorage();
        OverrideModulePath(dir.Wide(relative));
    }

    // Destroys the log (closing its files) and then the storage.
    static void ResetLogAndStorage() {
        impl::UnregisterSingleton(SingletonHolderT<DebugLog>::Holder());
        impl::UnregisterSingleton(SingletonHolderT<ApplicationDataStorage>::Holder());
    }

    bayvane::test::TempFolder dir;
    // Tests change HOME and the XDG variables through it; all of it comes back with the sandbox.
    bayvane::test::EnvironmentGuard environment;
};

} // namespace vux::test
