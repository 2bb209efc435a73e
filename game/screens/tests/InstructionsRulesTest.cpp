// The instructions' figures of the money rules are the product's own: the seconds between two paydays and the tax
// the year's end takes, in English and German.
#include <gtest/gtest.h>

#include <string>

#include "core/Conversions.h"
#include "core/ResourceLoader.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/TextTable.h"

// After the screen's header, which it needs.
#include "game/screens/testing/ProductPictureFixture.h"

namespace Tidewell {
namespace {

class InstructionsRulesTest : public test::ProductPictureTest {};

TEST_F(InstructionsRulesTest, TheGoalsPageNamesThePaydayAndTheTaxOfTheData) {
    const vux::RefCounterPtr<vux::SettingsNode> project = vux::GetProjectSettings();
    const float payday = vux::ReadSettingValue<float>(*project, L"GameParameters/Gameplay/DayDuration", 0.0f);
    const int tax = vux::ReadSettingValue<int>(*project, L"GameParameters/Gameplay/TaxPercentRate", 0);
    ASSERT_GT(payday, 0.0f);
    ASSERT_GT(tax, 0);
    // Whole seconds and percent, each bound to its unit by a no-break space.
    const std::wstring seconds = std::to_wstring(static_cast<int>(payday)) + L"\u00A0";
    const std::wstring percent = std::to_wstring(tax) + L"\u00A0%";
    ASSERT_EQ(static_cast<float>(static_cast<int>(payday)), payday) << "the text names whole seconds";
    for (const wchar_t* language : {L"EN", L"DE"}) {
        vux::ResourceLoader::Instance().SetLanguageId(language);
        const std::wstring body = vux::GetText(L"Screens/Instructions/Goals/Body");
        EXPECT_NE(body.find(seconds), std::wstring::npos) << vux::WideToUtf8(language) << ": " << vux::WideToUtf8(body);
        EXPECT_NE(body.find(percent), std::wstring::npos) << vux::WideToUtf8(language) << ": " << vux::WideToUtf8(body);
    }
}

} // namespace
} // namespace Tidewell
