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
#include "core/XmlFactory.h"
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

// Keeps a state file beside as "<file>.bad" (earlier copies numbered), so it
// neither blocks the game nor is lost. False when it could not be moved.
bool SetStateAside(const std::wstring& stateId, const wchar_t* why = L"Game state cannot be loaded") {
    const std::wstring path = vux::GetPlayerDataPath(ActivePlayer(), stateId);
    try {
        const std::wstring aside = vux::SetDamagedFileAside(path);
        vux::Log(vux::LogWarning) << why << L" and is kept as \"" << aside << L"\". Id: " << stateId;
        return true;
    } catch (const vux::Exception&) {
        // Logged by the exception.
        return false;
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
    // A damaged "game" stays in place until its successor is written (the save
    // keeps it aside then): a resume cut short still finds its way back here.
    // As after any failed load, the game goes on where it stands: no year's opening is shown.
    if (TryLoadGameState(GameStateId::kLevel)) {
        m_level->NewspaperDue = m_level->StartPopupDue = false;
        TrySaveGameState(GameStateId::kGame);
        return GameStateId::kLevel;
    }
    std::vector<int> decades;
    ListDecadeStates(decades);
    std::sort(decades.rbegin(), decades.rend());
    for (int decade : decades) {
        const std::wstring stateId = GameStateId::Decade(decade);
        if (!TryLoadGameState(stateId)) continue;
        m_level->NewspaperDue = m_level->StartPopupDue = false;
        TrySaveGameState(GameStateId::kLevel);
        TrySaveGameState(GameStateId::kGame);
        return stateId;
    }
    // Nothing to go on from: the caller starts afresh, and an unreadable
    // "game" must not be deleted with the rest.
    if (HasGameState(GameStateId::kGame)) SetStateAside(GameStateId::kGame);
    return std::wstring();
}

bool PlayCity::HasEarlierState() {
    if (HasGameState(GameStateId::kLevel)) return true;
    std::vector<int> decades;
    ListDecadeStates(decades);
    return !decades.empty();
}

bool PlayCity::ContinueFromSavedStates() {
    if (m_demolishMode) {
        // Demolish mode gets its copy of the running game before it shows; a
        // "game" that does not load is the running game's to resume.
        if (!HasGameState(GameStateId::kGame)) return false;
        try {
            LoadGameState(GameStateId::kGame, FailedLoad::KeepInPlace);
        } catch (const vux::Exception&) {
            // Logged by the exception.
        }
        return true;
    }
    if (HasGameState(GameStateId::kGame)) {
        LoadGameState(GameStateId::kGame, FailedLoad::KeepInPlace);
        GoOnFromFinishedYear();
        return true;
    }
    // "game" goes missing when a resume is cut short, or by hand: the level
    // start and the decades are the player's progress all the same. A player
    // made and never played has only her new game's first states, no damage.
    if (!HasEarlierState()) return false;
    if (ContinueFreshGame()) return true;
    const std::wstring resumed = ResumeFromEarlierState();
    if (resumed.empty()) return false;
    vux::Log(vux::LogWarning) << L"No saved game; the game goes on from the saved state. Id: " << resumed;
    return true;
}

bool PlayCity::ContinueFreshGame() {
    std::vector<int> decades;
    ListDecadeStates(decades);
    // A decade beyond the start's was reached by play.
    const int startDecade = Level::DecadeOfLevel(m_startLevel);
    for (int decade : decades)
        if (decade > startDecade) return false;
    // "game" stays unwritten, so her first Play starts the new game as it
    // would have then.
    if (!TryLoadGameState(GameStateId::kLevel) || GetLevelIndex() != m_startLevel) return false;
    vux::Log(vux::LogInfo) << L"No game played yet; the new game's first states are loaded.";
    return true;
}

void PlayCity::SaveFreshStates() {
    // Demolish mode saves nothing: the player's states are not its to set aside.
    if (m_demolishMode) return;
    for (const std::wstring& stateId : {std::wstring(GameStateId::kLevel), GameStateId::Decade(1)}) {
        if (HasGameState(stateId) && !SetStateAside(stateId, L"A new game starts over a saved game state")) continue;
        TrySaveGameState(stateId);
    }
}

// Older versions saved the year as it stood when the player left from its
// "solved" popup, with its bonus and tax booked: it goes on at the next level
// as the popup's Next would. The last level stays: the whole game is solved.
void PlayCity::GoOnFromFinishedYear() {
    if (m_demolishMode || !m_level->LevelSolved) return;
    const int next = GetNextLevelIndex(GetLevelIndex());
    if (next == 0) return;
    vux::Log(vux::LogInfo) << L"The saved year was already solved; the game goes on at the level: " << next;
    ProceedToLevel(next);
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
    // A new player has no folder yet.
    if (!files.Exists(folder) || !files.IsDirectory(folder)) return;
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
    ForgetStartSaved(stateId);
    SaveGameStateDocument(stateId, *this);
    vux::Log(vux::LogInfo) << L"Game state saved. Id: " << stateId;
}

void PlayCity::ForgetStartSaved(const std::wstring& stateId) {
    // This game written over a state that held the next level's start: that start is no longer on the disk.
    std::vector<std::wstring>& ids = m_startSaved.stateIds;
    ids.erase(std::remove(ids.begin(), ids.end(), stateId), ids.end());
}

bool PlayCity::TrySaveGameState(const std::wstring& stateId) { return TrySaveGameState(stateId, *this); }

bool PlayCity::TrySaveGameState(const std::wstring& stateId, vux::XmlSerializable& state) {
    if (m_demolishMode) return true;
    if (&state == this) ForgetStartSaved(stateId);
    try {
        SaveGameStateDocument(stateId, state);
        vux::Log(vux::LogInfo) << L"Game state saved. Id: " << stateId;
        return true;
    } catch (const vux::Exception& error) {
        vux::Log(vux::LogWarning) << L"Game state cannot be saved; play goes on. Id: " << stateId;
        NoteSaveFailure(error);
        return false;
    }
}

void PlayCity::NoteSaveFailure(const vux::Exception& error) {
    if (m_saveFailureTold) return;
    m_saveFailureTold = true;
    m_saveFailureNotice = error.GetMessage();
    m_saveFailureNoticePending = true;
    FireEvent(&PlayCityEventSink::SaveFailed, this, error.GetMessage());
}

bool PlayCity::SaveAsItStands() {
    // As leaving saves: a lost year is not, and a year whose end was shown is
    // saved where its popup leads, by leaving it.
    if (m_demolishMode || IsLevelEndHandled() || m_level->IsLost()) return false;
    return TrySaveGameState(GameStateId::kGame);
}

bool PlayCity::TakeSaveFailureNotice(std::wstring& reason) {
    if (!m_saveFailureNoticePending) return false;
    m_saveFailureNoticePending = false;
    reason = m_saveFailureNotice;
    return true;
}

void PlayCity::LoadGameState(const std::wstring& stateId) { LoadGameState(stateId, FailedLoad::SetAside); }

void PlayCity::LoadGameState(const std::wstring& stateId, FailedLoad failed, TutorialOnLoad tutorial) {
    const bool tutorialOver = tutorial == TutorialOnLoad::StaysOver && !m_tutorMode->IsActive();
    vux::RefCounterPtr<vux::XmlNode> root;
    try {
        root = LoadGameStateDocument(stateId);
        Load(*root);
    } catch (const vux::Exception&) {
        if (HasGameState(stateId)) {
            if (failed == FailedLoad::SetAside)
                SetStateAside(stateId);
            else
                // Left in place for a resume cut short, as it stands: the write that replaces it keeps it aside.
                vux::NoteRefusedFile(vux::GetPlayerDataPath(ActivePlayer(), stateId),
                                     L"The saved game state " + stateId);
        }
        throw;
    }
    FinishLoad(stateId, tutorialOver);
}

void PlayCity::LoadGameDocument(const std::wstring& stateId, vux::XmlNode& root, TutorialOnLoad tutorial) {
    const bool tutorialOver = tutorial == TutorialOnLoad::StaysOver && !m_tutorMode->IsActive();
    Load(root);
    FinishLoad(stateId, tutorialOver);
}

void PlayCity::FinishLoad(const std::wstring& stateId, bool tutorialOver) {
    // Before the load is announced: the tutorial starts the lesson it finds.
    if (tutorialOver) m_tutorMode->SetLessonId(TutorMode::kTutorOverMarker);
    if (m_demolishMode) PrepareForDemolishMode();
    // A state saved while its year's end was due (goals met, the year over)
    // ends that year again; one whose end is booked only once its time is up.
    if (!m_demolishMode && IsLevelEndDue()) ArmLevelOver(false);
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
    // A booked year end is never booked again.
    m_yearBooked = m_level->LevelSolved;
    m_levelEnd = LevelEnd::Open;
    m_statesBefore.clear();
    m_startSaved = {};
    m_levelOverCountdown = 0.0f;
}

void PlayCity::LoadGame() {
    if (m_demolishMode) vux::RaiseInvalidCall(L"PlayCity::LoadGame");
    // Another player's game, or this one taken up again: its failed saves are told anew.
    m_saveFailureTold = false;
    m_saveFailureNoticePending = false;
    m_saveFailureNotice.clear();
    if (!ContinueFromSavedStates()) RestartGameFromBeginning();
}

bool PlayCity::LoadDecade(int decade) {
    if (m_demolishMode) vux::RaiseInvalidCall(L"PlayCity::LoadGame");
    const std::wstring stateId = GameStateId::Decade(decade);
    if (!HasGameState(stateId)) {
        // Not reached yet: the saved game and its decades stay as they are.
        vux::Log(vux::LogWarning) << L"The decade has no saved state; nothing is loaded. Decade: " << decade;
        return false;
    }
    LoadGameState(stateId, FailedLoad::SetAside, TutorialOnLoad::StaysOver);
    RemoveDecadeStates(decade + 1);
    TrySaveGameState(GameStateId::kGame);
    TrySaveGameState(GameStateId::kLevel);
    return true;
}

vux::RefCounterPtr<vux::XmlNode> PlayCity::ToDocument() {
    vux::RefCounterPtr<vux::XmlNode> root;
    vux::XmlFactory::CreateDocument(GameStateId::kTemp, root);
    Save(*root);
    return root;
}

// In memory: demolish mode and a new game need nothing written, so a folder
// that cannot be written stops neither.
void PlayCity::CopyStateFrom(PlayCity& other) { LoadGameDocument(GameStateId::kTemp, *other.ToDocument()); }

void PlayCity::RestartGameFromBeginning() {
    if (m_demolishMode) vux::RaiseInvalidCall(L"PlayCity::RestartGameFromBeginning");
    ClearSavedGame();
    vux::RefCounterPtr<PlayCity> fresh(new PlayCity(false, StartMode::WithoutStates));
    LoadGameDocument(GameStateId::kTemp, *fresh->ToDocument());
    TrySaveGameState(GameStateId::kLevel);
    TrySaveGameState(GameStateId::Decade(Level::DecadeOfLevel(GetLevelIndex())));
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
