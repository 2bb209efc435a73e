// The running game's year end: booking it once, saving where its popup leads, playing the year again, leaving
#include "model/play/PlayCity.h"

#include "core/Exception.h"
#include "core/Log.h"
#include "core/PlayerData.h"
#include "core/PlayerManager.h"
#include "model/play/GameState.h"
#include "model/play/GameStateStorage.h"

namespace CityCore {

bool PlayCity::IsLevelEndDue() const {
    if (m_levelEnd != LevelEnd::Open) return false;
    // A booked year (a won whole game played on) ends again when its time is up, and only then.
    return m_yearBooked ? m_level->IsTimeUp() : m_level->IsOver();
}

void PlayCity::EndLevel() {
    if (m_yearBooked) {
        // Booked before: this end books nothing, and its popup says so.
        m_level->Bonus = 0;
        m_level->Tax = 0;
    } else {
        m_level->ComputeLevelOver();
        m_yearBooked = m_level->LevelSolved;
    }
    // The booking's own balance change may have armed the countdown again.
    m_levelOverCountdown = 0.0f;
    m_levelEnd = LevelEnd::Shown;
    // Before the popup: a program that ends while it is up comes back where it leads, nothing booked twice.
    SaveWhereTheEndLeads();
    FireEvent(&PlayCityEventSink::LevelOver, this);
    vux::Log(vux::LogInfo) << L"Level is over." << L" Solved: " << (m_level->IsSolved() ? L"1" : L"0") << L" Lost: "
                           << (m_level->IsLost() ? L"1" : L"0");
}

void PlayCity::SaveWhereTheEndLeads() {
    if (m_demolishMode) return;
    if (m_level->IsLost()) {
        SaveYearToPlayAgain();
        return;
    }
    const int next = GetNextLevelIndex(GetLevelIndex());
    if (next != 0) {
        SaveNextLevelStart(next);
        return;
    }
    // The whole game is solved: it stays as it stands, booked.
    TrySaveGameState(GameStateId::kGame);
}

void PlayCity::SaveNextLevelStart(int next) {
    // Worked out on a copy: the popup shows this year's account meanwhile.
    vux::RefCounterPtr<PlayCity> start(new PlayCity(*this, TrialLoad{}));
    start->Load(*ToDocument());
    start->SetUpLevelStart(next);
    KeepStateBefore(GameStateId::kLevel);
    const bool decadeBegins = DecadeChanges(GetLevelIndex(), next);
    const std::wstring decade = GameStateId::Decade(Level::DecadeOfLevel(next));
    if (decadeBegins) KeepStateBefore(decade);
    std::vector<std::wstring> ids{GameStateId::kLevel, GameStateId::kGame};
    if (decadeBegins) ids.push_back(decade);
    StartSaved saved{next, {}};
    for (const std::wstring& id : ids)
        if (TrySaveGameState(id, *start)) saved.stateIds.push_back(id);
    m_startSaved = saved;
}

std::vector<std::wstring> PlayCity::TakeStartSaved(int levelIndex) {
    StartSaved saved = std::move(m_startSaved);
    m_startSaved = {};
    if (m_levelEnd != LevelEnd::Shown || saved.level != levelIndex) return {};
    return saved.stateIds;
}

void PlayCity::SaveYearToPlayAgain() {
    vux::RefCounterPtr<PlayCity> again(new PlayCity(*this, TrialLoad{}));
    try {
        again->Load(*LoadGameStateDocument(GameStateId::kLevel));
    } catch (const vux::Exception&) {
        // Logged by the exception. The player's way on from the popup finds the start missing and goes on from an
        // earlier state, and tells it.
        return;
    }
    again->m_level->TryCounter = m_level->TryCounter + 1;
    again->m_level->StartPopupDue = true;
    again->m_level->NewspaperDue = false;
    if (!m_tutorMode->IsActive()) again->m_tutorMode->SetLessonId(TutorMode::kTutorOverMarker);
    TrySaveGameState(GameStateId::kGame, *again);
}

void PlayCity::KeepStateBefore(const std::wstring& stateId) {
    StateBefore before{stateId, {}};
    // A file that does not load is left out: the save over it keeps it aside, and "Play again" finds none.
    std::string file;
    if (KeepGameStateFile(stateId, file)) before.file = std::move(file);
    m_statesBefore.push_back(std::move(before));
}

vux::RefCounterPtr<vux::XmlNode> PlayCity::KeptStateBefore(const std::wstring& stateId) const {
    for (const StateBefore& before : m_statesBefore)
        if (before.stateId == stateId && before.file) return ParseGameStateFile(stateId, *before.file);
    return {};
}

bool PlayCity::PutBackStatesBefore() {
    const std::vector<StateBefore> states = std::move(m_statesBefore);
    m_statesBefore.clear();
    const vux::Player& player = vux::PlayerManager::Instance().GetActivePlayerData();
    bool putBack = true;
    for (const StateBefore& before : states) {
        try {
            if (before.file)
                PutBackGameStateFile(before.stateId, *before.file);
            else if (HasGameState(before.stateId))
                vux::DeletePlayerData(player, before.stateId);
            vux::Log(vux::LogInfo) << L"Game state put back as it was before the year's end. Id: " << before.stateId;
        } catch (const vux::Exception& error) {
            vux::Log(vux::LogWarning) << L"Game state cannot be put back as it was before the year's end. Id: "
                                      << before.stateId;
            NoteSaveFailure(error);
            putBack = false;
        }
    }
    return putBack;
}

void PlayCity::RestartLevel() {
    const bool solved = m_level->IsSolved();
    const int tries = m_level->TryCounter;
    // After the year's end the states are back as they were before it, and "game" is the year played again. Its
    // start is the one kept in memory: a put-back that failed (a disk just full) leaves the next year's on the disk.
    const bool afterEnd = m_levelEnd != LevelEnd::Open;
    vux::RefCounterPtr<vux::XmlNode> kept;
    try {
        if (afterEnd) kept = KeptStateBefore(GameStateId::kLevel);
    } catch (const vux::Exception&) {
        // Logged by the exception; the start is then read from the disk.
    }
    const bool putBack = !afterEnd || PutBackStatesBefore();
    try {
        if (kept)
            LoadGameDocument(GameStateId::kLevel, *kept, TutorialOnLoad::StaysOver);
        else
            LoadGameState(GameStateId::kLevel, FailedLoad::SetAside, TutorialOnLoad::StaysOver);
    } catch (const vux::Exception& error) {
        GoOnAfterFailedRestart(error);
        return;
    }
    m_level->TryCounter = solved ? 1 : tries + 1;
    m_level->StartPopupDue = true;
    m_level->NewspaperDue = false;
    m_levelOverCountdown = 0.0f;
    if (afterEnd) TrySaveGameState(GameStateId::kGame);
    // The year's start the put-back could not write, tried once more from the year just started.
    if (!putBack && kept) TrySaveGameState(GameStateId::kLevel);
}

void PlayCity::GoOnAfterFailedRestart(const vux::Exception& error) {
    // As a saved game that does not load: the newest earlier state that loads, else a new game.
    const std::wstring resumed = ResumeFromEarlierState();
    if (resumed.empty()) RestartGameFromBeginning();
    vux::Log(vux::LogWarning) << L"The year's start cannot be loaded; the game goes on from: "
                              << (resumed.empty() ? std::wstring(L"the beginning") : resumed);
    m_restartFailure = error.GetMessage();
    m_restartFailureKind = KindOfLoadFailure(error);
    m_restartResumedFrom = resumed;
    m_restartFailurePending = true;
}

bool PlayCity::TakeRestartFailure(std::wstring& reason, std::wstring& resumedFrom, LoadFailure& kind) {
    if (!m_restartFailurePending) return false;
    m_restartFailurePending = false;
    reason = m_restartFailure;
    resumedFrom = m_restartResumedFrom;
    kind = m_restartFailureKind;
    return true;
}

void PlayCity::SaveOnLeaving() {
    switch (m_levelEnd) {
    case LevelEnd::Open:
        if (!m_level->IsLost()) TrySaveGameState(GameStateId::kGame);
        return;
    case LevelEnd::Shown:
        // The year's end saved where its popup leads; the game in memory goes
        // there too, so that Continue plays what a new start would.
        if (m_level->IsLost())
            RestartLevel();
        else
            GoToNextLevel();
        break;
    case LevelEnd::GameSolved:
        // The won whole game stands saved; Continue leads to its ending again.
        break;
    }
}

} // namespace CityCore
