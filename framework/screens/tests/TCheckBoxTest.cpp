// Check boxes over images written by the test: the two themes, the click matrix and Changed from code and mouse.
#include <gtest/gtest.h>

#include <cmath>

#include "core/testing/DataFixture.h"
#include "display/graphics/WorldProjection.h"
#include "display/testing/ContextFixture.h"
#include "display/testing/ImageFixtures.h"
#include "display/window/MouseInput.h"
#include "screens/testing/ProbeScreen.h"
#include "screens/tobjects/TCheckBox.h"

namespace vux {
namespace {

class Heard : public TCheckBoxEventSink {
public:
    void Changed(TCheckBox* box) override { seen.push_back(box->Checked); }
    std::vector<bool> seen;
};

class TCheckBoxTest : public test::ProgramFolderTest {
protected:
    TCheckBoxTest() {
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        m_program.Write("data/xml/framework.xml", "<framework/>");
        m_program.Write("data/xml/project.xml", "<project/>");
        for (const char* name : {"data/gfx/box_true_s.png", "data/gfx/box_true_m.png", "data/gfx/box_false_s.png",
                                 "data/gfx/box_false_m.png"})
            m_program.Write(name, test::EncodePng(*test::MakePatternImage(40, 20, PixelRGB)));
        m_context =
            &m_fixture.Build("<framework><GameWorld><Width>800</Width><Height>600</Height></GameWorld></framework>");
        m_screen = new test::ProbeScreen(*m_context, L"Menu");
        m_screen->SetActive(true);
    }
    ~TCheckBoxTest() override {
        m_boxes.clear();
        m_screen = nullptr;
    }

    TCheckBox& Make(const std::string& xml) {
        m_nodes.push_back(test::SettingsFromXml(xml));
        m_boxes.emplace_back(new TCheckBox(m_screen.Get(), m_nodes.back().Get()));
        return *m_boxes.back();
    }

    MousePoint ToWindow(float x, float y) {
        const ProjectionMapping mapping =
            WorldProjection::GetMapping(m_context->GetWindow(), *m_context->GetWorldProjection());
        const auto along = [](float v, float w0, float w1, float s0, float s1) {
            return static_cast<int>(std::lround(s0 + (v - w0) / (w1 - w0) * (s1 - s0)));
        };
        return {along(x, mapping.World.left, mapping.World.right, mapping.Screen.left, mapping.Screen.right),
                along(y, mapping.World.top, mapping.World.bottom, mapping.Screen.top, mapping.Screen.bottom)};
    }

    void DrawFrame() {
        m_fixture.GetRenderer().FrameNumber += 1;
        m_fixture.GetRenderer().BeginFrame();
        m_screen->Draw();
        for (auto& box : m_boxes) box->Draw();
        m_fixture.GetRenderer().EndDrawing();
        m_fixture.GetRenderer().Present();
    }

    MouseInput& Mouse() { return m_context->GetWindow().GetMouseInput(); }
    void MoveTo(float x, float y) {
        const MousePoint point = ToWindow(x, y);
        if (!Mouse().Inside) {
            const bool buttons[MouseButtonCount] = {};
            Mouse().OnEnter(buttons, 0, 0);
        }
        Mouse().OnMove(point.X, point.Y);
    }
    void ClickWith(int button) {
        Mouse().OnButtonDown(button);
        Mouse().OnButtonUp(button);
    }

    test::ContextFixture m_fixture;
    GameContext* m_context = nullptr;
    RefCounterPtr<test::ProbeScreen> m_screen;
    std::vector<RefCounterPtr<SettingsNode>> m_nodes;
    std::vector<RefCounterPtr<TCheckBox>> m_boxes;
};

std::wstring CurrentPicture(TCheckBox& box) {
    std::wstring name;
    box.GetCore().GetAnimation().GetCurrentSprite()->GetTexture()->GetName(name);
    return name;
}

TEST_F(TCheckBoxTest, SetCheckedSwapsThePicturesKeepingTheStateAndFiresOnChangeOnly) {
    TCheckBox& box = Make("<Sound><Source>gfx/box</Source><Position>100, 100</Position></Sound>");
    Heard heard;
    box.AddEventSink(&heard);
    EXPECT_FALSE(box.Checked);
    EXPECT_NE(CurrentPicture(box).find(L"box_false_s"), std::wstring::npos);
    DrawFrame();
    MoveTo(110, 110);
    ASSERT_EQ(box.GetCore().GetState(), impl::TButtonStateMouseOver);

    box.SetChecked(true);
    EXPECT_NE(CurrentPicture(box).find(L"box_true_m"), std::wstring::npos);
    EXPECT_EQ(box.GetCore().GetState(), impl::TButtonStateMouseOver);
    EXPECT_EQ(box.GetCore().GetAnimation().GetPreviousSprite(), nullptr); // no cross-fade
    box.SetChecked(true);
    box.SetChecked(false);
    EXPECT_EQ(heard.seen, (std::vector<bool>{true, false}));
    box.RemoveEventSink(&heard);
}

TEST_F(TCheckBoxTest, OnlyALeftClickOnAnEnabledUngrayedBoxToggles) {
    struct Case {
        const char* name;
        int button;
        bool enabled;
        bool grayed;
        bool toggles;
    };
    const Case cases[] = {
        {"left", MouseButtonLeft, true, false, true},      {"right", MouseButtonRight, true, false, false},
        {"middle", MouseButtonMiddle, true, false, false}, {"disabled", MouseButtonLeft, false, false, false},
        {"grayed", MouseButtonLeft, true, true, false},
    };
    for (const Case& c : cases) {
        TCheckBox& box = Make("<Box><Source>gfx/box</Source><Position>100, 100</Position></Box>");
        box.SetEnabled(c.enabled);
        box.GetCore().Grayed = c.grayed;
        Heard heard;
        box.AddEventSink(&heard);
        DrawFrame();
        MoveTo(110, 110);
        ClickWith(c.button);
        EXPECT_EQ(box.Checked, c.toggles) << c.name;
        EXPECT_EQ(heard.seen.size(), c.toggles ? 1u : 0u) << c.name;
        if (c.toggles) {
            ClickWith(c.button); // a second click toggles back
            EXPECT_EQ(heard.seen, (std::vector<bool>{true, false})) << c.name;
        }
        box.RemoveEventSink(&heard);
        Mouse().OnLeave();
        m_boxes.clear();
    }
}

} // namespace
} // namespace vux
