// The factory of each standard screen: loading, language, menu, message box, high scores, settings, the player popups
// and the credits.
#include "runtime/standard/StandardScreenFactories.h"

#include "runtime/standard/HighScoresScreen.h"
#include "runtime/standard/LanguageScreen.h"
#include "runtime/standard/LoadingScreen.h"
#include "runtime/standard/MenuScreen.h"
#include "runtime/standard/NewPlayerScreen.h"
#include "runtime/standard/SelectPlayerScreen.h"
#include "runtime/standard/SettingsScreen.h"
#include "runtime/standard/SlideShowScreen.h"
#include "screens/core/MessageScreen.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/StandardScreens.h"
#include "screens/core/TModalScreen.h"

namespace vux {

namespace {

// Each factory has the signature the registry expects and hands the new screen straight to a
// RefCounterPtr. This one passes only the manager's context.
RefCounterPtr<Screen> CreateLoadingScreen(ScreenManager& manager, const std::wstring& path, LoadProgress progress) {
    return RefCounterPtr<Screen>(new LoadingScreen(path, manager.GetContext(), progress));
}

RefCounterPtr<Screen> CreateMenuScreen(ScreenManager& manager, const std::wstring& path, LoadProgress progress) {
    // The menu receives the manager itself rather than only its context.
    return RefCounterPtr<Screen>(new MenuScreen(path, manager, progress));
}

RefCounterPtr<Screen> CreateMessageScreen(ScreenManager& manager, const std::wstring& path, LoadProgress progress) {
    // A message screen gets the context, the path and a null third argument.
    return RefCounterPtr<Screen>(new MessageScreen(manager.GetContext(), path, nullptr, progress));
}

RefCounterPtr<Screen> CreateHighScoresScreen(ScreenManager& manager, const std::wstring& path, LoadProgress progress) {
    return RefCounterPtr<Screen>(new HighScoresScreen(manager.GetContext(), path, progress));
}

RefCounterPtr<Screen> CreateNewPlayerScreen(ScreenManager& manager, const std::wstring& path, LoadProgress progress) {
    // Like the menu, the new-player screen is built from the manager itself.
    return RefCounterPtr<Screen>(new NewPlayerScreen(manager, path, progress));
}

RefCounterPtr<Screen> CreateLanguageScreen(ScreenManager& manager, const std::wstring& path, LoadProgress progress) {
    return RefCounterPtr<Screen>(new LanguageScreen(path, manager.GetContext(), progress));
}

RefCounterPtr<Screen> CreateSettingsScreen(ScreenManager& manager, const std::wstring& path, LoadProgress progress) {
    // The settings screen also takes the manager rather than its context.
    return RefCounterPtr<Screen>(new SettingsScreen(manager, path, progress));
}

RefCounterPtr<Screen> CreateSelectPlayerScreen(ScreenManager& manager, const std::wstring& path,
                                               LoadProgress progress) {
    // The player selection screen likewise takes the manager.
    return RefCounterPtr<Screen>(new SelectPlayerScreen(manager, path, progress));
}

RefCounterPtr<Screen> CreateCreditsScreen(ScreenManager& manager, const std::wstring& path, LoadProgress progress) {
    // The credits use the registry's path, whereas instructions always load their fixed layout.
    return RefCounterPtr<Screen>(new CreditsScreen(path, manager.GetContext(), progress));
}

} // namespace

// Nine calls, one per standard-screen index. An index left out here would have no factory from
// this function.
void RegisterStandardScreens() {
    StandardScreens::SetFactory(StandardScreenLoading, CreateLoadingScreen);
    StandardScreens::SetFactory(StandardScreenMenu, CreateMenuScreen);
    StandardScreens::SetFactory(StandardScreenMessage, CreateMessageScreen);
    StandardScreens::SetFactory(StandardScreenHighScores, CreateHighScoresScreen);
    StandardScreens::SetFactory(StandardScreenNewPlayer, CreateNewPlayerScreen);
    StandardScreens::SetFactory(StandardScreenLanguage, CreateLanguageScreen);
    StandardScreens::SetFactory(StandardScreenSettings, CreateSettingsScreen);
    StandardScreens::SetFactory(StandardScreenSelectPlayer, CreateSelectPlayerScreen);
    StandardScreens::SetFactory(StandardScreenCredits, CreateCreditsScreen);
}

} // namespace vux
