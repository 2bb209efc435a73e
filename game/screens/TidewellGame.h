#pragma once
// Tidewell::TidewellGame: the game's states, from the main menu to quitting.

#include "runtime/engine/Game.h"

namespace Tidewell {

class TidewellGame : public vux::Game {
public:
    static constexpr int VersionMajor = 1;
    static constexpr int VersionMinor = 0;
    static constexpr int VersionBuild = 16;

    TidewellGame() = default;
    ~TidewellGame() override;
    TidewellGame(const TidewellGame&) = delete;
    TidewellGame& operator=(const TidewellGame&) = delete;

    void GetVersion(int& major, int& minor, int& build) override;
    // Shows the main menu until it is left or the window closes.
    void Run(vux::ScreenManager& screenManager) override;
};

} // namespace Tidewell
