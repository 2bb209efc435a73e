#pragma once
// The game screen on the city view's fixture data: small layouts of the head-up display, the build menu, the
// change-building popup and the popups of play.

#include <functional>
#include <string>
#include <vector>

#include "core/RefCounter.h"
#include "game/cityview/testing/CityViewFixture.h"
#include "game/screens/GameScreen.h"
#include "screens/core/TModalScreen.h"
#include "screens/testing/FrameHarness.h"

namespace Tidewell::test {

class GameScreensTest : public CityViewTest {
protected:
    GameScreensTest();
    ~GameScreensTest() override;

    // The game screen over the running game, made on first use (not shown).
    GameScreen& Game();
    // The screen manager of the game screen, whose frames call OnFrame (1/60 s each).
    vux::ScreenManager& GameManager() { return *m_manager; }
    vux::test::FrameHarness& Harness() { return m_harness; }
    // Shows the game screen as the state machine does, without waiting; its popups run from inside frames.
    void ShowGame();
    // One frame of the screen manager.
    void Frame();
    // Called in every frame, before the frame's work: tests answer the popups here.
    std::function<void()> OnFrame;
    // The modal popup of the layout that is shown and active now, or null.
    vux::TModalScreen* ActivePopup(const std::wstring& layoutPath);
    // Puts an xml fragment into the project's settings right after the first `openTag` (such as "<Gameplay>"):
    // it comes before any older sibling of its name.
    void InsertIntoProject(const std::string& openTag, const std::string& xml);
    void SetCheatsEnabled(bool enabled);
    // The sound events sent since the last call.
    static std::vector<std::string> Heard();
    static bool Contains(const std::vector<std::string>& events, const std::string& name);

    // A small layout of every screen the game screen builds (Interface screens and properties, popups).
    static const char* const kInterfaceXml;
    static const char* const kScreensXml;
    static const char* const kPopupsXml;

private:
    vux::test::FrameHarness m_harness;
    vux::RefCounterPtr<vux::ScreenManager> m_manager;
    vux::RefCounterPtr<GameScreen> m_game;
};

} // namespace Tidewell::test
