// Tests of the simulation's sandboxed program: where a run keeps its player data
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/ApplicationDataStorage.h"
#include "core/Conversions.h"
#include "model/testing/simulation/SimEnvironment.h"
#include "testing/CurrentFolderGuard.h"
#include "testing/TempFolder.h"

namespace CityCore {
namespace {

using bayvane::test::CurrentFolderGuard;

TEST(SimEnvironmentTest, ARelativeUserDataFolderIsTakenFromTheCurrentFolder) {
    bayvane::test::TempFolder dir;
    const CurrentFolderGuard here(dir.Path());
    const sim::SimEnvironment environment(BAYVANE_SOURCE_DATA_DIR, "towns/A");
    const std::string userData = vux::WideToUtf8(vux::ApplicationDataStorage::Instance().GetPath(L"UserData"));
    EXPECT_EQ(userData.rfind(dir.Str("towns/A") + "/", 0), 0u) << userData;
}

} // namespace
} // namespace CityCore
