// The aging overlay: its pictures from the countdown, rebuilt on every aging change.
#include "game/cityview/BuildingAgingDrawer.h"

#include <string>

#include "display/graphics/Text.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TParticleEmitter.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

namespace {

// From this many years left the star turns red and the pulse asks for the upgrade.
constexpr int kLastYears = 1;

} // namespace

// Builds the pictures from the current countdown, then listens to the building's events; the
// destructor removes the sink again.
BuildingAgingDrawer::BuildingAgingDrawer(BuildingDrawer* buildingDrawer) : BuildingExtraDrawer(buildingDrawer) {
    BuildPictures();
    GetBuilding().GetEvents().AddEventSink(this);
}

BuildingAgingDrawer::~BuildingAgingDrawer() { GetBuilding().GetEvents().RemoveEventSink(this); }

void BuildingAgingDrawer::BuildPictures() {
    const CityCore::Building& building = GetBuilding();
    const vux::TObjectList& templates = GetCityContext().GetCityObjects().GetOverlayObjects();
    const CityCore::FloatPair site = building.GetSitePosition();
    const int countdown = building.GetAgingState().Countdown;
    // With kLastYears at 1, a countdown of 1 or less picks the red star and adds the pulse, while
    // 2 picks the green star with no pulse.
    const bool lastYears = countdown <= kLastYears;

    vux::RefCounterPtr<vux::TImage> star =
        CloneRequiredOverlayObject<vux::TImage>(templates, lastYears ? L"AgingStarRed" : L"AgingStarGreen");
    PlaceOverlayGraphic(star->GetSprite()->GetPlacement(), site);

    vux::RefCounterPtr<vux::TText> text = CloneRequiredOverlayObject<vux::TText>(templates, L"AgingCountdown");
    // The countdown is shown as a plain number, so 3 years left shows "3".
    text->GetText()->SetText(std::to_wstring(countdown));
    text->SetKeepText(true);
    PlaceOverlayGraphic(text->GetText()->GetPlacement(), site);

    vux::RefCounterPtr<vux::TParticleEmitter> pulse;
    if (lastYears) {
        pulse = CloneRequiredOverlayObject<vux::TParticleEmitter>(templates, L"UpgradePulse");
        PlaceOverlayGraphic(pulse->GetEmitter()->GetPlacement(), site);
    }
    // Only a complete set replaces the pictures shown.
    m_star = star;
    m_countdownText = text;
    m_pulse = pulse;
}

void BuildingAgingDrawer::Update(bool& finished) {
    const CityCore::Building& building = GetBuilding();
    // Reports finished when aging has not started or demolition has any progress, without updating
    // the pictures.
    if (!building.GetAgingState().Started || building.GetDemolishState().DemolishProgress > 0.0f) {
        finished = true;
        return;
    }
    m_star->Update();
    m_countdownText->Update();
    if (m_pulse) m_pulse->Update();
}

void BuildingAgingDrawer::Draw(bool plain) {
    // Plain drawing shows no aging overlay.
    if (plain) return;
    m_star->Draw();
    m_countdownText->Draw();
    if (m_pulse) m_pulse->Draw();
}

// Any aging change rebuilds the whole set, so going from 2 years to 1 swaps the green star for the
// red one and adds the pulse.
void BuildingAgingDrawer::AgingChanged(CityCore::Building* /*building*/) { BuildPictures(); }

} // namespace Tidewell
