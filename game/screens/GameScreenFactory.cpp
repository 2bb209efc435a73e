// The game's own screens, built from their layouts.
#include "game/screens/GameScreenFactory.h"

#include "game/screens/DemolishScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/MainMenuScreen.h"
#include "game/screens/NewspaperScreen.h"
#include "game/screens/SelectGameScreen.h"
#include "game/screens/ShortLoadingScreen.h"
#include "game/screens/StoryScreen.h"
#include "game/screens/tutorial/TutorialGuardScreen.h"
#include "runtime/standard/SlideShowScreen.h"

namespace Tidewell {

// Each Create method allocates with new and hands the screen straight to a RefCounterPtr, which
// owns it from then on. Nothing is cached, so every call gives a separate screen.
vux::RefCounterPtr<ShortLoadingScreen> GameScreenFactory::CreateShortLoading(vux::GameContext& context) {
    return vux::RefCounterPtr<ShortLoadingScreen>(new ShortLoadingScreen(context));
}

vux::RefCounterPtr<MainMenuScreen> GameScreenFactory::CreateMainMenu(vux::ScreenManager& manager,
                                                                     vux::LoadProgress progress) {
    // The LoadProgress arrives by value and is moved on into the constructor.
    return vux::RefCounterPtr<MainMenuScreen>(new MainMenuScreen(manager, std::move(progress)));
}

vux::RefCounterPtr<NewspaperScreen> GameScreenFactory::CreateNewspaper(CityCore::PlayCity& game,
                                                                       vux::ScreenManager& manager,
                                                                       vux::LoadProgress progress) {
    // NewspaperScreen takes the city before the manager, the reverse of this method's own
    // parameter order.
    return vux::RefCounterPtr<NewspaperScreen>(new NewspaperScreen(game, manager, std::move(progress)));
}

vux::RefCounterPtr<GameScreen> GameScreenFactory::CreateGameScreen(vux::ScreenManager& manager,
                                                                   CityCore::PlayCity& game,
                                                                   vux::LoadProgress progress) {
    // GameScreen takes the manager first and the city second. Keep that order if either signature
    // changes.
    return vux::RefCounterPtr<GameScreen>(new GameScreen(manager, game, std::move(progress)));
}

vux::RefCounterPtr<DemolishScreen> GameScreenFactory::CreateDemolishScreen(vux::ScreenManager& manager,
                                                                           Demolisher& demolisher,
                                                                           vux::LoadProgress progress) {
    // The Demolisher is forwarded by reference, not copied, in the same position the factory
    // receives it.
    return vux::RefCounterPtr<DemolishScreen>(new DemolishScreen(manager, demolisher, std::move(progress)));
}

vux::RefCounterPtr<SelectGameScreen> GameScreenFactory::CreateSelectGame(vux::ScreenManager& manager,
                                                                         vux::LoadProgress progress) {
    return vux::RefCounterPtr<SelectGameScreen>(new SelectGameScreen(manager, std::move(progress)));
}

vux::RefCounterPtr<TutorialGuardScreen> GameScreenFactory::CreateTutorialGuard(vux::ScreenManager& manager,
                                                                               GameScreen& gameScreen,
                                                                               vux::LoadProgress progress) {
    // The tutorial screen is handed an already existing GameScreen by reference, so that screen
    // must be built before this call.
    return vux::RefCounterPtr<TutorialGuardScreen>(new TutorialGuardScreen(manager, gameScreen, std::move(progress)));
}

vux::RefCounterPtr<vux::InstructionsScreen> GameScreenFactory::CreateInstructions(vux::GameContext& context) {
    return vux::RefCounterPtr<vux::InstructionsScreen>(new vux::InstructionsScreen(context));
}

vux::RefCounterPtr<vux::SlideShowScreen> GameScreenFactory::CreateIntro(vux::GameContext& context) {
    // The intro's layout path is fixed here, unlike the story layouts, which the caller picks.
    return vux::RefCounterPtr<vux::SlideShowScreen>(new vux::SlideShowScreen(L"framework/Screens/Intro", context));
}

vux::RefCounterPtr<StoryScreen> GameScreenFactory::CreateStory(const std::wstring& layoutPath,
                                                               vux::ScreenManager& manager) {
    // This is the only method without a LoadProgress parameter. The screen receives a
    // default-constructed one instead.
    return vux::RefCounterPtr<StoryScreen>(new StoryScreen(layoutPath, manager, vux::LoadProgress()));
}

} // namespace Tidewell
