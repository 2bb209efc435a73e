#pragma once
// A screen manager on a layout fixture for the standard screens' suites: scripted steps, answered message boxes.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/testing/ImageFixtures.h"
#include "display/window/KeyboardInput.h"
#include "display/window/MouseInput.h"
#include "runtime/engine/LayoutTypes.h"
#include "screens/core/MessageScreen.h"
#include "screens/core/ScreenList.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/StandardScreens.h"
#include "screens/core/TransitionSequence.h"
#include "screens/testing/ActiveMessageBox.h"
#include "screens/testing/FrameHarness.h"
#include "screens/testing/LayoutFixture.h"
#include "screens/testing/WorldMouse.h"
#include "screens/tobjects/TButton.h"

namespace vux::test {

// The message box layout every suite writes beside its own layouts.
inline constexpr const char* kMessageBoxLayout =
    "<Message><SourceTop>gfx/top</SourceTop><SourceBottom>gfx/bottom</SourceBottom>"
    " <TText><Message><Source>fixed</Source><Text>M</Text><Width>300</Width><Height>100</Height></Message></TText>"
    " <TButton><OK><Source>gfx/button</Source></OK><Yes><Source>gfx/button</Source></Yes>"
    " <No><Source>gfx/button</Source></No><Cancel><Source>gfx/button</Source></Cancel></TButton>"
    "</Message>";

class StandardScreenFixture : public LayoutFixture {
protected:
    StandardScreenFixture() {
        RegisterLayoutTypes();
        m_previousMessage = StandardScreens::SetFactory(
            StandardScreenMessage, [](ScreenManager& manager, const std::wstring& path, LoadProgress progress) {
                return RefCounterPtr<Screen>(new MessageScreen(manager.GetContext(), path, nullptr, progress));
            });
        WritePicture("gfx/button_s.png", 40, 20);
        WritePicture("gfx/top.png", 300, 200);
        WritePicture("gfx/bottom.png", 300, 10);
        WritePicture("gfx/check_true_s.png", 20, 20);
        WritePicture("gfx/check_false_s.png", 20, 20);
        m_manager = new ScreenManager(*m_context, m_harness.Pump());
        m_harness.FrameProbe = [this](int) { NextFrame(); };
    }
    ~StandardScreenFixture() override {
        m_harness.FrameProbe = nullptr;
        m_screen.Reset();
        m_manager->Shutdown();
        m_manager = nullptr;
        StandardScreens::SetFactory(StandardScreenMessage, std::move(m_previousMessage));
    }

    void WritePicture(const std::string& path, int width, int height) {
        m_program.Write("data/" + path, EncodePng(*MakePatternImage(width, height, PixelRGB)));
    }

    // A step runs in the next frame in which `Watched` is active and drawn (after a message box, once it is back).
    void Then(std::function<void()> action) { m_script.push_back(std::move(action)); }
    bool ScriptDone() const { return m_script.empty(); }
    // The screen whose activity paces the script; the runner sets it.
    Screen* Watched = nullptr;

    // Runs the popup modally until it closes (`seconds` of frames at most) and gives its result.
    ModalResult RunModal(TModalScreen& screen, double seconds = 20.0) {
        Watched = &screen;
        m_manager->RunModalScreen(&screen, true, seconds);
        EXPECT_TRUE(m_script.empty()) << m_script.size() << " steps never ran";
        m_script.clear();
        ModalResult result;
        screen.GetResult(result);
        return result;
    }

    KeyboardInput& Keys() { return m_context->GetWindow().GetKeyboardInput(); }
    void Press(int code) {
        Keys().OnKeyDown(code);
        Keys().OnKeyUp(code);
    }
    void Type(const std::wstring& text) {
        for (wchar_t c : text) Keys().OnChar(c);
    }
    void ClickAt(float x, float y) {
        MoveMouseTo(*m_context, x, y);
        MouseInput& mouse = m_context->GetWindow().GetMouseInput();
        mouse.OnButtonDown(MouseButtonLeft);
        mouse.OnButtonUp(MouseButtonLeft);
    }
    void ClickObject(TObject& object) {
        RefCounterPtr<Graphic> graphic;
        object.GetGraphic(graphic);
        RectF rect;
        graphic->GetRect(rect, true);
        ClickAt((rect.left + rect.right) * 0.5f, (rect.top + rect.bottom) * 0.5f);
    }

    // Message boxes shown, and the button that answers each (empty: Enter, which gives OK).
    std::vector<std::wstring> m_messages;
    std::wstring MessageAnswerButton;

    RefCounterPtr<ScreenManager> m_manager;
    ScreenRefCounterPtr<Screen> m_screen;
    FrameHarness m_harness{*m_context, 0.01};

private:
    void NextFrame() {
        if (MessageScreen* box = ActiveMessageBox(*m_manager)) {
            if (MessageAnswerButton.empty()) {
                m_messages.push_back(box->GetMessage().Message);
                Press(KeyCodeEnterMain);
                return;
            }
            RefCounterPtr<TButton> button;
            if (box->GetDrawFrame() < 0 || !FindTObject(box->GetTObjectList(), MessageAnswerButton, button)) return;
            m_messages.push_back(box->GetMessage().Message);
            ClickObject(*button);
            return;
        }
        // Stamps of the renderer's first frame (-1) lose every mouse-over query.
        if (m_script.empty() || Watched == nullptr || !Watched->IsActive() || Watched->GetDrawFrame() < 0) return;
        std::function<void()> step = std::move(m_script.front());
        m_script.pop_front();
        step();
    }

    StandardScreens::Factory m_previousMessage;
    std::deque<std::function<void()>> m_script;
};

} // namespace vux::test
