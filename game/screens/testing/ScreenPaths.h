#pragma once
// The resource paths of the screens and popups the program tests wait for and answer.

namespace Tidewell::test {

inline constexpr const char* kMainMenuPath = "project/Screens/MainMenu";
inline constexpr const char* kMessagePopupPath = "framework/Popups/Message";

} // namespace Tidewell::test
