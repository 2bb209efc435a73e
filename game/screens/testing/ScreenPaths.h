#pragma once
// The resource paths of the screens and popups the program tests wait for and answer.

namespace Tidewell::test {

// The framework's standard screens and popups.
inline constexpr const char* kIntroPath = "framework/Screens/Intro";
inline constexpr const char* kLanguagePath = "framework/Screens/Language";
inline constexpr const char* kCrashReportPath = "framework/Screens/CrashHandling";
inline constexpr const char* kInstructionsPath = "framework/Screens/Instructions";
inline constexpr const char* kHighScoresPath = "framework/Screens/HighScores";
inline constexpr const char* kCreditsPath = "framework/Screens/Credits";
inline constexpr const char* kMessagePopupPath = "framework/Popups/Message";
inline constexpr const char* kNewPlayerPath = "framework/Popups/NewPlayer";
inline constexpr const char* kSettingsPath = "framework/Popups/Settings";

// The game's screens and popups.
inline constexpr const char* kMainMenuPath = "project/Screens/MainMenu";
inline constexpr const char* kStoryIntroPath = "project/Screens/StoryIntro";
inline constexpr const char* kStoryOutroPath = "project/Screens/StoryOutro";
inline constexpr const char* kGamePath = "project/Screens/Game";
inline constexpr const char* kSelectGamePath = "project/Popups/SelectGamePopup";
inline constexpr const char* kLoadDecadePath = "project/Popups/LoadDecadePopup";
inline constexpr const char* kLevelStartPath = "project/Popups/LevelStartPopup";
inline constexpr const char* kPauseMenuPath = "project/Popups/PauseMenu";
inline constexpr const char* kGameExitPath = "project/Popups/GameExit";
inline constexpr const char* kFireworkPath = "project/Popups/LevelSolved/Firework";
inline constexpr const char* kLevelSolvedPath = "project/Popups/LevelSolved";
inline constexpr const char* kLevelLostPath = "project/Popups/LevelLost";
inline constexpr const char* kNewspaperPath = "project/Popups/Newspaper";
inline constexpr const char* kChangeBuildingPath = "project/Popups/ChangeBuilding";
inline constexpr const char* kTodoTutorPath = "project/Popups/TodoTutor";
// Every layout of the tutorial's own screens (guard, tutor panel, balloon, arrows) starts so.
inline constexpr const wchar_t* kTutorLayersPath = L"project/Screens/Tutor/";
// The tutor's panel of the task in hand.
inline constexpr const char* kTutorPanelPath = "project/Screens/Tutor/Screens/Tutor";

} // namespace Tidewell::test
