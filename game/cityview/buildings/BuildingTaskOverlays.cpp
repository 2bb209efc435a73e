// The planned-task marks and the colour choice of a building.
#include "game/cityview/buildings/BuildingTaskOverlays.h"

#include "display/graphics/SpriteAnimation.h"
#include "game/cityview/CityObjects.h"

namespace Tidewell {

// m_actor comes from the play city and may be null; every use checks it.
BuildingPlannedTaskDrawer::BuildingPlannedTaskDrawer(BuildingDrawer* buildingDrawer, CityCore::PlayTask* task)
    : BuildingExtraDrawer(buildingDrawer), m_actor(GetCityContext().GetPlayCity().GetActor()), m_task(task) {
    const vux::TObjectList& templates = GetCityContext().GetCityObjects().GetOverlayObjects();
    const CityCore::FloatPair site = GetBuilding().GetSitePosition();
    const std::wstring kind = m_task->GetKindName();
    m_checkMark = CloneRequiredOverlayObject<vux::TSpriteAni>(templates, L"PlannedCheckMark");
    PlaceOverlayGraphic(m_checkMark->GetSprite()->GetPlacement(), site);
    // The kind picture and the disappear animation are optional: each is placed only when its
    // clone exists.
    if (CloneOverlayObject(templates, L"Planned" + kind, m_kindImage))
        PlaceOverlayGraphic(m_kindImage->GetSprite()->GetPlacement(), site);
    if (CloneOverlayObject(templates, L"Planned" + kind + L"_Disappear", m_disappear))
        PlaceOverlayGraphic(m_disappear->GetSprite()->GetPlacement(), site);
    // Listening lets TaskRemoved clear the kind picture; the destructor unsubscribes.
    if (m_actor) m_actor->AddEventSink(this);
}

BuildingPlannedTaskDrawer::~BuildingPlannedTaskDrawer() {
    if (m_actor) m_actor->RemoveEventSink(this);
}

// Walks the queue in order, looking only at tasks for this building's work site, and stops at its
// own task. Example: [A started, B unstarted, own] gives true because of B; [own, B] gives false.
bool BuildingPlannedTaskDrawer::IsEarlierTaskWaiting() const {
    if (!m_actor) return false;
    const CityCore::WorkSite* site = &GetBuilding().GetWorkSite();
    for (const CityCore::PlayActor::TaskPtr& queued : m_actor->GetQueue()) {
        if (!queued || queued->GetWorkSite() != site) continue;
        if (queued == m_task) return false;
        if (queued->GetProgress() == 0.0f) return true;
    }
    return false;
}

void BuildingPlannedTaskDrawer::Update(bool& finished) {
    // The kind picture is null when it was never found or when TaskRemoved dropped it; either way
    // the overlay ends at once.
    if (!m_kindImage) {
        finished = true;
        return;
    }
    const bool started = m_task->GetProgress() > 0.0f;
    // Shown only before the task starts, while it can start, and when no earlier unstarted task
    // for this building waits.
    const bool shown = !started && m_task->CanStart() && !IsEarlierTaskWaiting();
    m_kindImage->SetEnabled(shown);
    // The check mark steps only together with the kind picture.
    if (m_kindImage->IsEnabled()) {
        m_kindImage->Update();
        m_checkMark->Update();
    }
    if (m_disappear) {
        m_disappear->SetEnabled(started);
        if (started) m_disappear->Update();
    }
    // An unstarted task never finishes here. Once started, it finishes at once without a disappear
    // animation, or when that animation ends.
    finished = started && (!m_disappear || m_disappear->GetAnimation()->IsFinished());
}

void BuildingPlannedTaskDrawer::Draw(bool plain) {
    // A plain draw shows no overlays.
    if (plain) return;
    if (m_kindImage && m_kindImage->IsEnabled()) {
        m_kindImage->Draw();
        m_checkMark->Draw();
    } else if (m_disappear && m_disappear->IsEnabled()) {
        m_disappear->Draw();
    }
}

void BuildingPlannedTaskDrawer::TaskRemoved(CityCore::PlayActor* /*actor*/,
                                            vux::RefCounterPtr<CityCore::PlayTask> task) {
    // Clearing the kind picture makes the next Update report finished.
    if (task == m_task) m_kindImage = nullptr;
}

// A linear search whose index is the colour value; any unknown name falls back to 1, the index of
// "Red".
int BuildingSelectColorDrawer::ColorOfButton(const std::wstring& name) {
    for (int index = 0; index < 5; ++index)
        if (name == kColorButtons[index]) return index;
    return 1;
}

BuildingSelectColorDrawer::BuildingSelectColorDrawer(BuildingDrawer* buildingDrawer)
    : BuildingExtraDrawer(buildingDrawer) {
    const CityCore::Building& building = GetBuilding();
    const CityCore::BuildingPaintState& paint = building.GetPaintState();
    // When the building does not qualify, m_buttons stays empty and the first Update reports
    // finished.
    if (!building.GetInfo()->paint.PaintPossible || paint.Color != CityCore::ColorNone || !paint.SelectColorWaiting ||
        building.GetBuildState().IsUpgrade)
        return;
    const vux::TObjectList& templates = GetCityContext().GetCityObjects().GetOverlayObjects();
    for (const wchar_t* name : kColorButtons) {
        vux::RefCounterPtr<vux::TButton> button = CloneRequiredOverlayObject<vux::TButton>(templates, name);
        // The buttons start disabled; Update enables them before each step.
        button->SetEnabled(false);
        PlaceOverlayGraphic(button->GetPlacement(), building.GetSitePosition());
        // Listening routes each button's click to Click.
        button->AddEventSink(this);
        m_buttons.push_back(button);
    }
}

BuildingSelectColorDrawer::~BuildingSelectColorDrawer() {
    for (const auto& button : m_buttons) button->RemoveEventSink(this);
}

void BuildingSelectColorDrawer::Update(bool& finished) {
    // A click during a button's update may gray the others; the walk keeps its own references.
    const std::vector<vux::RefCounterPtr<vux::TButton>> buttons = m_buttons;
    for (const auto& button : buttons) {
        button->SetEnabled(true);
        button->Update();
        // A button whose animation is no longer visible has finished fading; it is unsubscribed
        // and erased from the member list, not from the copy being walked.
        if (!button->GetCore().GetAnimation().IsVisible()) {
            button->RemoveEventSink(this);
            std::erase(m_buttons, button);
        }
    }
    // True as soon as every button has faded, or at once when there were none.
    finished = m_buttons.empty();
}

void BuildingSelectColorDrawer::Draw(bool plain) {
    if (plain) return;
    for (const auto& button : m_buttons) button->Draw();
}

void BuildingSelectColorDrawer::Click(vux::TButton* button) {
    CityCore::BuildingPaintState& paint = GetBuilding().GetPaintState();
    // Painting restarts from 0 with the new colour in ColorInProgress, which
    // PaintedBuildingSubDrawer reads, and the building no longer waits for a choice.
    paint.PaintProgress = 0.0f;
    paint.SelectColorWaiting = false;
    paint.ColorInProgress = static_cast<CityCore::BuildingColor>(ColorOfButton(button->GetName()));
    // Grayed blocks further clicks; the landed button fades out only in its vanishing state, so that is set too.
    for (const auto& each : m_buttons) {
        each->SetGrayed(true);
        each->SetVanishing();
        each->GetCore().UpdateState();
    }
}

} // namespace Tidewell
