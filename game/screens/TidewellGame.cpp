// The game's state machine: screens built behind the loading bar, then menu, play, high scores, settings,
// credits, instructions and demolish mode until the player quits or the window closes.
//
// [SECTION] Construction and the engine's run
// [SECTION] Building the screens and the running game
// [SECTION] The states
// [SECTION] Play: players, game selection, levels
#include "game/screens/TidewellGame.h"

#include "core/Exception.h"
#include "core/Locale.h"
#include "core/Log.h"
#include "core/PlayerData.h"
#include "core/PlayerManager.h"
#include "core/TimeIntervalTracker.h"
#include "display/context/GameContext.h"
#include "game/cityview/demolish/Demolisher.h"
#include "game/screens/DemolishScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/MainMenuScreen.h"
#include "game/screens/NewspaperScreen.h"
#include "game/screens/PopupTrailTransitionFactory.h"
#include "game/screens/SaveFailureNotice.h"
#include "game/screens/SelectGameScreen.h"
#include "game/screens/ShortLoadingScreen.h"
#include "game/screens/StoryScreen.h"
#include "game/screens/tutorial/TutorialGuardScreen.h"
#include "model/base/GlobalBalanceTracker.h"
#include "model/city/BankAccount.h"
#include "model/city/CityModel.h"
#include "model/city/ExpertBonus.h"
#include "model/play/GameStateStorage.h"
#include "model/play/PlayCity.h"
#include "runtime/crash/CrashMonitor.h"
#include "runtime/standard/HighScoresDescription.h"
#include "runtime/standard/LanguageScreen.h"
#include "runtime/standard/LoadingScreen.h"
#include "runtime/standard/NewPlayerScreen.h"
#include "runtime/standard/SlideShowScreen.h"
#include "runtime/upload/BalanceTrackingSreen.h"
#include "runtime/upload/CrashHandlingScreen.h"
#include "screens/core/CustomTransitionRegistry.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/StandardScreens.h"

namespace Tidewell {

namespace {

// A transition type of the game, known to the layouts while the game runs.
class TransitionTypeRegistration {
public:
    explicit TransitionTypeRegistration(vux::CustomTransitionFactory* factory) : m_factory(factory) {
        vux::CustomTransitionRegistry::Instance().Register(m_factory.Get());
    }
    ~TransitionTypeRegistration() { vux::CustomTransitionRegistry::Instance().Unregister(m_factory->GetName()); }
    TransitionTypeRegistration(const TransitionTypeRegistration&) = delete;
    TransitionTypeRegistration& operator=(const TransitionTypeRegistration&) = delete;

private:
    vux::RefCounterPtr<vux::CustomTransitionFactory> m_factory;
};

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// [SECTION] Construction and the engine's run
// ---------------------------------------------------------------------------------------------------------------

TidewellGame::TidewellGame(std::unique_ptr<GameScreenFactory> factory) : m_factory(std::move(factory)) {}

TidewellGame::~TidewellGame() {
    vux::Log(vux::LogInfo) << L"TidewellGame destroyed";
    m_shortLoading.Reset();
    m_mainMenu.Reset();
    m_gameScreen.Reset();
    m_demolishScreen.Reset();
    m_newspaper.Reset();
    m_selectGame.Reset();
    m_tutorialGuard.Reset();
    m_instructions.Reset();
    m_demolisher.Reset();
    m_demolishGame.Reset();
    m_mainGame.Reset();
    m_screenManager.Reset();
}

void TidewellGame::GetVersion(int& major, int& minor, int& build) {
    major = VersionMajor;
    minor = VersionMinor;
    build = VersionBuild;
}

void TidewellGame::Run(vux::ScreenManager& screenManager) {
    const vux::CrashMonitor* monitor = vux::SingletonHolderT<vux::CrashMonitor>::TryGet();
    if (monitor != nullptr && monitor->PreviousRunCrashed()) vux::ShowCrashHandlingScreen(screenManager);
    const TransitionTypeRegistration popupTrail(new PopupTrailTransitionFactory());
    m_screenManager = vux::RefCounterPtr<vux::ScreenManager>(&screenManager);
    CreateScreens();
    ShowIntro();
    if (!vux::Locale::Instance().IsStored()) RunLanguage(false);

    vux::SoundContext& sound = GetContext().GetSoundContext();
    sound.PushMusic(nullptr);
    int state = GameStateMainMenu;
    while (IsRunning()) {
        if (state == GameStateQuit) {
            GetContext().SetRunning(false);
            break;
        }
        state = RunState(state);
    }
    CityCore::GlobalBalanceTracker::Get().WriteGlobalRecord();
    vux::ShowBalanceTrackingScreen(screenManager);
    if (m_subscribed && m_gameScreen) m_gameScreen->GetEventSource().RemoveEventSink(this);
    m_subscribed = false;
    sound.PopMusic();
}

bool TidewellGame::IsRunning() const { return GetContext().IsRunning(); }

vux::GameContext& TidewellGame::GetContext() const { return m_screenManager->GetRootScreen()->GetContext(); }

// ---------------------------------------------------------------------------------------------------------------
// [SECTION] Building the screens and the running game
// ---------------------------------------------------------------------------------------------------------------

void TidewellGame::CreateScreens() {
    vux::ScreenManager& manager = *m_screenManager;
    vux::GameContext& context = GetContext();
    vux::LoadProgress root = vux::LoadingScreen::CreateLoadProgress(manager, true, "Entire Game");
    m_shortLoading = m_factory->CreateShortLoading(context).Get();
    m_mainMenu = m_factory->CreateMainMenu(manager, root.SubRange(0.0f, 0.2f, "Main Menu")).Get();
    LoadPlayCity();
    m_newspaper = m_factory->CreateNewspaper(*m_mainGame, manager, root.SubRange(0.2f, 0.21f, "Newspaper")).Get();
    m_gameScreen = m_factory->CreateGameScreen(manager, *m_mainGame, root.SubRange(0.21f, 0.77f, "Game Screen")).Get();
    m_demolishGame = vux::RefCounterPtr<CityCore::PlayCity>(new CityCore::PlayCity(true));
    m_demolisher = vux::RefCounterPtr<Demolisher>(new Demolisher(*m_demolishGame));
    m_demolishScreen =
        m_factory->CreateDemolishScreen(manager, *m_demolisher, root.SubRange(0.77f, 0.84f, "Demolish Screen")).Get();
    m_selectGame = m_factory->CreateSelectGame(manager, root.SubRange(0.84f, 0.87f, "Select Game Screen")).Get();
    m_tutorialGuard =
        m_factory->CreateTutorialGuard(manager, *m_gameScreen, root.SubRange(0.87f, 0.9f, "TutorScreen")).Get();
    m_instructions = m_factory->CreateInstructions(context).Get();
    manager.GetStandardScreens().LoadAll(root.SubRange(0.9f, 1.0f, "Standard Screens"));
    m_gameScreen->GetEventSource().AddEventSink(this);
    m_subscribed = true;
}

void TidewellGame::LoadPlayCity() {
    // Another player's game, or this one reloaded, goes on where it was saved.
    if (m_gameScreen) m_gameScreen->SetLevelStarted(false);
    // A copy kept earlier in the run is not this load's to name.
    (void)CityCore::TakeKeptGameStateCopy(CityCore::GameStateId::kGame);
    try {
        if (m_mainGame.IsNull())
            m_mainGame = vux::RefCounterPtr<CityCore::PlayCity>(new CityCore::PlayCity(false));
        else
            m_mainGame->LoadGame();
    } catch (const vux::Exception& e) {
        // Only the state that failed is set aside (by the load); the level
        // start and the decade states stay, and the game goes on from the
        // newest of them that loads.
        if (m_mainGame.IsNull())
            m_mainGame = vux::RefCounterPtr<CityCore::PlayCity>(
                new CityCore::PlayCity(false, CityCore::PlayCity::StartMode::WithoutStates));
        const std::wstring resumed = m_mainGame->ResumeFromEarlierState();
        if (resumed.empty()) m_mainGame->RestartGameFromBeginning();
        const std::wstring goesOn = DescribeWhereGameGoesOn(resumed, m_mainGame->GetClock()->GetYear());
        const LoadFailure kind = KindOfLoadFailure(e);
        // Set aside by the resume, before anything was written over it.
        const std::wstring kept = CityCore::TakeKeptGameStateCopy(CityCore::GameStateId::kGame);
        // The log keeps the whole path; the box names the player's files alone.
        vux::Log(vux::LogWarning) << DescribeLoadFailure(e.GetMessage(), std::wstring(), goesOn, kind, kept);
        m_screenManager->ShowMessageBox(DescribeLoadFailure(
            e.GetMessage(), vux::GetPlayerFolder(vux::PlayerManager::Instance().GetActivePlayerData()), goesOn, kind,
            kept));
    }
}

void TidewellGame::ShowIntro() {
    vux::RefCounterPtr<vux::SlideShowScreen> intro = m_factory->CreateIntro(GetContext());
    m_screenManager->ShowScreen(intro.Get(), true, 0.0);
}

void TidewellGame::ShowShortLoading() {
    m_screenManager->ShowScreen(m_shortLoading.Get(), false, 0.0);
    m_screenManager->WaitTransitions();
}

void TidewellGame::ShowMenuAfter(vux::Screen& leaving) {
    const double limit = static_cast<double>(leaving.GetTransitionInfo(1).Duration) +
                         static_cast<double>(m_mainMenu->GetTransitionInfo(0).Duration);
    // A limit of 0 would wait for the menu's answer; without transitions there is nothing to wait for.
    m_screenManager->ShowScreen(m_mainMenu.Get(), limit > 0.0, limit);
}

void TidewellGame::RunNewspaper() { m_screenManager->RunModalScreen(m_newspaper.Get(), true, 0.0); }

// ---------------------------------------------------------------------------------------------------------------
// [SECTION] The states
// ---------------------------------------------------------------------------------------------------------------

int TidewellGame::RunState(int state) {
    switch (state) {
    case GameStatePlay:
        return RunPlay();
    case GameStateHighScores:
        return ShowHighScores();
    case GameStateSettings:
        return RunSettings();
    case GameStateCredits:
        return ShowCredits();
    case GameStateInstructions:
        return ShowInstructions();
    case GameStateDemolishMode:
        return RunDemolishMode();
    case GameStateQuit:
        return GameStateQuit;
    default:
        return RunMainMenu();
    }
}

int TidewellGame::RunMainMenu() {
    m_screenManager->ShowScreen(m_mainMenu.Get(), true, 0.0);
    vux::ModalResult result;
    m_mainMenu->GetResult(result);
    if (!IsRunning() || result.Code == vux::ModalCancelled || result.IsControl(L"Exit")) return GameStateQuit;
    if (result.IsControl(L"Play")) return GameStatePlay;
    if (result.IsControl(L"HighScores")) return GameStateHighScores;
    if (result.IsControl(L"Settings")) return GameStateSettings;
    if (result.IsControl(L"Credits")) return GameStateCredits;
    if (result.IsControl(L"DemolishMode")) return GameStateDemolishMode;
    if (result.IsControl(L"Instructions")) return GameStateInstructions;
    if (result.IsControl(L"ChangePlayer")) {
        ShowShortLoading();
        LoadPlayCity();
    }
    return GameStateMainMenu;
}

int TidewellGame::ShowHighScores() {
    vux::ScreenRefCounterPtr<vux::Screen> scores;
    if (m_screenManager->GetStandardScreens().GetScreen(vux::StandardScreenHighScores, scores))
        m_screenManager->ShowScreen(scores.Get(), true, 0.0);
    return GameStateMainMenu;
}

int TidewellGame::RunSettings() {
    vux::ScreenRefCounterPtr<vux::TModalScreen> settings;
    if (m_screenManager->GetStandardScreens().GetScreenAs(vux::StandardScreenSettings, settings)) {
        m_screenManager->RunModalScreen(settings.Get(), true, 0.0);
        vux::ModalResult result;
        settings->GetResult(result);
        if (result.IsControl(L"Language")) RunLanguage(true);
    }
    return GameStateMainMenu;
}

int TidewellGame::RunLanguage(bool force) {
    vux::ScreenRefCounterPtr<vux::LanguageScreen> language;
    if (m_screenManager->GetStandardScreens().GetScreenAs(vux::StandardScreenLanguage, language))
        vux::LanguageScreen::ShowIfNeeded(*language, *m_screenManager, force);
    return GameStateMainMenu;
}

int TidewellGame::ShowCredits() {
    vux::ScreenRefCounterPtr<vux::Screen> credits;
    if (m_screenManager->GetStandardScreens().GetScreen(vux::StandardScreenCredits, credits))
        m_screenManager->ShowScreen(credits.Get(), true, 0.0);
    return GameStateMainMenu;
}

int TidewellGame::ShowInstructions() {
    // "Back" depressed on the first slide, "Forward" on the last; the player turns the slides.
    m_instructions->SetButtonMode(12);
    m_instructions->SetSpeed(0.0f);
    m_screenManager->ShowScreen(m_instructions.Get(), true, 0.0);
    return GameStateMainMenu;
}

int TidewellGame::RunDemolishMode() {
    if (!EnsureRealPlayer()) return GameStateMainMenu;
    ++CityCore::GlobalBalanceTracker::Get().demolishMode->Value;
    vux::SoundContext& sound = GetContext().GetSoundContext();
    sound.PopMusic();
    ShowShortLoading();
    m_demolishGame->CopyStateFrom(*m_mainGame);
    m_screenManager->ShowScreen(m_demolishScreen.Get(), true, 0.0);
    if (IsRunning()) ShowMenuAfter(*m_demolishScreen);
    sound.PushMusic(nullptr);
    return GameStateMainMenu;
}

// ---------------------------------------------------------------------------------------------------------------
// [SECTION] Play: players, game selection, levels
// ---------------------------------------------------------------------------------------------------------------

bool TidewellGame::EnsureRealPlayer() {
    vux::PlayerManager& players = vux::PlayerManager::Instance();
    if (players.GetActivePlayer()->IsDefault()) {
        vux::ScreenRefCounterPtr<vux::NewPlayerScreen> newPlayer;
        if (m_screenManager->GetStandardScreens().GetScreenAs(vux::StandardScreenNewPlayer, newPlayer)) {
            newPlayer->SetCancelAllowed(true);
            newPlayer->UpdateButtons();
            m_screenManager->RunModalScreen(newPlayer.Get(), true, 0.0);
            if (!players.GetActivePlayer()->IsDefault()) {
                ShowShortLoading();
                LoadPlayCity();
            }
        }
    }
    return !players.GetActivePlayer()->IsDefault();
}

bool TidewellGame::SelectGame(bool& story) {
    if (!CityCore::PlayCity::HasSavedGame()) {
        story = true;
    } else {
        m_selectGame->SetContinueDepressed(m_mainGame->IsWholeGameSolved());
        m_screenManager->RunModalScreen(m_selectGame.Get(), true, 0.0);
        if (m_selectGame->GetResultCode() != 1) return false;
        const int choice = m_selectGame->GetChoice();
        if (choice == SelectGameContinue) {
            story = false;
            // A year begun and not yet opened (left from a year-end popup, or saved so) opens as it would have:
            // the saved state says so, the same after a new start of the program as within this run.
            const CityCore::Level& level = *m_mainGame->GetLevel();
            if (level.NewspaperDue) RunNewspaper();
            m_gameScreen->SetLevelStarted(level.StartPopupDue);
            return true;
        }
        ShowShortLoading();
        if (choice == SelectGameNew) {
            m_mainGame->RestartGameFromBeginning();
            story = true;
        } else {
            const int decade = m_selectGame->GetDecade();
            // A decade not reached yet starts nothing: back to the menu with the saved game as it was.
            if (!CityCore::PlayCity::LoadDecade(*m_mainGame, decade)) return false;
            if (decade > 1) RunNewspaper();
            story = false;
        }
    }
    m_gameScreen->SetLevelStarted(true);
    return true;
}

int TidewellGame::RunPlay() {
    bool story = false;
    if (!EnsureRealPlayer() || !SelectGame(story)) return GameStateMainMenu;
    vux::SoundContext& sound = GetContext().GetSoundContext();
    if (m_mainGame->IsWholeGameWon()) {
        // The won whole game is over: Continue leads to its ending and the high scores, and nothing of it is
        // played, booked or recorded again.
        sound.PopMusic();
        EndWholeGame();
        sound.PushMusic(nullptr);
        return GameStateMainMenu;
    }
    CityCore::GlobalBalanceTracker& balance = CityCore::GlobalBalanceTracker::Get();
    ++balance.plays->Value;
    auto timer = std::make_unique<vux::TimeIntervalTracker>(balance.gameTime);
    sound.PopMusic();
    if (story) {
        vux::RefCounterPtr<StoryScreen> intro = m_factory->CreateStory(StoryScreen::IntroPath, *m_screenManager);
        m_screenManager->ShowScreen(intro.Get(), true, 0.0);
    }
    m_mainGame->Enter();
    while (IsRunning()) {
        // A save that failed while no level was shown (the game loaded or chosen, a level changed) is told now.
        TellSaveFailure(*m_mainGame, *m_screenManager);
        m_screenManager->ShowScreen(m_gameScreen.Get(), true, 0.0);
        const int exit = m_gameScreen->GetExitCode();
        if (exit == GameScreenNextLevel) {
            if (!NextLevel()) break;
        } else if (exit == GameScreenRestartLevel) {
            RestartLevel();
            TellRestartFailure();
        } else if (exit == GameScreenSettings) {
            RunSettings();
        } else if (exit == GameScreenInstructions) {
            ShowInstructions();
        } else if (exit == GameScreenMenu) {
            // Left from the last level's "solved" popup: the game ends as its Next would end it.
            if (m_mainGame->IsLevelEndHandled() && m_mainGame->IsWholeGameWon()) EndWholeGame();
            break;
        } else if (exit == GameScreenQuit) {
            m_mainGame->Exit();
            sound.PushMusic(nullptr);
            return GameStateQuit;
        }
    }
    // Left from a level-end popup, the game goes where the popup leads; Continue opens that year as the saved
    // state says (its start popup, a decade's newspaper).
    m_mainGame->Exit();
    timer.reset();
    if (IsRunning()) ShowMenuAfter(*m_gameScreen);
    if (IsRunning()) {
        TellRestartFailure();
        TellSaveFailure(*m_mainGame, *m_screenManager);
    }
    sound.PushMusic(nullptr);
    return GameStateMainMenu;
}

bool TidewellGame::NextLevel() {
    bool decadeChange = false;
    m_mainGame->IsDecadeChangeNext(&decadeChange);
    if (decadeChange) ShowShortLoading();
    if (m_mainGame->GoToNextLevel()) {
        if (decadeChange) RunNewspaper();
        m_gameScreen->SetLevelStarted(true);
        return true;
    }
    EndWholeGame();
    return false;
}

void TidewellGame::EndWholeGame() {
    // Recorded before the game is saved as ended: a program killed in between records the same values again, which
    // the table takes as the record it holds. A record the table cannot store is told, and the ending is not saved
    // as reached: the next way to it (Continue, after a new start too) records the game.
    std::wstring reason;
    const bool recorded = m_mainGame->IsEndingReached() || AddHighScoreRecord(*m_mainGame, reason);
    m_mainGame->ReachEnding(recorded);
    if (!recorded) TellRecordFailure(reason, *m_screenManager);
    ShowGameSolved();
}

void TidewellGame::RestartLevel() {
    ShowShortLoading();
    m_mainGame->RestartLevel();
    // A year start that did not load goes on as a failed load does: where the game was resumed, no year opened.
    m_gameScreen->SetLevelStarted(!m_mainGame->HasRestartFailure());
}

void TidewellGame::TellRestartFailure() {
    std::wstring reason;
    std::wstring resumed;
    LoadFailure kind = LoadFailure::Unreadable;
    if (!m_mainGame->TakeRestartFailure(reason, resumed, kind)) return;
    const std::wstring goesOn = DescribeWhereGameGoesOn(resumed, m_mainGame->GetClock()->GetYear());
    // The year's start that failed was set aside by its load.
    const std::wstring kept = CityCore::TakeKeptGameStateCopy(CityCore::GameStateId::kLevel);
    vux::Log(vux::LogWarning) << DescribeLoadFailure(reason, std::wstring(), goesOn, kind, kept);
    m_screenManager->ShowMessageBox(DescribeLoadFailure(
        reason, vux::GetPlayerFolder(vux::PlayerManager::Instance().GetActivePlayerData()), goesOn, kind, kept));
}

bool TidewellGame::AddHighScoreRecord(CityCore::PlayCity& game, std::wstring& reason) {
    vux::HighScoresDescription description(L"framework/Screens/HighScores");
    vux::HighScoreRecord record;
    record.PlayerName = vux::PlayerManager::Instance().GetActivePlayer()->GetName();
    // The whole 64-bit balance: a narrower copy would rank a fortune below nothing.
    record.Values = {game.GetBankAccount()->GetBalance(),
                     static_cast<std::int64_t>(game.GetCityModel()->GetBuildings()->GetCount()),
                     static_cast<std::int64_t>(game.GetExpertBonus()->GetPoints())};
    return description.AddRecord(record, &reason);
}

void TidewellGame::ShowGameSolved() {
    vux::RefCounterPtr<StoryScreen> outro = m_factory->CreateStory(StoryScreen::OutroPath, *m_screenManager);
    m_screenManager->ShowScreen(outro.Get(), true, 0.0);
    ShowHighScores();
}

} // namespace Tidewell
