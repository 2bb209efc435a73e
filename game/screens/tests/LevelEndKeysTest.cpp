// The level-end popups' keys and clicks: any key or click ends the firework, Enter accepts the year's account and
// Escape cancels it, and the lost level's popup cancels on Escape.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "display/window/KeyboardInput.h"
#include "display/window/MouseInput.h"
#include "display/window/Window.h"
#include "game/screens/popups/FireworkScreen.h"
#include "game/screens/popups/LevelLostScreen.h"
#include "game/screens/popups/LevelSolvedScreen.h"
#include "game/screens/testing/GameScreensFixture.h"
#include "screens/core/ModalResult.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {
namespace {

class LevelEndKeysTest : public test::GameScreensTest {
protected:
    // Keyboard and mouse come from the fixture's window, as the popups' handlers expect them.
    vux::KeyboardInput& Keys() { return m_context->GetWindow().GetKeyboardInput(); }
    vux::MouseInput& Mouse() { return m_context->GetWindow().GetMouseInput(); }
    // Reads the result the popup holds at this moment, so a check after each key sees only that
    // key's effect: Enter on the solved popup gives 1, a later Escape gives 0.
    static int Code(vux::TModalScreen& popup) {
        vux::ModalResult result;
        popup.GetResult(result);
        return result.Code;
    }
};

TEST_F(LevelEndKeysTest, AnyKeyOrClickEndsTheFireworkAccepted) {
    const struct {
        const char* what;
        std::function<void(FireworkScreen&)> act;
    } cases[] = {
        {"Escape", [this](FireworkScreen& f) { f.KeyDown(Keys(), vux::KeyCodeEscape); }},
        {"letter N", [this](FireworkScreen& f) { f.KeyDown(Keys(), vux::KeyCodeN); }},
        {"Enter", [this](FireworkScreen& f) { f.KeyDown(Keys(), vux::KeyCodeEnter); }},
        {"left click",
         [this](FireworkScreen& f) {
             f.ButtonDown(Mouse(), vux::MouseButtonEvent{vux::MouseButtonLeft, vux::MouseOverInfo{}});
         }},
        {"right click",
         [this](FireworkScreen& f) {
             f.ButtonDown(Mouse(), vux::MouseButtonEvent{vux::MouseButtonRight, vux::MouseOverInfo{}});
         }},
    };
    for (const auto& c : cases) {
        FireworkScreen& firework = Game().GetFirework();
        // Each case first sets a cancelled result, so an accepted code afterwards can come only
        // from the key or click under test.
        firework.Close(vux::ModalResult(vux::ModalCancelled, std::wstring()));
        c.act(firework);
        EXPECT_EQ(Code(firework), vux::ModalAccepted) << c.what;
    }
}

TEST_F(LevelEndKeysTest, EnterAcceptsTheYearsAccountAndEscapeCancelsIt) {
    LevelSolvedScreen& solved = Game().GetLevelSolvedScreen();
    // Enter goes on as "Next" does: the popup shows that answer as chosen.
    EXPECT_TRUE(vux::RequireTObject<vux::TButton>(solved.GetTObjectList(), L"Next")->GetCore().Highlighted);
    solved.KeyDown(Keys(), vux::KeyCodeEnter);
    // Enter and Escape hit the same popup in turn, and Escape's 0 replaces Enter's 1, so each key
    // writes its own result.
    EXPECT_EQ(Code(solved), 1);
    solved.KeyDown(Keys(), vux::KeyCodeEscape);
    EXPECT_EQ(Code(solved), 0);

    LevelLostScreen& lost = Game().GetLevelLostScreen();
    // The lost popup is preset to accepted, so the 0 read afterwards can only be Escape's doing.
    lost.Close(vux::ModalResult(vux::ModalAccepted, std::wstring()));
    lost.KeyDown(Keys(), vux::KeyCodeEscape);
    EXPECT_EQ(Code(lost), 0);
}

} // namespace
} // namespace Tidewell
