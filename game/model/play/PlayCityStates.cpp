// The running game's saved states: writing, reading, loading, restarting, copying, demolish mode
#include "model/play/PlayCity.h"

#include <algorithm>

#include "core/Conversions.h"
#include "core/DamagedFileKeeper.h"
#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/PlayerData.h"
#include "core/PlayerManager.h"
#include "core/XmlValue.h"
#include "model/base/EnumNames.h"
#include "model/base/SavedValues.h"
#include "model/content/LevelDescriptionsFactory.h"
#include "model/play/GameState.h"
#include "model/play/GameStateStorage.h"

namespace CityCore {

namespace {

const vux::Player& ActivePlayer() { return vux::PlayerManager::Instance().GetActivePlayerData(); }

void DeleteStateIgnoringErrors(const std::wstring& stateId) {
    try {
        vux::DeletePlayerData(ActivePlayer(), stateId);
    } catch (const vux::Exception&) {
        // Logged by the exception; a state that stays is harmless here.
    }
}

// Keeps a state that cannot be loaded beside as "<file>.bad", so it neither
// blocks the game nor is lost.
void SetStateAside(const std::wstring& stateId) {
    const std::wstring path = vux::GetPlayerDataPath(ActivePlayer(), stateId);
    try {
        const std::wstring aside = vux::SetDamagedFileAside(path);
        vux::Log(vux::LogWarning) << L"Game state cannot be loaded and is kept as \"" << aside << L"\". Id: "
                                  << stateId;
    } catch (const vux::Exception&) {
        // Logged by the exception.
    }
}

} // namespace

bool PlayCity::HasSavedGame() { return HasGameState(GameStateId::kGame); }

bool PlayCity::HasGameState(const std::wstring& stateId) { return CityCore::HasGameState(stateId); }

void PlayCity::ClearSavedGame() {
    DeleteStateIgnoringErrors(GameStateId::kGame);
    DeleteStateIgnoringErrors(GameStateId::kLevel);
    RemoveDecadeStates(1);
    vux::Log(vux::LogInfo) << L"Clear saved game.";
}

std::wstring PlayCity::ResumeFromEarlierState() {
    if (m_demolishMode) vux::RaiseInvalidCall(L"PlayCity::ResumeFromEarlierState");
    if (TryLoadGameState(GameStateId::kLevel)) {
        // Saved as the game at once: a start without "game" would write a new level start over this one.
        SaveGameState(GameStateId::kGame);
        return GameStateId::kLevel;
    }
    std::vector<int> decades;
    ListDecadeStates(decades);
    std::sort(decades.rbegin(), decades.rend());
    for (int decade : decades) {
        const std::wstring stateId = GameStateId::Decade(decade);
        if (!TryLoadGameState(stateId)) continue;
        SaveGameState(GameStateId::kLevel);
        SaveGameState(GameStateId::kGame);
        return stateId;
    }
    return std::wstring();
}

bool PlayCity::TryLoadGameState(const std::wstring& stateId) {
    if (!HasGameState(stateId)) return false;
    try {
        LoadGameState(stateId);
        return true;
    } catch (const vux::Exception&) {
        // Set aside and logged by the load.
        return false;
    }
}

void PlayCity::ListDecadeStates(std::vector<int>& decades) {
    decades.clear();
    const std::wstring folder = vux::GetPlayerFolder(ActivePlayer());
    vux::FileSystem& files = vux::FileSystem::Instance();
    if (!files.IsDirectory(folder)) return;
    vux::RefCounterPtr<vux::DirectoryEnumerator> enumerator;
    files.EnumerateDirectory(folder, enumerator);
    vux::RefCounterPtr<vux::DirectoryEntry> entry;
    const std::wstring prefix = GameStateId::kDecadePrefix;
    while (enumerator->Next(entry)) {
        if (entry->isDirectory || entry->name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::size_t dot = entry->name.rfind(L'.');
        const std::wstring base = dot == std::wstring::npos ? entry->name : entry->name.substr(0, dot);
        int decade = 0;
        if (GameStateId::ParseDecade(base, decade) && HasGameState(base)) decades.push_back(decade);
    }
}

void PlayCity::RemoveDecadeStates(int firstDecade) {
    std::vector<int> decades;
    ListDecadeStates(decades);
    for (int decade : decades)
        if (decade >= firstDecade) DeleteStateIgnoringErrors(GameStateId::Decade(decade));
}

void PlayCity::SaveGameState(const std::wstring& stateId) {
    if (m_demolishMode) return;
    SaveGameStateDocument(stateId, *this);
    vux::Log(vux::LogInfo) << L"Game state saved. Id: " << stateId;
}

void PlayCity::LoadGameState(const std::wstring& stateId) {
    vux::RefCounterPtr<vux::XmlNode> root;
    try {
        root = LoadGameStateDocument(stateId);
        Load(*root);
    } catch (const vux::Exception&) {
        if (HasGameState(stateId)) SetStateAside(stateId);
        throw;
    }
    if (m_demolishMode) PrepareForDemolishMode();
    vux::Log(vux::LogInfo) << L"Game state loaded. Id: " << stateId;
    FireEvent(&PlayCityEventSink::StateChanged, this,
              PlayCityEventSink::kStateReplaced | PlayCityEventSink::kLevelChanged | PlayCityEventSink::kDecadeChanged);
    FireEvent(&PlayCityEventSink::ValuesChanged, this);
    FireEvent(&PlayCityEventSink::BuildingsChanged, this);
    vux::Log(vux::LogInfo) << L"Game state loading notifications sent.";
}

void PlayCity::Save(vux::XmlNode& node) {
    // Components not modelled here leave their elements untouched.
    for (const GameStateElement& element : kGameStateElements) {
        const std::wstring name = element.name;
        if (name == L"Disaster")
            node.SaveChild(name, *m_disaster);
        else if (name == L"PlayActor")
            node.SaveChild(name, *m_actor);
        else if (name == L"Level")
            node.SaveChild(name, *m_level);
        else if (name == L"BankAccount")
            node.SaveChild(name, *m_bankAccount);
        else if (name == L"CityClock")
            node.SaveChild(name, *m_clock);
        else if (name == L"CityModel")
            node.SaveChild(name, *m_cityModel);
        else if (name == L"BuildLicense")
            node.SaveChild(name, *m_buildLicense);
        else if (name == L"Statistics")
            node.SaveChild(name, *m_statistics);
        else if (name == L"BuildingOffice")
            node.SaveChild(name, *m_buildingOffice);
        else if (name == L"ExpertBonus")
            node.SaveChild(name, *m_expertBonus);
        else if (name == L"TutorMode")
            node.SaveChild(name, *m_tutorMode);
        else if (name == kViewCenterCell)
            WriteFloatPair(node, name, m_viewCenterCell);
    }
}

void PlayCity::Load(vux::XmlNode& node) {
    if (!m_scratch) {
        // A trial load into a scratch game first, from the same parsed
        // document: a state that fails half way must not leave this game half
        // replaced. The scratch game never saves.
        vux::RefCounterPtr<PlayCity> scratch(new PlayCity(*this, TrialLoad{}));
        scratch->Load(node);
    }
    LoadComponents(node);
}

void PlayCity::LoadComponents(vux::XmlNode& node) {
    for (const std::wstring& name : GetGameStateLoadOrder()) {
        if (name == kViewCenterCell) {
            FloatPair view{-1.0f, -1.0f};
            ReadOptionalFloatPair(node, name, view);
            m_viewCenterCell = view;
        } else if (name == L"CityModel") {
            node.LoadChild(name, *m_cityModel);
        } else if (name == L"CityClock") {
            node.LoadChild(name, *m_clock);
        } else if (name == L"BankAccount") {
            node.LoadChild(name, *m_bankAccount);
        } else if (name == L"Level") {
            node.LoadChild(name, *m_level);
        } else if (name == L"PlayActor") {
            node.LoadChild(name, *m_actor);
        } else if (name == L"Disaster") {
            node.LoadChild(name, *m_disaster);
        } else if (name == L"BuildLicense") {
            node.LoadChild(name, *m_buildLicense);
        } else if (name == L"Statistics") {
            node.LoadChild(name, *m_statistics);
        } else if (name == L"BuildingOffice") {
            node.LoadChild(name, *m_buildingOffice);
        } else if (name == L"ExpertBonus") {
            node.LoadChild(name, *m_expertBonus);
        } else if (name == L"TutorMode") {
            node.LoadChild(name, *m_tutorMode);
        }
    }
    m_levelEndHandled = false;
}

void PlayCity::LoadGame() {
    if (m_demolishMode) vux::RaiseInvalidCall(L"PlayCity::LoadGame");
    if (HasGameState(GameStateId::kGame))
        LoadGameState(GameStateId::kGame);
    else
        RestartGameFromBeginning();
}

void PlayCity::LoadDecade(int decade) {
    if (m_demolishMode) vux::RaiseInvalidCall(L"PlayCity::LoadGame");
    const std::wstring stateId = GameStateId::Decade(decade);
    if (!HasGameState(stateId)) {
        RestartGameFromBeginning();
        return;
    }
    LoadGameState(stateId);
    RemoveDecadeStates(decade + 1);
    SaveGameState(GameStateId::kGame);
    SaveGameState(GameStateId::kLevel);
}

void PlayCity::CopyStateFrom(PlayCity& other) {
    other.SaveGameState(GameStateId::kTemp);
    LoadGameState(GameStateId::kTemp);
}

void PlayCity::RestartGameFromBeginning() {
    if (m_demolishMode) vux::RaiseInvalidCall(L"PlayCity::RestartGameFromBeginning");
    ClearSavedGame();
    vux::RefCounterPtr<PlayCity> fresh(new PlayCity(false, StartMode::FreshGame));
    fresh->SaveGameState(GameStateId::kTemp);
    fresh->SaveGameState(GameStateId::Decade(Level::DecadeOfLevel(fresh->GetLevelIndex())));
    LoadGameState(GameStateId::kTemp);
    DeleteStateIgnoringErrors(GameStateId::kTemp);
    vux::Log(vux::LogInfo) << L"Game restarted from the beginning.";
}

void PlayCity::ApplyStartConditions() {
    SaveGameState(GameStateId::kGame);
    LevelDescriptionsFactory::Instance().GetLoader().Reload();
    ReadStartConditions(false);
    LoadGroundMap(m_groundMapName, m_groundMap);
    m_actor->GetGirl()->ResetSpeedCalculator();
    LoadGameState(GameStateId::kGame);
}

void PlayCity::PrepareForDemolishMode() {
    std::vector<vux::RefCounterPtr<Building>> doomed;
    const CityTime now = m_clock->GetCityTime();
    for (const auto& building : m_cityModel->GetBuildings()->GetItems()) {
        BuildingPaintState& paint = building->GetPaintState();
        if (!building->IsFullyBuilt() || (building->GetInfo()->paint.PaintPossible && paint.Color == ColorNone)) {
            doomed.push_back(building);
            continue;
        }
        BuildingClickState& click = building->GetClickState();
        if (click.Management != ClickNone) {
            click.ManageProgress = 1.0f;
            click.ManagementStarted = false;
            click.SetManagement(ClickNone, 0.0f);
            building->Fire(&BuildingEventSink::ClickManagementAccepted);
        }
        if (paint.ColorInProgress != ColorNone) paint.PaintAtOnce(paint.ColorInProgress, now);
    }
    for (const auto& building : doomed) m_cityModel->RemoveBuilding(building.Get());
    m_actor->ClearTasks();
}

} // namespace CityCore
