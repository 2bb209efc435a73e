// Tests of the simulation's sandboxed program: where a run keeps its player data
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/ApplicationDataStorage.h"
#include "core/Conversions.h"
#include "model/testing/simulation/SimEnvironment.h"
#include "testing/TempFolder.h"

namespace CityCore {
namespace {

// Works in another folder while it lives.
class CurrentFolderGuard {
public:
    explicit CurrentFolderGuard(const std::filesystem::path& folder) : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolderGuard() { std::filesystem::current_path(m_previous); }
    CurrentFolderGuard(const CurrentFolderGuard&) = delete;
    CurrentFolderGuard& operator=(const CurrentFolderGuard&) = delete;

private:
    std::filesystem::path m_previous;
};

TEST(SimEnvironmentTest, ARelativeUserDataFolderIsTakenFromTheCurrentFolder) {
    bayvane::test::TempFolder dir;
    const CurrentFolderGuard here(dir.Path());
    const sim::SimEnvironment environment(BAYVANE_SOURCE_DATA_DIR, "towns/A");
    const std::string userData = vux::WideToUtf8(vux::ApplicationDataStorage::Instance().GetPath(L"UserData"));
    EXPECT_EQ(userData.rfind(dir.Str("towns/A") + "/", 0), 0u) << userData;
}

} // namespace
} // namespace CityCore
