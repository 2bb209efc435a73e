#pragma once
// Tidewell::test::RandomScreenPlayer: clicks and keys at random anywhere on whatever screen a headless run shows,
// from a seed, with the side-path player's checks after every action.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "game/screens/testing/SidePathPlayer.h"

namespace vux {
class Screen;
class TButton;
} // namespace vux

namespace vux::test {
class HeadlessPlatform;
} // namespace vux::test

namespace Tidewell::test {

// Each turn is an action and the frames it waits after it: a left click anywhere
// in the window, a click on a visible button of the screen or popup on top (so that the run gets past every screen
// sooner than by chance alone), a right click, a drag, a key of those the screens know (Escape, the Enters,
// Space, the arrows, letters, F5, Alt+Enter) or a typed letter. Every frame, Watch checks the model's invariants and
// the year's ledger; while play runs with no lesson and no popup, the clock must run within 30 s of game
// time. Alt+Enter switches the window's mode and nothing else: the popup on top before it is still up after it. The
// random stream depends on the seed alone: a seed and a step count replay a run.
class RandomScreenPlayer {
public:
    RandomScreenPlayer(vux::test::HeadlessPlatform& platform, SidePathPlayer& checks, std::uint32_t seed);

    // The next action; over once `steps` actions have been made.
    SidePathPlayer::Turn Next(int steps);
    // The checks of every frame.
    void Watch();

    // Moves on to the next run of the program (the random stream goes on).
    void Use(vux::test::HeadlessPlatform& platform);

    int GetSteps() const { return m_steps; }
    // The layouts that were on top when an action was made, each once, in order.
    const std::vector<std::string>& GetScreensSeen() const { return m_seen; }
    // The last actions, one line each, for the report of a fault.
    std::string DescribeLastActions() const;

private:
    std::function<void()> Act();
    void CheckClock();
    // The popup that was on top when Alt+Enter was pressed is still in the popup layer, shown.
    void CheckAltEnterKeptPopup();
    void Note(const std::string& action);
    int Below(int n);

    vux::test::HeadlessPlatform* m_platform;
    SidePathPlayer& m_checks;
    std::uint32_t m_seed;
    std::mt19937 m_random;
    int m_steps = 0;
    // A drag in progress: its button goes up in the next turn.
    bool m_dragging = false;
    // A button pressed by a click in two turns (down, then up): it must show the press before it goes up.
    vux::RefCounterPtr<vux::TButton> m_pressed;
    std::string m_pressedName;
    // The popup on top when the press went down, whose buttons take every click; null for the other screens, where
    // a lesson may refuse a button.
    vux::Screen* m_pressedPopup = nullptr;
    // The popup on top when Alt+Enter was pressed, checked at the next turn; null when none.
    vux::ScreenRefCounterPtr<vux::Screen> m_altEnterPopup;
    std::string m_altEnterName;
    // Game seconds of play with no lesson, no popup and the clock standing.
    double m_standing = 0.0;
    float m_lastYearTime = -1.0f;
    int m_lastLevel = 0;
    std::vector<std::string> m_seen;
    std::vector<std::string> m_actions;
};

} // namespace Tidewell::test
