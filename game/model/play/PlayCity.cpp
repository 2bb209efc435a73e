// The running game: its components, the frame step, autosave, the level end and its event sinks
#include "model/play/PlayCity.h"

#include <vector>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "model/base/EnumNames.h"
#include "model/content/LevelDescriptionsFactory.h"
#include "model/play/GameState.h"

namespace CityCore {

namespace {

// Writes booleans into the log lines as "1" or "0".
const wchar_t* Flag(bool value) { return value ? L"1" : L"0"; }

} // namespace

PlayCity::PlayCity(bool demolishMode, StartMode mode) : m_demolishMode(demolishMode) {
    vux::RefCounterPtr<vux::SettingsNode> project = vux::GetProjectSettings();
    // The setting is in minutes and is stored in seconds: 10 gives 600, while 0 or -5 is raised to
    // 1 and gives 60.
    const int minutes =
        vux::ReadSettingValue<int>(*project, L"GameParameters/Gameplay/AutoSaveInterval", kDefaultAutoSaveMinutes);
    // An interval of 0 or less would save every frame.
    m_autoSaveInterval = static_cast<float>(minutes >= 1 ? minutes : 1) * 60.0f;
    m_levelSolvedDelay =
        vux::ReadSettingValue<float>(*project, L"GameParameters/Gameplay/LevelSolvedDelay", kDefaultLevelSolvedDelay);
    ReadStartConditions(true);
    // The view starts where the start conditions place it, {-1,-1} when they name no position.
    m_viewCenterCell = m_mapViewStartPosition;
    CreateComponents();

    // WithoutStates stops here. ContinueSavedGame falls back to fresh states only when nothing
    // saved loads, and FreshGame goes straight to them.
    if (mode == StartMode::WithoutStates) return;
    if (mode == StartMode::ContinueSavedGame && ContinueFromSavedStates()) return;
    SaveFreshStates();
}

// The trial game shares the original's ground map and copies its start conditions. Its view centre
// comes from the start position, not from the original's current view.
PlayCity::PlayCity(const PlayCity& original, TrialLoad)
    : m_demolishMode(true),
      m_startLevel(original.m_startLevel),
      m_levelSequence(original.m_levelSequence),
      m_startBalance(original.m_startBalance),
      m_groundMapName(original.m_groundMapName),
      m_mapViewStartPosition(original.m_mapViewStartPosition),
      m_viewCenterCell(original.m_mapViewStartPosition),
      m_autoSaveInterval(original.m_autoSaveInterval),
      m_levelSolvedDelay(original.m_levelSolvedDelay),
      m_scratch(true) {
    CreateComponents(original.m_groundMap);
}

// Unhooking in ReleaseComponents comes before the log, so no component event reaches a
// half-destroyed game.
PlayCity::~PlayCity() {
    ReleaseComponents();
    vux::Log(vux::LogInfo) << L"PlayCity was destroyed. Demolish: " << Flag(m_demolishMode);
}

void PlayCity::ReadStartConditions(bool withStartBalance) {
    vux::RefCounterPtr<vux::SettingsNode> project = vux::GetProjectSettings();
    vux::RefCounterPtr<vux::SettingsNode> start;
    // Without a StartConditions node, an empty node stands in, so every value below falls back to
    // its default.
    if (!project->GetChild(L"GameParameters/Debug/StartConditions", true, start))
        start = vux::RefCounterPtr<vux::SettingsNode>(new vux::SettingsNode());

    m_levelSequence.clear();
    std::vector<std::wstring> items;
    // "Level" is a comma list: "3, x, 5" gives the sequence {3, 5} and start level 3, and items
    // that do not parse are dropped.
    vux::SplitCommaList(start->GetValue(L"Level", std::wstring()), items);
    for (const std::wstring& item : items) {
        int level = 0;
        if (vux::ParseInt(vux::TrimWideString(item), level)) m_levelSequence.push_back(level);
    }
    m_startLevel = m_levelSequence.empty() ? 1 : m_levelSequence.front();
    // The city year is computed from it: a wild number must not overflow.
    if (m_startLevel < 1 || m_startLevel > kMaxLevelNumber) {
        // Only the start level is reset; the level sequence keeps the out-of-range entry.
        vux::Log(vux::LogWarning) << L"Start conditions: invalid Level=" << m_startLevel << L", starting at level 1.";
        m_startLevel = 1;
    }
    // With withStartBalance false, the balance already held is kept. The default balance is 1.
    if (withStartBalance) m_startBalance = vux::ReadSettingValue<std::int64_t>(*start, L"BankAccount", std::int64_t{1});
    m_groundMapName = start->GetValue(L"GroundMap", kDefaultGroundMap);

    FloatPair view{-1.0f, -1.0f};
    float x = 0.0f, y = 0.0f;
    // A missing or malformed position leaves the view at {-1,-1}.
    if (vux::ParseFloatPair(project->GetValue(L"GameParameters/Gameplay/MapViewStartPosition", std::wstring()), x, y))
        view = FloatPair{x, y};
    m_mapViewStartPosition = view;
}

// The clock starts at the loader's start year plus the start level minus one: level 3 gives the
// start year plus 2.
void PlayCity::CreateComponents(const vux::RefCounterPtr<GroundMap>& groundMap) {
    // Releasing first means a second call replaces the components without leaving this game
    // registered twice as a sink.
    ReleaseComponents();
    const int startYear = LevelDescriptionsFactory::Instance().GetLoader().GetStartYear();
    m_clock = vux::RefCounterPtr<CityClock>(new CityClock(startYear + m_startLevel - 1));
    m_clock->AddEventSink(this);
    // A given map is shared, as the trial load does; otherwise the map is loaded by its name from
    // the start conditions.
    if (groundMap)
        m_groundMap = groundMap;
    else
        LoadGroundMap(m_groundMapName, m_groundMap);
    // Components created after this point receive this game as their context and reach the earlier
    // ones through its getters, so the creation order matters.
    m_cityModel = vux::RefCounterPtr<CityModel>(new CityModel(m_clock));
    m_cityModel->AddEventSink(this);
    m_bankAccount = vux::RefCounterPtr<BankAccount>(new BankAccount(m_startBalance));
    m_bankAccount->AddEventSink(this);
    m_servicePayment = vux::RefCounterPtr<ServicePayment>(new ServicePayment(this));
    m_statistics = vux::RefCounterPtr<CityStatistics>(new CityStatistics(this));
    // The office comes before the level: the decade building's to-do asks it
    // for the decade building.
    m_buildingOffice = vux::RefCounterPtr<BuildingOffice>(new BuildingOffice(this));
    m_buildingOffice->GetDecadeRelay().GetEvents().AddEventSink(this);
    m_level = vux::RefCounterPtr<Level>(new Level(this, m_startLevel));
    m_level->AddEventSink(this);
    m_actor = vux::RefCounterPtr<PlayActor>(new PlayActor(this));
    m_disaster = vux::RefCounterPtr<Disaster>(new Disaster(this));
    m_buildLicense = vux::RefCounterPtr<BuildLicense>(new BuildLicense(this));
    m_expertBonus = vux::RefCounterPtr<ExpertBonus>(new ExpertBonus);
    m_tutorMode = vux::RefCounterPtr<TutorMode>(new TutorMode);
}

void PlayCity::ReleaseComponents() {
    // The null checks let this run on the first CreateComponents, before any component exists.
    if (m_buildingOffice) m_buildingOffice->GetDecadeRelay().GetEvents().RemoveEventSink(this);
    if (m_level) m_level->RemoveEventSink(this);
    if (m_clock) m_clock->RemoveEventSink(this);
    if (m_bankAccount) m_bankAccount->RemoveEventSink(this);
    if (m_cityModel) m_cityModel->RemoveEventSink(this);
    // Dependants first: each listens to the ones created before it.
    m_tutorMode.Reset();
    m_expertBonus.Reset();
    m_buildLicense.Reset();
    m_disaster.Reset();
    m_actor.Reset();
    m_level.Reset();
    m_buildingOffice.Reset();
    m_statistics.Reset();
    m_servicePayment.Reset();
    m_bankAccount.Reset();
    m_cityModel.Reset();
    m_groundMap.Reset();
    m_clock.Reset();
}

void PlayCity::Enter() {
    // A game loaded at a due year's end arms the ordinary delay, so the end follows on a later
    // frame.
    if (!m_demolishMode && IsLevelEndDue()) ArmLevelOver(false);
    FireEvent(&PlayCityEventSink::Entered, this);
    vux::Log(vux::LogInfo) << L"Enter game. DemolishMode:" << Flag(m_demolishMode);
}

void PlayCity::Exit() {
    // The save happens before Exited fires, so sinks see the game already saved.
    if (!m_demolishMode) SaveOnLeaving();
    FireEvent(&PlayCityEventSink::Exited, this);
    vux::Log(vux::LogInfo) << L"Exit game. DemolishMode:" << Flag(m_demolishMode);
}

void PlayCity::RemoveTasksOfBuilding(Building* building) {
    if (m_actor && building) m_actor->RemoveTasksOfBuilding(*building);
}

void PlayCity::UpdateCity(float dt) {
    // The city moves on from its year's end: the start saved then is not where it goes any more.
    if (!m_startSaved.stateIds.empty()) m_startSaved = {};
    // In demolish mode the clock, the overdue buildings and the actor stand still; only the
    // animations and the disaster move.
    if (!m_demolishMode) {
        m_clock->Update(dt);
        if (!m_clock->IsStopped()) m_cityModel->GetBuildings()->AdvanceOverdue(dt);
        m_actor->Update(dt);
        // At most one click-management task is added per frame, and only while the actor is below
        // its planned maximum.
        if (m_actor->GetTaskCount() < m_actor->GetMaxPlannedTasks()) {
            vux::RefCounterPtr<Building> building;
            ClickManagementKind kind = ClickNone;
            if (m_buildingOffice->ChooseClickManagement(building, kind))
                m_actor->AddClickManagementTask(building, kind);
        }
    }
    m_buildingOffice->UpdateFancyAnimations(dt);
    m_disaster->Update(dt);
    // Demolish mode neither autosaves nor ends a year.
    if (m_demolishMode) return;
    AutoSave(dt);
    // A lesson holds the year's end only while the year's time stands still: a day passed under a held end would be
    // taken from the year's account (the days its bonus pays, its expert date).
    const bool endHeld = m_tutorMode->IsLevelHeld() && m_clock->IsStopped();
    if (m_levelOverCountdown > 0.0f && !endHeld) {
        m_levelOverCountdown -= dt;
        // With a delay of 1.0 and frames of 0.4, the countdown goes 0.6, 0.2, -0.2 and ends the
        // year on the third frame. The due check is repeated because play may have changed during
        // the delay.
        if (m_levelOverCountdown <= 0.0f) {
            m_levelOverCountdown = 0.0f;
            // Clamping to 0 marks the countdown as unarmed again.
            if (IsLevelEndDue()) EndLevel();
        }
    }
}

void PlayCity::AutoSave(float dt) {
    // The timer restarts from 0 rather than keeping the overshoot. A failed save is not retried
    // before the next full interval.
    m_autoSaveTimer += dt;
    if (m_autoSaveTimer < m_autoSaveInterval) return;
    m_autoSaveTimer = 0.0f;
    TrySaveGameState(GameStateId::kGame);
}

void PlayCity::ArmLevelOver(bool quick) {
    if (!IsLevelEndDue()) return;
    const float delay = quick ? kQuickLevelOverDelay : m_levelSolvedDelay;
    // Zero means unarmed. An armed countdown is only ever shortened: 1.0 followed by a quick
    // arming becomes 0.001, and a later ordinary arming leaves 0.001 in place.
    if (m_levelOverCountdown == 0.0f || m_levelOverCountdown > delay) {
        m_levelOverCountdown = delay;
        vux::Log(vux::LogInfo) << L"PlayCity::FireDelayedLevelOver. Quick:" << Flag(quick);
    }
}

void PlayCity::BalanceChanged(BankAccount* /*account*/, BalanceChange /*change*/) {
    FireEvent(&PlayCityEventSink::ValuesChanged, this);
}

// A year's end arms the quick delay.
void PlayCity::YearPassed(CityClock* /*clock*/) { ArmLevelOver(true); }

void PlayCity::ProfitDayPassed(CityClock* /*clock*/) {
    // Once the year is booked, it earns no more profit days. Only a positive profit is added; a
    // loss is not taken from the balance here.
    if (m_yearBooked) return;
    const std::int64_t profit = m_cityModel->GetCityInfo().Profit;
    if (profit > 0) m_bankAccount->SetBalance(m_bankAccount->GetBalance() + profit, nullptr);
}

void PlayCity::BuildingRemoved(CityModel* /*model*/, Building* /*building*/) {
    FireEvent(&PlayCityEventSink::BuildingsChanged, this);
}

void PlayCity::BuiltUnpainted(CityModel* /*model*/, Building* /*building*/) {
    FireEvent(&PlayCityEventSink::BuildingsChanged, this);
}

// A newly built building takes on the aging state of the current level.
void PlayCity::Built(CityModel* /*model*/, Building* building) { building->GetAgingState().Update(GetLevelIndex()); }

void PlayCity::ClickStateChanged(CityModel* /*model*/, Building* /*building*/, int /*flags*/) {
    FireEvent(&PlayCityEventSink::BuildingsChanged, this);
}

void PlayCity::TotalsChanged(CityModel* /*model*/, const CityInfo& /*previous*/) {
    FireEvent(&PlayCityEventSink::ValuesChanged, this);
}

void PlayCity::PartRequested(DecadeBuilding* building, bool& accepted) {
    // When money is short, NotEnoughMoney fires and `accepted` keeps the value the caller gave it.
    if (building->GetNextPartCost() > m_bankAccount->GetBalance()) {
        FireEvent(&PlayCityEventSink::NotEnoughMoney, this);
        return;
    }
    accepted = m_actor->AddDecadeBuildingTask(vux::RefCounterPtr<DecadeBuilding>(building));
}

void PlayCity::GoalsDoneChanged(Level* level) {
    // A level that is over arms the ordinary delay.
    if (level->IsOver()) ArmLevelOver(false);
}

void PlayCity::TodoDoneChanged(Level* level, const vux::RefCounterPtr<TodoTask>& /*task*/,
                               TodoVerifierEventSink::Reason /*undoneHint*/) {
    // Either kind of change can end the level, so both arm its end the same way.
    if (level->IsOver()) ArmLevelOver(false);
}

} // namespace CityCore
