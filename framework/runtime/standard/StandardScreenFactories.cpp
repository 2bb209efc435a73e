// The factory of each standard screen: loading, menu, message box, new player, and plain modal stand-ins for the rest.
#include "runtime/standard/StandardScreenFactories.h"

#include "runtime/standard/LoadingScreen.h"
#include "runtime/standard/MenuScreen.h"
#include "runtime/standard/NewPlayerScreen.h"
#include "screens/core/MessageScreen.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/StandardScreens.h"
#include "screens/core/TModalScreen.h"

namespace vux {

namespace {

RefCounterPtr<Screen> CreateLoadingScreen(ScreenManager& manager, const std::wstring& path, LoadProgress progress) {
    return RefCounterPtr<Screen>(new LoadingScreen(path, manager.GetContext(), progress));
}

RefCounterPtr<Screen> CreateMenuScreen(ScreenManager& manager, const std::wstring& path, LoadProgress progress) {
    return RefCounterPtr<Screen>(new MenuScreen(path, manager, progress));
}

RefCounterPtr<Screen> CreateMessageScreen(ScreenManager& manager, const std::wstring& path, LoadProgress progress) {
    return RefCounterPtr<Screen>(new MessageScreen(manager.GetContext(), path, nullptr, progress));
}

RefCounterPtr<Screen> CreateNewPlayerScreen(ScreenManager& manager, const std::wstring& path, LoadProgress progress) {
    return RefCounterPtr<Screen>(new NewPlayerScreen(manager, path, progress));
}

// A layout screen of the index's kind, until the index has a class of its own.
StandardScreens::Factory ModalStandIn(int index) {
    const std::int32_t kind = StandardScreens::IsPopup(index) ? TScreenKindPopup : TScreenKindScreen;
    return [kind](ScreenManager& manager, const std::wstring& path, LoadProgress progress) {
        return RefCounterPtr<Screen>(new TModalScreen(TScreenDescription(path, kind), manager.GetContext(), progress));
    };
}

} // namespace

void RegisterStandardScreens() {
    StandardScreens::SetFactory(StandardScreenLoading, CreateLoadingScreen);
    StandardScreens::SetFactory(StandardScreenMenu, CreateMenuScreen);
    StandardScreens::SetFactory(StandardScreenMessage, CreateMessageScreen);
    StandardScreens::SetFactory(StandardScreenNewPlayer, CreateNewPlayerScreen);
    for (const int index : {StandardScreenLanguage, StandardScreenHighScores, StandardScreenSettings,
                            StandardScreenSelectPlayer, StandardScreenCredits})
        StandardScreens::SetFactory(index, ModalStandIn(index));
}

} // namespace vux
