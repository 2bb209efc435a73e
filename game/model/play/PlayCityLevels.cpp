// The running game's level order and level changes, and the typed cheats
#include "model/play/PlayCity.h"

#include <algorithm>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "model/content/LevelDescriptionsFactory.h"
#include "model/play/GameState.h"

namespace CityCore {

int PlayCity::GetNextLevelIndex(int levelIndex) const {
    if (m_levelSequence.empty()) return LevelDescriptionsFactory::Instance().GetLoader().GetNextLevelIndex(levelIndex);
    if (levelIndex < m_levelSequence.front()) return m_levelSequence.front();
    for (std::size_t i = 0; i < m_levelSequence.size(); ++i)
        if (m_levelSequence[i] == levelIndex) return i + 1 < m_levelSequence.size() ? m_levelSequence[i + 1] : 0;
    return 0;
}

bool PlayCity::DecadeChanges(int fromLevel, int toLevel) {
    return toLevel != 0 && Level::DecadeOfLevel(toLevel) != Level::DecadeOfLevel(fromLevel);
}

void PlayCity::IsDecadeChangeNext(bool* decadeChangeNext) const {
    if (!decadeChangeNext) return;
    *decadeChangeNext = DecadeChanges(GetLevelIndex(), GetNextLevelIndex(GetLevelIndex()));
}

bool PlayCity::IsWholeGameSolved() const {
    if (!m_level || !m_level->GetDescription() || !m_level->IsSolved()) return false;
    const int last = m_levelSequence.empty() ? LevelDescriptionsFactory::Instance().GetLoader().GetLastLevelIndex()
                                             : m_levelSequence.back();
    return GetLevelIndex() == last;
}

bool PlayCity::GoToNextLevel() {
    m_levelOverCountdown = 0.0f;
    const int next = GetNextLevelIndex(GetLevelIndex());
    if (next != 0) return ProceedToLevel(next);
    // Told once: leaving after the ending follows the same way again.
    if (m_levelEnd == LevelEnd::GameSolved) return false;
    // The year's end saved the won game as it stands; only a game sent on
    // before its end (the cheat) is saved here.
    if (m_levelEnd == LevelEnd::Shown)
        m_levelEnd = LevelEnd::GameSolved;
    else
        TrySaveGameState(GameStateId::kGame);
    vux::Log(vux::LogInfo) << L"Whole game solved.";
    return false;
}

void PlayCity::ReachEnding(bool recorded) {
    if (!IsWholeGameWon()) return;
    // Left from the last year's popup other than by its Next: it goes on as Next does, told once.
    if (m_levelEnd == LevelEnd::Shown) GoToNextLevel();
    m_levelOverCountdown = 0.0f;
    m_levelEnd = LevelEnd::GameSolved;
    if (m_level->EndingReached || !recorded) return;
    m_level->EndingReached = true;
    TrySaveGameState(GameStateId::kGame);
    vux::Log(vux::LogInfo) << L"The whole game has reached its ending.";
}

void PlayCity::SetUpLevelStart(int levelIndex) {
    const bool decadeBegins = DecadeChanges(GetLevelIndex(), levelIndex);
    m_level->Start(levelIndex);
    m_level->TryCounter = 1;
    m_level->NewspaperDue = decadeBegins;
    m_level->StartPopupDue = true;
    m_levelEnd = LevelEnd::Open;
    m_yearBooked = false;
    m_statesBefore.clear();
    m_startSaved = {};

    const int startYear = LevelDescriptionsFactory::Instance().GetLoader().GetStartYear();
    m_clock->SetYearTime(0.0f);
    m_clock->SetSpeed(1.0f);
    m_clock->SetYear(startYear + levelIndex - 1);
    m_clock->UpdateYearLength();

    m_cityModel->GetBuildings()->UpdateAging(levelIndex);
    m_statistics->Reset();
    m_buildLicense->ResetForLevel();
}

bool PlayCity::ProceedToLevel(int levelIndex) {
    const bool decadeChanged = DecadeChanges(GetLevelIndex(), levelIndex);
    // After the year's end this start is mostly written already: it was worked out and saved then.
    const std::vector<std::wstring> written = TakeStartSaved(levelIndex);
    SetUpLevelStart(levelIndex);

    std::vector<std::wstring> ids{GameStateId::kLevel, GameStateId::kGame};
    if (decadeChanged) ids.push_back(GameStateId::Decade(m_level->GetDecade()));
    for (const std::wstring& id : ids)
        if (std::find(written.begin(), written.end(), id) == written.end()) TrySaveGameState(id);

    FireEvent(&PlayCityEventSink::StateChanged, this,
              PlayCityEventSink::kLevelChanged | (decadeChanged ? PlayCityEventSink::kDecadeChanged : 0));
    FireEvent(&PlayCityEventSink::ValuesChanged, this);
    FireEvent(&PlayCityEventSink::BuildingsChanged, this);
    vux::Log(vux::LogInfo) << L"Proceed to the level: " << levelIndex;
    return true;
}

bool PlayCity::IsPlayableLevel(int levelIndex) const {
    const LevelDescriptionLoader& levels = LevelDescriptionsFactory::Instance().GetLoader();
    // Levels 1 to the last one the levels file describes; a number beyond it would start no level at all.
    return levelIndex >= 1 && levelIndex <= levels.GetLastLevelIndex() && !levels.FindLevel(levelIndex).IsNull();
}

void PlayCity::ExecuteCheat(const std::wstring& typed) {
    vux::Log(vux::LogInfo) << L"Cheat: " << typed;
    const std::wstring command = vux::ToLowerWide(typed);
    if (command == L"velmoris") {
        m_bankAccount->AddCheatMoney();
    } else if (command == L"gravelnudge") {
        m_clock->TurnBack();
    } else if (command == L"wobblefinchy") {
        try {
            GoToNextLevel();
        } catch (const vux::Exception&) {
        }
        OpenedByCheat();
    } else if (command.compare(0, 8, L"wobblefi") == 0) {
        int levelIndex = 0;
        if (!ParseWholeInt(command.substr(8), levelIndex) || !IsPlayableLevel(levelIndex)) return;
        const int current = GetLevelIndex();
        try {
            ProceedToLevel(levelIndex);
        } catch (const vux::Exception&) {
            ProceedToLevel(current);
        }
        OpenedByCheat();
    }
}

void PlayCity::OpenedByCheat() {
    // A level the cheat starts is played at once: no opening of its year is shown, then or on Continue.
    m_level->NewspaperDue = false;
    m_level->StartPopupDue = false;
}

} // namespace CityCore
