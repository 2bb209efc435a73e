// Looking through the popup layer of a screen manager.
#include "game/screens/testing/PopupLayer.h"

#include "core/Conversions.h"
#include "game/screens/testing/ScreenPaths.h"
#include "screens/core/CompositeScreen.h"
#include "screens/core/ScreenList.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/TScreen.h"
#include "screens/core/TransitionSequence.h"

namespace Tidewell::test {

std::vector<vux::ScreenRefCounterPtr<vux::Screen>> PopupLayerScreens(vux::ScreenManager& manager) {
    std::vector<vux::ScreenRefCounterPtr<vux::Screen>> screens;
    if (manager.GetPopupLayer() == nullptr) return screens;
    std::vector<vux::ScreenRefCounterPtr<vux::Screen>> entries;
    manager.GetPopupLayer()->GetScreenList().GetScreens(entries);
    for (const auto& entry : entries) {
        auto* sequence = dynamic_cast<vux::impl::TransitionSequence*>(entry.Get());
        vux::ScreenRefCounterPtr<vux::Screen> current;
        if (sequence != nullptr && sequence->GetCurrentScreen(current) && current) screens.push_back(current);
    }
    return screens;
}

bool IsTutorialLayer(const vux::Screen& screen) {
    const auto* layout = dynamic_cast<const vux::TScreen*>(&screen);
    return layout != nullptr && layout->GetLayoutPath().rfind(kTutorLayersPath, 0) == 0;
}

std::string LayoutName(const vux::Screen& screen) {
    const auto* layout = dynamic_cast<const vux::TScreen*>(&screen);
    return layout != nullptr ? vux::WideToUtf8(layout->GetLayoutPath()) : std::string("(no layout)");
}

} // namespace Tidewell::test
