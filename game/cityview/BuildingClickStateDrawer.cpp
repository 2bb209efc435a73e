// The service request overlay: choosing its button, the overdue bar, the queue number, the click and the progress.
#include "game/cityview/BuildingClickStateDrawer.h"

#include <algorithm>
#include <string>

#include "display/graphics/Sprite.h"
#include "display/graphics/Text.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TParticleEmitter.h"
#include "screens/tobjects/TSpriteAni.h"
#include "screens/tobjects/TTavoSoundList.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

namespace {

// The button template of a request kind; null for none.
const wchar_t* RequestButtonName(CityCore::ClickManagementKind kind) {
    // Only cleaning, delivery and repair requests have buttons; every other kind, ClickNone
    // included, yields null.
    switch (kind) {
    case CityCore::ClickClean:
        return L"TimedClean";
    case CityCore::ClickDeliver:
        return L"TimedDeliver";
    case CityCore::ClickRepair:
        return L"TimedRepair";
    default:
        return nullptr;
    }
}

} // namespace

BuildingClickStateDrawer::BuildingClickStateDrawer(BuildingDrawer* buildingDrawer)
    : BuildingExtraDrawer(buildingDrawer) {
    // The progress pictures are required and cloned once for the drawer's life; only the button is
    // rebuilt on change.
    const vux::TObjectList& templates = GetCityContext().GetCityObjects().GetOverlayObjects();
    m_progress = CloneRequiredOverlayObject<vux::TSpriteAni>(templates, L"TimedProgress");
    m_progressFull = CloneRequiredOverlayObject<vux::TImage>(templates, L"TimedProgressFull");
    BuildButton();
    GetBuilding().GetEvents().AddEventSink(this);
}

BuildingClickStateDrawer::~BuildingClickStateDrawer() {
    // Stops listening to the building first, then detaches from the button.
    GetBuilding().GetEvents().RemoveEventSink(this);
    ReleaseButton();
}

// Drops the button, caption and pulse and marks nothing shown; removing the sink means a released
// button can no longer reach Click.
void BuildingClickStateDrawer::ReleaseButton() {
    // The progress pictures must not point at a button that goes.
    m_progress->SetParentLink(nullptr);
    m_progressFull->SetParentLink(nullptr);
    if (m_button) m_button->RemoveEventSink(this);
    m_button = nullptr;
    m_caption = nullptr;
    m_pulse = nullptr;
    m_buttonShown = false;
}

void BuildingClickStateDrawer::BuildButton() {
    ReleaseButton();
    const CityCore::Building& building = GetBuilding();
    const CityCore::BuildingClickState& click = building.GetClickState();
    // A request counts as blocked once its overdue progress reaches 1.
    const bool blocked = click.OverdueProgress >= 1.0f;
    // A started service maps to ClickNone, so no button is built while it runs.
    const wchar_t* name = RequestButtonName(click.ManagementStarted ? CityCore::ClickNone : click.Management);
    if (name == nullptr) return;
    std::wstring buttonName = name;
    // A blocked request uses the same template with "_Blocked" appended, such as
    // "TimedRepair_Blocked".
    if (blocked) buttonName += L"_Blocked";

    const vux::TObjectList& templates = GetCityContext().GetCityObjects().GetOverlayObjects();
    // The button template is optional; when it is missing the method returns with m_buttonShown
    // still false from ReleaseButton.
    if (!CloneOverlayObject(templates, buttonName, m_button)) return;
    m_buttonShown = true;
    PlaceOverlayGraphic(m_button->GetPlacement(), building.GetSitePosition());
    m_button->AddEventSink(this);
    // The progress pictures are parented to the new button so they are placed relative to it.
    m_progress->SetParentLink(m_button.Get());
    m_progressFull->SetParentLink(m_button.Get());

    m_button->GetCaption(m_caption);
    if (m_caption) {
        // Drawn here above the progress pictures, not by the button.
        m_caption->SetEnabled(false);
        m_caption->SetKeepText(true);
        WriteNumber();
    }

    // The pulse is centred on the button's rectangle: left 100, right 140, top 20 and bottom 60
    // put it at (120, 40).
    if (blocked && CloneOverlayObject(templates, L"BlockedClickManagementButtonPulse", m_pulse)) {
        vux::RectF rect;
        m_button->GetRect(rect, true);
        PlaceOverlayGraphic(m_pulse->GetEmitter()->GetPlacement(),
                            CityCore::FloatPair{(rect.left + rect.right) / 2.0f, (rect.top + rect.bottom) / 2.0f});
    }
}

void BuildingClickStateDrawer::WriteNumber() {
    // Shows m_shownNumber, which starts at -1 and is then kept equal to the queue number by
    // Update.
    if (m_caption) m_caption->GetText()->SetText(std::to_wstring(m_shownNumber));
}

void BuildingClickStateDrawer::ClickStateChanged(CityCore::Building* /*building*/, int flags) {
    // A taken request keeps its button, on which the progress animation is placed, until the animation ends.
    if (m_accepted) return;
    BuildButton();
    // The alarm plays after the rebuild, only when this event changed the overdue state and the
    // request is now fully overdue.
    if ((flags & CityCore::BuildingEventSink::kOverdueChanged) != 0 &&
        GetBuilding().GetClickState().OverdueProgress >= 1.0f)
        GetCityContext().GetCityObjects().GetSoundObjects().GetSoundList().Play(L"IgnoredClickManagement");
}

void BuildingClickStateDrawer::Click(vux::TButton* button) {
    // One request per click, and none once the service runs: a stale button is not the request's.
    if (m_accepted || button != m_button.Get()) return;
    // Holds a reference so this drawer stays alive through Fire even if a handler drops its other
    // references.
    const vux::RefCounterPtr<BuildingClickStateDrawer> self(this);
    CityCore::Building& building = GetBuilding();
    building.Fire(&CityCore::BuildingEventSink::ClickManage);
    // The request is taken only if the model started the service; otherwise the button stays and
    // can be clicked again.
    if (building.GetClickState().ManagementStarted) m_accepted = true;
}

void BuildingClickStateDrawer::Update(bool& finished) {
    const CityCore::Building& building = GetBuilding();
    if (m_button && !m_accepted) {
        m_button->Update();
        vux::Sprite& bar = *m_progressFull->GetSprite();
        // The bar shows the clamped overdue share of its frame width: an 80-pixel frame at 0.25
        // shows 20 pixels.
        const float overdue = std::clamp(building.GetClickState().OverdueProgress, 0.0f, 1.0f);
        bar.SetVisibleRect(
            vux::RectI(0, 0, static_cast<int>(bar.GetFrameWidth() * overdue), static_cast<int>(bar.GetFrameHeight())));
        // The caption text is rewritten only when the queue number changes.
        if (building.GetQueueNumber() != m_shownNumber) {
            m_shownNumber = building.GetQueueNumber();
            WriteNumber();
        }
    }
    // After acceptance only the progress animation advances; the pulse keeps updating in both
    // phases.
    if (m_accepted) m_progress->Update();
    if (m_pulse) m_pulse->Update();
    finished = m_accepted && m_progress->GetAnimation()->IsFinished();
}

void BuildingClickStateDrawer::Draw(bool plain) {
    // After acceptance only the progress animation is drawn; before it, the button comes first,
    // and the progress pictures and caption only when a button was built.
    if (plain) return;
    if (m_accepted) {
        m_progress->Draw();
    } else if (m_button) {
        m_button->Draw();
        if (m_buttonShown) {
            m_progress->Draw();
            m_progressFull->Draw();
            if (m_caption) m_caption->Draw();
        }
    }
    if (m_pulse) m_pulse->Draw();
}

} // namespace Tidewell
