// The default tutorial played end to end in the headless program on the product's data: a new player follows the
// lessons' texts and arrows with the mouse until the tutorial is over, the saved game remembers that, and the next
// run of the same player starts no lesson.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "game/screens/GameScreen.h"
#include "game/screens/TidewellGame.h"
#include "game/screens/testing/GameExitScript.h"
#include "game/screens/testing/ProductProgramFixture.h"
#include "game/screens/testing/ScreenPaths.h"
#include "game/screens/testing/TutorialPlayer.h"
#include "game/screens/tutorial/TutorialGuardScreen.h"
#include "game/screens/tutorial/runners/TutorLessonRunner.h"
#include "model/city/TutorMode.h"
#include "model/play/PlayCity.h"
#include "runtime/engine/GameEngine.h"
#include "runtime/testing/HeadlessPlatform.h"

namespace Tidewell {
namespace {

using vux::ModalResult;

// Two years of the city, the first ones sped up by the goals lessons, with every building built, painted and
// waited for: a generous bound on the frames of the whole tutorial.
constexpr int kTutorialFrameBudget = 60 * 60 * 25;

std::string Join(const std::vector<std::wstring>& ids) {
    std::string text;
    for (const std::wstring& id : ids) text += (text.empty() ? "" : " ") + vux::WideToUtf8(id);
    return text;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

class TutorialPlayThroughTest : public test::ProductProgramTest {
protected:
    void RunTheGame(vux::test::HeadlessPlatform& platform) {
        game = std::make_unique<TidewellGame>();
        vux::GameEngine engine(platform.Platform());
        engine.Run(*game);
    }
};

TEST_F(TutorialPlayThroughTest, ANewPlayerFollowsEveryLessonToTheEndAndTheNextRunStartsNone) {
    PlayAsANewPlayer(L"Ann");

    std::unique_ptr<test::TutorialPlayer> player;
    std::vector<std::wstring> script;
    headless.Then({"the tutorial played to its end",
                   [&] {
                       if (!player) {
                           if (game->GetTutorialGuard() == nullptr || !exits.IsPlaying()) return false;
                           player = std::make_unique<test::TutorialPlayer>(headless, *game);
                       }
                       return player->Play();
                   },
                   [&] {
                       for (const auto& lesson : game->GetTutorialGuard()->GetLessons())
                           script.push_back(lesson->GetId());
                   },
                   kTutorialFrameBudget});
    headless.Then({"playing after the tutorial", [&] { return exits.IsPlaying(); },
                   [&] {
                       headless.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
                       exits.Leave(GameScreenMenu);
                   },
                   60 * 60});
    RunTheGame(headless);

    ASSERT_TRUE(player) << "the game screen never opened:\n" << headless.Trace().Text();
    EXPECT_EQ(player->GetFailure(), "") << Join(player->GetLog());
    EXPECT_TRUE(headless.ScriptDone()) << Join(player->GetLog());
    EXPECT_TRUE(player->IsOver());
    ASSERT_FALSE(script.empty()) << "the tutorial never ended; lessons seen: " << Join(player->GetSeenLessons()) << "\n"
                                 << Join(player->GetLog());
    // Every lesson of the script ran once, in the script's order, its delays included.
    EXPECT_EQ(Join(player->GetSeenLessons()), Join(script)) << Join(player->GetLog());
    EXPECT_EQ(script.front(), L"welcome");
    EXPECT_EQ(script.back(), L"hint");
    // The first year, played as its lessons say, is won: the lesson of the solved year ran and no year was lost.
    EXPECT_NE(std::find(script.begin(), script.end(), L"solved1"), script.end());
    EXPECT_EQ(headless.Trace().Count("open project/Popups/LevelLost"), 0) << Join(player->GetLog());
    const test::ClickPlacer* placer = player->GetPlacer();
    ASSERT_NE(placer, nullptr);
    EXPECT_EQ(placer->GetPlacements(), placer->GetClicks()) << "every building placed by a click on its cell";
    EXPECT_EQ(placer->GetUnclickedBuildTasks(), 0);
    player.reset();

    // The game saved on the way out knows the tutorial is over.
    game.reset();
    {
        CityCore::PlayCity saved(false);
        EXPECT_EQ(saved.GetTutorMode()->GetLessonId(), CityCore::TutorMode::kTutorOverMarker);
    }

    // The same player's next run continues the saved game without a lesson.
    vux::test::HeadlessPlatform again;
    AnswerTheFirstStart(again);
    test::GameExitScript againExits(again, [this] { return game.get(); });
    again.Answer(test::kMainMenuPath, ModalResult(L"Play"));
    again.Answer(test::kSelectGamePath, ModalResult(L"Continue"));
    int framesWithALesson = 0;
    int framesPlayed = 0;
    again.Then({"a while of play in the continued game",
                [&] {
                    if (!againExits.IsPlaying()) return false;
                    if (game->GetTutorialGuard()->GetRunner() != nullptr) ++framesWithALesson;
                    return ++framesPlayed >= 120;
                },
                [&] {
                    again.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
                    againExits.Leave(GameScreenMenu);
                }});
    RunTheGame(again);
    EXPECT_TRUE(again.ScriptDone()) << again.Trace().Text();
    EXPECT_EQ(framesPlayed, 120);
    EXPECT_EQ(framesWithALesson, 0);
    EXPECT_EQ(again.Trace().Count(std::string("open ") + test::kTutorPanelPath), 0) << "no lesson text";
    game.reset();
}

} // namespace
} // namespace Tidewell
