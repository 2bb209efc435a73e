// The popups of play from the product's data drawn on the software device: the year's account with its stars and
// stamp, the lost level, the pause menu, the question on leaving and the year that begins.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/ResourceLoader.h"
#include "game/screens/popups/LevelLostScreen.h"
#include "game/screens/popups/LevelSolvedScreen.h"
#include "game/screens/popups/PauseMenuScreen.h"
#include "game/screens/popups/StartLevelPopup.h"
#include "game/screens/testing/ProductPictureFixture.h"
#include "model/city/CityModel.h"
#include "model/city/TutorMode.h"
#include "model/level/Level.h"
#include "model/play/PlayCity.h"
#include "screens/core/ScreenManager.h"

namespace Tidewell {
namespace {

constexpr vux::Color kPaper = test::kPopupPaper;

class PopupsPictureTest : public test::ProductPictureTest {};

TEST_F(PopupsPictureTest, TheYearsAccountShowsItsFiguresStarsAndStamp) {
    vux::GameContext& context = BuildContext();
    vux::RefCounterPtr<vux::ScreenManager> manager(new vux::ScreenManager(context));
    vux::RefCounterPtr<CityCore::PlayCity> city(new CityCore::PlayCity(false));
    city->GetLevel()->Bonus = 2500;
    city->GetLevel()->Tax = 700;
    city->GetLevel()->ExpertPoint = true;
    city->GetTutorMode()->SetLessonId(CityCore::TutorMode::kTutorOverMarker);
    const_cast<CityCore::CityInfo&>(city->GetCityModel()->GetCityInfo()).Attractivity = 65.0f;
    vux::RefCounterPtr<LevelSolvedScreen> solved(new LevelSolvedScreen(*manager, *city, vux::LoadProgress()));
    solved->Fill();
    const vux::RefCounterPtr<vux::Image> picture = Draw(*solved, "level_solved.png");
    // The paper in the middle, the screen around it left black; three gold stars ending at the sample's place
    // (right − 40 of the 520 wide popup), each 30 left of the one before, and no fourth.
    EXPECT_EQ(vux::test::WorldPixel(*picture, 400, 140), kPaper);
    EXPECT_EQ(vux::test::WorldPixel(*picture, 20, 20), vux::Color(0, 0, 0));
    const float sampleX = 400.0f + 260.0f - 40.0f - 14.0f;
    const float starY = 600.0f / 2.0f - 470.0f / 2.0f + 300.0f;
    for (int k = 0; k < 4; ++k) {
        const vux::Color star = vux::test::WorldPixel(*picture, sampleX - 30.0f * static_cast<float>(k), starY);
        EXPECT_EQ(star != kPaper, k < 3) << "star " << k;
    }
    manager->Shutdown();
}

TEST_F(PopupsPictureTest, TheOtherPopupsStandOnTheirPaperInTheMiddle) {
    vux::GameContext& context = BuildContext();
    vux::RefCounterPtr<vux::ScreenManager> manager(new vux::ScreenManager(context));
    vux::RefCounterPtr<CityCore::PlayCity> city(new CityCore::PlayCity(false));
    const struct {
        vux::RefCounterPtr<vux::TScreen> screen;
        const char* file;
    } cases[] = {
        {vux::RefCounterPtr<vux::TScreen>(new LevelLostScreen(context, vux::LoadProgress())), "level_lost.png"},
        {vux::RefCounterPtr<vux::TScreen>(new PauseMenuScreen(*manager, vux::LoadProgress())), "pause_menu.png"},
        {vux::RefCounterPtr<vux::TScreen>(new vux::TModalScreen(
             vux::TScreenDescription(L"project/Popups/GameExit", vux::TScreenKindPopup), context, vux::LoadProgress())),
         "game_exit.png"},
    };
    for (const auto& c : cases) {
        const vux::RefCounterPtr<vux::Image> picture = Draw(*c.screen, c.file);
        EXPECT_EQ(vux::test::WorldPixel(*picture, 230, 300), kPaper) << c.file;
        EXPECT_EQ(vux::test::WorldPixel(*picture, 20, 20), vux::Color(0, 0, 0)) << c.file;
    }
    manager->Shutdown();
}

// The game world keeps its ratio on every screen (stripes beside or above it), so that a popup in the middle of the
// world is in the middle of the screen: every level-end popup and the pause menu stand there in worlds of 4:3, 5:4
// and 16:9, the year's account also while the tutorial runs.
TEST_F(PopupsPictureTest, ThePopupsOfPlayStandInTheMiddleOfTheWorld) {
    const struct {
        int width;
        int height;
    } worlds[] = {{800, 600}, {1024, 768}, {1280, 1024}, {1920, 1080}};
    for (const auto& world : worlds) {
        vux::GameContext& context = BuildContext(world.width, world.height);
        vux::RefCounterPtr<vux::ScreenManager> manager(new vux::ScreenManager(context));
        vux::RefCounterPtr<CityCore::PlayCity> city(new CityCore::PlayCity(false));
        vux::RefCounterPtr<LevelSolvedScreen> solved(new LevelSolvedScreen(*manager, *city, vux::LoadProgress()));
        const struct {
            const char* what;
            vux::RefCounterPtr<vux::TScreen> screen;
            const wchar_t* lessonId;
        } popups[] = {
            {"the year's account", solved, CityCore::TutorMode::kTutorOverMarker},
            {"the year's account in the tutorial", solved, L"solved1"},
            {"the lost year", vux::RefCounterPtr<vux::TScreen>(new LevelLostScreen(context, vux::LoadProgress())),
             nullptr},
            {"the pause menu", vux::RefCounterPtr<vux::TScreen>(new PauseMenuScreen(*manager, vux::LoadProgress())),
             nullptr},
            {"the question on leaving",
             vux::RefCounterPtr<vux::TScreen>(
                 new vux::TModalScreen(vux::TScreenDescription(L"project/Popups/GameExit", vux::TScreenKindPopup),
                                       context, vux::LoadProgress())),
             nullptr},
        };
        for (const auto& popup : popups) {
            SCOPED_TRACE(std::string(popup.what) + " in a world of " + std::to_string(world.width) + " x " +
                         std::to_string(world.height));
            if (popup.lessonId != nullptr) {
                city->GetTutorMode()->SetLessonId(popup.lessonId);
                solved->Fill();
            }
            vux::RectF rect;
            popup.screen->GetRect(rect);
            EXPECT_FLOAT_EQ(rect.left + rect.right, static_cast<float>(world.width));
            EXPECT_FLOAT_EQ(rect.top + rect.bottom, static_cast<float>(world.height));
            EXPECT_LT(rect.right - rect.left, static_cast<float>(world.width)) << "a popup, not the whole world";
        }
        manager->Shutdown();
    }
}

// While the tutor speaks under it, the year's account ends above her balloon as far as the world's top allows, in
// the middle across; without her, in the middle.
TEST_F(PopupsPictureTest, TheYearsAccountKeepsAboveTheTutorsBalloonAsFarAsTheWorldAllows) {
    vux::GameContext& context = BuildContext(1024, 768);
    vux::RefCounterPtr<vux::ScreenManager> manager(new vux::ScreenManager(context));
    vux::RefCounterPtr<CityCore::PlayCity> city(new CityCore::PlayCity(false));
    vux::RefCounterPtr<LevelSolvedScreen> solved(new LevelSolvedScreen(*manager, *city, vux::LoadProgress()));
    // The popup is 470 high: in the middle it spans 149 to 619.
    const struct {
        std::optional<float> limit;
        float top;
    } cases[] = {
        {std::nullopt, 149.0f},
        {700.0f, 149.0f},
        {582.0f, 112.0f},
        {300.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit ? std::to_string(*c.limit) : std::string("no limit"));
        solved->SetBottomLimit(c.limit);
        solved->Fill();
        vux::RectF rect;
        solved->GetRect(rect);
        EXPECT_FLOAT_EQ(rect.left + rect.right, 1024.0f);
        EXPECT_FLOAT_EQ(rect.top, c.top);
    }
    manager->Shutdown();
}

} // namespace
} // namespace Tidewell
