// The statistics panel: the occupancy bar's steps, the flying money and permit changes with their sounds and flashes,
// the goal marks and their sounds, the expert's date note and the tutorial's layout flags.
#include <gtest/gtest.h>

#include <string>

#include "core/Conversions.h"
#include "core/TextTable.h"
#include "display/graphics/BitmapFontDrawer.h"
#include "display/graphics/Sprite.h"
#include "display/graphics/Text.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/GroundScroller.h"
#include "game/screens/hud/CityUIScreen.h"
#include "game/screens/hud/StatisticsScreen.h"
#include "game/screens/hud/statistics/StatisticsValues.h"
#include "game/screens/testing/GameScreensFixture.h"
#include "model/city/BankAccount.h"
#include "model/city/CityModel.h"
#include "model/level/BuildLicense.h"
#include "model/level/Level.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TFlyingText.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TParticleEmitter.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {
namespace {

// Fixture over the game screens' fixture: its helpers reach the game's statistics panel, run its
// updates by hand and read its objects by name, so each test edits the city's totals or fires the
// city's events and then checks what the panel shows.
class StatisticsPanelTest : public test::GameScreensTest {
protected:
    StatisticsScreen& Panel() { return *Game().GetHud().GetStatisticsScreen(); }
    // Sets the clock's delta before every Update, so each step is one sixtieth of a second and the
    // tests count time in frames: 60 steps make one second, 570 make nine and a half.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Panel().GetClock().Delta = 1.0f / 60.0f;
            Panel().Update();
        }
    }
    // The model hands the totals out as const; the tests cast that away to set guests, capacity
    // and profit directly, then fire ValuesChanged or let an update run so the panel reads them.
    CityCore::CityInfo& Info() { return const_cast<CityCore::CityInfo&>(City().GetCityModel()->GetCityInfo()); }
    void ValuesChanged() { City().FireEvent(&CityCore::PlayCityEventSink::ValuesChanged, &City()); }
    template <class T>
    T& Object(const wchar_t* name) {
        // Searches nested object lists as well, for an object of type T under this name.
        return *vux::RequireTObjectRecursive<T>(Panel().GetTObjectList(), name);
    }
    std::wstring TextOf(const wchar_t* name) { return Object<vux::TText>(name).GetText()->GetText(); }
    // The bar shows its fill through the visible part of its sprite, so a fill of 0.1 on a 100
    // pixel bar reads 10.
    int BarWidth(const wchar_t* name) { return Object<vux::TImage>(name).GetSprite()->GetVisibleRect().Width(); }
    std::wstring FlyingText(std::size_t i) {
        // The effects come in the order they were added, and at() throws past the end; an effect
        // whose object is not a flying text reads "?", so a wrong kind fails the comparison.
        auto* flying = dynamic_cast<vux::TFlyingText*>(Panel().GetFlyingEffects().at(i)->GetTObject());
        return flying ? flying->GetText()->GetText()->GetText() : L"?";
    }
};

// The cases pin the steps: no guests or no capacity give 0, and a full or overfull house gives
// 1.0; any other share rounds up to one of nine steps from 0.1 to 0.9 (11 of 100 is 0.99 of a
// ninth and shows 0.1, 12 is 1.08 and shows 0.2, and 99 stays at 0.9).
TEST(StatisticsValuesTest, OccupancyStepsByTenths) {
    const struct {
        int guests, capacity;
        float fill;
    } cases[] = {{0, 0, 0.0f},    {5, 0, 0.0f},    {0, 100, 0.0f},  {1, 100, 0.1f},   {11, 100, 0.1f},
                 {12, 100, 0.2f}, {22, 100, 0.2f}, {23, 100, 0.3f}, {55, 100, 0.5f},  {56, 100, 0.6f},
                 {88, 100, 0.8f}, {89, 100, 0.9f}, {99, 100, 0.9f}, {100, 100, 1.0f}, {130, 100, 1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(OccupancyFill(c.guests, c.capacity), c.fill) << c.guests << " of " << c.capacity;
    // The place within the current period of 15: 22.5 is half way through the second, and 30
    // starts the third, so it reads 0.
    EXPECT_FLOAT_EQ(ProfitDayProgress(22.5f, 15.0f), 0.5f);
    EXPECT_FLOAT_EQ(ProfitDayProgress(30.0f, 15.0f), 0.0f);
}

// A loss of 30 gives a next income of zero; year, permits and month are the fixture level's.
TEST_F(StatisticsPanelTest, TheFiguresAndTheOccupancyBarFollowTheCity) {
    Info().GuestCount = 11;
    Info().Capacity = 100;
    Info().Profit = -30;
    ValuesChanged();
    Step();
    EXPECT_EQ(BarWidth(L"OccupancyProgress"), 10) << "0.1 of a 100 pixel bar";
    EXPECT_EQ(TextOf(L"GuestsNow"), L"11");
    EXPECT_EQ(TextOf(L"NextIncome"), vux::FormatMoney(0, false)) << "a loss adds nothing";
    EXPECT_EQ(TextOf(L"CurrentYear"), L"1920");
    EXPECT_EQ(TextOf(L"BuildLicense"), L"3");
    EXPECT_EQ(TextOf(L"CurrentMonth"),
              vux::GetProjectText(L"Screens/Interface/Screens/Statistics/TText/CurrentMonth1"));
    Info().GuestCount = 100;
    ValuesChanged();
    Step();
    EXPECT_EQ(BarWidth(L"OccupancyProgress"), 100);
    Info().Capacity = 0;
    ValuesChanged();
    Step();
    // With no capacity the bar is empty, even with 100 guests.
    EXPECT_EQ(BarWidth(L"OccupancyProgress"), 0);
}

TEST_F(StatisticsPanelTest, ABalanceChangeOfNothingCountsAsEarned) {
    Panel().SetActive(true);
    // Called only to discard what was heard so far, so the next call returns just what the event
    // caused.
    Heard();
    City().GetBankAccount()->FireEvent(&CityCore::BankAccountEventSink::BalanceChanged, City().GetBankAccount().Get(),
                                       CityCore::BalanceChange{0, nullptr});
    const auto heard = Heard();
    EXPECT_TRUE(Contains(heard, "money_earned"));
    EXPECT_FALSE(Contains(heard, "money_spent"));
    ASSERT_EQ(Panel().GetFlyingEffects().size(), 1u);
    EXPECT_EQ(FlyingText(0), vux::FormatMoney(0, true));
    // A zero change is still told, and it counts as earned, yet flies with no leading plus.
    EXPECT_NE(FlyingText(0).front(), L'+');
    City().GetBankAccount()->FireEvent(&CityCore::BankAccountEventSink::BalanceChanged, City().GetBankAccount().Get(),
                                       CityCore::BalanceChange{-40, nullptr});
    EXPECT_TRUE(Contains(Heard(), "money_spent"));
    EXPECT_EQ(FlyingText(1), vux::FormatMoney(-40, true));
    Panel().SetActive(false);
}

TEST_F(StatisticsPanelTest, TheLastPermitFliesMinusOneSoundsAndFlashesInTheZeroFont) {
    Panel().SetActive(true);
    Step();
    CityCore::BuildLicense& license = *City().GetBuildLicense();
    ASSERT_EQ(license.GetAvailable(), 3);
    // Kept to tell the zero font apart from the normal one, and to check its return.
    const auto normalFont = Object<vux::TText>(L"BuildLicense").GetText()->GetDrawer().GetFont();
    Heard();
    ASSERT_TRUE(license.Spend());
    ASSERT_TRUE(license.Spend());
    // Going from three permits to one neither sounds nor flashes; only reaching zero does.
    EXPECT_FALSE(Contains(Heard(), "zero_license"));
    EXPECT_EQ(Panel().GetLicenseFlashCount(), 0);
    ASSERT_TRUE(license.Spend());
    EXPECT_TRUE(Contains(Heard(), "zero_license"));
    ASSERT_EQ(Panel().GetFlyingEffects().size(), 3u);
    EXPECT_EQ(FlyingText(2), L"-1");
    EXPECT_EQ(Panel().GetLicenseFlashCount(), 10) << "ZeroBuildLicenseFlashCount defaults to BankLowFlashCount";
    Step();
    EXPECT_EQ(TextOf(L"BuildLicense"), L"0");
    EXPECT_NE(Object<vux::TText>(L"BuildLicense").GetText()->GetDrawer().GetFont(), normalFont);
    // One flash a second: ten seconds.
    Step(9 * 60 + 30);
    EXPECT_EQ(Panel().GetLicenseFlashCount(), 1);
    Step(40);
    EXPECT_EQ(Panel().GetLicenseFlashCount(), 0);
    EXPECT_EQ(Object<vux::TText>(L"BuildLicense").GetText()->GetDrawer().GetAlpha(), 1.0f);
    // Giving a permit back flies "+1" and brings back the normal font.
    license.Return();
    Step();
    EXPECT_EQ(FlyingText(Panel().GetFlyingEffects().size() - 1), L"+1");
    EXPECT_EQ(Object<vux::TText>(L"BuildLicense").GetText()->GetDrawer().GetFont(), normalFont);
    Panel().SetActive(false);
}

TEST_F(StatisticsPanelTest, GoalMarksSoundOnlyAfterTheLevelsFirstRefresh) {
    Panel().SetActive(true);
    Info().GuestCount = 500;
    Heard();
    // The first Step refreshes the marks without any event, and the goal already shows as done,
    // yet that refresh is silent.
    Step();
    EXPECT_TRUE(Object<vux::TImage>(L"GuestsGoalDone").GetOwnEnabled());
    EXPECT_FALSE(Object<vux::TImage>(L"GuestsGoalUndone").GetOwnEnabled());
    EXPECT_FALSE(Contains(Heard(), "goal_complete")) << "no goal sound at a level's first refresh";
    Info().GuestCount = 1;
    ValuesChanged();
    Step();
    EXPECT_TRUE(Contains(Heard(), "goal_incomplete"));
    Info().GuestCount = 500;
    ValuesChanged();
    Step();
    const auto heard = Heard();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "goal_complete"), 1);
    // A new state starts counting afresh.
    Info().GuestCount = 1;
    // A level change makes the next refresh a first refresh again, so dropping to one guest sounds
    // nothing.
    City().FireEvent(&CityCore::PlayCityEventSink::StateChanged, &City(), CityCore::PlayCityEventSink::kLevelChanged);
    Step();
    EXPECT_FALSE(Contains(Heard(), "goal_incomplete"));
    Panel().SetActive(false);
}

TEST_F(StatisticsPanelTest, TheExpertNoteFluttersFromAMonthBeforeAndVanishesAfterTheDate) {
    // The note works on clones of the panel's two pictures, so the panel's own objects stay as
    // they were.
    vux::RefCounterPtr<vux::TImage> note(dynamic_cast<vux::TImage*>(Object<vux::TImage>(L"ExpertDate").Clone()));
    vux::RefCounterPtr<vux::TImage> animated(dynamic_cast<vux::TImage*>(Object<vux::TImage>(L"ExpertDateAni").Clone()));
    // Default settings: the two-second fade and the half-second swap checked below are theirs.
    ExpertNote expert(*note, *animated, ExpertNoteSettings{});
    const MonthDay june15{6, 15};
    expert.Reset(june15, MonthDay{1, 1});
    const struct {
        MonthDay today;
        bool fluttering, vanishing;
    } days[] = {{{5, 14}, false, false},
                {{5, 15}, false, false},
                {{5, 16}, true, false},
                {{6, 15}, true, false},
                {{6, 16}, false, true}};
    for (const auto& d : days) {
        expert.PlaceDate(june15, d.today);
        EXPECT_EQ(expert.IsFluttering(), d.fluttering) << d.today.month << "/" << d.today.day;
        EXPECT_EQ(expert.IsVanishing(), d.vanishing) << d.today.month << "/" << d.today.day;
    }
    // Vanishing: the shown picture turns and fades out over 2 s, then is hidden.
    expert.Update(1.0f);
    EXPECT_TRUE(expert.IsVanishing());
    expert.Update(1.01f);
    EXPECT_FALSE(expert.IsVanishing());
    EXPECT_FALSE(note->GetOwnEnabled());
    EXPECT_FALSE(animated->GetOwnEnabled());

    // Fluttering swaps the pictures every half second.
    expert.Reset(june15, MonthDay{6, 1});
    ASSERT_TRUE(expert.IsFluttering());
    EXPECT_TRUE(note->GetOwnEnabled());
    expert.Update(0.5f);
    EXPECT_FALSE(note->GetOwnEnabled());
    EXPECT_TRUE(animated->GetOwnEnabled());
    // A game loaded after the date shows no note.
    expert.Reset(june15, MonthDay{7, 2});
    EXPECT_FALSE(note->GetOwnEnabled() || animated->GetOwnEnabled());
}

TEST_F(StatisticsPanelTest, TheTutorialLayoutShowsSkipAndItsDecorationWithoutTheBottomScrollArea) {
    // The order true, false, true checks that every flag follows the mode both ways.
    for (const bool tutor : {true, false, true}) {
        Panel().SetTutorMode(tutor);
        EXPECT_EQ(Object<vux::TButton>(L"SkipTutor").GetOwnEnabled(), tutor);
        EXPECT_EQ(Object<vux::TParticleEmitter>(L"YellowGreen2").GetOwnEnabled(), tutor);
        EXPECT_EQ(Object<vux::TParticleEmitter>(L"YellowGreen1").GetOwnEnabled(), !tutor);
        EXPECT_EQ(Object<vux::TImage>(L"BackgroundTop").GetSprite()->GetPlacement().Translation.x,
                  tutor ? 0.0f : -30.0f);
        // The scroll area is found by name; if it is absent, nothing is checked for it.
        for (const auto& area : Game().GetCityScreen().GetScroller().GetScrollAreas()) {
            if (area.name == L"ScrollAreaBottomNoTutor") {
                EXPECT_EQ(area.enabled, !tutor);
            }
        }
    }
}

} // namespace
} // namespace Tidewell
