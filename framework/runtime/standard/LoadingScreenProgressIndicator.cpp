// LoadingScreenProgressIndicator: opening the standard loading screen for a load, forwarding its progress, closing it.
#include "runtime/standard/LoadingScreenProgressIndicator.h"

#include "screens/core/ScreenManager.h"
#include "screens/core/StandardScreens.h"

namespace vux {

LoadingScreenProgressIndicator::LoadingScreenProgressIndicator(ScreenManager& manager, bool asScreen)
    : m_manager(&manager), m_asScreen(asScreen) {
    // Without a standard loading screen m_screen stays empty and nothing is shown.
    if (!manager.GetStandardScreens().GetScreenAs(StandardScreenLoading, m_screen)) return;
    if (m_asScreen)
        manager.ShowScreen(m_screen.Get(), false, 0.0);
    else
        m_popupKey = manager.AddPopup(m_screen.Get());
    // The bar starts empty before frames run, so the first frame shows no progress left from an
    // earlier load.
    m_screen->SetProgress(0.0f);
    manager.WaitTransitions();
}

LoadingScreenProgressIndicator::~LoadingScreenProgressIndicator() {
    // Only a popup is removed here; the popup key is used only when the screen was not shown in
    // the sequence.
    if (m_screen && !m_asScreen) m_manager->RemovePopup(m_popupKey);
    m_screen.Reset();
}

void LoadingScreenProgressIndicator::SetProgress(float overall) {
    if (m_screen) m_screen->SetProgress(overall);
}

} // namespace vux
