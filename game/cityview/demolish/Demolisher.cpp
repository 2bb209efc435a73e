// Tidewell::Demolisher: the clock, the demolitions and the counters of a demolish-mode run.
#include "game/cityview/demolish/Demolisher.h"

#include <algorithm>

#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/SettingsNode.h"
#include "model/buildings/BuildingStates.h"
#include "model/city/CityModel.h"

namespace Tidewell {

// Settings are read before the demolisher registers with the game. A missing settings node
// therefore throws before any sink is added, and no destructor runs for a sink that was never
// registered.
Demolisher::Demolisher(CityCore::PlayCity& playCity) : m_playCity(&playCity) {
    LoadSettings();
    m_playCity->AddEventSink(this);
}

Demolisher::~Demolisher() { m_playCity->RemoveEventSink(this); }

void Demolisher::LoadSettings() {
    vux::RefCounterPtr<vux::SettingsNode> node;
    const vux::RefCounterPtr<vux::SettingsNode> project = vux::GetProjectSettings();
    // When the child is missing, the missing-child error is raised with the path, so the node
    // below is not read empty.
    if (!project->GetChild(kSettingsPath, true, node)) project->RaiseMissingChild(kSettingsPath);
    // Keys absent from the node fall back to the class defaults, 2 and 5, not to the field
    // initializers 1 and 0.
    m_startDecade = vux::ReadSettingValue<int>(*node, L"StartDecade", kDefaultStartDecade);
    m_penaltyTime = vux::ReadSettingValue<int>(*node, L"PenaltyTime", kDefaultPenaltyTime);
}

void Demolisher::Update(float dt) {
    // A stopped demolisher keeps no time, steps no demolition and fires no progress; buildings
    // queued meanwhile wait.
    if (!m_running) return;
    m_spentTime += dt;

    // By index: a listener may start another demolition while the list is walked.
    for (std::size_t i = 0; i < m_demolitions.size();) {
        const vux::RefCounterPtr<CityCore::Building> building = m_demolitions[i];
        CityCore::BuildingDemolishState& state = building->GetDemolishState();
        // A progress still at 0 means the demolition has not stepped yet, so the start event fires
        // just before its first step.
        if (state.DemolishProgress == 0.0f) FireEvent(&DemolisherEventSink::OnDemolitionStarted, this, building);
        state.Update(dt);
        // An unfinished demolition keeps its slot and the index moves on. A finished one is erased
        // at i, so i stays put and the next entry slides into it.
        if (state.DemolishProgress < 1.0f) {
            ++i;
            continue;
        }
        ++m_demolishedCount;
        // The building leaves the model before the event fires, so listeners already see the city
        // without it. The local pointer still holds the building for the event after the erase.
        m_playCity->GetCityModel()->RemoveBuilding(building.Get());
        m_demolitions.erase(m_demolitions.begin() + static_cast<std::ptrdiff_t>(i));
        FireEvent(&DemolisherEventSink::OnBuildingDemolished, this, building);
    }

    FireEvent(&DemolisherEventSink::OnProgressChanged, this);
    // The end is judged by the buildings still in the city model, not by the demolitions list.
    // Clearing running stops further updates, so the all-demolished event fires once until the
    // clock is started again.
    if (GetBuildingsLeft() == 0) {
        m_running = false;
        FireEvent(&DemolisherEventSink::OnAllDemolished, this);
    }
}

void Demolisher::Demolish(const vux::RefCounterPtr<CityCore::Building>& building) {
    if (!building) return;
    // A repeated request is ignored, so a building is stepped, counted and removed only once.
    if (std::find(m_demolitions.begin(), m_demolitions.end(), building) != m_demolitions.end()) return;
    m_demolitions.push_back(building);
}

void Demolisher::BeginRun() {
    // BeginRun does not start the run; SetRunning(true) starts the clock.
    m_running = false;
    m_demolitions.clear();
    m_spentTime = 0.0f;
    m_demolishedCount = 0;
    m_missedClicks = 0;
    FireEvent(&DemolisherEventSink::OnProgressChanged, this);
}

void Demolisher::AddMissedClick() {
    ++m_missedClicks;
    // Charged even while the clock is stopped. Example: with PenaltyTime 5, three missed clicks
    // add 15 seconds to the spent time.
    m_spentTime += static_cast<float>(m_penaltyTime);
}

void Demolisher::MenuRequested(CityCore::PlayCity* /*city*/) { FireEvent(&DemolisherEventSink::OnQuitRequested, this); }

int Demolisher::GetBuildingsLeft() const { return m_playCity->GetCityModel()->GetBuildings()->GetCount(); }

} // namespace Tidewell
