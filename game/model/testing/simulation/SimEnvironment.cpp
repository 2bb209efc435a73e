// Setting the framework up for a simulation: a sandboxed program linked to a data directory
#include "model/testing/simulation/SimEnvironment.h"

#include <filesystem>

#include "core/ApplicationDataStorage.h"
#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FrameworkSingleton.h"
#include "core/ResourceLoader.h"
#include "core/testing/ProgramSandbox.h"

namespace CityCore::sim {

SimEnvironment::SimEnvironment(const std::string& dataDirectory, const std::string& userDataHome) {
    // XDG_DATA_HOME must be absolute (a relative one is passed over for the
    // user's own folder), so a relative folder is taken from the current one.
    std::filesystem::path userData;
    if (!userDataHome.empty()) {
        std::error_code error;
        userData = std::filesystem::absolute(userDataHome, error);
        if (error)
            vux::ThrowException(L"Cannot use the user data folder " + vux::Utf8ToWide(userDataHome) + L": " +
                                vux::Utf8ToWide(error.message()));
    }
    vux::DestroyAllSingletons();
    m_sandbox = std::make_unique<vux::test::ProgramSandbox>();
    std::error_code error;
    const std::filesystem::path data = std::filesystem::absolute(dataDirectory, error);
    if (error || !std::filesystem::is_directory(data / "xml"))
        vux::ThrowException(L"Not a data directory (no xml folder): " + vux::Utf8ToWide(dataDirectory));
    std::filesystem::create_directory_symlink(data, m_sandbox->dir.Str("data"), error);
    if (error) vux::ThrowException(L"Cannot link the data directory: " + vux::Utf8ToWide(error.message()));
    m_sandbox->dir.Write("bin/Bayvane.ResourceLoader.xml",
                         "<ResourceLoader><DataDirectory>/../data</DataDirectory></ResourceLoader>");
    if (!userData.empty()) m_sandbox->environment.Set("XDG_DATA_HOME", userData.lexically_normal().string());
    vux::ResourceLoader::Instance().SetLanguageId(L"EN");
    vux::ApplicationDataStorage::Instance().SetLocation(L"Bayvane", L"Simulation");
}

SimEnvironment::~SimEnvironment() {
    vux::DestroyAllSingletons();
    m_sandbox.reset();
}

} // namespace CityCore::sim
