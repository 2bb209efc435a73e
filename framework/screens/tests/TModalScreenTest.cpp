// A modal popup from a layout with real buttons: closing by control, Escape, outside clicks, the result on show.
#include <gtest/gtest.h>

#include "core/testing/DataFixture.h"
#include "display/image/WorldProjection.h"
#include "display/testing/ContextFixture.h"
#include "display/testing/ImageFixtures.h"
#include "display/window/KeyboardInput.h"
#include "display/window/MouseInput.h"
#include "screens/core/TModalScreen.h"
#include "screens/testing/ProbeTObject.h"
#include "screens/tobjects/TButton.h"

namespace vux {
namespace {

// Claims every point with a stamp later than anything drawn.
class Claimer : public MouseInputEventSink {
public:
    // Order 1 << 30 is above any draw stamp in these tests, so while active the claimer owns every
    // point it is asked about.
    void MouseOverQuery(MouseInput&, MouseOverInfo& info) override {
        if (active) info.Claim(DrawStamp{1 << 30, 0, 0}, L"claimer");
    }
    bool active = false;
};

class TModalScreenTest : public test::ProgramFolderTest {
protected:
    // The 300 × 200 popup is centred in the 800 × 600 world. Both buttons use gfx/btn, backed by
    // the 100 × 40 btn_s.png.
    TModalScreenTest() {
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        m_program.Write("data/xml/framework.xml", "<framework/>");
        m_program.Write("data/xml/project.xml",
                        "<project><Screens><Ask>"
                        "  <Width>300</Width><Height>200</Height><Position>center</Position><Center>center</Center>"
                        "  <TButton>"
                        "    <OK><Source>gfx/btn</Source><Position>20, 20</Position></OK>"
                        "    <Cancel><Source>gfx/btn</Source><Position>150, 20</Position></Cancel>"
                        "  </TButton>"
                        "</Ask></Screens></project>");
        m_program.Write("data/gfx/btn_s.png", test::EncodePng(*test::MakePatternImage(100, 40, PixelRGB)));
        m_context =
            &m_fixture.Build("<framework><GameWorld><Width>800</Width><Height>600</Height></GameWorld></framework>");
        m_screen =
            new TModalScreen(TScreenDescription(L"project/Screens/Ask", TScreenKindPopup), *m_context, LoadProgress());
        m_screen->Show(false);
        m_screen->SetActive(true);
        Mouse().AddEventSink(&m_claimer);
    }
    // The sink is removed before any member is destroyed, so the mouse never holds a pointer to a
    // dead claimer; the screen is released next.
    ~TModalScreenTest() override {
        Mouse().RemoveEventSink(&m_claimer);
        m_screen = nullptr;
    }

    MouseInput& Mouse() { return m_context->GetWindow().GetMouseInput(); }

    // Draws a frame, then clicks at the world point.
    void ClickAt(float x, float y, int button = MouseButtonLeft) {
        // The frame loop numbers frames; draw stamps compare by them first.
        m_fixture.GetRenderer().FrameNumber += 1;
        m_fixture.GetRenderer().BeginFrame();
        m_screen->Draw();
        m_fixture.GetRenderer().EndDrawing();
        m_fixture.GetRenderer().Present();
        // along maps linearly from world to screen pixels: with world 0..800 on screen 0..S, x =
        // 300 becomes 300 × S / 800, truncated to an int.
        const ProjectionMapping mapping =
            WorldProjection::GetMapping(m_context->GetWindow(), *m_context->GetWorldProjection());
        const auto along = [](float v, float w0, float w1, float s0, float s1) {
            return static_cast<int>(s0 + (v - w0) / (w1 - w0) * (s1 - s0));
        };
        const int wx = along(x, mapping.World.left, mapping.World.right, mapping.Screen.left, mapping.Screen.right);
        const int wy = along(y, mapping.World.top, mapping.World.bottom, mapping.Screen.top, mapping.Screen.bottom);
        // The cursor must enter the window, with no buttons held, before moves and clicks count.
        if (!Mouse().Inside) {
            const bool buttons[MouseButtonCount] = {};
            Mouse().OnEnter(buttons, wx, wy);
        }
        // A move, press and release at the same pixel make one full click, so the release lands
        // where the press did.
        Mouse().OnMove(wx, wy);
        Mouse().OnButtonDown(button);
        Mouse().OnButtonUp(button);
    }

    ModalResult Result() {
        ModalResult result;
        m_screen->GetResult(result);
        return result;
    }

    std::unique_ptr<test::ScopedTObjectFactory> m_buttons = test::InstallProbe<TButton>(L"TButton");
    test::ContextFixture m_fixture;
    GameContext* m_context = nullptr;
    RefCounterPtr<TModalScreen> m_screen;
    Claimer m_claimer;
};

TEST_F(TModalScreenTest, ButtonClosesWithItsName) {
    // The popup spans 250..550 × 200..400; OK sits at 270, 220.
    ClickAt(300, 240);
    EXPECT_FALSE(m_screen->IsShown());
    // The result carries the clicked control's name; IsControl compares it case-sensitively.
    EXPECT_EQ(Result(), ModalResult(ModalClosedByControl, L"OK"));
    EXPECT_TRUE(Result().IsControl(L"OK"));
    EXPECT_FALSE(Result().IsControl(L"ok"));
    EXPECT_EQ(ModalResult(L"Cancel"), ModalResult(4, L"Cancel"));

    // Shown again: the old result is gone.
    m_screen->Show(true);
    EXPECT_EQ(Result(), ModalResult());
}

TEST_F(TModalScreenTest, EscapeCancelsAndOtherKeysDoNothing) {
    // Code 93 leaves the popup shown; only code 0 closes it, as ModalCancelled with an empty name.
    m_screen->KeyDown(m_context->GetWindow().GetKeyboardInput(), 93);
    EXPECT_TRUE(m_screen->IsShown());
    m_screen->KeyDown(m_context->GetWindow().GetKeyboardInput(), 0);
    EXPECT_FALSE(m_screen->IsShown());
    EXPECT_EQ(Result(), ModalResult(ModalCancelled, L""));
}

// Only a release over nothing outside the popup closes it, and it leaves the default result.
// Inside, or outside over a claimed point, it stays open; x = 550 already counts as outside.
TEST_F(TModalScreenTest, ReleaseOutsideClosesOnlyOverNothing) {
    ClickAt(400, 300); // inside, on no button
    EXPECT_TRUE(m_screen->IsShown());
    m_claimer.active = true;
    ClickAt(10, 10); // outside, but something claimed the point
    EXPECT_TRUE(m_screen->IsShown());
    m_claimer.active = false;
    ClickAt(549, 399); // the last pixel inside
    EXPECT_TRUE(m_screen->IsShown());
    ClickAt(550, 300, MouseButtonRight); // right edge is outside
    EXPECT_FALSE(m_screen->IsShown());
    EXPECT_EQ(Result(), ModalResult());
}

// Accept hides the screen; Cancel on the now hidden screen still fires Hidden, so the count
// reaches 2.
TEST_F(TModalScreenTest, AcceptAndCloseOnAHiddenScreenStillFireHidden) {
    class HiddenCounter : public ScreenEventSink {
    public:
        void Hidden(Screen* screen) override {
            ++count;
            dynamic_cast<TModalScreen*>(screen)->GetResult(seen);
        }
        int count = 0;
        ModalResult seen;
    } counter;
    m_screen->GetEventSource().AddEventSink(&counter);
    m_screen->Accept();
    EXPECT_EQ(counter.seen, ModalResult(ModalAccepted, L"")); // stored before Hidden
    m_screen->Cancel();
    EXPECT_EQ(counter.count, 2);
    m_screen->GetEventSource().RemoveEventSink(&counter);
}

} // namespace
} // namespace vux
