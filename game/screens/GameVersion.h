#pragma once
// The game's own version, named by the engine's banner and the main menu's version line.

namespace Tidewell {

inline constexpr int GameVersionMajor = 1;
inline constexpr int GameVersionMinor = 0;
inline constexpr int GameVersionBuild = 16;

} // namespace Tidewell
