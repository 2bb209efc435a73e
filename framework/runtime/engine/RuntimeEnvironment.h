#pragma once
// vux::RuntimeEnvironment: the framework's configuration, start banner, context and tear-down for the engine.

#include <string>

#include "runtime/standard/FrameworkVersion.h"

namespace vux {

class GameEngine;

class RuntimeEnvironment {
public:
    // The framework's own version, shown in the banner beside the game's.
    static constexpr int FrameworkMajor = FrameworkVersionMajor;
    static constexpr int FrameworkMinor = FrameworkVersionMinor;
    static constexpr int FrameworkBuild = FrameworkVersionBuild;

    // Reads "framework": company and project (both required), logging, the
    // banner, the per-user folder, the crash monitor, balance tracking and
    // player-data compression.
    static void LoadConfiguration(GameEngine& engine);
    // "Product: <company> <project> Build: <game version> Framework: 1.0.15 Resources: <version>".
    static void SetStartBanner(GameEngine& engine, const std::wstring& company, const std::wstring& project);
    static std::wstring GetStartBanner();
    static void LogSystemInformation();
    // The context on the first call; later calls re-apply the settings to it.
    static void CreateWindowAndRenderer(GameEngine& engine, bool keepTextures);
    // Stops the crash monitor and deletes every framework singleton, newest
    // first; a fault meanwhile ends the process with status 173.
    static void DestroyStaticVariables();
};

} // namespace vux
