#pragma once
// vux::LoadingScreen: the standard loading screen, a layout screen whose progress bar redraws from inside loaders.

#include <string>

#include "core/LoadProgress.h"
#include "core/RefCounter.h"
#include "display/graphics/Sprite.h"
#include "screens/core/TScreen.h"

namespace vux {

class ScreenManager;
class TSpriteBase;

// The bar is two optional images of the layout: "ProgressBarEmpty" under
// "ProgressBarFull", of which only the part for the progress shows, growing
// from the side "ProgressDirection" names. Takes no input.
class LoadingScreen : public TScreen {
public:
    // A "TScreen" layout; without a BackgroundColor every frame is cleared with opaque black.
    LoadingScreen(const std::wstring& layoutPath, GameContext& context, LoadProgress progress);

    // A range over the whole load whose reports move the bar of the standard
    // loading screen, shown as a screen or as a popup while the range lives.
    static LoadProgress CreateLoadProgress(ScreenManager& manager, bool asScreen, const std::string& label);

    // Stores the fraction clamped to 0..1 and, for 0, 1 or when more than
    // 0.1 s have passed since the last redraw, has one frame run at once:
    // no frame loop runs while a loader works.
    void SetProgress(float fraction);
    float GetProgress() const { return m_progress; }
    RevealDirection GetDirection() const { return m_direction; }

    // Rebuilds as a loading screen and hands its place over.
    void Reload(LoadProgress progress) override;
    // Reveals the full bar and hides the mouse cursor, then updates the objects.
    void Update() override;

private:
    // Shows the part of the full bar that the progress covers.
    void RevealFullBar();

    std::wstring m_path;
    float m_progress = 0.0f;
    RevealDirection m_direction = RevealLeftRight;
    RefCounterPtr<TSpriteBase> m_emptyBar;
    RefCounterPtr<TSpriteBase> m_fullBar;
    double m_lastRedraw = 0.0;
};

} // namespace vux
