// Screens made of child screens: vux::CompositeScreen (children only) and vux::TCompositeScreen (a layout too).
#include "screens/core/CompositeScreen.h"

namespace vux {

CompositeScreen::CompositeScreen(GameContext& context) : Screen(context), m_list(new ScreenList) {}

CompositeScreen::~CompositeScreen() = default;

// The children switch before this screen's own state does.
void CompositeScreen::SetActive(bool active) {
    m_list->SetActiveAll(active);
    Screen::SetActive(active);
}

// The children are reloaded in place. This screen itself has no layout to reload.
void CompositeScreen::Reload(LoadProgress progress) { m_list->ReloadAll(progress); }

// Only the children are updated; Screen::Update is not called here.
void CompositeScreen::Update() { m_list->UpdateAll(); }

void CompositeScreen::PreDraw() { m_list->PreDrawAll(); }

void CompositeScreen::Draw() {
    // The children are drawn first and this screen's own drawing goes on top.
    m_list->DrawAll();
    Screen::Draw();
}

TCompositeScreen::TCompositeScreen(const TScreenDescription& description, GameContext& context, LoadProgress progress)
    : TScreen(description, context, progress), m_list(new ScreenList) {}

TCompositeScreen::~TCompositeScreen() = default;

void TCompositeScreen::SetActive(bool active) {
    m_list->SetActiveAll(active);
    TScreen::SetActive(active);
}

void TCompositeScreen::Reload(LoadProgress progress) {
    // Unlike CompositeScreen, this rebuilds the whole screen from its description and swaps it in
    // through Replace. The replacement gets its own new ScreenList, not this screen's children.
    RefCounterPtr<TCompositeScreen> replacement(new TCompositeScreen(GetDescription(), GetContext(), progress));
    Replace(replacement.Get());
}

void TCompositeScreen::Update() {
    // The children update before the layout's own objects.
    m_list->UpdateAll();
    TScreen::Update();
}

void TCompositeScreen::PreDraw() { m_list->PreDrawAll(); }

void TCompositeScreen::Draw() {
    // The background is cleared before the children: clearing after them would wipe them out.
    DrawContent(true, false);
    m_list->DrawAll();
    Screen::Draw();
    // The second call, with the flags swapped, draws the layout's remaining part over the
    // children.
    DrawContent(false, true);
}

} // namespace vux
