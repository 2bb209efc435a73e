// The whole program run headless on the product's own data from its first start.
#include "game/screens/testing/ProductProgramFixture.h"

#include <filesystem>

#include "display/testing/tavo/FakeTavoApi.h"
#include "display/window/KeyboardInput.h"
#include "game/screens/GameScreen.h"
#include "game/screens/hud/CityUIScreen.h"
#include "game/screens/hud/StatisticsScreen.h"
#include "game/screens/testing/ScreenPaths.h"
#include "game/screens/testing/WindowPoints.h"
#include "runtime/engine/ProgramStart.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell::test {

namespace {

// The skip button of the statistics panel while it can be pressed, else null.
vux::TButton* FindSkipButton(const TidewellGame* game) {
    GameScreen* screen = game != nullptr ? game->GetGameScreen() : nullptr;
    StatisticsScreen* statistics = screen != nullptr ? screen->GetHud().GetStatisticsScreen() : nullptr;
    vux::RefCounterPtr<vux::TButton> skip;
    if (statistics == nullptr || !statistics->IsActive() ||
        !vux::FindTObjectRecursive(statistics->GetTObjectList(), L"SkipTutor", skip))
        return nullptr;
    return skip->IsEnabled() ? skip.Get() : nullptr;
}

} // namespace

ProductProgramTest::ProductProgramTest(bool soundHardware) : headless(soundHardware) {
    const std::filesystem::path data = std::filesystem::relative(BAYVANE_SOURCE_DATA_DIR, ProgramFolder());
    WriteData("Bayvane.ResourceLoader.xml",
              "<ResourceLoader><DataDirectory>/" + data.string() + "</DataDirectory></ResourceLoader>");
    vux::StartFramework();
    vux::test::FakeTavoApi::Clear();
    AnswerTheFirstStart(headless);
}

void ProductProgramTest::AnswerTheFirstStart(vux::test::HeadlessPlatform& platform) {
    // The intro plays for seconds at every start; a run of the program is not about it.
    platform.Answer(kIntroPath, vux::ModalResult());
    platform.Answer(kLanguagePath, vux::ModalResult());
    if (platform.HasSoundHardware()) return;
    // A step of its own, so that every later step comes after the warning.
    platform.WhenActive(kMessagePopupPath, [&platform] {
        platform.Answer(kMessagePopupPath, vux::ModalResult(vux::ModalAccepted, std::wstring()));
    });
}

void ProductProgramTest::PlayAsANewPlayer(const std::wstring& name) {
    headless.Answer(kMainMenuPath, vux::ModalResult(L"Play"));
    headless.WhenActive(kNewPlayerPath, [this, name] {
        headless.Type(name);
        headless.PressKey(vux::KeyCodeEnterMain);
    });
    headless.Answer(kStoryIntroPath, vux::ModalResult());
}

void ProductProgramTest::SkipTheTutorial() {
    headless.Then(
        {"until the tutorial can be skipped",
         [this] { return FindSkipButton(game.get()) != nullptr && !headless.Trace().IsActive(kLevelStartPath); },
         [this] {
             const vux::MousePoint point = CentreOf(*FindSkipButton(game.get()), *headless.Context());
             headless.Click(point.X, point.Y, vux::MouseButtonLeft);
         },
         1200});
}

} // namespace Tidewell::test
