#pragma once
// The running game: owns every component of the city model, drives it frame
// by frame, moves it from level to level and decade to decade, and saves and
// restores it as named game states in the active player's data.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/EventSource.h"
#include "core/RefCounter.h"
#include "core/XmlNode.h"
#include "model/base/ValueTypes.h"
#include "model/city/BankAccount.h"
#include "model/city/BuildingOffice.h"
#include "model/city/CityClock.h"
#include "model/city/CityModel.h"
#include "model/city/CityModelEventSink.h"
#include "model/city/CityStatistics.h"
#include "model/city/ExpertBonus.h"
#include "model/city/PlayTaskQueue.h"
#include "model/city/TutorMode.h"
#include "model/level/BuildLicense.h"
#include "model/level/Disaster.h"
#include "model/level/Level.h"
#include "model/level/LevelContext.h"
#include "model/map/GroundMap.h"
#include "model/play/GameState.h"
#include "model/play/ServicePayment.h"
#include "model/work/PlayActor.h"

namespace CityCore {

class PlayCity;

class PlayCityEventSink {
public:
    // Flags of StateChanged.
    static constexpr int kStateReplaced = 1;
    static constexpr int kLevelChanged = 2;
    static constexpr int kDecadeChanged = 4;

    virtual ~PlayCityEventSink() = default;
    virtual void Entered(PlayCity* /*city*/) {}
    virtual void Exited(PlayCity* /*city*/) {}
    virtual void StateChanged(PlayCity* /*city*/, int /*flags*/) {}
    virtual void LevelOver(PlayCity* /*city*/) {}
    virtual void ValuesChanged(PlayCity* /*city*/) {}
    virtual void BuildingsChanged(PlayCity* /*city*/) {}
    virtual void NotEnoughMoney(PlayCity* /*city*/) {}
    // Fired by the presentation when the player asks for the pause menu.
    virtual void MenuRequested(PlayCity* /*city*/) {}
    // A save of play failed (any of them: the timed one, a level's start, a leave, a year's end), the first of this
    // game: the player is to be told.
    virtual void SaveFailed(PlayCity* /*city*/, std::wstring /*message*/) {}
};

class PlayCity : public virtual vux::RefCounter,
                 public vux::EventSourceT<PlayCityEventSink>,
                 public vux::XmlSerializable,
                 public CityModelEventSink,
                 public DecadeBuildingEventSink,
                 public BankAccountEventSink,
                 public CityClockEventSink,
                 public LevelEventSink,
                 public LevelContext {
public:
    static constexpr const wchar_t* kDefaultGroundMap = L"Varno";
    static constexpr int kMaxLevelNumber = 100000;
    static constexpr int kDefaultAutoSaveMinutes = 10;
    static constexpr float kDefaultLevelSolvedDelay = 1.0f;
    static constexpr float kQuickLevelOverDelay = 0.001f;

    // Whether construction continues the active player's saved "game". A
    // restart builds its fresh game without it, so an old "game" that could
    // not be deleted is never resumed by mistake. WithoutStates sets up the
    // start level and neither loads nor writes a state, for a caller that
    // loads one next (the saved states stay as they are).
    enum class StartMode { ContinueSavedGame, FreshGame, WithoutStates };

    // Reads the start conditions and creates the components.
    explicit PlayCity(bool demolishMode = false, StartMode mode = StartMode::ContinueSavedGame);
    ~PlayCity() override;
    PlayCity(const PlayCity&) = delete;
    PlayCity& operator=(const PlayCity&) = delete;

    // Saved states of the active player.
    static bool HasSavedGame();
    static void ClearSavedGame();
    // Decades with a "decade_" state, in the folder's listing order.
    static void ListDecadeStates(std::vector<int>& decades);
    static void RemoveDecadeStates(int firstDecade);
    static bool HasGameState(const std::wstring& stateId);

    // Continues the active player's "game"; without one, the newest earlier
    // state that loads (ResumeFromEarlierState); without any, the game starts
    // from the beginning. A "game" that fails to load throws and stays where
    // it is until a resumed game replaces it.
    void LoadGame();
    // After "game" failed to load: goes on from the newest earlier state that
    // loads, the level start, else the latest decade, and saves it as "game"
    // (a decade also as "level"). Each state that fails is set aside, the
    // others stay untouched; a damaged "game" only once its successor is
    // written. Returns the id loaded; empty when none loaded and this game is
    // unchanged.
    std::wstring ResumeFromEarlierState();
    // Goes back to the start of a saved decade, dropping the later decades.
    // A decade without a saved state is not reached yet: nothing is loaded
    // or deleted, and the answer is false.
    bool LoadDecade(int decade);
    // The presentation's spelling of the same operation.
    static bool LoadDecade(PlayCity& game, int decade) { return game.LoadDecade(decade); }
    void CopyStateFrom(PlayCity& other);
    void RestartGameFromBeginning();
    void ApplyStartConditions();

    // Play goes on; a year whose end is due ends on the next frames.
    void Enter();
    // Leaves the game and saves what the player comes back to: after the
    // level's end the state its popup leads to (a won year: the next level's
    // start; a lost one: the year to play again), else the game as it stands.
    // A lost year whose end has not been shown yet is not saved.
    void Exit();
    void UpdateCity(float dt);

    // Plays the year again from its start. After the year's end it leaves the
    // saved states as they were before that end and saves the year to play
    // again as "game". A start that does not load is set aside and the game
    // goes on as after a failed load, from the newest decade that loads, else
    // from the beginning; TakeRestartFailure tells it once.
    void RestartLevel();
    // True once after a restart whose year start failed to load: the reason,
    // the state the game went on from (empty: from the beginning) and why the
    // start did not load.
    bool TakeRestartFailure(std::wstring& reason, std::wstring& resumedFrom, LoadFailure& kind);
    bool HasRestartFailure() const { return m_restartFailurePending; }
    // Whether a decade begins with the level after this one: the game's one
    // rule for a decade's beginning (its state saved, its newspaper shown).
    void IsDecadeChangeNext(bool* decadeChangeNext) const;
    // False when no level follows: the whole game is solved.
    bool GoToNextLevel();
    bool IsWholeGameSolved() const;
    // The whole game solved and its last year's end booked: the game is over, and leads only to its ending.
    bool IsWholeGameWon() const { return m_yearBooked && IsWholeGameSolved(); }
    // The won whole game was taken to its ending, in this run or an earlier one.
    bool IsEndingReached() const { return m_level && m_level->EndingReached; }
    // Takes the won whole game to its ending: nothing of it is played, booked or saved again. Does nothing unless the
    // whole game is won. The ending counts as reached, and is saved so the first time, only once the game's record is
    // stored (`recorded`): until then each way to the ending records it again.
    void ReachEnding(bool recorded = true);
    bool ProceedToLevel(int levelIndex);
    // The typed cheat words, in any letter case: "velmoris" adds the amount under
    // "GameParameters/Gameplay/Cheats/Money" (default 1000000) to the balance, "gravelnudge" turns the clock
    // back, "wobblefinchy" goes on to the next level and "wobblefi" + n starts level n when the levels file
    // describes it (1 up to the last level); anything else only shows in the log.
    void ExecuteCheat(const std::wstring& command);
    // Whether the levels file describes the level, 1 up to its last.
    bool IsPlayableLevel(int levelIndex) const;
    // The level after n: from the level sequence, else from the levels file;
    // 0 when none follows.
    int GetNextLevelIndex(int levelIndex) const;

    // Writes and reads one state in the active player's data. Nothing is
    // written in demolish mode. A state that fails to load leaves this game
    // unchanged; an unreadable file is kept aside as "<file>.bad".
    void SaveGameState(const std::wstring& stateId);
    void LoadGameState(const std::wstring& stateId);
    // The saves of play itself: a state that cannot be written is logged and
    // play goes on; the first failure of this game is announced
    // (SaveFailed) and kept for TakeSaveFailureNotice. False when it failed.
    bool TrySaveGameState(const std::wstring& stateId);
    // The reason of the first failed save, once: true the first time it is
    // asked for after the failure. Each player's game taken up (LoadGame)
    // has its own first failure.
    bool TakeSaveFailureNotice(std::wstring& reason);
    // Saves the game as it stands, as leaving it now would, so that a
    // question about leaving can say it is saved: false when nothing was
    // saved (demolish mode, a lost year, a year whose end was shown, a
    // failed save).
    bool SaveAsItStands();

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

    bool IsDemolishMode() const { return m_demolishMode; }
    // The start level until the level exists (the office asks while it is made).
    int GetLevelIndex() const override { return m_level ? m_level->GetLevelIndex() : m_startLevel; }
    // Sets the current level up without starting it: no events, no saves.
    void SetLevelIndex(int levelIndex) { m_level->SetLevel(levelIndex); }
    int GetStartLevel() const { return m_startLevel; }
    const std::vector<int>& GetLevelSequence() const { return m_levelSequence; }
    std::int64_t GetStartBalance() const { return m_startBalance; }
    const std::wstring& GetGroundMapName() const { return m_groundMapName; }
    float GetAutoSaveInterval() const { return m_autoSaveInterval; }
    float GetLevelOverCountdown() const { return m_levelOverCountdown; }
    // The year's end was handled and its popup shown, and the game has not gone where it leads yet.
    bool IsLevelEndHandled() const { return m_levelEnd != LevelEnd::Open; }

    const vux::RefCounterPtr<CityClock>& GetClock() const override { return m_clock; }
    const vux::RefCounterPtr<GroundMap>& GetGroundMap() const override { return m_groundMap; }
    const vux::RefCounterPtr<CityModel>& GetCityModel() const override { return m_cityModel; }
    const vux::RefCounterPtr<BankAccount>& GetBankAccount() const override { return m_bankAccount; }
    const vux::RefCounterPtr<Level>& GetLevel() const override { return m_level; }
    const vux::RefCounterPtr<BuildingOffice>& GetBuildingOffice() const override { return m_buildingOffice; }
    // The actor's planned-task queue, registered by the actor; null without one.
    PlayTaskQueue* GetTaskQueue() const override { return m_taskQueue; }
    void SetTaskQueue(PlayTaskQueue* queue) override { m_taskQueue = queue; }
    const vux::RefCounterPtr<PlayActor>& GetActor() const { return m_actor; }
    const vux::RefCounterPtr<Disaster>& GetDisaster() const { return m_disaster; }
    const vux::RefCounterPtr<BuildLicense>& GetBuildLicense() const override { return m_buildLicense; }
    const vux::RefCounterPtr<CityStatistics>& GetStatistics() const override { return m_statistics; }
    const vux::RefCounterPtr<ExpertBonus>& GetExpertBonus() const override { return m_expertBonus; }
    const vux::RefCounterPtr<TutorMode>& GetTutorMode() const override { return m_tutorMode; }
    const vux::RefCounterPtr<ServicePayment>& GetServicePayment() const { return m_servicePayment; }

    FloatPair GetViewCenterCell() const { return m_viewCenterCell; }
    void SetViewCenterCell(FloatPair cell) { m_viewCenterCell = cell; }
    FloatPair GetMapViewStartPosition() const override { return m_mapViewStartPosition; }

    // Drops the player's tasks on a building a hurricane destroys.
    void RemoveTasksOfBuilding(Building* building) override;

    // Sinks.
    void BalanceChanged(BankAccount* account, BalanceChange change) override;
    void YearPassed(CityClock* clock) override;
    void ProfitDayPassed(CityClock* clock) override;
    void BuildingRemoved(CityModel* model, Building* building) override;
    void BuiltUnpainted(CityModel* model, Building* building) override;
    void Built(CityModel* model, Building* building) override;
    void ClickStateChanged(CityModel* model, Building* building, int flags) override;
    void TotalsChanged(CityModel* model, const CityInfo& previous) override;
    void PartRequested(DecadeBuilding* building, bool& accepted) override;
    void GoalsDoneChanged(Level* level) override;
    void TodoDoneChanged(Level* level, const vux::RefCounterPtr<TodoTask>& task,
                         TodoVerifierEventSink::Reason undoneHint) override;

private:
    struct TrialLoad {};
    // The game that takes the trial load of a state before `original` loads
    // it: in demolish mode, so that it never saves, with the original's start
    // conditions and on the original's ground map, which a game reads but
    // never changes.
    PlayCity(const PlayCity& original, TrialLoad);

    // Where the year's end stands.
    enum class LevelEnd {
        Open,       // the year is played; its end comes when it is due
        Shown,      // handled and saved where its popup leads; its popup is up or answered
        GameSolved, // the won whole game went to its ending; nothing more to save for it
    };
    // The states the year's end wrote over besides "game", as they were: the
    // file's bytes, none for one that was not there or could not be read.
    // "Play again" puts them back.
    struct StateBefore {
        std::wstring stateId;
        std::optional<std::string> file;
    };
    // The states the year's end wrote with the start of the next level: going on to that level finds them written
    // and saves only the others. Forgotten once the game in memory moves from its year's end (a frame, a load, a
    // level start) and, id by id, once a state is written again.
    struct StartSaved {
        int level = 0;
        std::vector<std::wstring> stateIds;
    };

    enum class FailedLoad { SetAside, KeepInPlace };
    // An earlier state of the game being played (its level start, a decade)
    // holds the tutorial as it stood then; StaysOver keeps a tutorial that the
    // player has skipped or finished since then over.
    enum class TutorialOnLoad { AsSaved, StaysOver };

    void LoadComponents(vux::XmlNode& node);
    void LoadGameState(const std::wstring& stateId, FailedLoad failed,
                       TutorialOnLoad tutorial = TutorialOnLoad::AsSaved);
    // Loads a state held in memory, as LoadGameState does one from the disk.
    void LoadGameDocument(const std::wstring& stateId, vux::XmlNode& root,
                          TutorialOnLoad tutorial = TutorialOnLoad::AsSaved);
    void FinishLoad(const std::wstring& stateId, bool tutorialOver = false);
    // "game", else an earlier state; false when neither is there or loads.
    bool ContinueFromSavedStates();
    // Comes up in a new game's own first states ("level" and its decade at
    // the start level, no "game" yet), written when the player was made and
    // never played: false when the states are anything else.
    bool ContinueFreshGame();
    static bool HasEarlierState();
    // The first states of a new game, each existing file kept aside first.
    void SaveFreshStates();
    void GoOnFromFinishedYear();
    void SaveOnLeaving();
    // The year's end: a due end that was not booked yet books its bonus and
    // tax; a booked year ending again books nothing. Then the game is saved
    // where the end's popup leads, and the end is announced.
    bool IsLevelEndDue() const;
    void EndLevel();
    void SaveWhereTheEndLeads();
    void SaveNextLevelStart(int next);
    void SaveYearToPlayAgain();
    // Sets this game at the start of the level, without saves or events.
    void SetUpLevelStart(int levelIndex);
    // The ids of the level's start that the year's end wrote, taken out; none unless the year's end is shown and the
    // game has not moved since.
    std::vector<std::wstring> TakeStartSaved(int levelIndex);
    void ForgetStartSaved(const std::wstring& stateId);
    static bool DecadeChanges(int fromLevel, int toLevel);
    void OpenedByCheat();
    // Keeps the state as it is before the year's end writes over it.
    void KeepStateBefore(const std::wstring& stateId);
    // The state as it was before the year's end, read from the bytes kept; null when none is kept.
    vux::RefCounterPtr<vux::XmlNode> KeptStateBefore(const std::wstring& stateId) const;
    // False when a state could not be put back; the failure is told as a failed save is.
    bool PutBackStatesBefore();
    void GoOnAfterFailedRestart(const vux::Exception& error);
    bool TrySaveGameState(const std::wstring& stateId, vux::XmlSerializable& state);
    // The first failed save of the player's game is told: the SaveFailed event and TakeSaveFailureNotice.
    void NoteSaveFailure(const vux::Exception& error);
    // This game's state as a document in memory.
    vux::RefCounterPtr<vux::XmlNode> ToDocument();
    // False when the state is absent or fails to load (it is then set aside).
    bool TryLoadGameState(const std::wstring& stateId);
    void ReadStartConditions(bool withStartBalance);
    // A null map loads the one of the start conditions.
    void CreateComponents(const vux::RefCounterPtr<GroundMap>& groundMap = {});
    void ReleaseComponents();
    void PrepareForDemolishMode();
    void ArmLevelOver(bool quick);
    void AutoSave(float dt);

    bool m_demolishMode;
    int m_startLevel = 1;
    std::vector<int> m_levelSequence;
    std::int64_t m_startBalance = 1;
    std::wstring m_groundMapName = kDefaultGroundMap;
    FloatPair m_mapViewStartPosition{-1.0f, -1.0f};
    FloatPair m_viewCenterCell{-1.0f, -1.0f};
    float m_autoSaveInterval = kDefaultAutoSaveMinutes * 60.0f;
    float m_autoSaveTimer = 0.0f;
    float m_levelSolvedDelay = kDefaultLevelSolvedDelay;
    float m_levelOverCountdown = 0.0f;
    // Set by the level-over step; a level ends once until it is left,
    // restarted or a state is loaded.
    LevelEnd m_levelEnd = LevelEnd::Open;
    // Bonus and tax are booked once a year: a loaded solved year has them. The bonus paid the year's days left, so
    // a booked year earns no profit days.
    bool m_yearBooked = false;
    std::vector<StateBefore> m_statesBefore;
    StartSaved m_startSaved;
    bool m_restartFailurePending = false;
    std::wstring m_restartFailure;
    LoadFailure m_restartFailureKind = LoadFailure::Unreadable;
    std::wstring m_restartResumedFrom;
    bool m_scratch = false;
    bool m_saveFailureTold = false;
    bool m_saveFailureNoticePending = false;
    std::wstring m_saveFailureNotice;
    PlayTaskQueue* m_taskQueue = nullptr;

    vux::RefCounterPtr<CityClock> m_clock;
    vux::RefCounterPtr<GroundMap> m_groundMap;
    vux::RefCounterPtr<CityModel> m_cityModel;
    vux::RefCounterPtr<BankAccount> m_bankAccount;
    vux::RefCounterPtr<CityStatistics> m_statistics;
    vux::RefCounterPtr<Level> m_level;
    vux::RefCounterPtr<BuildingOffice> m_buildingOffice;
    vux::RefCounterPtr<PlayActor> m_actor;
    vux::RefCounterPtr<Disaster> m_disaster;
    vux::RefCounterPtr<BuildLicense> m_buildLicense;
    vux::RefCounterPtr<ExpertBonus> m_expertBonus;
    vux::RefCounterPtr<TutorMode> m_tutorMode;
    vux::RefCounterPtr<ServicePayment> m_servicePayment;
};

} // namespace CityCore
