// Tidewell::StatisticsScreen: the statistics panel: the city's money, guests and date.
#include "game/screens/hud/StatisticsScreen.h"

#include "display/context/GameContext.h"
#include "display/render/Renderer.h"
#include "game/cityview/CityScreen.h"
#include "game/screens/hints/HintButtonAnimation.h"
#include "game/screens/hints/HintGenerator.h"
#include "model/city/TutorMode.h"
#include "screens/core/MessageDescription.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

StatisticsScreen::StatisticsScreen(vux::ScreenManager& manager, CityScreen& cityScreen, vux::LoadProgress progress)
    : CityUISubScreen(manager, LayoutPath, progress),
      m_cityScreen(&cityScreen),
      m_hintGenerator(new HintGenerator(&cityScreen)) {
    vux::RefCounterPtr<vux::TButton> hint;
    vux::RefCounterPtr<vux::TImage> wait;
    vux::RefCounterPtr<vux::TImage> fill;
    if (vux::FindTObjectRecursive(GetTObjectList(), L"Hint", hint) &&
        vux::FindTObjectRecursive(GetTObjectList(), L"HintD", wait) &&
        vux::FindTObjectRecursive(GetTObjectList(), L"HintE", fill))
        m_hintAnimation = new HintButtonAnimation(hint.Get(), wait.Get(), fill.Get());
}

StatisticsScreen::~StatisticsScreen() = default;

void StatisticsScreen::SetTutorMode(bool tutor) {
    vux::RefCounterPtr<vux::TButton> skip;
    if (vux::FindTObjectRecursive(GetTObjectList(), L"SkipTutor", skip)) skip->SetEnabled(tutor);
}

void StatisticsScreen::Update() {
    vux::TScreen::Update();
    if (m_hintAnimation)
        m_hintAnimation->Update(GetClock().Delta, m_cityScreen->GetPlayCity().GetTutorMode()->IsActive());
}

void StatisticsScreen::Draw() {
    vux::TScreen::Draw();
    if (!m_hintAnimation) return;
    vux::Renderer& renderer = *GetContext().GetRenderer();
    const vux::RefCounterPtr<vux::WorldProjection> previous = renderer.SetWorldProjection(GetWorldProjection());
    m_hintAnimation->Draw();
    renderer.SetWorldProjection(previous.Get());
}

void StatisticsScreen::Click(vux::TButton* button) {
    if (button->GetName() == L"Hint") {
        ShowHint();
        return;
    }
    if (button->GetName() != L"Menu") return;
    CityCore::PlayCity& game = m_cityScreen->GetPlayCity();
    game.FireEvent(&CityCore::PlayCityEventSink::MenuRequested, &game);
}

void StatisticsScreen::ShowHint() {
    vux::RefCounterPtr<TutorBalloonCloseHandler> handler;
    vux::MessageDescription message;
    if (!m_hintGenerator->Generate(handler, message)) return;
    m_cityScreen->GetCityContext().GetCityObjects().ShowHintText(message, true, handler.Get());
}

} // namespace Tidewell
