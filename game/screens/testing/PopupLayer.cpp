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

std::vector<PopupEntry> PopupLayerEntries(vux::ScreenManager& manager) {
    std::vector<PopupEntry> found;
    // A manager without a popup layer yields an empty list rather than failing.
    if (manager.GetPopupLayer() == nullptr) return found;
    std::vector<vux::ScreenRefCounterPtr<vux::Screen>> entries;
    manager.GetPopupLayer()->GetScreenList().GetScreens(entries);
    for (const auto& entry : entries) {
        // For a transition sequence, the newest node decides the reported screen and both flags.
        // An entry whose latest step closes its screen therefore reports opening false even while
        // that screen is still drawn.
        auto* sequence = dynamic_cast<vux::impl::TransitionSequence*>(entry.Get());
        vux::impl::TransitionNode* newest = sequence != nullptr ? sequence->GetLatestNode() : nullptr;
        if (newest == nullptr) {
            // Not a sequence of transitions, or one with no step at all: the entry is what the layer holds.
            found.push_back({entry, false, false});
            continue;
        }
        // opening comes from the newest transition's IsOpening, and canStart from the node's
        // CanStart.
        found.push_back({newest->GetTransition().GetScreen(), newest->GetTransition().IsOpening(), newest->CanStart()});
    }
    return found;
}

std::string DescribeEntry(const PopupEntry& entry) {
    std::string state;
    // The first flag added opens " (" and later ones are joined with ", ". The bracket is closed
    // only when something was added; closing and hidden give "path (closing, hidden)", and no
    // flags give the bare path.
    const auto add = [&state](const char* what) { state += (state.empty() ? " (" : ", ") + std::string(what); };
    if (!entry.opening) add("closing");
    if (!entry.canStart) add("held back");
    if (!entry.screen->IsShown()) add("hidden");
    if (!entry.screen->IsActive()) add("inactive");
    return LayoutName(*entry.screen) + state + (state.empty() ? "" : ")");
}

std::vector<vux::ScreenRefCounterPtr<vux::Screen>> PopupLayerScreens(vux::ScreenManager& manager) {
    std::vector<vux::ScreenRefCounterPtr<vux::Screen>> screens;
    if (manager.GetPopupLayer() == nullptr) return screens;
    std::vector<vux::ScreenRefCounterPtr<vux::Screen>> entries;
    manager.GetPopupLayer()->GetScreenList().GetScreens(entries);
    for (const auto& entry : entries) {
        auto* sequence = dynamic_cast<vux::impl::TransitionSequence*>(entry.Get());
        vux::ScreenRefCounterPtr<vux::Screen> current;
        // Unlike PopupLayerEntries, only sequences that report a current screen contribute. Plain
        // screens, and sequences whose GetCurrentScreen fails or gives null, are dropped.
        if (sequence != nullptr && sequence->GetCurrentScreen(current) && current) screens.push_back(current);
    }
    return screens;
}

bool IsTutorialLayer(const vux::Screen& screen) {
    const auto* layout = dynamic_cast<const vux::TScreen*>(&screen);
    // rfind from position 0 acts as a prefix test: it is true only when the layout path starts
    // with kTutorLayersPath. A screen without a layout is never a tutorial layer.
    return layout != nullptr && layout->GetLayoutPath().rfind(kTutorLayersPath, 0) == 0;
}

std::vector<std::string> EntriesLeft(vux::ScreenManager& manager) {
    std::vector<std::string> left;
    // Entries are filtered by the screen of their newest step, so a tutorial screen is left out
    // whether it is opening, closing or held back.
    for (const PopupEntry& entry : PopupLayerEntries(manager))
        if (!IsTutorialLayer(*entry.screen)) left.push_back(DescribeEntry(entry));
    return left;
}

std::string LayoutName(const vux::Screen& screen) {
    const auto* layout = dynamic_cast<const vux::TScreen*>(&screen);
    return layout != nullptr ? vux::WideToUtf8(layout->GetLayoutPath()) : std::string("(no layout)");
}

} // namespace Tidewell::test
