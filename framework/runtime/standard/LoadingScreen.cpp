// LoadingScreen: the bar's layout, forced redraws while loading, the reveal of the full bar and the debug reload.
#include "runtime/standard/LoadingScreen.h"

#include "core/System.h"
#include "display/context/GameContext.h"
#include "runtime/standard/LoadingScreenProgressIndicator.h"
#include "screens/core/CursorManagerImpl.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TSpriteBase.h"

namespace vux {

namespace {

// Forced redraws in between the first and the last report are at least this far apart.
constexpr double kRedrawInterval = 0.1;

} // namespace

LoadingScreen::LoadingScreen(const std::wstring& layoutPath, GameContext& context, LoadProgress progress)
    : TScreen(TScreenDescription(layoutPath, TScreenKindScreen), context, progress), m_path(layoutPath) {
    const TScreenDescription description = GetDescription();
    m_direction = ParseRevealDirection(description.LayoutNode->GetValue(L"ProgressDirection", std::wstring()));
    TObjectList& objects = GetTObjectList();
    FindTObject(objects, L"ProgressBarEmpty", m_emptyBar);
    FindTObject(objects, L"ProgressBarFull", m_fullBar);
    if (m_emptyBar && m_fullBar) objects.PlaceBefore(m_emptyBar.Get(), m_fullBar.Get());
    // Transparent black draws nothing under the bar; the loading screen always clears.
    if (GetBackgroundColor() == Color(0, 0, 0, 0)) SetBackgroundColor(Color(0, 0, 0, 255));
}

LoadProgress LoadingScreen::CreateLoadProgress(ScreenManager& manager, bool asScreen, const std::string& label) {
    RefCounterPtr<LoadingScreenProgressIndicator> indicator(new LoadingScreenProgressIndicator(manager, asScreen));
    return LoadProgress(indicator.Get(), label);
}

void LoadingScreen::SetProgress(float fraction) {
    float value = fraction < 1.0f ? fraction : 1.0f;
    if (!(value > 0.0f)) value = 0.0f;
    m_progress = value;
    const double now = System::Instance().GetTime();
    if (value == 0.0f || value == 1.0f || now - m_lastRedraw > kRedrawInterval) {
        // A frame draws before it updates: the bar must show this report already.
        RevealFullBar();
        GameContext& context = GetContext();
        context.FireEvent(&GameContextEventSink::FrameRequested, context);
        // Counted from the frame's end: a slow frame must not leave the load
        // only one report between two frames.
        m_lastRedraw = System::Instance().GetTime();
    }
}

void LoadingScreen::Reload(LoadProgress progress) {
    RefCounterPtr<LoadingScreen> replacement(new LoadingScreen(m_path, GetContext(), progress));
    Replace(replacement.Get());
}

void LoadingScreen::Update() {
    RevealFullBar();
    if (impl::CursorManagerImpl* cursors = GetContext().GetCursorManager()) cursors->SetCursorHidden(true);
    TScreen::Update();
}

void LoadingScreen::RevealFullBar() {
    if (!m_fullBar) return;
    if (Sprite* bar = m_fullBar->GetSprite()) bar->SetRevealFraction(m_direction, 0, m_progress);
}

} // namespace vux
