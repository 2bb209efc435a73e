// What the level-lost popup says about a lost year, on the product's level 1 and texts: every missed goal with what
// was reached and what was asked, and nothing about the goals that were met.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Conversions.h"
#include "core/FrameworkSingleton.h"
#include "core/ResourceLoader.h"
#include "core/TextTable.h"
#include "core/testing/DataFixture.h"
#include "game/screens/popups/LevelLostScreen.h"
#include "model/city/BankAccount.h"
#include "model/city/CityModel.h"
#include "model/level/Level.h"
#include "model/play/PlayCity.h"

namespace Tidewell {
namespace {

class LevelLostGoalsTest : public vux::test::ProgramFolderTest {
protected:
    LevelLostGoalsTest() {
        std::filesystem::create_directory_symlink(BAYVANE_SOURCE_DATA_DIR, m_program.Path("product"));
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/product</DataDirectory></ResourceLoader>");
        ResetLoader();
    }
    ~LevelLostGoalsTest() override { vux::DestroyAllSingletons(); }
};

TEST_F(LevelLostGoalsTest, EveryMissedGoalIsNamedWithWhatWasReachedAndWhatWasAsked) {
    vux::ResourceLoader::Instance().SetLanguageId(L"EN");
    const vux::RefCounterPtr<CityCore::PlayCity> city(new CityCore::PlayCity(false));
    CityCore::Level& level = *city->GetLevel();
    ASSERT_EQ(level.GetLevelIndex(), 1);
    CityCore::CityInfo& info = const_cast<CityCore::CityInfo&>(city->GetCityModel()->GetCityInfo());
    const std::int64_t bankGoal = level.GetBankAccountGoal();
    const int guestsGoal = level.GetGuestsGoal();
    ASSERT_GT(bankGoal, 3840);
    ASSERT_GT(guestsGoal, 0);

    // The bank short of its goal, the guests and stars met: only the bank is named.
    city->GetBankAccount()->SetBalance(3840, nullptr);
    info.GuestCount = guestsGoal;
    info.Attractivity = 100.0f;
    const std::wstring bankLine =
        L"Bank account: " + vux::FormatMoney(3840, false) + L" of " + vux::FormatMoney(bankGoal, false);
    const std::wstring lines = LevelLostScreen::DescribeMissedGoals(*city);
    EXPECT_EQ(lines.substr(0, lines.find(L'\n')), bankLine) << vux::WideToUtf8(lines);
    EXPECT_EQ(lines.find(L"Guests"), std::wstring::npos) << vux::WideToUtf8(lines);
    EXPECT_EQ(lines.find(L"Attractiveness"), std::wstring::npos) << vux::WideToUtf8(lines);

    // Guests missed as well: both, one line each, in the statistics panel's order.
    info.GuestCount = guestsGoal - 5;
    const std::wstring guestsLine =
        L"Guests: " + std::to_wstring(guestsGoal - 5) + L" of " + std::to_wstring(guestsGoal);
    EXPECT_EQ(LevelLostScreen::DescribeMissedGoals(*city).rfind(guestsLine + L"\n" + bankLine, 0), 0u);

    // Every goal met: nothing but the to-dos may be left to name.
    city->GetBankAccount()->SetBalance(bankGoal, nullptr);
    info.GuestCount = guestsGoal;
    const std::wstring met = LevelLostScreen::DescribeMissedGoals(*city);
    EXPECT_EQ(met.find(L"Bank"), std::wstring::npos) << vux::WideToUtf8(met);
    EXPECT_EQ(met.find(L"Guests"), std::wstring::npos) << vux::WideToUtf8(met);
    EXPECT_EQ(met.find(L'?'), std::wstring::npos) << "every line has its text: " << vux::WideToUtf8(met);
}

} // namespace
} // namespace Tidewell
