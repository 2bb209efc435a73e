// The table of names the code asks for literally.

#include "FixedNames.h"

namespace ContentCheck {

namespace {

// The two one-letter aliases keep each table row short enough to read as one line; L marks a row
// whose name is a layout path checked as a Layout resource.
constexpr ResourceKind L = ResourceKind::Layout;
// T marks a row whose name is a text id, so it is checked as a Text resource rather than as a
// layout.
constexpr ResourceKind T = ResourceKind::Text;

} // namespace

// The table is a function-local static, built on the first call and reused on every later call;
// C++11 makes that first construction happen once even if two threads call at the same time.
// Callers get a const reference, so they share one vector and cannot change it. Row order is kept
// exactly as written, and nothing here removes duplicate names.
const std::vector<FixedName>& GetFixedNames() {
    // Every Name and Who is a wide string literal with static storage, so the raw pointers in
    // FixedName stay valid for the whole run. Who names the asking class or function, and one row
    // may name two of them joined by ", ", as in the HighScores row. A text id can sit below a
    // layout path, as "project/Popups/GameExit/QuestionUnsaved" does below the GameExit layout,
    // yet it is still its own Text row.
    static const std::vector<FixedName> names = {
        // Framework screens and popups.
        {L, L"framework/Screens/Loading", L"vux::StandardScreens"},
        {L, L"framework/Screens/Language", L"vux::GameEngine"},
        {L, L"framework/Screens/HighScores", L"vux::HighScoresDescription, Tidewell::TidewellGame"},
        {L, L"framework/Screens/Credits", L"vux::StandardScreens"},
        {L, L"framework/Screens/Instructions", L"vux::SlideShowScreen"},
        {L, L"framework/Screens/Intro", L"Tidewell::GameScreenFactory"},
        {L, L"framework/Screens/CrashHandling", L"vux::CrashHandlingScreen"},
        {L, L"framework/Screens/BalanceTracking", L"vux::BalanceTrackingSreen"},
        {L, L"framework/Popups/Message", L"vux::StandardScreens"},
        {L, L"framework/Popups/Settings", L"vux::StandardScreens"},
        {L, L"framework/Popups/NewPlayer", L"vux::StandardScreens"},
        {L, L"framework/Popups/SelectPlayer", L"vux::StandardScreens"},
        {L, L"framework/Popups/ConfirmVideoMode", L"vux::ConfirmVideoModeScreen"},
        {L, L"framework/TTavoMusic/MainMusic", L"vux::SoundContext"},
        // Game screens and popups.
        {L, L"project/Screens/MainMenu", L"Tidewell::MainMenuScreen"},
        {L, L"project/Screens/Game", L"Tidewell::GameScreen"},
        {L, L"project/Screens/ShortLoading", L"Tidewell::ShortLoadingScreen"},
        {L, L"project/Screens/StoryIntro", L"Tidewell::StoryScreen"},
        {L, L"project/Screens/StoryOutro", L"Tidewell::StoryScreen"},
        {L, L"project/Screens/City", L"CityCore::CityObjects"},
        {L, L"project/Screens/City/ActorGirl/Objects", L"Tidewell::GirlDrawer"},
        {L, L"project/Screens/City/BuildMarker/TImage", L"CityCore::CityObjects"},
        {L, L"project/Screens/City/DecadeBuildingAnimation/TSpriteAni", L"Tidewell::DecadeBuildingAnimationDrawer"},
        {L, L"project/Screens/City/Disaster/Objects", L"Tidewell::DisasterDrawerController"},
        {L, L"project/Screens/City/MapDrag", L"Tidewell::CityScreen"},
        {L, L"project/Screens/City/OverlayObjects", L"CityCore::CityObjects"},
        {L, L"project/Screens/City/Sounds", L"CityCore::CityObjects"},
        {L, L"project/Screens/DemolishMode/Demolish", L"Tidewell::DemolishScreen"},
        {L, L"project/Screens/DemolishMode/StopWatch", L"Tidewell::StopWatchScreen"},
        {L, L"project/Screens/Interface/Autohints", L"CityCore::CityObjects"},
        {L, L"project/Screens/Interface/Screens/BuildingChoice", L"Tidewell::BuildingMenuScreen"},
        {L, L"project/Screens/Interface/Screens/Minimap", L"Tidewell::MinimapScreen"},
        {L, L"project/Screens/Interface/Screens/PlannedTasks", L"Tidewell::PlannedScreen"},
        {L, L"project/Screens/Interface/Screens/Snapshot", L"Tidewell::SnapshotScreen"},
        {L, L"project/Screens/Interface/Screens/Statistics", L"Tidewell::StatisticsScreen"},
        {L, L"project/Screens/Interface/Screens/Todo", L"Tidewell::TodoScreen"},
        {L, L"project/Screens/Interface/YearMarks/TImage/Year", L"CityCore::CityObjects"},
        {L, L"project/Screens/Tutor/Screens/Arrows", L"Tidewell::TutorArrowsScreen"},
        {L, L"project/Screens/Tutor/Screens/Arrows/Samples", L"Tidewell::TutorArrowsScreen"},
        {L, L"project/Screens/Tutor/Screens/Balloon", L"Tidewell::TutorScreen"},
        {L, L"project/Screens/Tutor/Screens/Guard", L"Tidewell::TutorialGuardScreen"},
        {L, L"project/Screens/Tutor/Screens/Tutor", L"Tidewell::TutorScreen"},
        {L, L"project/Popups/ChangeBuilding", L"Tidewell::ChangeBuildingScreen"},
        {L, L"project/Popups/CheatPopup", L"Tidewell::CheatScreen"},
        {L, L"project/Popups/DemolishSolved", L"Tidewell::DemolishSolvedScreen"},
        {L, L"project/Popups/ExpertStatistics", L"Tidewell::StatisticsPanelScreen"},
        {L, L"project/Popups/GameExit", L"Tidewell::GameScreen"},
        {L, L"project/Popups/LevelLost", L"Tidewell::LevelLostScreen"},
        {L, L"project/Popups/LevelSolved", L"Tidewell::LevelSolvedScreen"},
        {L, L"project/Popups/LevelSolved/Firework", L"Tidewell::FireworkScreen"},
        {L, L"project/Popups/LevelStartPopup", L"Tidewell::StartLevelPopup"},
        {L, L"project/Popups/LoadDecadePopup", L"Tidewell::LoadDecadeScreen"},
        {L, L"project/Popups/Newspaper", L"Tidewell::NewspaperScreen"},
        {L, L"project/Popups/PauseMenu", L"Tidewell::PauseMenuScreen"},
        {L, L"project/Popups/SelectGamePopup", L"Tidewell::SelectGameScreen"},
        {L, L"project/Popups/Snapshot", L"Tidewell::SnapshotPanelScreen"},
        {L, L"project/Popups/TodoTutor", L"Tidewell::TodoTutorPopup"},
        {L, L"project/Tutorial/Script", L"Tidewell::TutorScript"},
        // Texts.
        {T, L"framework/ApplicationTitle", L"vux::GameContext"},
        {T, L"framework/Common/Question", L"vux::MenuScreen"},
        {T, L"framework/Common/Attention", L"vux::ScreenManager"},
        {T, L"framework/Messages/GameExit", L"vux::MenuScreen"},
        {T, L"framework/Errors/NoSoundcard", L"vux::MenuScreen"},
        {T, L"framework/Errors/FullScreenSwitch", L"vux::SettingsScreen"},
        {T, L"framework/Errors/GameCannotBeSaved", L"Tidewell::TellSaveFailure"},
        {T, L"framework/Errors/RecordCannotBeSaved", L"Tidewell::TellRecordFailure"},
        {T, L"framework/Errors/GameCannotBeRead", L"Tidewell::DescribeLoadFailure"},
        {T, L"framework/Errors/GameFromAnotherVersion", L"Tidewell::DescribeLoadFailure"},
        {T, L"framework/Errors/GameKeptAs", L"Tidewell::DescribeLoadFailure"},
        {T, L"framework/Errors/GameGoesOnFromYear", L"Tidewell::DescribeWhereGameGoesOn"},
        {T, L"framework/Errors/GameGoesOnFromDecade", L"Tidewell::DescribeWhereGameGoesOn"},
        {T, L"framework/Errors/GameStartsAnew", L"Tidewell::DescribeWhereGameGoesOn"},
        {T, L"project/Popups/GameExit/QuestionUnsaved", L"Tidewell::GameScreen"},
        {T, L"framework/Money", L"vux::FormatMoney"},
        {T, L"framework/PointsDivider", L"vux::FormatPoints"},
        {T, L"project/Popups/Snapshot/MailText", L"Tidewell::SnapshotPanelScreen"},
        {T, L"project/Popups/Snapshot/MailSubject", L"Tidewell::SnapshotPanelScreen"},
        {T, L"project/Screens/Interface/Screens/PlannedTasks/Tooltip/ClickManagementCost",
         L"Tidewell::PlannedTaskTooltip"},
        {T, L"project/Screens/Interface/Screens/Todo/DailyProfitTodo", L"Tidewell::DailyIncomeTodoEntry"},
        {T, L"project/Hints/Header", L"Tidewell::HintGenerator"},
        {T, L"project/Tutorial/WaitForMoney", L"Tidewell::TutorLessonRunnerFastPlace"},
        {T, L"project/Tutorial/YearLost", L"Tidewell::TutorLessonRunnerSolved"},
        {T, L"project/DecadeBuildingMessage/MessageHeader", L"Tidewell::CityScreen"},
        {T, L"project/BuildingProperties/ComingSoon", L"Tidewell::BuildingChoicePreprocessor"},
    };
    // The same vector is returned each time, by reference, so repeated calls neither rebuild the
    // table nor copy it.
    return names;
}

// Appends to out and never clears it, so a caller can gather these requests into the same list as
// the layout and description scans; the requests follow the table's order.
void CollectFixedRequests(RequestList& out) {
    // Each row becomes one request carrying the row's kind, name and asking class as they stand,
    // with no filtering, so a row whose resource is missing is reported against its Who.
    for (const FixedName& name : GetFixedNames()) out.push_back(NamedRequest(name.Kind, name.Name, name.Who));
}

} // namespace ContentCheck
