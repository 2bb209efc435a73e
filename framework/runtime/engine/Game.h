#pragma once
// vux::Game: the game that the engine runs on its screen manager.

#include "screens/core/ScreenEventSink.h"

namespace vux {

class ScreenManager;

class Game : public ScreenEventSink {
public:
    ~Game() override = default;

    // The game's own version, shown in the log banner and the menus.
    virtual void GetVersion(int& major, int& minor, int& build) = 0;
    // Runs the game's states; returns when the game is over or the context stops running.
    virtual void Run(ScreenManager& screenManager) = 0;
};

} // namespace vux
