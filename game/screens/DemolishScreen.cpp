// Tidewell::DemolishScreen: the demolish-mode screen: runs, clicks, sounds, the opening texts and the result popup.
#include "game/screens/DemolishScreen.h"

#include <utility>

#include "core/Random.h"
#include "core/SettingValue.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/demolish/DemolishSolvedScreen.h"
#include "game/screens/DemolishUIScreen.h"
#include "game/screens/tutorial/TodoTutorPopup.h"
#include "screens/core/MessageDescription.h"
#include "screens/core/ScreenManager.h"
#include "screens/tobjects/TMessage.h"
#include "screens/tobjects/TTavoSoundList.h"

namespace Tidewell {

DemolishScreen::DemolishScreen(vux::ScreenManager& manager, Demolisher& demolisher, vux::LoadProgress progress)
    : vux::TCompositeScreen(vux::TScreenDescription(LayoutPath, vux::TScreenKindScreen), manager.GetContext(),
                            vux::LoadProgress()),
      m_screenManager(&manager),
      m_demolisher(&demolisher) {
    const vux::RefCounterPtr<vux::SettingsNode> properties = GetProperties();
    m_evilIntervalMin = vux::ReadSettingValue<int>(*properties, L"EvilIntervalMin", kDefaultEvilIntervalMin);
    m_evilIntervalMax = vux::ReadSettingValue<int>(*properties, L"EvilIntervalMax", kDefaultEvilIntervalMax);

    m_cityScreen =
        new CityScreen(&demolisher.GetPlayCity(), this, &manager, progress.SubRange(0.0f, 0.89f, "CityScreen"));
    GetScreenList().Add(m_cityScreen.Get());
    m_uiScreen =
        new DemolishUIScreen(demolisher, *m_cityScreen, manager, progress.SubRange(0.89f, 0.96f, "DemolishUIScreen"));
    GetScreenList().Add(m_uiScreen.Get());
    // The popup's pictures take their demolish-mode versions.
    CreateTodoTutorPopup(L"demolish", GetContext(), m_tutorPopup,
                         progress.SubRange(0.96f, 0.97f, "DemolishTutorScreen"));
    m_solvedPopup =
        new DemolishSolvedScreen(manager, demolisher, progress.SubRange(0.97f, 1.0f, "DemolishSolvedScreen"));
    m_demolisher->AddEventSink(this);
}

DemolishScreen::~DemolishScreen() { m_demolisher->RemoveEventSink(this); }

void DemolishScreen::Reload(vux::LoadProgress progress) {
    m_demolisher->LoadSettings();
    const vux::RefCounterPtr<DemolishScreen> replacement(
        new DemolishScreen(*m_screenManager, *m_demolisher, std::move(progress)));
    Replace(replacement.Get());
}

void DemolishScreen::OnOpened() {
    vux::TCompositeScreen::OnOpened();
    m_demolisher->BeginRun();
    // The opening texts run modal frames; they wait for this screen's next update, outside the transition that is
    // ending now, which the nested frames would otherwise end (and open this screen) again.
    m_openingPending = true;
}

void DemolishScreen::RunOpening() {
    const vux::RefCounterPtr<CityCore::Level>& level = m_demolisher->GetPlayCity().GetLevel();
    const int decade = level ? level->GetDecade() : 0;
    vux::MessageDescription message;
    if (decade < m_demolisher->GetStartDecade()) {
        vux::GetMessageDescription(GetTObjectList(), L"DecadeError", message);
        m_screenManager->ShowMessage(message, 0.0);
        Hide();
        return;
    }
    vux::GetMessageDescription(GetTObjectList(), L"TutorMessage", message);
    ShowTodoTutorPopup(message.Message, *m_screenManager, *m_tutorPopup, message.Header);
    // The clock starts only once the opening text is closed; a run left meanwhile (the window closed) stays still.
    if (IsShown()) m_demolisher->SetRunning(true);
}

void DemolishScreen::Update() {
    if (m_openingPending && IsActive()) {
        m_openingPending = false;
        RunOpening();
    }
    const float dt = GetClock().Delta;
    m_demolisher->Update(dt);
    if (IsActive()) UpdateEvilTimer(dt);
    vux::TCompositeScreen::Update();
}

void DemolishScreen::UpdateEvilTimer(float dt) {
    if (!m_demolisher->IsRunning()) return;
    m_evilElapsed += dt;
    if (static_cast<float>(m_nextEvil) > m_evilElapsed) return;
    m_evilElapsed = 0.0f;
    // An empty range (the maximum not above the minimum) plays at the minimum interval.
    const int range = m_evilIntervalMax - m_evilIntervalMin;
    m_nextEvil = range > 0 ? m_evilIntervalMin + vux::Rand() % range : m_evilIntervalMin;
    PlaySound(L"Evil");
}

void DemolishScreen::ButtonUp(vux::MouseInput& /*input*/, const vux::MouseButtonEvent& event) {
    if (event.Button != vux::MouseButtonLeft || event.Info.Stamp != vux::DrawStamp{}) return;
    // The release that ends a map drag belongs to the drag.
    if (m_cityScreen->IsDragging()) return;
    HitTestClick();
}

void DemolishScreen::HitTestClick() {
    const vux::RefCounterPtr<CityCore::Building> building =
        m_cityScreen->GetCityDrawer().HitTest(GetContext().GetWindow().GetMouseInput().Position);
    if (building) {
        m_demolisher->Demolish(building);
        PlaySound(L"Demolish");
        return;
    }
    m_demolisher->AddMissedClick();
    PlaySound(L"ClickOutsideBuilding");
}

void DemolishScreen::OnAllDemolished(Demolisher* /*demolisher*/) {
    PlaySound(L"Evil");
    m_screenManager->RunModalScreen(m_solvedPopup.Get(), false, 0.0);
    Hide();
}

void DemolishScreen::OnQuitRequested(Demolisher* /*demolisher*/) {
    m_demolisher->SetRunning(false);
    Hide();
}

void DemolishScreen::PlaySound(const wchar_t* name) { GetTObjectList().GetSoundList().Play(name); }

} // namespace Tidewell
