#pragma once
// A program folder with empty framework and project layouts, an 800 × 600 context and an active probe screen, for
// the suites of one kind of mouse control (buttons, check boxes, sliders) built from layout nodes.

#include <string>
#include <vector>

#include "core/testing/DataFixture.h"
#include "display/testing/ContextFixture.h"
#include "display/testing/ImageFixtures.h"
#include "display/testing/tavo/FakeTavoApi.h"
#include "screens/testing/ProbeScreen.h"
#include "screens/testing/WorldMouse.h"
#include "screens/tobjects/TavoPlayerCache.h"

namespace vux::test {

template <class Control>
class ControlFixture : public ProgramFolderTest {
protected:
    ControlFixture() {
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        m_program.Write("data/xml/framework.xml", "<framework/>");
        m_program.Write("data/xml/project.xml", "<project/>");
        m_context =
            &m_fixture.Build("<framework><GameWorld><Width>800</Width><Height>600</Height></GameWorld></framework>");
        m_screen = new ProbeScreen(*m_context, L"Menu");
        m_screen->SetActive(true);
    }
    ~ControlFixture() override {
        m_controls.clear();
        m_screen = nullptr;
        // The sound-player cache listens to the loader, which the base resets.
        impl::UnregisterSingleton(SingletonHolderT<TavoPlayerCache>::Holder());
    }

    // A pattern picture of that size as "data/<path>".
    void WritePicture(const std::string& path, int width, int height) {
        m_program.Write("data/" + path, EncodePng(*MakePatternImage(width, height, PixelRGB)));
    }

    // A control from the element `xml` on the probe screen; the fixture keeps it and its node.
    Control& Make(const std::string& xml) {
        m_nodes.push_back(SettingsFromXml(xml));
        m_controls.emplace_back(new Control(m_screen.Get(), m_nodes.back().Get()));
        return *m_controls.back();
    }

    // One frame over every control (each updated first when asked), so that their draw stamps are current.
    void DrawFrame(bool update = false) {
        // The frame loop numbers frames; draw stamps compare by them first.
        m_fixture.GetRenderer().FrameNumber += 1;
        m_fixture.GetRenderer().BeginFrame();
        m_screen->Draw();
        for (auto& control : m_controls) {
            if (update) control->Update();
            control->Draw();
        }
        m_fixture.GetRenderer().EndDrawing();
        m_fixture.GetRenderer().Present();
    }

    MousePoint ToWindow(float x, float y) { return WorldToWindow(*m_context, x, y); }
    MouseInput& Mouse() { return m_context->GetWindow().GetMouseInput(); }
    void MoveTo(float x, float y) { MoveMouseTo(*m_context, x, y); }
    void ClickWith(int button) {
        Mouse().OnButtonDown(button);
        Mouse().OnButtonUp(button);
    }

    // The sound events started or stopped since the last call ("TavoEvent <name>" calls of the audio runtime).
    static std::vector<std::string> TakeSoundEvents() { return FakeTavoApi::TakeEvents(); }

    ContextFixture m_fixture;
    GameContext* m_context = nullptr;
    RefCounterPtr<ProbeScreen> m_screen;
    std::vector<RefCounterPtr<SettingsNode>> m_nodes;
    std::vector<RefCounterPtr<Control>> m_controls;
};

} // namespace vux::test
