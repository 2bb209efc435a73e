#pragma once
// vux::LoadingScreenProgressIndicator: shows the standard loading screen while a load runs and moves its bar.

#include <cstdint>

#include "core/ProgressIndicator.h"
#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "runtime/standard/LoadingScreen.h"

namespace vux {

class ScreenManager;

// Lives as long as the load ranges that refer to it. Without a standard
// loading screen it shows nothing and drops every report.
class LoadingScreenProgressIndicator : public ProgressIndicator {
public:
    // Shows the loading screen in the screen sequence (`asScreen`) or as a
    // popup, with an empty bar, and runs frames until it has opened.
    LoadingScreenProgressIndicator(ScreenManager& manager, bool asScreen);
    // Removes the popup; a loading screen in the sequence stays until the caller shows another.
    ~LoadingScreenProgressIndicator() override;
    LoadingScreenProgressIndicator(const LoadingScreenProgressIndicator&) = delete;
    LoadingScreenProgressIndicator& operator=(const LoadingScreenProgressIndicator&) = delete;

    void SetProgress(float overall) override;

    LoadingScreen* GetScreen() const { return m_screen.Get(); }
    // -1 unless shown as a popup.
    std::int32_t GetPopupKey() const { return m_popupKey; }

private:
    RefCounterPtr<ScreenManager> m_manager;
    bool m_asScreen;
    ScreenRefCounterPtr<LoadingScreen> m_screen;
    std::int32_t m_popupKey = -1;
};

} // namespace vux
