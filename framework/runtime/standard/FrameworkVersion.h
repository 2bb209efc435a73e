#pragma once
// The framework's own version, named by the log's start banner and by the menus' version line.

namespace vux {

inline constexpr int FrameworkVersionMajor = 1;
inline constexpr int FrameworkVersionMinor = 0;
inline constexpr int FrameworkVersionBuild = 15;

} // namespace vux
