// The pause menu: each button's result, and the level restart only after a Yes or an OK to its question.
#include <gtest/gtest.h>

#include <string>

#include "core/Conversions.h"
#include "display/window/KeyboardInput.h"
#include "game/screens/popups/PauseMenuScreen.h"
#include "game/screens/testing/GameScreensFixture.h"
#include "game/screens/testing/MessageBoxScope.h"
#include "screens/core/MessageDescription.h"
#include "screens/testing/ActiveMessageBox.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {
namespace {

using vux::ModalResult;

class PauseMenuTest : public test::GameScreensTest {
protected:
    // Writes the message box framework file into the test data first, so the menu can open its
    // question as a message box.
    PauseMenuTest() { WriteXml("framework.xml", test::kMessageBoxFrameworkXml); }

    // Runs the menu, clicks the button once it shows and answers its question (when one comes) with `answer`.
    ModalResult RunAndClick(const std::wstring& button, int answer, std::wstring* question) {
        // A fresh menu for each call, so every case starts with no result and no earlier click.
        vux::RefCounterPtr<PauseMenuScreen> menu(new PauseMenuScreen(GameManager(), vux::LoadProgress()));
        bool clicked = false;
        // Runs on each frame of the modal loop below. An open message box is answered first and
        // closed with `answer` and an empty name. Otherwise the button is clicked, but only once
        // the menu's layout is the active popup.
        OnFrame = [&] {
            if (vux::MessageScreen* box = vux::test::ActiveMessageBox(GameManager())) {
                *question = box->GetMessage().Message;
                box->Close(ModalResult(answer, L""));
            } else if (!clicked && ActivePopup(PauseMenuScreen::LayoutPath) != nullptr) {
                // Set before the click so that later frames never click again while the menu is
                // closing.
                clicked = true;
                menu->Click(vux::RequireTObject<vux::TButton>(menu->GetTObjectList(), button).Get());
            }
        };
        // Blocks until the menu closes. The frame hook captures this call's locals by reference,
        // so it is cleared at once after the loop returns.
        GameManager().RunModalScreen(menu.Get(), true, 0.0);
        OnFrame = nullptr;
        // Fails when the popup never became active and the button was never clicked.
        EXPECT_TRUE(clicked);
        ModalResult result;
        menu->GetResult(result);
        return result;
    }

    test::MessageBoxScope messageBoxes;
};

TEST_F(PauseMenuTest, TheRestartHappensOnlyOnAYesOrAnOk) {
    const struct {
        const char* answer;
        int code;
        ModalResult expected;
    } cases[] = {
        {"Yes", vux::MessageResultYes, ModalResult(L"RestartLevel")},
        {"OK", vux::MessageResultOK, ModalResult(L"RestartLevel")},
        {"No", vux::MessageResultNo, ModalResult(vux::ModalCancelled, L"")},
        {"Cancel or Escape", vux::MessageResultCancel, ModalResult(vux::ModalCancelled, L"")},
        {"another layout button", 4, ModalResult(vux::ModalCancelled, L"")},
    };
    for (const auto& c : cases) {
        std::wstring question;
        EXPECT_EQ(RunAndClick(L"RestartLevel", c.code, &question), c.expected) << c.answer;
        // Every answer must follow a question whose text holds the menu's "Restart" message key.
        EXPECT_NE(question.find(L"PauseMenu/TMessage/Restart"), std::wstring::npos) << "the menu's message \"Restart\"";
    }
}

TEST_F(PauseMenuTest, CloseAndEscapeGoOnAndTheOtherButtonsCloseWithTheirNames) {
    const struct {
        std::wstring button;
        ModalResult expected;
    } cases[] = {
        {L"Close", ModalResult(vux::ModalCancelled, L"")},
        {L"Settings", ModalResult(L"Settings")},
        {L"Instructions", ModalResult(L"Instructions")},
        {L"Exit", ModalResult(L"Exit")},
    };
    for (const auto& c : cases) {
        std::wstring question;
        // Yes is passed, but none of these buttons asks anything, so `question` stays empty.
        EXPECT_EQ(RunAndClick(c.button, vux::MessageResultYes, &question), c.expected) << vux::WideToUtf8(c.button);
        EXPECT_EQ(question, L"") << "no question";
    }
    // The Escape key is checked on a menu shown without the modal loop.
    vux::RefCounterPtr<PauseMenuScreen> menu(new PauseMenuScreen(GameManager(), vux::LoadProgress()));
    menu->Show(false);
    menu->KeyDown(m_context->GetWindow().GetKeyboardInput(), vux::KeyCodeEscape);
    // Starts as "Exit", so the check proves that Escape itself wrote the cancelled result.
    ModalResult result(L"Exit");
    menu->GetResult(result);
    EXPECT_EQ(result, ModalResult(vux::ModalCancelled, L""));
    EXPECT_FALSE(menu->IsShown());
}

} // namespace
} // namespace Tidewell
